/*
 * Checks the heights given to profile tools from a sail's stripe configuration. A stripe named
 * HeadAnc, in any case, with a negative height is placed above the luff, using the distance
 * between the tack and head anchors less the two margins. Any other height is passed on as it is.
 * ApplySailStripeHeights then sets every profile whose name matches a stripe ignoring case, and
 * returns the stripes whose height could not be computed.
 */
#include "picking/sail_stripe_heights.h"

#include <gtest/gtest.h>

#include "picking/measurement_tool_list.h"

namespace {

// The head anchor lies straight above the tack anchor, `distance` away along y. With 15.5, 0.2 and
// 0.3 the luff is 15.5 - 0.2 - 0.3 = 15.0, and the head anchor's height is 1 + 0.3 / 15 = 1.02.
tv::HeadAnchorSpan Span(float distance, float tackMargin, float headMargin) {
    return {{1.0f, 0.5f, 0.0f}, {1.0f, 0.5f + distance, 0.0f}, tackMargin, headMargin};
}

// Appends a profile tool with the given name and height; the list takes ownership.
void AddProfile(t_outilMesureList& list, const std::string& name, float height) {
    auto p = std::make_unique<t_outilMesure>();
    p->f_typeOutil = t_outilMesure::type_profil;
    p->f_NomOutil = name;
    p->f_hauteur = height;
    list.ajouter(std::move(p));
}

}  // namespace

TEST(SailStripeHeights, HeightGivenToProfiles) {
    struct Case {
        const char* what;
        tv::SailStripeHeight stripe;
        std::optional<tv::HeadAnchorSpan> span;
        std::optional<float> height;
    };
    // A head anchor with a non-negative height keeps it. With a span of 0.5 or 0.4, the margins
    // totalling 0.5 leave no luff, so there is no height. A missing span only matters to a head
    // anchor whose height must be computed.
    const Case cases[] = {
        {"head anchor above the luff", {"HeadAnc", -1.0f}, Span(15.5f, 0.2f, 0.3f), 1.02f},
        {"head anchor, any case", {"headanc", -0.5f}, Span(15.5f, 0.2f, 0.3f), 1.02f},
        {"head anchor with a height of its own", {"HeadAnc", 0.97f}, Span(15.5f, 0.2f, 0.3f), 0.97f},
        {"other negative height passed on", {"S1", -1.0f}, Span(15.5f, 0.2f, 0.3f), -1.0f},
        {"margins covering the span", {"HeadAnc", -1.0f}, Span(0.5f, 0.2f, 0.3f), std::nullopt},
        {"margins beyond the span", {"HeadAnc", -1.0f}, Span(0.4f, 0.2f, 0.3f), std::nullopt},
        {"no anchors known", {"HeadAnc", -1.0f}, std::nullopt, std::nullopt},
        {"ordinary stripe without anchors", {"S2", 0.5f}, std::nullopt, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<float> h = tv::ProfileHeightForStripe(c.stripe, c.span);
        ASSERT_EQ(h.has_value(), c.height.has_value());
        if (h) {
            EXPECT_NEAR(*h, *c.height, 1e-5f);
        }
    }
}

TEST(SailStripeHeights, ProfilesMatchedByNameIgnoringCase) {
    t_outilMesureList profiles;
    AddProfile(profiles, "S1", 0.1f);
    AddProfile(profiles, "headanc", 0.9f);
    AddProfile(profiles, "HEADANC", 0.8f);
    AddProfile(profiles, "s2", 0.2f);
    AddProfile(profiles, "other", 0.3f);
    // Both "headanc" and "HEADANC" receive 1.02. S3 has no profile and is not reported, and
    // "other" keeps its 0.3.
    const std::vector<std::string> notComputed = tv::ApplySailStripeHeights(
        {{"S1", 0.25f}, {"HeadAnc", -1.0f}, {"S2", 0.5f}, {"S3", 0.75f}}, Span(15.5f, 0.2f, 0.3f), profiles);
    EXPECT_TRUE(notComputed.empty());
    EXPECT_FLOAT_EQ(profiles[0]->f_hauteur, 0.25f);
    EXPECT_NEAR(profiles[1]->f_hauteur, 1.02f, 1e-5f);
    EXPECT_NEAR(profiles[2]->f_hauteur, 1.02f, 1e-5f);
    EXPECT_FLOAT_EQ(profiles[3]->f_hauteur, 0.5f);
    EXPECT_FLOAT_EQ(profiles[4]->f_hauteur, 0.3f);

    // When the head anchor cannot be computed, its name is returned and the profiles keep their
    // earlier heights.
    const std::vector<std::string> none =
        tv::ApplySailStripeHeights({{"HeadAnc", -1.0f}}, Span(0.5f, 0.2f, 0.3f), profiles);
    EXPECT_EQ(none, (std::vector<std::string>{"HeadAnc"}));
    EXPECT_NEAR(profiles[1]->f_hauteur, 1.02f, 1e-5f);  // kept
}
