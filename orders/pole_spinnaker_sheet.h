#pragma once
// The measurement sheet of a symmetric spinnaker flown from a pole: the
// halyard height I and J, the pole's length, height and angle, the margins,
// and the sail's luff, foot and either its mid-girth or its area. From them
// it places the pole base, the hound, the pole end (the tack) and the clew
// and writes the anchorages, the pole as a tube and the sail-corner element.

#include <memory>
#include <string>
#include <vector>

#include "geometry/polygon_3d.h"
#include "orders/sail_sheet.h"

class t_SpiQuendalOD : public tv::SailSheet {
public:
    t_SpiQuendalOD();

    std::string ClassName() const override { return "t_SpiQuendalOD"; }
    // A node without "B_POLEANGLE" gives a pole angle of 60 degrees.
    void LoadFromNodeXML(pugi::xml_node p_Node) override;
    std::string StrTypePC() const override { return "Spi/Gen"; }
    // Writes nothing (and tells the user why) when the measurements cannot
    // place the points.
    void SaveToDES(std::string_view p_ident, std::vector<std::string>& p_stringList) const override;
    void SaveInfoComplementaires(std::vector<std::string>& p_dest) const override;
    t_sailEdgesMeasurements getSailEdgesMeasurements() const override;
    void UpdateRigGeometry(const t_RigGeometry& p_geometry) override;
    // The measurements back to their defaults; the comment, the three flags
    // and the identifier are kept.
    void raz() override;
    void TransfererFrom(const t_PriseCotesOD& p_source) override;
    // Besides the measurement tests, measurements that cannot place the
    // points report the measurement concerned.
    bool IsValid(std::string& p_errors) const override;
    void FillListeExcelVarsPriseCotes(std::vector<std::string>& p_stringList) const override;
    tv::SheetValue GetExcelVarsPriseCotesValue(int p_indexVar) const override;
    void SetAnglesTetiere(float p_angleDeg, float p_twistDeg) override;

    // The pole base, hound, pole end and clew, and the forestay top twist
    // (degrees). False, with the measurement concerned, when a point is not
    // a number.
    struct PolePoints {
        t_vect3 base{}, hound{}, poleEnd{}, clew{};
        double headAngleDeg = 90.0;
    };
    bool CalculatePolePoints(PolePoints& pv_points, std::string& pv_failure) const;

    float f_SpiQuendal_I = 0.0f;
    float f_SpiQuendal_J = 0.0f;
    float f_SpiQuendal_SL = 0.0f;
    float f_SpiQuendal_SF = 0.0f;
    float f_SpiQuendal_SMG = 0.0f;
    float f_SpiQuendal_Surface = 0.0f;
    std::int32_t f_SpiQuendal_SizeParameter = 0;  // 0: width by the mid-girth, else by the area
    float f_SpiQuendal_TackMargin = 0.05f;
    float f_SpiQuendal_HeadMargin = 0.15f;
    float f_SpiQuendal_PoleLength = 0.0f;
    float f_SpiQuendal_PoleHeight = 0.0f;  // pole base above the roof
    float f_SpiQuendal_PoleAngle = 40.0f;  // from the fore-aft axis, degrees
    float f_TetiereAngle = 0.0f;
    float f_TetiereTwist = 0.0f;
    float f_MastRakeDegre = 0.0f;
    std::unique_ptr<t_polygone_3d> f_poly3dFaceAvantMat;  // null when not given
    float f_WaterlineToDeckAtMastPos = 0.0f;
    float f_RoofHeight = 0.0f;

protected:
    void SaveSheetKeys(pugi::xml_node p_Node) const override;
    bool LoadSheetKey(std::string_view p_name, std::string_view p_data) override;
    std::unique_ptr<t_PriseCotesOD> CreateSameClass() const override {
        return std::make_unique<t_SpiQuendalOD>();
    }
};
