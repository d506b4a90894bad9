/*
 * Implements the situation model: number formatting and the current-time stamp, owning lists of
 * stripes and sails, and the situation with its parallel entry lists. Lists hold elements through
 * unique_ptr, so a pointer from a getter stays valid while the list grows, until that element is
 * removed or the list is emptied. TransfererFrom deep-copies nested lists and does nothing when
 * given the object itself. FindCSVStripeRow and FillStripeQuantityNames fix the keys and the
 * quantity order the CSV reader uses to build smart-batten sails.
 */
#include "picking/situation.h"

#include <cmath>
#include <ctime>

#include "foundation/number_text.h"

namespace tv {

// Caps the requested decimals by magnitude and never raises them: 250 with 8 gives 2, 5000 gives
// 1, 12000 gives 0, and 50 with 1 keeps 1. The bounds are strict, so exactly 100 still allows 3.
int SituationDecimals(double value, int decimals) {
    const double a = std::fabs(value);
    if (a > 10000) return 0;
    if (a > 1000) return decimals < 1 ? decimals : 1;
    if (a > 100) return decimals < 2 ? decimals : 2;
    if (a > 10) return decimals < 3 ? decimals : 3;
    return decimals;
}

std::string FormatSituationNumber(double value, int decimals) {
    return formater_reel(value, SituationDecimals(value, decimals), true, 4, 0.0f, 0.0f, false, false);
}

DateTime CurrentLocalDateTime() {
    const std::time_t t = std::time(nullptr);
    // Zero-initialised so every field is defined. localtime_r is the POSIX reentrant form, which
    // fills parts rather than shared static storage.
    std::tm parts{};
    localtime_r(&t, &parts);
    // std::tm counts years from 1900 and months from 0, hence the offsets. A leap second (tm_sec
    // of 60) is clamped to 59.
    return CombineDateTime(EncodeDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday),
                           EncodeTime(parts.tm_hour, parts.tm_min, parts.tm_sec > 59 ? 59 : parts.tm_sec, 0));
}

}  // namespace tv

// Stripes ------------------------------------------------------------------

t_TWVStripeData* t_TWVStripeDataList::GetTWVStripeData(int p_index) const {
    // The pointer stays owned by the list and points at the same object until that object is
    // removed or the list is emptied.
    if (p_index < 0 || p_index >= Count()) return nullptr;
    return items_[static_cast<std::size_t>(p_index)].get();
}

void t_TWVStripeDataList::SetTWVStripeData(int p_index, const t_TWVStripeData& p_value) {
    // An out-of-range index appends instead of failing. In range, the stored object is overwritten
    // in place, so earlier pointers to it see the new values.
    if (p_index < 0 || p_index >= Count()) {
        ajouter(p_value);
        return;
    }
    *items_[static_cast<std::size_t>(p_index)] = p_value;
}

int t_TWVStripeDataList::ajouter(const t_TWVStripeData& p_value) {
    items_.push_back(std::make_unique<t_TWVStripeData>(p_value));
    return Count() - 1;
}

void t_TWVStripeDataList::supprimer(int p_index) {
    if (p_index < 0 || p_index >= Count()) return;
    items_.erase(items_.begin() + p_index);
}

void t_TWVStripeDataList::TransfererFrom(const t_TWVStripeDataList& p_source) {
    // Without this check, vider would empty the source before its items were copied.
    if (&p_source == this) return;
    vider();
    for (const auto& s : p_source.items_) ajouter(*s);
}

int t_TWVStripeDataList::GetIdStripeNearHeight(float p_height) const {
    // The tolerance is strict and the first match wins. With stripes at 25 and 50, a height of 28
    // gives 0, while 30 gives -1 because |25-30| is exactly 5.
    for (int i = 0; i < Count(); ++i)
        if (std::fabs(items_[static_cast<std::size_t>(i)]->f_stripeHeightPercent - p_height) < 5.0f) return i;
    return -1;
}

// Sails --------------------------------------------------------------------

void t_TWVSailData::RAZ() {
    f_SailCat.clear();
    f_SailID.clear();
    f_Tack.clear();
    f_Camera.clear();
    f_Side.clear();
    f_TWVStripeDataList.vider();
    f_SagForestayFACamber_Percent = f_SagForestayFADraft_Percent = 0;
    f_SagForestayLatCamber_Percent = f_SagForestayLatDraft_Percent = 0;
    f_SagLuffFACamber_Percent = f_SagLuffFADraft_Percent = 0;
    f_SagLuffLatCamber_Percent = f_SagLuffLatDraft_Percent = 0;
    f_SagHeadPtFA_Percent = f_SagHeadPtFA_mm = f_SagHeadPtLat_Percent = f_SagHeadPtLat_mm = 0;
    f_SagHeadAncFA_refStraightMast_mm = f_SagHeadAncLat_refStraightMast_mm = 0;
    f_SagHeadAncFA_refRotatedMast_mm = f_SagHeadAncLat_refRotatedMast_mm = 0;
    f_SagDataOk = false;
}

void t_TWVSailData::TransfererFrom(const t_TWVSailData& p_source) {
    if (&p_source == this) return;
    f_SailCat = p_source.f_SailCat;
    f_SailID = p_source.f_SailID;
    f_Tack = p_source.f_Tack;
    f_Camera = p_source.f_Camera;
    f_Side = p_source.f_Side;
    f_TWVStripeDataList.TransfererFrom(p_source.f_TWVStripeDataList);
    f_SagForestayFACamber_Percent = p_source.f_SagForestayFACamber_Percent;
    f_SagForestayFADraft_Percent = p_source.f_SagForestayFADraft_Percent;
    f_SagForestayLatCamber_Percent = p_source.f_SagForestayLatCamber_Percent;
    f_SagForestayLatDraft_Percent = p_source.f_SagForestayLatDraft_Percent;
    f_SagLuffFACamber_Percent = p_source.f_SagLuffFACamber_Percent;
    f_SagLuffFADraft_Percent = p_source.f_SagLuffFADraft_Percent;
    f_SagLuffLatCamber_Percent = p_source.f_SagLuffLatCamber_Percent;
    f_SagLuffLatDraft_Percent = p_source.f_SagLuffLatDraft_Percent;
    f_SagHeadPtFA_Percent = p_source.f_SagHeadPtFA_Percent;
    f_SagHeadPtFA_mm = p_source.f_SagHeadPtFA_mm;
    f_SagHeadPtLat_Percent = p_source.f_SagHeadPtLat_Percent;
    f_SagHeadPtLat_mm = p_source.f_SagHeadPtLat_mm;
    f_SagHeadAncFA_refStraightMast_mm = p_source.f_SagHeadAncFA_refStraightMast_mm;
    f_SagHeadAncLat_refStraightMast_mm = p_source.f_SagHeadAncLat_refStraightMast_mm;
    f_SagHeadAncFA_refRotatedMast_mm = p_source.f_SagHeadAncFA_refRotatedMast_mm;
    f_SagHeadAncLat_refRotatedMast_mm = p_source.f_SagHeadAncLat_refRotatedMast_mm;
    f_SagDataOk = p_source.f_SagDataOk;
}

t_TWVSailData* t_TWVSailDataList::GetTWVSailData(int p_index) const {
    if (p_index < 0 || p_index >= Count()) return nullptr;
    return items_[static_cast<std::size_t>(p_index)].get();
}

void t_TWVSailDataList::SetTWVSailData(int p_index, const t_TWVSailData& p_value) {
    if (p_index < 0 || p_index >= Count()) {
        ajouter(p_value);
        return;
    }
    // Copies into the existing object rather than replacing it, so pointers taken from
    // GetTWVSailData keep pointing at the same sail.
    items_[static_cast<std::size_t>(p_index)]->TransfererFrom(p_value);
}

int t_TWVSailDataList::ajouter(const t_TWVSailData& p_value) {
    // Each added sail is a new object filled by TransfererFrom, so later changes to p_value do not
    // reach the list.
    auto copy = std::make_unique<t_TWVSailData>();
    copy->TransfererFrom(p_value);
    items_.push_back(std::move(copy));
    return Count() - 1;
}

void t_TWVSailDataList::inserer(const t_TWVSailData& p_TWVSailData, int p_index) {
    if (p_index < 0 || p_index >= Count()) {
        ajouter(p_TWVSailData);
        return;
    }
    auto copy = std::make_unique<t_TWVSailData>();
    copy->TransfererFrom(p_TWVSailData);
    items_.insert(items_.begin() + p_index, std::move(copy));
}

void t_TWVSailDataList::supprimer(int p_index) {
    if (p_index < 0 || p_index >= Count()) return;
    items_.erase(items_.begin() + p_index);
}

void t_TWVSailDataList::TransfererFrom(const t_TWVSailDataList& p_source) {
    if (&p_source == this) return;
    vider();
    for (const auto& s : p_source.items_) ajouter(*s);
}

int t_TWVSailDataList::FindSailData(const std::string& p_SailCat, const std::string& p_SailID,
                                    const std::string& p_Tack, const std::string& p_Camera) const {
    for (int i = 0; i < Count(); ++i) {
        const t_TWVSailData& s = *items_[static_cast<std::size_t>(i)];
        if (tv::SameTextIgnoringCase(s.f_SailCat, p_SailCat) &&
            tv::SameTextIgnoringCase(s.f_SailID, p_SailID) && tv::SameTextIgnoringCase(s.f_Tack, p_Tack) &&
            tv::SameTextIgnoringCase(s.f_Camera, p_Camera))
            return i;
    }
    return -1;
}

// Situation ----------------------------------------------------------------

t_TWVSituation::t_TWVSituation() : f_CSVDateTime(tv::CurrentLocalDateTime()) {}

// The two flags are independent. Clearing CSV data empties all five entry lists together, which
// keeps them aligned, and also clears the comment, but f_CSVDateTime is kept.
void t_TWVSituation::vider(bool p_sailData, bool p_CSVData) {
    if (p_sailData) f_TWVSailDataList.vider();
    if (p_CSVData) {
        f_CSVDataNames.clear();
        f_CSVDataValues.vider();
        f_CSVDataValuesList.vider();
        f_CSVDataStringValues.clear();
        f_CSVDataTypes.vider();
        f_Comment.clear();
    }
}

std::string t_TWVSituation::GetJSONFilename() const {
    return date_heure_vers_texte_compact("_", f_CSVDateTime) + ".json";
}

t_TWVSailData* t_TWVSituation::GetTWVSailData(t_TWVSailType p_SailType, bool p_SmartBatten) const {
    for (int i = 0; i < f_TWVSailDataList.Count(); ++i) {
        t_TWVSailData* s = f_TWVSailDataList.GetTWVSailData(i);
        // The camera is trimmed of blanks before the comparison, so a padded SMARTBATTENS still
        // counts as a smart-batten sail.
        if (tv::SameTextIgnoringCase(tv::TrimBlanksView(s->f_Camera), kSmartBattensCamera) != p_SmartBatten)
            continue;
        // Any category other than Main counts as a jib. A main whose side is not wwd, an empty
        // side included, counts as leeward.
        const bool main = tv::SameTextIgnoringCase(s->f_SailCat, "Main");
        const bool wwd = tv::SameTextIgnoringCase(s->f_Side, "wwd");
        switch (p_SailType) {
            case TWVST_Jib:
                if (!main) return s;
                break;
            case TWVST_MainWwd:
                if (main && wwd) return s;
                break;
            case TWVST_MainLwd:
                if (main && !wwd) return s;
                break;
        }
    }
    return nullptr;
}

void t_TWVSituation::AddEntry(const std::string& p_name, float p_value, const t_liste_reels& p_values,
                              const std::string& p_text, int p_type) {
    // Each call appends to all five lists at once, so entry i sits at index i in each. EntryCount
    // reads the names list.
    f_CSVDataNames.push_back(p_name);
    f_CSVDataValues.ajouter(p_value);
    auto list = std::make_unique<t_liste_reels>();
    list->transfererFrom(p_values);
    f_CSVDataValuesList.ajouter(std::move(list));
    f_CSVDataStringValues.push_back(p_text);
    f_CSVDataTypes.ajouter(p_type);
}

void t_TWVSituation::AddCSVDataSimple(const std::string& p_paramName, float p_val) {
    t_liste_reels values;
    values.ajouter(p_val);
    // The one-value list repeats the number. For example, 1234.5 is written with 1 decimal,
    // because 8 decimals are capped to 1 above 1000.
    AddEntry(p_paramName, p_val, values, tv::FormatSituationNumber(p_val, 8), kSituationEntryNumber);
}

void t_TWVSituation::AddCSVDataSimpleStr(const std::string& p_paramName, const std::string& p_val) {
    t_liste_reels values;
    // A text entry still stores a zero number and a one-zero list, so the parallel lists stay
    // aligned.
    values.ajouter(0.0f);
    AddEntry(p_paramName, 0.0f, values, p_val, kSituationEntryText);
}

void t_TWVSituation::TransfererFrom(const t_TWVSituation& p_source) {
    if (&p_source == this) return;
    f_CSVDateTime = p_source.f_CSVDateTime;
    f_CSVDataNames = p_source.f_CSVDataNames;
    f_CSVDataValues.transfererFrom(p_source.f_CSVDataValues);
    f_CSVDataValuesList.transfererFrom(p_source.f_CSVDataValuesList);
    f_CSVDataStringValues = p_source.f_CSVDataStringValues;
    f_CSVDataTypes.vider();
    for (int i = 0; i < p_source.f_CSVDataTypes.Count(); ++i)
        f_CSVDataTypes.ajouter(p_source.f_CSVDataTypes.At(i));
    f_Comment = p_source.f_Comment;
    f_TWVSailDataList.TransfererFrom(p_source.f_TWVSailDataList);
}

void FillStripeQuantityNames(std::vector<std::string>& p_list) {
    // The order matters: the CSV reader stores each smart-batten row's values by their index in
    // this list and reads them back as camber at 0 through exit at 6. The list is appended to, not
    // cleared first.
    for (const char* n : {"CAMBER", "DRAFT", "TWIST", "FRONT", "BACK", "ENTRY", "EXIT"})
        p_list.emplace_back(n);
}

int FindCSVStripeRow(const std::vector<std::string>& p_keys, t_TWVSailType p_type,
                     const std::string& p_height, bool p_starboard) {
    std::string key;
    if (p_type == TWVST_Jib) {
        key = "JIB" + p_height;
    } else {
        // The starboard side is the windward main on starboard tack, or the leeward main on port
        // tack.
        const bool stbd =
            (p_type == TWVST_MainWwd && p_starboard) || (p_type == TWVST_MainLwd && !p_starboard);
        // A windward main at height text 50 on port tack gives MAINSAIL50PORT, and a jib at 25
        // gives JIB25. Keys compare exactly, case included, and the first match is returned.
        key = "MAINSAIL" + p_height + (stbd ? "STBD" : "PORT");
    }
    for (std::size_t i = 0; i < p_keys.size(); ++i)
        if (p_keys[i] == key) return static_cast<int>(i);
    return -1;
}
