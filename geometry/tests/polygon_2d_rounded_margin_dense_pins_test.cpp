// The exact outputs of the rounded margin on dense wavy outlines, pinned bit
// for bit. On these outlines (32,000 and 128,000 vertices about 1,000 units
// across, a margin of 5) the band of an edge holds hundreds of the segments
// after it: the contact search passes over most of them in runs of growing
// length, and keeps several segments per edge whose bounds cannot rule them
// out, just past the edge's end. A run or a bound that refused a segment able
// to give the contact would change these results.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "geometry/polygon_2d.h"
#include "testsupport/wavy_outline.h"

namespace {

TEST(RoundedMarginDensePins, OutputsAreUnchangedOnDenseWavyOutlines) {
    const struct {
        const char* nom;
        int sommets;
        double onde, bruit;
        bool dedans, ferme;
        std::int32_t points;
        std::uint64_t empreinte;
    } cas[] = {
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
    for (const auto& c : cas) {
        const t_polygone_2d p = tv::test::WavyOutline(c.sommets, c.bruit, 0.0, c.onde);
        const std::unique_ptr<t_polygone_2d> marge =
            p.get_polygone_marge2(5.0f, c.dedans, c.ferme, false, false, 0, 0, 0.5f, 0.1f);
        EXPECT_EQ(marge->Count(), c.points) << c.nom;
        EXPECT_EQ(tv::test::Fingerprint(*marge), c.empreinte) << c.nom;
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
        const char* nom;
        int sommets;
        double onde, bruit, decalage;
        float marge;
        bool dedans;
        std::int32_t points;
        std::uint64_t empreinte;
    } cas[] = {
        {"one-wave smooth, 128,000 vertices, margin 12", 128000, 0.0, 0.0, 0.0, 12.0f, false, 206277,
         0xf61da4fcebcbfd3eull},
        {"two-wave 100,000 units out", 32000, 15.0, 0.0, 1e5, 5.0f, false, 44828, 0xd609948a69ce1032ull},
        {"two-wave a million units out, inside", 8000, 15.0, 0.0, 1e6, 5.0f, true, 12651,
         0xf5273f3a5f1d1e34ull},
        {"noisy a million units out, margin 0.05", 32000, 0.0, 2.0, 1e6, 0.05f, false, 48086,
         0xa094da0b8ecbbcefull},
    };
    for (const auto& c : cas) {
        const t_polygone_2d p = tv::test::WavyOutline(c.sommets, c.bruit, c.decalage, c.onde);
        const std::unique_ptr<t_polygone_2d> marge =
            p.get_polygone_marge2(c.marge, c.dedans, true, false, false, 0, 0, 0.5f, 0.1f);
        EXPECT_EQ(marge->Count(), c.points) << c.nom;
        EXPECT_EQ(tv::test::Fingerprint(*marge), c.empreinte) << c.nom;
    }
}

}  // namespace
