/*
 * Checks the computations behind the vertical-evolution chart without any window. It covers the
 * scale factor chosen by the tilt slider's position, how each 3D point becomes a curve point
 * relative to the first one, and the shear that puts a curve's last point over its first. It also
 * covers the curves built from a study's profiles and tack settings. BuildVerticalEvolution puts
 * the tack anchor and tack point first and then the profiles in height order, and only profiles
 * with at least two 3D points add a tilt point. The label helpers then read those tilt points and
 * the tilt curve.
 */
#include "picking/vertical_evolution.h"

#include <gtest/gtest.h>

#include <memory>

#include "picking/boat_settings.h"
#include "picking/measurement_tool_list.h"

namespace {

// Builds a profile tool with its tilt converted from degrees to radians and its 3D points added in
// the given order.
std::unique_ptr<t_outilMesure> Profile(const std::string& name, float height, float tiltDeg,
                                       std::initializer_list<t_vect3> points) {
    auto p = std::make_unique<t_outilMesure>();
    p->f_typeOutil = t_outilMesure::type_profil;
    p->f_NomOutil = name;
    p->f_hauteur = height;
    p->f_tiltRd = tiltDeg * 3.14159265358979323846f / 180.0f;
    for (const t_vect3& v : points) p->f_Profile3D.ajouter(v);
    return p;
}

// Positions below -10 and above 10 clamp to the ends of the table: -50 gives 0.01 and 99 gives 20.
TEST(TiltScaleFactor, TableEndsAndMiddleAndClamps) {
    const struct {
        int position;
        float factor;
    } cases[] = {{-10, 0.01f}, {-7, 0.25f}, {-1, 0.95f}, {0, 1.0f},    {1, 1.1f},
                 {4, 2.0f},    {8, 7.5f},   {10, 20.0f}, {-50, 0.01f}, {99, 20.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(tv::TiltScaleFactor(c.position), c.factor) << c.position;
}

// With true the curve point is (x - ref, y), and the first call sets ref to its x: 2 sets ref, so
// 2.5 gives 0.5 and 1 gives -1.
TEST(EvolutionPoint, FirstPointSetsTheReference) {
    t_liste_vect2 curve;
    float ref = 0.0f;
    tv::AddEvolutionPoint({2.0f, 1.0f, -3.0f}, true, curve, ref);
    tv::AddEvolutionPoint({2.5f, 4.0f, 7.0f}, true, curve, ref);
    tv::AddEvolutionPoint({1.0f, 9.0f, 7.0f}, true, curve, ref);
    ASSERT_EQ(curve.Count(), 3);
    EXPECT_FLOAT_EQ(curve[0][0], 0.0f);
    EXPECT_FLOAT_EQ(curve[1][0], 0.5f);
    EXPECT_FLOAT_EQ(curve[2][0], -1.0f);
    EXPECT_FLOAT_EQ(curve[2][1], 9.0f);
    t_liste_vect2 lateral;
    float refLat = 0.0f;
    // With false the z coordinate is used instead: -3 sets the reference, so -1 gives 2.
    tv::AddEvolutionPoint({2.0f, 1.0f, -3.0f}, false, lateral, refLat);
    tv::AddEvolutionPoint({2.0f, 2.0f, -1.0f}, false, lateral, refLat);
    EXPECT_FLOAT_EQ(lateral[1][0], 2.0f);
}

// Each point's x moves back by the ends' offset times its share of the height. Here the offset is
// 2, so the middle point, at height 5 of 10, moves by 1 and the last point by 2.
TEST(RealignCurveEnds, ShearsTheLastPointOntoTheFirst) {
    t_liste_vect2 c;
    c.Ajouter({1.0f, 0.0f});
    c.Ajouter({2.0f, 5.0f});
    c.Ajouter({3.0f, 10.0f});
    EXPECT_TRUE(tv::RealignCurveEnds(c));
    EXPECT_FLOAT_EQ(c[0][0], 1.0f);
    EXPECT_FLOAT_EQ(c[1][0], 1.0f);
    EXPECT_FLOAT_EQ(c[2][0], 1.0f);
    EXPECT_FLOAT_EQ(c[2][1], 10.0f);
}

// With both ends at the same height there is no height to share the offset over, so the call
// returns false and leaves every point where it was. A single point returns true.
TEST(RealignCurveEnds, EndsAtTheSameHeightLeaveTheCurveAsItWas) {
    t_liste_vect2 c;
    c.Ajouter({0.0f, 3.0f});
    c.Ajouter({0.4f, 5.0f});
    c.Ajouter({1.0f, 3.0f});
    EXPECT_FALSE(tv::RealignCurveEnds(c));
    EXPECT_FLOAT_EQ(c[1][0], 0.4f);
    EXPECT_FLOAT_EQ(c[2][0], 1.0f);
    t_liste_vect2 one;
    one.Ajouter({1.0f, 1.0f});
    EXPECT_TRUE(tv::RealignCurveEnds(one));
}

struct EvolutionFixture : ::testing::Test {
    t_TWPicking3DSettings settings;
    t_outilMesureList profiles;
    void SetUp() override {
        // The anchor's x of 0.5 and z of 0.1 become the references of the two luff curves.
        settings.f_SailTackAncPosFinal = {0.5f, 0.8f, 0.1f};
        settings.f_SailTackPtPosFinal = {0.6f, 1.0f, 0.2f};
        // Out of height order on purpose; one profile has a single 3D point.
        profiles.ajouter(Profile("Top", 0.8f, -3.0f, {{0.9f, 12.0f, 0.5f}, {3.0f, 12.0f, 1.0f}}));
        profiles.ajouter(Profile("Low", 0.2f, 5.0f, {{0.7f, 4.0f, 0.3f}, {4.0f, 4.0f, 1.5f}}));
        profiles.ajouter(Profile("Single", 0.5f, 1.0f, {{0.8f, 8.0f, 0.4f}}));
        // A profile with no points and no name adds nothing to any curve.
        profiles.ajouter(Profile("", 0.6f, 2.0f, {}));
    }
};

TEST_F(EvolutionFixture, CurvesFromBottomToTopWithTheTackFirst) {
    const auto c = tv::BuildVerticalEvolution(profiles, settings, 1.0f, false);
    // The x values are traced as the anchor 0.5 - 0.5 = 0, the tack point 0.6 - 0.5 = 0.1 and
    // Low's first point 0.7 - 0.5 = 0.2.
    ASSERT_EQ(c.luffLong.Count(), 5);  // tack anchor, tack point, Low, Single, Top
    EXPECT_FLOAT_EQ(c.luffLong[0][0], 0.0f);
    EXPECT_NEAR(c.luffLong[1][0], 0.1f, 1e-6);
    EXPECT_NEAR(c.luffLong[2][0], 0.2f, 1e-6);
    EXPECT_FLOAT_EQ(c.luffLong[3][1], 8.0f);
    // Top's first z of 0.5 minus the anchor's 0.1.
    EXPECT_NEAR(c.luffLat[4][0], 0.4f, 1e-6);
    ASSERT_EQ(c.tiltPoints.size(), 2u);  // the single-point profile has no tilt
    EXPECT_EQ(c.tiltPoints[0].name, "Low");
    EXPECT_EQ(c.tiltPoints[1].name, "Top");
    // Factor 1 leaves Low's 5 degrees unchanged.
    EXPECT_NEAR(c.tilt[0][0], 5.0f, 1e-4);
}

TEST_F(EvolutionFixture, ScaledTiltKeepsTheTrueTiltInItsLabel) {
    const auto c = tv::BuildVerticalEvolution(profiles, settings, tv::TiltScaleFactor(-10), false);
    EXPECT_NEAR(c.tilt[0][0], 0.05f, 1e-6);
    // The label keeps the true angle; only the curve is scaled by 0.01.
    EXPECT_EQ(tv::TiltLabel(c.tiltPoints[0]), "Low: 5.00\u00B0");
    EXPECT_EQ(tv::TiltLabel(c.tiltPoints[1]), "Top: -3.00\u00B0");
    EXPECT_TRUE(tv::TiltLabelsOnTheRight(c.tilt));  // mean of 0.05 and -0.03
}

TEST_F(EvolutionFixture, RealignedLuffCurvesEndOnTheirFirstPoint) {
    const auto c = tv::BuildVerticalEvolution(profiles, settings, 1.0f, true);
    // Realigning shears each luff curve so that its last point takes the anchor's x, which is 0 on
    // both curves.
    EXPECT_TRUE(c.luffLongRealigned);
    EXPECT_NEAR(c.luffLong[c.luffLong.Count() - 1][0], 0.0f, 1e-5);
    EXPECT_NEAR(c.luffLat[c.luffLat.Count() - 1][0], 0.0f, 1e-5);
}

TEST(VerticalEvolution, NoProfileGivesTheTackAnchorAndTackPointOnly) {
    t_TWPicking3DSettings settings;
    settings.f_SailTackAncPosFinal = {1.0f, 0.5f, 2.0f};
    settings.f_SailTackPtPosFinal = {1.3f, 0.9f, 1.5f};
    t_outilMesureList none;
    const auto c = tv::BuildVerticalEvolution(none, settings, 1.0f, false);
    ASSERT_EQ(c.luffLong.Count(), 2);
    EXPECT_FLOAT_EQ(c.luffLong[0][0], 0.0f);
    // Tack point minus anchor gives 1.3 - 1.0 = 0.3 along x and 1.5 - 2.0 = -0.5 along z.
    EXPECT_NEAR(c.luffLong[1][0], 0.3f, 1e-6);
    EXPECT_NEAR(c.luffLat[1][0], -0.5f, 1e-6);
    EXPECT_EQ(c.tilt.Count(), 0);
    // An empty tilt curve puts the labels on the left.
    EXPECT_FALSE(tv::TiltLabelsOnTheRight(c.tilt));
}

}  // namespace
