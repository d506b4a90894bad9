#pragma once
// The measurement sheet of an asymmetric spinnaker: either distances taken
// on the boat between the tack attachment, the halyard block, the clew block
// and the mast, with the head-board and the margins, from which the three
// corners are placed in the boat's side plane (x forward from the mast, y up
// from the waterline, z athwartships); or the sail's own luff, leech and
// foot. Its DES block holds the corner anchorages, the bowsprit and
// reference-offset tubes and the sail-corner element.

#include <memory>
#include <string>
#include <vector>

#include "geometry/polygon_3d.h"
#include "orders/sail_sheet.h"

class t_AsyQuendalOD : public tv::SailSheet {
public:
    t_AsyQuendalOD();

    std::string ClassName() const override { return "t_AsyQuendalOD"; }
    bool get_adjustForTargetParameter() const override { return true; }
    bool EstimatedMeasurements() const override { return f_ModeIJPE == 1; }
    float GetTargetParameterValue() const override;
    float GetTargetVarToModify() const override { return f_MargeEcoute; }
    void SetTargetVarToModify(float p_value) override { f_MargeEcoute = p_value; }
    std::int32_t GetTargetType() const override { return f_ClewDefinitionMode == 1 ? 1 : 0; }
    float GetTargetSeuil() const override { return f_ClewDefinitionMode == 0 ? 0.01f : 0.001f; }
    std::string StrTypePC() const override { return "Asy/Gen"; }
    // Writes nothing (and tells the user why) when the measured distances
    // cannot place the corners.
    void SaveToDES(std::string_view p_ident, std::vector<std::string>& p_stringList) const override;
    void SaveInfoComplementaires(std::vector<std::string>& p_dest) const override;
    t_sailEdgesMeasurements getSailEdgesMeasurements() const override;
    void UpdateRigGeometry(const t_RigGeometry& p_geometry) override;
    void raz() override;
    void TransfererFrom(const t_PriseCotesOD& p_source) override;
    // The sail spec values, and for a boat measurement distances that
    // cannot place the corners.
    bool IsValid(std::string& p_errors) const override;
    void FillListeExcelVarsPriseCotes(std::vector<std::string>& p_stringList) const override;
    tv::SheetValue GetExcelVarsPriseCotesValue(int p_indexVar) const override;
    void FillWithAppProject(const t_AppProject& p_AppProject, const t_AppForm* p_AppForm,
                            const t_AppForm* p_AppForm2) override;
    void SetAnglesTetiere(float p_angleDeg, float p_twistDeg) override;

    // The corners of a boat measurement in the side plane: tack, head,
    // estimated head, tack and head references and clew (its z the clew
    // block's distance from the centreline). False, with the measurement
    // concerned, when the distances cannot place them.
    struct Corners {
        t_vect2 tack{}, head{}, headEstimated{}, tackRef{}, headRef{}, luff{};
        t_vect3 clew{};
    };
    bool CalculateCorners(Corners& pv_corners, std::string& pv_failure) const;

    float f_headRefToMastBase = 0.0f;
    float f_tackRefToMastBase = 0.0f;
    float f_distamuredrisse = 0.0f;           // tack attachment to halyard
    float f_distpouliedrisse = 0.0f;          // clew block to halyard
    float f_distpoulieamure = 0.0f;           // clew block to tack attachment
    float f_distpoulieBoatCenterLine = 0.0f;  // clew block to the centreline
    float f_TetiereLongueur = 0.03f;
    float f_TetiereAngle = 0.0f;
    float f_TetiereTwist = 0.0f;
    float f_MargeAmure = 0.0f;
    float f_MargeDrisse = 0.0f;
    float f_MargeEcoute = 3.8f;
    std::int32_t f_ClewDefinitionMode = 0;  // 0 by the sail area, 1 by the foot length
    float f_ClewDefinitionSurface = 0.0f;
    float f_ClewDefinitionFootLength = 0.0f;
    float f_directionEcoute = 0.3f;
    float f_angleEcouteRad = 0.5235988f;
    float f_TackRefOffset = 0.0f;
    float f_HeadRefOffset = 0.0f;
    float f_S_LUFF = 0.0f;
    float f_S_LEECH = 0.0f;
    float f_S_FOOT = 0.0f;
    float f_S_SheetingAngleRad = 0.34906584f;
    std::int32_t f_AsyAttachments = 2;      // tack: 0 forestay, 1 inner forestay, 2 bowsprit
    std::int32_t f_AsyAttachmentsHead = 2;  // halyard: 0 at I, 1 at I1, 2 at I2
    float f_MastRakeDegre = 0.0f;
    float f_MastWidth = 0.0f;
    float f_J = 0.0f;
    float f_I2 = 0.0f;
    float f_J2 = 0.0f;
    std::unique_ptr<t_polygone_3d> f_poly3dFaceAvantMat;  // null when not given
    float f_WaterlineToDeckAtMastPos = 0.0f;
    float f_WaterlineToDeckAtForestayPos = 0.0f;
    float f_WaterlineToDeckAtTackAttachment = 0.0f;
    float f_RoofHeight = 0.0f;

protected:
    void SaveSheetKeys(pugi::xml_node p_Node) const override;
    // A "B_HEADLENGTH" that is no number reads 0.03.
    bool LoadSheetKey(std::string_view p_name, std::string_view p_data) override;
    std::unique_ptr<t_PriseCotesOD> CreateSameClass() const override {
        return std::make_unique<t_AsyQuendalOD>();
    }

private:
    void WriteSailMeasurement(std::string_view p_ident, std::vector<std::string>& p_lines) const;
};
