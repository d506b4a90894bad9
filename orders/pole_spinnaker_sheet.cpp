// The pole spinnaker sheet's values: reset, copy, geometry input, XML keys,
// spreadsheet variables, edges and validation.

#include "orders/pole_spinnaker_sheet.h"

namespace {

using S = t_SpiQuendalOD;
constexpr auto R = &tv::RealKey<S>;
constexpr auto I = &tv::IntegerKey<S>;

// The keys after the five every sail sheet begins with, with the values
// raz gives them.
const tv::SheetKey<S> kKeys[] = {
    R("B_I", &S::f_SpiQuendal_I),
    R("B_J", &S::f_SpiQuendal_J),
    R("B_TACKMARGIN", &S::f_SpiQuendal_TackMargin).ResetTo(0.05f),
    R("B_HEADMARGIN", &S::f_SpiQuendal_HeadMargin).ResetTo(0.15f),
    R("B_POLELENGTH", &S::f_SpiQuendal_PoleLength),
    R("B_POLEHEIGHT", &S::f_SpiQuendal_PoleHeight),
    R("B_POLEANGLE", &S::f_SpiQuendal_PoleAngle).ResetTo(40.0f),
    R("SL", &S::f_SpiQuendal_SL),
    R("SF", &S::f_SpiQuendal_SF),
    R("SMG", &S::f_SpiQuendal_SMG),
    R("SURFACE", &S::f_SpiQuendal_Surface),
    I("SIZEPARAMETER", &S::f_SpiQuendal_SizeParameter),
};

// Copied with the sheet and reset to 0, not stored.
const tv::SheetKey<S> kUnstored[] = {
    R("", &S::f_TetiereAngle),  R("", &S::f_TetiereTwist),
    R("", &S::f_MastRakeDegre), R("", &S::f_WaterlineToDeckAtMastPos),
    R("", &S::f_RoofHeight),
};

}  // namespace

// The flag is set before raz, which leaves the flags alone, so a new sheet starts with the
// measurements at their defaults and ISBOATMEASUREMENT at 0.
t_SpiQuendalOD::t_SpiQuendalOD() : SailSheet("Spi") {
    f_ISBOATMEASUREMENT = 0;
    raz();
}

void t_SpiQuendalOD::raz() {
    // The comment, the flags and the identifier are left as they are.
    f_poly3dFaceAvantMat.reset();
    // Stored keys with ResetTo take those values (margins 0.05 and 0.15, pole angle 40); kUnstored
    // clears the rig and head-board values.
    tv::ResetSheetKeys<S>(*this, kKeys);
    tv::ResetSheetKeys<S>(*this, kUnstored);
}

// The base part is copied for any source, but the sheet values only from another t_SpiQuendalOD
// that is not this one; a different sheet kind leaves them as they were.
void t_SpiQuendalOD::TransfererFrom(const t_PriseCotesOD& p_source) {
    t_PriseCotesOD::TransfererFrom(p_source);
    const auto* src = dynamic_cast<const t_SpiQuendalOD*>(&p_source);
    if (src == nullptr || src == this) return;
    CopySailSheetHeader(*src);
    tv::CopySheetKeys<S>(*this, *src, kKeys);
    tv::CopySheetKeys<S>(*this, *src, kUnstored);
    // The face polygon is deep-copied so each sheet owns its own; a source without one leaves this
    // sheet without one.
    f_poly3dFaceAvantMat =
        src->f_poly3dFaceAvantMat ? std::make_unique<t_polygone_3d>(*src->f_poly3dFaceAvantMat) : nullptr;
}

// These values feed CalculatePolePoints; an empty face polygon is stored as null rather than as an
// empty polygon.
void t_SpiQuendalOD::UpdateRigGeometry(const t_RigGeometry& p_geometry) {
    f_MastRakeDegre = p_geometry.MastRakeDegre;
    f_WaterlineToDeckAtMastPos = p_geometry.WaterlineToDeckAtMastPos;
    f_RoofHeight = p_geometry.RoofHeight;
    f_poly3dFaceAvantMat = p_geometry.poly3dFaceAvantMat.Count() > 0
                               ? std::make_unique<t_polygone_3d>(p_geometry.poly3dFaceAvantMat)
                               : nullptr;
}

// The copies feed the head-board fields of the DES sail-corner element.
void t_SpiQuendalOD::SetAnglesTetiere(float p_angleDeg, float p_twistDeg) {
    SailSheet::SetAnglesTetiere(p_angleDeg, p_twistDeg);
    f_TetiereAngle = p_angleDeg;
    f_TetiereTwist = p_twistDeg;
}

void t_SpiQuendalOD::SaveSheetKeys(pugi::xml_node p_Node) const {
    // Only kKeys is written; the kUnstored values come back through UpdateRigGeometry and
    // SetAnglesTetiere, not from the file.
    tv::WriteSheetKeys<S>(p_Node, *this, kKeys);
}

bool t_SpiQuendalOD::LoadSheetKey(std::string_view p_name, std::string_view p_data) {
    return tv::ReadSheetKey<S>(*this, kKeys, p_name, p_data);
}

// The base load runs first. A node without a B_POLEANGLE info (compared case-sensitively here)
// then gets 60 degrees, not the 40 that raz sets.
void t_SpiQuendalOD::LoadFromNodeXML(pugi::xml_node p_Node) {
    SailSheet::LoadFromNodeXML(p_Node);
    bool angleGiven = false;
    tv::ForEachSheetInfo(p_Node, [&](std::string_view name, std::string_view) {
        angleGiven = angleGiven || name == "B_POLEANGLE";
    });
    if (!angleGiven) f_SpiQuendal_PoleAngle = 60.0f;
}

void t_SpiQuendalOD::SaveInfoComplementaires(std::vector<std::string>& p_dest) const {
    // The destination is cleared first, so it ends with exactly these four "NAME : value" lines.
    p_dest.clear();
    p_dest.push_back("ISBOATMEASUREMENT : " + std::to_string(f_ISBOATMEASUREMENT));
    p_dest.push_back("ISMEASUREDSAIL : " + std::to_string(f_ISMEASUREDSAIL));
    p_dest.push_back("ModeIJPE : " + std::to_string(f_ModeIJPE));
    p_dest.push_back("MeasurementID : " + f_identificateur);
}

t_sailEdgesMeasurements t_SpiQuendalOD::getSailEdgesMeasurements() const {
    // Both luffs are SL since the sail is symmetric, and SF is the foot.
    t_sailEdgesMeasurements edges =
        tv::SailMeasuredEdges(f_SpiQuendal_SL, f_SpiQuendal_SL, f_SpiQuendal_SF, 0.01f);
    edges.headTwist = 0.0f;
    edges.SymetricalSail = true;
    // SizeParameter picks the width target: 0 gives mode 1 with the mid-girth, anything else gives
    // mode 2 with the area.
    if (f_SpiQuendal_SizeParameter == 0) {
        edges.WidthAdjustementMode = 1;
        edges.WidthTarget = f_SpiQuendal_SMG;
    } else {
        edges.WidthAdjustementMode = 2;
        edges.WidthTarget = f_SpiQuendal_Surface;
    }
    return edges;
}

bool t_SpiQuendalOD::IsValid(std::string& p_errors) const {
    bool valid = true;
    const auto fail = [&](std::string_view message) {
        AddErrorMessage(p_errors, message);
        valid = false;
    };
    // Every single-value check runs, so each missing measurement is reported. The pole geometry is
    // tried only when they all pass: SL 0.5 with J 6 fails there as "SL" because (0.5/0.95)² − 36
    // is negative. The spec check runs last.
    if (f_SpiQuendal_SL < 0.1f) fail("SL");
    if (f_SpiQuendal_SF < 0.1f) fail("SF");
    if (f_SpiQuendal_SizeParameter != 0) {
        if (f_SpiQuendal_Surface < 0.1f) fail("Surface");
    } else if (f_SpiQuendal_SMG < 0.1f) {
        fail("SMG");
    }
    if (valid) {
        PolePoints points;
        std::string failure;
        if (!CalculatePolePoints(points, failure)) fail(failure);
    }
    if (valid) valid = SailSpecValuesValid(p_errors);
    return valid;
}

namespace {

// The sheet's own variables after the five every sail sheet begins with.
const char* const kExcelNames[] = {
    "BoatMeasurement_I",          "BoatMeasurement_J",          "BoatMeasurement_TackMargin",
    "BoatMeasurement_HeadMargin", "BoatMeasurement_PoleLength", "BoatMeasurement_PoleHeight",
    "BoatMeasurement_PoleAngle",  "SailMeasurement_SL",         "SailMeasurement_SF",
    "SailMeasurement_SMG",        "SailMeasurement_SailArea",
};

}  // namespace

// Header names come first, then these eleven, matching the indices GetExcelVarsPriseCotesValue
// answers.
void t_SpiQuendalOD::FillListeExcelVarsPriseCotes(std::vector<std::string>& p_stringList) const {
    FillSailSheetHeaderExcelNames(p_stringList);
    for (const char* name : kExcelNames) p_stringList.emplace_back(name);
}

tv::SheetValue t_SpiQuendalOD::GetExcelVarsPriseCotesValue(int p_indexVar) const {
    // Indices below the header count go to the header; the next nine are the reals, in
    // kExcelNames' order.
    if (p_indexVar < kHeaderExcelVarCount) return SailSheetHeaderExcelValue(p_indexVar);
    const float reals[] = {f_SpiQuendal_I,          f_SpiQuendal_J,          f_SpiQuendal_TackMargin,
                           f_SpiQuendal_HeadMargin, f_SpiQuendal_PoleLength, f_SpiQuendal_PoleHeight,
                           f_SpiQuendal_PoleAngle,  f_SpiQuendal_SL,         f_SpiQuendal_SF};
    const int i = p_indexVar - kHeaderExcelVarCount;
    if (i < static_cast<int>(std::size(reals))) return static_cast<double>(reals[i]);
    // Indices 14 and 15 are SailMeasurement_SMG and SailMeasurement_SailArea when the header has
    // the five variables the key table's comment names. SheetRealIf gets the SMG with
    // SizeParameter 0 and the area otherwise, and any other index yields empty text.
    if (p_indexVar == 14) return tv::SheetRealIf(f_SpiQuendal_SizeParameter == 0, f_SpiQuendal_SMG);
    if (p_indexVar == 15) return tv::SheetRealIf(f_SpiQuendal_SizeParameter != 0, f_SpiQuendal_Surface);
    return tv::AnsiText{};
}
