#pragma once
// The measurement sheet of a mainsail: either the boat measurements a new
// mainsail is designed from (P, E, maximum leech or boom angle, head, crane,
// margins, sheeting angle ...) or the edges of an existing mainsail,
// optionally with the class measurement-rule values. From them and the mast's
// aft face it places the tack, head and clew in the boat's symmetry plane
// (x forward, y up from the waterline) and writes them as a DES block.

#include <memory>
#include <string>
#include <vector>

#include "geometry/polygon_3d.h"
#include "orders/sail_sheet.h"

class t_GvQuendalOD : public tv::SailSheet {
public:
    t_GvQuendalOD();

    std::string ClassName() const override { return "t_GvQuendalOD"; }
    bool EstimatedMeasurements() const override { return f_ModeIJPE == 1; }
    std::string StrTypePC() const override { return "Gv quendal"; }
    // Writes nothing (and tells the user why) when the corners cannot be placed.
    void SaveToDES(std::string_view p_ident, std::vector<std::string>& p_stringList) const override;
    void SaveInfoComplementaires(std::vector<std::string>& p_dest) const override;
    t_sailEdgesMeasurements getSailEdgesMeasurements() const override;
    void InitWithListeSailSpec(const t_ListeSailSpec& p_ListeSailSpec, bool p_newPC) override;
    void UpdateRigGeometry(const t_RigGeometry& p_geometry) override;
    void raz() override;
    void TransfererFrom(const t_PriseCotesOD& p_source) override;
    // Besides the measurement tests, sides that cannot form the sail's
    // triangle report the measurement concerned.
    bool IsValid(std::string& p_errors) const override;
    void FillListeExcelVarsPriseCotes(std::vector<std::string>& p_stringList) const override;
    tv::SheetValue GetExcelVarsPriseCotesValue(int p_indexVar) const override;
    void FillWithAppProject(const t_AppProject& p_AppProject, const t_AppForm* p_AppForm,
                            const t_AppForm* p_AppForm2) override;
    void SetAnglesTetiere(float p_angleDeg, float p_twistDeg) override;

    // Tack, head and clew, crane base and end and backstay base. False (the
    // points then mean nothing) when the sides do not form a triangle or a
    // point is not finite; p_failure, when given, receives the measurement
    // concerned.
    bool CalculateAncPoints(t_vect3& pv_AncAmure, t_vect3& pv_AncDrisse, t_vect3& pv_AncEcoute,
                            t_vect3& pv_BasePotence, t_vect3& pv_Extpotence, t_vect3& pv_BasePataras,
                            bool p_WithSheetingAngle, std::string* p_failure = nullptr) const;

    float f_B_MAXLUFF = 0.0f;
    float f_B_MAXFOOT = 0.0f;
    float f_B_MAXLEECH = -1.0f;  // negative: not given, the boom angle is used
    float f_B_BOOMANGLE = 90.0f;
    std::int32_t f_B_MeasurementMethod = 0;
    float f_B_CLEWMARGIN = 0.0f;
    float f_B_HEADMARGIN = 0.0f;
    float f_B_SLIDESOFFSET = 0.0f;
    float f_B_CRANE = 0.0f;
    float f_B_TACKBACKSTAY = 0.0f;
    float f_B_MAXLUFFTOTOPMAST = 0.0f;
    float f_B_HEAD = 0.0f;
    float f_B_SHEETINGANGLE = 0.0f;
    float f_S_LUFF = 0.0f;
    float f_S_LEECH = 0.0f;
    float f_S_FOOT = 0.0f;
    float f_S_HEAD = 0.0f;
    float f_BS_LEECHROACHCAMBER = 0.0f;
    float f_BS_LEECHROACHCAMBERPOS = 0.0f;
    std::string f_NomJauge;
    float f_M_88 = 0.0f;
    float f_M_78 = 0.0f;
    float f_M_34 = 0.0f;
    float f_M_12 = 0.0f;
    float f_M_14 = 0.0f;
    float f_M_P = 0.0f;
    float f_M_E = 0.0f;
    float f_BASRoof = 0.0f;
    float f_RoofHeight = 0.0f;
    float f_MastRakeDegre = 0.0f;
    float f_MastWidth = 0.0f;
    std::unique_ptr<t_polygone_3d> f_poly3dFaceArriereMat;  // bottom to top; null when not given
    float f_WaterlineToDeckAtMastPos = 0.0f;
    float f_WaterlineToDeckAtStern = 0.0f;
    float f_MastBend = 0.0f;
    float f_MastBendPos = 0.0f;
    float f_TetiereAngle = 0.0f;
    float f_TetiereTwist = 0.0f;

protected:
    void SaveSheetKeys(pugi::xml_node p_Node) const override;
    bool LoadSheetKey(std::string_view p_name, std::string_view p_data) override;
    std::unique_ptr<t_PriseCotesOD> CreateSameClass() const override {
        return std::make_unique<t_GvQuendalOD>();
    }
};
