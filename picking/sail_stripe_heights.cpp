/*
 * Works out the luff height each sail stripe gives its picked profiles and writes it into every
 * profile of the same name. Only a "HeadAnc" stripe with a negative height needs the anchor span:
 * its height is placed above 1 by the head margin's share of the luff between the margins.
 */
#include "picking/sail_stripe_heights.h"

#include <cmath>

#include "foundation/vector_geometry.h"
#include "picking/measurement_tool_list.h"
#include "picking/situation.h"

namespace tv {

std::optional<float> ProfileHeightForStripe(const SailStripeHeight& stripe,
                                            const std::optional<HeadAnchorSpan>& span) {
    const float h = stripe.luffHeight;
    // Written as !(h < 0), so NaN also passes through unchanged.
    if (!(h < 0) || !SameTextIgnoringCase(stripe.stripeId, "HeadAnc")) return h;
    if (!span) return std::nullopt;
    const float luff = distance_3d(span->tackAnchor, span->headAnchor) - span->tackMargin - span->headMargin;
    if (!(luff > 0)) return std::nullopt;
    // Example: anchors 10 m apart with margins of 0.5 and 0.5 give a luff of 9 and a height of 0.5
    // / 9 + 1 ≈ 1.056.
    const float head = span->headMargin / luff + 1.0f;
    if (!std::isfinite(head)) return std::nullopt;
    return head;
}

std::vector<std::string> ApplySailStripeHeights(const std::vector<SailStripeHeight>& stripes,
                                                const std::optional<HeadAnchorSpan>& span,
                                                t_outilMesureList& profiles) {
    std::vector<std::string> notComputed;
    for (const SailStripeHeight& stripe : stripes) {
        const std::optional<float> h = ProfileHeightForStripe(stripe, span);
        if (!h) {
            notComputed.push_back(stripe.stripeId);
            continue;
        }
        for (int i = 0; i < profiles.Count(); ++i) {
            t_outilMesure* p = profiles[i];
            // Every profile with that name takes the height, and a later stripe with the same
            // identifier overwrites an earlier one.
            if (p != nullptr && SameTextIgnoringCase(p->f_NomOutil, stripe.stripeId)) p->f_hauteur = *h;
        }
    }
    return notComputed;
}

}  // namespace tv
