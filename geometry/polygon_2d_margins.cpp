// Margin outlines of a t_polygone_2d: the path of the centre of a disk of
// radius |marge| rolling along the outline on one side without crossing it.
//
// get_polygone_marge walks the source edge by edge, slides along the offset
// of the current edge until the disk first touches another edge and jumps to
// it; corners are mitred, and a concave outline's self-contacts are cut off
// instead of making loops. get_polygone_marge2 walks a working copy with its
// own contact test, rounds open corners with arcs (or keeps them sharp), and
// can simplify the source and the result. Both work on copies: the source is
// never changed. Contact searches look at most 51 segments ahead.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "foundation/circles_spheres.h"
#include "foundation/intersections.h"
#include "foundation/vector_geometry.h"
#include "foundation/vector_kit.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_2d_math.h"
#include "geometry/segment_grid.h"
#include "geometry/segment_runs.h"

using namespace tv::poly2d;

namespace {

constexpr float kTolerance = 1e-5f;
constexpr std::int32_t kSegmentsExamines = 51;
constexpr double kPi = 3.14159265358979323846;

// !egaux_2d(a, b, kTolerance), inline: it runs for every segment examined.
inline bool distincts(const t_vect2& a, const t_vect2& b) {
    return !(std::fabs(double(a[0]) - b[0]) < kTolerance && std::fabs(double(a[1]) - b[1]) < kTolerance);
}
bool nul(const D2& v) {
    return std::fabs(v.x) < kTolerance && std::fabs(v.y) < kTolerance;
}
D2 projete(const D2& P, const D2& Q, const D2& dir) {
    const D2 u = unit(dir);
    return Q + u * dot(P - Q, u);
}
bool fini(const t_vect2& v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]);
}
bool boite_finie(const tv::SegmentBox& b) {
    return std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) && std::isfinite(b.maxY);
}

// Brings an angle into [-pi, pi].
double ramener(double a) {
    if (a > 2 * kPi) a -= 2 * kPi;
    if (a < -2 * kPi) a += 2 * kPi;
    if (a > kPi) a -= 2 * kPi;
    if (a < -kPi) a += 2 * kPi;
    return a;
}
double angle(const D2& a, const D2& b) {
    return angle_signe_2d(f2(a), f2(b));
}

// A closed outline's frame diagonal, at least 1: scales the tiny probes that
// are meant for unit-sized figures to picture or millimetre coordinates.
double echelle(const std::vector<t_vect2>& p) {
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

struct Contact {
    bool trouve = false;
    double parcours = 0.0;  // travel along the current edge from its start
    double position = 0.0;  // distance from C to the contact foot on CD
    int genre = 0;          // contact_marge_segment2: 1 side, 2 at C, 3 at D
};

// The contact a search of get_polygone_marge keeps: the least travel, and
// of two travels within 1e-5 of each other the one met first.
struct ContactRetenu {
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

// ---- get_polygone_marge ----

// What the contact tests of the disk sliding along the offset of [A, B]
// (side S, radius r, from start offset s) share, computed once per edge: the
// edge's frame, the strip the disk sweeps, its frame and its polygon.
struct Bande1 {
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
    Bande1(const t_vect2& p_A, const t_vect2& p_B, double p_L, const D2& p_U, bool p_S, double p_r,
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
        const D2 sommets[5] = {Q0, Q1, Q1 + U * w, Q0 + U * w, Q0};
        double g = 0.0;
        for (std::int32_t k = 0; k < 5; ++k) {
            const D2& q = sommets[k];
            minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
            g = std::max({g, std::fabs(q.x), std::fabs(q.y)});
            coins[k] = f2(q);
        }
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

    // The neighbouring edge can only be met when it turns towards the margin:
    // true for a segment from (or to) B that turns away.
    bool voisin_refuse(const t_vect2& C, const t_vect2& D) const {
        const bool BenC = !distincts(B, C), BenD = !distincts(B, D);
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

// Crossings of the line through P along V with the strip's polygon, as
// t_polygone_2d::IntersectionAvecDroite finds them: true with the two
// crossings when there are at least two (the extreme ones when more).
bool croisements_bande(const t_vect2 (&coins)[5], const t_vect2& P, const t_vect2& V, D2& X1, D2& X2) {
    const double mx = P[0], my = P[1], dx = V[0], dy = V[1];
    const auto vectoriel = [](double ax, double ay, double bx, double by) { return ax * by - ay * bx; };
    t_vect2 points[4];
    std::int32_t nb = 0;
    for (std::size_t i = 1; i < 5; ++i) {
        const t_vect2& a = coins[i - 1];
        const t_vect2& b = coins[i];
        const double c = vectoriel(a[0] - mx, a[1] - my, dx, dy);
        const double h = vectoriel(b[0] - mx, b[1] - my, dx, dy);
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

// Disk of radius r sliding along the offset of [A, B] on side S, from start
// offset s: where it first touches [C, D].
Contact contact_marge_segment(const Bande1& w, const t_vect2& C, const t_vect2& D, bool p_correctionFin) {
    Contact res;
    const double r = w.r, s = w.s, L = w.L;
    const D2 a = w.a, c = d2(C), d = d2(D);
    const D2 U = w.U, N = w.N, O = w.O;
    const D2 V = unit(d - c);
    if (nul(V)) return res;
    if (w.voisin_refuse(C, D)) return res;
    if (!w.peut_croiser(c, d)) return res;
    D2 X1, X2;
    if (!croisements_bande(w.coins, C, f2(V), X1, X2)) return res;
    const double e1 = dot(c - X1, V), e2 = dot(d - X1, V), e3 = dot(c - X2, V), e4 = dot(d - X2, V);
    if ((e1 > 0 && e2 > 0 && e3 > 0 && e4 > 0) || (e1 < 0 && e2 < 0 && e3 < 0 && e4 < 0)) return res;

    double t = 0.0;
    const t_vect2 fU = f2(U), fV = f2(V), fW = f2(-V);
    const auto egaux = [](const t_vect2& x, const t_vect2& y) {  // egaux_2d(x, y, kTolerance)
        return std::fabs(double(x[0]) - y[0]) < kTolerance && std::fabs(double(x[1]) - y[1]) < kTolerance;
    };
    const bool parallele = egaux(fU, fV) || egaux(fU, fW);
    if (parallele) {
        const D2 Pc = projete(c, O, U), Pd = projete(d, O, U);
        const bool refC = Pd.x > Pc.x;
        const double h = refC ? norm(Pc - c) : norm(Pd - d);
        const D2 F = refC ? Pc : Pd;
        const double k = std::min(h / r, 1.0);
        t = s + norm(O - F) - r * std::cos(std::asin(k));
    } else {
        t_vect2 Xf{};
        int classe = 0;
        float sp = 0.0f, tp = 0.0f;
        intersection_droite_segment_2d(f2(O), C, D, f2(U), Xf, classe, sp, tp);
        if (classe == tv::geom::kParallelLine) return res;
        const D2 X = d2(Xf);
        const double alpha = std::fabs(angle(V, U));
        const D2 Tg = X - V * (r / std::tan(alpha));
        t = s + norm(O - X) - r / std::sin(alpha);
        const D2 Ct = a + U * t + N * r;
        const double e = dot(d - c, Tg - c);
        const D2* R = nullptr;
        if (e < 0)
            R = &c;
        else if (e > 0 && norm(d - c) < norm(Tg - c))
            R = &d;
        if (R && p_correctionFin) {
            const D2 F = projete(*R, Ct, U);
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
double distance_segments(const D2& a, const D2& b, const D2& c, const D2& d) {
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
struct Roulement1 {
    const t_vect2& T0;
    const t_vect2& T1;
    const t_vect2& T2;
    double r;
    bool sigma;
    D2 t0, t1, t2, uIn, uOut, X0, X1;
    bool possible;        // q turns the way a contact must lie: else no contact is taken
    bool borne = false;   // the arc is short enough for the distance bound
    double portee = 0.0;  // r plus the arc's sagitta
    mutable double q = 0.0;
    mutable bool qConnu = false;
    D2 M;  // the chord's middle
    double demiCorde = 0.0;

    // uEntree and uSortie are unit(T1 - T0) and unit(T2 - T1).
    Roulement1(const t_vect2& p_T0, const t_vect2& p_T1, const t_vect2& p_T2, const D2& uEntree,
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

    // The roll angle from the first edge's normal to the second's.
    double angle_q() const {
        if (!qConnu) {
            q = ramener(angle(uIn, uOut));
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
        const double g = std::max({std::fabs(t1.x), std::fabs(t1.y), std::fabs(c.x), std::fabs(c.y),
                                   std::fabs(d.x), std::fabs(d.y)});
        const double limite = portee + jeu(g, r);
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
        return !(distance_segments(c, d, X0, X1) > limite);
    }
};

// The roll angle at which the rolling disk first touches [C, D].
Contact contact_arrondi_sommet(const Roulement1& o, const t_vect2& C, const t_vect2& D) {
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
    const D2 F = projete(t1, c, d - c);
    const double h = norm(F - t1);
    const D2 w = unit(F - t1);
    const double beta = std::acos(std::clamp((h - r) / r, -1.0, 1.0));

    bool accepte = false;
    D2 meilleur{};
    bool surCote = false;
    const double q = o.angle_q();
    const auto retenir = [&](const D2& X, bool cote) {
        const D2 z = unit(perp(X - t1, sigma));
        const double p = ramener(angle(uIn, z));
        if ((!sigma && q < p && p <= 0) || (sigma && 0 <= p && p < q)) {
            accepte = true;
            meilleur = X;
            surCote = cote;
        }
    };
    const D2 depart = t1 + w * r;
    for (const double sens : {beta, -beta}) {
        const D2 X = d2(rotation_autour_point_2d(T1, f2(depart), static_cast<float>(sens)));
        const D2 Y = projete(X, c, d - c);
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
    res.parcours = -angle(unit(perp(t0 - t1, sigma)), unit(meilleur - t1));
    res.position = surCote ? norm(projete(meilleur, c, d - c) - c) : 0.0;
    return res;
}

// True when the segment [A, B] lies wholly beyond the disk of centre M and
// radius rayon along an axis, by more than rounding: then
// segment_coupe_cercle_2d(M, A, B, rayon, ...) is false.
bool loin_du_disque(const t_vect2& M, float rayon, const t_vect2& A, const t_vect2& B) {
    const double G = std::max<double>({std::fabs(M[0]), std::fabs(M[1]), std::fabs(A[0]), std::fabs(A[1]),
                                       std::fabs(B[0]), std::fabs(B[1])});
    const double e = rayon + 1e-5 * G + 1e-6;
    return std::min(A[0], B[0]) > M[0] + e || std::max(A[0], B[0]) < M[0] - e ||
           std::min(A[1], B[1]) > M[1] + e || std::max(A[1], B[1]) < M[1] - e;
}

// Working state of get_polygone_marge: the source copy, the signed margin m,
// the orientation flag g and the margin side S.
struct Marge1 {
    std::vector<t_vect2> P;
    double m = 0.0;
    bool g = true;
    bool S = false;

    std::int32_t n() const { return static_cast<std::int32_t>(P.size()); }
    std::int32_t suivant(std::int32_t i) const { return i + 1 > n() - 1 ? 0 : i + 1; }
    std::int32_t precedent(std::int32_t i) const { return i - 1 < 0 ? n() - 1 : i - 1; }

    D2 normale(const D2& U) const { return perp(U, !g) * m; }

    // True when the interior of the closed outline lies left of its edges.
    bool interieur_a_gauche(const t_polygone_2d& source) const {
        const double sonde = 1e-5 * echelle(P);
        for (std::int32_t i = 0; i < n() - 2; ++i) {
            const D2 e = d2(P[i + 1]) - d2(P[i]);
            if (nul(e)) continue;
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
            return !loin_du_disque(M, rayon, a, b) && segment_coupe_cercle_2d(M, a, b, rayon, 0.001f);
        };
        bool simple = nb >= 3;
        for (std::int32_t j = 0; j + 1 < nb && simple; ++j) simple = distincts(P[j + 1], P[j]);
        const bool copie = nb >= 1 && std::memcmp(P[0].data(), P[nb - 1].data(), sizeof(t_vect2)) == 0;
        simple = simple && (copie || distincts(P[nb - 1], P[0]));
        // Segment j of a simple ring, j from 0 to nbSegments - 1.
        const std::int32_t nbSegments = copie ? nb - 1 : nb;
        const auto fin_segment = [&](std::int32_t j) -> const t_vect2& { return P[j + 1 < nb ? j + 1 : 0]; };
        std::unique_ptr<tv::SegmentGrid> grille;
        std::vector<std::int32_t> nonFinis;
        double grand = 0.0;
        constexpr std::int32_t kVoisins = 32;  // segments tested first on each side of the edge
        for (std::int32_t i = 0; i < nb - 2; ++i) {
            const D2 e = d2(P[i + 1]) - d2(P[i]);
            if (nul(e)) continue;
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
                    if (boite_finie(autour)) {
                        grille->pourChaque(autour, [&](std::int32_t j) { rejete = rejete || teste(j); });
                        for (const std::int32_t j : nonFinis) rejete = rejete || teste(j);
                    } else {
                        for (std::int32_t j = 0; j < nbSegments && !rejete; ++j) rejete = teste(j);
                    }
                } else {
                    for (std::int32_t j = 0; j < nbSegments && !rejete; ++j) rejete = teste(j);
                    if (rejete) {
                        std::vector<tv::SegmentBox> boites(static_cast<std::size_t>(nbSegments));
                        tv::SegmentBox tout{1e300, 1e300, -1e300, -1e300};
                        for (std::int32_t j = 0; j < nbSegments; ++j) {
                            const t_vect2 &c = P[j], &f = fin_segment(j);
                            tv::SegmentBox& b = boites[static_cast<std::size_t>(j)];
                            b = {std::min<double>(c[0], f[0]), std::min<double>(c[1], f[1]),
                                 std::max<double>(c[0], f[0]), std::max<double>(c[1], f[1])};
                            if (!boite_finie(b)) {
                                nonFinis.push_back(j);
                                continue;
                            }
                            tout = {std::min(tout.minX, b.minX), std::min(tout.minY, b.minY),
                                    std::max(tout.maxX, b.maxX), std::max(tout.maxY, b.maxY)};
                            grand = std::max({grand, std::fabs(b.minX), std::fabs(b.minY), std::fabs(b.maxX),
                                              std::fabs(b.maxY)});
                        }
                        grille = std::make_unique<tv::SegmentGrid>(boites, tout);
                    }
                }
            } else {
                std::int32_t avant = i + 1, k = i + 1;
                for (std::int32_t pas = 0; pas <= nb; ++pas) {
                    k = suivant(k);
                    if (k == i) break;
                    if (!distincts(P[k], P[avant])) continue;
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
        for (std::int32_t pas = 0; pas < n() && !distincts(P[ie], Pk); ++pas) ie = precedent(ie);
        for (std::int32_t pas = 0; pas < n() && !distincts(P[jf], Pk); ++pas) jf = suivant(jf);
        const t_vect2 E = P[ie], F = P[jf];
        const D2 p = d2(Pk);
        // unit(E - p) is exactly the opposite of the edge's direction (a
        // direction that is not a number is recomputed: its sign would differ).
        const D2& avant = directions[static_cast<std::size_t>(ie)];
        const D2 a =
            suivant(ie) == k && std::isfinite(avant.x) && std::isfinite(avant.y) ? -avant : unit(d2(E) - p);
        const D2 b = jf == suivant(k) ? directions[static_cast<std::size_t>(k)] : unit(d2(F) - p);
        double theta = angle(a, b);
        if (theta < 0) theta = 2 * kPi - theta;
        // tan(theta) is exactly zero for theta zero only.
        if (theta == 0.0) return f2(p + unit(perp(a, !g)) * m);
        const bool h = point_a_droite_2d(E, F, Pk);
        const D2 nrm = unit(perp(a, !h));
        D2 point = p + nrm * m + a * (m / std::tan(theta / 2));
        if (h == g) point = p + (p - point);
        return f2(point);
    }
};

// ---- get_polygone_marge2 ----

// The frame of the band swept by the disk along [A, B] from offset s,
// widened by r: segments that do not meet it cannot touch the disk.
tv::SegmentBox boite_bande2(const t_vect2& A, const t_vect2& B, bool S, double r, double s) {
    const D2 a = d2(A), b = d2(B);
    const D2 U = unit(b - a);
    const D2 N = perp(U, S) * r;
    const D2 Ps = a + N + U * s, Pe = b + N;
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (const D2& q : {Ps + N, Pe + N, Pe - N, Ps - N}) {
        minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    }
    const double marge = r * 1.001 + 1e-6;
    return {minX - marge, minY - marge, maxX + marge, maxY + marge};
}

// |d - c| or a little more, without a square root.
double longueur_majoree(const D2& c, const D2& d) {
    return std::fabs(d.x - c.x) + std::fabs(d.y - c.y);
}

// What the contact tests of one edge [A, B] share, computed once per edge:
// the band swept by the disk from offset s, its frame widened by r, its
// polygon, and the edge's own frame.
struct Bande2 {
    D2 a, b, U, N, P0, Ps, Pe;
    double L = 0.0, r = 0.0, s = 0.0;
    bool S = false;
    tv::SegmentBox boite{};
    bool repere = false;  // the edge's frame is usable (non-zero finite length)
    D2 n{};               // unit normal towards the margin side
    double grand = 0.0;   // the edge's largest coordinate, for the rounding allowance
    t_polygone_2d* poly = nullptr;

    Bande2(const t_vect2& A, const t_vect2& B, bool p_S, double p_r, double p_s) : r(p_r), s(p_s), S(p_S) {
        a = d2(A), b = d2(B);
        L = norm(b - a);
        U = unit(b - a);
        N = perp(U, S) * r;
        P0 = a + N, Ps = a + N + U * s, Pe = b + N;
        boite = boite_bande2(A, B, S, r, s);
        repere = L > 0.0 && std::isfinite(L);
        n = perp(U, S);
        grand = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
        // One band polygon per thread, rewritten in place: no allocation.
        thread_local t_polygone_2d bande;
        std::int32_t k = 0;
        for (const D2& q : {Ps + N, Pe + N, Pe - N, Ps - N, Ps + N}) bande.set_element(k++, f2(q));
        poly = &bande;
    }

    // False for a segment [c, d] away from the band's widened frame: no
    // contact is taken with it (it can meet neither the band nor the disk at
    // the edge's end).
    bool dans_cadre(const D2& c, const D2& d) const {
        return !(std::max(c.x, d.x) < boite.minX || std::min(c.x, d.x) > boite.maxX ||
                 std::max(c.y, d.y) < boite.minY || std::min(c.y, d.y) > boite.maxY);
    }

    // The allowance e for rounding of the contacts contact_marge_segment2
    // finds with a segment of length at most l whose coordinates are at most
    // g in size (see hors_portee). Not a number when the edge's frame is not.
    double jeu(double g, double l) const {
        return 1e-6 * (std::max(grand, g) + r + std::fabs(s) + L + l) + 1e-6;
    }

    // Whether no contact contact_marge_segment2 can find with a segment whose
    // points all lie in u in [uMin, uMax], v in [vMin, vMax] (the edge's
    // frame: u along U from A, v towards the margin side), their coordinates
    // at most g in size and its length at most l, could have a travel at or
    // below `seuil`. Only for finite bounds and a usable frame with a finite
    // start offset.
    //
    // Every contact found has its centre X (a single-precision point: a
    // crossing of the centre's path with a side line of the segment, or of
    // that path with the circle of radius r about an end) within e/2 of the
    // path [Ps, Pe] and within r + e/2 of a point P of the segment, e =
    // jeu(g, l): so v_X lies within e of r, u_X is at least min(s, L) - e,
    // and the segment comes within r + e of the path. The steps in single
    // precision (the path's start and direction, the side line's start and
    // direction, the crossing's parameters and the crossing itself) each
    // move X by at most 2^-24 times the coordinates or the lengths they hold,
    // the steps in double precision (the parameters from exact products of
    // single-precision values) far less: X stays within 3e-7 times the
    // largest coordinate plus r, |s|, the edge's length L and the segment's
    // length l of where exact arithmetic puts it, and e is 1e-6 times that
    // sum plus 1e-6. Its travel |X - P0| is at least u_X, so at least
    // u_P - sqrt((r + e)^2 - dv^2), dv the least gap |v_P - v_X| allows. A
    // segment beyond the disk's reach on either side of the path, or behind
    // its start, gives none.
    bool hors_portee(double uMin, double uMax, double vMin, double vMax, double g, double l,
                     double seuil) const {
        const double e = jeu(g, l);
        const double R = r + e;
        const double dv = std::max({0.0, vMin - (r + e), (r - e) - vMax});
        if (dv > R || uMax < std::min(s, L) - R - 2 * e) return true;
        const double x = uMin - 2 * e - seuil;
        return x > 0.0 && x * x > R * R - dv * dv;
    }

    // For a segment with finite end points at pc and pd in the edge's frame
    // (see dans_repere) and coordinates at most g in size: a travel below
    // which no contact with it is found (see hors_portee), or +infinity when
    // it gives none: beyond the disk's reach or behind its start, farther
    // than r + e from the path (the frame of its end points is, and the path
    // runs along u in that frame), or nearer than r - 3e to every point of
    // the path (the farthest points of two segments are end points), so that
    // no point of it comes within e of the distance r from a point within e
    // of the path.
    double parcours_plancher(const D2& pc, const D2& pd, double g) const {
        constexpr double kJamais = std::numeric_limits<double>::infinity();
        const double e = jeu(g, longueur_majoree(pc, pd));  // a length in the frame is one in the plane
        const double R = r + e;
        const double uMin = std::min(pc.x, pd.x), uMax = std::max(pc.x, pd.x);
        const double vMin = std::min(pc.y, pd.y), vMax = std::max(pc.y, pd.y);
        const double dv = std::max({0.0, vMin - (r + e), (r - e) - vMax});
        const double debut = std::min(s, L), fin = std::max(s, L);
        if (dv > R || uMax < debut - R - 2 * e) return kJamais;
        const double du = std::max({0.0, debut - uMax, uMin - fin}),
                     dvTrajet = std::max({0.0, vMin - r, r - vMax});
        if (du * du + dvTrajet * dvTrajet > R * R * (1.0 + 1e-9)) return kJamais;
        const double dedans = r - 3 * e;
        if (dedans > 0.0) {
            const auto d2max = [&](const D2& p) {
                const D2 a{p.x - s, p.y - r}, b{p.x - L, p.y - r};
                return std::max(dot(a, a), dot(b, b));
            };
            if (std::max(d2max(pc), d2max(pd)) < dedans * dedans * (1.0 - 1e-9)) return kJamais;
        }
        return uMin - 2 * e - std::sqrt(R * R - dv * dv);
    }

    // A point's place in the edge's frame: u along U from A, v towards the
    // margin side.
    D2 dans_repere(const D2& p) const { return {dot(p - a, U), dot(p - a, n)}; }

    // Whether parcours_plancher surely gives every segment whose finite end
    // points lie in u >= uMin, v in [vMin, vMax] (the edge's frame) a bound
    // above `seuil`: the same bound taken with the allowance E of the largest
    // coordinates and segment length the outline holds (at least that of any
    // one segment, so the bound is lower), compared without the square root,
    // with room for the rounding of both.
    bool plancher_au_dela(double uMin, double vMin, double vMax, double E, double seuil) const {
        const double R = r + E;
        const double dv = std::max({0.0, vMin - (r + E), (r - E) - vMax});
        const double jeu =
            1e-9 * (std::fabs(uMin) + std::fabs(vMin) + std::fabs(vMax) + R + std::fabs(seuil));
        if (dv > R + jeu) return true;
        const double x = uMin - 2 * E - seuil - jeu;
        return x > 0.0 && x * x > (R * R - dv * dv) * (1.0 + 1e-9) + 1e-9 * R * R;
    }

    // hors_portee for every segment lying in the finite frame b.
    bool cadre_hors_portee(const tv::SegmentBox& b, double seuil) const {
        const D2 centre{0.5 * (b.minX + b.maxX), 0.5 * (b.minY + b.maxY)};
        const double hx = 0.5 * (b.maxX - b.minX), hy = 0.5 * (b.maxY - b.minY);
        const double u = dot(centre - a, U), v = dot(centre - a, n);
        const double eu = hx * std::fabs(U.x) + hy * std::fabs(U.y),
                     ev = hx * std::fabs(n.x) + hy * std::fabs(n.y);
        const double g =
            std::max({std::fabs(b.minX), std::fabs(b.minY), std::fabs(b.maxX), std::fabs(b.maxY)});
        return hors_portee(u - eu, u + eu, v - ev, v + ev, g, 2 * (hx + hy), seuil);
    }
};

// Whether [C, D] meets the band swept by the disk along the edge or the
// disk at the edge's end, or lies inside the band: a contact is only taken
// on such a segment.
bool atteint_bande(const Bande2& w, const t_vect2& C, const t_vect2& D) {
    t_polygone_2d& bande = *w.poly;
    bool trouve = false;
    t_vect2 I{};
    std::int32_t seg = -1;
    bande.IntersectionAvecSegmentDepuisIndice(C, D, 0.0f, 0, trouve, I, seg);
    return trouve || segment_coupe_cercle_2d(f2(w.Pe), C, D, static_cast<float>(w.r), 0.0f) ||
           bande.est_interieur(C) || bande.est_interieur(D);
}

// The first contact of the disk sliding along the edge with [C, D], before
// the edge's end; the caller takes it only when atteint_bande holds too
// (tested last, as it costs most and matters only for a contact kept).
Contact contact_marge_segment2(const Bande2& w, const t_vect2& C, const t_vect2& D) {
    Contact res;
    const D2 c = d2(C), d = d2(D);
    if (!w.dans_cadre(c, d)) return res;
    const double L = w.L, r = w.r;
    const D2 U = w.U, P0 = w.P0, Ps = w.Ps, Pe = w.Pe;
    const double Lw = norm(d - c);
    const D2 W = unit(d - c);
    const D2 Nw = perp(W, true) * r;

    double meilleur = L;
    const auto candidat = [&](const D2& X, int genre, double position) {
        const double u = norm(X - P0);
        if (u < meilleur) {
            meilleur = u;
            res.trouve = true;
            res.genre = genre;
            res.position = position;
        }
    };
    // Whether the segment [p, q] of the edge's frame comes within rayon + e
    // of the path (see Bande2::hors_portee): a crossing with the circle of
    // radius r about an end, or with a side line, lies within e/2 of the path
    // and within r + e/2 of that end, or e/2 of that line. Each crossing
    // farther is passed over without being computed; always true without a
    // usable frame.
    const bool repere = w.repere && std::isfinite(w.s);
    const D2 pc = w.dans_repere(c), pd = w.dans_repere(d);
    const double e = w.jeu(std::max({std::fabs(c.x), std::fabs(c.y), std::fabs(d.x), std::fabs(d.y)}),
                           longueur_majoree(c, d));
    const double debut = std::min(w.s, L), fin = std::max(w.s, L);
    const auto pres_du_trajet = [&](const D2& p, const D2& q, double rayon) {
        if (!repere) return true;
        const double du = std::max({0.0, debut - std::max(p.x, q.x), std::min(p.x, q.x) - fin});
        const double dv = std::max({0.0, std::min(p.y, q.y) - r, r - std::max(p.y, q.y)});
        const double limite = rayon + e;
        return !(du * du + dv * dv > limite * limite * (1.0 + 1e-9));
    };
    for (const int genre : {2, 3}) {
        t_vect2 I1{}, I2{};
        const t_vect2& centre = genre == 2 ? C : D;
        const D2& p = genre == 2 ? pc : pd;
        if (pres_du_trajet(p, p, r) &&
            intersection_droite_cercle_2d(centre, f2(Ps), f2(U), static_cast<float>(r), I1, I2)) {
            for (const t_vect2& I : {I1, I2}) {
                const D2 X = d2(I);
                if (dot(Ps - X, Pe - X) <= 0) candidat(X, genre, genre == 2 ? 0.0 : Lw);
            }
        }
    }
    const D2 nw{dot(Nw, U), dot(Nw, w.n)};  // Nw in the edge's frame
    for (const double cote : {1.0, -1.0}) {
        t_vect2 I{};
        if (pres_du_trajet(pc + nw * cote, pd + nw * cote, 0.0) &&
            intersection_segments_vecteurs_2d(f2(c + Nw * cote), f2(d - c), f2(Ps), f2(Pe - Ps), I))
            candidat(d2(I), 1, dot(d2(I) - c, W));
    }
    res.parcours = meilleur;
    return res;
}

struct Marge2 {
    t_polygone_2d Q;
    t_polygone_2d* resultat = nullptr;
    double d = 0.0;
    bool S = false;
    bool ferme = false;
    float precisionDist = 0.0f;
    float precisionAngle = 0.0f;

    void ajouter(const D2& p) { resultat->Ajouter(f2(p)); }

    // The margin disk at the middle of an edge touching no other segment;
    // that middle becomes a point of Q. -1 when there is none.
    //
    // The disk of edge i is tested against the segments joining each point
    // of the ring (from i + 2 round to i) to the last one before it that is
    // not equal to it. When consecutive points are all distinct (and the
    // last point is distinct from the first or is the same value), those are
    // the segments [j, j + 1] but segment i, and the closing segment from
    // the last point to the first when that is distinct or i is 0. After a
    // first edge is refused, the disks of the next edges are then tested
    // only against the segments a grid of their frames lists near the disk
    // (a segment refused by its frame cannot touch it) and those with a
    // coordinate that is not finite. On such rings the segments next to the
    // edge are tested first: a disk is mostly refused by one of them, and
    // whether it is refused does not depend on the order of the tests.
    std::int32_t trouve_depart() {
        const std::int32_t n = Q.Count();
        if (n < 3) return -1;
        const float rayon = static_cast<float>(d);
        const std::vector<t_vect2>& q = Q.points();
        const auto touche = [&](const t_vect2& M, const t_vect2& Qa, const t_vect2& Qk) {
            return !loin_du_disque(M, rayon, Qa, Qk) && segment_coupe_cercle_2d(M, Qa, Qk, rayon, 0.0f);
        };
        // Built when a first edge is refused by a segment away from it, on
        // rings of distinct points.
        std::unique_ptr<tv::SegmentGrid> grille;
        std::vector<std::int32_t> nonFinis;
        double grand = 0.0;
        bool simple = true;
        for (std::int32_t j = 0; j + 1 < n && simple; ++j)
            simple = distincts(q[static_cast<std::size_t>(j) + 1], q[static_cast<std::size_t>(j)]);
        const t_vect2 &premier = q[0], &dernier = q[static_cast<std::size_t>(n) - 1];
        simple = simple && (distincts(premier, dernier) ||
                            std::memcmp(premier.data(), dernier.data(), sizeof(t_vect2)) == 0);
        constexpr std::int32_t kVoisins = 32;  // segments tested first on each side of the edge
        for (std::int32_t i = 0; i < n - 2; ++i) {
            const D2 e = d2(Q[i + 1]) - d2(Q[i]);
            if (nul(e)) continue;
            const t_vect2 M = f2((d2(Q[i]) + d2(Q[i + 1])) * 0.5 + unit(perp(e, S)) * d);
            bool rejete = false;
            if (simple) {
                // Segments [j, j + 1], j from 0 to n - 2, taken round the ring.
                const std::int32_t m = n - 1, cote = std::min(kVoisins, (m - 1) / 2);
                for (std::int32_t k = -cote; k <= cote && !rejete; ++k) {
                    const std::int32_t j = ((i + k) % m + m) % m;
                    rejete = j != i &&
                             touche(M, q[static_cast<std::size_t>(j)], q[static_cast<std::size_t>(j) + 1]);
                }
                if (rejete) continue;
            }
            const double portee = static_cast<double>(rayon) +
                                  1e-5 * std::max({grand, std::fabs(static_cast<double>(M[0])),
                                                   std::fabs(static_cast<double>(M[1]))}) +
                                  1e-6;
            const tv::SegmentBox autour{M[0] - portee, M[1] - portee, M[0] + portee, M[1] + portee};
            if (grille && boite_finie(autour)) {
                grille->pourChaque(autour, [&](std::int32_t j) {
                    if (!rejete && j != i &&
                        touche(M, q[static_cast<std::size_t>(j)], q[static_cast<std::size_t>(j) + 1]))
                        rejete = true;
                });
                for (const std::int32_t j : nonFinis)
                    if (!rejete && j != i &&
                        touche(M, q[static_cast<std::size_t>(j)], q[static_cast<std::size_t>(j) + 1]))
                        rejete = true;
                if (!rejete && (i == 0 || distincts(q[0], q[static_cast<std::size_t>(n) - 1])) &&
                    touche(M, q[static_cast<std::size_t>(n) - 1], q[0]))
                    rejete = true;
            } else {
                std::int32_t avant = i + 1, k = i + 1;
                for (std::int32_t pas = 0; pas <= n; ++pas) {
                    k = k + 1 > n - 1 ? 0 : k + 1;
                    const t_vect2 &Qk = q[static_cast<std::size_t>(k)],
                                  &Qa = q[static_cast<std::size_t>(avant)];
                    if (k != i && !distincts(Qk, Qa)) continue;
                    if (touche(M, Qa, Qk)) {
                        rejete = true;
                        break;
                    }
                    if (k == i) break;
                    avant = k;
                }
            }
            if (!rejete) {
                Q.inserer(f2((d2(Q[i]) + d2(Q[i + 1])) * 0.5), i + 1);
                return i + 1;
            }
            if (!grille && simple) {
                std::vector<tv::SegmentBox> boites(static_cast<std::size_t>(n) - 1);
                tv::SegmentBox tout{1e300, 1e300, -1e300, -1e300};
                for (std::int32_t j = 0; j + 1 < n; ++j) {
                    const t_vect2 &c = q[static_cast<std::size_t>(j)],
                                  &f = q[static_cast<std::size_t>(j) + 1];
                    tv::SegmentBox& b = boites[static_cast<std::size_t>(j)];
                    b = {std::min<double>(c[0], f[0]), std::min<double>(c[1], f[1]),
                         std::max<double>(c[0], f[0]), std::max<double>(c[1], f[1])};
                    if (!boite_finie(b)) {
                        nonFinis.push_back(j);
                        continue;
                    }
                    tout = {std::min(tout.minX, b.minX), std::min(tout.minY, b.minY),
                            std::max(tout.maxX, b.maxX), std::max(tout.maxY, b.maxY)};
                    grand = std::max(
                        {grand, std::fabs(b.minX), std::fabs(b.minY), std::fabs(b.maxX), std::fabs(b.maxY)});
                }
                grille = std::make_unique<tv::SegmentGrid>(boites, tout);
            }
        }
        return -1;
    }

    // The methods that append points are kept out of line: what they give
    // for input that is not finite (the signs of not-a-number results, set
    // by the order of the operands) then does not depend on how the code
    // around their calls is compiled.
    [[gnu::noinline]] void ajouter_point_decale(std::int32_t k, bool avant, double x) {
        const D2 U = avant ? unit(d2(Q[k + 1]) - d2(Q[k])) : unit(d2(Q[k]) - d2(Q[k - 1]));
        ajouter(d2(Q[k]) + U * x + perp(U, S) * d);
    }

    void ajouter_arc(const D2& P, const D2& F, const D2& G, bool premier) {
        const D2 a = F - P, b = G - P;
        const double sigma = angle(a, b);
        const D2 fg = G - F;
        if (std::fabs(sigma) < 0.0175 && dot(fg, fg) < 1e-6) {
            ajouter(F + perp(a, !S) * std::tan(std::fabs(sigma) / 2));
            return;
        }
        if (precisionDist >= 0.0f) {
            // Segments from each usable precision; the coarser one decides.
            constexpr double kMaxSegments = 3600.0;
            double n = kMaxSegments;
            if (precisionDist > 0.0f)
                n = std::min(n, std::nearbyint(std::min(kMaxSegments, std::fabs(sigma) * d / precisionDist)));
            if (precisionAngle > 0.0f)
                n = std::min(n, std::nearbyint(std::min(kMaxSegments, std::fabs(sigma) / precisionAngle)));
            if (precisionDist == 0.0f && !(precisionAngle > 0.0f)) n = 1.0;
            const int segments = static_cast<int>(std::max(1.0, n));
            for (int i = premier ? 0 : 1; i <= segments; ++i)
                resultat->Ajouter(
                    rotation_autour_point_2d(f2(P), f2(F), static_cast<float>(i * sigma / segments)));
            return;
        }
        if (std::fabs(d) <= 1e-6) return;
        // Sharp corner: where the two tangents meet.
        t_vect2 X{};
        gx_intersection_droites_2d(f2(F), f2(perp(a, sigma > 0)), f2(G), f2(perp(b, sigma < 0)), X);
        if (premier) ajouter(F);
        if (fini(X)) resultat->Ajouter(X);
        ajouter(G);
    }

    [[gnu::noinline]] void ajouter_coin(std::int32_t k, bool premier) {
        const D2 P = d2(Q[k]);
        const D2 E = d2(Q.PointPrecedentNonConfondu(k, ferme, ferme));
        const D2 F = d2(Q.PointSuivantNonConfondu(k, ferme, ferme));
        const D2 u = P - E, v = F - P;
        const double c = angle(u, v);
        const D2 N1 = unit(perp(u, S)) * d, N2 = unit(perp(v, S)) * d;
        if ((S && c < 0) || (!S && c > 0))
            ajouter_arc(P, P + N1, P + N2, premier);
        else
            ajouter(P - unit(u) * (d * std::tan(std::fabs(c) / 2)) + N1);
    }

    [[gnu::noinline]] void raccorder_cote(std::int32_t k, const t_vect2& L) {
        const D2 P = d2(Q[k]);
        const D2 F = d2(Q.PointSuivantNonConfondu(k, ferme, ferme));
        ajouter_arc(P, d2(L), P + unit(perp(F - P, S)) * d, false);
    }
};

// The mitred margin's working arrays: each segment's frame, direction and
// length, and the frames of runs of consecutive segments.
struct TamponsOnglet {
    std::vector<tv::SegmentBox> boites;
    std::vector<D2> directions;
    std::vector<double> longueurs;
    std::vector<tv::SegmentBox> paquets;
    std::vector<char> paquetFini;
};

}  // namespace

std::unique_ptr<t_polygone_2d> t_polygone_2d::get_polygone_marge(float p_marge, bool p_interieur,
                                                                 bool p_polyFerme) const {
    auto resultat = std::make_unique<t_polygone_2d>();
    Marge1 w;
    w.P = f_points;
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

    // The contact searches look at a window of at most kSegmentsExamines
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
    constexpr std::int32_t kOngletGardes = std::int32_t{1} << 17;
    thread_local TamponsOnglet partages;
    TamponsOnglet locaux;
    TamponsOnglet& tampons = n <= kOngletGardes ? partages : locaux;
    tampons.boites.resize(static_cast<std::size_t>(n));
    tampons.directions.resize(static_cast<std::size_t>(n));
    tampons.longueurs.resize(static_cast<std::size_t>(n));
    std::vector<tv::SegmentBox>& boites = tampons.boites;
    std::vector<D2>& directions = tampons.directions;
    std::vector<double>& longueurs = tampons.longueurs;
    double grand = 0.0;
    for (std::int32_t j = 0; j < n; ++j) {
        const t_vect2 &C = w.P[static_cast<std::size_t>(j)], &D = w.P[static_cast<std::size_t>(w.suivant(j))];
        const D2 cd = d2(D) - d2(C);
        longueurs[static_cast<std::size_t>(j)] = norm(cd);
        directions[static_cast<std::size_t>(j)] = unit(cd);
        tv::SegmentBox& b = boites[static_cast<std::size_t>(j)];
        b = {std::min<double>(C[0], D[0]), std::min<double>(C[1], D[1]), std::max<double>(C[0], D[0]),
             std::max<double>(C[1], D[1])};
        if (boite_finie(b))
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
    // The frames of runs of kPaquet consecutive segments (from a multiple of
    // kPaquet), when all of theirs are finite: a run whose frame misses the
    // search's frame is passed over whole.
    constexpr std::int32_t kPaquet = 8;
    const std::int32_t nbPaquets = n / kPaquet;
    tampons.paquets.resize(static_cast<std::size_t>(nbPaquets));
    tampons.paquetFini.assign(static_cast<std::size_t>(nbPaquets), 1);
    std::vector<tv::SegmentBox>& paquets = tampons.paquets;
    std::vector<char>& paquetFini = tampons.paquetFini;
    for (std::int32_t m = 0; m < nbPaquets; ++m) {
        tv::SegmentBox u{1e300, 1e300, -1e300, -1e300};
        for (std::int32_t j = m * kPaquet; j < (m + 1) * kPaquet; ++j) {
            const tv::SegmentBox& b = boites[static_cast<std::size_t>(j)];
            if (!boite_finie(b)) paquetFini[static_cast<std::size_t>(m)] = 0;
            u = {std::min(u.minX, b.minX), std::min(u.minY, b.minY), std::max(u.maxX, b.maxX),
                 std::max(u.maxY, b.maxY)};
        }
        paquets[static_cast<std::size_t>(m)] = u;
    }
    // Whether the run starting at segment j (a multiple of kPaquet) lies
    // wholly within the remaining `reste` segments of the window and can be
    // passed over for the frame q.
    const auto sauter = [&](std::int32_t j, std::int32_t reste, const tv::SegmentBox& q) {
        if (j % kPaquet != 0 || reste < kPaquet || j / kPaquet >= nbPaquets) return false;
        const std::size_t m = static_cast<std::size_t>(j / kPaquet);
        const tv::SegmentBox& u = paquets[m];
        return paquetFini[m] && (u.maxX < q.minX || u.minX > q.maxX || u.maxY < q.minY || u.minY > q.maxY);
    };
    resultat->reserver(n + 8);

    std::int32_t i = c;
    double s = 0.0;
    do {
        visite[static_cast<std::size_t>(i)] = true;
        const t_vect2 A = w.P[i], B = w.P[w.suivant(i)];
        D2 U = d2(B) - d2(A);
        if (nul(U)) {
            i = w.suivant(i);
            continue;
        }
        U = directions[static_cast<std::size_t>(i)];
        const D2 N = w.normale(U);

        // First contact of the sliding disk with another edge.
        const Bande1 glisse(A, B, longueurs[static_cast<std::size_t>(i)], U, w.S, r, s);
        const tv::SegmentBox cadreBande{glisse.minX - glisse.jeu, glisse.minY - glisse.jeu,
                                        glisse.maxX + glisse.jeu, glisse.maxY + glisse.jeu};
        ContactRetenu contact;
        const std::int32_t compte = std::min(kSegmentsExamines, n);
        for (std::int32_t k = 0, j = w.suivant(i); k < compte; ++k, j = j + 1 < n ? j + 1 : 0) {
            if (sauter(j, compte - k, cadreBande)) {
                k += kPaquet - 1;
                j += kPaquet - 1;
                continue;
            }
            if (j == i || hors(j, cadreBande)) continue;
            const t_vect2 C = w.P[j], D = w.P[w.suivant(j)];
            // A contact beyond the edge's end is refused; once a contact is
            // held, one beyond it by more than the tie allowance could not
            // replace it.
            if (glisse.au_dela(d2(C), d2(D), directions[static_cast<std::size_t>(j)],
                               longueurs[static_cast<std::size_t>(j)],
                               contact.indice >= 0 ? std::min(glisse.L, contact.parcours + 1e-5) : glisse.L))
                continue;
            if (!distincts(D, A) || glisse.voisin_refuse(C, D)) continue;
            contact.proposer(contact_marge_segment(glisse, C, D, true), j);
        }
        if (contact.indice >= 0) {
            resultat->Ajouter(f2(d2(A) + U * contact.parcours + N));
            i = contact.indice;
            s = contact.position;
            continue;
        }

        // Roll the disk about the vertex B.
        const std::int32_t iT1 = w.suivant(i);
        std::int32_t iT2 = iT1;
        for (std::int32_t pas = 0; pas < w.n() && !distincts(w.P[iT2], w.P[iT1]); ++pas) iT2 = w.suivant(iT2);
        const t_vect2 T0 = w.P[i], T1 = w.P[iT1], T2 = w.P[iT2];
        const std::int32_t k0 = w.suivant(iT2);
        ContactRetenu contactRoule;
        const Roulement1 roulement(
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
                // Within the reach of the arc's chord (see Roulement1::peut_toucher).
                const double loin =
                    roulement.portee + roulement.demiCorde +
                    Roulement1::jeu(std::max<double>({grand, std::fabs(T1[0]), std::fabs(T1[1])}), r);
                cadreRoule = {roulement.M.x - loin, roulement.M.y - loin, roulement.M.x + loin,
                              roulement.M.y + loin};
            }
            const std::int32_t compteRoule = std::min(kSegmentsExamines, jusqua + 1);
            const bool cadreFini = boite_finie(cadreRoule);
            for (std::int32_t k = 0, j = k0; k < compteRoule; ++k, j = j + 1 < n ? j + 1 : 0) {
                if (cadreFini && sauter(j, compteRoule - k, cadreRoule)) {
                    k += kPaquet - 1;
                    j += kPaquet - 1;
                    continue;
                }
                if (j == i || (cadreFini && hors(j, cadreRoule))) continue;
                const t_vect2 C = w.P[j], D = w.P[w.suivant(j)];
                if (nul(d2(D) - d2(C)) || !roulement.peut_toucher(d2(C), d2(D))) continue;
                contactRoule.proposer(contact_arrondi_sommet(roulement, C, D), j);
            }
        }
        resultat->Ajouter(w.point_coin(iT1, directions));
        s = 0.0;
        if (contactRoule.indice < 0) {
            i = iT1;
            continue;
        }
        const t_vect2 L = resultat->dernier();
        const D2 D2v = unit(d2(T2) - d2(T1));
        const D2 D3 = unit(d2(w.P[w.suivant(contactRoule.indice)]) - d2(w.P[contactRoule.indice]));
        const D2 O = d2(w.P[contactRoule.indice]) + unit(perp(D3, !w.g)) * w.m;
        t_vect2 I{};
        if (intersection_droites_vecteurs_2d(L, f2(D2v), f2(O), f2(D3), I)) resultat->Ajouter(I);
        i = contactRoule.indice;
        s = contactRoule.position;
    } while (i != c && !visite[static_cast<std::size_t>(i)]);

    if (resultat->Count() > 0) {
        resultat->Ajouter(resultat->premier());
        resultat->retirerPointes(0.017453292f, false);
    }
    return resultat;
}

std::unique_ptr<t_polygone_2d> t_polygone_2d::get_polygone_marge2(
    float p_marge, bool p_interieur, bool p_polyFerme, bool p_optimiserPolySource, bool p_optimiserPolyMarge,
    float p_optimisationDistance, float p_optimisationAngle, float p_precisionDistPtArc,
    float p_precisionAngulaireArc) const {
    auto resultat = std::make_unique<t_polygone_2d>();
    if (Count() == 0) return resultat;
    Marge2 w;
    w.resultat = resultat.get();
    w.d = std::fabs(static_cast<double>(p_marge));
    const bool T = p_polyFerme ? SensRotationIsTrigo() : true;
    w.S = T ? p_interieur : !p_interieur;
    w.ferme = p_polyFerme;
    w.precisionDist = p_precisionDistPtArc;
    w.precisionAngle = p_precisionAngulaireArc;

    // Room for the start point inserted and the closing point moved.
    w.Q.reserver(Count() + 2);
    w.Q.transfererFrom(*this);
    if (p_optimiserPolySource)
        w.Q.OptimiserNombrePtsMethodeDouglasPeuckers(p_optimisationDistance, p_optimisationAngle, false,
                                                     nullptr);
    else
        w.Q.retirer_doublons(kTolerance);
    if (w.Q.Count() < 2) return resultat;
    if (p_polyFerme) {
        const std::int32_t k = w.trouve_depart();
        if (k >= 0) w.Q.StartPolyFermeAtIndice(k);
    }

    double s = 0.0;
    const std::int32_t n = w.Q.Count();
    // Room for about two points per vertex (its offset and one point of an
    // arc), so that long outlines do not copy the result as it grows.
    resultat->reserver(2 * n + 8);
    w.ajouter_point_decale(0, true, 0.0);

    // The contact search of an edge looks at the later segments through the
    // hierarchy of runs of consecutive segments (tv::SegmentRuns). A run is
    // passed over whole when its frame misses the band's widened frame (then
    // each of its segments fails that same test in contact_marge_segment2),
    // or when the bound of its chord widened by its gap from the chord
    // (Bande2::plancher_au_dela) or of its frame (Bande2::hors_portee) shows
    // that none of its segments can give a contact before the edge's end.
    // Runs holding a coordinate that is not finite are never passed over.
    // The segments kept are then tested nearest travel bound first; the
    // contact taken is the one a walk in index order keeping only strictly
    // nearer contacts would take (the first of equal travels wins).
    const std::vector<t_vect2>& q = w.Q.points();
    // One hierarchy per thread, kept between calls up to kRunsGardes leaves
    // so that a call neither allocates nor touches fresh pages.
    constexpr std::int32_t kRunsGardes = std::int32_t{1} << 17;
    thread_local tv::SegmentRuns partagee;
    tv::SegmentRuns locale;
    tv::SegmentRuns& runs = n - 1 <= kRunsGardes ? partagee : locale;
    runs.build(q);
    const std::int32_t feuilles = runs.leaves();
    using Cadre = tv::SegmentRuns::Frame;
    const auto cadre_segment = [&](std::int32_t j) { return runs.segmentFrame(j); };
    const auto fini = [](const Cadre& b) { return tv::SegmentRuns::isFinite(b); };
    const double grandTout = runs.largestCoordinate(), longueurTout = runs.longestSegment();
    constexpr std::int32_t kTroncon = 8;  // where the walk after an edge hands over to the hierarchy
    const auto hors = [](const Cadre& b, const tv::SegmentBox& f) {
        return b.maxX < f.minX || b.minX > f.maxX || b.maxY < f.minY || b.minY > f.maxY;
    };
    struct Noeud {
        std::int32_t k, debut, taille;  // node, first segment, number of segments
    };
    Noeud pile[72];  // a depth-first walk keeps one pending node per level, two at the deepest
    constexpr std::int32_t kBalayage = 64;  // segments walked in order before the hierarchy
    struct Candidat {
        double plancher;
        std::int32_t j;
    };
    std::vector<Candidat> candidats;

    for (std::int32_t i = 0;;) {
        const t_vect2 A = q[static_cast<std::size_t>(i)], B = q[static_cast<std::size_t>(i) + 1];
        double meilleur = 1e10, position = 0.0;
        std::int32_t meilleurIdx = -1;
        const std::int32_t dernier = n - 2 + (i > 0 ? 1 : 0);
        const Bande2 contacts(A, B, w.S, w.d, s);
        // Frames can only rule segments out against a finite band; the travel
        // bound needs a usable frame as well.
        const bool cadre = boite_finie(contacts.boite);
        const bool borne = cadre && contacts.repere && std::isfinite(contacts.s);
        // The segments that may give a contact before the edge's end, with a
        // travel below which theirs cannot lie.
        candidats.clear();
        // pc and pd: the segment's end points in the edge's frame, fini
        // whether they are finite. True when the segment's bound surely lies
        // beyond the edge's end.
        const auto retenir = [&](std::int32_t j, const D2& pc, const D2& pd, bool fini) {
            const t_vect2 &C = q[static_cast<std::size_t>(j)], &D = q[static_cast<std::size_t>(j) + 1];
            if (j == i + 1 && (angle_signe_2d(vecteur_2d(A, B), vecteur_2d(C, D)) > 0.0f) != w.S)
                return false;
            double plancher = -std::numeric_limits<double>::infinity();
            if (borne && fini) {
                plancher = contacts.parcours_plancher(pc, pd, grandTout);
                if (plancher > contacts.L) return true;
                if (std::isnan(plancher)) plancher = -std::numeric_limits<double>::infinity();
            }
            candidats.push_back({plancher, j});
            return false;
        };
        // The segments right after the edge are walked in order while their
        // frames meet the band's (most contacts lie there, and the walk reads
        // consecutive frames instead of descending the hierarchy for each);
        // the hierarchy covers the rest from the first one whose frame misses.
        const double eTout = contacts.jeu(grandTout, longueurTout);
        // A whole run of the hierarchy is passed over in one test when the
        // bound of its chord's frame widened by the run's gap from its chord
        // surely lies beyond too; runs are tried once a segment was passed
        // over (the segments right after the edge are mostly in reach), the
        // longest that starts there first.
        std::int32_t j0 = i + 1;
        D2 avant = contacts.dans_repere(d2(q[static_cast<std::size_t>(j0)]));
        bool parRuns = false;
        // The walk ends on a multiple of kTroncon, so that the hierarchy
        // starts with long runs.
        const std::int32_t finBalayage = (i + 1 + kBalayage) / kTroncon * kTroncon;
        for (const std::int32_t fin = std::min(dernier, finBalayage); j0 < fin;) {
            if (parRuns) {
                std::int32_t taille = j0 & -j0;  // the longest run of the hierarchy starting at j0
                while (taille > fin - j0) taille /= 2;
                enum class Issue { Aucune, Passe, Hors } issue = Issue::Aucune;
                for (; taille >= 2; taille /= 2) {
                    const std::size_t k =
                        static_cast<std::size_t>(feuilles + j0) / static_cast<std::size_t>(taille);
                    // A frame missing the band's ends the walk as a segment's does.
                    if (runs.finite(k) && hors(runs.frame(k), contacts.boite)) {
                        issue = Issue::Hors;
                        break;
                    }
                    const double ecart = runs.chordGap(k);
                    if (std::isnan(ecart)) continue;
                    const D2 bout = contacts.dans_repere(d2(q[static_cast<std::size_t>(j0 + taille)]));
                    if (contacts.plancher_au_dela(std::min(avant.x, bout.x) - ecart,
                                                  std::min(avant.y, bout.y) - ecart,
                                                  std::max(avant.y, bout.y) + ecart, eTout, contacts.L)) {
                        avant = bout;
                        issue = Issue::Passe;
                        break;
                    }
                }
                if (issue != Issue::Aucune) j0 += taille;
                if (issue == Issue::Hors) break;
                if (issue == Issue::Passe) continue;
            }
            const std::int32_t j = j0++;
            const Cadre b = cadre_segment(j);
            const bool segmentFini = fini(b);
            const D2 pc = avant;
            avant = contacts.dans_repere(d2(q[static_cast<std::size_t>(j) + 1]));
            if (cadre && segmentFini && hors(b, contacts.boite)) break;
            parRuns = retenir(j, pc, avant, segmentFini);
        }
        // Whether the run of `taille` segments from `debut` under node k is
        // passed over whole.
        const auto retenir_segment = [&](std::int32_t j) {
            retenir(j, contacts.dans_repere(d2(q[static_cast<std::size_t>(j)])),
                    contacts.dans_repere(d2(q[static_cast<std::size_t>(j) + 1])), fini(cadre_segment(j)));
        };
        const auto ecarte = [&](std::size_t k, std::int32_t debut, std::int32_t taille)
            __attribute__((always_inline)) {
            if (debut >= dernier) return true;
            if (taille == 1) {
                const Cadre b = cadre_segment(debut);
                return cadre && fini(b) && hors(b, contacts.boite);
            }
            if (!cadre || !runs.finite(k)) return false;
            if (hors(runs.frame(k), contacts.boite)) return true;
            if (!borne) return false;
            const double ecart = runs.chordGap(k);
            if (ecart <= 0.25 * contacts.r) {
                // The run lies within its gap of its chord (a gap wider than
                // a quarter of the disk's radius seldom rules the run out).
                const D2 P = contacts.dans_repere(d2(q[static_cast<std::size_t>(debut)])),
                         Q = contacts.dans_repere(d2(q[static_cast<std::size_t>(debut + taille)]));
                if (contacts.plancher_au_dela(std::min(P.x, Q.x) - ecart, std::min(P.y, Q.y) - ecart,
                                              std::max(P.y, Q.y) + ecart, eTout, contacts.L))
                    return true;
            }
            const Cadre& b = runs.frame(k);
            return contacts.cadre_hors_portee({b.minX, b.minY, b.maxX, b.maxY}, contacts.L);
        };
        std::size_t premier = static_cast<std::size_t>(feuilles + j0);
        std::size_t fin = 2 * static_cast<std::size_t>(feuilles);  // one past the level's last node
        for (std::int32_t taille = 1; premier < fin;) {
            // Up to the next level where the range starts at a right child
            // (an odd node): that child is the range's next run.
            const int monte = std::countr_zero(premier);
            premier >>= monte, fin >>= monte, taille <<= monte;
            if (premier >= fin) break;
            const std::int32_t debut =
                static_cast<std::int32_t>(premier * static_cast<std::size_t>(taille)) - feuilles;
            if (debut >= dernier) break;  // and so does every later run
            const std::size_t racine = premier++;
            if (ecarte(racine, debut, taille)) continue;
            if (taille == 1) {
                retenir_segment(debut);
                continue;
            }
            std::int32_t haut = 0;
            pile[haut++] = {static_cast<std::int32_t>(racine), debut, taille};
            while (haut > 0) {
                const Noeud x = pile[--haut];
                const std::int32_t moitie = x.taille / 2;
                for (const Noeud y :
                     {Noeud{2 * x.k, x.debut, moitie}, Noeud{2 * x.k + 1, x.debut + moitie, moitie}}) {
                    if (ecarte(static_cast<std::size_t>(y.k), y.debut, moitie)) continue;
                    if (moitie == 1)
                        retenir_segment(y.debut);
                    else
                        pile[haut++] = y;
                }
            }
        }
        // Tested nearest bound first, so that a held contact rules out the
        // rest early: the contact kept has the least travel, and of equal
        // travels the lowest index.
        std::sort(candidats.begin(), candidats.end(), [](const Candidat& x, const Candidat& y) {
            return x.plancher < y.plancher || (x.plancher == y.plancher && x.j < y.j);
        });
        std::int32_t meilleurJ = -1;
        for (const Candidat& x : candidats) {
            if (x.plancher > std::min(meilleur, contacts.L)) break;
            const std::int32_t j = x.j;
            const t_vect2 &C = q[static_cast<std::size_t>(j)], &D = q[static_cast<std::size_t>(j) + 1];
            const Contact k = contact_marge_segment2(contacts, C, D);
            if (k.trouve &&
                (k.parcours < meilleur || (k.parcours == meilleur && meilleurJ >= 0 && j < meilleurJ)) &&
                atteint_bande(contacts, C, D)) {
                meilleur = k.parcours;
                position = k.genre == 3 ? 0.0 : k.position;
                meilleurIdx = k.genre == 3 ? j + 1 : j;
                meilleurJ = j;
            }
        }
        std::int32_t suivant = i + 1;
        if (meilleurIdx < 0) {
            w.ajouter_coin(i + 1, true);
            s = 0.0;
        } else {
            w.ajouter_point_decale(i, true, meilleur);
            if (position < 1e-5) w.raccorder_cote(meilleurIdx, resultat->dernier());
            s = position;
            suivant = meilleurIdx;
        }
        if (suivant >= n - 2) break;
        i = suivant;
    }
    if (!p_polyFerme) w.ajouter_point_decale(n - 1, false, 0.0);

    if (p_optimiserPolyMarge)
        resultat->OptimiserNombrePtsMethodeDouglasPeuckers(p_optimisationDistance, p_optimisationAngle, false,
                                                           nullptr);
    else
        resultat->retirer_doublons(kTolerance);
    if (p_polyFerme) resultat->fermer(-1.0f);
    return resultat;
}

namespace {

std::unique_ptr<t_polygone_2d> contour_epais(const t_polygone_2d& p, double h) {
    auto resultat = std::make_unique<t_polygone_2d>();
    const std::int32_t n = p.Count();
    if (n == 0) return resultat;
    std::vector<t_vect2> gauche(static_cast<std::size_t>(n)), droite(gauche.size());
    for (std::int32_t i = 0; i < n; ++i) {
        const D2 N = unit(d2(p.GetPerpLocale(i, false, false)));
        gauche[i] = f2(d2(p[i]) + N * h);
        droite[i] = f2(d2(p[i]) - N * h);
    }
    resultat->reserver(2 * n + 3);
    resultat->Ajouter(p[0]);
    for (const t_vect2& v : gauche) resultat->Ajouter(v);
    resultat->Ajouter(p[n - 1]);
    for (auto it = droite.rbegin(); it != droite.rend(); ++it) resultat->Ajouter(*it);
    resultat->Ajouter(p[0]);
    return resultat;
}

}  // namespace

std::unique_ptr<t_polygone_2d> t_polygone_2d::CalcContourPolyOuvertAvecEpaisseur(float p_epaisseur) const {
    return contour_epais(*this, p_epaisseur / 2.0);
}

std::unique_ptr<t_polygone_2d> t_polygone_2d::GrowApprox(float p_dist) const {
    return contour_epais(*this, p_dist);
}
