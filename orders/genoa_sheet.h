#pragma once
// The measurement sheet of a genoa. A boat measurement records distances
// taken on the boat from the top of the genoa's maximum hoist and from the
// tack (to the forestay deck point, the chain plates, the mast and the genoa
// tracks), how the clew is defined (sheet lead, foot or LP) and the optional
// barber, inhauler and winch; from them the sheet rebuilds the forestay, the
// track and the sail's attachment points (x forward, y up from the
// waterline, z to one side) and writes them as a DES block. A sail
// measurement records the sail's edges.

#include <memory>
#include <string>
#include <vector>

#include "geometry/polygon_3d.h"
#include "orders/sail_sheet.h"

class t_GeQuendalOD : public tv::SailSheet {
public:
    t_GeQuendalOD();

    std::string ClassName() const override { return "t_GeQuendalOD"; }
    bool get_adjustForTargetParameter() const override {
        return f_B_ClewDefMode == 2 || f_B_ClewDefMode == 3;
    }
    bool EstimatedMeasurements() const override { return f_ModeIJPE == 1; }
    float GetTargetParameterValue() const override;
    float GetTargetVarToModify() const override { return f_B_ClewDefDistanceRollerToRollerFwd; }
    void SetTargetVarToModify(float p_value) override { f_B_ClewDefDistanceRollerToRollerFwd = p_value; }
    std::int32_t GetTargetType() const override;
    float GetTargetSeuil() const override { return 0.001f; }

    std::string StrTypePC() const override { return "Ge quendal"; }
    // Writes nothing (and tells the user why) when the measured distances are
    // inconsistent; a clew that cannot be solved is written at its last
    // estimate and reported.
    void SaveToDES(std::string_view p_ident, std::vector<std::string>& p_stringList) const override;
    void SaveInfoComplementaires(std::vector<std::string>& p_dest) const override;
    t_sailEdgesMeasurements getSailEdgesMeasurements() const override;
    void InitWithListeSailSpec(const t_ListeSailSpec& p_ListeSailSpec, bool p_newPC) override;
    void UpdateRigGeometry(const t_RigGeometry& p_geometry) override;
    void raz() override;
    void TransfererFrom(const t_PriseCotesOD& p_source) override;
    // Besides the measurement tests, distances that cannot meet (a point of
    // the construction that does not exist) report the measurement concerned.
    bool IsValid(std::string& p_errors) const override;
    void FillListeExcelVarsPriseCotes(std::vector<std::string>& p_stringList) const override;
    tv::SheetValue GetExcelVarsPriseCotesValue(int p_indexVar) const override;
    void FillWithAppProject(const t_AppProject& p_AppProject, const t_AppForm* p_AppForm,
                            const t_AppForm* p_AppForm2) override;
    void SetAnglesTetiere(float p_angleDeg, float p_twistDeg) override;

    // Whether the last SaveToDES could not solve the clew (modes 1 to 3).
    bool ClewSolveFailed() const { return f_ClewSolveFailed; }
    // The clew solved (or placed) by the last SaveToDES of a boat measurement.
    const t_vect3& LastClew() const { return f_LastClew; }

    // Points computed by SaveToDES and read by the clew evaluations.
    mutable t_vect3 f_AncAmure{};
    mutable t_vect3 f_AncDrisse{};
    mutable t_vect3 f_AncRailAv{};
    mutable t_vect3 f_AncRailArr{};
    mutable t_vect3 f_dichoP1{};
    mutable t_vect3 f_dichoNorm1{};
    mutable float f_B_BarberBlockPosV_PourDicho = 0.0f;
    mutable float f_B_BarberBlockPosS_PourDicho = 0.0f;
    mutable float f_B_BarberLength_PourDicho = 0.0f;

    float f_MastRakeDegre = 0.0f;
    float f_I = 0.0f;
    float f_J = 0.0f;
    std::unique_ptr<t_polygone_3d> f_poly3dFaceAvantMat;  // bottom to top; null when not given
    float f_WaterlineToDeckAtMastPos = 0.0f;
    float f_WaterlineToDeckAtTackAttachment = 0.0f;
    float f_RoofHeight = 0.0f;
    float f_ChainPlatesDistance = 0.0f;
    float f_B_TopToTackPtLuffMax = 0.0f;
    float f_B_TackPtToForestayDeckInter = 0.0f;
    float f_B_TOPROLLERFWD = 0.0f;
    float f_B_TOPROLLERAFT = 0.0f;
    float f_B_TOPCHAINPLATES = 0.0f;
    float f_B_TOPMASTSTEPROOF = -1.0f;
    std::int32_t f_B_TACKREFMODE = 0;
    bool f_B_TACKREFMODE_letUserChoose = true;
    float f_B_TACKROLLERFWD = 0.0f;
    float f_B_TACKROLLERAFT = 0.0f;
    float f_B_TACKTOMASTFWD = 0.0f;
    float f_B_TACKCHAINPLATES = 0.0f;
    float f_B_CENTERLINEROLLERFWD = 0.0f;
    float f_B_CENTERLINEROLLERAFT = 0.0f;
    float f_B_HOUNDTOPDISTANCE = 0.0f;
    float f_B_TACKMARGIN = 0.0f;
    float f_B_HEADMARGIN = 0.0f;
    float f_B_ForestayDeckAttachmentHeight = 0.0f;
    float f_B_SHEETINGANGLE = 0.0f;
    bool f_B_BarberAndInHauler = false;
    std::int32_t f_B_ClewDefMode = 0;
    float f_B_ClewDefDistanceRollerToRollerFwd = 0.0f;
    float f_B_ClewDefClewMargin = 0.0f;
    float f_B_ClewDefFoot = -1.0f;
    float f_B_ClewDefLP = 0.0f;
    float f_B_ClewDefClewHeight = 0.0f;
    float f_B_ClewDefSheetDir = 0.4f;
    float f_B_ClewDefSheetDirLatDeg = 15.0f;
    std::int32_t f_B_ClewAttachmentType = 0;
    float f_B_HEAD = 0.01f;
    float f_B_BarberBlockPosL = -999.0f;
    float f_B_BarberBlockPosV = -999.0f;
    float f_B_BarberBlockPosS = -999.0f;
    float f_B_InhaulerAncPosL = -999.0f;
    float f_B_InhaulerAncPosV = -999.0f;
    float f_B_InhaulerAncPosS = -999.0f;
    float f_B_WinchPosL = -999.0f;
    float f_B_WinchPosV = -999.0f;
    float f_B_WinchPosS = -999.0f;
    bool f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline = false;
    std::int32_t f_B_BarberRingMeasurementMethod = 0;
    float f_B_BarberCarPos = -999.0f;
    float f_S_LUFF = 0.0f;
    float f_S_LEECH = 0.0f;
    float f_S_FOOT = 0.0f;
    float f_S_LPSAIL = 0.0f;
    float f_S_OVERLAP = 0.0f;
    float f_S_TACKSET = 0.0f;
    float f_S_FOOTANGLE = 15.0f;
    float f_S_HEAD = 0.01f;
    float f_BS_LEECHROACHCAMBER = 0.0f;
    float f_BS_LEECHROACHCAMBERPOS = 0.0f;
    float f_M_LUFF = 0.0f;
    float f_M_LP = 0.0f;
    float f_M_HEAD_88 = 0.0f;
    float f_M_78 = 0.0f;
    float f_M_34 = 0.0f;
    float f_M_12 = 0.0f;
    float f_M_14 = 0.0f;
    std::int32_t f_GenoaAttachments = 0;  // 0 forestay, 1 inner forestay, 2 bowsprit
    bool f_UseBoatMeasurementsForSailAttachmentsPosition = false;
    float f_TetiereAngle = 0.0f;
    float f_TetiereTwist = 0.0f;

protected:
    void SaveSheetKeys(pugi::xml_node p_Node) const override;
    bool LoadSheetKey(std::string_view p_name, std::string_view p_data) override;
    std::unique_ptr<t_PriseCotesOD> CreateSameClass() const override {
        return std::make_unique<t_GeQuendalOD>();
    }

private:
    struct Construction;
    // The whole boat or sail block into p_lines; false with the measurement
    // concerned in p_failure when a point cannot be built.
    bool BuildDES(std::string_view p_ident, std::vector<std::string>& p_lines, std::string& p_failure) const;
    bool BuildBoatDES(std::string_view p_ident, std::vector<std::string>& p_lines,
                      std::string& p_failure) const;
    bool BuildSailDES(std::string_view p_ident, std::vector<std::string>& p_lines,
                      std::string& p_failure) const;
    // The clew (and its margin) for a car displaced by x along the track.
    t_vect3 PlacerPointEcoute(float x, float& pv_sheetMargin) const;
    float DistanceEcouteAuPoint(float x) const;
    float DistanceEcouteAuGuidant(float x) const;
    // The barber ring hung from the car at position p_carPos (ring method != 0).
    t_vect3 RingFromCar(float p_carPos, float p_L, float p_V, float p_S) const;
    t_vect3 TrackPoint(float p_pos) const;

    mutable bool f_ClewSolveFailed = false;
    mutable t_vect3 f_LastClew{};
};
