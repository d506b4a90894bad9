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
#include <cmath>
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

using namespace tv::poly2d;

namespace {

constexpr float kTolerance = 1e-5f;
constexpr std::int32_t kSegmentsExamines = 51;
constexpr double kPi = 3.14159265358979323846;

bool distincts(const t_vect2& a, const t_vect2& b) {
    return !egaux_2d(a, b, kTolerance);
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
    t_polygone_2d* poly = nullptr;

    Bande1(const t_vect2& p_A, const t_vect2& p_B, bool p_S, double p_r, double p_s)
        : A(p_A), B(p_B), S(p_S), r(p_r), s(p_s) {
        a = d2(A), b = d2(B);
        L = norm(b - a);
        U = unit(b - a);
        N = unit(perp(U, S));
        O = a + N * r + U * s;
        // The strip swept by the disk.
        const D2 Q0 = O - N * r, Q1 = O + N * r;
        const double w = r + (L - s);
        const D2 coins[5] = {Q0, Q1, Q1 + U * w, Q0 + U * w, Q0};
        double g = 0.0;
        for (const D2& q : coins) {
            minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
            g = std::max({g, std::fabs(q.x), std::fabs(q.y)});
        }
        jeu = 1e-4 * (r + std::fabs(w)) + 1e-5 * g + 1e-6;
        repere = L > 0.0 && std::isfinite(L);
        grand = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
        // One strip polygon per thread, rewritten in place: no allocation.
        thread_local t_polygone_2d bande;
        for (std::int32_t k = 0; k < 5; ++k) bande.set_element(k, f2(coins[k]));
        poly = &bande;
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

    // A travel below which the disk cannot touch [c, d]: its front, r ahead
    // of its centre, has not reached the segment's nearest point along U
    // (less an allowance for rounding).
    double parcours_minimal(const D2& c, const D2& d) const {
        const double e =
            1e-3 * r +
            1e-5 * std::max({grand, std::fabs(c.x), std::fabs(c.y), std::fabs(d.x), std::fabs(d.y)}) + 1e-6;
        return std::min(dot(c - a, U), dot(d - a, U)) - r - e;
    }
};

// Disk of radius r sliding along the offset of [A, B] on side S, from start
// offset s: where it first touches [C, D].
Contact contact_marge_segment(const Bande1& w, const t_vect2& C, const t_vect2& D, bool p_correctionFin) {
    Contact res;
    const t_vect2& A = w.A;
    const t_vect2& B = w.B;
    const bool S = w.S;
    const double r = w.r, s = w.s, L = w.L;
    const D2 a = w.a, c = d2(C), d = d2(D);
    const D2 U = w.U, N = w.N, O = w.O;
    const D2 V = unit(d - c);
    if (nul(V)) return res;
    if (!w.peut_croiser(c, d)) return res;
    t_polygone_2d& bande = *w.poly;
    t_intersection_poly_2d croisements;
    bande.IntersectionAvecDroite(C, f2(V), croisements);
    if (croisements.nb < 2) return res;
    const D2 X1 = d2(croisements.Pt1), X2 = d2(croisements.Pt2);
    const double e1 = dot(c - X1, V), e2 = dot(d - X1, V), e3 = dot(c - X2, V), e4 = dot(d - X2, V);
    if ((e1 > 0 && e2 > 0 && e3 > 0 && e4 > 0) || (e1 < 0 && e2 < 0 && e3 < 0 && e4 < 0)) return res;

    // The neighbouring edge can only be met when it turns towards the margin.
    const bool BenC = !distincts(B, C), BenD = !distincts(B, D);
    if (BenC || BenD) {
        const t_vect2& Y = BenC ? C : D;
        const t_vect2& Z = BenC ? D : C;
        const float delta = distance_signee_point_droite_2d(Y, A, Z);
        if (!(S != (delta <= 0.0f))) return res;
    }

    double t = 0.0;
    const bool parallele = egaux_2d(f2(U), f2(V), kTolerance) || egaux_2d(f2(U), f2(-V), kTolerance);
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

// Disk of radius r rolling about T1 from edge [T0, T1] towards [T1, T2]:
// the roll angle at which it first touches [C, D]. sigma is the opposite of
// the margin side.
Contact contact_arrondi_sommet(const t_vect2& T0, const t_vect2& T1, const t_vect2& T2, const t_vect2& C,
                               const t_vect2& D, double r, bool sigma) {
    Contact res;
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
    const D2 t0 = d2(T0), t1 = d2(T1), t2 = d2(T2), c = d2(C), d = d2(D);
    const D2 uIn = unit(t1 - t0);
    if (segment_coupe_cercle_2d(f2(t1 + perp(uIn, !sigma) * r), C, D, rf, 0.001f)) return res;
    const D2 uOut = unit(t2 - t1);
    const D2 F = projete(t1, c, d - c);
    const double h = norm(F - t1);
    const D2 w = unit(F - t1);
    const double beta = std::acos(std::clamp((h - r) / r, -1.0, 1.0));

    bool accepte = false;
    D2 meilleur{};
    bool surCote = false;
    const auto retenir = [&](const D2& X, bool cote) {
        const D2 z = unit(perp(X - t1, sigma));
        const double p = ramener(angle(uIn, z));
        const double q = ramener(angle(uIn, uOut));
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
    std::int32_t trouve_depart() {
        const float rayon = static_cast<float>(std::fabs(m));
        for (std::int32_t i = 0; i < n() - 2; ++i) {
            const D2 e = d2(P[i + 1]) - d2(P[i]);
            if (nul(e)) continue;
            const t_vect2 M = f2((d2(P[i]) + d2(P[i + 1])) * 0.5 + unit(perp(e, S)) * std::fabs(m));
            bool rejete = false;
            std::int32_t avant = i + 1, k = i + 1;
            for (std::int32_t pas = 0; pas <= n(); ++pas) {
                k = suivant(k);
                if (k == i) break;
                if (!distincts(P[k], P[avant])) continue;
                if (segment_coupe_cercle_2d(M, P[avant], P[k], rayon, 0.001f)) {
                    rejete = true;
                    break;
                }
                avant = k;
            }
            if (!rejete) {
                P.insert(P.begin() + i + 1, f2((d2(P[i]) + d2(P[i + 1])) * 0.5));
                return i + 1;
            }
        }
        return -1;
    }

    // Where the offset lines of the two edges meeting at vertex k cross.
    t_vect2 point_coin(std::int32_t k) const {
        const t_vect2 Pk = P[k];
        std::int32_t ie = k, jf = k;
        for (std::int32_t pas = 0; pas < n() && !distincts(P[ie], Pk); ++pas) ie = precedent(ie);
        for (std::int32_t pas = 0; pas < n() && !distincts(P[jf], Pk); ++pas) jf = suivant(jf);
        const t_vect2 E = P[ie], F = P[jf];
        const D2 p = d2(Pk);
        const D2 a = unit(d2(E) - p), b = unit(d2(F) - p);
        double theta = angle(a, b);
        if (theta < 0) theta = 2 * kPi - theta;
        if (std::tan(theta) == 0.0) return f2(p + unit(perp(a, !g)) * m);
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

bool boite_finie(const tv::SegmentBox& b) {
    return std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) && std::isfinite(b.maxY);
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

    // False for a segment [c, d] that can meet neither the band nor the disk
    // at its end: away from the widened frame, or, in the edge's own frame
    // (u along U from A, v towards the margin side) where the band spans u in
    // [s, L], v in [0, 2r] and the end disk u in [L - r, L + r], wholly
    // beyond one side of that rectangle by more than rounding.
    bool peut_toucher(const D2& c, const D2& d) const {
        if (std::max(c.x, d.x) < boite.minX || std::min(c.x, d.x) > boite.maxX ||
            std::max(c.y, d.y) < boite.minY || std::min(c.y, d.y) > boite.maxY)
            return false;
        if (!repere) return true;
        const double uc = dot(c - a, U), ud = dot(d - a, U), vc = dot(c - a, n), vd = dot(d - a, n);
        const double jeu =
            1e-3 * r +
            1e-5 * std::max({grand, std::fabs(c.x), std::fabs(c.y), std::fabs(d.x), std::fabs(d.y)}) + 1e-6;
        const double uMin = std::min(s, L - r) - jeu, uMax = L + r + jeu, vMax = 2 * r + jeu;
        return !((uc < uMin && ud < uMin) || (uc > uMax && ud > uMax) || (vc < -jeu && vd < -jeu) ||
                 (vc > vMax && vd > vMax));
    }

    // A travel below which the disk cannot touch [c, d]: its centre is then
    // more than r behind the segment's nearest point along U (less an
    // allowance for rounding).
    double parcours_minimal(const D2& c, const D2& d) const {
        const double jeu =
            1e-3 * r +
            1e-5 * std::max({grand, std::fabs(c.x), std::fabs(c.y), std::fabs(d.x), std::fabs(d.y)}) + 1e-6;
        return std::min(dot(c - a, U), dot(d - a, U)) - r - jeu;
    }
};

Contact contact_marge_segment2(const Bande2& w, const t_vect2& C, const t_vect2& D) {
    Contact res;
    const D2 c = d2(C), d = d2(D);
    if (!w.peut_toucher(c, d)) return res;
    const double L = w.L, r = w.r;
    const D2 U = w.U, P0 = w.P0, Ps = w.Ps, Pe = w.Pe;
    const double Lw = norm(d - c);
    const D2 W = unit(d - c);
    const D2 Nw = perp(W, true) * r;
    t_polygone_2d& bande = *w.poly;
    bool proche = false;
    {
        bool trouve = false;
        t_vect2 I{};
        std::int32_t seg = -1;
        bande.IntersectionAvecSegmentDepuisIndice(C, D, 0.0f, 0, trouve, I, seg);
        proche = trouve || segment_coupe_cercle_2d(f2(Pe), C, D, static_cast<float>(r), 0.0f) ||
                 bande.est_interieur(C) || bande.est_interieur(D);
    }
    if (!proche) return res;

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
    for (const int genre : {2, 3}) {
        t_vect2 I1{}, I2{};
        const t_vect2& centre = genre == 2 ? C : D;
        if (intersection_droite_cercle_2d(centre, f2(Ps), f2(U), static_cast<float>(r), I1, I2)) {
            for (const t_vect2& I : {I1, I2}) {
                const D2 X = d2(I);
                if (dot(Ps - X, Pe - X) <= 0) candidat(X, genre, genre == 2 ? 0.0 : Lw);
            }
        }
    }
    for (const double cote : {1.0, -1.0}) {
        t_vect2 I{};
        if (intersection_segments_vecteurs_2d(f2(c + Nw * cote), f2(d - c), f2(Ps), f2(Pe - Ps), I))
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
    std::int32_t trouve_depart() {
        const std::int32_t n = Q.Count();
        if (n < 3) return -1;
        const float rayon = static_cast<float>(d);
        for (std::int32_t i = 0; i < n - 2; ++i) {
            const D2 e = d2(Q[i + 1]) - d2(Q[i]);
            if (nul(e)) continue;
            const t_vect2 M = f2((d2(Q[i]) + d2(Q[i + 1])) * 0.5 + unit(perp(e, S)) * d);
            bool rejete = false;
            std::int32_t avant = i + 1, k = i + 1;
            for (std::int32_t pas = 0; pas <= n; ++pas) {
                k = k + 1 > n - 1 ? 0 : k + 1;
                if (k != i && !distincts(Q[k], Q[avant])) continue;
                if (segment_coupe_cercle_2d(M, Q[avant], Q[k], rayon, 0.0f)) {
                    rejete = true;
                    break;
                }
                if (k == i) break;
                avant = k;
            }
            if (!rejete) {
                Q.inserer(f2((d2(Q[i]) + d2(Q[i + 1])) * 0.5), i + 1);
                return i + 1;
            }
        }
        return -1;
    }

    void ajouter_point_decale(std::int32_t k, bool avant, double x) {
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

    void ajouter_coin(std::int32_t k, bool premier) {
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

    void raccorder_cote(std::int32_t k, const t_vect2& L) {
        const D2 P = d2(Q[k]);
        const D2 F = d2(Q.PointSuivantNonConfondu(k, ferme, ferme));
        ajouter_arc(P, d2(L), P + unit(perp(F - P, S)) * d, false);
    }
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

    // The contact searches look at a window of segments after the current
    // one (segment j runs from P[j] to P[j + 1], the last back to P[0]) and
    // keep the first of equal contacts in window order. A grid of the
    // segments' frames gives those of the window a search can touch; they are
    // then tested in window order, as the full walk would. Segments with a
    // coordinate that is not a number are always tested.
    const std::int32_t n = w.n();
    std::vector<tv::SegmentBox> boites(static_cast<std::size_t>(n));
    std::vector<std::int32_t> nonFinis;
    tv::SegmentBox tout{1e300, 1e300, -1e300, -1e300};
    double grand = 0.0;
    for (std::int32_t j = 0; j < n; ++j) {
        const t_vect2 &C = w.P[static_cast<std::size_t>(j)], &D = w.P[static_cast<std::size_t>(w.suivant(j))];
        tv::SegmentBox& b = boites[static_cast<std::size_t>(j)];
        b = {std::min<double>(C[0], D[0]), std::min<double>(C[1], D[1]), std::max<double>(C[0], D[0]),
             std::max<double>(C[1], D[1])};
        if (!boite_finie(b)) {
            nonFinis.push_back(j);
            continue;
        }
        tout = {std::min(tout.minX, b.minX), std::min(tout.minY, b.minY), std::max(tout.maxX, b.maxX),
                std::max(tout.maxY, b.maxY)};
        grand = std::max({grand, std::fabs(b.minX), std::fabs(b.minY), std::fabs(b.maxX), std::fabs(b.maxY)});
    }
    constexpr std::int32_t kGrilleDes = 64;  // below, the window is walked whole
    tv::SegmentGrid grille(n > kGrilleDes ? boites : std::vector<tv::SegmentBox>{}, tout);
    std::vector<std::int32_t> candidats;
    const auto fenetre = [&](std::int32_t debut, std::int32_t compte, const tv::SegmentBox& q) {
        candidats.clear();
        const auto rang = [&](std::int32_t j) { return j >= debut ? j - debut : j + n - debut; };
        if (n <= kGrilleDes || !boite_finie(q)) {
            for (std::int32_t k = 0; k < compte; ++k)
                candidats.push_back(debut + k < n ? debut + k : debut + k - n);
            return;
        }
        grille.pourChaque(q, [&](std::int32_t j) {
            if (rang(j) < compte) candidats.push_back(j);
        });
        for (const std::int32_t j : nonFinis)
            if (rang(j) < compte) candidats.push_back(j);
        std::sort(candidats.begin(), candidats.end(),
                  [&](std::int32_t x, std::int32_t y) { return rang(x) < rang(y); });
    };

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
        U = unit(U);
        const D2 N = w.normale(U);

        // First contact of the sliding disk with another edge.
        const Bande1 glisse(A, B, w.S, r, s);
        double meilleur = -1.0, position = 0.0;
        std::int32_t meilleurIdx = -1;
        fenetre(w.suivant(i), std::min(kSegmentsExamines, n),
                {glisse.minX - glisse.jeu, glisse.minY - glisse.jeu, glisse.maxX + glisse.jeu,
                 glisse.maxY + glisse.jeu});
        for (const std::int32_t j : candidats) {
            const t_vect2 C = w.P[j], D = w.P[w.suivant(j)];
            // Once a contact is held, a segment the disk cannot reach before
            // a travel beyond it could not replace it: not tested.
            if (distincts(D, A) && j != i &&
                !(meilleurIdx >= 0 && glisse.repere &&
                  glisse.parcours_minimal(d2(C), d2(D)) > meilleur + 1e-5)) {
                const Contact k = contact_marge_segment(glisse, C, D, true);
                if (k.trouve &&
                    !reels_egaux_defaut(static_cast<float>(k.parcours), static_cast<float>(meilleur)) &&
                    (k.parcours < meilleur + 1e-5 || meilleurIdx < 0)) {
                    meilleur = k.parcours;
                    position = k.position;
                    meilleurIdx = j;
                }
            }
        }
        if (meilleurIdx >= 0) {
            resultat->Ajouter(f2(d2(A) + U * meilleur + N));
            i = meilleurIdx;
            s = position;
            continue;
        }

        // Roll the disk about the vertex B.
        const std::int32_t iT1 = w.suivant(i);
        std::int32_t iT2 = iT1;
        for (std::int32_t pas = 0; pas < w.n() && !distincts(w.P[iT2], w.P[iT1]); ++pas) iT2 = w.suivant(iT2);
        const t_vect2 T0 = w.P[i], T1 = w.P[iT1], T2 = w.P[iT2];
        const std::int32_t k0 = w.suivant(iT2);
        double meilleurRoule = -1.0, positionRoule = 0.0;
        std::int32_t roule = -1;
        if (k0 != c) {
            // Up to the segment before the start, at most the usual count.
            const std::int32_t jusqua = cStop >= k0 ? cStop - k0 : cStop + n - k0;
            const double portee = 2 * r + 1e-5 * (r + grand) + 1e-5 + 1e-6;
            fenetre(k0, std::min(kSegmentsExamines, jusqua + 1),
                    {T1[0] - portee, T1[1] - portee, T1[0] + portee, T1[1] + portee});
            for (const std::int32_t j : candidats) {
                const t_vect2 C = w.P[j], D = w.P[w.suivant(j)];
                if (!nul(d2(D) - d2(C)) && j != i) {
                    const Contact k = contact_arrondi_sommet(T0, T1, T2, C, D, r, !w.S);
                    if (k.trouve &&
                        !reels_egaux_defaut(static_cast<float>(k.parcours),
                                            static_cast<float>(meilleurRoule)) &&
                        (k.parcours < meilleurRoule + 1e-5 || roule < 0)) {
                        meilleurRoule = k.parcours;
                        positionRoule = k.position;
                        roule = j;
                    }
                }
            }
        }
        resultat->Ajouter(w.point_coin(iT1));
        s = 0.0;
        if (roule < 0) {
            i = iT1;
            continue;
        }
        const t_vect2 L = resultat->dernier();
        const D2 D2v = unit(d2(T2) - d2(T1));
        const D2 D3 = unit(d2(w.P[w.suivant(roule)]) - d2(w.P[roule]));
        const D2 O = d2(w.P[roule]) + unit(perp(D3, !w.g)) * w.m;
        t_vect2 I{};
        if (intersection_droites_vecteurs_2d(L, f2(D2v), f2(O), f2(D3), I)) resultat->Ajouter(I);
        i = roule;
        s = positionRoule;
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
    w.ajouter_point_decale(0, true, 0.0);
    const std::int32_t n = w.Q.Count();

    // The contact tests only look at segments whose frames meet the band's
    // widened frame: a grid of the segments' frames gives those, then they
    // are tested in index order as the full scan would (the first of equal
    // travels wins). Segments with a coordinate that is not a number are
    // always tested, as the frame test would not reject them.
    const std::vector<t_vect2>& q = w.Q.points();
    std::vector<tv::SegmentBox> boites(static_cast<std::size_t>(n - 1));
    std::vector<std::int32_t> nonFinis;
    tv::SegmentBox tout{1e300, 1e300, -1e300, -1e300};
    for (std::int32_t j = 0; j + 1 < n; ++j) {
        const t_vect2 &c = q[static_cast<std::size_t>(j)], &d = q[static_cast<std::size_t>(j) + 1];
        tv::SegmentBox& b = boites[static_cast<std::size_t>(j)];
        b = {std::min<double>(c[0], d[0]), std::min<double>(c[1], d[1]), std::max<double>(c[0], d[0]),
             std::max<double>(c[1], d[1])};
        if (!boite_finie(b)) {
            nonFinis.push_back(j);
            continue;
        }
        tout = {std::min(tout.minX, b.minX), std::min(tout.minY, b.minY), std::max(tout.maxX, b.maxX),
                std::max(tout.maxY, b.maxY)};
    }
    tv::SegmentGrid grille(boites, tout);
    std::vector<std::int32_t> candidats;
    std::vector<std::int32_t> vu(static_cast<std::size_t>(n - 1), -1);  // last edge that listed a segment

    for (std::int32_t i = 0;;) {
        const t_vect2 A = w.Q[i], B = w.Q[i + 1];
        double meilleur = 1e10, position = 0.0;
        std::int32_t meilleurIdx = -1;
        const std::int32_t dernier = n - 2 + (i > 0 ? 1 : 0);
        candidats.clear();
        const Bande2 contacts(A, B, w.S, w.d, s);
        if (boite_finie(contacts.boite)) {
            // Only segments that can touch the band are kept, each once
            // (a segment may lie in several cells).
            grille.pourChaque(contacts.boite, [&](std::int32_t j) {
                if (j > i && j < dernier && vu[static_cast<std::size_t>(j)] != i &&
                    contacts.peut_toucher(d2(q[static_cast<std::size_t>(j)]),
                                          d2(q[static_cast<std::size_t>(j) + 1]))) {
                    vu[static_cast<std::size_t>(j)] = i;
                    candidats.push_back(j);
                }
            });
            for (const std::int32_t j : nonFinis)
                if (j > i && j < dernier) candidats.push_back(j);
            // The neighbouring segment is always examined (its side test).
            if (i + 1 < dernier) candidats.push_back(i + 1);
            std::sort(candidats.begin(), candidats.end());
            candidats.erase(std::unique(candidats.begin(), candidats.end()), candidats.end());
        } else {
            for (std::int32_t j = i + 1; j < dernier; ++j) candidats.push_back(j);
        }
        for (const std::int32_t j : candidats) {
            const t_vect2 C = w.Q[j], D = w.Q[j + 1];
            if (j == i + 1 && (angle_signe_2d(vecteur_2d(A, B), vecteur_2d(C, D)) > 0.0f) != w.S) continue;
            // Once a contact is held, a segment the disk cannot reach before
            // a travel beyond it could not replace it: not tested.
            if (meilleurIdx >= 0 && contacts.repere && contacts.parcours_minimal(d2(C), d2(D)) > meilleur)
                continue;
            const Contact k = contact_marge_segment2(contacts, C, D);
            if (k.trouve && k.parcours < meilleur) {
                meilleur = k.parcours;
                position = k.genre == 3 ? 0.0 : k.position;
                meilleurIdx = k.genre == 3 ? j + 1 : j;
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
