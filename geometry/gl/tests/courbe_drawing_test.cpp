#include "geometry/gl/courbe_drawing.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <vector>

#include "foundation/errors.h"
#include "geometry/courbe_polyline_3d.h"
#include "geometry/courbe_two_parabola.h"
#include "geometry/gl/tests/gl_drawing_fixture.h"

namespace tv::test {
namespace {

using CurveDrawingTest = GlDrawingTest;

t_mat44 translation(float dx, float dy) {
    t_mat44 m{};
    for (int i = 0; i < 4; ++i) {
        m[static_cast<std::size_t>(i)][static_cast<std::size_t>(i)] = 1.0f;
    }
    m[0][3] = dx;
    m[1][3] = dy;
    return m;
}

// Chord from (8, 20) to (56, 20), depth upwards along a 40-unit direction, Va 0.3 with the pole at 40 %.
t_courbe_parabolik makeCurve(std::int32_t precision) {
    t_courbe_parabolik c(t_vect3{8.0f, 20.0f, 0.0f}, t_vect3{56.0f, 20.0f, 0.0f}, t_vect3{0.0f, 40.0f, 0.0f});
    c.set_vapo(0.3f, 0.4f);
    c.SetPrecisionCourbe(precision);
    return c;
}

// The curve at precision p is p segments, through its sample points moved by
// the placing matrix; the non-dimensional drawing has as many.
TEST_F(CurveDrawingTest, TwoParabolaCurveDrawsPrecisionSegments) {
    const t_mat44 m = translation(1.0f, 2.0f);
    for (const std::int32_t precision : {1, 2, 7, 50, 200}) {
        const t_courbe_parabolik c = makeCurve(precision);
        const auto rec2d = record(GL_2D, [&] { glDessiner2d(c, m); });
        const auto rec3d = record(GL_3D, [&] { glDessiner3d(c, m); });
        const auto recAdim = record(GL_2D, [&] { glDessiner2d_adim(c); });
        const auto recScale = record(GL_2D, [&] { glDessiner2d_echelle(c, m, 1.0f); });
        const auto n = static_cast<std::size_t>(precision);
        ASSERT_EQ(countLines(rec2d), n) << "precision " << precision;
        ASSERT_EQ(countLines(rec3d), n) << "precision " << precision;
        ASSERT_EQ(countLines(recAdim), n) << "precision " << precision;
        ASSERT_EQ(countLines(recScale), n) << "precision " << precision;

        const t_polygone_3d& poly = c.Polygone3d();
        for (std::size_t k = 0; k < n; ++k) {
            const t_vect3 p = poly[static_cast<std::int32_t>(k)];
            EXPECT_NEAR(rec2d[k].values[0], p[0] + 1.0f, 1e-3f);
            EXPECT_NEAR(rec2d[k].values[1], p[1] + 2.0f, 1e-3f);
            // Scale 1 draws the curve as it is.
            EXPECT_NEAR(recScale[k].values[0], rec2d[k].values[0], 1e-3f);
            EXPECT_NEAR(recScale[k].values[1], rec2d[k].values[1], 1e-3f);
        }
    }
}

// Scale 2 doubles each point's distance from the chord and keeps its foot.
TEST_F(CurveDrawingTest, ScaledDrawingExaggeratesTheDepth) {
    const t_courbe_parabolik c = makeCurve(16);
    const t_mat44 m = translation(0.0f, 0.0f);
    const auto plain = record(GL_2D, [&] { glDessiner2d(c, m); });
    const auto deep = record(GL_2D, [&] { glDessiner2d_echelle(c, m, 2.0f); });
    ASSERT_EQ(plain.size(), deep.size());
    float deepest = 0.0f;
    for (std::size_t k = 0; k < plain.size(); ++k) {
        EXPECT_NEAR(deep[k].values[0], plain[k].values[0], 1e-3f);
        EXPECT_NEAR(deep[k].values[1] - 20.0f, 2.0f * (plain[k].values[1] - 20.0f), 1e-3f);
        deepest = std::max(deepest, plain[k].values[1] - 20.0f);
    }
    EXPECT_GT(deepest, 1.0f);  // the curve has depth to exaggerate
}

struct ControlPointCase {
    t_dessin drawing;
    std::int32_t select;
    std::vector<std::array<float, 3>> colours;  // in drawing order
};

// Which control points are drawn, in which colours, for each drawing mode.
TEST_F(CurveDrawingTest, ControlPointsFollowTheDrawingMode) {
    const t_courbe_parabolik c = makeCurve(20);
    const t_mat44 m = translation(0.0f, 0.0f);
    const std::array<float, 3> white{1, 1, 1};
    const std::array<float, 3> pole{0, 0, 1};
    const std::array<float, 3> poleSelected{0, 1, 1};
    const std::array<float, 3> blue{0, 0, 1};
    const std::vector<ControlPointCase> cases = {
        {tout, -1, {white, pole, blue}},           {tout, 11, {white, poleSelected, blue}},
        {tout, 10, {white, pole, blue}},           {pas_ext, -1, {pole}},
        {pas_ext_2, 11, {white, poleSelected}},    {pas_points, 11, {}},
        {que_les_autres, -1, {white, pole, blue}}, {pas_les_autres, -1, {white, pole, blue}},
    };
    for (const auto& tc : cases) {
        for (const bool adim : {false, true}) {
            const auto rec = record(GL_3D_COLOR, [&] {
                if (adim) {
                    glDessinerPoints_vuePlan_adim(c, 10, tc.drawing, tc.select);
                } else {
                    glDessinerPoints_vuePlan(c, m, 10, tc.drawing, tc.select);
                }
            });
            ASSERT_EQ(rec.size(), tc.colours.size()) << "mode " << int(tc.drawing) << (adim ? " adim" : "");
            for (std::size_t k = 0; k < rec.size(); ++k) {
                EXPECT_EQ(rec[k].token, static_cast<GLfloat>(GL_POINT_TOKEN));
                for (std::size_t j = 0; j < 3; ++j) {
                    EXPECT_FLOAT_EQ(rec[k].values[3 + j], tc.colours[k][j])
                        << "mode " << int(tc.drawing) << " point " << k;
                }
            }
        }
    }
}

// Positions: the chord ends and the pole, placed by the matrix; unplaced in
// non-dimensional coordinates, the pole at (Po, Va).
TEST_F(CurveDrawingTest, ControlPointPositions) {
    const t_courbe_parabolik c = makeCurve(20);
    const t_mat44 m = translation(2.0f, -3.0f);
    const auto placed = record(GL_2D, [&] { glDessinerPoints_vuePlan(c, m, 0, tout, -1); });
    const t_vect3 p = c.Creux_to_point(c.Po(), c.Va());
    const std::vector<std::array<float, 2>> expected = {
        {10.0f, 17.0f}, {p[0] + 2.0f, p[1] - 3.0f}, {58.0f, 17.0f}};
    ASSERT_EQ(placed.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_NEAR(placed[k].values[0], expected[k][0], 1e-3f);
        EXPECT_NEAR(placed[k].values[1], expected[k][1], 1e-3f);
    }
    // Window coordinates of a 64-pixel ortho: scale the unit values up to see them.
    glMatrixMode(GL_MODELVIEW);
    glScalef(10.0f, 10.0f, 1.0f);
    const auto adim = record(GL_2D, [&] { glDessinerPoints_vuePlan_adim(c, 0, tout, -1); });
    ASSERT_EQ(adim.size(), 3U);
    EXPECT_NEAR(adim[0].values[0], 0.0f, 1e-3f);
    EXPECT_NEAR(adim[1].values[0], 4.0f, 1e-3f);
    EXPECT_NEAR(adim[1].values[1], 3.0f, 1e-3f);
    EXPECT_NEAR(adim[2].values[0], 10.0f, 1e-3f);
}

// Only the two-parabola curve has control points to draw.
TEST_F(CurveDrawingTest, ControlPointsOfOtherCurvesAreAbstract) {
    const t_mat44 m = translation(0.0f, 0.0f);
    t_courbe_polyline3dNonPlane other(t_vect3{0, 0, 0}, t_vect3{1, 0, 0}, t_vect3{0, 1, 0});
    EXPECT_THROW(glDessinerPoints_vuePlan(other, m, 0, tout, -1), EAbstractError);
    EXPECT_THROW(glDessinerPoints_vuePlan_adim(other, 0, tout, -1), EAbstractError);
}

}  // namespace
}  // namespace tv::test
