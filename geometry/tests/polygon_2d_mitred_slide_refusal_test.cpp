// The quick refusal in front of the mitred margin's exact bound test: it must
// never refuse a segment the exact test (MitredEdgeBand::au_dela) lets
// through, right at its own boundary included, and it must refuse the
// segments of a hollow the disk reaches only beyond the edge. Its test over
// a whole run of segments must likewise never pass over a run holding a
// segment the quick refusal keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/processor_features.h"
#include "geometry/polygon_2d_mitred_band.h"

namespace {

using tv::margins::MakeRunChord;
using tv::margins::MitredEdgeBand;
using tv::margins::RunChord;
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

// Where the one-segment quick refusal starts along a family's members: from
// inside the disk or before the threshold (never refused) out to where it
// refuses, if it does, then closing in on where it starts.
struct Boundary {
    bool found = false;
    bool refusedInside = false;  // refused where it must not
    double at = 0.0;
};
Boundary RefusalBoundary(const Edge& e, double fractionSeuil, const Family& f) {
    const auto refuse_a = [&](double delta) {
        const auto [C, D] = Member(e, fractionSeuil, f, delta);
        return Judge(e, C, D, fractionSeuil).rapide;
    };
    double dedans = f.leLong ? -e.r : -0.5 * e.r, dehors = e.r;
    while (!refuse_a(dehors) && dehors < 1e4 * e.r) dehors *= 4;
    if (!refuse_a(dehors)) return {};
    if (refuse_a(dedans)) return {false, true, 0.0};
    for (int pas = 0; pas < 80; ++pas) {
        const double milieu = 0.5 * (dedans + dehors);
        (refuse_a(milieu) ? dehors : dedans) = milieu;
    }
    return {true, false, dehors};
}

// The step around a boundary: the points' own precision.
double Grain(const Edge& e) {
    return 1e-7 * std::max(1.0, Largest({e.A, e.B})) + 1e-9 * e.r;
}

TEST(SlideRefusal, NeverRefusesWhatTheExactTestLetsThroughAtItsBoundary) {
    std::int64_t echantillons = 0, refus = 0, exactsSeuls = 0;
    const std::vector<Family> familles = Families();
    for (const Edge& e : kEdges)
        for (const double fractionSeuil : {1.0, 0.6})
            for (const Family& f : familles) {
                const Boundary b = RefusalBoundary(e, fractionSeuil, f);
                if (b.refusedInside) ADD_FAILURE() << "refused inside the disk or before the threshold";
                if (!b.found) continue;
                // Around that boundary, step by step.
                const double grain = Grain(e);
                for (int k = -40; k <= 40; ++k) {
                    const auto [C, D] = Member(e, fractionSeuil, f, b.at + k * grain);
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

// ---- The refusal of a whole run ----

constexpr std::int32_t kRun = 8;
using RunPoints = std::array<t_vect2, kRun + 1>;

struct RunVerdict {
    bool run;       // SlideRefusal::refuse_troncon
    bool segments;  // SlideRefusal::refuse, for every segment of the run
};

// Both on run P against edge e with threshold seuil (a fraction of the
// edge's length), with the chord, directions and lengths the margin takes.
RunVerdict JudgeRun(const Edge& e, const RunPoints& P, double fractionSeuil) {
    const D2 ab = d2(e.B) - d2(e.A);
    const MitredEdgeBand bande(e.A, e.B, norm(ab), unit(ab), e.S, e.r, e.s);
    double grandRun = 0.0;
    for (const t_vect2& p : P)
        grandRun = std::max({grandRun, std::fabs(double(p[0])), std::fabs(double(p[1]))});
    SlideRefusal refus(bande, std::max(grandRun, Largest({e.A, e.B})));
    refus.seuil(fractionSeuil * bande.L);
    D2 points[kRun + 1], directions[kRun];
    for (std::int32_t k = 0; k <= kRun; ++k) points[k] = d2(P[static_cast<std::size_t>(k)]);
    bool tous = true;
    for (std::int32_t k = 0; k < kRun; ++k) {
        const D2 cd = points[k + 1] - points[k];
        directions[k] = unit(cd);
        tous = tous && refus.refuse(points[k], points[k + 1], directions[k], norm(cd));
    }
    return {refus.refuse_troncon(MakeRunChord(points, directions, kRun, grandRun)), tous};
}

// A run of segments of length h r leaving (u0, v0) + delta (cos psi,
// sin psi) (in the edge's frame, in units of r but u0 from the threshold)
// along phi and turning by courbure at each point: moving delta takes it
// across the refusal's boundary from one side of the strip or another.
struct RunPath {
    double u0, v0, psi, phi, courbure, h;
};

RunPoints RunOnPath(const Edge& e, double seuil, const RunPath& f, double delta) {
    RunPoints P{};
    double u = seuil + f.u0 * e.r + delta * std::cos(f.psi), v = f.v0 * e.r + delta * std::sin(f.psi);
    double angle = f.phi;
    for (std::int32_t k = 0; k <= kRun; ++k) {
        P[static_cast<std::size_t>(k)] = f2(InFrame(e, u, v));
        u += f.h * e.r * std::cos(angle);
        v += f.h * e.r * std::sin(angle);
        angle += f.courbure;
    }
    return P;
}

// A run of segments of length h r leaving the point at height hauteur r
// (in the edge's frame), delta beyond the threshold, along phi and turning
// by courbure at each point.
struct RunFamily {
    double hauteur, phi, courbure, h;
};

RunPoints RunMember(const Edge& e, double fractionSeuil, const RunFamily& f, double delta) {
    const double seuil = fractionSeuil * norm(d2(e.B) - d2(e.A));
    return RunOnPath(e, seuil, {0.0, f.hauteur, 0.0, f.phi, f.courbure, f.h}, delta);
}

TEST(SlideRefusal, PassesOverNoRunHoldingASegmentItKeepsAtTheRunsBoundary) {
    // Straight and bent runs, and runs whose middle bulges back towards the
    // disk (leaving backwards and turning forwards).
    std::vector<double> angles = Angles();
    angles.insert(angles.end(), {2.0, -2.0});
    std::vector<RunFamily> familles;
    for (const double phi : angles)
        for (const double hauteur : {-0.4, -0.003, 0.002, 0.5, 2.3})
            for (const double courbure : {0.0, 0.004, -0.05, 0.12, -0.12})
                for (const double h : {0.01, 0.15, 0.6}) familles.push_back({hauteur, phi, courbure, h});
    std::int64_t echantillons = 0, passes = 0;
    for (const Edge& e : kEdges)
        for (const double fractionSeuil : {1.0, 0.6})
            for (const RunFamily& f : familles) {
                const auto passe = [&](double delta) {
                    return JudgeRun(e, RunMember(e, fractionSeuil, f, delta), fractionSeuil).run;
                };
                // From before the threshold out to where the run is passed
                // over, if it is; then close in on where that starts.
                double dedans = -2.0 * e.r, dehors = e.r;
                while (!passe(dehors) && dehors < 1e4 * e.r) dehors *= 4;
                if (!passe(dehors)) continue;
                if (passe(dedans)) {
                    ADD_FAILURE() << "a run passed over before the threshold";
                    continue;
                }
                for (int pas = 0; pas < 80; ++pas) {
                    const double milieu = 0.5 * (dedans + dehors);
                    (passe(milieu) ? dehors : dedans) = milieu;
                }
                const double grain = 1e-7 * std::max(1.0, Largest({e.A, e.B})) + 1e-9 * e.r;
                for (int k = -40; k <= 40; ++k) {
                    const RunPoints P = RunMember(e, fractionSeuil, f, dehors + k * grain);
                    const RunVerdict v = JudgeRun(e, P, fractionSeuil);
                    ++echantillons;
                    passes += v.run;
                    EXPECT_TRUE(!v.run || v.segments)
                        << "edge (" << e.A[0] << ", " << e.A[1] << ") r " << e.r << " seuil " << fractionSeuil
                        << " height " << f.hauteur << " phi " << f.phi << " turn " << f.courbure << " step "
                        << f.h << " at " << k << ": from (" << P[0][0] << ", " << P[0][1] << ")";
                }
            }
    EXPECT_GT(echantillons, 20000);
    EXPECT_GT(passes, echantillons / 4);
}

TEST(SlideRefusal, PassesOverTheRunsAheadOfTheDiskAndKeepsTheOthers) {
    // Edge [0, 0.1] along x, margin 5 above it, as on a 32k-vertex outline.
    const Edge e = kEdges[0];
    const auto run = [](t_vect2 debut, float dx, float dy, float ddy) {
        RunPoints P{};
        for (std::size_t k = 0; k <= kRun; ++k, dy += ddy)
            P[k] = debut, debut = {debut[0] + dx, debut[1] + dy};
        return P;
    };
    struct Cas {
        const char* quoi;
        RunPoints P;
        bool passe;
    };
    RunPoints sansLongueur = run({1.5f, -0.2f}, 0.1f, -0.002f, 0.0f);
    sansLongueur[4] = sansLongueur[3];
    const Cas cas[] = {
        {"bending away below the edge's line", run({1.0f, -0.005f}, 0.1f, -0.001f, -0.0002f), true},
        {"rising gently into the hollow, beyond the disk", run({1.2f, 0.01f}, 0.1f, 0.002f, 0.001f), true},
        {"wholly above the disk's top", run({1.0f, 10.5f}, 0.1f, 0.01f, 0.0f), true},
        {"steep, ahead of the disk", run({6.0f, 0.0f}, 0.01f, 0.1f, 0.0f), true},
        {"its last points within the disk at the edge's end", run({0.3f, 0.0f}, 0.1f, 0.0f, 0.05f), false},
        {"starting before the edge's end", run({0.05f, -0.2f}, 0.1f, -0.01f, 0.0f), false},
        {"too close ahead for its slope", run({0.3f, -0.01f}, 0.1f, -0.01f, -0.002f), false},
        {"one segment parallel to the edge", run({1.0f, -0.2f}, 0.1f, -0.04f, 0.01f), false},
        {"one segment without length", sansLongueur, false},
    };
    for (const Cas& c : cas) {
        const RunVerdict v = JudgeRun(e, c.P, 1.0);
        EXPECT_EQ(c.passe, v.run) << c.quoi;
        EXPECT_TRUE(!v.run || v.segments) << c.quoi;
    }
}

// ---- The refusal of several segments at once ----

// The chain of points q (at most 5) laid out as the margin lays out its
// outline: one array per coordinate, the directions and lengths it takes,
// and zeros past the chain's end, so that all four lanes read within the
// arrays; the first nb segments are the ones asked about.
struct Lanes {
    std::array<double, 5> x{}, y{};
    std::array<double, 4> vx{}, vy{}, l{};
    std::int32_t nb = 0;

    Lanes(const std::vector<t_vect2>& q, std::int32_t p_nb) : nb(p_nb) {
        for (std::size_t k = 0; k < q.size(); ++k) x[k] = q[k][0], y[k] = q[k][1];
        for (std::size_t k = 0; k + 1 < q.size(); ++k) {
            const D2 cd = d2(q[k + 1]) - d2(q[k]);
            l[k] = norm(cd);
            const D2 V = l[k] > 0.0 ? cd * (1.0 / l[k]) : cd;
            vx[k] = V.x, vy[k] = V.y;
        }
    }
};

// Which lanes every available lane implementation refuses; they must all
// agree.
std::uint32_t LaneMask(const SlideRefusal& refus, const Lanes& c, const tv::SegmentBox& cadre) {
    const std::uint32_t masque =
        refus.refuse_quatre(c.x.data(), c.y.data(), c.vx.data(), c.vy.data(), c.l.data(), c.nb, cadre);
#if defined(__x86_64__)
    EXPECT_EQ(masque, refus.refuse_quatre_sse2(c.x.data(), c.y.data(), c.vx.data(), c.vy.data(), c.l.data(),
                                               c.nb, cadre));
    if (tv::ProcessorHasAvx2()) {
        EXPECT_EQ(masque, refus.refuse_quatre_avx2(c.x.data(), c.y.data(), c.vx.data(), c.vy.data(),
                                                   c.l.data(), c.nb, cadre));
    }
#endif
    return masque;
}

// The search's frame as the margin widens it.
tv::SegmentBox Frame(const MitredEdgeBand& b) {
    return {b.minX - b.jeu, b.minY - b.jeu, b.maxX + b.jeu, b.maxY + b.jeu};
}

// Lanes against the one-segment tests: a lane is refused exactly when its
// segment is finite and lies beyond the frame or refuse refuses it, and
// then the frame or the exact test refuses it too. Returns the mask.
std::uint32_t CheckLanes(const Edge& e, double fractionSeuil, const std::vector<t_vect2>& q, std::int32_t nb,
                         double grandTout) {
    const D2 ab = d2(e.B) - d2(e.A);
    const MitredEdgeBand bande(e.A, e.B, norm(ab), unit(ab), e.S, e.r, e.s);
    const double seuil = fractionSeuil * bande.L;
    SlideRefusal refus(bande, grandTout);
    refus.seuil(seuil);
    const tv::SegmentBox cadre = Frame(bande);
    const Lanes c(q, nb);
    const std::uint32_t masque = LaneMask(refus, c, cadre);
    for (std::int32_t t = 0; t < 4; ++t) {
        const bool refuse = (masque >> t) & 1u;
        if (t >= c.nb) {
            EXPECT_FALSE(refuse) << "lane " << t << " past the " << c.nb << " segments given";
            continue;
        }
        const std::size_t k = static_cast<std::size_t>(t);
        const D2 C = d2(q[k]), D = d2(q[k + 1]), V{c.vx[k], c.vy[k]};
        const bool fini =
            std::isfinite(C.x) && std::isfinite(C.y) && std::isfinite(D.x) && std::isfinite(D.y);
        const bool hors = std::max(C.x, D.x) < cadre.minX || std::min(C.x, D.x) > cadre.maxX ||
                          std::max(C.y, D.y) < cadre.minY || std::min(C.y, D.y) > cadre.maxY;
        const bool rapide = fini && refus.refuse(C, D, V, c.l[k]);
        EXPECT_EQ(refuse, fini && (hors || rapide))
            << "lane " << t << ": [(" << C.x << ", " << C.y << "), (" << D.x << ", " << D.y << ")]";
        if (refuse) {
            EXPECT_TRUE(hors || bande.au_dela(C, D, V, c.l[k], seuil)) << "lane " << t;
        }
    }
    return masque;
}

TEST(SlideRefusal, LanesRefuseWhatTheOneSegmentTestsRefuseAtTheirBoundary) {
    std::int64_t echantillons = 0, refus = 0;
    const std::vector<Family> familles = Families();
    for (const Edge& e : kEdges)
        for (const double fractionSeuil : {1.0, 0.6})
            for (const Family& f : familles) {
                // Where the one-segment refusal starts.
                const Boundary b = RefusalBoundary(e, fractionSeuil, f);
                if (!b.found) continue;
                // Each sample in turn in each lane, the other lanes holding
                // the null segments at its ends and a step back to the edge.
                const double grain = Grain(e);
                for (int k = -12; k <= 12; ++k) {
                    const auto [C, D] = Member(e, fractionSeuil, f, b.at + k * grain);
                    const std::size_t t = static_cast<std::size_t>((k + 12) % 4);
                    std::vector<t_vect2> q(5, C);
                    for (std::size_t m = t + 1; m < 5; ++m) q[m] = D;
                    if (t == 3) q[0] = e.B;
                    const std::uint32_t masque =
                        CheckLanes(e, fractionSeuil, q, 4, Largest({e.A, e.B, C, D}));
                    ++echantillons;
                    refus += (masque >> t) & 1u;
                }
            }
    // Both sides of the boundary are sampled.
    EXPECT_GT(echantillons, 5000);
    EXPECT_GT(refus, echantillons / 4);
    EXPECT_LT(refus, echantillons);
}

TEST(SlideRefusal, LanesPastTheWindowOrTheOutlineOrNotFiniteAreNeverRefused) {
    const Edge e = kEdges[0];
    // Segments within the search's frame that the disk covers only after
    // the threshold, whose tangent point lies beyond it too: refused by the
    // quick refusal, not by the frame. And segments far ahead, beyond the
    // frame.
    const auto chaine = [&](double u0, double v0) {
        std::vector<t_vect2> q;
        for (int k = 0; k < 5; ++k) q.push_back(f2(InFrame(e, u0 + 0.4 * k, v0 + 0.04 * k)));
        return q;
    };
    const std::vector<t_vect2> proche = chaine(3.0, 0.5), loin = chaine(30.0, 15.0);
    const double grand = 1e3;
    struct Cas {
        const char* quoi;
        bool auLoin;       // the chain beyond the frame
        std::int32_t nb;   // segments within the window and the outline
        std::int32_t nan;  // the point that is not a number, or -1
        std::uint32_t attendu;
    };
    const Cas cas[] = {
        {"all four", false, 4, -1, 0b1111},
        {"all four beyond the frame", true, 4, -1, 0b1111},
        {"the window ends after three", false, 3, -1, 0b0111},
        {"the window ends after two", false, 2, -1, 0b0011},
        {"the window ends after one", true, 1, -1, 0b0001},
        {"the first point is not a number", false, 4, 0, 0b1110},
        {"the middle point is not a number", true, 4, 2, 0b1001},
        {"the last point is not a number", false, 4, 4, 0b0111},
        {"not a number past the window's end", false, 2, 3, 0b0011},
    };
    for (const Cas& c : cas) {
        std::vector<t_vect2> q = c.auLoin ? loin : proche;
        if (c.nan >= 0) q[static_cast<std::size_t>(c.nan)][1] = NAN;
        EXPECT_EQ(CheckLanes(e, 0.6, q, c.nb, grand), c.attendu) << c.quoi;
    }
    // The outline's last segment, with the zeros the margin lays past it,
    // then with an infinite coordinate.
    std::vector<t_vect2> q = {proche[0], proche[1]};
    EXPECT_EQ(CheckLanes(e, 0.6, q, 1, grand), 0b0001u);
    q[1][0] = INFINITY;
    EXPECT_EQ(CheckLanes(e, 0.6, q, 1, grand), 0u);
}

// ---- The refusal of four runs at once ----

#if defined(__x86_64__)
// Four runs (a run not finite where `fini` is clear) put in RunLanes as the
// margin lays them out, their four-at-a-time refusal, checked against the
// one-run tests: its frame beyond the search's, the strip's test, the
// quick refusal. Returns the mask.
std::uint32_t CheckRunLanes(const Edge& e, double seuil, const std::array<RunPoints, 4>& runs,
                            std::uint32_t fini) {
    const D2 ab = d2(e.B) - d2(e.A);
    const MitredEdgeBand bande(e.A, e.B, norm(ab), unit(ab), e.S, e.r, e.s);
    tv::margins::RunLanes lanes;
    lanes.preparer(4);
    std::array<RunChord, 4> cordes{};
    std::array<tv::SegmentBox, 4> cadres{};
    double grandTout = Largest({e.A, e.B});
    for (std::size_t m = 0; m < 4; ++m) {
        D2 points[kRun + 1], directions[kRun];
        tv::SegmentBox u{1e300, 1e300, -1e300, -1e300};
        for (std::size_t k = 0; k <= kRun; ++k) {
            points[k] = d2(runs[m][k]);
            u = {std::min(u.minX, points[k].x), std::min(u.minY, points[k].y), std::max(u.maxX, points[k].x),
                 std::max(u.maxY, points[k].y)};
        }
        for (std::size_t k = 0; k < kRun; ++k) directions[k] = unit(points[k + 1] - points[k]);
        const double grand =
            std::max({std::fabs(u.minX), std::fabs(u.minY), std::fabs(u.maxX), std::fabs(u.maxY)});
        grandTout = std::max(grandTout, grand);
        cadres[m] = u;
        cordes[m] = MakeRunChord(points, directions, kRun, grand);
        lanes.frame(m, u);
        if ((fini >> m) & 1u) lanes.corde(m, cordes[m]);
    }
    SlideRefusal refus(bande, grandTout);
    refus.seuil(seuil);
    const tv::SegmentBox cadre = Frame(bande);
    const std::uint32_t masque = refus.troncons_avx2(bande, lanes, 0, cadre);
    for (std::size_t m = 0; m < 4; ++m) {
        const tv::SegmentBox& u = cadres[m];
        const bool hors =
            u.maxX < cadre.minX || u.minX > cadre.maxX || u.maxY < cadre.minY || u.minY > cadre.maxY;
        const bool attendu = ((fini >> m) & 1u) && (hors || !bande.troncon_peut_croiser(cordes[m]) ||
                                                    refus.refuse_troncon(cordes[m]));
        EXPECT_EQ(((masque >> m) & 1u) != 0, attendu)
            << "run " << m << " from (" << runs[m][0][0] << ", " << runs[m][0][1] << ")";
    }
    return masque;
}

TEST(SlideRefusal, RunsFourAtATimeAreRefusedAsOneByOneAtTheirBoundary) {
    if (!tv::ProcessorHasAvx2()) GTEST_SKIP() << "no AVX2 here";
    // Across the threshold ahead of the disk, over the strip's top, under
    // the edge's line, back before the slide's start; straight and bent.
    std::vector<RunPath> chemins;
    for (const double phi : {0.0, 0.3, -0.3, 1.2, -1.2, 2.6, 3.0})
        for (const double courbure : {0.0, 0.05, -0.12})
            for (const double h : {0.01, 0.3}) {
                chemins.push_back({0.0, 0.4, 0.0, phi, courbure, h});
                chemins.push_back({0.0, -0.01, 0.0, phi, courbure, h});
                chemins.push_back({-0.5, 1.0, tv::geom::kPi / 2, phi, courbure, h});
                chemins.push_back({-0.5, 1.0, -tv::geom::kPi / 2, phi, courbure, h});
                chemins.push_back({-0.5, 1.0, tv::geom::kPi, phi, courbure, h});
                chemins.push_back({0.5, 1.0, 0.7, phi, courbure, h});
            }
    std::int64_t echantillons = 0, refuses = 0;
    for (const Edge& e : kEdges)
        for (const double fractionSeuil : {1.0, 0.6}) {
            const double seuil = fractionSeuil * norm(d2(e.B) - d2(e.A));
            for (const RunPath& f : chemins) {
                const auto passe = [&](double delta) {
                    const RunPoints P = RunOnPath(e, seuil, f, delta);
                    return (CheckRunLanes(e, seuil, {P, P, P, P}, 0b1111) & 1u) != 0;
                };
                // From the near side out to where the run is refused, if it
                // is; then close in on where that starts.
                double dedans = 0.0, dehors = e.r;
                if (passe(dedans)) continue;
                while (!passe(dehors) && dehors < 1e4 * e.r) dehors *= 4;
                if (!passe(dehors)) continue;
                for (int pas = 0; pas < 60; ++pas) {
                    const double milieu = 0.5 * (dedans + dehors);
                    (passe(milieu) ? dehors : dedans) = milieu;
                }
                // Four neighbouring samples at a time, one of them not
                // finite in turn.
                const double grain = Grain(e);
                for (int k = -16; k < 16; k += 4) {
                    std::array<RunPoints, 4> runs{};
                    for (std::size_t m = 0; m < 4; ++m)
                        runs[m] = RunOnPath(e, seuil, f, dehors + (k + static_cast<int>(m)) * grain);
                    const std::uint32_t fini = 0b1111u & ~(1u << ((k + 16) / 4 % 5));
                    const std::uint32_t masque = CheckRunLanes(e, seuil, runs, fini);
                    echantillons += std::popcount(fini);
                    refuses += std::popcount(masque);
                }
            }
        }
    // Both sides of the boundaries are sampled.
    EXPECT_GT(echantillons, 5000);
    EXPECT_GT(refuses, echantillons / 4);
    EXPECT_LT(refuses, echantillons);
}

TEST(SlideRefusal, RunsFourAtATimeWithoutAUsableFrameAreRefusedByTheirFramesAlone) {
    if (!tv::ProcessorHasAvx2()) GTEST_SKIP() << "no AVX2 here";
    // An edge without length: neither the strip's test nor the quick
    // refusal refuses anything; runs beyond the search's frame still are.
    const Edge e{{2.0f, 1.0f}, {2.0f, 1.0f}, true, 5.0, 0.0};
    RunPoints P{}, Q{};
    for (std::size_t k = 0; k <= kRun; ++k) {
        P[k] = {40.0f + 0.1f * static_cast<float>(k), 1.0f};
        Q[k] = {2.0f + 0.001f * static_cast<float>(k), 1.0f + 0.001f * static_cast<float>(k)};
    }
    EXPECT_EQ(CheckRunLanes(e, 0.0, {P, Q, P, Q}, 0b1111), 0b0101u);
    EXPECT_EQ(CheckRunLanes(e, 0.0, {P, Q, P, Q}, 0b0011), 0b0001u);
}
#endif

}  // namespace
