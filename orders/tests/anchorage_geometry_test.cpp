// The sail-corner anchorage record (description list written and read), the
// rail polylines and the tack, head and clew anchorage routines.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/vector_geometry.h"
#include "geometry/polygon_3d.h"
#include "orders/anchorage_geometry.h"
#include "rig/element_rig.h"
#include "testsupport/approx.h"
#include "testsupport/fuzz_replay.h"

// The fuzz entry point whose seed corpus the last test replays.
int tv_fuzz_anchorage_description(const uint8_t* data, size_t size);

namespace {

using tv::test::ObjectNear;
constexpr float kPi = std::numbers::pi_v<float>;

// Wraps the record's description in the "description=(...)" form the reader takes, so one call
// checks a full write-then-read round trip.
t_ptri_ancrages Reread(const t_ptri_ancrages& p_source) {
    std::string line = "description=(" + p_source.GetLigneDescription() + ")";
    t_ptri_ancrages reread;
    reread.DES_InitFromLigneDescription(line);
    return reread;
}

TEST(AnchorageGeometry, DescriptionOfANewRecord) {
    const t_ptri_ancrages r;
    EXPECT_EQ(r.nom, "NewAnchorageGeometry");
    const std::string line = r.GetLigneDescription();
    // rfind at position 0 checks that the description starts with this text: empty references,
    // then the default reals and integers. The next check tests its last field.
    EXPECT_EQ(line.rfind(", , ,0.00999999977648258,0,0,0, 0, 0, 0.5, 0, ", 0), 0u) << line;
    EXPECT_EQ(line.substr(line.size() - 3), ", 0");
}

TEST(AnchorageGeometry, WriteThenReadRestoresEveryField) {
    t_ptri_ancrages r;
    r.f_RefAm = "MAST";
    r.f_RefDr = "FORESTAY";
    r.f_RefEc = "BOOM";
    r.f_RefCo = "GAFF";
    r.f_RefInterneAm = "TACK";
    r.f_RefInterneDr = "HEAD";
    r.f_RefInterneEc = "CLEW";
    r.f_RefInterneCo = "PEAK";
    r.f_RefSupport = "SUPPORT";
    r.f_longueur_corne = 1.25f;
    r.f_angle_corne = 0.3f;
    r.f_twist_corne = -0.2f;
    r.f_marge_Amure = 0.1f;
    r.f_marge_Drisse = 0.2f;
    r.f_marge_Ecoute = 0.3f;
    r.f_dirEcoute = 0.45f;
    r.f_twistEcoute = 0.05f;
    r.f_marge_Corne = 0.4f;
    r.f_angle_marge_corne = 1.0f;
    r.f_twist_marge_corne = -1.0f;
    r.f_incidence = 0.7f;
    r.f_LuffSlidesOffset = 0.02f;
    r.f_LuffSlidesOffsetMode = 2;
    r.f_LuffSlidesRotationAxisPos = 0.03f;
    r.f_HeadSlidesOffset = 0.04f;
    r.f_HeadSlidesOffsetMode = 0;
    r.f_HeadSlidesRotationAxisPos = 0.05f;
    r.f_FootSlidesOffset = 0.06f;
    r.f_FootSlidesOffsetMode = 3;
    r.f_FootSlidesRotationAxisPos = 0.07f;
    r.f_LeechSlidesOffset = 0.08f;
    r.f_LeechSlidesOffsetMode = 1;
    r.f_LeechSlidesRotationAxisPos = 0.09f;
    r.f_ForestayTopAngle = 0.11f;
    r.f_ForestayTopTwist = 0.12f;
    r.f_ForestayBottomAngle = 0.13f;
    r.f_ForestayBottomTwist = 0.14f;
    r.f_ForSymmetricalSails = true;

    // Every field was set to a distinct non-default value, so a field written or read in the wrong
    // place would show up in the checks below.
    const t_ptri_ancrages l = Reread(r);
    for (const auto& [read, expected] :
         std::initializer_list<std::pair<std::string, std::string>>{{l.f_RefAm, "MAST"},
                                                                    {l.f_RefDr, "FORESTAY"},
                                                                    {l.f_RefEc, "BOOM"},
                                                                    {l.f_RefCo, "GAFF"},
                                                                    {l.f_RefInterneAm, "TACK"},
                                                                    {l.f_RefInterneDr, "HEAD"},
                                                                    {l.f_RefInterneEc, "CLEW"},
                                                                    {l.f_RefInterneCo, "PEAK"},
                                                                    {l.f_RefSupport, "SUPPORT"}})
        EXPECT_EQ(read, expected);
    const std::pair<float, float> reels[] = {
        {l.f_longueur_corne, r.f_longueur_corne},
        {l.f_marge_Amure, r.f_marge_Amure},
        {l.f_marge_Drisse, r.f_marge_Drisse},
        {l.f_marge_Ecoute, r.f_marge_Ecoute},
        {l.f_dirEcoute, r.f_dirEcoute},
        {l.f_marge_Corne, r.f_marge_Corne},
        {l.f_LuffSlidesOffset, r.f_LuffSlidesOffset},
        {l.f_LuffSlidesRotationAxisPos, r.f_LuffSlidesRotationAxisPos},
        {l.f_HeadSlidesOffset, r.f_HeadSlidesOffset},
        {l.f_HeadSlidesRotationAxisPos, r.f_HeadSlidesRotationAxisPos},
        {l.f_FootSlidesOffset, r.f_FootSlidesOffset},
        {l.f_FootSlidesRotationAxisPos, r.f_FootSlidesRotationAxisPos},
        {l.f_LeechSlidesOffset, r.f_LeechSlidesOffset},
        {l.f_LeechSlidesRotationAxisPos, r.f_LeechSlidesRotationAxisPos},
    };
    // Lengths and margins survive the round trip exactly.
    for (const auto& [read, expected] : reels) EXPECT_EQ(read, expected);
    const std::pair<float, float> angles[] = {
        {l.f_angle_corne, r.f_angle_corne},
        {l.f_twist_corne, r.f_twist_corne},
        {l.f_twistEcoute, r.f_twistEcoute},
        {l.f_angle_marge_corne, r.f_angle_marge_corne},
        {l.f_twist_marge_corne, r.f_twist_marge_corne},
        {l.f_incidence, r.f_incidence},
        {l.f_ForestayTopAngle, r.f_ForestayTopAngle},
        {l.f_ForestayTopTwist, r.f_ForestayTopTwist},
        {l.f_ForestayBottomAngle, r.f_ForestayBottomAngle},
        {l.f_ForestayBottomTwist, r.f_ForestayBottomTwist},
    };
    // Angles are compared only within 1e-6, because the description holds them in degrees and the
    // reader converts them back to radians.
    for (const auto& [read, expected] : angles) EXPECT_NEAR(read, expected, 1e-6);
    EXPECT_EQ(l.f_LuffSlidesOffsetMode, 2);
    EXPECT_EQ(l.f_HeadSlidesOffsetMode, 0);
    EXPECT_EQ(l.f_FootSlidesOffsetMode, 3);
    EXPECT_EQ(l.f_LeechSlidesOffsetMode, 1);
    EXPECT_TRUE(l.f_ForSymmetricalSails);
}

TEST(AnchorageGeometry, ReadingRules) {
    // Text before the first "(" is dropped, element references are
    // upper-cased and trimmed, degrees become radians, and a list cut after
    // the gaff references gives slide modes 1.
    std::string line =
        "description=( mast , forestay, boom,1.5,90,0,0, 0, 0, 0.5, 0, head , b, c, 0, sup, "
        "0, 0, 0, 0, gaff , peak)";
    t_ptri_ancrages r;
    r.DES_InitFromLigneDescription(line);
    EXPECT_EQ(r.f_RefAm, "MAST");
    EXPECT_EQ(r.f_RefDr, "FORESTAY");
    EXPECT_EQ(r.f_RefInterneAm, "HEAD ");  // internal references are not trimmed
    EXPECT_EQ(r.f_RefCo, "GAFF");
    EXPECT_EQ(r.f_RefInterneCo, "PEAK");
    // The 90 in the gaff-angle position reads back as pi/2 radians.
    EXPECT_NEAR(r.f_angle_corne, kPi / 2, 1e-6);
    EXPECT_EQ(r.f_LuffSlidesOffsetMode, 1);
    EXPECT_EQ(r.f_HeadSlidesOffsetMode, 1);
    EXPECT_EQ(r.f_FootSlidesOffsetMode, 1);
    EXPECT_EQ(r.f_LeechSlidesOffsetMode, 1);
    // Values absent from the cut line read as 0 and false.
    EXPECT_EQ(r.f_marge_Corne, 0.0f);
    EXPECT_FALSE(r.f_ForSymmetricalSails);
}

// References that hold the description's own separators would shift every later value. The writer
// replaces ',' '=' and ';' with '_' and parentheses with braces, and the checks that follow show
// the later fields still in place.
TEST(AnchorageGeometry, ReferencesCannotShiftLaterValues) {
    t_ptri_ancrages r;
    r.f_RefAm = "MAST, PORT";
    r.f_RefSupport = "A=B;(C)";
    r.f_marge_Ecoute = 0.25f;
    r.f_LeechSlidesOffset = 0.5f;
    const t_ptri_ancrages l = Reread(r);
    EXPECT_EQ(l.f_RefAm, "MAST_ PORT");
    EXPECT_EQ(l.f_RefSupport, "A_B_{C}");
    EXPECT_EQ(l.f_RefDr, "");
    EXPECT_EQ(l.f_marge_Ecoute, 0.25f);
    EXPECT_EQ(l.f_LeechSlidesOffset, 0.5f);
}

// Builds the induced-anchorage parameters of a rail: its mode, its two end points and the
// intermediate point.
t_param_ancrage_induit Rail(int p_mode, const t_vect3& P1, const t_vect3& P2, const t_vect3& Pi) {
    t_param_ancrage_induit p;
    p.modeAncrageInduit = p_mode;
    p.PtRail1 = P1;
    p.PtRail2 = P2;
    p.PtRailInter = Pi;
    return p;
}

// Mode 0 gives the single point P1, and mode 1 gives the straight segment. Arcs (mode 3) or
// parabolas (mode 2) that cannot be built from their points fall back to the two-point segment.
TEST(RailPolyline, PointSegmentAndDegenerateShapes) {
    const struct {
        int mode;
        t_vect3 P1, P2, Pi;
        int points;
    } testCase[] = {
        {0, {1, 2, 3}, {4, 5, 6}, {0, 0, 0}, 1},   {1, {1, 2, 3}, {4, 5, 6}, {0, 0, 0}, 2},
        {3, {0, 0, 0}, {0, 10, 0}, {0, 0, 0}, 2},   // middle point on the start
        {3, {0, 0, 0}, {0, 10, 0}, {0, 10, 0}, 2},  // on the end
        {3, {0, 0, 0}, {0, 10, 0}, {0, 5, 0}, 2},   // aligned
        {3, {0, 0, 0}, {0, 10, 0}, {0, 20, 0}, 2},  // aligned beyond the end
        {2, {0, 0, 0}, {0, 10, 0}, {0, 5, 0}, 2},   // parabola without depth
        {2, {1, 1, 1}, {1, 1, 1}, {0, 5, 0}, 2},    // parabola without chord
    };
    // The polyline starts with a stray point, so the exact count and the first point show that
    // CalculerPolyRail replaces its content rather than appending to it.
    for (const auto& c : testCase) {
        t_polygone_3d poly;
        poly.ajouter({9, 9, 9});
        CalculerPolyRail(poly, Rail(c.mode, c.P1, c.P2, c.Pi));
        ASSERT_EQ(poly.Count(), c.points) << c.mode;
        EXPECT_EQ(poly.premier(), c.P1);
        if (c.points == 2) {
            EXPECT_EQ(poly.dernier(), c.P2);
        }
    }
}

TEST(RailPolyline, ArcThroughThreePoints) {
    t_polygone_3d poly;
    // The three points lie on the unit circle about the origin, so every point has norm 1 and the
    // 91st point, half way along, is the top (0, 1, 0).
    CalculerPolyRail(poly, Rail(3, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}));
    ASSERT_EQ(poly.Count(), 181);  // half a circle, one segment per degree
    for (int i = 0; i < poly.Count(); ++i) EXPECT_NEAR(norme_3d(poly.get_element(i)), 1.0f, 1e-5);
    EXPECT_TRUE(ObjectNear(poly.get_element(90), t_vect3{0, 1, 0}, 1e-5));
}

TEST(RailPolyline, Parabola) {
    t_polygone_3d poly;
    // The parabola has 51 points, with the intermediate point at index 25, half way along, so the
    // curve passes through it.
    CalculerPolyRail(poly, Rail(2, {0, 0, 0}, {0, 10, 0}, {1, 5, 0}));
    ASSERT_EQ(poly.Count(), 51);
    EXPECT_TRUE(ObjectNear(poly.get_element(0), t_vect3{0, 0, 0}, 1e-5));
    EXPECT_TRUE(ObjectNear(poly.get_element(25), t_vect3{1, 5, 0}, 1e-5));
    EXPECT_TRUE(ObjectNear(poly.get_element(50), t_vect3{0, 10, 0}, 1e-5));
}

TEST(SailAnchorages, TackHeadAndClew) {
    const t_vect3 A{0, 0, 0}, H{0, 0, 10}, E{4, 0, 0}, X{0, 0, 0};
    t_ptri_ancrages p;
    t_vect3 T, D, u, T0, D0, D2;
    // With no margins and no offset, the tack and head stay on A and H, and u is the unit luff
    // direction.
    CalculerAncragesAmureDrisse(A, H, E, X, p, T, D, u, T0, D0, D2);
    EXPECT_TRUE(ObjectNear(T, A, 1e-6));
    EXPECT_TRUE(ObjectNear(D, H, 1e-6));
    EXPECT_TRUE(ObjectNear(u, t_vect3{0, 0, 1}));

    p.f_marge_Amure = 0.1f;
    p.f_marge_Drisse = 0.2f;
    // The margins move the corners along the luff: the tack up by 0.1, and the head down by 0.2,
    // from 10 to 9.8.
    CalculerAncragesAmureDrisse(A, H, E, X, p, T, D, u, T0, D0, D2);
    EXPECT_TRUE(ObjectNear(T, t_vect3{0, 0, 0.1f}, 1e-6));
    EXPECT_TRUE(ObjectNear(D, t_vect3{0, 0, 9.8f}, 1e-6));

    // The luff slide offset moves both across the luff toward the clew.
    p.f_LuffSlidesOffset = 0.05f;
    CalculerAncragesAmureDrisse(A, H, E, X, p, T, D, u, T0, D0, D2);
    // T0 keeps the tack's position before the slide offset. T and D move 0.05 along +x, the side
    // where the clew lies.
    EXPECT_TRUE(ObjectNear(T0, t_vect3{0, 0, 0.1f}, 1e-6));
    EXPECT_TRUE(ObjectNear(T, t_vect3{0.05f, 0, 0.1f}, 1e-6));
    EXPECT_TRUE(ObjectNear(D, t_vect3{0.05f, 0, 9.8f}, 1e-6));

    // The clew moves toward the middle of the luff by its margin.
    p.f_marge_Ecoute = 1.0f;
    p.f_dirEcoute = 0.5f;
    // With f_dirEcoute at 0.5 the target is the luff point half way along, (0, 0, 5). The clew
    // moves by 1, its margin, along the unit direction from E toward that point.
    const t_vect3 K = CalculerAncrageEcoute(A, H, E, A, H, {0, 0, 1}, p);
    const t_vect3 Q{0, 0, 5};
    t_vect3 dir = vecteur_3d(E, Q);
    normaliser_3d(dir);
    EXPECT_TRUE(ObjectNear(K, somme_3d(E, dir), 1e-5));
}

TEST(SailAnchorages, SymmetricSail) {
    const t_vect3 A{-2, 0, 0}, H{0, 0, 10}, E{2, 0, 0};
    t_ptri_ancrages p;
    p.f_ForSymmetricalSails = true;
    p.f_longueur_corne = 0;
    t_vect3 T, D, v, T0, D0, D2;
    // A symmetric sail with no gaff length keeps the tack and head on A and H.
    CalculerAncragesAmureDrisse(A, H, E, {}, p, T, D, v, T0, D0, D2);
    EXPECT_TRUE(ObjectNear(T, A, 1e-6));
    EXPECT_TRUE(ObjectNear(D, H, 1e-6));
    EXPECT_TRUE(ObjectNear(v, t_vect3{0, 0, 1}));
    p.f_longueur_corne = 1;  // no gaff reference: the head moves toward the tack side
    CalculerAncragesAmureDrisse(A, H, E, {}, p, T, D, v, T0, D0, D2);
    // D2 keeps the unmoved head H, while D moves 0.5 along x toward the tack at x = -2.
    EXPECT_TRUE(ObjectNear(D, t_vect3{-0.5f, 0, 10}, 1e-6));
    EXPECT_TRUE(ObjectNear(D2, H, 1e-6));
}

TEST(AnchorageDescriptionFuzz, SeedCorpusReplays) {
    // Requires the corpus replay to report at least five seeds.
    EXPECT_GE(tv::test::ReplayCorpus("anchorage_description", tv_fuzz_anchorage_description), 5);
}

}  // namespace
