#pragma once
// Giving the picked stripe profiles the luff heights of the selected sail's
// stripes, matched by name.

#include <optional>
#include <string>
#include <vector>

#include "foundation/value_types.h"

class t_outilMesureList;

namespace tv {

// One stripe of the selected sail: its identifier and luff height (fraction
// of the luff; the head anchor's stripe may carry a negative height).
struct SailStripeHeight {
    std::string stripeId;
    float luffHeight = 0;
};

// The sail's anchors for its category and its margins, in metres.
struct HeadAnchorSpan {
    t_vect3 tackAnchor{};
    t_vect3 headAnchor{};
    float tackMargin = 0;
    float headMargin = 0;
};

// The height the stripe gives its profiles. A "HeadAnc" stripe (any case)
// with a negative height sits above the top of the luff:
// headMargin / (anchor distance - tackMargin - headMargin) + 1. None when
// that has no span (margins covering the whole distance) or no anchors are
// known; other negative heights are passed on unchanged.
std::optional<float> ProfileHeightForStripe(const SailStripeHeight& stripe,
                                            const std::optional<HeadAnchorSpan>& span);

// Every profile whose name equals a stripe's identifier (ignoring case)
// takes that stripe's height, stripes in order. Returns the identifiers of
// the stripes whose height could not be computed (their profiles keep
// theirs).
std::vector<std::string> ApplySailStripeHeights(const std::vector<SailStripeHeight>& stripes,
                                                const std::optional<HeadAnchorSpan>& span,
                                                t_outilMesureList& profiles);

}  // namespace tv
