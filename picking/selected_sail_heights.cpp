// The selected sail's stripe heights given to the profiles.

#include "picking/selected_sail_heights.h"

#include <optional>

#include "picking/boat_settings.h"
#include "picking/sail_stripe_heights.h"
#include "picking/sails_file.h"

namespace tv {

// Each stripe of the sail gives its ID and luff height, in list order. The tack and head anchors
// come from the given category, and the margins come from the sail's measurements.
std::vector<std::string> ApplySelectedSailStripeHeights(const t_SailConfigLibrary& p_library,
                                                        const t_TWPicking3DSettings& p_settings,
                                                        const std::string& p_sailID,
                                                        const std::string& p_sailCategory,
                                                        t_outilMesureList& pv_profiles) {
    // A negative index means the library has no sail of that ID. The result is then empty and no
    // profile is touched.
    const std::int32_t k = p_library.GetIndiceSail(p_sailID);
    if (k < 0) return {};
    const t_SailConfigData& sail = p_library[k];
    std::vector<SailStripeHeight> stripes;
    for (std::int32_t i = 0; i < sail.f_SailStripeConfigDataList.Count(); ++i) {
        const t_SailStripeConfigData& s = sail.f_SailStripeConfigDataList[i];
        stripes.push_back({s.f_StripeID, s.f_LuffHeight});
    }
    std::optional<HeadAnchorSpan> span;
    // The anchor span is built only when the settings list sail categories. Otherwise it stays
    // empty, so head-anchor stripes cannot be computed and come back in the returned IDs.
    if (!p_settings.f_listeSailCat.empty()) {
        span = HeadAnchorSpan{p_settings.GetSailTackAncPos(p_sailCategory),
                              p_settings.GetSailHeadAncPos(p_sailCategory), sail.f_Measurements_TackMargin,
                              sail.f_Measurements_HeadMargin};
    }
    return ApplySailStripeHeights(stripes, span, pv_profiles);
}

}  // namespace tv
