// The mitred margin against its own walk with every refusal turned off: the
// plain searches below give every segment of a contact search's window the
// margin's exact contact test (contact_marge_segment with no threshold,
// contact_arrondi_sommet), keeping the walk's rules (the windows of 51
// segments, the distinct-point and neighbour tests, the tie rule of
// HeldContact), and the plain start search tests the start disk against
// every segment. Since the bounds only pass over segments on which no contact
// could be held, both must give the same margin bit for bit, with the bounds
// asked four at a time (AVX2) and two at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/circles_spheres.h"
#include "foundation/processor_features.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_2d_mitred_contacts.h"
#include "testsupport/geometry_builders.h"
#include "testsupport/outline_comparison.h"
#include "testsupport/wavy_outline.h"

namespace {

using namespace tv::margins;

constexpr double kNoThreshold = std::numeric_limits<double>::infinity();

// The contact searches of the walk without any bound: every segment of the
// window, in window order.
struct PlainSearches {
    const MitredMarginWalk& w;

    HeldContact slide(std::int32_t i, const SlideStrip& strip) const {
        HeldContact contact;
        const std::int32_t count = std::min(kSegmentsExamined, w.n());
        for (std::int32_t k = 0, j = w.next(i); k < count; ++k, j = w.next(j)) {
            const t_vect2 C = w.P[static_cast<std::size_t>(j)], D = w.P[static_cast<std::size_t>(w.next(j))];
            if (j == i || SameWithinFloatTolerance(D, strip.A) || strip.neighbour_turns_away(C, D)) continue;
            contact.offer(
                contact_marge_segment(strip, C, D, (*w.directions)[static_cast<std::size_t>(j)],
                                      (*w.lengths)[static_cast<std::size_t>(j)], true, kNoThreshold),
                j);
        }
        return contact;
    }

    HeldContact roll(std::int32_t i, const RollArc& arc, std::int32_t k0, std::int32_t count) const {
        HeldContact contact;
        for (std::int32_t k = 0, j = k0; k < count; ++k, j = w.next(j)) {
            const t_vect2 C = w.P[static_cast<std::size_t>(j)], D = w.P[static_cast<std::size_t>(w.next(j))];
            if (j == i || IsShortVector(d2(D) - d2(C))) continue;
            contact.offer(contact_arrondi_sommet(arc, C, D), j);
        }
        return contact;
    }
};

// The start: the first edge whose disk at its middle cuts none of the
// segments from each point to the previous distinct one, walking forward
// from the edge's end round to its start.
std::int32_t PlainStart(MitredMarginWalk& w) {
    const float radius = static_cast<float>(std::fabs(w.m));
    for (std::int32_t i = 0; i < w.n() - 2; ++i) {
        const D2 a = d2(w.P[static_cast<std::size_t>(i)]), b = d2(w.P[static_cast<std::size_t>(i) + 1]);
        if (IsShortVector(b - a)) continue;
        const t_vect2 M = f2((a + b) * 0.5 + unit(perp(b - a, w.S)) * std::fabs(w.m));
        bool refused = false;
        for (std::int32_t step = 0, before = i + 1, k = i + 1; step <= w.n() && !refused; ++step) {
            k = w.next(k);
            if (k == i) break;
            const t_vect2 &Pb = w.P[static_cast<std::size_t>(before)], &Pk = w.P[static_cast<std::size_t>(k)];
            if (SameWithinFloatTolerance(Pk, Pb)) continue;
            refused = segment_coupe_cercle_2d(M, Pb, Pk, radius, 0.001f);
            before = k;
        }
        if (!refused) return w.insert_start(i);
    }
    return -1;
}

// get_polygone_marge's steps, with the plain searches.
t_polygone_2d PlainMitredMargin(const t_polygone_2d& source, float marge, bool inside, bool closed) {
    t_polygone_2d result;
    std::vector<t_vect2> P = source.points();
    MitredMarginWalk w{P};
    if (w.n() < 2) return result;
    w.m = std::fabs(static_cast<double>(marge));
    if (inside) w.m = -w.m;
    if (!std::isfinite(w.m)) return result;
    if (w.m == 0.0) return source;
    w.g = closed ? w.interior_on_left(source) : true;
    w.S = (w.m > 0) != w.g;
    const std::int32_t c = PlainStart(w);
    if (c < 0) return result;
    std::vector<D2> directions(static_cast<std::size_t>(w.n()));
    std::vector<double> lengths(static_cast<std::size_t>(w.n()));
    w.take_directions(directions, lengths);
    PlainSearches searches{w};
    std::vector<t_vect2> points;
    w.walk(c, searches, points);
    for (const t_vect2& p : points) result.Ajouter(p);
    if (result.Count() > 0) {
        result.Ajouter(result.premier());
        result.retirerPointes(0.017453292f, false);
    }
    return result;
}

struct Case {
    std::string name;
    t_polygone_2d outline;
    float margin;
};

// Both margins of each case, inside and outside, closed and open, with the
// bounds in four lanes (where the processor has AVX2) and in two.
void ExpectSameAsThePlainWalk(const std::vector<Case>& cases) {
    for (const Case& c : cases)
        for (const bool inside : {false, true})
            for (const bool closed : {true, false}) {
                SCOPED_TRACE(c.name + " margin " + std::to_string(c.margin) +
                             (inside ? " inside" : " outside") + (closed ? " closed" : " open"));
                const t_polygone_2d plain = PlainMitredMargin(c.outline, c.margin, inside, closed);
                EXPECT_TRUE(
                    tv::test::SamePoints(plain, *c.outline.get_polygone_marge(c.margin, inside, closed)));
#if defined(__x86_64__)
                const tv::Avx2TurnedOff withoutAvx2;
                EXPECT_TRUE(
                    tv::test::SamePoints(plain, *c.outline.get_polygone_marge(c.margin, inside, closed)))
                    << "without AVX2";
#endif
            }
}

t_polygone_2d Moved(t_polygone_2d p, float dx, float dy) {
    for (std::int32_t i = 0; i < p.Count(); ++i) p.set_element(i, {p[i][0] + dx, p[i][1] + dy});
    return p;
}

t_polygone_2d Scaled(t_polygone_2d p, float k) {
    for (std::int32_t i = 0; i < p.Count(); ++i) p.set_element(i, {p[i][0] * k, p[i][1] * k});
    return p;
}

t_polygone_2d WithPoint(t_polygone_2d p, std::int32_t i, const t_vect2& v) {
    p.set_element(i, v);
    return p;
}

TEST(MitredMarginOracle, SameAsThePlainWalkOnSmallAndAdversarialOutlines) {
    using tv::test::Poly;
    const t_polygone_2d square = Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    const t_polygone_2d u = Poly({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}, {0, 0}});
    const t_polygone_2d slot =
        Poly({{0, 0}, {10, 0}, {10, 10}, {5.5f, 10}, {5.5f, 4}, {4.5f, 4}, {4.5f, 10}, {0, 10}, {0, 0}});
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    std::vector<Case> cases = {
        {"square", square, 0.1f},
        {"square, tiny margin", square, 1e-6f},
        {"square, margin wider than itself", square, 3.0f},
        {"U", u, 0.2f},
        {"U far out", Moved(u, 3000.0f, 3000.0f), 0.2f},
        {"slot", slot, 0.8f},
        {"slot, exactly the slot's half width", slot, 0.5f},
        {"U at a million", Moved(u, 1e6f, -1e6f), 0.3f},
        {"huge U", Scaled(u, 1e30f), 1e29f},
        {"tiny U", Scaled(u, 1e-30f), 1e-31f},
        {"exact duplicates", Poly({{0, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 2}, {0, 0}}), 0.3f},
        {"near duplicates", Poly({{0, 0}, {2, 0}, {2, 5e-6f}, {2, 2}, {0, 2}, {1e-5f, 2}, {0, 0}}), 0.3f},
        {"back and forth", Poly({{0, 0}, {4, 0}, {1, 0}, {3, 0}, {3, 2}, {0, 2}, {0, 0}}), 0.25f},
        {"collinear", Poly({{0, 0}, {1, 1}, {2, 2}, {3, 3}}), 0.5f},
        {"two points", Poly({{0, 0}, {1, 0}}), 0.5f},
        {"a point that is not a number", WithPoint(u, 3, {kNaN, 3}), 0.2f},
        {"an infinite point", WithPoint(u, 5, {1, kInf}), 0.2f},
        {"a spike", Poly({{0, 0}, {4, 0}, {2.0f, 8}, {2.001f, 0.5f}, {0, 4}, {0, 0}}), 0.3f},
    };
    for (const float width : {0.01f, 0.2f, 2.9f, 1e-5f})
        for (const float margin : {0.5f, 2.0f})
            cases.push_back(
                {"comb of width " + std::to_string(width), tv::test::NeedleComb(12, width), margin});
    ExpectSameAsThePlainWalk(cases);
}

// A random closed outline of one of several kinds about unit size, moved to
// `offset` and scaled by `scale`.
t_polygone_2d RandomOutline(std::mt19937& random, int kind, int n, double scale, double offset) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    t_polygone_2d p;
    const double pi = std::acos(-1.0);
    double x = 0.0, y = 0.0;
    for (int i = 0; i < n; ++i) {
        switch (kind) {
            case 0:  // anywhere: self-crossing
                x = unit(random), y = unit(random);
                break;
            case 1: {  // star-shaped
                const double a = 2 * pi * i / n, r = 0.65 + 0.35 * unit(random);
                x = r * std::cos(a), y = r * std::sin(a);
                break;
            }
            case 2:  // a random walk: jagged, with hollows
                x += 0.2 * unit(random), y += 0.2 * unit(random);
                break;
            default:  // on a grid of quarters: exact ties and parallel edges
                x = 0.25 * std::round(4 * unit(random)), y = 0.25 * std::round(4 * unit(random));
                break;
        }
        p.Ajouter({static_cast<float>(offset + scale * x), static_cast<float>(offset + scale * y)});
    }
    p.Ajouter(p[0]);
    return p;
}

TEST(MitredMarginOracle, SameAsThePlainWalkOnRandomOutlines) {
    std::mt19937 random(88);
    std::uniform_int_distribution<int> points(3, 70);
    const double scales[] = {1.0, 100.0, 1e-3};
    const double offsets[] = {0.0, 3000.0, -1e5};
    const float margins[] = {0.01f, 0.05f, 0.2f, 0.6f, 2.0f};
    std::vector<Case> cases;
    for (int k = 0; k < 240; ++k) {
        const int kind = k % 4;
        const double scale = scales[k / 4 % 3];
        const double offset = offsets[k / 12 % 3];
        t_polygone_2d outline = RandomOutline(random, kind, points(random), scale, offset);
        // Some with a point that is not a number.
        if (k % 5 == 4) outline.set_element(outline.Count() / 2, {NAN, outline[outline.Count() / 2][1]});
        cases.push_back({"random " + std::to_string(k) + " kind " + std::to_string(kind), std::move(outline),
                         static_cast<float>(scale) * margins[k / 36 % 5]});
    }
    ExpectSameAsThePlainWalk(cases);
}

TEST(MitredMarginOracle, SameAsThePlainWalkOnDenseOutlines) {
    // Wavy outlines dense enough against the margin that the disk's reach
    // covers most of a search's window, so that whole runs and groups of
    // segments are refused by their bounds rather than their frames.
    std::vector<Case> cases;
    for (const auto& [name, ripple, noise] :
         {std::tuple{"two-wave", 15.0, 0.0}, std::tuple{"noisy", 0.0, 2.0},
          std::tuple{"one-wave", 0.0, 0.02}})
        for (const float margin : {5.0f, 12.0f})
            cases.push_back({name, tv::test::WavyOutline(3000, noise, 0.0, ripple), margin});
    ExpectSameAsThePlainWalk(cases);
}

}  // namespace
