// The genoa sheet's values: reset, copy, geometry input, XML keys,
// spreadsheet variables, description lines, edges, validation and the
// measurement-app fill.

#include "orders/genoa_sheet.h"

#include <cmath>

#include "foundation/number_text.h"
#include "orders/app_projects.h"
#include "orders/sail_spec.h"
#include "orders/sheet_xml.h"

namespace {

using G = t_GeQuendalOD;
constexpr auto R = &tv::RealKey<G>;
constexpr auto RD = &tv::RealKeyWithDefault<G>;
constexpr auto I = &tv::IntegerKey<G>;
constexpr auto B = &tv::BooleanKey<G>;

// The keys of the node after the five every sail sheet begins with, with
// the values raz gives them.
const tv::SheetKey<G> kKeys[] = {
    R("B_DistanceMaxHoistToTackReference", &G::f_B_TopToTackPtLuffMax),
    R("B_DistanceTackToForestayDeckInt", &G::f_B_TackPtToForestayDeckInter),
    R("B_TACKMARGIN", &G::f_B_TACKMARGIN),
    R("B_HEADMARGIN", &G::f_B_HEADMARGIN),
    R("B_TOPROLLERAFT", &G::f_B_TOPROLLERAFT),
    R("B_TOPROLLERFWD", &G::f_B_TOPROLLERFWD),
    R("B_TOPCHAINPLATES", &G::f_B_TOPCHAINPLATES),
    RD("B_TOPMASTSTEPROOF", &G::f_B_TOPMASTSTEPROOF, -1.0f),
    I("B_TACKREFMODE", &G::f_B_TACKREFMODE),
    R("B_TACKROLLERAFT", &G::f_B_TACKROLLERAFT),
    R("B_TACKROLLERFWD", &G::f_B_TACKROLLERFWD),
    R("B_TACKTOMASTFWD", &G::f_B_TACKTOMASTFWD),
    R("B_TACKCHAINPLATES", &G::f_B_TACKCHAINPLATES),
    R("B_CENTERLINEROLLERAFT", &G::f_B_CENTERLINEROLLERAFT),
    R("B_CENTERLINEROLLERFWD", &G::f_B_CENTERLINEROLLERFWD),
    R("B_HOUNDTOPDISTANCE", &G::f_B_HOUNDTOPDISTANCE),
    R("B_SHEETINGANGLE", &G::f_B_SHEETINGANGLE),
    B("B_BarberAndInHauler", &G::f_B_BarberAndInHauler),
    I("B_ClewDefMode", &G::f_B_ClewDefMode),
    R("B_ClewDefDistanceRollerToRollerFwd", &G::f_B_ClewDefDistanceRollerToRollerFwd),
    R("B_ClewDefClewMargin", &G::f_B_ClewDefClewMargin),
    R("B_ClewDefFoot", &G::f_B_ClewDefFoot).ResetTo(-1.0f),
    R("B_ClewDefLP", &G::f_B_ClewDefLP),
    R("B_ClewDefClewHeight", &G::f_B_ClewDefClewHeight),
    R("B_ClewDefSheetDir", &G::f_B_ClewDefSheetDir).ResetTo(0.4f),
    RD("B_ClewDefSheetDirLat", &G::f_B_ClewDefSheetDirLatDeg, 15.0f),
    I("B_ClewAttachmentType", &G::f_B_ClewAttachmentType),
    R("B_HEAD", &G::f_B_HEAD).ResetTo(0.01f),
    RD("B_BarberBlockPosL", &G::f_B_BarberBlockPosL, -999.0f),
    RD("B_BarberBlockPosV", &G::f_B_BarberBlockPosV, -999.0f),
    RD("B_BarberBlockPosS", &G::f_B_BarberBlockPosS, -999.0f),
    RD("B_InhaulerAncPosL", &G::f_B_InhaulerAncPosL, -999.0f),
    RD("B_InhaulerAncPosV", &G::f_B_InhaulerAncPosV, -999.0f),
    RD("B_InhaulerAncPosS", &G::f_B_InhaulerAncPosS, -999.0f),
    RD("B_WinchPosL", &G::f_B_WinchPosL, -999.0f),
    RD("B_WinchPosV", &G::f_B_WinchPosV, -999.0f),
    RD("B_WinchPosS", &G::f_B_WinchPosS, -999.0f),
    B("B_BarberBlockInHaulerAndWinchPosS_fromCenterline",
      &G::f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline),
    I("B_BarberRingMeasurementMethod", &G::f_B_BarberRingMeasurementMethod),
    RD("B_BarberCarPos", &G::f_B_BarberCarPos, -999.0f),
    R("LUFF", &G::f_S_LUFF),
    R("LEECH", &G::f_S_LEECH),
    R("FOOT", &G::f_S_FOOT),
    R("LPSAIL", &G::f_S_LPSAIL),
    R("OVERLAP", &G::f_S_OVERLAP),
    R("TACKSET", &G::f_S_TACKSET),
    R("S_HEAD", &G::f_S_HEAD).ResetTo(0.01f),
    R("S_FOOTANGLE", &G::f_S_FOOTANGLE).ResetTo(15.0f),
    R("S_LEECHROACHCAMBER", &G::f_BS_LEECHROACHCAMBER),
    R("S_LEECHROACHCAMBERPOS", &G::f_BS_LEECHROACHCAMBERPOS),
    R("M_LUFF", &G::f_M_LUFF),
    R("M_LP", &G::f_M_LP),
    R("M_HEAD_88", &G::f_M_HEAD_88),
    R("M_78", &G::f_M_78),
    R("M_34", &G::f_M_34),
    R("M_12", &G::f_M_12),
    R("M_14", &G::f_M_14),
    I("SAILATTACHMENTS", &G::f_GenoaAttachments),
    B("USEBOATMEASUREMENTSFORSAILATTACHMENTS", &G::f_UseBoatMeasurementsForSailAttachmentsPosition),
};

// The rig geometry handed over and the head-board angles: copied with the
// sheet and reset to 0, not stored.
const tv::SheetKey<G> kUnstored[] = {
    R("", &G::f_MastRakeDegre),
    R("", &G::f_I),
    R("", &G::f_J),
    R("", &G::f_WaterlineToDeckAtMastPos),
    R("", &G::f_WaterlineToDeckAtTackAttachment),
    R("", &G::f_RoofHeight),
    R("", &G::f_ChainPlatesDistance),
    R("", &G::f_TetiereAngle),
    R("", &G::f_TetiereTwist),
};

}  // namespace

// Calls raz, so a new sheet starts from the same values a reset gives.
t_GeQuendalOD::t_GeQuendalOD() : SailSheet("Genoa") {
    raz();
}

// Drops the front-face polygon, resets the shared header and identifier, then resets both key
// tables. Entries with ResetTo or an RD default take that value. Letting the user choose the tack
// reference mode is switched back on last.
void t_GeQuendalOD::raz() {
    f_poly3dFaceAvantMat.reset();
    ResetSailSheetHeader();
    f_identificateur.clear();
    tv::ResetSheetKeys<G>(*this, kKeys);
    tv::ResetSheetKeys<G>(*this, kUnstored);
    f_B_TACKREFMODE_letUserChoose = true;
}

// The base part is copied first, and the rest only when the source is also a genoa sheet and not
// this one. The anchorages, f_dichoP1 and f_dichoNorm1 go over as they are. The front-face polygon
// gets its own copy (null stays null), so two sheets never share it. Both tables are copied, so
// the unstored rig values travel with the sheet although they are never saved.
void t_GeQuendalOD::TransfererFrom(const t_PriseCotesOD& p_source) {
    t_PriseCotesOD::TransfererFrom(p_source);
    const auto* src = dynamic_cast<const t_GeQuendalOD*>(&p_source);
    if (src == nullptr || src == this) return;
    f_AncAmure = src->f_AncAmure;
    f_AncDrisse = src->f_AncDrisse;
    f_AncRailAv = src->f_AncRailAv;
    f_AncRailArr = src->f_AncRailArr;
    f_dichoP1 = src->f_dichoP1;
    f_dichoNorm1 = src->f_dichoNorm1;
    f_poly3dFaceAvantMat =
        src->f_poly3dFaceAvantMat ? std::make_unique<t_polygone_3d>(*src->f_poly3dFaceAvantMat) : nullptr;
    CopySailSheetHeader(*src);
    f_B_TACKREFMODE_letUserChoose = src->f_B_TACKREFMODE_letUserChoose;
    f_B_ForestayDeckAttachmentHeight = src->f_B_ForestayDeckAttachmentHeight;
    tv::CopySheetKeys<G>(*this, *src, kKeys);
    tv::CopySheetKeys<G>(*this, *src, kUnstored);
}

// Sail spec defaults apply only to a new sheet. A negative decoded tack reference mode keeps the
// current mode and choice. A negative attachment default keeps the current setting; 0 means use
// boat measurements, and any other value means do not.
void t_GeQuendalOD::InitWithListeSailSpec(const t_ListeSailSpec& p_ListeSailSpec, bool p_newPC) {
    t_PriseCotesOD::InitWithListeSailSpec(p_ListeSailSpec, p_newPC);
    if (!p_newPC) return;
    int mode = -1;
    bool choice = true;
    DecoderModeAvecChoix(p_ListeSailSpec.f_DefautTackRefMode, mode, choice);
    if (mode >= 0) {
        f_B_TACKREFMODE = mode;
        f_B_TACKREFMODE_letUserChoose = choice;
    }
    if (p_ListeSailSpec.f_DefautPositionAttaches >= 0)
        f_UseBoatMeasurementsForSailAttachmentsPosition = p_ListeSailSpec.f_DefautPositionAttaches == 0;
    // No negative check here: a default of 0 sets the from-centerline flag, any other value clears
    // it, and the barber method is taken as given.
    f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline = p_ListeSailSpec.f_DefautPosSDepuisAxe == 0;
    f_B_BarberRingMeasurementMethod = p_ListeSailSpec.f_DefautBarberRingMethod;
}

// Each call replaces the face polygon with a copy. It also picks I, J and the deck height at the
// tack by the attachment setting: 1 innerstay, 2 bowsprit, any other value forestay.
// f_GenoaAttachments must be set before this call; changing it later leaves the older values until
// the next call.
void t_GeQuendalOD::UpdateRigGeometry(const t_RigGeometry& p_geometry) {
    f_MastRakeDegre = p_geometry.MastRakeDegre;
    f_WaterlineToDeckAtMastPos = p_geometry.WaterlineToDeckAtMastPos;
    f_RoofHeight = p_geometry.RoofHeight;
    f_ChainPlatesDistance = p_geometry.ChainPlatesDistance;
    f_poly3dFaceAvantMat = std::make_unique<t_polygone_3d>(p_geometry.poly3dFaceAvantMat);
    if (f_GenoaAttachments == 1) {
        f_I = p_geometry.I1;
        f_J = p_geometry.J1;
        f_WaterlineToDeckAtTackAttachment = p_geometry.WaterlineToDeckAtInnerstayPos;
    } else if (f_GenoaAttachments == 2) {
        f_I = p_geometry.I2;
        f_J = p_geometry.J2;
        f_WaterlineToDeckAtTackAttachment = p_geometry.WaterlineToDeckAtBowspritPos;
    } else {
        f_I = p_geometry.I;
        f_J = p_geometry.J;
        f_WaterlineToDeckAtTackAttachment = p_geometry.WaterlineToDeckAtForestayPos;
    }
}

// These two angles are only in kUnstored, so they are copied and reset with the sheet but never
// written to XML.
void t_GeQuendalOD::SetAnglesTetiere(float p_angleDeg, float p_twistDeg) {
    f_TetiereAngle = p_angleDeg;
    f_TetiereTwist = p_twistDeg;
}

// Only kKeys go to the node. The rig values and head-board angles in kUnstored are left out and
// come back through UpdateRigGeometry and SetAnglesTetiere instead.
void t_GeQuendalOD::SaveSheetKeys(pugi::xml_node p_Node) const {
    tv::WriteSheetKeys<G>(p_Node, *this, kKeys);
}

bool t_GeQuendalOD::LoadSheetKey(std::string_view p_name, std::string_view p_data) {
    return tv::ReadSheetKey<G>(*this, kKeys, p_name, p_data);
}

// Starts from an empty list. Sail edges are listed for any measurement flag other than 1;
// measurement-rule values appear only when the sail is flagged measured.
void t_GeQuendalOD::SaveInfoComplementaires(std::vector<std::string>& p_dest) const {
    p_dest.clear();
    AppendInfoIdentity(p_dest);
    if (f_ISBOATMEASUREMENT != 1) {
        AppendInfoReals(p_dest, "Sails measurements - ",
                        {{"Luff", f_S_LUFF},
                         {"Leech", f_S_LEECH},
                         {"Foot", f_S_FOOT},
                         {"Lp", f_S_LPSAIL},
                         {"Overlap", f_S_OVERLAP},
                         {"Head", f_S_HEAD}});
    }
    if (f_ISMEASUREDSAIL == 1) {
        AppendInfoReals(p_dest, "Measurement rules - ",
                        {{"Luff", f_M_LUFF},
                         {"Head", f_M_HEAD_88},
                         {"Width 7/8", f_M_78},
                         {"Width 3/4", f_M_34},
                         {"Width 1/2", f_M_12},
                         {"Width 1/4", f_M_14}});
    }
}

// Only sail mode (flag 0) takes its edges from the measurements; any other flag keeps the
// defaults. A negative foot means not given. With an overlap the foot becomes J·overlap/100 (J 4,
// overlap 150 gives 6); otherwise foot mode 2 takes the LP as its length.
t_sailEdgesMeasurements t_GeQuendalOD::getSailEdgesMeasurements() const {
    t_sailEdgesMeasurements edges = k_SailEdgesMeasurementsDefaut;
    if (f_ISBOATMEASUREMENT == 0) {
        edges = tv::SailMeasuredEdges(f_S_LUFF, f_S_LEECH, f_S_FOOT, f_S_HEAD);
        if (f_S_FOOT < 0.0f && f_S_OVERLAP >= 0.0f) {
            edges.footLength = f_J * f_S_OVERLAP / 100.0f;
        } else if (f_S_FOOT < 0.0f) {
            edges.footMode = 2;
            edges.footLength = f_S_LPSAIL;
        }
    }
    // The roach fields are set in every mode. A camber position of 0.001 or more marks the roach
    // as defined, while the spreadsheet export tests strictly above 0.001.
    edges.leechRoachCamberDefined = f_BS_LEECHROACHCAMBERPOS >= 0.001f;
    edges.leechRoachCamber = f_BS_LEECHROACHCAMBER;
    edges.leechRoachCamberPosition = f_BS_LEECHROACHCAMBERPOS;
    return edges;
}

// Collects every failing field into p_errors instead of stopping at the first. The sail spec
// values are checked only when everything else passed.
bool t_GeQuendalOD::IsValid(std::string& p_errors) const {
    bool valid = true;
    const auto fail = [&](std::string_view message) {
        AddErrorMessage(p_errors, message);
        valid = false;
    };
    if (f_ISBOATMEASUREMENT == 1) {
        if (f_B_TopToTackPtLuffMax < 0.1f) fail("Max hoist to tack");
        if (f_B_HEAD < 0.0005f) fail("Head");
        // Clew modes 1 and 3 need the foot and mode 2 the LP; mode 0 has no length to check here.
        if (f_B_ClewDefMode == 1 && f_B_ClewDefFoot < 0.01f) fail("Tack ref to clew");
        if (f_B_ClewDefMode == 2 && f_B_ClewDefLP < 0.01f) fail("LP");
        if (f_B_ClewDefMode == 3 && f_B_ClewDefFoot < 0.01f) fail("Foot");
        // A trial DES build catches distances that are each in range but cannot meet. BuildDES
        // changes f_ClewSolveFailed and f_LastClew, so both are saved first and put back after,
        // leaving the sheet as it was. The built lines are thrown away.
        if (valid) {
            // Distances each in range may still not meet.
            std::vector<std::string> lines;
            std::string failure;
            const bool solveFailed = f_ClewSolveFailed;
            const t_vect3 lastClew = f_LastClew;
            if (!BuildDES("check", lines, failure)) fail(failure);
            f_ClewSolveFailed = solveFailed;
            f_LastClew = lastClew;
        }
    } else {
        if (f_S_LUFF < 0.1f) fail("Luff");
        if (f_S_LEECH < 0.1f) fail("Leech");
        // Any one of foot, LP or overlap at 0.1 or more is enough.
        if (f_S_FOOT < 0.1f && f_S_LPSAIL < 0.1f && f_S_OVERLAP < 0.1f) fail("Foot/LP/Overlap");
        if (f_S_HEAD < 0.0005f) fail("Head");
        // The roach camber may be at most half the leech either way: leech 10 allows −5 to 5.
        if (f_S_LEECH / 2.0f < std::fabs(f_BS_LEECHROACHCAMBER)) fail("Leech roach camber");
        if (f_BS_LEECHROACHCAMBERPOS > f_S_LEECH) fail("Leech roach camber pos.");
    }
    if (valid) valid = SailSpecValuesValid(p_errors);
    return valid;
}

namespace {

// The sheet's own variables after the five every sail sheet begins with.
const char* const kExcelNames[] = {
    "BoatMeasurement_DistanceMaxHoistToTackPt",
    "BoatMeasurement_DistanceTackPtToForestayDeckInt",
    "BoatMeasurement_TackMargin",
    "BoatMeasurement_HeadMargin",
    "BoatMeasurement_DistanceTopFrontTrack",
    "BoatMeasurement_DistanceTopAftTrack",
    "BoatMeasurement_DistanceTopToChainplates",
    "BoatMeasurement_DistanceTopToMastStepRoof",
    "BoatMeasurement_TackRefMode",
    "BoatMeasurement_DistanceTackFrontTrack",
    "BoatMeasurement_DistanceTackAftTrack",
    "BoatMeasurement_DistanceTackToMastFwd",
    "BoatMeasurement_DistanceTackToChainplates",
    "BoatMeasurement_DistanceBoatAxisFrontTrack",
    "BoatMeasurement_DistanceBoatAxisAftTrack",
    "BoatMeasurement_HoundTopDistance",
    "BoatMeasurement_BarberAndInHauler",
    "BoatMeasurement_ClewDefinition_Mode",
    "BoatMeasurement_ClewDefinition_DistanceRollerToFrontTrack",
    "BoatMeasurement_ClewDefinition_ClewMargin",
    "BoatMeasurement_ClewDefinition_Foot",
    "BoatMeasurement_ClewDefinition_LP",
    "BoatMeasurement_ClewDefinition_ClewHeight",
    "BoatMeasurement_ClewDefinition_SheetDir",
    "BoatMeasurement_ClewDefinition_SheetDirLat",
    "BoatMeasurement_ClewAttachmentType",
    "BoatMeasurement_Head",
    "BoatMeasurement_BarberBlockPosL",
    "BoatMeasurement_BarberBlockPosV",
    "BoatMeasurement_BarberBlockPosS",
    "BoatMeasurement_InhaulerAncPosL",
    "BoatMeasurement_InhaulerAncPosV",
    "BoatMeasurement_InhaulerAncPosS",
    "BoatMeasurement_WinchPosL",
    "BoatMeasurement_WinchPosV",
    "BoatMeasurement_WinchPosS",
    "BoatMeasurement_BarberCarPos",
    "SailMeasurement_Luff",
    "SailMeasurement_Leech",
    "SailMeasurement_Foot",
    "SailMeasurement_LP",
    "SailMeasurement_OVERLAP",
    "SailMeasurement_TACKSET",
    "SailMeasurement_Head",
    "SailMeasurement_FootAngle",
    "Measurement_LeechRoachCamber",
    "Measurement_LeechRoachCamberPos",
    "SailAttachments",
    "UseBoatMeasurementsForSailAttachmentsPosition",
};

}  // namespace

// Header names come first, so kExcelNames[i] has index kHeaderExcelVarCount + i. The switch below
// numbers from 5 to match the five header variables, so rows here and cases there must keep the
// same order: index 5 is DistanceMaxHoistToTackPt, 9 DistanceTopFrontTrack, and so on.
void t_GeQuendalOD::FillListeExcelVarsPriseCotes(std::vector<std::string>& p_stringList) const {
    FillSailSheetHeaderExcelNames(p_stringList);
    for (const char* name : kExcelNames) p_stringList.emplace_back(name);
}

// Each value is passed together with the condition under which it applies. Boat entries need flag
// 1 and sail entries flag 0. Clew entries follow the clew mode: mode 0 gives the roller distance
// and clew margin, 1 and 3 the foot, 2 the LP, and every mode but 0 the clew height. Negative
// foot, LP and overlap count as not given.
tv::SheetValue t_GeQuendalOD::GetExcelVarsPriseCotesValue(int p_indexVar) const {
    const bool boat = f_ISBOATMEASUREMENT == 1;
    const bool sail = f_ISBOATMEASUREMENT == 0;
    const bool roach = f_BS_LEECHROACHCAMBERPOS > 0.001f;
    const int mode = f_B_ClewDefMode;
    const auto real = tv::SheetRealIf;
    const auto integer = tv::SheetIntegerIf;
    // Indices below the header count go to the shared header, including negative ones.
    if (p_indexVar < kHeaderExcelVarCount) return SailSheetHeaderExcelValue(p_indexVar);
    switch (p_indexVar) {
        case 5:
            return real(boat, f_B_TopToTackPtLuffMax);
        case 6:
            return real(boat, f_B_TackPtToForestayDeckInter);
        case 7:
            return real(boat, f_B_TACKMARGIN);
        case 8:
            return real(boat, f_B_HEADMARGIN);
        case 9:
            return real(boat, f_B_TOPROLLERFWD);
        case 10:
            return real(boat, f_B_TOPROLLERAFT);
        case 11:
            return real(boat, f_B_TOPCHAINPLATES);
        case 12:
            return real(boat, f_B_TOPMASTSTEPROOF);
        case 13:
            return integer(boat, f_B_TACKREFMODE);
        case 14:
            return real(boat, f_B_TACKROLLERFWD);
        case 15:
            return real(boat, f_B_TACKROLLERAFT);
        case 16:
            return real(boat, f_B_TACKTOMASTFWD);
        case 17:
            return real(boat, f_B_TACKCHAINPLATES);
        case 18:
            return real(boat, f_B_CENTERLINEROLLERFWD);
        case 19:
            return real(boat, f_B_CENTERLINEROLLERAFT);
        case 20:
            return real(boat, f_B_HOUNDTOPDISTANCE);
        case 21:
            return integer(boat, f_B_BarberAndInHauler ? 1 : 0);
        case 22:
            return integer(boat, mode);
        case 23:
            return real(boat && mode == 0, f_B_ClewDefDistanceRollerToRollerFwd);
        case 24:
            return real(boat && mode == 0, f_B_ClewDefClewMargin);
        case 25:
            return real(boat && (mode == 1 || mode == 3), f_B_ClewDefFoot);
        case 26:
            return real(boat && mode == 2, f_B_ClewDefLP);
        case 27:
            return real(boat && mode != 0, f_B_ClewDefClewHeight);
        case 28:
            return real(boat, f_B_ClewDefSheetDir);
        case 29:
            return real(boat, f_B_ClewDefSheetDirLatDeg);
        case 30:
            return integer(boat, f_B_ClewAttachmentType);
        case 31:
            return real(boat, f_B_HEAD);
        case 32:
            return real(boat, f_B_BarberBlockPosL);
        case 33:
            return real(boat, f_B_BarberBlockPosV);
        case 34:
            return real(boat, f_B_BarberBlockPosS);
        case 35:
            return real(boat, f_B_InhaulerAncPosL);
        case 36:
            return real(boat, f_B_InhaulerAncPosV);
        case 37:
            return real(boat, f_B_InhaulerAncPosS);
        case 38:
            return real(boat, f_B_WinchPosL);
        case 39:
            return real(boat, f_B_WinchPosV);
        case 40:
            return real(boat, f_B_WinchPosS);
        case 41:
            return real(boat, f_B_BarberCarPos);
        case 42:
            return real(sail, f_S_LUFF);
        case 43:
            return real(sail, f_S_LEECH);
        case 44:
            return real(sail && f_S_FOOT >= 0.0f, f_S_FOOT);
        case 45:
            return real(sail && f_S_LPSAIL >= 0.0f, f_S_LPSAIL);
        case 46:
            // The overlap is stored in percent and exported as a fraction: 150 gives 1.5.
            return real(sail && f_S_OVERLAP >= 0.0f, f_S_OVERLAP / 100.0f);
        case 47:
            return real(sail, f_S_TACKSET);
        case 48:
            return real(sail, f_S_HEAD);
        case 49:
            return real(sail, f_S_FOOTANGLE);
        case 50:
            // Both roach values apply only with a position above 0.001.
            return real(roach, f_BS_LEECHROACHCAMBER);
        case 51:
            return real(roach, f_BS_LEECHROACHCAMBERPOS);
        case 52:
            // The attachment values are returned with no condition.
            return f_GenoaAttachments;
        case 53:
            return std::int32_t{f_UseBoatMeasurementsForSailAttachmentsPosition ? 1 : 0};
        default:
            // Any index past 53 gives an empty text value.
            return tv::AnsiText{};
    }
}

// Reads the genoa answers of the app form, then sets fields the form does not ask about to fixed
// values. Fields outside this list, such as the tack reference mode and clew attachment type, keep
// what they had.
void t_GeQuendalOD::FillWithAppProject(const t_AppProject& p_AppProject, const t_AppForm* p_AppForm,
                                       const t_AppForm* p_AppForm2) {
    const t_AppReponseList& answers = p_AppProject.f_AppReponseList;
    StartAppProjectFill();
    int code = 0;
    f_COMMENT = answers.FindReponseAsText("Genoa", "Genoa_Comments", code, p_AppForm, p_AppForm2);
    // A nonzero code from the lookup leaves the comment empty.
    if (code != 0) f_COMMENT.clear();
    // Every answer goes through this lambda, which shares code; the code each call leaves is not
    // checked.
    const auto fill = [&](const char* question, float& field) {
        answers.FillWithReponseAsFloat("Genoa", question, code, p_AppForm, p_AppForm2, field);
    };
    fill("Genoa_MaxHoistToTack", f_B_TopToTackPtLuffMax);
    fill("Genoa_MaxHoistToFrontTrack", f_B_TOPROLLERFWD);
    fill("Genoa_MaxHoistToAftTrack", f_B_TOPROLLERAFT);
    fill("Genoa_MaxHoistToChainplates", f_B_TOPCHAINPLATES);
    fill("Genoa_TackToFrontTrack", f_B_TACKROLLERFWD);
    fill("Genoa_TackToAftTrack", f_B_TACKROLLERAFT);
    fill("Genoa_TackToMastFwd", f_B_TACKTOMASTFWD);
    fill("Genoa_TackToChainplates", f_B_TACKCHAINPLATES);
    fill("Genoa_BoatAxisToFrontTrack", f_B_CENTERLINEROLLERFWD);
    fill("Genoa_BoatAxisToAftTrack", f_B_CENTERLINEROLLERAFT);
    // The tack-set answer fills the tack-to-forestay-deck distance, and the mast-attachment answer
    // fills the hound distance.
    fill("Genoa_TackSet", f_B_TackPtToForestayDeckInter);
    fill("Genoa_MaxHoistToForestayMastAttachment", f_B_HOUNDTOPDISTANCE);
    f_B_BarberAndInHauler = false;
    // Clew mode 0 is the mode that exports the roller distance and clew margin read next. The
    // foot, LP and height it does not use are zeroed below.
    f_B_ClewDefMode = 0;
    fill("Genoa_DistRollerToFrontTrack", f_B_ClewDefDistanceRollerToRollerFwd);
    fill("Genoa_DistRollerToClew", f_B_ClewDefClewMargin);
    // The form fill sets 0.03 where raz gives 0.01.
    f_B_HEAD = 0.03f;
    f_B_ClewDefFoot = f_B_ClewDefLP = f_B_ClewDefClewHeight = 0.0f;
    f_B_ClewDefSheetDir = 0.4f;
    f_B_ClewDefSheetDirLatDeg = 15.0f;
    f_B_SHEETINGANGLE = 0.0f;
    f_B_ForestayDeckAttachmentHeight = 0.0f;
    f_B_TACKMARGIN = f_B_HEADMARGIN = 0.0f;
    // −999 matches the table defaults for fittings that were not measured.
    f_B_BarberBlockPosL = f_B_BarberBlockPosV = f_B_BarberBlockPosS = -999.0f;
    f_B_InhaulerAncPosL = f_B_InhaulerAncPosV = f_B_InhaulerAncPosS = -999.0f;
    f_B_WinchPosL = f_B_WinchPosV = f_B_WinchPosS = -999.0f;
    f_B_BarberCarPos = -999.0f;
    f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline = false;
    f_B_BarberRingMeasurementMethod = 0;
    f_B_TOPMASTSTEPROOF = -1.0f;
    f_GenoaAttachments = 0;
    // The sail's own measurements are cleared to 0, including head and foot angle, where raz sets
    // 0.01 and 15.
    f_S_LUFF = f_S_LEECH = f_S_FOOT = f_S_LPSAIL = f_S_OVERLAP = f_S_TACKSET = 0.0f;
    f_S_FOOTANGLE = 0.0f;
    f_S_HEAD = 0.0f;
    f_BS_LEECHROACHCAMBER = f_BS_LEECHROACHCAMBERPOS = 0.0f;
    f_M_LUFF = f_M_LP = f_M_HEAD_88 = f_M_78 = f_M_34 = f_M_12 = f_M_14 = 0.0f;
}
