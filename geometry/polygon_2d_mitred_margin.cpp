// The mitred margin of a t_polygone_2d (get_polygone_marge): the path of the
// centre of a disk of radius |marge| along the outline on one side without
// crossing it. It walks the source edge by edge, slides along the offset of
// the current edge until the disk first touches another edge and jumps to
// it; corners are mitred, and a concave outline's self-contacts are cut off
// instead of making loops. It works on a copy: the source is never changed.
// Contact searches look at most 51 segments ahead.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "foundation/circles_spheres.h"
#include "foundation/intersections.h"
#include "foundation/processor_features.h"
#include "foundation/vector_geometry.h"
#include "foundation/vector_kit.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_2d_margin_parts.h"
#include "geometry/polygon_2d_math.h"
#include "geometry/polygon_2d_mitred_band.h"
#include "geometry/segment_grid.h"

using namespace tv::poly2d;
using namespace tv::margins;

namespace {

constexpr std::int32_t kSegmentsExamined = 51;

// The foot of P on the line through Q along dir.
D2 ProjectOntoLine(const D2& P, const D2& Q, const D2& dir) {
    const D2 u = unit(dir);
    return Q + u * dot(P - Q, u);
}

// Brings an angle into [-pi, pi].
double WrapAngle(double a) {
    if (a > 2 * kPi) a -= 2 * kPi;
    if (a < -2 * kPi) a += 2 * kPi;
    if (a > kPi) a -= 2 * kPi;
    if (a < -kPi) a += 2 * kPi;
    return a;
}

// A closed outline's frame diagonal, at least 1: scales the tiny probes that
// are meant for unit-sized figures to picture or millimetre coordinates.
// Unlike FrameScale it takes the exact differences of the coordinates, not a
// frame's single-precision sides, which this margin's results were built with.
double PointsFrameScale(const std::vector<t_vect2>& p) {
    if (p.empty()) return 1.0;
    double minX = p[0][0], maxX = minX, minY = p[0][1], maxY = minY;
    for (const t_vect2& v : p) {
        minX = std::min<double>(minX, v[0]);
        maxX = std::max<double>(maxX, v[0]);
        minY = std::min<double>(minY, v[1]);
        maxY = std::max<double>(maxY, v[1]);
    }
    return std::max(1.0, std::hypot(maxX - minX, maxY - minY));
}

// The contact a search of get_polygone_marge keeps: the least travel, and
// of two travels within 1e-5 of each other the one met first.
struct KeptContact {
    double parcours = -1.0;
    double position = 0.0;
    std::int32_t indice = -1;  // of the segment; -1 while none is kept

    void proposer(const Contact& k, std::int32_t j) {
        if (k.trouve && !reels_egaux_defaut(static_cast<float>(k.parcours), static_cast<float>(parcours)) &&
            (k.parcours < parcours + 1e-5 || indice < 0)) {
            parcours = k.parcours;
            position = k.position;
            indice = j;
        }
    }
};

// Crossings of the line through P along V with the strip's polygon, as
// t_polygone_2d::IntersectionAvecDroite finds them: true with the two
// crossings when there are at least two (the extreme ones when more).
bool BandCrossings(const t_vect2 (&coins)[5], const t_vect2& P, const t_vect2& V, D2& X1, D2& X2) {
    const double mx = P[0], my = P[1], dx = V[0], dy = V[1];
    const auto vectoriel = [](double ax, double ay, double bx, double by) { return ax * by - ay * bx; };
    // Each corner's side of the line, taken once for the two sides meeting
    // there (the polygon is closed: its last corner is its first).
    double cote[5];
    for (std::size_t i = 0; i < 4; ++i) cote[i] = vectoriel(coins[i][0] - mx, coins[i][1] - my, dx, dy);
    cote[4] = cote[0];
    t_vect2 points[4];
    std::int32_t nb = 0;
    for (std::size_t i = 1; i < 5; ++i) {
        const t_vect2& a = coins[i - 1];
        const t_vect2& b = coins[i];
        const double c = cote[i - 1];
        const double h = cote[i];
        // A point lying on the line counts for the segment ending there.
        if (!((c > 0.0 && h <= 0.0) || (c < 0.0 && h >= 0.0))) continue;
        if (tv::dist2(a, b) < 1e-12) continue;
        const double ex = static_cast<double>(b[0]) - a[0], ey = static_cast<double>(b[1]) - a[1];
        const double o = vectoriel(ex, ey, dx, dy);
        t_vect2 croisement{};
        if (o == 0.0) {
            if (vectoriel(mx - a[0], my - a[1], dx, dy) != 0.0) continue;
            croisement = milieu_2d(a, b);
        } else {
            const double m = vectoriel(dx, dy, a[0] - mx, a[1] - my) / o;
            if (m < 0.0) continue;
            croisement = m <= 1.0 ? t_vect2{tv::F(a[0] + m * ex), tv::F(a[1] + m * ey)} : b;
        }
        points[nb++] = croisement;
    }
    if (nb < 2) return false;
    if (nb == 2) {
        X1 = d2(points[0]), X2 = d2(points[1]);
        return true;
    }
    // More than two (a strip flattened by rounding): the polygon's own
    // ordering along the line picks the extreme ones.
    t_polygone_2d bande;
    for (const t_vect2& q : coins) bande.Ajouter(q);
    t_intersection_poly_2d croisements;
    bande.IntersectionAvecDroite(P, V, croisements);
    if (croisements.nb < 2) return false;
    X1 = d2(croisements.Pt1), X2 = d2(croisements.Pt2);
    return true;
}

// How far the angle between two unit directions, as angle_signe_2d finds it
// for their single-precision copies, may lie from the angle between them in
// exact terms: rounding each direction to single precision turns it by at
// most 6e-8 radians, and the angle itself is rounded to single precision
// (half a unit of 2.4e-7 below pi); 1e-6 is four times their sum.
constexpr double kEcartAngle = 1e-6;

// tan and sin of a small angle.
struct PetitAngle {
    double tangente = 0.0, sinus = 0.0;
};

// tan(x) and sin(x) for 0 < x <= 0.1 by their series, within 1e-14 of
// their values relatively: the first term left out of tan's is below
// 4e-15 x (the later ones fall by a factor x^2 / 2 at least), sin's below
// 2e-22 x, and the rounding of the sums is a few units of 1e-16.
inline PetitAngle SerieAngle(double x) {
    // The polynomials in x^2 by pairs of terms, whose sums are independent.
    const double z = x * x, z2 = z * z;
    const double t =
        (1.0 / 3 + z * (2.0 / 15)) + z2 * ((17.0 / 315 + z * (62.0 / 2835)) + z2 * (1382.0 / 155925));
    const double s =
        (1.0 / 6 - z * (1.0 / 120)) + z2 * ((1.0 / 5040 - z * (1.0 / 362880)) + z2 * (1.0 / 39916800));
    PetitAngle p;
    p.tangente = x + x * z * t;
    p.sinus = x - x * z * s;
    return p;
}

// The signed angle from a to b, as angle_signe_2d gives it for the stored
// points (SignedAngle), with atan's value taken from its series where the
// vectors lie within a tenth of a radian of one line and the series settles
// the single-precision result. For the angles that mostly are: between a
// segment and the edge it is tested against, and at the outline's corners;
// elsewhere the test before atan would cost more than it spares.
//
// Why it is the same value: the dot and cross products, and so x = c / d,
// are the same numbers as angle_signe_2d's. For |x| <= 0.1 the series up to
// x^15 is within 6e-18 |x| of atan(x), its rounding within a few units of
// 1e-16 |x|, and libm's atan within one unit of rounding of it: both lie in
// [lo, hi], of width 2e-15 |x|. Where x is 0, atan is x itself, as both
// ends are. The sign of libm's value, which picks the side kPi is moved to
// when d < 0, is that of both ends; moving by kPi and rounding to single
// precision are monotone, so when both ends round to the same float, so
// does libm's value.
double AngleSigne(const D2& a, const D2& b) {
    const t_vect2 fa = f2(a), fb = f2(b);
    using tv::geom::kZeroComponent;
    if ((std::fabs(fa[0]) < kZeroComponent && std::fabs(fa[1]) < kZeroComponent) ||
        (std::fabs(fb[0]) < kZeroComponent && std::fabs(fb[1]) < kZeroComponent))
        return 0.0;
    const double d = double(fa[0]) * fb[0] + double(fa[1]) * fb[1];
    const double c = double(fa[0]) * fb[1] - double(fa[1]) * fb[0];
    // (Asked before dividing, for the angles left to atan; the series holds
    // as well a rounding beyond 0.1.)
    if (d == 0.0 || !(std::fabs(c) <= 0.1 * std::fabs(d))) return SignedAngle(a, b);
    const double x = c / d;
    const double z = x * x, z2 = z * z, z4 = z2 * z2;
    const double p = ((1.0 / 3 - z * (1.0 / 5)) + z2 * (1.0 / 7 - z * (1.0 / 9))) +
                     z4 * ((1.0 / 11 - z * (1.0 / 13)) + z2 * (1.0 / 15));
    const double serie = x - x * z * p;
    const double ecart = 1e-15 * std::fabs(x);
    double lo = serie - ecart, hi = serie + ecart;
    if (d < 0.0) {
        if (lo > 0.0) {
            lo -= kPi;
            hi -= kPi;
        } else if (hi < 0.0 || x == 0.0) {
            lo += kPi;
            hi += kPi;
        } else {
            return SignedAngle(a, b);
        }
    }
    const float bas = static_cast<float>(lo);
    if (bas != static_cast<float>(hi)) return SignedAngle(a, b);
    return bas;
}

// Bounds bas <= haut on m / tan(y) as it is computed with libm's tan, for y
// within a tenth of a radian of 0, pi / 2, pi or 3 pi / 2 (but 1e-9), from
// the series at the distance e to that point: tan(y) is tan(e) or -1 /
// tan(e) by the point (so that the quotient is -m tan(e) near pi / 2 and
// 3 pi / 2, where the margin's smooth corners lie). e is taken exactly from y
// and the double nearest the point, which misses it by at most 6.3e-16 (at
// 3 pi / 2, whose double is itself rounded): tan(e) then lies within 1e-13
// + 1e-15 / |e| of the series' value, relatively (its relative change is at
// most 1.01 times e's on that range), and libm's tan and the division are
// within a unit of rounding each. False elsewhere.
bool BorneQuotientTangente(double y, double m, double& bas, double& haut) {
    double e = 0.0;
    bool inverse = false;
    if (std::fabs(y) <= 0.1) {
        e = y;
    } else if (const double e1 = y - kPi / 2; std::fabs(e1) <= 0.1) {
        e = e1;
        inverse = true;
    } else if (const double e2 = y - kPi; std::fabs(e2) <= 0.1) {
        e = e2;
    } else if (const double e3 = y - 1.5 * kPi; std::fabs(e3) <= 0.1) {
        e = e3;
        inverse = true;
    } else {
        return false;
    }
    const double taille = std::fabs(e);
    if (!(taille >= 1e-9)) return false;
    const double t = std::copysign(SerieAngle(taille).tangente, e);
    const double valeur = inverse ? -m * t : m / t;
    const double ecart = (1e-13 + 1e-15 / taille + 1e-15) * std::fabs(valeur);
    bas = valeur - ecart;
    haut = valeur + ecart;
    return std::isfinite(bas) && std::isfinite(haut);
}

// The stored point f2(p + nrm m + a k), reflected about p when `reflechi`,
// for k = m / tan(y) as libm gives it, when it is settled without libm's
// tan: true with it in q when both bounds of BorneQuotientTangente give the
// same point (every step is monotone in k, and a point with a coordinate
// that is not a number never compares equal). Out of line, so that its
// caller's own computation of the point is compiled as before, down to the
// signs of its results that are not numbers.
[[gnu::noinline]] bool CoinSansTangente(const D2& p, const D2& nrm, const D2& a, double m, double y,
                                        bool reflechi, t_vect2& q) {
    double bas = 0.0, haut = 0.0;
    if (!BorneQuotientTangente(y, m, bas, haut)) return false;
    const auto stocke = [&](double k) {
        D2 point = p + nrm * m + a * k;
        if (reflechi) point = p + (p - point);
        return f2(point);
    };
    q = stocke(bas);
    return q == stocke(haut);
}

// Disk of radius r sliding along the offset of [A, B] on side S, from start
// offset s: where it first touches [C, D], whose direction unit(D - C) and
// length are p_V and p_l. The caller has already refused [C, D] when
// w.voisin_refuse(C, D) holds. A contact whose travel would surely exceed
// p_seuil is not looked for: it is reported as none, which the caller
// treats alike (it keeps no contact beyond its threshold).
Contact contact_marge_segment(const MitredEdgeBand& w, const t_vect2& C, const t_vect2& D, const D2& p_V,
                              double p_l, bool p_correctionFin, double p_seuil) {
    Contact res;
    const double r = w.r, s = w.s, L = w.L;
    const D2 a = w.a, c = d2(C), d = d2(D);
    const D2 U = w.U, N = w.N, O = w.O;
    const D2 V = p_V;
    if (IsShortVector(V)) return res;
    if (!w.peut_croiser(c, d)) return res;
    D2 X1, X2;
    if (!BandCrossings(w.coins, C, f2(V), X1, X2)) return res;
    const double e1 = dot(c - X1, V), e2 = dot(d - X1, V), e3 = dot(c - X2, V), e4 = dot(d - X2, V);
    if ((e1 > 0 && e2 > 0 && e3 > 0 && e4 > 0) || (e1 < 0 && e2 < 0 && e3 < 0 && e4 < 0)) return res;

    double t = 0.0;
    const t_vect2 fU = f2(U), fV = f2(V), fW = f2(-V);
    const bool parallele = SameWithinFloatTolerance(fU, fV) || SameWithinFloatTolerance(fU, fW);
    if (parallele) {
        const D2 Pc = ProjectOntoLine(c, O, U), Pd = ProjectOntoLine(d, O, U);
        const bool refC = Pd.x > Pc.x;
        const double h = refC ? norm(Pc - c) : norm(Pd - d);
        const D2 F = refC ? Pc : Pd;
        const double k = std::min(h / r, 1.0);
        t = s + norm(O - F) - r * std::cos(std::asin(k));
    } else {
        // Where the centre's line meets the line through C and D, as
        // intersection_droite_segment_2d(f2(O), C, D, f2(U), ...) finds it
        // (the same operations), without the position along [C, D] it also
        // gives: only whether the lines are parallel is asked of it.
        const t_vect2 P0 = f2(O), dir = f2(U);
        const t_vect2 fcd{tv::F(double(D[0]) - C[0]), tv::F(double(D[1]) - C[1])};
        const double den = double(dir[0]) * fcd[1] - double(dir[1]) * fcd[0];
        if (den == 0.0) return res;
        const t_vect2 cp{tv::F(double(P0[0]) - C[0]), tv::F(double(P0[1]) - C[1])};
        const float sp = tv::F((double(fcd[0]) * cp[1] - double(fcd[1]) * cp[0]) / den);
        const t_vect2 Xf{tv::F(P0[0] + double(sp) * dir[0]), tv::F(P0[1] + double(sp) * dir[1])};
        const D2 X = d2(Xf);
        // The travel is avant - r / sin(alpha), then only grows. alpha, the
        // angle the test takes in single precision, lies within kEcartAngle of
        // the exact angle between U and V, whose sine is |cross(U, V)| and
        // cosine dot(U, V) (both unit within a few units of rounding), and
        // sine is 1-Lipschitz: so sin(alpha) >= sinBas, and the travel is at
        // least avant - r / sinBas (with room for rounding). Beyond the
        // threshold, the contact is of no use: neither angle is needed.
        const double avant = s + norm(O - X);
        const double sinBas = std::fabs(cross(U, V)) * (1.0 - 1e-12) - kEcartAngle - 1e-15;
        if (sinBas > 0.0) {
            const double q = r / sinBas;
            if (avant - q * (1.0 + 1e-12) - 1e-12 * (std::fabs(avant) + q + 1.0) > p_seuil) return res;
        }
        const double alpha = std::fabs(AngleSigne(V, U));
        // Close to 0 or to pi, tan(alpha) and sin(alpha) are known within
        // ecartSerie of their values, relatively, from the series at alpha or
        // at kPi - alpha (exact for alpha near pi; kPi misses pi by 1.3e-16).
        // libm's are within a few units of rounding of them.
        PetitAngle serie{};
        double ecartSerie = -1.0;  // none when negative
        const double beta = kPi - alpha;
        if (alpha >= 1e-6 && alpha <= 0.1) {
            serie = SerieAngle(alpha);
            ecartSerie = 1e-13;
        } else if (beta >= 1e-6 && beta <= 0.1) {
            serie = SerieAngle(beta);
            serie.tangente = -serie.tangente;
            ecartSerie = 1e-13 + 2e-16 / beta;
        }
        if (ecartSerie > 0.0) {
            const double q = r / serie.sinus;
            if (avant - q * (1.0 + ecartSerie + 1e-12) - 1e-12 * (std::fabs(avant) + q + 1.0) > p_seuil)
                return res;
        }
        t = avant - r / std::sin(alpha);
        const D2 Ct = a + U * t + N * r;
        // The tangent point Tg = X - V r / tan(alpha) only chooses the end R
        // the contact settles on, through the sign of e = dot(d - c, Tg - c)
        // and whether p_l < |Tg - c|. Both are first settled without tan,
        // from r / tan(alpha) within ecartQ of qMilieu: the series' value, or
        // else r cot of the exact angle, r dot / |cross| (cot varies by at
        // most kEcartAngle / sinBas^2 over alpha's range); with room for the
        // rounding of every step. tan is taken only when one is too close to
        // call.
        const D2 cd = d - c, Xc = X - c;
        int choix = -1;  // 0: no end, 1: c, 2: d; -1 when not settled
        if (ecartSerie > 0.0 || sinBas > 0.0) {
            double qMilieu = 0.0, ecartQ = 0.0;
            if (ecartSerie > 0.0) {
                qMilieu = r / serie.tangente;
                ecartQ = (ecartSerie + 1e-12) * std::fabs(qMilieu);
            } else {
                qMilieu = r * dot(U, V) / std::fabs(cross(U, V));
                ecartQ = r * (kEcartAngle + 1e-15) / (sinBas * sinBas) + 1e-12 * std::fabs(qMilieu);
            }
            const double qHaut = std::fabs(qMilieu) + ecartQ;
            const double ordre = std::fabs(X.x) + std::fabs(X.y) + std::fabs(c.x) + std::fabs(c.y) +
                                 (std::fabs(V.x) + std::fabs(V.y)) * qHaut;
            const double arrondiE = 1e-13 * (std::fabs(cd.x) + std::fabs(cd.y)) * ordre;
            const D2 Tc{Xc.x - V.x * qMilieu, Xc.y - V.y * qMilieu};
            const double eMilieu = dot(cd, Tc);
            const double ecartE =
                (std::fabs(cd.x * V.x) + std::fabs(cd.y * V.y)) * ecartQ * (1.0 + 1e-9) + 2 * arrondiE;
            if (eMilieu < -ecartE) {
                choix = 1;
            } else if (eMilieu > ecartE) {
                const double lTc = norm(Tc);
                const double ecartL =
                    (std::fabs(V.x) + std::fabs(V.y)) * ecartQ * (1.0 + 1e-9) + 1e-13 * ordre + 1e-12 * lTc;
                if (p_l < lTc - ecartL)
                    choix = 2;
                else if (p_l > lTc + ecartL)
                    choix = 0;
            }
        }
        if (choix < 0) {
            const D2 Tg = X - V * (r / std::tan(alpha));
            const double e = dot(d - c, Tg - c);
            choix = 0;
            if (e < 0)
                choix = 1;
            else if (e > 0 && p_l < norm(Tg - c))
                choix = 2;
        }
        const D2* R = choix == 1 ? &c : choix == 2 ? &d : nullptr;
        if (R && p_correctionFin) {
            const D2 F = ProjectOntoLine(*R, Ct, U);
            const double k = std::min(norm(*R - F) / r, 1.0);
            t += norm(Ct + U * (r * std::cos(std::asin(k))) - F);
        }
    }
    if (!std::isfinite(t) || t < 0 || t > L || t < s) return res;
    const D2 centre = a + N * r + U * t;
    res.trouve = true;
    res.parcours = t;
    res.position = dot(centre - c, V);
    return res;
}

// Distance from the segment [a, b] to the segment [c, d].
double SegmentDistance(const D2& a, const D2& b, const D2& c, const D2& d) {
    // Squared distances from an end point to the other segment; the least
    // one's root is the least of the roots (a rounded root never decreases).
    const auto au_segment = [](const D2& p, const D2& e, const D2& f) {
        const D2 ef = f - e;
        const double l2 = dot(ef, ef);
        const double k = l2 > 0.0 ? std::clamp(dot(p - e, ef) / l2, 0.0, 1.0) : 0.0;
        const D2 x = p - (e + ef * k);
        return dot(x, x);
    };
    const double o1 = cross(b - a, c - a), o2 = cross(b - a, d - a);
    const double o3 = cross(d - c, a - c), o4 = cross(d - c, b - c);
    if (((o1 < 0 && o2 > 0) || (o1 > 0 && o2 < 0)) && ((o3 < 0 && o4 > 0) || (o3 > 0 && o4 < 0))) return 0.0;
    return std::sqrt(
        std::min({au_segment(a, c, d), au_segment(b, c, d), au_segment(c, a, b), au_segment(d, a, b)}));
}

// The disk of radius r rolling about T1 from edge [T0, T1] towards
// [T1, T2], sigma the opposite of the margin side: what the contact tests of
// one roll share. The disk's centre runs on the arc of radius r about T1 from
// X0 (touching the first edge) to X1 (touching the second), through the
// angle q.
struct VertexRoll {
    const t_vect2& T0;
    const t_vect2& T1;
    const t_vect2& T2;
    double r;
    bool sigma;
    D2 t0, t1, t2, uIn, uOut, X0, X1;
    bool possible;        // q turns the way a contact must lie: else no contact is taken, and
                          // what follows is left unset
    bool borne = false;   // the arc is short enough for the distance bound
    double portee = 0.0;  // r plus the arc's sagitta
    mutable double q = 0.0;
    mutable bool qConnu = false;
    D2 M;  // the chord's middle
    double demiCorde = 0.0;

    // uEntree and uSortie are unit(T1 - T0) and unit(T2 - T1).
    VertexRoll(const t_vect2& p_T0, const t_vect2& p_T1, const t_vect2& p_T2, const D2& uEntree,
               const D2& uSortie, double p_r, bool p_sigma)
        : T0(p_T0), T1(p_T1), T2(p_T2), r(p_r), sigma(p_sigma) {
        t0 = d2(T0), t1 = d2(T1), t2 = d2(T2);
        uIn = uEntree;
        uOut = uSortie;
        // Where the angle between the edges is below a right angle and not
        // vanishing, its sign is that of the cross product and its size at
        // most the tangent's (as angle_signe_2d finds it): q itself is only
        // computed when a contact test needs it.
        double qMax = 0.0;
        const t_vect2 fa = f2(uIn), fb = f2(uOut);
        const auto presque_nul = [](const t_vect2& v) {
            return std::fabs(v[0]) < tv::geom::kZeroComponent && std::fabs(v[1]) < tv::geom::kZeroComponent;
        };
        const double pScalaire = double(fa[0]) * fb[0] + double(fa[1]) * fb[1];
        const double pVectoriel = double(fa[0]) * fb[1] - double(fa[1]) * fb[0];
        if (!presque_nul(fa) && !presque_nul(fb) && pScalaire > 0.0 &&
            std::fabs(pVectoriel) > 1e-30 * pScalaire) {
            possible = sigma ? pVectoriel > 0 : pVectoriel < 0;
            qMax = std::fabs(pVectoriel) / pScalaire * (1.0 + 1e-6);
        } else {
            possible = sigma ? angle_q() > 0 : angle_q() < 0;
            qMax = std::fabs(angle_q());
        }
        // A roll that takes no contact needs no arc.
        if (!possible) return;
        X0 = t1 + perp(uIn, !sigma) * r;
        X1 = t1 + perp(uOut, !sigma) * r;
        // An arc of at most 2 radians lies within its sagitta, r (1 - cos(q/2))
        // <= r q^2 / 8, of its chord.
        borne = qMax <= 2.0 && std::isfinite(X0.x) && std::isfinite(X0.y) && std::isfinite(X1.x) &&
                std::isfinite(X1.y);
        portee = r + r * qMax * qMax / 8;
        M = (X0 + X1) * 0.5;
        demiCorde = 0.5 * norm(X1 - X0);
    }

    // False when peut_toucher is false for every segment of the run: such a
    // segment is no nearer the chord's middle than the run's chord less its
    // fleche, so no nearer the arc's chord than that less half the chord.
    bool troncon_peut_toucher(const RunChord& t) const {
        if (!borne) return true;
        const double g = std::max({std::fabs(t1.x), std::fabs(t1.y), t.grand});
        const double limite = portee + jeu(g, r);  // peut_toucher's, at its largest over the run
        const double arrondi = 1e-9 * (1.0 + g + r);
        return !(PointSegmentDistance(M, t.p, t.q) - t.fleche - demiCorde - 2 * arrondi > limite);
    }

    // The roll angle from the first edge's normal to the second's.
    double angle_q() const {
        if (!qConnu) {
            q = WrapAngle(SignedAngle(uIn, uOut));
            qConnu = true;
        }
        return q;
    }

    // The allowance for rounding of peut_toucher, g the largest coordinate
    // involved: a contact's centre, turned about T1 in single precision or
    // placed in double precision through C, lies within 1.2e-7 g + 4.2e-7 r
    // of where exact arithmetic puts it, and the single-precision angles of
    // the roll accept it within 8e-7 r of the arc.
    static double jeu(double g, double r) { return 1e-6 * (g + 4 * r) + 1e-6; }

    // False for a segment [c, d] no contact of the roll can be taken on: a
    // contact's centre lies on the arc (up to rounding) and within r of the
    // segment, so the segment comes within r plus the sagitta of the chord.
    bool peut_toucher(const D2& c, const D2& d) const {
        if (!borne) return true;
        const double limite = limite_pour(c, d);
        // Farther than that plus half the chord from its middle: farther than
        // that from the chord.
        {
            const D2 cd = d - c;
            const double l2 = dot(cd, cd);
            const double k = l2 > 0.0 ? std::clamp(dot(M - c, cd) / l2, 0.0, 1.0) : 0.0;
            const D2 e = M - (c + cd * k);
            const double loin = limite + demiCorde;
            if (dot(e, e) > loin * loin) return false;
        }
        return !(SegmentDistance(c, d, X0, X1) > limite);
    }

    // peut_toucher for a segment its bound from the chord's middle has
    // already let through.
    bool touche_corde(const D2& c, const D2& d) const {
        return !borne || !(SegmentDistance(c, d, X0, X1) > limite_pour(c, d));
    }

    // peut_toucher's limit for [c, d].
    double limite_pour(const D2& c, const D2& d) const {
        const double g = std::max({std::fabs(t1.x), std::fabs(t1.y), std::fabs(c.x), std::fabs(c.y),
                                   std::fabs(d.x), std::fabs(d.y)});
        return portee + jeu(g, r);
    }
};

// The roll angle at which the rolling disk first touches [C, D].
Contact contact_arrondi_sommet(const VertexRoll& o, const t_vect2& C, const t_vect2& D) {
    Contact res;
    const t_vect2& T1 = o.T1;
    const double r = o.r;
    const bool sigma = o.sigma;
    // A segment whose frame lies farther than 2r from T1 along an axis is
    // farther than 2r from it: the test below would refuse it.
    {
        const double e = 1e-5 * (r + std::max({std::fabs(T1[0]), std::fabs(T1[1]), std::fabs(C[0]),
                                               std::fabs(C[1]), std::fabs(D[0]), std::fabs(D[1])})) +
                         1e-6;
        const double portee = 2 * r + e;
        if (std::min(C[0], D[0]) > T1[0] + portee || std::max(C[0], D[0]) < T1[0] - portee ||
            std::min(C[1], D[1]) > T1[1] + portee || std::max(C[1], D[1]) < T1[1] - portee)
            return res;
    }
    const float rf = static_cast<float>(r);
    if (!segment_coupe_cercle_2d(T1, C, D, 2 * rf, 0.001f)) return res;
    const D2 t0 = o.t0, t1 = o.t1, c = d2(C), d = d2(D);
    const D2 uIn = o.uIn;
    if (segment_coupe_cercle_2d(f2(o.X0), C, D, rf, 0.001f)) return res;
    const D2 F = ProjectOntoLine(t1, c, d - c);
    const double h = norm(F - t1);
    const D2 w = unit(F - t1);
    const double beta = std::acos(std::clamp((h - r) / r, -1.0, 1.0));

    bool accepte = false;
    D2 meilleur{};
    bool surCote = false;
    const double q = o.angle_q();
    const auto retenir = [&](const D2& X, bool cote) {
        const D2 z = unit(perp(X - t1, sigma));
        const double p = WrapAngle(SignedAngle(uIn, z));
        if ((!sigma && q < p && p <= 0) || (sigma && 0 <= p && p < q)) {
            accepte = true;
            meilleur = X;
            surCote = cote;
        }
    };
    const D2 depart = t1 + w * r;
    for (const double sens : {beta, -beta}) {
        const D2 X = d2(rotation_autour_point_2d(T1, f2(depart), static_cast<float>(sens)));
        const D2 Y = ProjectOntoLine(X, c, d - c);
        if (dot(c - Y, d - Y) < 0) retenir(X, true);
    }
    const double lc = norm(c - t1);
    if (lc <= 2 * r) {
        const D2 X3 =
            (t1 + c) * 0.5 + unit(perp(c - t1, !sigma)) * std::sqrt(std::max(0.0, r * r - lc * lc / 4));
        retenir(X3, false);
    }
    if (!accepte) return res;
    res.trouve = true;
    res.parcours = -SignedAngle(unit(perp(t0 - t1, sigma)), unit(meilleur - t1));
    res.position = surCote ? norm(ProjectOntoLine(meilleur, c, d - c) - c) : 0.0;
    return res;
}

// Working state of get_polygone_marge: the source copy, the signed margin m,
// the orientation flag g and the margin side S.
struct MitredMarginWalk {
    std::vector<t_vect2>& P;
    double m = 0.0;
    bool g = true;
    bool S = false;

    std::int32_t n() const { return static_cast<std::int32_t>(P.size()); }
    std::int32_t suivant(std::int32_t i) const { return i + 1 > n() - 1 ? 0 : i + 1; }
    std::int32_t precedent(std::int32_t i) const { return i - 1 < 0 ? n() - 1 : i - 1; }

    D2 normale(const D2& U) const { return perp(U, !g) * m; }

    // True when the interior of the closed outline lies left of its edges.
    bool interieur_a_gauche(const t_polygone_2d& source) const {
        const double sonde = 1e-5 * PointsFrameScale(P);
        for (std::int32_t i = 0; i < n() - 2; ++i) {
            const D2 e = d2(P[i + 1]) - d2(P[i]);
            if (IsShortVector(e)) continue;
            const D2 M = (d2(P[i]) + d2(P[i + 1])) * 0.5 + unit(perp(e, true)) * sonde;
            return source.est_interieur(f2(M));
        }
        return false;
    }

    // An edge whose margin disk at its middle touches no other segment; its
    // middle is inserted as the start point. -1 when there is none.
    //
    // The disk of edge i is tested against the segments joining each point
    // of the ring (from i + 2 round to i - 1) to the last one before it that
    // is not equal to it. When consecutive points are all distinct and the
    // last point is distinct from the first or is the same value, those are
    // the segments [j, j + 1] of the ring (round to the first point when the
    // last is distinct from it) but segment i and the one ending at P(i).
    // On such rings the segments next to the edge are tested first (a disk is
    // mostly refused by one of them), then the others; once a disk has been
    // refused by a segment away from its edge, only those a grid of their
    // frames lists near the disk (a segment away from the disk by more than
    // rounding cannot cut it) and those with a coordinate that is not finite.
    // Whether a disk is refused does not depend on the order of the tests.
    std::int32_t trouve_depart() {
        const float rayon = static_cast<float>(std::fabs(m));
        const std::int32_t nb = n();
        const auto touche = [&](const t_vect2& M, const t_vect2& a, const t_vect2& b) {
            return !FarFromDisk(M, rayon, a, b) && segment_coupe_cercle_2d(M, a, b, rayon, 0.001f);
        };
        bool simple = nb >= 3;
        for (std::int32_t j = 0; j + 1 < nb && simple; ++j)
            simple = !SameWithinFloatTolerance(P[j + 1], P[j]);
        const bool copie = nb >= 1 && std::memcmp(P[0].data(), P[nb - 1].data(), sizeof(t_vect2)) == 0;
        simple = simple && (copie || !SameWithinFloatTolerance(P[nb - 1], P[0]));
        // Segment j of a simple ring, j from 0 to nbSegments - 1.
        const std::int32_t nbSegments = copie ? nb - 1 : nb;
        const auto fin_segment = [&](std::int32_t j) -> const t_vect2& { return P[j + 1 < nb ? j + 1 : 0]; };
        std::unique_ptr<tv::SegmentGrid> grille;
        std::vector<std::int32_t> nonFinis;
        double grand = 0.0;
        constexpr std::int32_t kVoisins = 32;  // segments tested first on each side of the edge
        for (std::int32_t i = 0; i < nb - 2; ++i) {
            const D2 e = d2(P[i + 1]) - d2(P[i]);
            if (IsShortVector(e)) continue;
            const t_vect2 M = f2((d2(P[i]) + d2(P[i + 1])) * 0.5 + unit(perp(e, S)) * std::fabs(m));
            bool rejete = false;
            if (simple) {
                // The segment ending at P(i) is left out; with a copy of the
                // first point at the end, the ring's last segment ends there
                // and is tested for edge 0.
                const std::int32_t avant = i > 0 ? i - 1 : (copie ? -1 : nbSegments - 1);
                const auto teste = [&](std::int32_t j) {
                    return j != i && j != avant && touche(M, P[j], fin_segment(j));
                };
                const std::int32_t cote = std::min(kVoisins, (nbSegments - 1) / 2);
                for (std::int32_t k = -cote; k <= cote && !rejete; ++k)
                    rejete = teste(((i + k) % nbSegments + nbSegments) % nbSegments);
                if (rejete) continue;
                if (grille) {
                    // Wider than loin_du_disque's reach for any segment.
                    const double portee = static_cast<double>(rayon) +
                                          1e-5 * std::max({grand, std::fabs(static_cast<double>(M[0])),
                                                           std::fabs(static_cast<double>(M[1]))}) +
                                          1e-6;
                    const tv::SegmentBox autour{M[0] - portee, M[1] - portee, M[0] + portee, M[1] + portee};
                    if (IsFiniteBox(autour)) {
                        grille->pourChaque(autour, [&](std::int32_t j) { rejete = rejete || teste(j); });
                        for (const std::int32_t j : nonFinis) rejete = rejete || teste(j);
                    } else {
                        for (std::int32_t j = 0; j < nbSegments && !rejete; ++j) rejete = teste(j);
                    }
                } else {
                    for (std::int32_t j = 0; j < nbSegments && !rejete; ++j) rejete = teste(j);
                    if (rejete) {
                        grille = GridOfSegments(
                            nbSegments, [&](std::int32_t j) -> const t_vect2& { return P[j]; },
                            [&](std::int32_t j) -> const t_vect2& { return fin_segment(j); }, nonFinis,
                            grand);
                    }
                }
            } else {
                std::int32_t avant = i + 1, k = i + 1;
                for (std::int32_t pas = 0; pas <= nb; ++pas) {
                    k = suivant(k);
                    if (k == i) break;
                    if (SameWithinFloatTolerance(P[k], P[avant])) continue;
                    if (touche(M, P[avant], P[k])) {
                        rejete = true;
                        break;
                    }
                    avant = k;
                }
            }
            if (!rejete) {
                P.insert(P.begin() + i + 1, f2((d2(P[i]) + d2(P[i + 1])) * 0.5));
                return i + 1;
            }
        }
        return -1;
    }

    // Where the offset lines of the two edges meeting at vertex k cross.
    // directions[j] is unit(P[j + 1] - P[j]) (the last back to P[0]).
    t_vect2 point_coin(std::int32_t k, const std::vector<D2>& directions) const {
        const t_vect2 Pk = P[k];
        std::int32_t ie = k, jf = k;
        for (std::int32_t pas = 0; pas < n() && SameWithinFloatTolerance(P[ie], Pk); ++pas)
            ie = precedent(ie);
        for (std::int32_t pas = 0; pas < n() && SameWithinFloatTolerance(P[jf], Pk); ++pas) jf = suivant(jf);
        const t_vect2 E = P[ie], F = P[jf];
        const D2 p = d2(Pk);
        // unit(E - p) is exactly the opposite of the edge's direction (a
        // direction that is not a number is recomputed: its sign would differ).
        const D2& avant = directions[static_cast<std::size_t>(ie)];
        const D2 a =
            suivant(ie) == k && std::isfinite(avant.x) && std::isfinite(avant.y) ? -avant : unit(d2(E) - p);
        const D2 b = jf == suivant(k) ? directions[static_cast<std::size_t>(k)] : unit(d2(F) - p);
        double theta = AngleSigne(a, b);
        if (theta < 0) theta = 2 * kPi - theta;
        // tan(theta) is exactly zero for theta zero only.
        if (theta == 0.0) return f2(p + unit(perp(a, !g)) * m);
        const bool h = point_a_droite_2d(E, F, Pk);
        const D2 nrm = unit(perp(a, !h));
        // Most points are settled without tan (see CoinSansTangente).
        t_vect2 q{};
        if (CoinSansTangente(p, nrm, a, m, theta / 2, h == g, q)) return q;
        D2 point = p + nrm * m + a * (m / std::tan(theta / 2));
        if (h == g) point = p + (p - point);
        return f2(point);
    }
};

struct MitreBuffers {
    std::vector<tv::SegmentBox> boites;
    std::vector<D2> directions;
    std::vector<double> longueurs;
    std::vector<tv::SegmentBox> paquets;
    std::vector<char> paquetFini;
    std::vector<RunChord> cordes;
    // The points and directions again, one array per coordinate, for the
    // quick refusal of several segments at once.
    std::vector<double> x, y, vx, vy;
    RunLanes runs;
};

// Segments are refused by runs of kPaquet (from a multiple of kPaquet) and
// by groups of at most kLanes.
constexpr std::int32_t kPaquet = 8;
constexpr std::int32_t kLanes = 4;

// The outline as a slide search's window walks it: the segments' points,
// directions and lengths one array per coordinate (kLanes entries past the
// last segment, x and y one more), and the runs' frames and chords.
struct WindowSegments {
    const double* x;
    const double* y;
    const double* vx;
    const double* vy;
    const double* l;
    const tv::SegmentBox* paquets;
    const char* paquetFini;
    const RunChord* cordes;
    const RunLanes* runs;  // the same runs, for the refusal four at a time
    std::int32_t n = 0;
    std::int32_t nbPaquets = 0;

    // The index of the run starting at segment j (j >= 0) when j is a
    // multiple of kPaquet and the run's frames are finite; else -1.
    std::int32_t paquet_entier(std::int32_t j) const {
        const auto u = static_cast<std::uint32_t>(j);
        const auto m = static_cast<std::int32_t>(u / kPaquet);
        if (u % kPaquet != 0 || m >= nbPaquets) return -1;
        return paquetFini[m] ? m : -1;
    }
};

// The first group of a slide search's window, from position k (segment j,
// k >= 1) up to fin, holding a position that neither its run nor the
// group's quick refusal refuses: bit k' set for each such position of it,
// with `suite` the position after the group; 0 with suite = fin when there
// is none. A whole run is passed over when its frame misses the search's
// frame `cadre` or its chord shows that the strip, or the quick refusal,
// refuses all its segments; so is one reaching past the window's end, whose
// segments within the window are refused with the rest. The other
// positions go by groups up to the next multiple of kLanes (so that a group
// never passes a run's start), within the window and the outline. A
// position's answer depends on its segment, the edge and the threshold
// only, not on the group it is asked in.
template <bool kAvx2>
[[gnu::always_inline]] inline std::uint64_t WindowLeft(const MitredEdgeBand& bande, const SlideRefusal& refus,
                                                       const WindowSegments& f, const tv::SegmentBox& cadre,
                                                       std::int32_t k, std::int32_t j, std::int32_t fin,
                                                       std::int32_t& suite) {
    [[maybe_unused]] std::int32_t bloc = -1 - static_cast<std::int32_t>(RunLanes::kRunLanes);
    [[maybe_unused]] std::uint32_t refusBloc = 0;
    while (k < fin) {
        const std::int32_t paquet = f.paquet_entier(j);
        if (paquet >= 0) {
            bool passe = false;
#if defined(__x86_64__)
            if constexpr (kAvx2) {
                // The runs are refused four at a time, from the first one met.
                if (static_cast<std::uint32_t>(paquet - bloc) >= RunLanes::kRunLanes) {
                    bloc = paquet;
                    refusBloc = refus.troncons_avx2(bande, *f.runs, static_cast<std::size_t>(paquet), cadre);
                }
                passe = (refusBloc >> (paquet - bloc)) & 1u;
            } else
#endif
            {
                const tv::SegmentBox& u = f.paquets[paquet];
                passe = u.maxX < cadre.minX || u.minX > cadre.maxX || u.maxY < cadre.minY ||
                        u.minY > cadre.maxY || !bande.troncon_peut_croiser(f.cordes[paquet]) ||
                        refus.refuse_troncon(f.cordes[paquet]);
            }
            if (passe) {
                k += kPaquet;
                j += kPaquet;
                if (j == f.n) j = 0;
                continue;
            }
        }
        const std::int32_t nb = std::min(
            {kLanes - static_cast<std::int32_t>(static_cast<std::uint32_t>(j) % kLanes), f.n - j, fin - k});
        std::uint32_t refuses = 0;
#if defined(__x86_64__)
        if constexpr (kAvx2)
            refuses = refus.voies_avx2(f.x + j, f.y + j, f.vx + j, f.vy + j, f.l + j, nb, cadre);
        else
            refuses = refus.refuse_quatre_sse2(f.x + j, f.y + j, f.vx + j, f.vy + j, f.l + j, nb, cadre);
#else
        refuses = refus.refuse_quatre(f.x + j, f.y + j, f.vx + j, f.vy + j, f.l + j, nb, cadre);
#endif
        const std::uint32_t garde = ~refuses & ((std::uint32_t{1} << nb) - 1);
        k += nb;
        if (garde != 0) {
            suite = k;
            return static_cast<std::uint64_t>(garde) << (k - nb);
        }
        j += nb;
        if (j == f.n) j = 0;
    }
    suite = fin;
    return 0;
}

#if defined(__x86_64__)
// WindowLeft with the AVX2 lanes, all taken inline.
[[gnu::target("avx2"), gnu::noinline, gnu::flatten]] std::uint64_t WindowLeftAvx2(
    const MitredEdgeBand& bande, const SlideRefusal& refus, const WindowSegments& f,
    const tv::SegmentBox& cadre, std::int32_t k, std::int32_t j, std::int32_t fin, std::int32_t& suite) {
    return WindowLeft<true>(bande, refus, f, cadre, k, j, fin, suite);
}

// RollWindowAvx2's steps, in lanes.
// std::max(a, b): b where a < b.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d PlusGrand(__m256d a, __m256d b) {
    return _mm256_blendv_pd(a, b, _mm256_cmp_pd(a, b, _CMP_LT_OQ));
}

// The square of the distance from (Mx, My) to [e, e + ef], by
// PointSegmentDistance's steps.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d CarreVersSegment(__m256d Mx, __m256d My,
                                                                            __m256d ex, __m256d ey,
                                                                            __m256d efx, __m256d efy) {
    const __m256d zero = _mm256_setzero_pd(), un = _mm256_set1_pd(1.0);
    const __m256d l2 = _mm256_add_pd(_mm256_mul_pd(efx, efx), _mm256_mul_pd(efy, efy));
    const __m256d q = _mm256_div_pd(
        _mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(Mx, ex), efx), _mm256_mul_pd(_mm256_sub_pd(My, ey), efy)),
        l2);
    // std::clamp(q, 0, 1), and 0 where l2 is not above 0.
    const __m256d bas = _mm256_blendv_pd(q, zero, _mm256_cmp_pd(q, zero, _CMP_LT_OQ));
    const __m256d borne = _mm256_blendv_pd(bas, un, _mm256_cmp_pd(un, bas, _CMP_LT_OQ));
    const __m256d k = _mm256_and_pd(_mm256_cmp_pd(l2, zero, _CMP_GT_OQ), borne);
    const __m256d dx = _mm256_sub_pd(Mx, _mm256_add_pd(ex, _mm256_mul_pd(efx, k)));
    const __m256d dy = _mm256_sub_pd(My, _mm256_add_pd(ey, _mm256_mul_pd(efy, k)));
    return _mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy));
}

// Where both a and b lie beyond one side of q.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d HorsCadre(const tv::SegmentBox& q, __m256d ax,
                                                                     __m256d ay, __m256d bx, __m256d by) {
    const __m256d minX = _mm256_set1_pd(q.minX), maxX = _mm256_set1_pd(q.maxX);
    const __m256d minY = _mm256_set1_pd(q.minY), maxY = _mm256_set1_pd(q.maxY);
    return _mm256_or_pd(
        _mm256_or_pd(_mm256_and_pd(_mm256_cmp_pd(ax, minX, _CMP_LT_OQ), _mm256_cmp_pd(bx, minX, _CMP_LT_OQ)),
                     _mm256_and_pd(_mm256_cmp_pd(ax, maxX, _CMP_GT_OQ), _mm256_cmp_pd(bx, maxX, _CMP_GT_OQ))),
        _mm256_or_pd(
            _mm256_and_pd(_mm256_cmp_pd(ay, minY, _CMP_LT_OQ), _mm256_cmp_pd(by, minY, _CMP_LT_OQ)),
            _mm256_and_pd(_mm256_cmp_pd(ay, maxY, _CMP_GT_OQ), _mm256_cmp_pd(by, maxY, _CMP_GT_OQ))));
}

// VertexRoll::jeu's limit, portee + jeu(g, r), quatreR = 4 r.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d LimiteRoule(__m256d portee, __m256d g,
                                                                       __m256d quatreR) {
    return _mm256_add_pd(portee, _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(1e-6), _mm256_add_pd(g, quatreR)),
                                               _mm256_set1_pd(1e-6)));
}

// The positions of a roll's window (o.borne), from position 0 (segment j)
// to compte, that the roll's search does not refuse by their run (its frame
// beyond `cadre` when cadreFini, or o.troncon_peut_toucher false), their own
// frame (when cadreFini and the segment is finite) or the first bound of
// o.peut_toucher, the distance from the chord's middle: bit k set for each.
// Runs and segments are refused four at a time, each lane taking the
// operations of the one-run or one-segment test in the same order (none
// fused; std::max over a list keeps the first of its largest values, as a
// chain of selections does; std::clamp as std::min of std::max), so they
// get the same answers.
[[gnu::target("avx2"), gnu::noinline]] std::uint64_t RollWindowAvx2(const VertexRoll& o,
                                                                    const WindowSegments& f,
                                                                    const tv::SegmentBox& cadre,
                                                                    bool cadreFini, std::int32_t j,
                                                                    std::int32_t compte) {
    const __m256d zero = _mm256_setzero_pd(), un = _mm256_set1_pd(1.0), signe = _mm256_set1_pd(-0.0);
    const __m256d Mx = _mm256_set1_pd(o.M.x), My = _mm256_set1_pd(o.M.y);
    const __m256d portee = _mm256_set1_pd(o.portee), demiCorde = _mm256_set1_pd(o.demiCorde);
    const __m256d quatreR = _mm256_set1_pd(4 * o.r), r = _mm256_set1_pd(o.r);
    // std::max(|t1.x|, |t1.y|) as the lists of both tests start.
    const double gx = std::fabs(o.t1.x), gy = std::fabs(o.t1.y);
    const __m256d gT1 = _mm256_set1_pd(gx < gy ? gy : gx);
    std::uint64_t garde = 0;
    std::int32_t bloc = -1 - static_cast<std::int32_t>(RunLanes::kRunLanes);
    std::uint32_t refusBloc = 0;
    for (std::int32_t k = 0; k < compte;) {
        const std::int32_t paquet = f.paquet_entier(j);
        if (paquet >= 0) {
            // Most runs are refused by their frames, asked first alone; the
            // others are refused four at a time, from the first one met.
            const tv::SegmentBox& u = f.paquets[paquet];
            bool passe = cadreFini && (u.maxX < cadre.minX || u.minX > cadre.maxX || u.maxY < cadre.minY ||
                                       u.minY > cadre.maxY);
            if (!passe && static_cast<std::uint32_t>(paquet - bloc) >= RunLanes::kRunLanes) {
                bloc = paquet;
                const RunLanes& t = *f.runs;
                const std::size_t m = static_cast<std::size_t>(paquet);
                // The run's frame beyond the search's: as both ends of a
                // segment, its largest and least corners (the least never
                // exceeds the largest).
                __m256d refuse = zero;
                if (cadreFini)
                    refuse = HorsCadre(cadre, _mm256_loadu_pd(t.maxX.data() + m),
                                       _mm256_loadu_pd(t.maxY.data() + m), _mm256_loadu_pd(t.minX.data() + m),
                                       _mm256_loadu_pd(t.minY.data() + m));
                const __m256d fini = _mm256_cmp_pd(_mm256_loadu_pd(t.fini.data() + m), zero, _CMP_NEQ_OQ);
                // troncon_peut_toucher.
                const __m256d g = PlusGrand(gT1, _mm256_loadu_pd(t.grand.data() + m));
                const __m256d arrondi =
                    _mm256_mul_pd(_mm256_set1_pd(1e-9), _mm256_add_pd(_mm256_add_pd(un, g), r));
                const __m256d px = _mm256_loadu_pd(t.px.data() + m), py = _mm256_loadu_pd(t.py.data() + m);
                const __m256d distance = _mm256_sqrt_pd(
                    CarreVersSegment(Mx, My, px, py, _mm256_sub_pd(_mm256_loadu_pd(t.qx.data() + m), px),
                                     _mm256_sub_pd(_mm256_loadu_pd(t.qy.data() + m), py)));
                const __m256d loin = _mm256_cmp_pd(
                    _mm256_sub_pd(_mm256_sub_pd(_mm256_sub_pd(distance, _mm256_loadu_pd(t.fleche.data() + m)),
                                                demiCorde),
                                  _mm256_mul_pd(_mm256_set1_pd(2.0), arrondi)),
                    LimiteRoule(portee, g, quatreR), _CMP_GT_OQ);
                refusBloc = static_cast<std::uint32_t>(
                    _mm256_movemask_pd(_mm256_and_pd(fini, _mm256_or_pd(refuse, loin))));
            }
            if (passe || ((refusBloc >> (paquet - bloc)) & 1u)) {
                k += kPaquet;
                j += kPaquet;
                if (j == f.n) j = 0;
                continue;
            }
        }
        const std::int32_t nb =
            std::min({kLanes - static_cast<std::int32_t>(static_cast<std::uint32_t>(j) % kLanes), f.n - j,
                      compte - k});
        const __m256d cx = _mm256_loadu_pd(f.x + j), cy = _mm256_loadu_pd(f.y + j);
        const __m256d dx = _mm256_loadu_pd(f.x + j + 1), dy = _mm256_loadu_pd(f.y + j + 1);
        __m256d refuse = zero;
        if (cadreFini) {
            // x - x is 0 for a finite x: a segment not finite has a frame
            // that is not a number, never beyond the search's.
            const __m256d fini =
                _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(_mm256_sub_pd(cx, cx), zero, _CMP_EQ_OQ),
                                            _mm256_cmp_pd(_mm256_sub_pd(cy, cy), zero, _CMP_EQ_OQ)),
                              _mm256_and_pd(_mm256_cmp_pd(_mm256_sub_pd(dx, dx), zero, _CMP_EQ_OQ),
                                            _mm256_cmp_pd(_mm256_sub_pd(dy, dy), zero, _CMP_EQ_OQ)));
            refuse = _mm256_and_pd(fini, HorsCadre(cadre, cx, cy, dx, dy));
        }
        // peut_toucher's first bound.
        __m256d g = PlusGrand(gT1, _mm256_andnot_pd(signe, cx));
        g = PlusGrand(g, _mm256_andnot_pd(signe, cy));
        g = PlusGrand(g, _mm256_andnot_pd(signe, dx));
        g = PlusGrand(g, _mm256_andnot_pd(signe, dy));
        const __m256d loin = _mm256_add_pd(LimiteRoule(portee, g, quatreR), demiCorde);
        refuse = _mm256_or_pd(refuse, _mm256_cmp_pd(CarreVersSegment(Mx, My, cx, cy, _mm256_sub_pd(dx, cx),
                                                                     _mm256_sub_pd(dy, cy)),
                                                    _mm256_mul_pd(loin, loin), _CMP_GT_OQ));
        const std::uint32_t refuses = static_cast<std::uint32_t>(_mm256_movemask_pd(refuse));
        garde |= static_cast<std::uint64_t>(~refuses & ((std::uint32_t{1} << nb) - 1)) << k;
        k += nb;
        j += nb;
        if (j == f.n) j = 0;
    }
    return garde;
}
#endif

}  // namespace

std::unique_ptr<t_polygone_2d> t_polygone_2d::get_polygone_marge(float p_marge, bool p_interieur,
                                                                 bool p_polyFerme) const {
    auto resultat = std::make_unique<t_polygone_2d>();
    // The source copy, with room for the start point trouve_depart inserts,
    // in storage kept per thread between calls up to kOngletGardes points
    // (as the buffers below), so that neither the copy nor the insertion
    // touches fresh pages.
    constexpr std::int32_t kOngletGardes = std::int32_t{1} << 17;
    thread_local std::vector<t_vect2> copiePartagee;
    std::vector<t_vect2> copieLocale;
    std::vector<t_vect2>& copie =
        f_points.size() < static_cast<std::size_t>(kOngletGardes) ? copiePartagee : copieLocale;
    copie.reserve(f_points.size() + 1);
    copie.assign(f_points.begin(), f_points.end());
    MitredMarginWalk w{copie};
    if (w.n() < 2) return resultat;
    w.m = std::fabs(static_cast<double>(p_marge));
    if (p_interieur) w.m = -w.m;
    if (!std::isfinite(w.m)) return resultat;
    if (w.m == 0.0) {
        // A zero margin is the outline itself (the contact tests divide by it).
        resultat->transfererFrom(*this);
        return resultat;
    }
    w.g = p_polyFerme ? w.interieur_a_gauche(*this) : true;
    w.S = (w.m > 0) != w.g;
    const double r = std::fabs(w.m);

    const std::int32_t c = w.trouve_depart();
    if (c < 0) return resultat;
    const std::int32_t cStop = w.precedent(c);
    std::vector<bool> visite(static_cast<std::size_t>(w.n()), false);

    // The contact searches look at a window of at most kSegmentsExamined
    // segments after the current one (segment j runs from P[j] to P[j + 1],
    // the last back to P[0]) and keep the first of equal contacts in window
    // order. The window is walked in that order; a segment is only given the
    // exact contact test when its frame meets the search's frame and a bound
    // on its contact does not rule it out.
    const std::int32_t n = w.n();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // The segments' frames, directions and lengths, in storage kept per
    // thread between calls up to kOngletGardes segments, so that a call
    // neither allocates nor touches fresh pages (every entry is written
    // below before it is read).
    thread_local MitreBuffers partages;
    MitreBuffers locaux;
    MitreBuffers& tampons = n <= kOngletGardes ? partages : locaux;
    tampons.boites.resize(static_cast<std::size_t>(n));
    tampons.directions.resize(static_cast<std::size_t>(n));
    tampons.longueurs.resize(static_cast<std::size_t>(n));
    std::vector<tv::SegmentBox>& boites = tampons.boites;
    std::vector<D2>& directions = tampons.directions;
    std::vector<double>& longueurs = tampons.longueurs;
    // Each of these holds kLanes entries past the last segment (x and y one
    // more: the point ending it), so that a group of segments reaching the
    // outline's end reads within them; those entries are 0.
    const std::size_t avecMarge = static_cast<std::size_t>(n + kLanes);
    longueurs.resize(avecMarge);
    tampons.x.resize(avecMarge + 1);
    tampons.y.resize(avecMarge + 1);
    tampons.vx.resize(avecMarge);
    tampons.vy.resize(avecMarge);
    double* const xs = tampons.x.data();
    double* const ys = tampons.y.data();
    double* const vxs = tampons.vx.data();
    double* const vys = tampons.vy.data();
    xs[n] = w.P[0][0];
    ys[n] = w.P[0][1];
    for (std::size_t e = static_cast<std::size_t>(n); e < avecMarge; ++e) {
        longueurs[e] = vxs[e] = vys[e] = 0.0;
        xs[e + 1] = ys[e + 1] = 0.0;
    }
    double grand = 0.0;
    for (std::int32_t j = 0; j < n; ++j) {
        const t_vect2 &C = w.P[static_cast<std::size_t>(j)], &D = w.P[static_cast<std::size_t>(w.suivant(j))];
        const D2 cd = d2(D) - d2(C);
        // unit(cd), on the length already taken.
        const double l = norm(cd);
        longueurs[static_cast<std::size_t>(j)] = l;
        directions[static_cast<std::size_t>(j)] = l > 0.0 ? cd * (1.0 / l) : cd;
        xs[j] = C[0];
        ys[j] = C[1];
        vxs[j] = directions[static_cast<std::size_t>(j)].x;
        vys[j] = directions[static_cast<std::size_t>(j)].y;
        tv::SegmentBox& b = boites[static_cast<std::size_t>(j)];
        b = {std::min<double>(C[0], D[0]), std::min<double>(C[1], D[1]), std::max<double>(C[0], D[0]),
             std::max<double>(C[1], D[1])};
        if (IsFiniteBox(b))
            grand =
                std::max({grand, std::fabs(b.minX), std::fabs(b.minY), std::fabs(b.maxX), std::fabs(b.maxY)});
        else  // never ruled out by its frame
            b = {kNaN, kNaN, kNaN, kNaN};
    }
    // False when segment j's frame lies wholly beyond one side of q (a frame
    // with a coordinate that is not a number is never ruled out).
    const auto hors = [&](std::int32_t j, const tv::SegmentBox& q) {
        const tv::SegmentBox& b = boites[static_cast<std::size_t>(j)];
        return b.maxX < q.minX || b.minX > q.maxX || b.maxY < q.minY || b.minY > q.maxY;
    };
    // The frames and chords of runs of kPaquet consecutive segments (from a
    // multiple of kPaquet), when all of theirs are finite: a run whose frame
    // misses the search's frame, or whose chord shows that every segment of
    // it would be refused, is passed over whole.
    const std::int32_t nbPaquets = n / kPaquet;
    tampons.paquets.resize(static_cast<std::size_t>(nbPaquets));
    tampons.paquetFini.assign(static_cast<std::size_t>(nbPaquets), 1);
    tampons.cordes.resize(static_cast<std::size_t>(nbPaquets));
    tampons.runs.preparer(static_cast<std::size_t>(nbPaquets));
    std::vector<tv::SegmentBox>& paquets = tampons.paquets;
    std::vector<char>& paquetFini = tampons.paquetFini;
    std::vector<RunChord>& cordes = tampons.cordes;
    for (std::int32_t m = 0; m < nbPaquets; ++m) {
        tv::SegmentBox u{1e300, 1e300, -1e300, -1e300};
        for (std::int32_t j = m * kPaquet; j < (m + 1) * kPaquet; ++j) {
            const tv::SegmentBox& b = boites[static_cast<std::size_t>(j)];
            if (!IsFiniteBox(b)) paquetFini[static_cast<std::size_t>(m)] = 0;
            u = {std::min(u.minX, b.minX), std::min(u.minY, b.minY), std::max(u.maxX, b.maxX),
                 std::max(u.maxY, b.maxY)};
        }
        paquets[static_cast<std::size_t>(m)] = u;
        tampons.runs.frame(static_cast<std::size_t>(m), u);
        if (!paquetFini[static_cast<std::size_t>(m)]) continue;
        // The run's chord, how far its points lie from it and how far its
        // directions spread.
        D2 points[kPaquet + 1];
        for (std::int32_t k = 0; k < kPaquet; ++k)
            points[k] = d2(w.P[static_cast<std::size_t>(m * kPaquet + k)]);
        points[kPaquet] = d2(w.P[static_cast<std::size_t>(w.suivant((m + 1) * kPaquet - 1))]);
        cordes[static_cast<std::size_t>(m)] = MakeRunChord(
            points, &directions[static_cast<std::size_t>(m * kPaquet)], kPaquet,
            std::max({std::fabs(u.minX), std::fabs(u.minY), std::fabs(u.maxX), std::fabs(u.maxY)}));
        tampons.runs.corde(static_cast<std::size_t>(m), cordes[static_cast<std::size_t>(m)]);
    }
    const WindowSegments fenetre{xs,
                                 ys,
                                 vxs,
                                 vys,
                                 longueurs.data(),
                                 paquets.data(),
                                 paquetFini.data(),
                                 cordes.data(),
                                 &tampons.runs,
                                 n,
                                 nbPaquets};
#if defined(__x86_64__)
    const bool avx2 = tv::ProcessorHasAvx2();
#endif
    // Whether run m's frame lies wholly beyond one side of q.
    const auto sauter = [&](std::int32_t m, const tv::SegmentBox& q) {
        const tv::SegmentBox& u = paquets[static_cast<std::size_t>(m)];
        return u.maxX < q.minX || u.minX > q.maxX || u.maxY < q.minY || u.minY > q.maxY;
    };
    // The margin's points are appended straight to the result's storage;
    // the closing point appended at the end through Ajouter drops the
    // result's cached measures once for all.
    std::vector<t_vect2>& sortie = resultat->f_points;
    sortie.reserve(static_cast<std::size_t>(n) + 8);

    std::int32_t i = c;
    double s = 0.0;
    do {
        visite[static_cast<std::size_t>(i)] = true;
        const t_vect2 A = w.P[i], B = w.P[w.suivant(i)];
        D2 U = d2(B) - d2(A);
        if (IsShortVector(U)) {
            i = w.suivant(i);
            continue;
        }
        U = directions[static_cast<std::size_t>(i)];
        const D2 N = w.normale(U);

        // First contact of the sliding disk with another edge.
        const MitredEdgeBand glisse(A, B, longueurs[static_cast<std::size_t>(i)], U, w.S, r, s);
        const tv::SegmentBox cadreBande{glisse.minX - glisse.jeu, glisse.minY - glisse.jeu,
                                        glisse.maxX + glisse.jeu, glisse.maxY + glisse.jeu};
        KeptContact contact;
        // A contact beyond the edge's end is refused; once a contact is held,
        // one beyond it by more than the tie allowance could not replace it.
        const auto seuil = [&] {
            return contact.indice >= 0 ? std::min(glisse.L, contact.parcours + 1e-5) : glisse.L;
        };
        SlideRefusal refus(glisse, grand);
        refus.seuil(seuil());
        const std::int32_t compte = std::min(kSegmentsExamined, n);
        // The per-segment tests of segment j, the k-th of the window, but
        // its frame and the quick refusal when `refuseDeja` (they have been
        // asked already); true when its contact was offered (which may move
        // the threshold).
        const auto examine = [&](std::int32_t k, std::int32_t j, bool refuseDeja) {
            if (j == i || (!refuseDeja && hors(j, cadreBande))) return false;
            const t_vect2 C = w.P[j], D = w.P[w.suivant(j)];
            const D2& V = directions[static_cast<std::size_t>(j)];
            const double l = longueurs[static_cast<std::size_t>(j)];
            // The next segment starts where the edge ends, so the bounds on
            // its travel hardly ever refuse it: whether it turns away is asked
            // first. The refusals are independent of one another; their order
            // only changes which one refuses.
            const auto voisin_refuse = [&] {
                return SameWithinFloatTolerance(D, A) || glisse.voisin_refuse(C, D);
            };
            if (k == 0 && voisin_refuse()) return false;
            // The quick refusal first (a frame that is not finite is NaN and
            // goes to the exact test), then the exact bound.
            if (!refuseDeja && std::isfinite(boites[static_cast<std::size_t>(j)].minX) &&
                refus.refuse(d2(C), d2(D), V, l))
                return false;
            if (glisse.au_dela(d2(C), d2(D), V, l, seuil())) return false;
            if (k != 0 && voisin_refuse()) return false;
            contact.proposer(contact_marge_segment(glisse, C, D, V, l, true, seuil()), j);
            refus.seuil(seuil());
            return true;
        };
        // The next segment is tested alone. After it, the positions the runs
        // and the groups' quick refusal leave are tested one by one, in
        // window order (see WindowLeft). A run starting with the next segment
        // holds the edge's end point, which lies in the strip and before the
        // threshold: it is hardly ever passed over, so it is not tried (its
        // segments are then tested one by one, to the same outcome). Once a
        // contact is offered the threshold may move (a later contact within
        // the tie allowance replaces it), so the rest of its group is refused
        // again with it (the later groups are refused with it when reached).
        examine(0, w.suivant(i), false);
        const auto reste = [&](std::int32_t k, std::int32_t fin, std::int32_t& suite) -> std::uint64_t {
            std::int32_t j = i + 1 + k;
            if (j >= n) j -= n;
#if defined(__x86_64__)
            if (avx2) return WindowLeftAvx2(glisse, refus, fenetre, cadreBande, k, j, fin, suite);
#endif
            return WindowLeft<false>(glisse, refus, fenetre, cadreBande, k, j, fin, suite);
        };
        for (std::int32_t k = 1; k < compte;) {
            std::int32_t suite = compte;
            for (std::uint64_t garde = reste(k, compte, suite); garde != 0;) {
                const std::int32_t t = std::countr_zero(garde);
                garde &= garde - 1;
                std::int32_t j = i + 1 + t;
                if (j >= n) j -= n;
                // The rest of the group, again with the threshold moved.
                std::int32_t finGroupe = suite;
                if (examine(t, j, true)) garde = reste(t + 1, suite, finGroupe);
            }
            k = suite;
        }
        if (contact.indice >= 0) {
            sortie.push_back(f2(d2(A) + U * contact.parcours + N));
            i = contact.indice;
            s = contact.position;
            continue;
        }

        // Roll the disk about the vertex B.
        const std::int32_t iT1 = w.suivant(i);
        std::int32_t iT2 = iT1;
        for (std::int32_t pas = 0; pas < w.n() && SameWithinFloatTolerance(w.P[iT2], w.P[iT1]); ++pas)
            iT2 = w.suivant(iT2);
        const t_vect2 T0 = w.P[i], T1 = w.P[iT1], T2 = w.P[iT2];
        const std::int32_t k0 = w.suivant(iT2);
        KeptContact contactRoule;
        const VertexRoll roulement(
            T0, T1, T2, U,
            iT2 == w.suivant(iT1) ? directions[static_cast<std::size_t>(iT1)] : unit(d2(T2) - d2(T1)), r,
            !w.S);
        // A roll turning the wrong way takes no contact.
        if (k0 != c && roulement.possible) {
            // Up to the segment before the start, at most the usual count.
            const std::int32_t jusqua = cStop >= k0 ? cStop - k0 : cStop + n - k0;
            // Wider than the frame contact_arrondi_sommet refuses beyond.
            const double portee = 2 * r +
                                  1e-5 * (r + std::max<double>({grand, std::fabs(T1[0]), std::fabs(T1[1])})) +
                                  1e-5 + 1e-6;
            tv::SegmentBox cadreRoule{T1[0] - portee, T1[1] - portee, T1[0] + portee, T1[1] + portee};
            if (roulement.borne) {
                // Within the reach of the arc's chord (see VertexRoll::peut_toucher).
                const double loin =
                    roulement.portee + roulement.demiCorde +
                    VertexRoll::jeu(std::max<double>({grand, std::fabs(T1[0]), std::fabs(T1[1])}), r);
                cadreRoule = {roulement.M.x - loin, roulement.M.y - loin, roulement.M.x + loin,
                              roulement.M.y + loin};
            }
            const std::int32_t compteRoule = std::min(kSegmentsExamined, jusqua + 1);
            const bool cadreFini = IsFiniteBox(cadreRoule);
#if defined(__x86_64__)
            if (avx2 && roulement.borne) {
                // The same tests, the first ones four at a time (the bound
                // from the chord's middle among them).
                for (std::uint64_t garde =
                         RollWindowAvx2(roulement, fenetre, cadreRoule, cadreFini, k0, compteRoule);
                     garde != 0; garde &= garde - 1) {
                    std::int32_t j = k0 + std::countr_zero(garde);
                    if (j >= n) j -= n;
                    if (j == i) continue;
                    const t_vect2 C = w.P[j], D = w.P[w.suivant(j)];
                    if (IsShortVector(d2(D) - d2(C)) || !roulement.touche_corde(d2(C), d2(D))) continue;
                    contactRoule.proposer(contact_arrondi_sommet(roulement, C, D), j);
                }
            } else
#endif
                for (std::int32_t k = 0, j = k0; k < compteRoule; ++k, j = j + 1 < n ? j + 1 : 0) {
                    // Likewise when its chord is too far from the arc's, also
                    // when it reaches past the window's end.
                    const std::int32_t paquet = fenetre.paquet_entier(j);
                    if (paquet >= 0 &&
                        ((cadreFini && sauter(paquet, cadreRoule)) ||
                         !roulement.troncon_peut_toucher(cordes[static_cast<std::size_t>(paquet)]))) {
                        k += kPaquet - 1;
                        j += kPaquet - 1;
                        continue;
                    }
                    if (j == i || (cadreFini && hors(j, cadreRoule))) continue;
                    const t_vect2 C = w.P[j], D = w.P[w.suivant(j)];
                    if (IsShortVector(d2(D) - d2(C)) || !roulement.peut_toucher(d2(C), d2(D))) continue;
                    contactRoule.proposer(contact_arrondi_sommet(roulement, C, D), j);
                }
        }
        sortie.push_back(w.point_coin(iT1, directions));
        s = 0.0;
        if (contactRoule.indice < 0) {
            i = iT1;
            continue;
        }
        const t_vect2 L = sortie.back();
        const D2 D2v = unit(d2(T2) - d2(T1));
        const D2 D3 = unit(d2(w.P[w.suivant(contactRoule.indice)]) - d2(w.P[contactRoule.indice]));
        const D2 O = d2(w.P[contactRoule.indice]) + unit(perp(D3, !w.g)) * w.m;
        t_vect2 I{};
        if (intersection_droites_vecteurs_2d(L, f2(D2v), f2(O), f2(D3), I)) sortie.push_back(I);
        i = contactRoule.indice;
        s = contactRoule.position;
    } while (i != c && !visite[static_cast<std::size_t>(i)]);

    if (resultat->Count() > 0) {
        resultat->Ajouter(resultat->premier());
        resultat->retirerPointes(0.017453292f, false);
    }
    return resultat;
}
