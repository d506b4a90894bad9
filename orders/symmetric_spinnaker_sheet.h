#pragma once
// The measurement sheet of a symmetric spinnaker: the three distances of its
// triangle measured on the boat (tack attachment to halyard, sheet block to
// halyard, sheet block to tack) with the head-board and the corner margins,
// or the sail's own luff, leech and foot. The boat distances place the three
// corners in a flat triangle written as a DES block with fixed names.

#include <string>
#include <vector>

#include "orders/measurement_sheet.h"

class t_SpiGenOD : public t_PriseCotesOD {
public:
    t_SpiGenOD();

    std::string ClassName() const override { return "t_SpiGenOD"; }
    // Reads nothing: the sheet keeps no values in its node.
    void LoadFromNodeXML(pugi::xml_node) override {}
    // The three distances under "th", "ch" and "ct" (never read back), so
    // that the sheet's project document can be written.
    void SaveToNodeXML(pugi::xml_node p_Node) const override;
    std::string StrTypePC() const override { return "Spi/Gen"; }
    // The names are fixed whatever the ident; nothing is written (and the
    // user is told why) when the distances form no triangle.
    void SaveToDES(std::string_view p_ident, std::vector<std::string>& p_stringList) const override;
    void SaveInfoComplementaires(std::vector<std::string>& p_dest) const override;
    bool getIsBoatMeasurement() const override { return f_ISBOATMEASUREMENT == 1; }
    t_sailEdgesMeasurements getSailEdgesMeasurements() const override;
    // Every field of the sheet back to zero or empty.
    void raz() override;
    void TransfererFrom(const t_PriseCotesOD& p_source) override;
    // The sail spec values, and for a boat measurement distances that form
    // no triangle.
    bool IsValid(std::string& p_errors) const override;

    // Tack (0, 0), head (-p, h) and clew (-ct, 0) of the flat triangle; false
    // when the distances form none.
    bool CalculateCorners(t_vect3& pv_tack, t_vect3& pv_head, t_vect3& pv_clew) const;

    float f_Spigen_distamuredrisse = 0.0f;   // th: tack attachment to halyard
    float f_Spigen_distpouliedrisse = 0.0f;  // ch: sheet block to halyard
    float f_Spigen_distpoulieamure = 0.0f;   // ct: sheet block to tack attachment
    std::string f_Spigen_marqueenmagasineur;
    std::string f_Spigen_model;
    float f_Spigen_TetiereLongueur = 0.0f;
    float f_Spigen_TetiereAngle = 0.0f;
    float f_Spigen_TetiereTwist = 0.0f;
    std::string f_Spigen_Commentaire;
    float f_Spigen_MargeAmure = 0.0f;
    float f_Spigen_MargeDrisse = 0.0f;
    float f_Spigen_MargeEcoute = 0.0f;
    float f_S_LUFF = 0.0f;
    float f_S_LEECH = 0.0f;
    float f_S_FOOT = 0.0f;
    std::int32_t f_ISBOATMEASUREMENT = 0;
    std::int32_t f_ISMEASUREDSAIL = 0;

protected:
    std::unique_ptr<t_PriseCotesOD> CreateSameClass() const override {
        return std::make_unique<t_SpiGenOD>();
    }
};
