#pragma once
// The strip the disk of the mitred margin sweeps while it slides along one
// edge, and the tests that refuse a segment before the exact contact test.
// For polygon_2d_mitred_margin.cpp and its tests only.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d_math.h"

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
        const float delta = distance_signee_point_droite_2d(Y, A, Z);
        return !(S != (delta <= 0.0f));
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

private:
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
};

}  // namespace tv::margins
