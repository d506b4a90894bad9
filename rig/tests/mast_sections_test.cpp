// Section outlines of the tube: ellipses, raw outlines brought to Q points,
// corner-preserving resampling with mirrored half sections, the messages and
// the geometric length law.

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "foundation/user_message.h"
#include "rig/mast_element.h"
#include "testsupport/approx.h"

namespace {

using tv::test::ObjectNear;

// Installs a message hook for its lifetime and removes it on destruction, so each test sees only
// its own messages. Number counts exact matches.
class RecordedMessages {
public:
    RecordedMessages() {
        tv::SetUserMessageHook([this](const std::string& m) { messages.push_back(m); });
    }
    ~RecordedMessages() { tv::SetUserMessageHook(nullptr); }
    int Number(const std::string& text) const {
        return int(std::count(messages.begin(), messages.end(), text));
    }
    std::vector<std::string> messages;
};

// Reads one sections line; each station gets an empty outline and a resampling flag for the tests
// to fill.
t_Mat TubeWithSections(const std::string& p_sections) {
    auto p = std::make_unique<t_pMat>();
    std::string line = p_sections;
    bool continued = false;
    p->LireParamValueFromLigneFichierDES(pa_sections, line, continued);
    return t_Mat(std::move(p));
}

// Replaces outline i with the given points and leaves its resampling flag as it is.
void SetOutline(t_Mat& tube, std::int32_t i, std::initializer_list<t_vect2> p_points) {
    t_polygone_2d& c = *tube.pMat().f_listePolySections.get_element(i);
    c.vider();
    for (const t_vect2& v : p_points) c.Ajouter(v);
}

TEST(TubeSections, Ellipse) {
    t_Mat tube = TubeWithSections("sections=(0.05,0.03,0)(0,0.02,10)");
    t_liste_polygone_2d contours;
    // 37 points close the ellipse over 36 steps of 10°. Index 9 is the quarter turn at (0, b), and
    // index 36 repeats index 0.
    tube.CalculerSectionsTube(contours, 37);
    ASSERT_EQ(contours.Count(), 2);
    const t_polygone_2d& e = *contours.get_element(0);
    ASSERT_EQ(e.Count(), 37);
    EXPECT_TRUE(ObjectNear(e.get_element(0), t_vect2{0.05f, 0}, 1e-6));
    EXPECT_TRUE(ObjectNear(e.get_element(9), t_vect2{0, 0.03f}, 1e-6));
    EXPECT_EQ(e.get_element(36), e.get_element(0));
    // A zero axis puts the points on the centre, not NaN.
    const t_polygone_2d& flat = *contours.get_element(1);
    for (std::int32_t k = 0; k < flat.Count(); ++k)
        EXPECT_TRUE(std::isfinite(flat.get_element(k)[0]) && std::isfinite(flat.get_element(k)[1]));
}

TEST(TubeSections, SquareOutlineKeepsItsCorners) {
    RecordedMessages messages;
    t_Mat tube = TubeWithSections("sections=(0.05,0.03,0)(0.05,0.03,10)");
    // setSquareSections clears the resampling flags, so they are set again to force resampling.
    tube.pMat().setSquareSections();
    for (std::int32_t i = 0; i < 2; ++i) tube.pMat().f_listeRediscretiseSections.SET_valeur(i, true);
    t_liste_polygone_2d contours;
    tube.CalculerSectionsTube(contours, 37);
    const t_polygone_2d& c = *contours.get_element(0);
    ASSERT_EQ(c.Count(), 37);
    EXPECT_TRUE(ObjectNear(c.get_element(0), t_vect2{0.05f, 0}, 1e-6));
    bool rightCorner = false, leftCorner = false;
    for (std::int32_t k = 0; k < c.Count(); ++k) {
        // The exact corner points must survive resampling to 37.
        rightCorner |= c.get_element(k) == t_vect2{0.05f, 0.03f};
        leftCorner |= c.get_element(k) == t_vect2{-0.05f, 0.03f};
        // Symmetric about y = 0.
        const t_vect2 a = c.get_element(k), b = c.get_element(36 - k);
        EXPECT_NEAR(a[0], b[0], 1e-6) << k;
        EXPECT_NEAR(a[1], -b[1], 1e-6) << k;
    }
    EXPECT_TRUE(rightCorner);
    EXPECT_TRUE(leftCorner);
    EXPECT_EQ(messages.messages.size(), 0u);
}

TEST(TubeSections, RawOutlineBroughtToQ) {
    t_Mat tube = TubeWithSections("sections=(0.05,0.03,0)");
    t_polygone_2d& c = *tube.pMat().f_listePolySections.get_element(0);
    // 41 points, closed, with both side-middle points.
    for (int k = 0; k <= 40; ++k) {
        const double t = 2 * 3.14159265358979 * k / 40;
        c.Ajouter({float(0.05 * std::cos(t)), float(0.03 * std::sin(t))});
    }
    // With resampling off, the 41 raw points are still brought to the 37 the call asks for.
    tube.pMat().f_listeRediscretiseSections.SET_valeur(0, false);
    t_liste_polygone_2d contours;
    tube.CalculerSectionsTube(contours, 37);
    const t_polygone_2d& r = *contours.get_element(0);
    EXPECT_EQ(r.Count(), 37);
    bool rightMiddle = false, leftMiddle = false;
    for (std::int32_t k = 0; k < r.Count(); ++k) {
        rightMiddle |=
            std::fabs(r.get_element(k)[0] - 0.05f) < 1e-6f && std::fabs(r.get_element(k)[1]) < 1e-6f;
        leftMiddle |=
            std::fabs(r.get_element(k)[0] + 0.05f) < 1e-6f && std::fabs(r.get_element(k)[1]) < 1e-6f;
    }
    // Both side middle points, raw indexes 0 and 20, must be kept.
    EXPECT_TRUE(rightMiddle);
    EXPECT_TRUE(leftMiddle);
    EXPECT_TRUE(ObjectNear(r.get_element(0), t_vect2{0.05f, 0}, 1e-6));
}

TEST(TubeSections, HalfCutWithoutTwoCrossingsIsReported) {
    RecordedMessages messages;
    t_Mat tube = TubeWithSections("sections=(0.05,0.03,0)");
    // An outline open on its right side: the horizontal through its centre
    // meets it once.
    SetOutline(tube, 0, {{0.05f, 0.03f}, {-0.05f, 0.03f}, {-0.05f, -0.03f}, {0.05f, -0.03f}});
    t_liste_polygone_2d contours;
    tube.CalculerSectionsTube(contours, 37);
    // The message is given once, and the station still yields a contour.
    EXPECT_EQ(messages.Number("Problem with mast section data."), 1);
    EXPECT_EQ(contours.Count(), 1);
}

TEST(TubeSections, ResamplingMethodsGiveQPoints) {
    // Every resampling method from 0 to 7 must give exactly 37 finite points on both stations.
    for (int method = 0; method <= 7; ++method) {
        RecordedMessages messages;
        t_Mat tube = TubeWithSections("sections=(0.05,0.03,0)(0.04,0.02,10)");
        tube.pMat().setSquareSections();
        for (std::int32_t i = 0; i < 2; ++i) tube.pMat().f_listeRediscretiseSections.SET_valeur(i, true);
        tube.pMat().f_SectionDiscretizationMethod = method;
        t_liste_polygone_2d contours;
        tube.CalculerSectionsTube(contours, 37);
        ASSERT_EQ(contours.Count(), 2);
        for (std::int32_t i = 0; i < 2; ++i) {
            const t_polygone_2d& c = *contours.get_element(i);
            EXPECT_EQ(c.Count(), 37) << "method " << method;
            for (std::int32_t k = 0; k < c.Count(); ++k)
                EXPECT_TRUE(std::isfinite(c.get_element(k)[0]) && std::isfinite(c.get_element(k)[1]));
        }
    }
}

TEST(TubeSections, PointsPerSection) {
    const struct {
        std::int32_t halfSectionPoints, method, expected;
    } cases[] = {{19, 0, 37}, {1, 0, 37}, {2, 0, 3}, {10, 6, 19}, {0, 0, 37}};
    for (const auto& c : cases) {
        t_Mat tube = TubeWithSections("sections=(0.05,0.03,0)");
        tube.pMat().f_StructureNbPtsToDescribeHalfSection = c.halfSectionPoints;
        tube.pMat().f_SectionDiscretizationMethod = c.method;
        EXPECT_EQ(tube.SectionPointCount(), c.expected) << c.halfSectionPoints;
    }
    // From the first custom outline when no half count is given; even counts
    // lose one point with half sections.
    t_Mat tube = TubeWithSections("sections=(0.05,0.03,0)");
    tube.pMat().setSquareSections();
    tube.pMat().f_StructureNbPtsToDescribeHalfSection = 0;
    // The first custom outline has 7 points, so the count is 7. With an eighth point the even
    // count loses one and stays at 7.
    EXPECT_EQ(tube.SectionPointCount(), 7);
    tube.pMat().f_listePolySections.get_element(0)->Ajouter({0.05f, 0.01f});
    EXPECT_EQ(tube.SectionPointCount(), 7);
}

TEST(TubeSections, GeometricLaw) {
    const t_liste_reels law = LoiRepartitionGeometrique(10);
    ASSERT_EQ(law.Count(), 10);
    double sum = 0;
    for (int i = 0; i < 10; ++i) sum += law.GET_valeur(i);
    EXPECT_NEAR(sum, 1.0, 1e-6);
    // The weights never decrease and grow by 1/0.85 over the first seven. Because law[7] equals
    // law[9], the last three are equal.
    for (int i = 0; i + 1 < 10; ++i) EXPECT_LE(law.GET_valeur(i), law.GET_valeur(i + 1));
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(law.GET_valeur(i) / law.GET_valeur(i + 1), 0.85, 1e-5) << i;
    EXPECT_EQ(law.GET_valeur(7), law.GET_valeur(9));
    // Zero parts give an empty law.
    EXPECT_EQ(LoiRepartitionGeometrique(0).Count(), 0);
}

}  // namespace

namespace {

// A half-width x, half-depth y rectangle; with p_chamfer its upper right
// corner is cut (one corner more).
void Rectangle(t_Mat& tube, std::int32_t i, float x, float y, float p_chamfer) {
    // The chamfer replaces the corner (x, y) with (x, y − c) and (x − c, y), giving 8 points and
    // five corners instead of four.
    if (p_chamfer > 0)
        SetOutline(
            tube, i,
            {{x, 0}, {x, y - p_chamfer}, {x - p_chamfer, y}, {-x, y}, {-x, 0}, {-x, -y}, {x, -y}, {x, 0}});
    else
        SetOutline(tube, i, {{x, 0}, {x, y}, {-x, y}, {-x, 0}, {-x, -y}, {x, -y}, {x, 0}});
    // Marks the outline for resampling, the path these corner-count checks run through.
    tube.pMat().f_listeRediscretiseSections.SET_valeur(i, true);
}

TEST(TubeSections, DifferentCornerCountsAreReported) {
    {
        RecordedMessages messages;
        t_Mat tube = TubeWithSections("sections=(0.05,0.03,0)(0.05,0.03,10)");
        // Four corners against five give one message, and the second station is still resampled to
        // 37 points.
        Rectangle(tube, 0, 0.05f, 0.03f, 0);
        Rectangle(tube, 1, 0.05f, 0.03f, 0.01f);
        t_liste_polygone_2d contours;
        tube.CalculerSectionsTube(contours, 37);
        EXPECT_EQ(messages.Number("Section optimization problem!"), 1);
        EXPECT_EQ(contours.get_element(1)->Count(), 37);
    }
    {
        RecordedMessages messages;
        t_Mat tube = TubeWithSections("sections=(0.05,0.03,0)(0.05,0.03,5)(0.05,0.03,10)");
        Rectangle(tube, 0, 0.05f, 0.03f, 0);
        Rectangle(tube, 1, 0.05f, 0.03f, 0.01f);
        // The chamfered middle station differs from both neighbours, and the test expects two
        // messages.
        Rectangle(tube, 2, 0.05f, 0.03f, 0);
        t_liste_polygone_2d contours;
        tube.CalculerSectionsTube(contours, 37);
        EXPECT_EQ(messages.Number("Section optimization problem!"), 2);
    }
    {
        RecordedMessages messages;
        t_Mat tube = TubeWithSections("sections=(0.05,0.03,0)(0.04,0.02,10)");
        Rectangle(tube, 0, 0.05f, 0.03f, 0);
        // The same corner count at different sizes gives no message.
        Rectangle(tube, 1, 0.04f, 0.02f, 0);
        t_liste_polygone_2d contours;
        tube.CalculerSectionsTube(contours, 37);
        EXPECT_EQ(messages.messages.size(), 0u);
    }
}

}  // namespace
