// The mainsail sheet's stored values: XML keys, the reset, the copy,
// spreadsheet variables, description lines, edges, validation and the
// measurement-app fill.

#include <cmath>
#include <numbers>

#include "foundation/number_text.h"
#include "orders/app_projects.h"
#include "orders/mainsail_sheet.h"
#include "orders/sheet_xml.h"

namespace {

using G = t_GvQuendalOD;
using tv::IntegerKey;
using tv::RealKey;
using tv::TextKey;

// The keys of the node after the five every sail sheet begins with, with
// the values raz gives them.
const tv::SheetKey<G> kKeys[] = {
    RealKey("B_P", &G::f_B_MAXLUFF),
    RealKey("B_E", &G::f_B_MAXFOOT),
    RealKey("B_MAXLEECH", &G::f_B_MAXLEECH).ResetTo(-1.0f),
    RealKey("B_BOOMANGLE", &G::f_B_BOOMANGLE).ResetTo(90.0f),
    IntegerKey("B_MeasurementMethod", &G::f_B_MeasurementMethod),
    RealKey("B_CLEWMARGIN", &G::f_B_CLEWMARGIN),
    RealKey("B_HEADMARGIN", &G::f_B_HEADMARGIN),
    RealKey("B_SLIDESOFFSET", &G::f_B_SLIDESOFFSET),
    RealKey("B_CRANE", &G::f_B_CRANE),
    RealKey("B_TACKBACKSTAY", &G::f_B_TACKBACKSTAY),
    RealKey("B_DISTPTOTOPMAST", &G::f_B_MAXLUFFTOTOPMAST),
    RealKey("B_HEAD", &G::f_B_HEAD),
    RealKey("B_SHEETINGANGLE", &G::f_B_SHEETINGANGLE),
    RealKey("S_LUFF", &G::f_S_LUFF),
    RealKey("S_LEECH", &G::f_S_LEECH),
    RealKey("S_FOOT", &G::f_S_FOOT),
    RealKey("S_HEAD", &G::f_S_HEAD),
    RealKey("S_LEECHROACHCAMBER", &G::f_BS_LEECHROACHCAMBER),
    RealKey("S_LEECHROACHCAMBERPOS", &G::f_BS_LEECHROACHCAMBERPOS),
    RealKey("M_88", &G::f_M_88),
    RealKey("M_78", &G::f_M_78),
    RealKey("M_34", &G::f_M_34),
    RealKey("M_12", &G::f_M_12),
    RealKey("M_14", &G::f_M_14),
    RealKey("M_P", &G::f_M_P),
    RealKey("M_E", &G::f_M_E),
    TextKey("NomJauge", &G::f_NomJauge),
};

// The rig geometry handed over and the head-board angles: copied with the
// sheet and reset to 0, not stored.
const tv::SheetKey<G> kUnstored[] = {
    RealKey("", &G::f_BASRoof),
    RealKey("", &G::f_RoofHeight),
    RealKey("", &G::f_MastRakeDegre),
    RealKey("", &G::f_MastWidth),
    RealKey("", &G::f_WaterlineToDeckAtMastPos),
    RealKey("", &G::f_WaterlineToDeckAtStern),
    RealKey("", &G::f_MastBend),
    RealKey("", &G::f_MastBendPos),
    RealKey("", &G::f_TetiereAngle),
    RealKey("", &G::f_TetiereTwist),
};

}  // namespace

// Clears the face, the header and the identifier, then both key tables; keys with ResetTo get
// those values, −1 for the max leech and 90 for the boom angle.
void t_GvQuendalOD::raz() {
    f_poly3dFaceArriereMat.reset();
    ResetSailSheetHeader();
    f_identificateur.clear();
    tv::ResetSheetKeys<G>(*this, kKeys);
    // The rig geometry and head-board angles are reset as well, so until UpdateRigGeometry is
    // called again the corners are placed on an unraked straight mast.
    tv::ResetSheetKeys<G>(*this, kUnstored);
}

void t_GvQuendalOD::SaveSheetKeys(pugi::xml_node p_Node) const {
    // Only kKeys are written, so the rig geometry and head-board angles never reach the XML.
    tv::WriteSheetKeys<G>(p_Node, *this, kKeys);
}

bool t_GvQuendalOD::LoadSheetKey(std::string_view p_name, std::string_view p_data) {
    // Only kKeys are searched, so loading never sets the rig geometry; it still has to come
    // through UpdateRigGeometry.
    return tv::ReadSheetKey<G>(*this, kKeys, p_name, p_data);
}

void t_GvQuendalOD::TransfererFrom(const t_PriseCotesOD& p_source) {
    // The base part is copied first; the mainsail fields follow only when the source is a mainsail
    // sheet other than this one.
    t_PriseCotesOD::TransfererFrom(p_source);
    const auto* src = dynamic_cast<const t_GvQuendalOD*>(&p_source);
    if (src == nullptr || src == this) return;
    CopySailSheetHeader(*src);
    tv::CopySheetKeys<G>(*this, *src, kKeys);
    tv::CopySheetKeys<G>(*this, *src, kUnstored);
    // This sheet gets its own polygon built from the source's, so the two sheets never share one;
    // a source without a face leaves this sheet without one.
    f_poly3dFaceArriereMat =
        src->f_poly3dFaceArriereMat ? std::make_unique<t_polygone_3d>(*src->f_poly3dFaceArriereMat) : nullptr;
}

void t_GvQuendalOD::SaveInfoComplementaires(std::vector<std::string>& p_dest) const {
    // Clears first, so the lines always describe this sheet alone.
    p_dest.clear();
    AppendInfoIdentity(p_dest);
    // Sail edges are listed for any sheet that is not a boat measurement; the rule values are
    // added only when the sheet is a measured sail.
    if (f_ISBOATMEASUREMENT != 1) {
        AppendInfoReals(p_dest, "Sails measurements - ",
                        {{"Luff", f_S_LUFF}, {"Leech", f_S_LEECH}, {"Foot", f_S_FOOT}, {"Head", f_S_HEAD}});
    }
    if (f_ISMEASUREDSAIL == 1) {
        AppendInfoReals(p_dest, "Measurement rules - ",
                        {{"Head width", f_M_88},
                         {"Width 7/8", f_M_78},
                         {"Width 3/4", f_M_34},
                         {"Width 1/2", f_M_12},
                         {"Width 1/4", f_M_14},
                         {"P", f_M_P},
                         {"E", f_M_E}});
    }
}

t_sailEdgesMeasurements t_GvQuendalOD::getSailEdgesMeasurements() const {
    t_sailEdgesMeasurements edges = k_SailEdgesMeasurementsDefaut;
    // Only a value of exactly 0 takes the measured edges; any other value keeps the defaults,
    // while the roach camber values below are set in every case.
    if (f_ISBOATMEASUREMENT == 0) {
        edges = tv::SailMeasuredEdges(f_S_LUFF, f_S_LEECH, f_S_FOOT, f_S_HEAD);
        edges.leechMode = 2;
    }
    // The roach camber counts as defined only from a position of 0.001 upward.
    edges.leechRoachCamberDefined = f_BS_LEECHROACHCAMBERPOS >= 0.001f;
    edges.leechRoachCamber = f_BS_LEECHROACHCAMBER;
    edges.leechRoachCamberPosition = f_BS_LEECHROACHCAMBERPOS;
    return edges;
}

bool t_GvQuendalOD::IsValid(std::string& p_errors) const {
    // Every range test runs so that all failures are collected; the corner placement and
    // SailSpecValuesValid run only when the ranges all pass.
    bool valid = true;
    const auto fail = [&](std::string_view message) {
        AddErrorMessage(p_errors, message);
        valid = false;
    };
    if (f_ISBOATMEASUREMENT == 1) {
        if (f_B_MAXLUFF < 0.1f) fail("P");
        if (f_B_MAXFOOT < 0.1f) fail("E");
        // A max leech of −1, meaning not given, is below −0.5 and escapes the test; any value from
        // −0.5 up to 0.1 is rejected.
        if (f_B_MAXLEECH > -0.5f && f_B_MAXLEECH < 0.1f) fail("Max leech");
        if (f_B_HEAD < 0.0005f) fail("Head");
        // With method 1, a margin that equals P or E to within 0.0005 is refused.
        if (f_B_MeasurementMethod == 1) {
            if (std::fabs(f_B_HEADMARGIN - f_B_MAXLUFF) < 0.0005f) fail("Final luff");
            if (std::fabs(f_B_CLEWMARGIN - f_B_MAXFOOT) < 0.0005f) fail("Final foot");
        }
    } else {
        if (f_S_LUFF < 0.1f) fail("Luff");
        if (f_S_LEECH < 0.1f) fail("Leech");
        if (f_S_FOOT < 0.1f) fail("Foot");
        if (f_S_HEAD < 0.0005f) fail("Head");
        // The roach camber's magnitude may be at most half the leech: a leech of 6 allows up to 3.
        if (f_S_LEECH / 2.0f < std::fabs(f_BS_LEECHROACHCAMBER)) fail("Leech roach camber");
        if (f_BS_LEECHROACHCAMBERPOS > f_S_LEECH) fail("Leech roach camber pos.");
    }
    if (valid) {
        // Measurements each in range may still not close the sail's triangle.
        t_vect3 a{}, b{}, c{}, d{}, e{}, f{};
        std::string failure;
        // The failure text from CalculateAncPoints, such as "Leech" or "Boom angle", becomes the
        // error message.
        if (!CalculateAncPoints(a, b, c, d, e, f, true, &failure)) fail(failure);
    }
    if (valid) valid = SailSpecValuesValid(p_errors);
    return valid;
}

void t_GvQuendalOD::FillListeExcelVarsPriseCotes(std::vector<std::string>& p_stringList) const {
    // The header names come first; the order of the names that follow must match the case numbers
    // in GetExcelVarsPriseCotesValue, which start with P at 5.
    FillSailSheetHeaderExcelNames(p_stringList);
    p_stringList.insert(p_stringList.end(), {"BoatMeasurement_P",
                                             "BoatMeasurement_E",
                                             "BoatMeasurement_MaxLeech",
                                             "BoatMeasurement_BoomAngle",
                                             "BoatMeasurement_MeasurementMethod",
                                             "BoatMeasurement_ClewMargin",
                                             "BoatMeasurement_HeadMargin",
                                             "BoatMeasurement_SlidesOffset",
                                             "BoatMeasurement_CraneLength",
                                             "BoatMeasurement_DistanceTackBackStay",
                                             "BoatMeasurement_DistancePMarkToTopMast",
                                             "BoatMeasurement_HeadLength",
                                             "BoatMeasurement_Sheetingangle",
                                             "SailMeasurement_Luff",
                                             "SailMeasurement_Leech",
                                             "SailMeasurement_Foot",
                                             "SailMeasurement_Head",
                                             "Measurement_LeechRoachCamber",
                                             "Measurement_LeechRoachCamberPos",
                                             "MeasurementRules_Type",
                                             "MeasurementRules_Head",
                                             "MeasurementRules_Girth7/8",
                                             "MeasurementRules_Girth3/4",
                                             "MeasurementRules_Girth1/2",
                                             "MeasurementRules_Girth1/4",
                                             "MeasurementRules_P",
                                             "MeasurementRules_E"});
}

tv::SheetValue t_GvQuendalOD::GetExcelVarsPriseCotesValue(int p_indexVar) const {
    // Each variable is blank when it does not apply to the sheet's mode; real passes that
    // applicability test along with the value.
    const bool boat = f_ISBOATMEASUREMENT == 1;
    const bool sail = f_ISBOATMEASUREMENT == 0;
    const bool roach = f_BS_LEECHROACHCAMBERPOS > 0.001f;
    const bool rules = f_ISMEASUREDSAIL == 1;
    const auto real = tv::SheetRealIf;
    // Indices below the header count are answered by the shared header.
    if (p_indexVar < kHeaderExcelVarCount) return SailSheetHeaderExcelValue(p_indexVar);
    switch (p_indexVar) {
        case 5:
            return real(boat, f_B_MAXLUFF);
        case 6:
            return real(boat, f_B_MAXFOOT);
        case 7:
            // For boat measurements exactly one of max leech and boom angle is exported, chosen by
            // the sign of the max leech.
            return real(boat && f_B_MAXLEECH >= 0.0f, f_B_MAXLEECH);
        case 8:
            return real(boat && f_B_MAXLEECH < 0.0f, f_B_BOOMANGLE);
        case 9:
            if (!boat) return tv::AnsiText{};
            // The method goes out as an integer, not a real.
            return f_B_MeasurementMethod;
        case 10:
            return real(boat, f_B_CLEWMARGIN);
        case 11:
            return real(boat, f_B_HEADMARGIN);
        case 12:
            return real(boat, f_B_SLIDESOFFSET);
        case 13:
            return real(boat, f_B_CRANE);
        case 14:
            return real(boat, f_B_TACKBACKSTAY);
        case 15:
            return real(boat, f_B_MAXLUFFTOTOPMAST);
        case 16:
            return real(boat, f_B_HEAD);
        case 17:
            return real(boat, f_B_SHEETINGANGLE);
        case 18:
            return real(sail, f_S_LUFF);
        case 19:
            return real(sail, f_S_LEECH);
        case 20:
            return real(sail, f_S_FOOT);
        case 21:
            return real(sail, f_S_HEAD);
        case 22:
            return real(roach, f_BS_LEECHROACHCAMBER);
        case 23:
            return real(roach, f_BS_LEECHROACHCAMBERPOS);
        case 24:
            if (!rules) return tv::AnsiText{};
            return tv::AnsiText{f_NomJauge};
        case 25:
            return real(rules, f_M_88);
        case 26:
            return real(rules, f_M_78);
        case 27:
            return real(rules, f_M_34);
        case 28:
            return real(rules, f_M_12);
        case 29:
            return real(rules, f_M_14);
        case 30:
            return real(rules, f_M_P);
        case 31:
            return real(rules, f_M_E);
        default:
            // Any index past the last name gives a blank.
            return tv::AnsiText{};
    }
}

void t_GvQuendalOD::FillWithAppProject(const t_AppProject& p_AppProject, const t_AppForm* p_AppForm,
                                       const t_AppForm* p_AppForm2) {
    // code is the status of each lookup, where 0 means found; every field below is filled from the
    // answers of the two forms given.
    StartAppProjectFill();
    const t_AppReponseList& answers = p_AppProject.f_AppReponseList;
    int code = 0;
    f_COMMENT = answers.FindReponseAsText("Mainsail", "Mainsail_Comments", code, p_AppForm, p_AppForm2);
    // A comment that is not found is cleared instead of keeping the old text.
    if (code != 0) f_COMMENT.clear();

    // Tries the form and question pairs in order and stops at the first that returns code 0, so a
    // Mainsail_P answer wins over Boat_P.
    const auto fillFirst = [&](float& field,
                               std::initializer_list<std::pair<const char*, const char*>> keys) {
        for (const auto& [form, question] : keys) {
            answers.FillWithReponseAsFloat(form, question, code, p_AppForm, p_AppForm2, field);
            if (code == 0) return;
        }
    };
    fillFirst(f_B_MAXLUFF,
              {{"Mainsail", "Mainsail_P"}, {"Mainsail", "Mainsail_MaxLuff"}, {"Boat", "Boat_P"}});
    fillFirst(f_B_MAXFOOT,
              {{"Mainsail", "Mainsail_E"}, {"Mainsail", "Mainsail_MaxFoot"}, {"Boat", "Boat_E"}});
    fillFirst(f_B_MAXLEECH, {{"Mainsail", "Mainsail_MaxLeech"}});
    // An answer in degrees arrives in radians; any other unit is taken as it is.
    const std::string unit =
        answers.FindReponseUnit("Mainsail", "Mainsail_BoomAngle", code, p_AppForm, p_AppForm2);
    // The unit is read first and its own code checked, because reading the value writes code
    // again.
    const bool inDegrees = code == 0 && unit == "\xC2\xB0";
    answers.FillWithReponseAsFloat("Mainsail", "Mainsail_BoomAngle", code, p_AppForm, p_AppForm2,
                                   f_B_BOOMANGLE);
    // Converts the radian value back to degrees: an answer of pi/2 becomes 90.
    if (code == 0 && inDegrees) f_B_BOOMANGLE = static_cast<float>(f_B_BOOMANGLE * 180.0 / std::numbers::pi);
    fillFirst(f_B_SLIDESOFFSET, {{"Mainsail", "Mainsail_LuffSlidesOffset"}});
    fillFirst(f_B_CRANE, {{"Mainsail", "Mainsail_CraneLength"}});
    fillFirst(f_B_TACKBACKSTAY, {{"Mainsail", "Mainsail_TackToBackstay"}});
    fillFirst(f_B_MAXLUFFTOTOPMAST, {{"Mainsail", "Mainsail_MaxLuffToTopMast"}});
    fillFirst(f_B_HEAD, {{"Mainsail", "Mainsail_HeadLength"}});
    // A sheet filled from the app holds boat measurements only, so the sail-edge values are
    // zeroed.
    f_S_LUFF = f_S_LEECH = f_S_FOOT = f_S_HEAD = 0.0f;
}
