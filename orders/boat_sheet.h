#pragma once
// The boat and rig sheet of a one-design order: the customer, the order and
// the boat the sails will be set on (hull, deck and roof heights, I, J, P, E
// with their inner-forestay and bowsprit variants, mast section, rake and
// bend, spreaders and chain plates). It can estimate a whole rig from I, P
// and the rig type, refers to the order's mainsail and genoa sheets without
// owning them, and writes no DES block.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/date_text.h"
#include "orders/genoa_sheet.h"
#include "orders/mainsail_sheet.h"
#include "orders/measurement_sheet.h"
#include "orders/watched_ref.h"

class t_BoatGenOD : public t_PriseCotesOD {
public:
    t_BoatGenOD();

    std::string ClassName() const override { return "t_BoatGenOD"; }
    // A malformed "RequiredDeliveryDate" or "MASTBDFANGLE" keeps the field
    // (the angle then reads 0) and the rest of the node is read.
    void LoadFromNodeXML(pugi::xml_node p_Node) override;
    void SaveToNodeXML(pugi::xml_node p_Node) const override;
    std::string StrTypePC() const override { return "Boat"; }
    // The boat sheet has no DES block: nothing is written.
    void SaveToDES(std::string_view, std::vector<std::string>&) const override {}
    void SaveInfoComplementaires(std::vector<std::string>& p_dest) const override;
    bool getIsBoatMeasurement() const override { return f_ISBOATMEASUREMENT == 1; }
    // No sail: the default record.
    t_sailEdgesMeasurements getSailEdgesMeasurements() const override {
        return k_SailEdgesMeasurementsDefaut;
    }
    void raz() override { ResetBoatValues(); }
    void TransfererFrom(const t_PriseCotesOD& p_source) override;
    bool IsValid(std::string&) const override { return true; }
    void FillListeExcelVarsPriseCotes(std::vector<std::string>& p_stringList) const override;
    tv::SheetValue GetExcelVarsPriseCotesValue(int p_indexVar) const override;
    void FillWithAppProject(const t_AppProject& p_AppProject, const t_AppForm* p_AppForm,
                            const t_AppForm* p_AppForm2) override;
    void AjouteAuCommentaire(const std::vector<std::string>& p_lines) override;

    // Every field back to its reset value; the spreader values are kept.
    void ResetBoatValues();
    // Estimates the rest of the rig from I, P, the rig type and the spreader
    // count (a fractional rig carries its fraction, such as 7/8, in the text).
    void InitValuesFromIJPE();
    // Spreader heights and lengths from I, the chain-plate distance and the
    // spreader count; unforced, only the values below 0.1 are replaced.
    void EvaluateSpreaderHeightAndLength(bool p_forced);
    // The rig described the same way (the customer, the order and the
    // references are not compared).
    bool isIdentique(const t_BoatGenOD& p_PCBoat) const;
    // The mast bend as a fraction of the mast height, and its position.
    float EvaluatedMastBend() const;
    float EvaluatedMastBendPos() const;
    // The mainsail's P: the referenced mainsail sheet's maximum luff when
    // above 0.001, else P.
    float MainsailP() const;

    std::string f_customerName, f_customerAddress1, f_customerAddress2, f_customerAddress3, f_customerCity,
        f_customerZipCode, f_customerState, f_customerCountry, f_customerEmail, f_customerPhone;
    std::string f_AgentName, f_OrderRef, f_OrderState, f_OrderComment;
    tv::DateTime f_RequiredDeliveryDate = 0.0;
    std::string f_nomBateau;
    std::string f_type;
    std::string f_VorlaqModelFilename;  // copied, never stored or exported
    std::string f_BoatNumber;
    std::string f_greement;
    float f_mast_CintreMaxUnloadedMast = 0.0f, f_mast_CintreMaxPosUnloadedMast = 0.0f;
    float f_mast_CintreMaxLoadedMast = 0.0f, f_mast_CintreMaxPosLoadedMast = 0.0f;
    std::string f_mast_MastStiffness, f_mast_MastMounting;
    std::string f_mast_MastBend;  // "Measured", "Straight", "Medium", "Bent" or other text
    std::string f_mast_MastStep;
    std::int32_t f_mast_NbBdf = 0;  // spreader pairs, 0 to 6
    std::string f_mast_TypeBdf;
    float f_ChainPlatesDistance = 0.0f;
    float f_ChainPlatesPosVsBackMast = 0.0f;
    float f_ChainPlatesDistanceD1 = -1000000.0f;  // -1,000,000: not given
    float f_ChainPlatesPosVsBackMastD1 = -1000000.0f;
    std::string f_bastaques;  // "1" or "0"
    std::string f_guignol;    // "1" or "0"
    float f_etai_CintreMax = 0.0f, f_etai_CintreMaxPos = 0.0f;
    std::string f_etai_Description;
    std::string f_jauge;
    float f_I = 0.0f, f_J = 0.0f, f_P = 0.0f, f_E = 0.0f;
    float f_LP = 0.0f;
    float f_I1 = 0.0f, f_J1 = 0.0f, f_LP1 = 0.0f;
    float f_I2 = 0.0f, f_J2 = 0.0f;
    float f_BASRoof = 0.0f;
    float f_MastRakeDegre = 0.0f;
    float f_MastWidth = 0.0f, f_MastThickness = 0.0f;
    float f_MainMaxLuffToTopMast = 0.0f;
    float f_TackToBackStay = 0.0f;
    float f_CraneLength = 0.0f;
    float f_BSContactMesPtPosOnMast = -1000000.0f;
    float f_Spreader1height = 0.0f, f_Spreader2height = 0.0f, f_Spreader3height = 0.0f,
          f_Spreader4height = 0.0f, f_Spreader5height = 0.0f, f_Spreader6height = 0.0f;
    float f_Spreader1Length = 0.0f, f_Spreader2Length = 0.0f, f_Spreader3Length = 0.0f,
          f_Spreader4Length = 0.0f, f_Spreader5Length = 0.0f, f_Spreader6Length = 0.0f;
    float f_WaterlineToDeckAtMastPos = 0.0f, f_WaterlineToDeckAtForestayPos = 0.0f,
          f_WaterlineToDeckAtInnerstayPos = 0.0f, f_WaterlineToDeckAtBowspritPos = 0.0f,
          f_WaterlineToDeckAtStern = 0.0f;
    float f_RoofToDeckAtMastPos = 0.0f;
    float f_RoofFrontToMastFront = -1000000.0f, f_RoofBackToMastBack = -1000000.0f,
          f_RoofMaxWidth = -1000000.0f;
    std::int32_t f_HullType = -1;
    float f_HullLengthOverAll = 0.0f, f_HullMaxBeam = 0.0f;
    float f_HullForestayToBow = -100.0f;  // -100: not given
    float f_HullCataFrontBeamHeight = 0.0f, f_HullCataSeagullStrikerHeight = 0.0f;
    std::string f_COMMENT;
    std::int32_t f_ISBOATMEASUREMENT = 1;
    std::int32_t f_ModeIJPE = -1;
    // The order's mainsail and genoa sheets, not owned: they read as null
    // once the sheet referred to is gone.
    tv::WatchedRef<t_GvQuendalOD> f_PriseCoteGvRef;
    tv::WatchedRef<t_GeQuendalOD> f_PriseCoteGeRef;

    // Spreader pair k (1 to 6) as a field.
    float& SpreaderHeight(int k);
    float& SpreaderLength(int k);

protected:
    std::unique_ptr<t_PriseCotesOD> CreateSameClass() const override {
        return std::make_unique<t_BoatGenOD>();
    }
};
