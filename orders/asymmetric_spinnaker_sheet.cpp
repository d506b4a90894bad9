// The asymmetric spinnaker sheet's values: reset, copy, geometry input, XML
// keys, spreadsheet variables, edges, validation and the measurement-app fill.

#include "orders/asymmetric_spinnaker_sheet.h"

#include <numbers>

#include "foundation/number_text.h"
#include "orders/app_projects.h"

namespace {

using A = t_AsyQuendalOD;
// Short aliases for the two key builders so each table row below fits on one line.
constexpr auto R = &tv::RealKey<A>;
constexpr auto I = &tv::IntegerKey<A>;

// Multiplier that turns the radian fields into degrees for the spreadsheet values; for example 1
// radian reads about 57.3.
constexpr float kRadToDeg = static_cast<float>(180.0 / std::numbers::pi);

// The keys after the five every sail sheet begins with, with the values
// raz gives them.
const tv::SheetKey<A> kKeys[] = {
    R("B_HEADREFTOMASTBASE", &A::f_headRefToMastBase),
    R("B_TACKREFTOMASTBASE", &A::f_tackRefToMastBase),
    R("B_TACKHEADDIST", &A::f_distamuredrisse),
    R("B_CLEWHEADDIST", &A::f_distpouliedrisse),
    R("B_CLEWTACKDIST", &A::f_distpoulieamure),
    R("B_CLEWBOATCENTERLINEDIST", &A::f_distpoulieBoatCenterLine),
    R("B_HEADLENGTH", &A::f_TetiereLongueur).ResetTo(0.03f),
    R("B_HEADANGLE", &A::f_TetiereAngle),
    R("B_HEADTWIST", &A::f_TetiereTwist),
    R("B_TACKMARGIN", &A::f_MargeAmure),
    R("B_HEADMARGIN", &A::f_MargeDrisse),
    R("B_CLEWMARGIN", &A::f_MargeEcoute).ResetTo(3.8f),
    I("B_CLEWDEFINITIONMODE", &A::f_ClewDefinitionMode),
    R("B_CLEWDEFINITIONSAILAREA", &A::f_ClewDefinitionSurface),
    R("B_CLEWDEFINITIONFOOTLENGTH", &A::f_ClewDefinitionFootLength),
    R("B_CLEWDIR", &A::f_directionEcoute).ResetTo(0.3f),
    R("B_CLEWANGLE", &A::f_angleEcouteRad).ResetTo(0.5235988f),
    R("B_TACKREFOFFSET", &A::f_TackRefOffset),
    R("B_HEADREFOFFSET", &A::f_HeadRefOffset),
    R("LUFF", &A::f_S_LUFF),
    R("LEECH", &A::f_S_LEECH),
    R("FOOT", &A::f_S_FOOT),
    R("SHEETINGANGLE", &A::f_S_SheetingAngleRad).ResetTo(0.34906584f),
    I("SAILATTACHMENTS", &A::f_AsyAttachments).ResetTo(2),
    I("SAILATTACHMENTSHEAD", &A::f_AsyAttachmentsHead).ResetTo(2),
};

// The rig geometry handed over by MAJInfoPositionnementGeometry, copied
// with the sheet and reset to 0, not stored.
const tv::SheetKey<A> kGeometry[] = {
    R("", &A::f_MastRakeDegre),
    R("", &A::f_MastWidth),
    R("", &A::f_J),
    R("", &A::f_I2),
    R("", &A::f_J2),
    R("", &A::f_WaterlineToDeckAtMastPos),
    R("", &A::f_WaterlineToDeckAtForestayPos),
    R("", &A::f_WaterlineToDeckAtTackAttachment),
    R("", &A::f_RoofHeight),
};

}  // namespace

// The constructor runs the same reset as raz, so a new sheet already holds every table's reset
// value.
t_AsyQuendalOD::t_AsyQuendalOD() : SailSheet("Asy") {
    raz();
}

// The header reset, the key tables and the geometry table are each reset in turn, and the rig face
// polygon is dropped, which leaves no state from an earlier order.
void t_AsyQuendalOD::raz() {
    f_poly3dFaceAvantMat.reset();
    ResetSailSheetHeader();
    // Set after the header reset, so whatever that reset leaves, this sheet starts as a measured
    // sail.
    f_ISMEASUREDSAIL = 1;
    tv::ResetSheetKeys<A>(*this, kKeys);
    tv::ResetSheetKeys<A>(*this, kGeometry);
}

// The base copy runs first for every source; the sheet's own values are copied only when the
// source is also an asymmetric spinnaker sheet and not this very object.
void t_AsyQuendalOD::TransfererFrom(const t_PriseCotesOD& p_source) {
    t_PriseCotesOD::TransfererFrom(p_source);
    const auto* src = dynamic_cast<const t_AsyQuendalOD*>(&p_source);
    if (src == nullptr || src == this) return;
    CopySailSheetHeader(*src);
    tv::CopySheetKeys<A>(*this, *src, kKeys);
    tv::CopySheetKeys<A>(*this, *src, kGeometry);
    // Deep copy, so the two sheets never share one polygon; a null source polygon stays null here.
    f_poly3dFaceAvantMat =
        src->f_poly3dFaceAvantMat ? std::make_unique<t_polygone_3d>(*src->f_poly3dFaceAvantMat) : nullptr;
}

void t_AsyQuendalOD::UpdateRigGeometry(const t_RigGeometry& p_geometry) {
    f_MastRakeDegre = p_geometry.MastRakeDegre;
    f_MastWidth = p_geometry.MastWidth;
    f_J = p_geometry.J;
    f_WaterlineToDeckAtMastPos = p_geometry.WaterlineToDeckAtMastPos;
    f_WaterlineToDeckAtForestayPos = p_geometry.WaterlineToDeckAtForestayPos;
    f_RoofHeight = p_geometry.RoofHeight;
    // The tack attachment selects J2 and the deck height under the tack together; any value other
    // than 0 or 1, 2 included, takes the bowsprit pair.
    if (f_AsyAttachments == 0) {
        f_J2 = p_geometry.J;
        f_WaterlineToDeckAtTackAttachment = p_geometry.WaterlineToDeckAtForestayPos;
    } else if (f_AsyAttachments == 1) {
        f_J2 = p_geometry.J1;
        f_WaterlineToDeckAtTackAttachment = p_geometry.WaterlineToDeckAtInnerstayPos;
    } else {
        f_J2 = p_geometry.J2;
        f_WaterlineToDeckAtTackAttachment = p_geometry.WaterlineToDeckAtBowspritPos;
    }
    // The halyard choice selects I2 the same way: 0 gives I, 1 gives I1, anything else I2.
    f_I2 = f_AsyAttachmentsHead == 0   ? p_geometry.I
           : f_AsyAttachmentsHead == 1 ? p_geometry.I1
                                       : p_geometry.I2;
    if (f_I2 < 0.001f && p_geometry.I > 0.001f) f_I2 = p_geometry.I;
    // The J fallback also resets the deck height to the forestay's, so the pair still describes
    // one attachment point.
    if (f_J2 < 0.001f && p_geometry.J > 0.001f) {
        f_J2 = p_geometry.J;
        f_WaterlineToDeckAtTackAttachment = p_geometry.WaterlineToDeckAtForestayPos;
    }
    // A polygon with no points is kept as null rather than as an empty copy.
    f_poly3dFaceAvantMat = p_geometry.poly3dFaceAvantMat.Count() > 0
                               ? std::make_unique<t_polygone_3d>(p_geometry.poly3dFaceAvantMat)
                               : nullptr;
}

// The value the clew is adjusted towards: the sail area in mode 0, the foot length in mode 1, and
// 0 for any other mode.
float t_AsyQuendalOD::GetTargetParameterValue() const {
    if (f_ClewDefinitionMode == 0) return f_ClewDefinitionSurface;
    if (f_ClewDefinitionMode == 1) return f_ClewDefinitionFootLength;
    return 0.0f;
}

// Both angles are stored as given, in degrees; nothing is converted.
void t_AsyQuendalOD::SetAnglesTetiere(float p_angleDeg, float p_twistDeg) {
    f_TetiereAngle = p_angleDeg;
    f_TetiereTwist = p_twistDeg;
}

// Only kKeys is written, so the rig geometry is never stored and comes back only through
// UpdateRigGeometry.
void t_AsyQuendalOD::SaveSheetKeys(pugi::xml_node p_Node) const {
    tv::WriteSheetKeys<A>(p_Node, *this, kKeys);
}

// The head length is matched before the table, so its special default applies instead of the
// generic table reading.
bool t_AsyQuendalOD::LoadSheetKey(std::string_view p_name, std::string_view p_data) {
    if (p_name == "B_HEADLENGTH") {
        f_TetiereLongueur = texte_vers_single_def(p_data, true, 0.03f);
        return true;
    }
    return tv::ReadSheetKey<A>(*this, kKeys, p_name, p_data);
}

// The list is cleared first, so it ends with exactly these five "name : value" lines, with
// integers written in decimal.
void t_AsyQuendalOD::SaveInfoComplementaires(std::vector<std::string>& p_dest) const {
    p_dest.clear();
    p_dest.push_back("Commentaire : " + f_COMMENT);
    p_dest.push_back("ISBOATMEASUREMENT : " + std::to_string(f_ISBOATMEASUREMENT));
    p_dest.push_back("ISMEASUREDSAIL : " + std::to_string(f_ISMEASUREDSAIL));
    p_dest.push_back("ModeIJPE : " + std::to_string(f_ModeIJPE));
    p_dest.push_back("MeasurementID : " + f_identificateur);
}

// A boat measurement has no measured edges, so it returns the default record; only a sail
// measurement reports its luff, leech and foot.
t_sailEdgesMeasurements t_AsyQuendalOD::getSailEdgesMeasurements() const {
    if (f_ISBOATMEASUREMENT != 0) return k_SailEdgesMeasurementsDefaut;
    return tv::SailMeasuredEdges(f_S_LUFF, f_S_LEECH, f_S_FOOT, 0.01f);
}

// The corner placement is tried only for a boat measurement; when it fails, its message is added
// and the spec values are not checked.
bool t_AsyQuendalOD::IsValid(std::string& p_errors) const {
    if (f_ISBOATMEASUREMENT == 1) {
        Corners corners;
        std::string failure;
        if (!CalculateCorners(corners, failure)) {
            AddErrorMessage(p_errors, failure);
            return false;
        }
    }
    return SailSpecValuesValid(p_errors);
}

namespace {

// The sheet's own variables after the five every sail sheet begins with.
const char* const kExcelNames[] = {
    "SailAttachments",
    "SailAttachmentsHead",
    "BoatMeasurement_HeadRefToMastBase",
    "BoatMeasurement_TackRefToMastBase",
    "BoatMeasurement_DistanceTackTop",
    "BoatMeasurement_DistanceClewBlockTop",
    "BoatMeasurement_DistanceclewBlockTack",
    "BoatMeasurement_DistanceclewBlockBoatCenterLine",
    "BoatMeasurement_HeadLength",
    "BoatMeasurement_HeadAngle",
    "BoatMeasurement_HeadTwist",
    "BoatMeasurement_TackMargin",
    "BoatMeasurement_HeadMargin",
    "BoatMeasurement_ClewMargin",
    "BoatMeasurement_ClewDefinitionMode",
    "BoatMeasurement_ClewDefinitionSailArea",
    "BoatMeasurement_ClewDefinitionFootLength",
    "BoatMeasurement_ClewVerticalDirection",
    "BoatMeasurement_ClewLateralAngle",
    "BoatMeasurement_TackRefOffset",
    "BoatMeasurement_HeadRefOffset",
    "SailMeasurement_Luff",
    "SailMeasurement_Leech",
    "SailMeasurement_Foot",
    "SailMeasurement_SheetingAngle",
};

}  // namespace

// Header names first, then the 25 names of kExcelNames, so a name's position equals the index that
// GetExcelVarsPriseCotesValue answers for it.
void t_AsyQuendalOD::FillListeExcelVarsPriseCotes(std::vector<std::string>& p_stringList) const {
    FillSailSheetHeaderExcelNames(p_stringList);
    for (const char* name : kExcelNames) p_stringList.emplace_back(name);
}

// Indices below the header count, negatives included, go to the header; indices 5 to 29 pair with
// kExcelNames in order, so adding a name needs a case at the same position.
tv::SheetValue t_AsyQuendalOD::GetExcelVarsPriseCotesValue(int p_indexVar) const {
    if (p_indexVar < kHeaderExcelVarCount) return SailSheetHeaderExcelValue(p_indexVar);
    // Neither flag holds when f_ISBOATMEASUREMENT is outside 0 and 1; then every conditional value
    // below gets a false condition.
    const bool boat = f_ISBOATMEASUREMENT == 1;
    const bool sail = f_ISBOATMEASUREMENT == 0;
    const auto real = tv::SheetRealIf;
    switch (p_indexVar) {
        // Each value is passed with the condition under which it applies: boat distances and
        // margins for a boat measurement, edges for a sail measurement, and head-board values
        // always.
        case 5:
            return f_AsyAttachments;
        case 6:
            return f_AsyAttachmentsHead;
        case 7:
            return real(boat, f_headRefToMastBase);
        case 8:
            return real(boat, f_tackRefToMastBase);
        case 9:
            return real(boat, f_distamuredrisse);
        case 10:
            return real(boat, f_distpouliedrisse);
        case 11:
            return real(boat, f_distpoulieamure);
        case 12:
            return real(boat, f_distpoulieBoatCenterLine);
        case 13:
            return real(true, f_TetiereLongueur);
        case 14:
            return real(true, f_TetiereAngle);
        case 15:
            return real(true, f_TetiereTwist);
        case 16:
            return real(boat, f_MargeAmure);
        case 17:
            return real(boat, f_MargeDrisse);
        case 18:
            return real(boat, f_MargeEcoute);
        case 19:
            return tv::SheetIntegerIf(boat, f_ClewDefinitionMode);
        case 20:
            // The clew target is passed with a true condition only for its own mode: area in mode
            // 0, foot length in mode 1.
            return real(boat && f_ClewDefinitionMode == 0, f_ClewDefinitionSurface);
        case 21:
            return real(boat && f_ClewDefinitionMode == 1, f_ClewDefinitionFootLength);
        case 22:
            return real(boat, f_directionEcoute);
        case 23:
            // Angles leave in degrees; a sheeting angle of 0.5 radian reads about 28.6.
            return real(boat, f_angleEcouteRad * kRadToDeg);
        case 24:
            return real(boat, f_TackRefOffset);
        case 25:
            return real(boat, f_HeadRefOffset);
        case 26:
            return real(sail, f_S_LUFF);
        case 27:
            return real(sail, f_S_LEECH);
        case 28:
            return real(sail, f_S_FOOT);
        case 29:
            return real(sail, f_S_SheetingAngleRad * kRadToDeg);
        // Indices past 29 give a default-constructed text value.
        default:
            return tv::AnsiText{};
    }
}

// The base fill runs first; this method then reads the comment and eight boat distances from the
// app answers and sets every other field to a fixed value.
void t_AsyQuendalOD::FillWithAppProject(const t_AppProject& p_AppProject, const t_AppForm* p_AppForm,
                                        const t_AppForm* p_AppForm2) {
    t_PriseCotesOD::FillWithAppProject(p_AppProject, p_AppForm, p_AppForm2);
    StartAppProjectFill();
    const t_AppReponseList& answers = p_AppProject.f_AppReponseList;
    int code = 0;
    f_COMMENT = answers.FindReponseAsText("Asy", "Asy_Comments", code, p_AppForm, p_AppForm2);
    // A nonzero code from the lookup clears the comment, so a failed answer leaves no text behind.
    if (code != 0) f_COMMENT.clear();
    // The eight question names map to the distance fields they fill, and every lookup shares one
    // code variable.
    for (const auto& [question, field] :
         {std::pair{"Asy_HeadRefToMastBase", &f_headRefToMastBase},
          std::pair{"Asy_TackRefToMastBase", &f_tackRefToMastBase},
          std::pair{"Asy_TackAttachToHeadAttach", &f_distamuredrisse},
          std::pair{"Asy_HeadAttachToClewAttach", &f_distpouliedrisse},
          std::pair{"Asy_TackAttachToClewAttach", &f_distpoulieamure},
          std::pair{"Asy_ClewAttachToCenterLine", &f_distpoulieBoatCenterLine},
          std::pair{"Asy_TackRefOffset", &f_TackRefOffset}, std::pair{"Asy_HeadRefOffset", &f_HeadRefOffset}})
        answers.FillWithReponseAsFloat("Asy", question, code, p_AppForm, p_AppForm2, *field);
    // The app does not ask for these, so they are overwritten whatever the sheet held before.
    f_TetiereLongueur = 0.03f;
    f_ClewDefinitionMode = 0;
    f_ClewDefinitionSurface = f_ClewDefinitionFootLength = 0.0f;
    f_directionEcoute = 0.3f;
    f_angleEcouteRad = 0.5235988f;
    // Unlike raz, the clew margin, the sheeting angle and both attachments end at 0 here.
    f_MargeAmure = f_MargeDrisse = f_MargeEcoute = 0.0f;
    f_AsyAttachments = f_AsyAttachmentsHead = 0;
    f_S_LUFF = f_S_LEECH = f_S_FOOT = f_S_SheetingAngleRad = 0.0f;
}
