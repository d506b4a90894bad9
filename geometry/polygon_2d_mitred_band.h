#pragma once
// The strip the disk of the mitred margin sweeps while it slides along one
// edge, and the tests that refuse a segment before the exact contact test.
// For polygon_2d_mitred_margin.cpp and its tests only.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "foundation/processor_features.h"
#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d_math.h"
#include "geometry/segment_grid.h"

namespace tv::margins {

using namespace tv::poly2d;

// A run of consecutive segments, in the form the searches use to refuse all
// of them at once: every segment of the run lies within `fleche` of the
// chord [p, q] joining the run's first and last points, and no coordinate of
// the run exceeds `grand` in size. Every segment's direction (unit, or null
// for a segment without length) lies within `ecart` of `sens`, so that its
// sine against a line lies within ecart of sens's; a null direction makes
// that range reach 0.
struct RunChord {
    D2 p, q;
    double fleche = 0.0;
    double grand = 0.0;
    D2 sens{1.0, 0.0};
    double ecart = 2.0;
};

// Runs as the searches refuse them four at a time: run m's frame and
// RunChord, one array per field, each with kRunLanes entries past the last
// run. `fini` is 1 for a run whose frames are all finite (its chord is
// then set), else 0: such a run, and the entries past the last one, are
// never refused.
struct RunLanes {
    static constexpr std::size_t kRunLanes = 4;
    std::vector<double> minX, minY, maxX, maxY, px, py, qx, qy, fleche, grand, sx, sy, ecart, fini;

    // Room for nb runs, every entry 0.
    void preparer(std::size_t nb) {
        for (std::vector<double>* v :
             {&minX, &minY, &maxX, &maxY, &px, &py, &qx, &qy, &fleche, &grand, &sx, &sy, &ecart, &fini})
            v->assign(nb + kRunLanes, 0.0);
    }
    void frame(std::size_t m, const tv::SegmentBox& u) {
        minX[m] = u.minX, minY[m] = u.minY, maxX[m] = u.maxX, maxY[m] = u.maxY;
    }
    void corde(std::size_t m, const RunChord& t) {
        px[m] = t.p.x, py[m] = t.p.y, qx[m] = t.q.x, qy[m] = t.q.y;
        fleche[m] = t.fleche, grand[m] = t.grand, sx[m] = t.sens.x, sy[m] = t.sens.y, ecart[m] = t.ecart;
        fini[m] = 1.0;
    }
};

// Distance from p to the segment [e, f].
inline double PointSegmentDistance(const D2& p, const D2& e, const D2& f) {
    const D2 ef = f - e;
    const double l2 = dot(ef, ef);
    const double k = l2 > 0.0 ? std::clamp(dot(p - e, ef) / l2, 0.0, 1.0) : 0.0;
    return norm(p - (e + ef * k));
}

// The run of the nb segments joining points[0], ..., points[nb], whose unit
// directions are directions[0..nb - 1] and whose coordinates are finite and
// at most grand in size. Its fleche is the largest distance of the points
// between to the chord, and its ecart the largest distance of a direction
// to the middle one, both rounded up so that the bounds hold (a direction
// that is not a number makes ecart not a number).
// Out of line: built once per run, it would otherwise leave the searches'
// per-segment tests out of the caller's inlining.
[[gnu::noinline]] inline RunChord MakeRunChord(const D2* points, const D2* directions, std::int32_t nb,
                                               double grand) {
    RunChord t;
    t.p = points[0];
    t.q = points[nb];
    double fleche = 0.0;
    for (std::int32_t k = 1; k < nb; ++k)
        fleche = std::max(fleche, PointSegmentDistance(points[k], t.p, t.q));
    t.grand = grand;
    t.fleche = fleche * (1.0 + 1e-9) + 1e-9 * (1.0 + t.grand);
    t.sens = directions[nb / 2];
    double ecart = 0.0;
    for (std::int32_t k = 0; k < nb; ++k) {
        const double e = norm(directions[k] - t.sens);
        ecart = e <= ecart ? ecart : e;
    }
    t.ecart = ecart * (1.0 + 1e-9) + 1e-12;
    return t;
}

// What the contact tests of the disk sliding along the offset of [A, B]
// (side S, radius r, from start offset s) share, computed once per edge: the
// edge's frame, the strip the disk sweeps, its frame and its polygon.
struct MitredEdgeBand {
    const t_vect2& A;
    const t_vect2& B;
    bool S;
    double r, s;
    D2 a, b, U, N, O;
    double L;
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300, jeu = 0.0;
    bool repere = false;  // the edge's frame is usable (non-zero finite length)
    double grand = 0.0;   // the edge's largest coordinate, for the rounding allowance
    t_vect2 coins[5];     // the strip's polygon, closed

    // p_L and p_U are norm(B - A) and unit(B - A).
    MitredEdgeBand(const t_vect2& p_A, const t_vect2& p_B, double p_L, const D2& p_U, bool p_S, double p_r,
                   double p_s)
        : A(p_A), B(p_B), S(p_S), r(p_r), s(p_s) {
        a = d2(A), b = d2(B);
        L = p_L;
        U = p_U;
        N = unit(perp(U, S));
        O = a + N * r + U * s;
        // The strip swept by the disk.
        const D2 Q0 = O - N * r, Q1 = O + N * r;
        const double w = r + (L - s);
        const D2 sommets[4] = {Q0, Q1, Q1 + U * w, Q0 + U * w};
        double g = 0.0;
        for (std::int32_t k = 0; k < 4; ++k) {
            const D2& q = sommets[k];
            minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
            g = std::max({g, std::fabs(q.x), std::fabs(q.y)});
            coins[k] = f2(q);
        }
        coins[4] = coins[0];  // closed; Q0 again changes no bound
        jeu = 1e-4 * (r + std::fabs(w)) + 1e-5 * g + 1e-6;
        repere = L > 0.0 && std::isfinite(L);
        grand = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
    }

    // False for a segment [c, d] that cannot cross the strip: clear of the
    // strip's frame (with room for rounding), or, in the edge's own frame (u
    // along U from A, v towards the margin) where the strip spans u in
    // [s, L + r], v in [0, 2r], wholly beyond one side of it by more than
    // rounding.
    bool peut_croiser(const D2& c, const D2& d) const {
        if (std::max(c.x, d.x) < minX - jeu || std::min(c.x, d.x) > maxX + jeu ||
            std::max(c.y, d.y) < minY - jeu || std::min(c.y, d.y) > maxY + jeu)
            return false;
        if (!repere) return true;
        const double uc = dot(c - a, U), ud = dot(d - a, U), vc = dot(c - a, N), vd = dot(d - a, N);
        const double e =
            1e-3 * r +
            1e-5 * std::max({grand, std::fabs(c.x), std::fabs(c.y), std::fabs(d.x), std::fabs(d.y)}) + 1e-6;
        const double uMin = s - e, uMax = L + r + e, vMax = 2 * r + e;
        return !((uc < uMin && ud < uMin) || (uc > uMax && ud > uMax) || (vc < -e && vd < -e) ||
                 (vc > vMax && vd > vMax));
    }

    // False when peut_croiser is false for every segment of the run: a
    // segment's ends lie within the run's fleche of its chord, so their frame
    // coordinates lie within it of the range the chord's ends span. The
    // refusal needs a margin far above the rounding of those coordinates.
    bool troncon_peut_croiser(const RunChord& t) const {
        if (!repere) return true;
        const double g = std::max(grand, t.grand);
        const double e = 1e-3 * r + 1e-5 * g + 1e-6;  // peut_croiser's, at its largest over the run
        const double arrondi = 1e-9 * (1.0 + 4 * g + r + std::fabs(s) + L);
        const double up = dot(t.p - a, U), uq = dot(t.q - a, U), vp = dot(t.p - a, N), vq = dot(t.q - a, N);
        const double jeuRun = t.fleche + 2 * arrondi;
        const double uBas = std::min(up, uq) - jeuRun, uHaut = std::max(up, uq) + jeuRun;
        const double vBas = std::min(vp, vq) - jeuRun, vHaut = std::max(vp, vq) + jeuRun;
        return !(uHaut < s - e || uBas > L + r + e || vHaut < -e || vBas > 2 * r + e);
    }

    // The neighbouring edge can only be met when it turns towards the margin:
    // true for a segment from (or to) B that turns away.
    bool voisin_refuse(const t_vect2& C, const t_vect2& D) const {
        const bool BenC = SameWithinFloatTolerance(B, C), BenD = SameWithinFloatTolerance(B, D);
        if (!BenC && !BenD) return false;
        const t_vect2& Y = BenC ? C : D;
        const t_vect2& Z = BenC ? D : C;
        return S == (cote_signe(Y, Z) <= 0.0f);
    }

    // distance_signee_point_droite_2d(Y, A, Z), or a value of the same sign
    // (the only thing voisin_refuse asks of it) when that is settled without
    // its root and divisions. It is the cross product of w = Y - A with
    // u = Z - A normalised, both single-precision as that function takes
    // them; u lies within 1e-7 of v / |v|, v = Z - A, so where the cross
    // product of w and v (exact but for one rounding, far smaller) exceeds
    // 2e-7 |w| |v| in size its sign is that of the distance, which lies far
    // above the smallest float (|w| is above 1e-30 there).
    float cote_signe(const t_vect2& Y, const t_vect2& Z) const {
        const t_vect2 w{F(double(Y[0]) - A[0]), F(double(Y[1]) - A[1])};
        const t_vect2 v{F(double(Z[0]) - A[0]), F(double(Z[1]) - A[1])};
        const double ww = double(w[0]) * w[0] + double(w[1]) * w[1];
        const double vv = double(v[0]) * v[0] + double(v[1]) * v[1];
        const double x = double(w[0]) * v[1] - double(w[1]) * v[0];
        if (ww > 1e-60 && x * x > 4e-14 * ww * vv) return x > 0.0 ? 1.0f : -1.0f;
        return distance_signee_point_droite_2d(Y, A, Z);
    }

    // Whether the contact contact_marge_segment can give with [c, d] (unit
    // direction V, length l) surely lies beyond the travel `seuil`. In the
    // edge's frame (u along U from A, v towards the margin; the centre runs
    // on v = r), that contact is never earlier than one of:
    // - the travel at which the disk first covers an end point P, u_P less
    //   sqrt(v_P (2r - v_P)) when 0 < v_P < 2r, else u_P: when it settles on
    //   an end point or the segment is parallel to the edge;
    // - u_T - r sin(alpha), T the point where the disk meets the segment's
    //   line, alpha the angle between the lines, when T lies on the segment.
    // T is only considered where rounding could put it on the segment; the
    // allowances are far above the rounding of the test's single-precision
    // steps (the crossing point, the angle). False when no bound is given.
    bool au_dela(const D2& c, const D2& d, const D2& V, double l, double seuil) const {
        const double G =
            std::max({grand, std::fabs(c.x), std::fabs(c.y), std::fabs(d.x), std::fabs(d.y), std::fabs(s)}) +
            r;
        if (!repere || !std::isfinite(G)) return false;
        const double vn = dot(V, N), vu = dot(V, U);
        const double sinus = std::fabs(vn);
        if (!(sinus > 1e-9)) return false;
        const double inverse = 1.0 / sinus;
        // The allowance bounds 1e-5 G + 1e-6 sqrt(r (G + r / sin)) + 1e-6.
        const double T = seuil + 1e-5 * G + 1e-6 * (0.5 * (r + G) + r * std::max(1.0, inverse)) + 1e-6;
        const D2 ac = c - a, ad = d - a;
        const double uc = dot(ac, U), vc = dot(ac, N), ud = dot(ad, U), vd = dot(ad, N);
        const auto couvre_apres = [&](double u, double v) {
            const double x = u - T;
            return x > 0.0 && !(v > 0.0 && v < 2 * r && x * x <= v * (2 * r - v));
        };
        if (!couvre_apres(uc, vc) || !couvre_apres(ud, vd)) return false;
        const double lx = (r - vc) / vn;          // where the line meets v = r, from c
        const double lt = lx - r * vu * inverse;  // where the disk meets the line, from c
        const double ecartT = (2e-6 * (2 * G + std::fabs(lx)) + 4e-6 * r * inverse) * inverse;
        if (!(lt < -ecartT || lt > l + ecartT)) return std::min(uc, ud) - r * sinus - 1e-6 * r * inverse > T;
        return true;
    }
};

// A cheaper test in front of MitredEdgeBand::au_dela, true only where
// au_dela is true: it takes au_dela's allowances at their largest over the
// segments it looks at, so that it needs neither au_dela's divisions nor its
// per-segment allowance, and it refuses the segments whose ends the disk
// covers only after the threshold and whose tangent point lies off them.
//
// Why a refusal here is one of au_dela (its T, G, inverse, lx, lt, ecartT;
// u the unit round-off, 2^-53):
// - It looks only at segments with finite coordinates, so au_dela's G is at
//   most G_ (every coordinate is at most grandTout), and with sinus at
//   least 1 / M, M one of kInverses, so au_dela's inverse is at most M. T
//   adds, and scales by positive factors, terms that grow with G and
//   inverse, and rounding is monotone: T is at most T_[M].
// - The frame coordinates uc, vc, ud, vd and vn, vu are computed by the
//   same expressions as in au_dela, so they are the same numbers. An end's
//   test x = u - T > 0, x^2 > v (2r - v) (when 0 < v < 2r) passing with
//   T_[M] passes with T: x only grows.
// - When min(uc, ud) - r sinus - 1e-6 r M > T_[M], au_dela's last
//   comparison holds: au_dela is true whichever way the tangent point lies.
// - Otherwise, z = sign(vn) (r - vc) - r vu is lt sinus in exact terms, and
//   ecartT sinus^2 is E = 2e-6 (2G sinus + |r - vc|) + 4e-6 r. Refusing only
//   when (z - l sinus) sinus or -z sinus exceeds 2.5 E (with G_) asks that
//   lt lie more than 2.5 ecartT beyond an end. The rounding of lt (a few u
//   of |lx| + r / sinus), of l + ecartT, and of this test's own terms (a
//   few u of |r - vc| + r + l sinus, l being at most 3 G_) are all below
//   1e-9 ecartT, far within the 1.5 ecartT kept: au_dela finds lt beyond
//   ecartT and is true.
class SlideRefusal {
public:
    // grandTout: at least every finite coordinate of the outline.
    SlideRefusal(const MitredEdgeBand& p_bande, double p_grandTout)
        : a_(p_bande.a), U_(p_bande.U), N_(p_bande.N), r_(p_bande.r) {
        G_ = std::max(p_grandTout, std::fabs(p_bande.s)) + r_;
        actif_ = p_bande.repere && std::isfinite(G_);
        arrondi_ = 1e-9 * (1.0 + 4 * G_ + r_ + std::fabs(p_bande.s) + p_bande.L);
        for (std::size_t k = 0; k < kInverses.size(); ++k) tangente_[k] = 1e-6 * r_ * kInverses[k];
    }

    // The threshold given to au_dela, seuil in its terms.
    void seuil(double p_seuil) {
        for (std::size_t k = 0; k < kInverses.size(); ++k)
            T_[k] = p_seuil + 1e-5 * G_ + 1e-6 * (0.5 * (r_ + G_) + r_ * kInverses[k]) + 1e-6;
    }

    // True when au_dela(c, d, V, l, seuil) is true for sure; c and d finite.
    bool refuse(const D2& c, const D2& d, const D2& V, double l) const {
        if (!actif_) return false;
        const double r = r_;
        const double vn = dot(V, N_), vu = dot(V, U_);
        const double sinus = std::fabs(vn);
        std::size_t k = 0;
        while (!(sinus * kInverses[k] >= 1.0))
            if (++k == kInverses.size()) return false;
        const double T = T_[k];
        const D2 ac = c - a_, ad = d - a_;
        const double uc = dot(ac, U_), vc = dot(ac, N_), ud = dot(ad, U_), vd = dot(ad, N_);
        const auto couvre_apres = [&](double u, double v) {
            const double x = u - T;
            return x > 0.0 && !(v > 0.0 && v < 2 * r && x * x <= v * (2 * r - v));
        };
        if (!couvre_apres(uc, vc) || !couvre_apres(ud, vd)) return false;
        if (std::min(uc, ud) - r * sinus - tangente_[k] > T) return true;
        const double z = (vn > 0.0 ? r - vc : vc - r) - r * vu;
        const double marge = 5e-6 * (2 * G_ * sinus + std::fabs(r - vc)) + 1e-5 * r;
        return (z - l * sinus) * sinus > marge || -z * sinus > marge;
    }

    // The segments t < nb <= 4 of an outline kept as arrays: segment t runs
    // from (x[t], y[t]) to (x[t + 1], y[t + 1]), with unit direction
    // (vx[t], vy[t]) and length l[t]. All four lanes are read whatever nb,
    // so x and y must hold 5 entries and vx, vy, l 4 (finite or not). Bit t
    // of the result is set when segment t is refused by refuse, or lies
    // wholly beyond one side of `cadre` (both ends beyond it); a segment
    // with a coordinate that is not finite is never refused, nor is a lane
    // t >= nb.
    //
    // Why it refuses only what those tests refuse: every lane takes the
    // same operations, in the same order, as refuse and the frame test do
    // for that segment (IEEE double products, differences, sums and
    // comparisons, none fused into a multiply-add: the build contracts
    // none, and the AVX2 lanes are built without FMA), so it gives the same
    // numbers and the same answer. refuse's tier search and its branches
    // become selections among values computed for every lane, taken in the
    // same order (the first tier whose sine test holds; std::min's choice of
    // ud only when ud < uc); a lane whose sine is not a number passes no
    // tier, as in refuse. A coordinate x is finite exactly when x - x is 0.
    [[gnu::always_inline]] std::uint32_t refuse_quatre(const double* x, const double* y, const double* vx,
                                                       const double* vy, const double* l, std::int32_t nb,
                                                       const tv::SegmentBox& cadre) const {
#if defined(__x86_64__)
        if (avx2_) return refuse_quatre_avx2(x, y, vx, vy, l, nb, cadre);
        return refuse_quatre_sse2(x, y, vx, vy, l, nb, cadre);
#else
        std::uint32_t masque = 0;
        for (std::int32_t t = 0; t < nb; ++t) {
            const D2 c{x[t], y[t]}, d{x[t + 1], y[t + 1]};
            if (!(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(d.x) && std::isfinite(d.y)))
                continue;
            const bool hors = std::max(c.x, d.x) < cadre.minX || std::min(c.x, d.x) > cadre.maxX ||
                              std::max(c.y, d.y) < cadre.minY || std::min(c.y, d.y) > cadre.maxY;
            if (hors || refuse(c, d, D2{vx[t], vy[t]}, l[t])) masque |= 1u << t;
        }
        return masque;
#endif
    }

    // True when refuse is true for every segment of run t (whose coordinates
    // are finite): the whole run lies beyond the threshold by more than the
    // disk's radius times the run's largest sine, and outside the disk.
    //
    // Why (in refuse's terms, u the unit round-off):
    // - Every segment's computed sinus lies within ecart of |dot(sens, N)|
    //   (|N| is 1 within a few u, and ecart is rounded up by far more than the
    //   dot products' rounding), so within [sinusBas, sinusHaut]. With
    //   sinusBas M >= 1 (M = kInverses[k], a power of two: exact), each
    //   segment takes a tier at most k, and T_ and tangente_ grow with the
    //   tier: its T and tangent allowance are at most T_[k] and tangente_[k].
    // - Every point of the run lies within fleche of the chord [p, q], so its
    //   frame coordinates u, v as refuse computes them lie within the chord
    //   ends' range widened by fleche and by twice arrondi_ (which, with G_ at
    //   least every coordinate, is far above the rounding of those dot
    //   products): u >= uBas, vBas <= v <= vHaut.
    // - Then refuse's start-of-segment bound, min(uc, ud) - r sinus -
    //   tangente > T, holds for each segment when uBas - T_[k] - r sinusHaut
    //   - tangente_[k] exceeds 1e-9 (1 + |uBas| + |T_[k]| + r), far above the
    //   rounding of refuse's three steps; so does each end's x = u - T > 0.
    // - An end passes couvre_apres when v <= 0 or v >= 2r, or else when x^2
    //   > v (2r - v): x is at least x = uBas - T_[k] within a few u, and
    //   v (2r - v), concave with its peak at v = r, is at most its value at r
    //   clamped to [vBas, vHaut]; 1e-9 of it covers the rounding of both
    //   products.
    bool refuse_troncon(const RunChord& t) const {
        // A spread of 1 or more leaves no sine range above 0 (nor does one
        // that is not a number).
        if (!actif_ || !(t.ecart < 1.0)) return false;
        const double r = r_;
        const double centre = std::fabs(dot(t.sens, N_));
        const double sinusBas = centre - t.ecart, sinusHaut = centre + t.ecart;
        std::size_t k = 0;
        while (!(sinusBas * kInverses[k] >= 1.0))
            if (++k == kInverses.size()) return false;
        const double T = T_[k];
        const double jeuRun = t.fleche + 2 * arrondi_;
        const D2 ap = t.p - a_, aq = t.q - a_;
        const double uBas = std::min(dot(ap, U_), dot(aq, U_)) - jeuRun;
        const double x = uBas - T;
        if (!(x - r * sinusHaut - tangente_[k] > 1e-9 * (1.0 + std::fabs(uBas) + std::fabs(T) + r)))
            return false;
        const double vp = dot(ap, N_), vq = dot(aq, N_);
        const double vBas = std::min(vp, vq) - jeuRun, vHaut = std::max(vp, vq) + jeuRun;
        if (vHaut <= 0.0 || vBas >= 2 * r) return true;
        const double v = std::clamp(r, vBas, vHaut);
        return x * x > v * (2 * r - v) * (1.0 + 1e-9);
    }

#if defined(__x86_64__)
    // refuse_quatre in two pairs of SSE2 lanes, which every x86-64 has.
    [[gnu::always_inline]] std::uint32_t refuse_quatre_sse2(const double* x, const double* y,
                                                            const double* vx, const double* vy,
                                                            const double* l, std::int32_t nb,
                                                            const tv::SegmentBox& cadre) const {
        return refuse_paire(x, y, vx, vy, l, nb, cadre) |
               (nb > 2 ? refuse_paire(x + 2, y + 2, vx + 2, vy + 2, l + 2, nb - 2, cadre) << 2 : 0u);
    }

    // For four sines: T and tangente of the first tier whose sine test
    // holds (the last tier's where none does), and whether the last tier's
    // test holds.
    struct PaliersAvx2 {
        __m256d T, tangente, dernier;
    };
    [[gnu::target("avx2")]] PaliersAvx2 paliers_avx2(__m256d sinus) const {
        const __m256d un = _mm256_set1_pd(1.0);
        const __m256d palier0 =
            _mm256_cmp_pd(_mm256_mul_pd(sinus, _mm256_set1_pd(kInverses[0])), un, _CMP_GE_OQ);
        const __m256d palier1 =
            _mm256_cmp_pd(_mm256_mul_pd(sinus, _mm256_set1_pd(kInverses[1])), un, _CMP_GE_OQ);
        const __m256d palier2 =
            _mm256_cmp_pd(_mm256_mul_pd(sinus, _mm256_set1_pd(kInverses[2])), un, _CMP_GE_OQ);
        // blendv takes its second value where the condition is set.
        return {_mm256_blendv_pd(_mm256_blendv_pd(_mm256_set1_pd(T_[2]), _mm256_set1_pd(T_[1]), palier1),
                                 _mm256_set1_pd(T_[0]), palier0),
                _mm256_blendv_pd(
                    _mm256_blendv_pd(_mm256_set1_pd(tangente_[2]), _mm256_set1_pd(tangente_[1]), palier1),
                    _mm256_set1_pd(tangente_[0]), palier0),
                palier2};
    }

    // refuse_quatre in the four lanes of one AVX2 register, for the
    // processors that have them (the same operations, none fused).
    [[gnu::target("avx2"), gnu::noinline]] std::uint32_t refuse_quatre_avx2(
        const double* x, const double* y, const double* vx, const double* vy, const double* l,
        std::int32_t nb, const tv::SegmentBox& cadre) const {
        return voies_avx2(x, y, vx, vy, l, nb, cadre);
    }

    // refuse_quatre_avx2's work, for the AVX2 callers that take it inline
    // (a loop over a window keeps its constants in registers).
    [[gnu::target("avx2")]] std::uint32_t voies_avx2(const double* x, const double* y, const double* vx,
                                                     const double* vy, const double* l, std::int32_t nb,
                                                     const tv::SegmentBox& cadre) const {
        const __m256d cx = _mm256_loadu_pd(x), cy = _mm256_loadu_pd(y);
        const __m256d dx = _mm256_loadu_pd(x + 1), dy = _mm256_loadu_pd(y + 1);
        const __m256d zero = _mm256_setzero_pd();
        const __m256d fini =
            _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(_mm256_sub_pd(cx, cx), zero, _CMP_EQ_OQ),
                                        _mm256_cmp_pd(_mm256_sub_pd(cy, cy), zero, _CMP_EQ_OQ)),
                          _mm256_and_pd(_mm256_cmp_pd(_mm256_sub_pd(dx, dx), zero, _CMP_EQ_OQ),
                                        _mm256_cmp_pd(_mm256_sub_pd(dy, dy), zero, _CMP_EQ_OQ)));
        const __m256d minX = _mm256_set1_pd(cadre.minX), maxX = _mm256_set1_pd(cadre.maxX);
        const __m256d minY = _mm256_set1_pd(cadre.minY), maxY = _mm256_set1_pd(cadre.maxY);
        const __m256d hors = _mm256_or_pd(
            _mm256_or_pd(
                _mm256_and_pd(_mm256_cmp_pd(cx, minX, _CMP_LT_OQ), _mm256_cmp_pd(dx, minX, _CMP_LT_OQ)),
                _mm256_and_pd(_mm256_cmp_pd(cx, maxX, _CMP_GT_OQ), _mm256_cmp_pd(dx, maxX, _CMP_GT_OQ))),
            _mm256_or_pd(
                _mm256_and_pd(_mm256_cmp_pd(cy, minY, _CMP_LT_OQ), _mm256_cmp_pd(dy, minY, _CMP_LT_OQ)),
                _mm256_and_pd(_mm256_cmp_pd(cy, maxY, _CMP_GT_OQ), _mm256_cmp_pd(dy, maxY, _CMP_GT_OQ))));
        __m256d refuse = hors;
        if (actif_) {
            const __m256d r = _mm256_set1_pd(r_), deuxR = _mm256_set1_pd(2 * r_);
            const __m256d Vx = _mm256_loadu_pd(vx), Vy = _mm256_loadu_pd(vy);
            const __m256d Ux = _mm256_set1_pd(U_.x), Uy = _mm256_set1_pd(U_.y);
            const __m256d Nx = _mm256_set1_pd(N_.x), Ny = _mm256_set1_pd(N_.y);
            const __m256d signe = _mm256_set1_pd(-0.0);
            const __m256d vn = _mm256_add_pd(_mm256_mul_pd(Vx, Nx), _mm256_mul_pd(Vy, Ny));
            const __m256d vu = _mm256_add_pd(_mm256_mul_pd(Vx, Ux), _mm256_mul_pd(Vy, Uy));
            const __m256d sinus = _mm256_andnot_pd(signe, vn);
            const auto [T, tangente, palier2] = paliers_avx2(sinus);
            const __m256d ax = _mm256_set1_pd(a_.x), ay = _mm256_set1_pd(a_.y);
            const __m256d acx = _mm256_sub_pd(cx, ax), acy = _mm256_sub_pd(cy, ay);
            const __m256d adx = _mm256_sub_pd(dx, ax), ady = _mm256_sub_pd(dy, ay);
            const __m256d uc = _mm256_add_pd(_mm256_mul_pd(acx, Ux), _mm256_mul_pd(acy, Uy));
            const __m256d vc = _mm256_add_pd(_mm256_mul_pd(acx, Nx), _mm256_mul_pd(acy, Ny));
            const __m256d ud = _mm256_add_pd(_mm256_mul_pd(adx, Ux), _mm256_mul_pd(ady, Uy));
            const __m256d vd = _mm256_add_pd(_mm256_mul_pd(adx, Nx), _mm256_mul_pd(ady, Ny));
            const __m256d xc = _mm256_sub_pd(uc, T), xd = _mm256_sub_pd(ud, T);
            const __m256d dansC = _mm256_and_pd(
                _mm256_and_pd(_mm256_cmp_pd(vc, zero, _CMP_GT_OQ), _mm256_cmp_pd(vc, deuxR, _CMP_LT_OQ)),
                _mm256_cmp_pd(_mm256_mul_pd(xc, xc), _mm256_mul_pd(vc, _mm256_sub_pd(deuxR, vc)),
                              _CMP_LE_OQ));
            const __m256d dansD = _mm256_and_pd(
                _mm256_and_pd(_mm256_cmp_pd(vd, zero, _CMP_GT_OQ), _mm256_cmp_pd(vd, deuxR, _CMP_LT_OQ)),
                _mm256_cmp_pd(_mm256_mul_pd(xd, xd), _mm256_mul_pd(vd, _mm256_sub_pd(deuxR, vd)),
                              _CMP_LE_OQ));
            const __m256d couvre =
                _mm256_and_pd(_mm256_andnot_pd(dansC, _mm256_cmp_pd(xc, zero, _CMP_GT_OQ)),
                              _mm256_andnot_pd(dansD, _mm256_cmp_pd(xd, zero, _CMP_GT_OQ)));
            const __m256d debut = _mm256_blendv_pd(uc, ud, _mm256_cmp_pd(ud, uc, _CMP_LT_OQ));
            const __m256d avant = _mm256_cmp_pd(
                _mm256_sub_pd(_mm256_sub_pd(debut, _mm256_mul_pd(r, sinus)), tangente), T, _CMP_GT_OQ);
            const __m256d rMoinsVc = _mm256_sub_pd(r, vc);
            const __m256d z = _mm256_sub_pd(
                _mm256_blendv_pd(_mm256_sub_pd(vc, r), rMoinsVc, _mm256_cmp_pd(vn, zero, _CMP_GT_OQ)),
                _mm256_mul_pd(r, vu));
            const __m256d marge =
                _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(5e-6),
                                            _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(2 * G_), sinus),
                                                          _mm256_andnot_pd(signe, rMoinsVc))),
                              _mm256_set1_pd(1e-5 * r_));
            const __m256d loin = _mm256_or_pd(
                _mm256_cmp_pd(
                    _mm256_mul_pd(_mm256_sub_pd(z, _mm256_mul_pd(_mm256_loadu_pd(l), sinus)), sinus), marge,
                    _CMP_GT_OQ),
                _mm256_cmp_pd(_mm256_mul_pd(_mm256_xor_pd(z, signe), sinus), marge, _CMP_GT_OQ));
            refuse = _mm256_or_pd(refuse,
                                  _mm256_and_pd(_mm256_and_pd(palier2, couvre), _mm256_or_pd(avant, loin)));
        }
        const std::uint32_t masque =
            static_cast<std::uint32_t>(_mm256_movemask_pd(_mm256_and_pd(fini, refuse)));
        return masque & ((std::uint32_t{1} << nb) - 1);
    }

    // For the runs m to m + 3 of `runs`, bit t set when run m + t is finite
    // and its frame lies wholly beyond one side of `cadre`, or
    // bande.troncon_peut_croiser is false for it, or refuse_troncon is true
    // (this refusal being made from bande). Each lane takes the operations
    // those tests take, in the same order (none fused), so it gives the
    // same answer: their branches become selections among values computed
    // for every lane (std::min(a, b) is b where b < a, std::max(a, b) b
    // where a < b, std::clamp their composition), and the tier is the first
    // whose sine test holds.
    [[gnu::target("avx2")]] std::uint32_t troncons_avx2(const MitredEdgeBand& bande, const RunLanes& runs,
                                                        std::size_t m, const tv::SegmentBox& cadre) const {
        const __m256d zero = _mm256_setzero_pd();
        const __m256d fini = _mm256_cmp_pd(_mm256_loadu_pd(runs.fini.data() + m), zero, _CMP_NEQ_OQ);
        const __m256d bMinX = _mm256_loadu_pd(runs.minX.data() + m),
                      bMinY = _mm256_loadu_pd(runs.minY.data() + m);
        const __m256d bMaxX = _mm256_loadu_pd(runs.maxX.data() + m),
                      bMaxY = _mm256_loadu_pd(runs.maxY.data() + m);
        __m256d refuse =
            _mm256_or_pd(_mm256_or_pd(_mm256_cmp_pd(bMaxX, _mm256_set1_pd(cadre.minX), _CMP_LT_OQ),
                                      _mm256_cmp_pd(bMinX, _mm256_set1_pd(cadre.maxX), _CMP_GT_OQ)),
                         _mm256_or_pd(_mm256_cmp_pd(bMaxY, _mm256_set1_pd(cadre.minY), _CMP_LT_OQ),
                                      _mm256_cmp_pd(bMinY, _mm256_set1_pd(cadre.maxY), _CMP_GT_OQ)));
        // Four runs refused by their frames alone need no more (a third of
        // them are).
        if (_mm256_movemask_pd(_mm256_and_pd(fini, refuse)) == 0xF) return 0xF;
        const __m256d fleche = _mm256_loadu_pd(runs.fleche.data() + m);
        // The chord's ends in the edge's frame (bande's a, U, N are a_, U_, N_).
        const __m256d ax = _mm256_set1_pd(a_.x), ay = _mm256_set1_pd(a_.y);
        const __m256d Ux = _mm256_set1_pd(U_.x), Uy = _mm256_set1_pd(U_.y);
        const __m256d Nx = _mm256_set1_pd(N_.x), Ny = _mm256_set1_pd(N_.y);
        const __m256d apx = _mm256_sub_pd(_mm256_loadu_pd(runs.px.data() + m), ax);
        const __m256d apy = _mm256_sub_pd(_mm256_loadu_pd(runs.py.data() + m), ay);
        const __m256d aqx = _mm256_sub_pd(_mm256_loadu_pd(runs.qx.data() + m), ax);
        const __m256d aqy = _mm256_sub_pd(_mm256_loadu_pd(runs.qy.data() + m), ay);
        const __m256d up = _mm256_add_pd(_mm256_mul_pd(apx, Ux), _mm256_mul_pd(apy, Uy));
        const __m256d uq = _mm256_add_pd(_mm256_mul_pd(aqx, Ux), _mm256_mul_pd(aqy, Uy));
        const __m256d vp = _mm256_add_pd(_mm256_mul_pd(apx, Nx), _mm256_mul_pd(apy, Ny));
        const __m256d vq = _mm256_add_pd(_mm256_mul_pd(aqx, Nx), _mm256_mul_pd(aqy, Ny));
        // min and max of the ends, as std::min and std::max take them.
        const __m256d uMin = _mm256_blendv_pd(up, uq, _mm256_cmp_pd(uq, up, _CMP_LT_OQ));
        const __m256d uMax = _mm256_blendv_pd(up, uq, _mm256_cmp_pd(up, uq, _CMP_LT_OQ));
        const __m256d vMin = _mm256_blendv_pd(vp, vq, _mm256_cmp_pd(vq, vp, _CMP_LT_OQ));
        const __m256d vMax = _mm256_blendv_pd(vp, vq, _mm256_cmp_pd(vp, vq, _CMP_LT_OQ));
        const __m256d signe = _mm256_set1_pd(-0.0);
        const __m256d r = _mm256_set1_pd(r_), deuxR = _mm256_set1_pd(2 * r_);
        if (bande.repere) {
            // bande.troncon_peut_croiser.
            const __m256d grandBande = _mm256_set1_pd(bande.grand);
            const __m256d tGrand = _mm256_loadu_pd(runs.grand.data() + m);
            const __m256d g =
                _mm256_blendv_pd(grandBande, tGrand, _mm256_cmp_pd(grandBande, tGrand, _CMP_LT_OQ));
            const __m256d e = _mm256_add_pd(
                _mm256_add_pd(_mm256_set1_pd(1e-3 * bande.r), _mm256_mul_pd(_mm256_set1_pd(1e-5), g)),
                _mm256_set1_pd(1e-6));
            const __m256d arrondi = _mm256_mul_pd(
                _mm256_set1_pd(1e-9),
                _mm256_add_pd(
                    _mm256_add_pd(_mm256_add_pd(_mm256_add_pd(_mm256_set1_pd(1.0),
                                                              _mm256_mul_pd(_mm256_set1_pd(4.0), g)),
                                                _mm256_set1_pd(bande.r)),
                                  _mm256_set1_pd(std::fabs(bande.s))),
                    _mm256_set1_pd(bande.L)));
            const __m256d jeuRun = _mm256_add_pd(fleche, _mm256_mul_pd(_mm256_set1_pd(2.0), arrondi));
            const __m256d uBas = _mm256_sub_pd(uMin, jeuRun), uHaut = _mm256_add_pd(uMax, jeuRun);
            const __m256d vBas = _mm256_sub_pd(vMin, jeuRun), vHaut = _mm256_add_pd(vMax, jeuRun);
            const __m256d loin = _mm256_or_pd(
                _mm256_or_pd(
                    _mm256_cmp_pd(uHaut, _mm256_sub_pd(_mm256_set1_pd(bande.s), e), _CMP_LT_OQ),
                    _mm256_cmp_pd(uBas, _mm256_add_pd(_mm256_set1_pd(bande.L + bande.r), e), _CMP_GT_OQ)),
                _mm256_or_pd(_mm256_cmp_pd(vHaut, _mm256_xor_pd(e, signe), _CMP_LT_OQ),
                             _mm256_cmp_pd(vBas, _mm256_add_pd(_mm256_set1_pd(2 * bande.r), e), _CMP_GT_OQ)));
            refuse = _mm256_or_pd(refuse, loin);
        }
        if (actif_) {
            // refuse_troncon.
            const __m256d un = _mm256_set1_pd(1.0);
            const __m256d ecart = _mm256_loadu_pd(runs.ecart.data() + m);
            const __m256d etroit = _mm256_cmp_pd(ecart, un, _CMP_LT_OQ);
            const __m256d centre = _mm256_andnot_pd(
                signe, _mm256_add_pd(_mm256_mul_pd(_mm256_loadu_pd(runs.sx.data() + m), Nx),
                                     _mm256_mul_pd(_mm256_loadu_pd(runs.sy.data() + m), Ny)));
            const __m256d sinusBas = _mm256_sub_pd(centre, ecart), sinusHaut = _mm256_add_pd(centre, ecart);
            const auto [T, tangente, palier2] = paliers_avx2(sinusBas);
            const __m256d jeuRun = _mm256_add_pd(fleche, _mm256_set1_pd(2 * arrondi_));
            const __m256d uBas = _mm256_sub_pd(uMin, jeuRun);
            const __m256d x = _mm256_sub_pd(uBas, T);
            const __m256d avant = _mm256_cmp_pd(
                _mm256_sub_pd(_mm256_sub_pd(x, _mm256_mul_pd(r, sinusHaut)), tangente),
                _mm256_mul_pd(_mm256_set1_pd(1e-9),
                              _mm256_add_pd(_mm256_add_pd(_mm256_add_pd(un, _mm256_andnot_pd(signe, uBas)),
                                                          _mm256_andnot_pd(signe, T)),
                                            r)),
                _CMP_GT_OQ);
            const __m256d vBas = _mm256_sub_pd(vMin, jeuRun), vHaut = _mm256_add_pd(vMax, jeuRun);
            const __m256d dehors =
                _mm256_or_pd(_mm256_cmp_pd(vHaut, zero, _CMP_LE_OQ), _mm256_cmp_pd(vBas, deuxR, _CMP_GE_OQ));
            // std::clamp(r, vBas, vHaut): std::min(std::max(r, vBas), vHaut).
            const __m256d plus = _mm256_blendv_pd(r, vBas, _mm256_cmp_pd(r, vBas, _CMP_LT_OQ));
            const __m256d v = _mm256_blendv_pd(plus, vHaut, _mm256_cmp_pd(vHaut, plus, _CMP_LT_OQ));
            const __m256d hors = _mm256_cmp_pd(
                _mm256_mul_pd(x, x),
                _mm256_mul_pd(_mm256_mul_pd(v, _mm256_sub_pd(deuxR, v)), _mm256_set1_pd(1.0 + 1e-9)),
                _CMP_GT_OQ);
            refuse = _mm256_or_pd(refuse, _mm256_and_pd(_mm256_and_pd(etroit, palier2),
                                                        _mm256_and_pd(avant, _mm256_or_pd(dehors, hors))));
        }
        return static_cast<std::uint32_t>(_mm256_movemask_pd(_mm256_and_pd(fini, refuse)));
    }

#endif

private:
#if defined(__x86_64__)
    // refuse_quatre for the segments j and j + 1 (lanes 0 and 1; nb >= 1).
    [[gnu::always_inline]] std::uint32_t refuse_paire(const double* x, const double* y, const double* vx,
                                                      const double* vy, const double* l, std::int32_t nb,
                                                      const tv::SegmentBox& cadre) const {
        const __m128d cx = _mm_loadu_pd(x), cy = _mm_loadu_pd(y);
        const __m128d dx = _mm_loadu_pd(x + 1), dy = _mm_loadu_pd(y + 1);
        // x - x is 0 for a finite x, not a number otherwise.
        const __m128d zero = _mm_setzero_pd();
        const __m128d fini = _mm_and_pd(
            _mm_and_pd(_mm_cmpeq_pd(_mm_sub_pd(cx, cx), zero), _mm_cmpeq_pd(_mm_sub_pd(cy, cy), zero)),
            _mm_and_pd(_mm_cmpeq_pd(_mm_sub_pd(dx, dx), zero), _mm_cmpeq_pd(_mm_sub_pd(dy, dy), zero)));
        // Beyond one side of the frame: both ends beyond it.
        const __m128d hors = _mm_or_pd(_mm_or_pd(_mm_and_pd(_mm_cmplt_pd(cx, _mm_set1_pd(cadre.minX)),
                                                            _mm_cmplt_pd(dx, _mm_set1_pd(cadre.minX))),
                                                 _mm_and_pd(_mm_cmpgt_pd(cx, _mm_set1_pd(cadre.maxX)),
                                                            _mm_cmpgt_pd(dx, _mm_set1_pd(cadre.maxX)))),
                                       _mm_or_pd(_mm_and_pd(_mm_cmplt_pd(cy, _mm_set1_pd(cadre.minY)),
                                                            _mm_cmplt_pd(dy, _mm_set1_pd(cadre.minY))),
                                                 _mm_and_pd(_mm_cmpgt_pd(cy, _mm_set1_pd(cadre.maxY)),
                                                            _mm_cmpgt_pd(dy, _mm_set1_pd(cadre.maxY)))));
        __m128d refuse = hors;
        if (actif_) {
            const __m128d r = _mm_set1_pd(r_), deuxR = _mm_set1_pd(2 * r_);
            const __m128d Vx = _mm_loadu_pd(vx), Vy = _mm_loadu_pd(vy);
            const __m128d Ux = _mm_set1_pd(U_.x), Uy = _mm_set1_pd(U_.y);
            const __m128d Nx = _mm_set1_pd(N_.x), Ny = _mm_set1_pd(N_.y);
            const __m128d signe = _mm_set1_pd(-0.0);
            const __m128d vn = _mm_add_pd(_mm_mul_pd(Vx, Nx), _mm_mul_pd(Vy, Ny));
            const __m128d vu = _mm_add_pd(_mm_mul_pd(Vx, Ux), _mm_mul_pd(Vy, Uy));
            const __m128d sinus = _mm_andnot_pd(signe, vn);
            // The tier: the first M with sinus M >= 1; none refuses nothing.
            const __m128d un = _mm_set1_pd(1.0);
            const __m128d palier0 = _mm_cmpge_pd(_mm_mul_pd(sinus, _mm_set1_pd(kInverses[0])), un);
            const __m128d palier1 = _mm_cmpge_pd(_mm_mul_pd(sinus, _mm_set1_pd(kInverses[1])), un);
            const __m128d palier2 = _mm_cmpge_pd(_mm_mul_pd(sinus, _mm_set1_pd(kInverses[2])), un);
            const auto choisir = [](__m128d si, __m128d alors, __m128d sinon) {
                return _mm_or_pd(_mm_and_pd(si, alors), _mm_andnot_pd(si, sinon));
            };
            const __m128d T = choisir(palier0, _mm_set1_pd(T_[0]),
                                      choisir(palier1, _mm_set1_pd(T_[1]), _mm_set1_pd(T_[2])));
            const __m128d tangente =
                choisir(palier0, _mm_set1_pd(tangente_[0]),
                        choisir(palier1, _mm_set1_pd(tangente_[1]), _mm_set1_pd(tangente_[2])));
            const __m128d ax = _mm_set1_pd(a_.x), ay = _mm_set1_pd(a_.y);
            const __m128d acx = _mm_sub_pd(cx, ax), acy = _mm_sub_pd(cy, ay);
            const __m128d adx = _mm_sub_pd(dx, ax), ady = _mm_sub_pd(dy, ay);
            const __m128d uc = _mm_add_pd(_mm_mul_pd(acx, Ux), _mm_mul_pd(acy, Uy));
            const __m128d vc = _mm_add_pd(_mm_mul_pd(acx, Nx), _mm_mul_pd(acy, Ny));
            const __m128d ud = _mm_add_pd(_mm_mul_pd(adx, Ux), _mm_mul_pd(ady, Uy));
            const __m128d vd = _mm_add_pd(_mm_mul_pd(adx, Nx), _mm_mul_pd(ady, Ny));
            const auto couvre_apres = [&](__m128d u, __m128d v) {
                const __m128d xu = _mm_sub_pd(u, T);
                const __m128d dedans =
                    _mm_and_pd(_mm_and_pd(_mm_cmpgt_pd(v, zero), _mm_cmplt_pd(v, deuxR)),
                               _mm_cmple_pd(_mm_mul_pd(xu, xu), _mm_mul_pd(v, _mm_sub_pd(deuxR, v))));
                return _mm_andnot_pd(dedans, _mm_cmpgt_pd(xu, zero));
            };
            // min(uc, ud) as std::min takes it: ud when ud < uc.
            const __m128d debut = choisir(_mm_cmplt_pd(ud, uc), ud, uc);
            const __m128d avant =
                _mm_cmpgt_pd(_mm_sub_pd(_mm_sub_pd(debut, _mm_mul_pd(r, sinus)), tangente), T);
            const __m128d rMoinsVc = _mm_sub_pd(r, vc);
            const __m128d z =
                _mm_sub_pd(choisir(_mm_cmpgt_pd(vn, zero), rMoinsVc, _mm_sub_pd(vc, r)), _mm_mul_pd(r, vu));
            const __m128d marge =
                _mm_add_pd(_mm_mul_pd(_mm_set1_pd(5e-6), _mm_add_pd(_mm_mul_pd(_mm_set1_pd(2 * G_), sinus),
                                                                    _mm_andnot_pd(signe, rMoinsVc))),
                           _mm_set1_pd(1e-5 * r_));
            const __m128d loin = _mm_or_pd(
                _mm_cmpgt_pd(_mm_mul_pd(_mm_sub_pd(z, _mm_mul_pd(_mm_loadu_pd(l), sinus)), sinus), marge),
                _mm_cmpgt_pd(_mm_mul_pd(_mm_xor_pd(z, signe), sinus), marge));
            const __m128d exacte =
                _mm_and_pd(_mm_and_pd(palier2, _mm_and_pd(couvre_apres(uc, vc), couvre_apres(ud, vd))),
                           _mm_or_pd(avant, loin));
            refuse = _mm_or_pd(refuse, exacte);
        }
        const std::uint32_t masque = static_cast<std::uint32_t>(_mm_movemask_pd(_mm_and_pd(fini, refuse)));
        return nb >= 2 ? masque : masque & 1u;
    }
#endif

    // Powers of two, so that sinus M >= 1 is exact: sinus >= 1 / M.
    static constexpr std::array<double, 3> kInverses{16.0, 256.0, 4096.0};
    // The edge's frame and radius, as in MitredEdgeBand.
    D2 a_, U_, N_;
    double r_;
    double G_ = 0.0;
    std::array<double, 3> T_{};
    std::array<double, 3> tangente_{};  // 1e-6 r M: au_dela's tangent allowance at its largest
    double arrondi_ = 0.0;              // above the rounding of a frame coordinate
    bool actif_ = false;
#if defined(__x86_64__)
    bool avx2_ = tv::ProcessorHasAvx2();
#endif
};

}  // namespace tv::margins
