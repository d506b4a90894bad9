/*
 * Matches the sails of a situation to the sails library by identifier, then copies the library's
 * category and per-stripe girths into them. SailLibraryListsFrom flattens the library into
 * parallel lists, turning stripe heights from fractions into percent. ApplySailIDToSailData looks
 * an identifier up in those lists and fills the sail. CompleteSmartBattenSailIDs picks an
 * identifier for each smart-batten sail still lacking one, then spreads it to the other such sails
 * of the same category.
 */
#include "picking/sail_id_assignment.h"

#include <cmath>

#include "picking/sails_file.h"

namespace tv {

void ApplySailIDToSailData(t_TWVSailData& sail, const std::string& sailID, const SailLibraryLists& library) {
    // The identifier is stored even when the library does not know it; only the category and the
    // girths depend on the lookup.
    sail.f_SailID = sailID;
    std::size_t k = 0;
    while (k < library.sailIDs.size() && !SameTextIgnoringCase(library.sailIDs[k], sailID)) ++k;
    if (k == library.sailIDs.size()) return;
    // The parallel lists are checked one by one, so a short category list still lets girths be
    // applied, and a short height or length list stops right after the category.
    if (k < library.sailCats.size()) sail.f_SailCat = library.sailCats[k];
    if (k >= library.stripeHeightsPercent.size() || k >= library.stripeLengths.size()) return;
    const std::vector<float>& heights = library.stripeHeightsPercent[k];
    const std::vector<float>& lengths = library.stripeLengths[k];
    for (int s = 0; s < sail.f_TWVStripeDataList.Count(); ++s) {
        t_TWVStripeData& stripe = *sail.f_TWVStripeDataList.GetTWVStripeData(s);
        int nearest = -1;
        // Starting at 2 makes 2 percent points an exclusive limit. With heights 20 and 45, a
        // stripe at 44 takes length index 1 (distance 1), while a stripe at 30 matches none and
        // keeps its girth. The strict < keeps the first of equal distances.
        float best = 2.0f;
        // Only indices present in both lists are compared, so a longer height list never reads
        // past the lengths.
        for (std::size_t h = 0; h < heights.size() && h < lengths.size(); ++h) {
            const float d = std::fabs(heights[h] - stripe.f_stripeHeightPercent);
            if (d < best) {
                best = d;
                nearest = static_cast<int>(h);
            }
        }
        if (nearest >= 0) stripe.f_girth = lengths[static_cast<std::size_t>(nearest)];
    }
}

namespace {

bool NeedsSailID(const t_TWVSailData& sail) {
    return sail.f_Camera == kSmartBattensCamera && sail.f_SailID.empty();
}

}  // namespace

void CompleteSmartBattenSailIDs(t_TWVSituation& situation, const SailLibraryLists& library,
                                const std::string& currentSailID, const std::string& currentSailCat,
                                const SailIdPicker& picker) {
    t_TWVSailDataList& sails = situation.f_TWVSailDataList;
    for (int i = 0; i < sails.Count(); ++i) {
        t_TWVSailData& sail = *sails.GetTWVSailData(i);
        if (!NeedsSailID(sail)) continue;
        std::string id;
        // A sail of the current category takes the current identifier without asking the user.
        if (SameTextIgnoringCase(sail.f_SailCat, currentSailCat)) {
            id = currentSailID;
        } else if (picker) {
            std::vector<std::string> ids;
            for (std::size_t k = 0; k < library.sailIDs.size() && k < library.sailCats.size(); ++k)
                if (SameTextIgnoringCase(library.sailCats[k], sail.f_SailCat))
                    ids.push_back(library.sailIDs[k]);
            // A cancelled or empty answer leaves id empty, and the sail is skipped. Another sail
            // of the same category is then asked about again.
            if (std::optional<std::string> answer =
                    picker(ids, "Select Smart-Batten sail ID for: " + sail.f_SailCat))
                id = *answer;
        }
        if (id.empty()) continue;
        ApplySailIDToSailData(sail, id, library);
        // The sail's category may have just been replaced by the library's. Siblings are compared
        // to that value, with case, so one answer also fills them, and NeedsSailID skips them
        // later.
        for (int j = 0; j < sails.Count(); ++j) {
            t_TWVSailData& other = *sails.GetTWVSailData(j);
            if (j != i && NeedsSailID(other) && other.f_SailCat == sail.f_SailCat)
                ApplySailIDToSailData(other, id, library);
        }
    }
}

SailLibraryLists SailLibraryListsFrom(const t_SailConfigLibrary& library) {
    SailLibraryLists lists;
    for (std::int32_t i = 0; i < library.Count(); ++i) {
        const t_SailConfigData& sail = library[i];
        lists.sailIDs.push_back(sail.f_Identificateur);
        lists.sailCats.push_back(sail.f_SailCategory);
        // emplace_back keeps the four lists index for index; a sail without stripes gets an empty
        // pair.
        std::vector<float>& heights = lists.stripeHeightsPercent.emplace_back();
        std::vector<float>& lengths = lists.stripeLengths.emplace_back();
        for (std::int32_t k = 0; k < sail.f_SailStripeConfigDataList.Count(); ++k) {
            const t_SailStripeConfigData& stripe = sail.f_SailStripeConfigDataList[k];
            // Stored heights are fractions; multiplying by 100 gives the percent scale that
            // ApplySailIDToSailData compares against, so 0.25 becomes 25.
            heights.push_back(stripe.f_LuffHeight * 100.0f);
            lengths.push_back(stripe.f_Length);
        }
    }
    return lists;
}

}  // namespace tv
