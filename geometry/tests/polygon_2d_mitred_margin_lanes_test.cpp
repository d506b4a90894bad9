// The mitred margin refuses the segments of its contact searches by runs and
// by several segments at once, in AVX2 lanes where the processor has them
// and in scalar or SSE2 steps elsewhere. Both kinds must give the same
// margin, bit for bit: with AVX2 turned off, the other kind runs here too.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/processor_features.h"
#include "geometry/polygon_2d.h"
#include "testsupport/wavy_outline.h"

namespace {

#if defined(__x86_64__)
struct Margin {
    std::int32_t points;
    std::uint64_t empreinte;
};

Margin Measure(const t_polygone_2d& p, float marge, bool dedans, bool ferme) {
    const std::unique_ptr<t_polygone_2d> m = p.get_polygone_marge(marge, dedans, ferme);
    return {m->Count(), tv::test::Fingerprint(*m)};
}

// A comb of `dents` teeth 10 units high, each a spike of the given width.
t_polygone_2d Peigne(int dents, float largeur) {
    t_polygone_2d p;
    for (int i = 0; i < dents; ++i) {
        const float x = static_cast<float>(i) * 3.0f;
        p.Ajouter({x, 0.0f});
        p.Ajouter({x + largeur * 0.5f, 10.0f});
        p.Ajouter({x + largeur, 0.0f});
    }
    p.Ajouter({static_cast<float>(dents) * 3.0f, 0.0f});
    p.Ajouter({static_cast<float>(dents) * 3.0f, -5.0f});
    p.Ajouter({0.0f, -5.0f});
    p.Ajouter(p[0]);
    return p;
}

TEST(MitredMarginLanes, GiveTheSameMarginWithAndWithoutAvx2) {
    struct Cas {
        std::string nom;
        t_polygone_2d p;
    };
    std::vector<Cas> cas;
    // Wavy outlines dense enough for runs to be refused whole, the rolls'
    // windows included; needle combs; small random outlines, some with
    // coordinates that are not finite.
    for (const auto& [nom, onde, bruit] : {std::tuple{"two-wave", 15.0, 0.0}, std::tuple{"noisy", 0.0, 2.0},
                                           std::tuple{"one-wave", 0.0, 0.02}})
        cas.push_back({nom, tv::test::WavyOutline(6000, bruit, 0.0, onde)});
    for (const float largeur : {0.01f, 0.2f, 2.9f})
        cas.push_back({"comb " + std::to_string(largeur), Peigne(40, largeur)});
    std::mt19937 alea(5);
    std::uniform_real_distribution<float> u(-100.0f, 100.0f);
    for (int k = 0; k < 20; ++k) {
        t_polygone_2d p;
        const int n = 20 + 7 * k;
        for (int i = 0; i < n; ++i) p.Ajouter({u(alea), u(alea)});
        if (k % 5 == 4) p.Ajouter({NAN, u(alea)});
        p.Ajouter(p[0]);
        cas.push_back({"random " + std::to_string(k), p});
    }
    std::vector<Margin> avec;
    for (const Cas& c : cas)
        for (const float marge : {2.0f, 5.0f})
            for (const bool dedans : {false, true}) avec.push_back(Measure(c.p, marge, dedans, true));
    const tv::Avx2TurnedOff sansAvx2;
    std::size_t i = 0;
    for (const Cas& c : cas)
        for (const float marge : {2.0f, 5.0f})
            for (const bool dedans : {false, true}) {
                const Margin m = Measure(c.p, marge, dedans, true);
                EXPECT_EQ(m.points, avec[i].points) << c.nom << " margin " << marge << " inside " << dedans;
                EXPECT_EQ(m.empreinte, avec[i].empreinte)
                    << c.nom << " margin " << marge << " inside " << dedans;
                ++i;
            }
}
#endif

}  // namespace
