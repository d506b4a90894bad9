#pragma once
// Closed outlines whose segments are long beside their spacing: random
// points in a square (a self-crossing tangle), a zigzag whose every tooth
// runs corner to corner of its frame, and a star of long thin spikes. A grid
// of segment frames meets them at their worst: many frames cover a large
// part of the cells.

#include <cmath>
#include <cstdint>
#include <random>

#include "geometry/polygon_2d.h"

namespace tv::test {

// n points drawn uniformly in the square [0, 1000]^2 (a fixed seed per
// call, so a size gives the same outline in every run), then the first
// point again.
inline t_polygone_2d RandomSquareOutline(int p_n, std::uint32_t p_seed = 87) {
    std::mt19937 generator(p_seed);
    // From the generator's raw output, whose sequence the standard fixes.
    const auto coordinate = [&generator] {
        return static_cast<float>(static_cast<double>(generator() % 1000000u) / 1000.0);
    };
    t_polygone_2d p;
    p.reserver(p_n + 1);
    for (int i = 0; i < p_n; ++i) {
        const float x = coordinate();
        p.Ajouter({x, coordinate()});
    }
    p.Ajouter(p[0]);
    return p;
}

// n points alternating between the bottom-left and the top-right of a
// 1000-unit square, each a little further right than the last, then the
// first point again: a zigzag of thin teeth, every segment across the square.
inline t_polygone_2d DiagonalZigzag(int p_n) {
    t_polygone_2d p;
    p.reserver(p_n + 1);
    const double step = 10.0 / p_n;
    for (int i = 0; i < p_n; ++i) {
        const double x = i * step;
        p.Ajouter(i % 2 == 0 ? t_vect2{static_cast<float>(x), 0.0f}
                             : t_vect2{static_cast<float>(1000.0 + x), 1000.0f});
    }
    p.Ajouter(p[0]);
    return p;
}

// A star of n / 2 spikes, its points alternately 10 and 500 units from the
// centre (p_dx, 0), counter-clockwise, then the first point again: a simple
// outline.
inline t_polygone_2d SpikedStar(int p_n, double p_dx = 0.0) {
    t_polygone_2d p;
    p.reserver(p_n + 1);
    const double pi = std::acos(-1.0);
    for (int i = 0; i < p_n; ++i) {
        const double a = 2 * pi * i / p_n, r = i % 2 == 0 ? 10.0 : 500.0;
        p.Ajouter({static_cast<float>(p_dx + r * std::cos(a)), static_cast<float>(r * std::sin(a))});
    }
    p.Ajouter(p[0]);
    return p;
}

}  // namespace tv::test
