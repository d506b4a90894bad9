// The exact outputs of the mitred margin on dense wavy outlines, pinned bit
// for bit. On these outlines (32,000 vertices about 1,000 units across, a
// margin of 5) the disk's reach covers the whole window of segments a
// contact search looks at, so the searches refuse segments by their bounds
// rather than by the frames of the segments: a bound that refused a segment
// able to give the contact would change these results.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "geometry/polygon_2d.h"
#include "testsupport/wavy_outline.h"

namespace {

// A closed outline of n vertices, counter-clockwise, radius 500 + 40 sin(7a)
// plus `onde` sin(61a), plus a uniform noise of +-bruit from a fixed seed:
// the outlines of the margin benchmarks.
t_polygone_2d Vague(int n, double onde, double bruit) {
    return tv::test::WavyOutline(n, bruit, 0.0, onde);
}

TEST(MitredMarginDensePins, OutputsAreUnchangedOnDenseWavyOutlines) {
    const struct {
        const char* nom;
        double onde, bruit;
        bool dedans;
        std::int32_t points;
        std::uint64_t empreinte;
    } cas[] = {
        // Hollows narrower than the disk outside, crests inside.
        {"two-wave outside", 15.0, 0.0, false, 30041, 0x9f8b4eed37cf8ab4ull},
        {"two-wave inside", 15.0, 0.0, true, 30707, 0x712c4c34ae6c6ae6ull},
        // A noise of several vertex spacings: contacts at nearly every edge.
        {"noisy outside", 0.0, 2.0, false, 5146, 0x22050a04b8de50edull},
        {"one-wave outside", 0.0, 0.02, false, 4480, 0xcfb3d7f4236fefaaull},
    };
    for (const auto& c : cas) {
        const t_polygone_2d p = Vague(32000, c.onde, c.bruit);
        const std::unique_ptr<t_polygone_2d> marge = p.get_polygone_marge(5.0f, c.dedans, true);
        EXPECT_EQ(marge->Count(), c.points) << c.nom;
        EXPECT_EQ(tv::test::Fingerprint(*marge), c.empreinte) << c.nom;
    }
}

}  // namespace
