// The gaff sheet's values: reset, copy, geometry input, XML keys, spreadsheet
// variables, extra information, edges, validation and the app fill.

#include "orders/gaff_sheet.h"

#include <cmath>

#include "foundation/number_text.h"

namespace {

using G = t_GaffGenOD;
// Shorthand for the real-key maker used by both tables.
constexpr auto R = &tv::RealKey<G>;

// The keys after the five every sail sheet begins with, with the values
// raz gives them (an angle of 100000 is not given).
const tv::SheetKey<G> kKeys[] = {
    R("B_LuffStraightLength", &G::f_B_LuffStraightLength),
    R("B_FootStraightLength", &G::f_B_FootStraightLength),
    R("B_BoomAngleVsHoriz", &G::f_B_BoomAngleVsVertDeg).ResetTo(100000.0f),
    R("B_ClewThroatStraightLength", &G::f_B_ClewThroatStraightLength),
    R("B_HeadTwist", &G::f_B_HeadTwistDeg),
    R("B_HeadStraightLength", &G::f_B_HeadStraightLength),
    R("B_HeadAngle", &G::f_B_HeadAngleVsVertDeg).ResetTo(100000.0f),
    R("B_LeechStraightLength", &G::f_B_LeechStraightLength),
    R("B_TackToPeakStraightLength", &G::f_B_TackToPeakStraightLength),
    R("S_LUFF", &G::f_S_LUFF),
    R("S_FOOT", &G::f_S_FOOT),
    R("S_CLEWTHROAT", &G::f_S_CLEWTHROAT),
    R("S_LEECH", &G::f_S_LEECH),
    R("S_HEAD", &G::f_S_HEAD),
    R("S_HEADTWIST", &G::f_S_HEADTWIST),
};

// The rig geometry handed over, copied with the sheet and reset to 0, not
// stored.
const tv::SheetKey<G> kGeometry[] = {
    R("", &G::f_BASRoof),
    R("", &G::f_RoofHeight),
    R("", &G::f_MastRakeDegre),
    R("", &G::f_MastWidth),
    R("", &G::f_WaterlineToDeckAtMastPos),
    R("", &G::f_WaterlineToDeckAtStern),
    R("", &G::f_MastBend),
    R("", &G::f_MastBendPos),
};

// Any angle beyond ±360 degrees counts as not given. The reset value 100000 falls there, while an
// angle such as −45 is given.
bool NotGiven(float angleDeg) {
    return std::fabs(angleDeg) > 360.0f;
}

}  // namespace

t_GaffGenOD::t_GaffGenOD() : SailSheet("Gaff sail") {
    // A new sheet starts from the same values that raz gives.
    raz();
}

void t_GaffGenOD::raz() {
    // Drops the mast back-face polygon before the header and both key tables are reset.
    f_poly3dFaceArriereMat.reset();
    ResetSailSheetHeader();
    tv::ResetSheetKeys<G>(*this, kKeys);
    tv::ResetSheetKeys<G>(*this, kGeometry);
}

void t_GaffGenOD::TransfererFrom(const t_PriseCotesOD& p_source) {
    // The base part is copied first, whatever the source's type.
    t_PriseCotesOD::TransfererFrom(p_source);
    // Only a gaff sheet source carries the fields below; another type, or a transfer onto itself,
    // stops after the base copy.
    const auto* src = dynamic_cast<const t_GaffGenOD*>(&p_source);
    if (src == nullptr || src == this) return;
    CopySailSheetHeader(*src);
    tv::CopySheetKeys<G>(*this, *src, kKeys);
    tv::CopySheetKeys<G>(*this, *src, kGeometry);
    // The polygon is copied into a new object, so the two sheets do not share it; a null source
    // leaves this sheet with none.
    f_poly3dFaceArriereMat =
        src->f_poly3dFaceArriereMat ? std::make_unique<t_polygone_3d>(*src->f_poly3dFaceArriereMat) : nullptr;
}

void t_GaffGenOD::UpdateRigGeometry(const t_RigGeometry& p_geometry) {
    f_BASRoof = p_geometry.BASRoof;
    f_RoofHeight = p_geometry.RoofHeight;
    f_MastRakeDegre = p_geometry.MastRakeDegre;
    f_MastWidth = p_geometry.MastWidth;
    f_WaterlineToDeckAtMastPos = p_geometry.WaterlineToDeckAtMastPos;
    f_WaterlineToDeckAtStern = p_geometry.WaterlineToDeckAtStern;
    f_MastBend = p_geometry.MastBend;
    f_MastBendPos = p_geometry.MastBendPos;
    // An empty polygon is stored as null, so the sheet holds either a polygon with points or none.
    f_poly3dFaceArriereMat = p_geometry.poly3dFaceArriereMat.Count() > 0
                                 ? std::make_unique<t_polygone_3d>(p_geometry.poly3dFaceArriereMat)
                                 : nullptr;
}

void t_GaffGenOD::SaveSheetKeys(pugi::xml_node p_Node) const {
    // Only kKeys are written; the rig geometry in kGeometry is left out.
    tv::WriteSheetKeys<G>(p_Node, *this, kKeys);
}

bool t_GaffGenOD::LoadSheetKey(std::string_view p_name, std::string_view p_data) {
    // Returns whether the name is one of kKeys. A malformed number leaves the field as it was
    // instead of zeroing it.
    return tv::ReadSheetKey<G>(*this, kKeys, p_name, p_data, tv::MalformedNumber::KeepsField);
}

void t_GaffGenOD::SaveInfoComplementaires(std::vector<std::string>& p_dest) const {
    // Replaces any earlier lines. The comment line is always written; sail measurements are added
    // only when the sheet is not marked 1.
    p_dest.clear();
    p_dest.push_back("Comment: " + f_COMMENT);
    if (f_ISBOATMEASUREMENT != 1) {
        AppendInfoReals(p_dest, "Sails measurements - ",
                        {{"Luff", f_S_LUFF},
                         {"Foot", f_S_FOOT},
                         {"Clew-Throat", f_S_CLEWTHROAT},
                         {"Leech", f_S_LEECH},
                         {"Head", f_S_HEAD}});
    }
}

t_sailEdgesMeasurements t_GaffGenOD::getSailEdgesMeasurements() const {
    t_sailEdgesMeasurements edges = k_SailEdgesMeasurementsDefaut;
    // Only a sheet marked 0 gives measured edges; any other value, including 1, returns the
    // defaults.
    if (f_ISBOATMEASUREMENT != 0) return edges;
    edges = tv::SailMeasuredEdges(f_S_LUFF, f_S_LEECH, f_S_FOOT, f_S_HEAD);
    edges.mode = 1;
    edges.luffGeo = true;
    edges.headGeo = true;
    edges.clewThroatLength = f_S_CLEWTHROAT;
    edges.headTwist = f_S_HEADTWIST;
    return edges;
}

bool t_GaffGenOD::IsValid(std::string& p_errors) const {
    // Every failed check adds its message and the checks go on, so the caller sees all the missing
    // values at once.
    bool valid = true;
    const auto fail = [&](std::string_view message) {
        AddErrorMessage(p_errors, message);
        valid = false;
    };
    if (f_ISBOATMEASUREMENT == 1) {
        if (f_B_LuffStraightLength < 0.1f) fail("Tack to throat");
        if (f_B_FootStraightLength < 0.1f) fail("Tack to clew");
        // The boom angle and the clew-to-throat length are alternatives: the check fails only when
        // the angle is not given and the length is under 0.1.
        if (NotGiven(f_B_BoomAngleVsVertDeg) && f_B_ClewThroatStraightLength < 0.1f)
            fail("Clew to throat or boom angle");
        if (NotGiven(f_B_HeadTwistDeg)) fail("Gaff twist");
        if (f_B_HeadStraightLength < 0.1f) fail("Throat to peak");
        // Any one of the gaff angle, the clew-to-peak length or the tack-to-peak length is enough.
        if (NotGiven(f_B_HeadAngleVsVertDeg) && f_B_LeechStraightLength < 0.1f &&
            f_B_TackToPeakStraightLength < 0.1f)
            fail("Gaff angle or clew to peak or tack to peak");
    } else {
        if (f_S_LUFF < 0.1f) fail("Luff");
        if (f_S_FOOT < 0.1f) fail("Foot");
        if (f_S_CLEWTHROAT < 0.1f) fail("Clew-Throat");
        if (f_S_LEECH < 0.1f) fail("Leech");
        // The head may be far shorter than the other edges.
        if (f_S_HEAD < 0.0005f) fail("Head");
    }
    if (valid) {
        // The anchor points are computed only when every field check passed; a failure there is
        // reported against the first edge of the chosen mode.
        t_vect3 tack{}, throat{}, clew{}, peak{};
        if (!CalculateAncPoints(tack, throat, clew, peak, false))
            fail(f_ISBOATMEASUREMENT == 1 ? "Tack to throat" : "Luff");
    }
    // Spec values are checked last, and only when everything else passed.
    if (valid) valid = SailSpecValuesValid(p_errors);
    return valid;
}

namespace {

// The sheet's own variables after the five every sail sheet begins with.
const char* const kExcelNames[] = {
    "BoatMeasurement_TackToThroat", "BoatMeasurement_TackToClew", "BoatMeasurement_BoomAngle",
    "BoatMeasurement_ClewToThroat", "BoatMeasurement_GaffTwist",  "BoatMeasurement_ThroatToPeak",
    "BoatMeasurement_GaffAngle",    "BoatMeasurement_ClewToPeak", "BoatMeasurement_TackToPeak",
    "SailMeasurement_Luff",         "SailMeasurement_Foot",       "SailMeasurement_ClewThroat",
    "SailMeasurement_Leech",        "SailMeasurement_Head",       "SailMeasurement_HeadTwist",
};

}  // namespace

void t_GaffGenOD::FillListeExcelVarsPriseCotes(std::vector<std::string>& p_stringList) const {
    // Header names come first, so kExcelNames fill positions 5 to 19, matching the cases in
    // GetExcelVarsPriseCotesValue.
    FillSailSheetHeaderExcelNames(p_stringList);
    for (const char* name : kExcelNames) p_stringList.emplace_back(name);
}

tv::SheetValue t_GaffGenOD::GetExcelVarsPriseCotesValue(int p_indexVar) const {
    // Positions below kHeaderExcelVarCount go to the shared header.
    if (p_indexVar < kHeaderExcelVarCount) return SailSheetHeaderExcelValue(p_indexVar);
    const bool boat = f_ISBOATMEASUREMENT == 1;
    const bool sail = f_ISBOATMEASUREMENT == 0;
    // A length above 1e-6 counts as given and decides which of the alternative values is exported.
    const bool clewThroat = f_B_ClewThroatStraightLength > 1e-6f;
    const bool clewPeak = f_B_LeechStraightLength > 1e-6f;
    const bool tackPeak = f_B_TackToPeakStraightLength > 1e-6f;
    // Each value is passed with the condition under which it is the one in use, so two
    // alternatives never both apply. Example: a clew-to-peak of 3.2 with no tack-to-peak makes
    // case 12 the one in use, and cases 11 and 13 not; a tack-to-peak length takes precedence over
    // both.
    const auto real = tv::SheetRealIf;
    switch (p_indexVar) {
        case 5:
            return real(boat, f_B_LuffStraightLength);
        case 6:
            return real(boat, f_B_FootStraightLength);
        case 7:
            return real(boat && !clewThroat, f_B_BoomAngleVsVertDeg);
        case 8:
            return real(boat && clewThroat, f_B_ClewThroatStraightLength);
        case 9:
            return real(boat, f_B_HeadTwistDeg);
        case 10:
            return real(boat, f_B_HeadStraightLength);
        case 11:
            return real(boat && !clewPeak && !tackPeak, f_B_HeadAngleVsVertDeg);
        case 12:
            return real(boat && clewPeak && !tackPeak, f_B_LeechStraightLength);
        case 13:
            return real(boat && tackPeak, f_B_TackToPeakStraightLength);
        case 14:
            return real(sail, f_S_LUFF);
        case 15:
            return real(sail, f_S_FOOT);
        case 16:
            return real(sail, f_S_CLEWTHROAT);
        case 17:
            return real(sail, f_S_LEECH);
        case 18:
            return real(sail, f_S_HEAD);
        case 19:
            return real(sail, f_S_HEADTWIST);
        // Positions past 19 give empty text.
        default:
            return tv::AnsiText{};
    }
}

void t_GaffGenOD::FillWithAppProject(const t_AppProject& p_AppProject, const t_AppForm* p_AppForm,
                                     const t_AppForm* p_AppForm2) {
    t_PriseCotesOD::FillWithAppProject(p_AppProject, p_AppForm, p_AppForm2);
    // No gaff answers are read from the project; only the base fill and StartAppProjectFill run.
    StartAppProjectFill();
}
