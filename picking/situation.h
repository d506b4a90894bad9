#pragma once
// One recorded sailing situation: the values logged by the boat's
// instruments at the moment of a photograph, the measured sails and a
// comment. Read from the situation CSV file, written to and read from the
// situation JSON file (see situation_csv_reader.h, situation_json_*.h).

#include <memory>
#include <string>
#include <vector>

#include "foundation/date_text.h"
#include "foundation/integer_lists.h"
#include "foundation/nested_lists.h"
#include "foundation/real_list.h"
#include "foundation/text_helpers.h"

// One stripe of one sail; every value 0 after construction.
class t_TWVStripeData {
public:
    float f_stripeHeightPercent = 0;
    float f_camber = 0;
    float f_draft = 0;
    float f_twist = 0;
    float f_front = 0;
    float f_back = 0;
    float f_entry = 0;
    float f_exit = 0;
    float f_girth = 0;
    float f_x_luff = 0;
    float f_y_luff = 0;
    float f_z_luff = 0;

    void RAZ() { *this = t_TWVStripeData(); }
    void TransfererFrom(const t_TWVStripeData& p_source) { *this = p_source; }
};

// Owning list of stripes.
class t_TWVStripeDataList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    // Null out of range.
    t_TWVStripeData* GetTWVStripeData(int p_index) const;
    // Out of range appends.
    void SetTWVStripeData(int p_index, const t_TWVStripeData& p_value);
    int ajouter(const t_TWVStripeData& p_value);
    // Out of range does nothing.
    void supprimer(int p_index);
    void vider() { items_.clear(); }
    void TransfererFrom(const t_TWVStripeDataList& p_source);
    // First stripe whose height is within 5 percent points of p_height; -1.
    int GetIdStripeNearHeight(float p_height) const;

private:
    std::vector<std::unique_ptr<t_TWVStripeData>> items_;
};

// One sail of the situation.
class t_TWVSailData {
public:
    std::string f_SailCat;
    std::string f_SailID;
    std::string f_Tack;
    std::string f_Camera;
    std::string f_Side;
    t_TWVStripeDataList f_TWVStripeDataList;
    float f_SagForestayFACamber_Percent = 0;
    float f_SagForestayFADraft_Percent = 0;
    float f_SagForestayLatCamber_Percent = 0;
    float f_SagForestayLatDraft_Percent = 0;
    float f_SagLuffFACamber_Percent = 0;
    float f_SagLuffFADraft_Percent = 0;
    float f_SagLuffLatCamber_Percent = 0;
    float f_SagLuffLatDraft_Percent = 0;
    float f_SagHeadPtFA_Percent = 0;
    float f_SagHeadPtFA_mm = 0;
    float f_SagHeadPtLat_Percent = 0;
    float f_SagHeadPtLat_mm = 0;
    float f_SagHeadAncFA_refStraightMast_mm = 0;
    float f_SagHeadAncLat_refStraightMast_mm = 0;
    float f_SagHeadAncFA_refRotatedMast_mm = 0;
    float f_SagHeadAncLat_refRotatedMast_mm = 0;
    bool f_SagDataOk = false;

    void RAZ();
    void TransfererFrom(const t_TWVSailData& p_source);
};

// Owning list of sails.
class t_TWVSailDataList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    t_TWVSailData* GetTWVSailData(int p_index) const;
    void SetTWVSailData(int p_index, const t_TWVSailData& p_value);
    int ajouter(const t_TWVSailData& p_value);
    // Inserts a copy before p_index; out of range appends.
    void inserer(const t_TWVSailData& p_TWVSailData, int p_index);
    void supprimer(int p_index);
    void vider() { items_.clear(); }
    void TransfererFrom(const t_TWVSailDataList& p_source);
    // First sail whose four texts equal the given ones, ignoring case; -1.
    int FindSailData(const std::string& p_SailCat, const std::string& p_SailID, const std::string& p_Tack,
                     const std::string& p_Camera) const;

private:
    std::vector<std::unique_ptr<t_TWVSailData>> items_;
};

enum t_TWVSailType { TWVST_Jib, TWVST_MainWwd, TWVST_MainLwd };

// Entry type codes of a situation.
inline constexpr int kSituationEntryNumber = 0;
inline constexpr int kSituationEntryText = -1;
inline constexpr int kSituationEntrySeries = 1;

inline constexpr const char* kSmartBattensCamera = "SMARTBATTENS";

class t_TWVSituation {
public:
    t_TWVSituation();

    tv::DateTime f_CSVDateTime = 0;
    std::vector<std::string> f_CSVDataNames;
    t_liste_reels f_CSVDataValues;
    t_liste_liste_reels f_CSVDataValuesList;
    std::vector<std::string> f_CSVDataStringValues;
    t_liste_indice f_CSVDataTypes;
    std::string f_Comment;
    t_TWVSailDataList f_TWVSailDataList;

    void vider(bool p_sailData, bool p_CSVData);
    int EntryCount() const { return static_cast<int>(f_CSVDataNames.size()); }
    // "yyyymmdd_hhmmss.json" of f_CSVDateTime.
    std::string GetJSONFilename() const;
    // First sail of the type whose camera is (or, without p_SmartBatten, is
    // not) "SMARTBATTENS"; null when none.
    t_TWVSailData* GetTWVSailData(t_TWVSailType p_SailType, bool p_SmartBatten) const;
    // Number entry whose text is the value with 8 decimals (lowered by size).
    void AddCSVDataSimple(const std::string& p_paramName, float p_val);
    void AddCSVDataSimpleStr(const std::string& p_paramName, const std::string& p_val);
    // Appends one entry to the five parallel lists.
    void AddEntry(const std::string& p_name, float p_value, const t_liste_reels& p_values,
                  const std::string& p_text, int p_type);
    void TransfererFrom(const t_TWVSituation& p_source);
};

// Appends "CAMBER", "DRAFT", "TWIST", "FRONT", "BACK", "ENTRY", "EXIT".
void FillStripeQuantityNames(std::vector<std::string>& p_list);

// Index of the row key for the sail type, height text and tack in the
// collected keys; -1 when absent.
int FindCSVStripeRow(const std::vector<std::string>& p_keys, t_TWVSailType p_type,
                     const std::string& p_height, bool p_starboard);

namespace tv {

// Decimals of a sail or stripe value: at most 3 above 10, 2 above 100, 1
// above 1000, 0 above 10000 in absolute value.
int SituationDecimals(double value, int decimals);
// Fixed-point text of value with those decimals.
std::string FormatSituationNumber(double value, int decimals);
// The current local date-time.
DateTime CurrentLocalDateTime();
// (UpperAscii comes from foundation/text_helpers.h.)

}  // namespace tv
