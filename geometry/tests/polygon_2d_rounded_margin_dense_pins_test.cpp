// The exact outputs of the rounded margin on dense wavy outlines, pinned bit
// for bit. On these outlines (32,000 and 128,000 vertices about 1,000 units
// across, a margin of 5) the band of an edge holds hundreds of the segments
// after it: the contact search passes over most of them in runs of growing
// length, and keeps several segments per edge whose bounds cannot rule them
// out, just past the edge's end. A run or a bound that refused a segment able
// to give the contact would change these results.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "geometry/polygon_2d.h"
#include "testsupport/wavy_outline.h"

namespace {

TEST(RoundedMarginDensePins, OutputsAreUnchangedOnDenseWavyOutlines) {
    const struct {
        const char* name;
        int vertices;
        double ripple, noise;
        bool inside, closed;
        std::int32_t points;
        std::uint64_t fingerprint;
    } cases[] = {
        // Hollows narrower than the disk outside, crests inside, and the same
        // outline left open.
        {"two-wave outside", 32000, 15.0, 0.0, false, true, 48115, 0x59884bbd16d5ba6eull},
        {"two-wave inside", 32000, 15.0, 0.0, true, true, 47884, 0x8cc645d0a9509f64ull},
        {"two-wave open", 32000, 15.0, 0.0, false, false, 48113, 0x0c70fc6a9e19a7adull},
        // A noise of several vertex spacings: contacts far ahead at most edges.
        {"noisy outside", 32000, 0.0, 2.0, false, true, 19904, 0x6e30394122a46d6cull},
        {"one-wave outside", 32000, 0.0, 0.02, false, true, 13152, 0x3451e777b947d326ull},
        {"one-wave inside", 32000, 0.0, 0.02, true, true, 12813, 0x0a42b49a96a6ccaaull},
        // Four times denser: the walk after an edge runs through some 400
        // segments before its frame leaves the band.
        {"two-wave outside, 128,000 vertices", 128000, 15.0, 0.0, false, true, 198191, 0xda5e5a1d4d4138ffull},
        // The start search refuses some 17,000 edges in a row there, mostly
        // by a spike a segment or two away, before a disk touches nothing.
        {"noisy outside, 128,000 vertices", 128000, 0.0, 2.0, false, true, 25249, 0x3cead96ae09fd37eull},
    };
    for (const auto& c : cases) {
        const t_polygone_2d p = tv::test::WavyOutline(c.vertices, c.noise, 0.0, c.ripple);
        const std::unique_ptr<t_polygone_2d> margin =
            p.get_polygone_marge2(5.0f, c.inside, c.closed, false, false, 0, 0, 0.5f, 0.1f);
        EXPECT_EQ(margin->Count(), c.points) << c.name;
        EXPECT_EQ(tv::test::Fingerprint(*margin), c.fingerprint) << c.name;
    }
}

// Where the rounding of the contacts is as large as the vertex spacing or
// the margin itself, the travel bounds that pass segments over lie closest
// to the contacts they must not miss: a smooth outline dense enough that
// several segments past each edge's end stay within the rounding of its
// disk, and outlines far from the origin, whose coordinates are rounded to
// a few hundredths of a unit (100,000 units out) or sixteenths (a million
// out), one of them with a margin below that. Bounds taken with a twentieth
// of the rounding allowance already change each of these results.
TEST(RoundedMarginDensePins, OutputsAreUnchangedWhereRoundingIsAsLargeAsTheSpacing) {
    const struct {
        const char* name;
        int vertices;
        double ripple, noise, offset;
        float margin;
        bool inside;
        std::int32_t points;
        std::uint64_t fingerprint;
    } cases[] = {
        {"one-wave smooth, 128,000 vertices, margin 12", 128000, 0.0, 0.0, 0.0, 12.0f, false, 206277,
         0xf61da4fcebcbfd3eull},
        {"two-wave 100,000 units out", 32000, 15.0, 0.0, 1e5, 5.0f, false, 44828, 0xd609948a69ce1032ull},
        {"two-wave a million units out, inside", 8000, 15.0, 0.0, 1e6, 5.0f, true, 12651,
         0xf5273f3a5f1d1e34ull},
        {"noisy a million units out, margin 0.05", 32000, 0.0, 2.0, 1e6, 0.05f, false, 48086,
         0xa094da0b8ecbbcefull},
    };
    for (const auto& c : cases) {
        const t_polygone_2d p = tv::test::WavyOutline(c.vertices, c.noise, c.offset, c.ripple);
        const std::unique_ptr<t_polygone_2d> margin =
            p.get_polygone_marge2(c.margin, c.inside, true, false, false, 0, 0, 0.5f, 0.1f);
        EXPECT_EQ(margin->Count(), c.points) << c.name;
        EXPECT_EQ(tv::test::Fingerprint(*margin), c.fingerprint) << c.name;
    }
}

// Edges with a hundred candidates or more, whose bounds come in no order
// along the outline: a noise of several vertex spacings, with the short wave
// or not. On the last two, one point is moved out of reach: its two segments
// get no travel bound (a coordinate that is not a number) and sit among the
// candidates of the edges around them, or every bound of the outline becomes
// too coarse to order the candidates by (a coordinate near the float range).
// The candidates must be tested in the same order every time; one candidate
// lost or tested twice changes these results.
TEST(RoundedMarginDensePins, OutputsAreUnchangedWhereEdgesHaveManyCandidates) {
    constexpr float kStep = 0.0f;
    const struct {
        const char* name;
        int vertices;
        double ripple, noise;
        float margin, x;  // x: the new abscissa of point 4000, kStep to leave it
        bool inside;
        std::int32_t points;
        std::uint64_t fingerprint;
    } cases[] = {
        {"noisy, 64,000 vertices", 64000, 0.0, 2.0, 5.0f, kStep, false, 23240, 0xce3b9f14fcf6abe4ull},
        {"noisy 6 with the short wave, margin 9", 20000, 15.0, 6.0, 9.0f, kStep, false, 16264,
         0x6fe0ef736f20ed44ull},
        {"a coordinate not a number, inside", 8000, 0.0, 2.0, 5.0f, std::numeric_limits<float>::quiet_NaN(),
         true, 16526, 0xaf861225e11a1eb0ull},
        {"a coordinate of 3e38", 8000, 0.0, 2.0, 5.0f, 3e38f, false, 15692, 0x2afa99dee4fc5dceull},
    };
    for (const auto& c : cases) {
        t_polygone_2d p = tv::test::WavyOutline(c.vertices, c.noise, 0.0, c.ripple);
        if (!(c.x == kStep)) p.set_element(4000, {c.x, p[4000][1]});
        const std::unique_ptr<t_polygone_2d> margin =
            p.get_polygone_marge2(c.margin, c.inside, true, false, false, 0, 0, 0.5f, 0.1f);
        EXPECT_EQ(margin->Count(), c.points) << c.name;
        EXPECT_EQ(tv::test::Fingerprint(*margin), c.fingerprint) << c.name;
    }
}

}  // namespace
