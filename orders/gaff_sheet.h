#pragma once
// The measurement sheet of a gaff mainsail: either straight distances taken
// on the boat between tack, throat, clew and peak with the boom and gaff
// angles and the gaff twist, or the sail's own edges. From them it places
// the four corners in 3D (x forward from the mast's front face, y up from
// the waterline, z athwartships) on the mast's aft face or the raked mast,
// and writes three anchorages, the gaff as a tube carrying the peak, and
// the sail-corner element.

#include <memory>
#include <string>
#include <vector>

#include "geometry/polygon_3d.h"
#include "orders/sail_sheet.h"

class t_GaffGenOD : public tv::SailSheet {
public:
    t_GaffGenOD();

    std::string ClassName() const override { return "t_GaffGenOD"; }
    bool EstimatedMeasurements() const override { return f_ModeIJPE == 1; }
    std::string StrTypePC() const override { return "Gaff/Gen"; }
    // Writes nothing (and tells the user why) when the corners cannot be placed.
    void SaveToDES(std::string_view p_ident, std::vector<std::string>& p_stringList) const override;
    void SaveInfoComplementaires(std::vector<std::string>& p_dest) const override;
    t_sailEdgesMeasurements getSailEdgesMeasurements() const override;
    void UpdateRigGeometry(const t_RigGeometry& p_geometry) override;
    void raz() override;
    void TransfererFrom(const t_PriseCotesOD& p_source) override;
    // Besides the measurement tests, corners that are not numbers report
    // the measurement concerned.
    bool IsValid(std::string& p_errors) const override;
    void FillListeExcelVarsPriseCotes(std::vector<std::string>& p_stringList) const override;
    tv::SheetValue GetExcelVarsPriseCotesValue(int p_indexVar) const override;
    void FillWithAppProject(const t_AppProject& p_AppProject, const t_AppForm* p_AppForm,
                            const t_AppForm* p_AppForm2) override;

    // Tack, throat, clew and peak; each construction that fails falls back
    // to the next. False when a corner is not a number (the measurements
    // then cannot place the sail). p_WithSheetingAngle has no effect.
    bool CalculateAncPoints(t_vect3& pv_AncAmure, t_vect3& pv_AncDrisse, t_vect3& pv_AncEcoute,
                            t_vect3& pv_AncPeak, bool p_WithSheetingAngle) const;

    float f_B_LuffStraightLength = 0.0f;        // tack to throat
    float f_B_FootStraightLength = 0.0f;        // tack to clew
    float f_B_BoomAngleVsVertDeg = 100000.0f;   // beyond 360: not given
    float f_B_ClewThroatStraightLength = 0.0f;  // clew to throat
    float f_B_HeadTwistDeg = 0.0f;              // gaff twist
    float f_B_HeadStraightLength = 0.0f;        // throat to peak
    float f_B_HeadAngleVsVertDeg = 100000.0f;   // beyond 360: not given
    float f_B_LeechStraightLength = 0.0f;       // clew to peak
    float f_B_TackToPeakStraightLength = 0.0f;  // tack to peak
    float f_S_LUFF = 0.0f, f_S_FOOT = 0.0f, f_S_CLEWTHROAT = 0.0f, f_S_LEECH = 0.0f, f_S_HEAD = 0.0f;
    float f_S_HEADTWIST = 0.0f;  // degrees, as the boat measurement's gaff twist
    float f_BASRoof = 0.0f;
    float f_RoofHeight = 0.0f;
    float f_MastRakeDegre = 0.0f;
    float f_MastWidth = 0.0f;
    std::unique_ptr<t_polygone_3d> f_poly3dFaceArriereMat;  // null when not given
    float f_WaterlineToDeckAtMastPos = 0.0f;
    float f_WaterlineToDeckAtStern = 0.0f;
    float f_MastBend = 0.0f;
    float f_MastBendPos = 0.0f;

protected:
    void SaveSheetKeys(pugi::xml_node p_Node) const override;
    // A number that is no number keeps the field; the rest is read.
    bool LoadSheetKey(std::string_view p_name, std::string_view p_data) override;
    tv::MalformedNumber HeaderMalformedNumbers() const override { return tv::MalformedNumber::KeepsField; }
    std::unique_ptr<t_PriseCotesOD> CreateSameClass() const override {
        return std::make_unique<t_GaffGenOD>();
    }
};
