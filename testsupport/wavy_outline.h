#pragma once
// The outlines the margin benchmarks and the margin tests work on (wavy
// outlines, combs of needle teeth), and the fingerprint some pins keep of a
// margin.

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "geometry/polygon_2d.h"

namespace tv::test {

// A wavy closed outline of n vertices (a tracked sail outline is of this
// kind), counter-clockwise, about 1000 units across, shifted by p_dx along
// x: radius 500 + 40 sin(7a), plus p_ripple sin(61a) when a second, shorter
// wave is laid over the first (15 units make hollows narrower than a 5-unit
// disk). Each radius carries a uniform noise of +-p_noise units from a fixed
// seed, so a size gives the same outline in every run.
inline t_polygone_2d WavyOutline(int p_n, double p_noise, double p_dx = 0.0, double p_ripple = 0.0) {
    std::mt19937 alea(17);
    std::uniform_real_distribution<double> noise(-p_noise, p_noise);
    t_polygone_2d p;
    const double pi = std::acos(-1.0);
    for (int i = 0; i < p_n; ++i) {
        const double a = 2 * pi * i / p_n;
        const double r = 500.0 + 40.0 * std::sin(7 * a) + p_ripple * std::sin(61 * a) + noise(alea);
        p.Ajouter({static_cast<float>(p_dx + r * std::cos(a)), static_cast<float>(r * std::sin(a))});
    }
    p.Ajouter(p[0]);
    return p;
}

// A closed comb of `teeth` teeth 10 units high, 3 units apart, each a spike
// of the given width, on a base 5 units deep: a margin's disk slides along
// one side of a tooth and meets the other side coming back almost head-on.
inline t_polygone_2d NeedleComb(int teeth, float width) {
    t_polygone_2d p;
    for (int i = 0; i < teeth; ++i) {
        const float x = static_cast<float>(i) * 3.0f;
        p.Ajouter({x, 0.0f});
        p.Ajouter({x + width * 0.5f, 10.0f});
        p.Ajouter({x + width, 0.0f});
    }
    p.Ajouter({static_cast<float>(teeth) * 3.0f, 0.0f});
    p.Ajouter({static_cast<float>(teeth) * 3.0f, -5.0f});
    p.Ajouter({0.0f, -5.0f});
    p.Ajouter(p[0]);
    return p;
}

// FNV-1a over the bit patterns of the coordinates, one 32-bit word at a
// time: two outlines have the same fingerprint only if every coordinate has
// the same bits (barring a collision).
inline std::uint64_t Fingerprint(const t_polygone_2d& p) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::int32_t i = 0; i < p.Count(); ++i)
        for (const float x : p[i]) {
            h ^= std::bit_cast<std::uint32_t>(x);
            h *= 1099511628211ull;
        }
    return h;
}

}  // namespace tv::test
