/*
 * Checks ApplySelectedSailStripeHeights. It finds the sail by identifier ignoring case, takes the
 * anchors of the given category from the 3D settings, and sets the heights of the matching
 * profiles. It returns the stripes whose heights could not be computed. The fixture has one main,
 * M1, with a stripe S25 at 0.25 and a HeadAnc at -1, margins of 0.2 and 0.3, and four profiles
 * that all start at 0.5.
 */
#include "picking/selected_sail_heights.h"

#include <gtest/gtest.h>

#include <memory>

#include "picking/boat_settings.h"
#include "picking/measurement_tool_list.h"
#include "picking/sails_file.h"

namespace {

struct SelectedSail : ::testing::Test {
    t_SailConfigLibrary library;
    t_TWPicking3DSettings settings;
    t_outilMesureList profiles;

    void SetUp() override {
        auto sail = std::make_unique<t_SailConfigData>();
        sail->f_Identificateur = "M1";
        sail->f_SailCategory = "Main";
        sail->f_Measurements_TackMargin = 0.2f;
        sail->f_Measurements_HeadMargin = 0.3f;
        for (const auto& [id, h] : {std::pair{"S25", 0.25f}, std::pair{"HeadAnc", -1.0f}}) {
            auto s = std::make_unique<t_SailStripeConfigData>();
            s->f_StripeID = id;
            s->f_LuffHeight = h;
            sail->f_SailStripeConfigDataList.Ajouter(std::move(s));
        }
        library.Ajouter(std::move(sail));
        // The Main anchors sit at y = 1 and y = 16.5, 15.5 m apart, which leaves a luff of 15.0
        // after the margins.
        settings.AddSailCategory("Main", 0, {0.0f, 1.0f, 0.0f}, {0.0f, 16.5f, 0.0f});
        for (const char* name : {"s25", "HEADANC", "Other", "headanc"}) {
            auto p = std::make_unique<t_outilMesure>();
            p->f_typeOutil = t_outilMesure::type_profil;
            p->f_NomOutil = name;
            p->f_hauteur = 0.5f;
            profiles.ajouter(std::move(p));
        }
    }
};

TEST_F(SelectedSail, StripesGiveTheirHeightsAndTheHeadAnchorSitsAboveTheLuff) {
    // The sail identifier "m1" matches "M1" ignoring case. "HEADANC" and "headanc" both get 1 +
    // 0.3 / 15 = 1.02, and "Other" keeps 0.5.
    EXPECT_TRUE(tv::ApplySelectedSailStripeHeights(library, settings, "m1", "Main", profiles).empty());
    EXPECT_FLOAT_EQ(profiles[0]->f_hauteur, 0.25f);
    EXPECT_NEAR(profiles[1]->f_hauteur, 0.3f / 15.0f + 1.0f, 1e-6);  // anchors 15.5 m apart
    EXPECT_FLOAT_EQ(profiles[2]->f_hauteur, 0.5f);
    EXPECT_NEAR(profiles[3]->f_hauteur, 1.02f, 1e-6);
}

TEST_F(SelectedSail, UnknownSailOrMarginsCoveringTheLuffChangeNothingThere) {
    // An identifier not in the library returns nothing to report and leaves every profile as it
    // was.
    EXPECT_TRUE(tv::ApplySelectedSailStripeHeights(library, settings, "Jib", "Main", profiles).empty());
    EXPECT_FLOAT_EQ(profiles[0]->f_hauteur, 0.5f);

    library[0].f_Measurements_TackMargin = 15.0f;  // 15 + 0.5 = the anchors' distance
    library[0].f_Measurements_HeadMargin = 0.5f;
    // With the margins totalling the full span, only the head anchor is skipped, and S25 still
    // gets its 0.25.
    const auto skipped = tv::ApplySelectedSailStripeHeights(library, settings, "M1", "Main", profiles);
    EXPECT_EQ(skipped, (std::vector<std::string>{"HeadAnc"}));
    EXPECT_FLOAT_EQ(profiles[0]->f_hauteur, 0.25f);
    EXPECT_FLOAT_EQ(profiles[1]->f_hauteur, 0.5f);

    // Settings with no category give no anchors, so the head anchor is reported while the other
    // stripes are still applied.
    t_TWPicking3DSettings noCategory;
    EXPECT_EQ(tv::ApplySelectedSailStripeHeights(library, noCategory, "M1", "", profiles),
              (std::vector<std::string>{"HeadAnc"}));
}

}  // namespace
