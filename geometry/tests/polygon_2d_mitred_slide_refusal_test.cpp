// The quick refusal in front of the mitred margin's exact bound test: it must
// never refuse a segment the exact test (MitredEdgeBand::au_dela) lets
// through, right at its own boundary included, and it must refuse the
// segments of a hollow the disk reaches only beyond the edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "geometry/polygon_2d_mitred_band.h"

namespace {

using tv::margins::MitredEdgeBand;
using tv::margins::SlideRefusal;
using namespace tv::poly2d;

// The edge the disk slides along, as get_polygone_marge sets it up.
struct Edge {
    t_vect2 A, B;
    bool S;
    double r, s;
};

struct Verdicts {
    bool rapide;  // SlideRefusal::refuse
    bool exact;   // MitredEdgeBand::au_dela
};

double Largest(std::initializer_list<t_vect2> points) {
    double g = 0.0;
    for (const t_vect2& p : points) g = std::max({g, std::fabs(double(p[0])), std::fabs(double(p[1]))});
    return g;
}

// Both tests on segment [C, D] against edge e with threshold seuil (given as
// a fraction of the edge's length), with the direction and length the
// margin takes for them.
Verdicts Judge(const Edge& e, const t_vect2& C, const t_vect2& D, double fractionSeuil) {
    const D2 ab = d2(e.B) - d2(e.A);
    const MitredEdgeBand bande(e.A, e.B, norm(ab), unit(ab), e.S, e.r, e.s);
    const double seuil = fractionSeuil * bande.L;
    SlideRefusal refus(bande, Largest({e.A, e.B, C, D}));
    refus.seuil(seuil);
    const D2 cd = d2(D) - d2(C);
    const D2 V = unit(cd);
    const double l = norm(cd);
    return {refus.refuse(d2(C), d2(D), V, l), bande.au_dela(d2(C), d2(D), V, l, seuil)};
}

// A point given in the edge's frame: u along the edge from A, v towards the
// margin side.
D2 InFrame(const Edge& e, double u, double v) {
    const D2 U = unit(d2(e.B) - d2(e.A));
    const D2 N = unit(perp(U, e.S));
    return d2(e.A) + U * u + N * v;
}

const Edge kEdges[] = {
    // A vertex spacing of a 32k-vertex outline 1000 units across, margin 5.
    {{0.0f, 0.0f}, {0.1f, 0.0f}, true, 5.0, 0.0},
    {{500.0f, 20.0f}, {500.06f, 20.08f}, false, 5.0, 0.03},
    // Far from the origin, small margin.
    {{100000.0f, -300000.0f}, {100002.0f, -299999.0f}, true, 0.5, 0.0},
    // Tiny margin, and a margin wide against the edge.
    {{10.0f, 10.0f}, {11.0f, 10.5f}, false, 1e-4, 0.25},
    {{-3.0f, 7.0f}, {-2.0f, 7.0f}, true, 100.0, 0.0},
};

// Directions of the segment against the edge: steep, shallow, and at both
// sides of the sines where the quick test changes its allowance.
std::vector<double> Angles() {
    std::vector<double> a = {1.2, -1.2, 0.3, -0.3, 2.6, -2.6, 3.0};
    for (const double sinus : {1.0 / 16, 1.0 / 256, 1.0 / 4096})
        for (const double f : {1.0 - 1e-7, 1.0 + 1e-7}) {
            a.push_back(std::asin(sinus * f));
            a.push_back(-std::asin(sinus * f));
        }
    return a;
}

// A family of segments moved by a distance delta, in the edge's frame and
// coming into their end D along phi. Away from the disk: D lies r + delta
// from the disk's centre at the threshold, in direction theta. Along the
// edge (leLong): D lies delta beyond the threshold at height hauteur, so
// that the segment crosses where the tangent bound starts to refuse it.
struct Family {
    bool leLong;                  // along the edge, else away from the disk
    double theta, phi, longueur;  // longueur in units of r
    double hauteur;               // in units of r
};

std::vector<Family> Families() {
    std::vector<Family> f;
    for (const double phi : Angles())
        for (const double longueur : {0.02, 0.3, 2.0}) {
            for (const double theta : {-1.2, -0.6, 0.0, 0.4, 1.0, 1.45})
                f.push_back({false, theta, phi, longueur, 0.0});
            for (const double hauteur : {-0.002, 0.01}) f.push_back({true, 0.0, phi, longueur, hauteur});
        }
    return f;
}

std::pair<t_vect2, t_vect2> Member(const Edge& e, double fractionSeuil, const Family& f, double delta) {
    const D2 ab = d2(e.B) - d2(e.A);
    const double seuil = fractionSeuil * norm(ab);
    const double rayon = e.r + delta;
    double ud = seuil + rayon * std::cos(f.theta), vd = e.r + rayon * std::sin(f.theta);
    if (f.leLong) ud = seuil + delta, vd = f.hauteur * e.r;
    const double len = f.longueur * e.r;
    const D2 d = InFrame(e, ud, vd);
    const D2 c = InFrame(e, ud - len * std::cos(f.phi), vd - len * std::sin(f.phi));
    return {f2(c), f2(d)};
}

TEST(SlideRefusal, NeverRefusesWhatTheExactTestLetsThroughAtItsBoundary) {
    std::int64_t echantillons = 0, refus = 0, exactsSeuls = 0;
    const std::vector<Family> familles = Families();
    for (const Edge& e : kEdges)
        for (const double fractionSeuil : {1.0, 0.6})
            for (const Family& f : familles) {
                const auto refuse_a = [&](double delta) {
                    const auto [C, D] = Member(e, fractionSeuil, f, delta);
                    return Judge(e, C, D, fractionSeuil).rapide;
                };
                // From inside the disk or before the threshold (never refused)
                // out to where it refuses, if it does: then close in on where
                // it starts.
                double dedans = f.leLong ? -e.r : -0.5 * e.r, dehors = e.r;
                while (!refuse_a(dehors) && dehors < 1e4 * e.r) dehors *= 4;
                if (!refuse_a(dehors)) continue;
                if (refuse_a(dedans)) {
                    ADD_FAILURE() << "refused inside the disk or before the threshold";
                    continue;
                }
                for (int pas = 0; pas < 80; ++pas) {
                    const double milieu = 0.5 * (dedans + dehors);
                    (refuse_a(milieu) ? dehors : dedans) = milieu;
                }
                // Around that boundary, step by step at the points' own
                // precision.
                const double grain = 1e-7 * std::max(1.0, Largest({e.A, e.B})) + 1e-9 * e.r;
                for (int k = -40; k <= 40; ++k) {
                    const auto [C, D] = Member(e, fractionSeuil, f, dehors + k * grain);
                    const Verdicts v = Judge(e, C, D, fractionSeuil);
                    ++echantillons;
                    refus += v.rapide;
                    exactsSeuls += v.exact && !v.rapide;
                    EXPECT_TRUE(!v.rapide || v.exact)
                        << "edge (" << e.A[0] << ", " << e.A[1] << ") r " << e.r << " seuil " << fractionSeuil
                        << (f.leLong ? " along, height " : " away, theta ")
                        << (f.leLong ? f.hauteur : f.theta) << " phi " << f.phi << " length " << f.longueur
                        << " step " << k << ": [(" << C[0] << ", " << C[1] << "), (" << D[0] << ", " << D[1]
                        << ")]";
                }
            }
    // The boundary is found in most families, so both sides are sampled.
    EXPECT_GT(echantillons, 20000);
    EXPECT_GT(refus, echantillons / 4);
    EXPECT_GT(exactsSeuls, 0);
}

TEST(SlideRefusal, RefusesTheHollowSegmentsTheDiskReachesOnlyBeyondTheEdge) {
    // Edge [0, 0.1] along x, margin 5 above it; a hollow rising ahead of it.
    const Edge e{{0.0f, 0.0f}, {0.1f, 0.0f}, true, 5.0, 0.0};
    struct Cas {
        t_vect2 C, D;
        bool refuse;
    };
    const Cas cas[] = {
        // Below the disk's arc at the edge's end, the disk's tangent point on
        // their line beyond their far end, or before their near one: refused.
        {{1.0f, 0.02f}, {1.1f, 0.04f}, true},
        {{3.0f, 0.5f}, {3.02f, 0.7f}, true},
        {{3.0f, 0.5f}, {2.95f, 0.6f}, true},
        {{2.95f, 0.6f}, {3.0f, 0.5f}, true},
        // Nearly parallel to the edge, well ahead (sine below 1/16).
        {{4.0f, 0.002f}, {4.1f, 0.0025f}, true},
        // Ahead, but within the disk at the edge's end.
        {{1.0f, 0.2f}, {1.05f, 0.35f}, false},
        // The disk meets them before the edge's end: the exact test decides.
        {{0.05f, 0.0f}, {0.05f, 3.0f}, false},
        {{0.2f, 9.0f}, {0.3f, 9.5f}, false},
        // Parallel within the margin: left to the exact contact test.
        {{0.5f, 1.0f}, {0.6f, 1.0f}, false},
    };
    for (const Cas& c : cas) {
        const Verdicts v = Judge(e, c.C, c.D, 1.0);
        EXPECT_EQ(c.refuse, v.rapide)
            << "[(" << c.C[0] << ", " << c.C[1] << "), (" << c.D[0] << ", " << c.D[1] << ")]";
        EXPECT_TRUE(!v.rapide || v.exact);
    }
}

TEST(SlideRefusal, LeavesEverythingToTheExactTestWithoutAUsableFrame) {
    const t_vect2 A{1.0f, 1.0f};
    const D2 zero{0.0, 0.0};
    const MitredEdgeBand plate(A, A, 0.0, zero, true, 5.0, 0.0);
    SlideRefusal refus(plate, 10.0);
    refus.seuil(0.0);
    EXPECT_FALSE(refus.refuse({5.0, 5.0}, {6.0, 7.0}, unit(D2{1.0, 2.0}), std::sqrt(5.0)));
    // Nor with a coordinate bound that is not finite.
    const Edge e = kEdges[0];
    const D2 ab = d2(e.B) - d2(e.A);
    const MitredEdgeBand bande(e.A, e.B, norm(ab), unit(ab), e.S, e.r, e.s);
    SlideRefusal infini(bande, INFINITY);
    infini.seuil(bande.L);
    EXPECT_FALSE(infini.refuse({1.0, 0.2}, {1.05, 0.35}, unit(D2{0.05, 0.15}), norm(D2{0.05, 0.15})));
}

}  // namespace
