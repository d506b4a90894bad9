/*
 * Tests glDessiner for planar and spatial polylines by drawing on the fixture's frame and checking
 * which pixels come out lit. The fixture's f_gl reads the frame back, and pixel picks one RGBA
 * value from it. The last test uses record instead, which captures what a drawing lambda emits
 * under GL_2D or GL_3D. countLines counts the segments, and each entry's values hold one segment's
 * two end points.
 */
#include "geometry/gl/polygon_drawing.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "geometry/gl/tests/gl_drawing_fixture.h"

namespace tv::test {
namespace {

using PolygonDrawingTest = GlDrawingTest;

// Thresholds rather than exact values, so a slightly blended line pixel such as (250, 10, 10)
// still counts; alpha is ignored.
bool isRed(const std::array<std::uint8_t, 4>& p) {
    return p[0] > 200 && p[1] < 50 && p[2] < 50;
}
// Exact zero on RGB, so any faint coverage counts as lit.
bool isBlack(const std::array<std::uint8_t, 4>& p) {
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
}

// Outline of the square with pixel-centre corners (10, 10) and (50, 50): the
// 160 pixels of its edges, nothing off them.
TEST_F(PolygonDrawingTest, RedSquareOutlineLightsItsEdgePixelsOnly) {
    t_polygone_2d square;
    // Half-pixel coordinates put the corners on pixel centres, so each edge covers 41 pixels from
    // 10 to 50. Four edges give 4 * 41 - 4 = 160 distinct pixels. The repeated first point closes
    // the outline.
    for (const t_vect2& p : {t_vect2{10.5f, 10.5f}, t_vect2{50.5f, 10.5f}, t_vect2{50.5f, 50.5f},
                             t_vect2{10.5f, 50.5f}, t_vect2{10.5f, 10.5f}}) {
        square.Ajouter(p);
    }
    glColor3f(1.0f, 0.0f, 0.0f);
    glDessiner(square);
    const auto pixels = f_gl->readPixels();

    int lit = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const auto px = f_gl->pixel(pixels, x, y);
            const bool inSpan = x >= 10 && x <= 50 && y >= 10 && y <= 50;
            const bool onOutline = inSpan && (x == 10 || x == 50 || y == 10 || y == 50);
            // Distance in pixels to the outline (Chebyshev).
            const int dx = std::min(std::abs(x - 10), std::abs(x - 50));
            const int dy = std::min(std::abs(y - 10), std::abs(y - 50));
            // How far the pixel lies outside the square's span, 0 inside it: (5, 30) gives 10 - 5
            // = 5.
            const int outside = std::max({10 - x, x - 50, 10 - y, y - 50, 0});
            // Inside the span this is the distance to the nearest edge line: (30, 12) has dx = 20,
            // dy = 2 and gives 2.
            const int far = inSpan ? std::min(dx, dy) : outside;
            // Where two edges meet, the rasteriser's end-point rule may leave
            // the shared pixel to either edge or, on some drivers, to none.
            const bool corner = (x == 10 || x == 50) && (y == 10 || y == 50);
            // Pixels one step off the outline, and corners, are left unchecked, since line
            // rasterisation may spread there.
            if (onOutline && !corner) {
                EXPECT_TRUE(isRed(px)) << "outline pixel (" << x << ", " << y << ") not lit";
            } else if (far > 1) {
                EXPECT_TRUE(isBlack(px)) << "pixel (" << x << ", " << y << ") lit far from the outline";
            }
            // Counts every non-black pixel, so a stray pixel next to the outline also raises the
            // count.
            lit += isBlack(px) ? 0 : 1;
        }
    }
    // 160 is exact coverage; 156 allows all four corners to be dropped, and no more than that.
    EXPECT_GE(lit, 156);
    EXPECT_LE(lit, 160);
}

// A slanted triangle in 3D (depth within the clip range): each edge's middle
// pixel is lit and nothing lies more than a pixel off the three edges.
TEST_F(PolygonDrawingTest, Slanted3dTriangleStaysOnItsEdges) {
    // Depths stay within [-0.5, 0.5], so no vertex is clipped, and x and y sit on pixel centres.
    const t_vect3 a{5.5f, 8.5f, 0.5f};
    const t_vect3 b{58.5f, 20.5f, -0.5f};
    const t_vect3 c{30.5f, 56.5f, 0.0f};
    t_polygone_3d sort;
    for (const t_vect3& p : {a, b, c, a}) {
        sort.ajouter(p);
    }
    glColor3f(1.0f, 0.0f, 0.0f);
    glDessiner(sort);
    const auto pixels = f_gl->readPixels();

    // Planar distance from a point to a segment. The projection parameter t is clamped to [0, 1],
    // so points beyond an end are measured to that end point.
    const auto distToSegment = [](float px, float py, const t_vect3& p, const t_vect3& q) {
        const float ux = q[0] - p[0];
        const float uy = q[1] - p[1];
        float t = ((px - p[0]) * ux + (py - p[1]) * uy) / (ux * ux + uy * uy);
        t = std::clamp(t, 0.0f, 1.0f);
        const float ex = p[0] + t * ux - px;
        const float ey = p[1] + t * uy - py;
        return std::sqrt(ex * ex + ey * ey);
    };
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float cx = static_cast<float>(x) + 0.5f;
            const float cy = static_cast<float>(y) + 0.5f;
            const float d = std::min(
                {distToSegment(cx, cy, a, b), distToSegment(cx, cy, b, c), distToSegment(cx, cy, c, a)});
            // A 1.5 margin allows a pixel of spread plus the diagonal step of slanted lines.
            if (d > 1.5f) {
                EXPECT_TRUE(isBlack(f_gl->pixel(pixels, x, y)))
                    << "pixel (" << x << ", " << y << ") off the edges";
            }
        }
    }
    for (const auto& [p, q] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
        // Truncated midpoint: for a and b, (5.5 + 58.5) / 2 = 32 and (8.5 + 20.5) / 2 = 14.5,
        // which gives (32, 14). A 3 x 3 neighbourhood around it is then searched.
        const int mx = static_cast<int>((p[0] + q[0]) / 2.0f);
        const int my = static_cast<int>((p[1] + q[1]) / 2.0f);
        bool near = false;
        for (int oy = -1; oy <= 1; ++oy) {
            for (int ox = -1; ox <= 1; ++ox) {
                near = near || isRed(f_gl->pixel(pixels, mx + ox, my + oy));
            }
        }
        EXPECT_TRUE(near) << "no lit pixel at the middle of an edge near (" << mx << ", " << my << ")";
    }
}

// One strip per call: n points give n - 1 segments, in order, through the
// given coordinates; an empty polygon draws nothing.
TEST_F(PolygonDrawingTest, LineStripSegmentsFollowThePoints) {
    // 0 and 1 points must draw nothing; 2, 5 and 33 give 1, 4 and 32 segments.
    for (const int n : {0, 1, 2, 5, 33}) {
        t_polygone_2d poly2;
        t_polygone_3d poly3;
        for (int i = 0; i < n; ++i) {
            // y cycles through 2, 3 and 4, so consecutive points are distinct and each segment
            // changes direction.
            poly2.Ajouter(t_vect2{1.0f + static_cast<float>(i), 2.0f + static_cast<float>(i % 3)});
            poly3.ajouter(t_vect3{1.0f + static_cast<float>(i), 2.0f + static_cast<float>(i % 3), 0.0f});
        }
        const auto rec2 = record(GL_2D, [&] { glDessiner(poly2); });
        const auto rec3 = record(GL_3D, [&] { glDessiner(poly3); });
        const std::size_t expected = n > 1 ? static_cast<std::size_t>(n - 1) : 0U;
        // ASSERT stops before rec2 is indexed past its size.
        ASSERT_EQ(countLines(rec2), expected) << n << " points";
        ASSERT_EQ(countLines(rec3), expected) << n << " points";
        for (std::size_t k = 0; k < expected; ++k) {
            const auto i = static_cast<std::int32_t>(k);
            // Segment k runs from point k to point k + 1: values 0 and 1 are its start, 2 and 3
            // its end.
            EXPECT_NEAR(rec2[k].values[0], poly2[i][0], 1e-4f);
            EXPECT_NEAR(rec2[k].values[1], poly2[i][1], 1e-4f);
            EXPECT_NEAR(rec2[k].values[2], poly2[i + 1][0], 1e-4f);
            EXPECT_NEAR(rec2[k].values[3], poly2[i + 1][1], 1e-4f);
        }
    }
}

}  // namespace
}  // namespace tv::test
