// The exact outputs of the mitred margin on dense wavy outlines, pinned bit
// for bit. On these outlines (32,000 vertices about 1,000 units across, a
// margin of 5) the disk's reach covers the whole window of segments a
// contact search looks at, so the searches refuse segments by their bounds
// rather than by the frames of the segments: a bound that refused a segment
// able to give the contact would change these results. Also on combs of
// needle-thin teeth, where contacts come almost head-on.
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

// A comb of 40 teeth 10 units high, each a spike of the given width on a
// base 5 units deep: the margin's disk slides along one side of a tooth and
// meets the other side coming back almost head-on.
t_polygone_2d Peigne(float largeur) {
    t_polygone_2d p;
    constexpr int kDents = 40;
    for (int i = 0; i < kDents; ++i) {
        const float x = static_cast<float>(i) * 3.0f;
        p.Ajouter({x, 0.0f});
        p.Ajouter({x + largeur * 0.5f, 10.0f});
        p.Ajouter({x + largeur, 0.0f});
    }
    p.Ajouter({kDents * 3.0f, 0.0f});
    p.Ajouter({kDents * 3.0f, -5.0f});
    p.Ajouter({0.0f, -5.0f});
    p.Ajouter(p[0]);
    return p;
}

TEST(MitredMarginDensePins, OutputsAreUnchangedOnCombsWithNeedleTeeth) {
    const struct {
        float largeur, marge;
        bool dedans;
        std::int32_t points;
        std::uint64_t empreinte;
    } cas[] = {
        {0.01f, 0.5f, false, 86, 0xa6da9dda5d48fdcaull}, {0.01f, 0.5f, true, 45, 0x795fb04940767808ull},
        {0.01f, 2.0f, false, 28, 0xf31062b7d506dedaull}, {0.01f, 2.0f, true, 25, 0x4b9cf7b1e7c6850cull},
        {0.2f, 0.5f, false, 125, 0xe29dc5bb431ecb87ull}, {0.2f, 0.5f, true, 45, 0xb53251fdb08ef998ull},
        {0.2f, 2.0f, false, 65, 0x61882bd2214ed107ull},  {0.2f, 2.0f, true, 25, 0x686f617f16ee1a23ull},
        {2.9f, 0.5f, false, 86, 0x1b2410ff275a4b3full},  {2.9f, 0.5f, true, 125, 0xc701ee8bf05add95ull},
        {2.9f, 2.0f, false, 34, 0x5d8269da18adf546ull},  {2.9f, 2.0f, true, 45, 0xfe12210edf1f72cdull},
    };
    for (const auto& c : cas) {
        const std::unique_ptr<t_polygone_2d> marge =
            Peigne(c.largeur).get_polygone_marge(c.marge, c.dedans, true);
        EXPECT_EQ(marge->Count(), c.points) << c.largeur << " " << c.marge << " " << c.dedans;
        EXPECT_EQ(tv::test::Fingerprint(*marge), c.empreinte)
            << c.largeur << " " << c.marge << " " << c.dedans;
    }
}

}  // namespace
