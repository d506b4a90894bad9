/*
 * Free functions that search, walk and trim t_polygone_3d polylines: the point at a developed
 * distance between two indices, a local tangent, distant or sharpest points, an estimate of the
 * extent, cutting to a length or against limit polylines, outline fragments between nearest
 * vertices, and a local projection frame. The small helpers in the anonymous namespace work in
 * single precision; only Norm sums its squares in double. Functions that take an index check it
 * first with CheckIndex, which throws EListError::OutOfBounds. LimiterPolygones drives
 * LimiterPolyALimite, which keeps its best candidate cut in a Cut filled by TestSegment.
 */
#include "geometry/polygon_3d_searches.h"

#include <algorithm>
#include <cmath>

#include "foundation/circles_spheres.h"
#include "foundation/errors.h"
#include "foundation/triangles_rectangles.h"
#include "geometry/polygon_3d_math.h"

namespace {

t_vect3 Sub(const t_vect3& a, const t_vect3& b) {
    return t_vect3{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
float Norm(const t_vect3& a) {
    return static_cast<float>(std::sqrt(double(a[0]) * a[0] + double(a[1]) * a[1] + double(a[2]) * a[2]));
}
float Dist2(const t_vect3& a, const t_vect3& b) {
    const t_vect3 d = Sub(a, b);
    return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
}
// r is a distance along a -> b, not a fraction: a = (0,0,0), b = (4,0,0) and r = 1 give (1,0,0). A
// segment of no length returns a.
t_vect3 AlongSegment(const t_vect3& a, const t_vect3& b, float r) {
    const float len = Norm(Sub(b, a));
    if (len == 0.0f) return a;
    const float t = r / len;
    return t_vect3{a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}
void CheckIndex(const t_polygone_3d& p, std::int32_t i) {
    if (i < 0 || i >= p.Count()) throw EListError::OutOfBounds(i);
}

}  // namespace

// p_pos is a developed distance from p_indiceStart. When start >= stop, the start point comes back
// without checking p_indiceStop. Example: points (0,0,0), (2,0,0), (5,0,0) with start 0, stop 2
// and pos 3: segment 0 is passed (3 > 2), and segment 1 holds the point, so r = 1 and the result
// is (3,0,0) with index 1. Pos 6 gives index 2 and (5,0,0), or (6,0,0) when overshooting is
// allowed.
t_vect3 TrouvePointAPos(const t_polygone_3d& p_poly, float p_pos, std::int32_t p_indiceStart,
                        std::int32_t p_indiceStop, std::int32_t& pv_indexBefore,
                        bool p_peutDepasserLesLimites) {
    CheckIndex(p_poly, p_indiceStart);
    const auto& pts = p_poly.points();
    if (p_indiceStart >= p_indiceStop) {
        pv_indexBefore = p_indiceStart;
        return pts[std::size_t(p_indiceStart)];
    }
    CheckIndex(p_poly, p_indiceStop);
    float walked = 0.0f;
    std::int32_t i = p_indiceStart;
    float seg = 0.0f;
    while (true) {
        seg = Norm(Sub(pts[std::size_t(i + 1)], pts[std::size_t(i)]));
        // The last segment before p_indiceStop is never passed, so an overshoot is measured on it.
        if (p_pos > walked + seg && i + 1 < p_indiceStop) {
            walked += seg;
            ++i;
            continue;
        }
        break;
    }
    const float r = p_pos - walked;
    const t_vect3& a = pts[std::size_t(i)];
    const t_vect3& b = pts[std::size_t(i + 1)];
    pv_indexBefore = (p_pos > walked + seg) ? p_indiceStop : i;
    if (p_peutDepasserLesLimites) return AlongSegment(a, b, r);
    if (r < 0.0f) return a;
    if (r > seg) return b;
    return AlongSegment(a, b, r);
}

// j moves forward and k moves backward until each reaches a point at least p_seuil from the point
// or the end of the polyline. The result is the unnormalized chord k -> j. With p_seuil 0 neither
// moves, and the fallback (1,0,0) is returned.
t_vect3 TrouveTgteAtIndice(const t_polygone_3d& p_poly, std::int32_t p_indice, float p_seuil) {
    CheckIndex(p_poly, p_indice);
    const auto& pts = p_poly.points();
    const t_vect3& p = pts[std::size_t(p_indice)];
    const float s2 = p_seuil * p_seuil;
    std::int32_t j = p_indice;
    while (j < p_poly.Count() - 1 && Dist2(pts[std::size_t(j)], p) < s2) ++j;
    std::int32_t k = p_indice;
    while (k > 0 && Dist2(pts[std::size_t(k)], p) < s2) --k;
    if (j == k) return t_vect3{1, 0, 0};
    return Sub(pts[std::size_t(j)], pts[std::size_t(k)]);
}

// Not normalized; the null vector below two points.
t_vect3 vectCorde(const t_polygone_3d& p_poly) {
    if (p_poly.Count() < 2) return t_vect3{0, 0, 0};
    return Sub(p_poly.points().back(), p_poly.points().front());
}

// Walks cyclically in the direction p_sens, excluding the start, and returns the first index at
// distance >= p_distMin from p_pointRef. Example: n = 4, start 3, forwards tests 0, 1, 2, and
// reaching 3 again gives -1.
std::int32_t trouveIndicePtDistantPt(const t_polygone_3d& p_poly, std::int32_t p_indiceStart,
                                     const t_vect3& p_pointRef, float p_distMin, bool p_sens) {
    CheckIndex(p_poly, p_indiceStart);
    const std::int32_t n = p_poly.Count();
    const float d2 = p_distMin * p_distMin;
    std::int32_t i = p_indiceStart;
    for (std::int32_t step = 0; step < n; ++step) {
        i = p_sens ? (i + 1) % n : (i - 1 + n) % n;
        if (i == p_indiceStart) return -1;
        if (Dist2(p_poly.points()[std::size_t(i)], p_pointRef) >= d2) return i;
    }
    return -1;
}

// Up to three points this is the longest segment. Beyond that, two farthest-point passes are made:
// from BaryCentre to A, then from A to B, and |AB| approximates the largest extent.
float LongueurDiagonaleApprox(const t_polygone_3d& p_poly) {
    const auto& pts = p_poly.points();
    if (pts.size() < 2) return 0.0f;
    if (pts.size() <= 3) {
        float best = 0.0f;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) best = std::max(best, Norm(Sub(pts[i + 1], pts[i])));
        return best;
    }
    // No farthest point (all points at one place, or not numbers): no extent.
    const std::int32_t ia = p_poly.trouveIndicePointPlusLoin(p_poly.BaryCentre());
    if (ia < 0) return 0.0f;
    const t_vect3 a = pts[std::size_t(ia)];
    const std::int32_t ib = p_poly.trouveIndicePointPlusLoin(a);
    if (ib < 0) return 0.0f;
    return Norm(Sub(a, pts[std::size_t(ib)]));
}

// Keeps the developed length up to p_longueur. Example: segments of 2 and 3 with a limit of 4 keep
// points 0 and 1, plus the point 2 along the second segment. A length <= 0 keeps only the first
// point, and a shorter polyline is left whole.
void LimiterALongueurDev(t_polygone_3d& p_poly, float p_longueur) {
    const auto& pts = p_poly.points();
    if (pts.size() < 2) {
        p_poly.invalider();
        return;
    }
    t_liste_vect3 kept;
    if (p_longueur <= 0.0f) {
        kept.ajouter(pts[0]);
        p_poly.transfererFrom(kept);
        return;
    }
    float sum = 0.0f;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const float seg = Norm(Sub(pts[i], pts[i - 1]));
        if (sum + seg > p_longueur) {
            kept.reserver(static_cast<std::int32_t>(i + 1));
            for (std::size_t k = 0; k < i; ++k) kept.ajouter(pts[k]);
            kept.ajouter(AlongSegment(pts[i - 1], pts[i], p_longueur - sum));
            p_poly.transfererFrom(kept);
            return;
        }
        sum += seg;
    }
    p_poly.invalider();
}

// Null entries in the list are skipped.
void Scale(t_liste_polygone_3d& p_liste, const t_vect3& p_scaleFactor) {
    for (const auto& poly : p_liste.items())
        if (poly) poly->Scale(p_scaleFactor);
}

namespace {

// Best cut so far. distance starts at 1e20 so the first qualifying cut always replaces it; segment
// is the polyline segment's index q.
struct Cut {
    bool found = false;
    std::int32_t segment = -1;
    t_vect3 point{};
    double distance = 1e20;
};

// Tests the polyline segment V -> W against every segment of the limit.
void TestSegment(const t_vect3& V, const t_vect3& W, std::int32_t q, const std::vector<t_vect3>& lim,
                 float p_seuil, Cut& best) {
    const double r[3] = {double(W[0]) - V[0], double(W[1]) - V[1], double(W[2]) - V[2]};
    for (std::size_t k = 0; k + 1 < lim.size(); ++k) {
        const t_vect3& L = lim[k];
        const double s[3] = {double(lim[k + 1][0]) - L[0], double(lim[k + 1][1]) - L[1],
                             double(lim[k + 1][2]) - L[2]};
        // c = r x s is normal to both lines; its norm is zero when they are parallel.
        const double c[3] = {r[1] * s[2] - r[2] * s[1], r[2] * s[0] - r[0] * s[2], r[0] * s[1] - r[1] * s[0]};
        const double nc = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
        const double w[3] = {double(L[0]) - V[0], double(L[1]) - V[1], double(L[2]) - V[2]};
        // Parallel lines have no single closest pair: never a cut.
        if (nc == 0.0) continue;
        // Distance between the two infinite lines: the offset w projected on their common normal.
        const double dist = std::fabs(w[0] * c[0] + w[1] * c[1] + w[2] * c[2]) / nc;
        // Only lines closer than p_seuil, and closer than the best cut so far, go on.
        if (!(dist < p_seuil) || !(dist < best.distance)) continue;
        // a .. e set up the closest-point system of the two lines; den is zero for parallel lines.
        const double a = r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
        const double b = r[0] * s[0] + r[1] * s[1] + r[2] * s[2];
        const double cc = s[0] * s[0] + s[1] * s[1] + s[2] * s[2];
        const double d = -(r[0] * w[0] + r[1] * w[1] + r[2] * w[2]);
        const double e = -(s[0] * w[0] + s[1] * w[1] + s[2] * w[2]);
        const double den = a * cc - b * b;
        if (den <= 0.0) continue;
        const double t = (b * e - cc * d) / den;  // along the polyline's segment
        const double u = (a * e - b * d) / den;   // along the limit's segment
        // Both closest points must lie on their segments, not on the extended lines.
        if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0) continue;
        best.found = true;
        best.segment = q;
        best.distance = dist;
        // The cut is placed on the limit's segment, not on the polyline.
        best.point = t_vect3{float(L[0] + u * s[0]), float(L[1] + u * s[1]), float(L[2] + u * s[2])};
    }
}

}  // namespace

// Only polylines of more than five points are cut. The first pass tests the last third, from
// segment 2 * (n / 3) to the end, and drops the tail after the nearest crossing. The second pass,
// on the possibly shortened polyline, tests segments q -> q - 1 from n / 3 down to 1, and replaces
// points 0 .. q - 1 with the crossing. The middle is never tested. The cut kept is the one closest
// between lines, not the first along the polyline.
void LimiterPolyALimite(t_polygone_3d& p_poly, const t_polygone_3d& p_limite, float p_seuil) {
    const auto& lim = p_limite.points();
    std::int32_t n = p_poly.Count();
    if (n > 5) {
        Cut best;
        const auto& pts = p_poly.points();
        for (std::int32_t q = 2 * (n / 3); q <= n - 2; ++q)
            TestSegment(pts[std::size_t(q)], pts[std::size_t(q + 1)], q, lim, p_seuil, best);
        if (best.found) {
            t_liste_vect3 kept;
            kept.reserver(best.segment + 2);
            for (std::int32_t k = 0; k <= best.segment; ++k) kept.ajouter(pts[std::size_t(k)]);
            kept.ajouter(best.point);
            p_poly.transfererFrom(kept);
        }
    }
    n = p_poly.Count();
    if (n > 5) {
        Cut best;
        const auto& pts = p_poly.points();
        for (std::int32_t q = n / 3; q >= 1; --q)
            TestSegment(pts[std::size_t(q)], pts[std::size_t(q - 1)], q, lim, p_seuil, best);
        if (best.found) {
            t_liste_vect3 kept;
            kept.reserver(n - best.segment + 1);
            kept.ajouter(best.point);
            for (std::int32_t k = best.segment; k < n; ++k) kept.ajouter(pts[std::size_t(k)]);
            p_poly.transfererFrom(kept);
        }
    }
    p_poly.invalider();
}

// Each polyline is cut against every polyline before it; the first is never cut. Because i
// descends, each limit is still uncut when it is used.
void LimiterPolygones(t_liste_polygone_3d& p_liste, float p_seuil) {
    for (std::int32_t i = p_liste.Count() - 1; i >= 1; --i)
        for (std::int32_t k = i - 1; k >= 0; --k)
            if (p_liste[i] && p_liste[k]) LimiterPolyALimite(*p_liste[i], *p_liste[k], p_seuil);
}

// Each polyline is cut by every limit in turn, each cut applying to the result of the previous
// one.
void LimiterPolygones(t_liste_polygone_3d& p_liste, const t_liste_polygone_3d& p_limite, float p_seuil) {
    for (const auto& poly : p_liste.items())
        if (poly)
            for (const auto& lim : p_limite.items())
                if (lim) LimiterPolyALimite(*poly, *lim, p_seuil);
}

// Finds v, the first point strictly farther than p_distance from p_PtRef, walking at most Count +
// 1 steps. The result lies on the segment from v back toward the previous point w, at the crossing
// nearer to v. When the line and circle do not meet, t stays 0 and v itself is returned. Returns
// false when no point is far enough.
bool TrouvePtDistantSurContour(const t_polygone_3d& p_poly, const t_vect3& p_PtRef, float p_distance,
                               std::int32_t p_indicePtStart, bool p_sens, bool p_sauteFin, bool p_polyFerme,
                               t_vect3& pv_resultat) {
    CheckIndex(p_poly, p_indicePtStart);
    const auto& pts = p_poly.points();
    const double d2 = double(p_distance) * p_distance;
    std::int32_t v = -1;
    std::int32_t i = p_indicePtStart;
    for (std::int32_t step = 0; step <= p_poly.Count(); ++step) {
        if (tv::poly3d::dist2(pts[std::size_t(i)], p_PtRef) > d2) {
            v = i;
            break;
        }
        const std::int32_t next = p_sens ? p_poly.IndicePointSuivantNonConfondu(i, p_sauteFin, p_polyFerme)
                                         : p_poly.IndicePointPrecedentNonConfondu(i, p_sauteFin, p_polyFerme);
        if (next == i) break;  // the end of an open polyline
        i = next;
    }
    if (v < 0) return false;
    const std::int32_t w = p_sens ? p_poly.IndicePointPrecedentNonConfondu(v, p_sauteFin, p_polyFerme)
                                  : p_poly.IndicePointSuivantNonConfondu(v, p_sauteFin, p_polyFerme);
    const t_vect3& V = pts[std::size_t(v)];
    const t_vect3& W = pts[std::size_t(w)];
    // p_PtRef placed in the plane of the triangle (p_PtRef, W, V): x along
    // V -> W from V, y its height above that line.
    float h = 0.0f, pied = 0.0f, reste = 0.0f;
    hauteur_et_pied_triangle_cotes(h, pied, reste, float(tv::poly3d::dist(V, W)),
                                   float(tv::poly3d::dist(p_PtRef, W)), float(tv::poly3d::dist(p_PtRef, V)));
    t_vect2 i1{}, i2{};
    float t = 0.0f;
    if (intersection_droite_cercle_2d(t_vect2{reste, h}, t_vect2{0.0f, 0.0f}, t_vect2{1.0f, 0.0f}, p_distance,
                                      i1, i2))
        t = std::fabs(i1[0]) < std::fabs(i2[0]) ? i1[0] : i2[0];
    using namespace tv::poly3d;
    pv_resultat = f3(d3(V) + unit(d3(W) - d3(V)) * double(t));
    return true;
}

// Only positive angles count. Open polylines skip both ends, testing 1 .. n - 2. The result is -1
// with an angle of 0 when no angle is positive or the points are too few.
std::int32_t TrouveIndicePtAnglePlusImportant(const t_polygone_3d& p_poly, bool p_PolyFerme,
                                              float& pv_angle) {
    pv_angle = 0.0f;
    const std::int32_t n = p_poly.Count();
    if (n < (p_PolyFerme ? 2 : 3)) return -1;
    std::int32_t result = -1;
    for (std::int32_t i = p_PolyFerme ? 0 : 1; i <= n - 2; ++i) {
        const float a = p_poly.AngleAuPoint(i, true, p_PolyFerme);
        if (a > 0.0f && a > pv_angle) {
            pv_angle = a;
            result = i;
        }
    }
    return result;
}

// Nearest vertices are found with a threshold of 0. A start on the last index moves to 0 and an
// end on index 0 moves to n - 1, so neither end is placed at the wrong extremity.
std::unique_ptr<t_polygone_3d> fragmentPoint(const t_polygone_3d& p_poly, const t_vect3& p_Deb,
                                             const t_vect3& p_Fin) {
    const std::int32_t n = p_poly.Count();
    if (n == 0) return std::make_unique<t_polygone_3d>();
    std::int32_t i = p_poly.trouveIndicePointPlusProche(p_Deb, 0.0f);
    std::int32_t j = p_poly.trouveIndicePointPlusProche(p_Fin, 0.0f);
    if (i == n - 1) i = 0;
    if (j == 0) j = n - 1;
    return p_poly.fragment3d(i, j);
}

// Appends p_Deb, then the vertices strictly between those nearest p_Deb and p_Fin, then p_Fin. The
// walk goes the way round that avoids the vertex nearest p_PtAEviter. When the nearest vertices
// coincide, only the two given points are added.
void FillPolyFragmentPoint(const t_polygone_3d& p_poly, const t_vect3& p_Deb, const t_vect3& p_Fin,
                           const t_vect3& p_PtAEviter, t_liste_vect3& p_polyToFill) {
    const std::int32_t n = p_poly.Count();
    p_polyToFill.reserver(p_polyToFill.Count() + n + 2);
    p_polyToFill.ajouter(p_Deb);
    // The distinct vertices of the outline are 0 .. m - 1; the last point
    // repeats the first.
    const std::int32_t m = n - 1;
    if (m >= 1) {
        const auto nearest = [&](const t_vect3& p) {
            const std::int32_t k = p_poly.trouveIndicePointPlusProche(p, 0.0f);
            return k == m ? 0 : k;
        };
        const std::int32_t i = nearest(p_Deb);
        const std::int32_t j = nearest(p_Fin);
        const std::int32_t c = nearest(p_PtAEviter);
        if (i != j) {
            // Example: m = 6, i = 1, j = 4, c = 2. Since c lies between, the walk goes backwards
            // and adds 0 and 5. A c equal to i or j counts as not between.
            const bool forwards = i < j ? !(i < c && c < j) : (j < c && c < i);
            const auto& pts = p_poly.points();
            std::int32_t k = i;
            for (std::int32_t step = 0; step < m; ++step) {
                k = forwards ? (k + 1 > m - 1 ? 0 : k + 1) : (k - 1 < 0 ? m - 1 : k - 1);
                if (k == j) break;
                p_polyToFill.ajouter(pts[std::size_t(k)]);
            }
        }
    }
    p_polyToFill.ajouter(p_Fin);
}

// e1 runs along the approximate diameter A -> B. The plane through its middle, normal to it, cuts
// the outline twice, which gives the across direction. The normal is e1 x across, and e2 completes
// the frame. u becomes whichever of e1 and e2 lies closer to the incoming p_refu, with v the
// other. Each is signed to agree with its incoming vector. Any early return leaves all three
// outputs untouched.
void FindRepereProjectionLocale(const t_polygone_3d& p_poly, t_vect3& p_refu, t_vect3& p_refv,
                                t_vect3& p_refNorm) {
    using namespace tv::poly3d;
    if (p_poly.Count() < 5) return;
    const auto& pts = p_poly.points();
    // Without a farthest point (all points at one place, or not numbers) the
    // frame is left as it came.
    const std::int32_t ia = p_poly.trouveIndicePointPlusLoin(p_poly.BaryPoints());
    if (ia < 0) return;
    const t_vect3 A = pts[std::size_t(ia)];
    const std::int32_t ib = p_poly.trouveIndicePointPlusLoin(A);
    if (ib < 0) return;
    const t_vect3 B = pts[std::size_t(ib)];
    const D3 d = unit(d3(B) - d3(A));
    if (norm2(d) == 0.0) return;
    t_intersection_poly_3d cut;
    p_poly.IntersectionAvecPlan(f3((d3(A) + d3(B)) * 0.5), f3(d), 2, cut);
    if (cut.nb != 2) return;
    const D3 e1 = d;
    const D3 across = unit(d3(cut.Pt2) - d3(cut.Pt1));
    const D3 n = unit(cross(e1, across));
    if (norm2(n) == 0.0) return;
    const D3 e2 = cross(n, e1);
    const D3 refu = d3(p_refu);
    // Example: p_refu = (0.9,0.1,0), e1 = (1,0,0), e2 = (0,1,0): since 0.1 < 0.9, u = e1. A tie
    // gives u = e2.
    const bool uAlongE1 = std::fabs(dot(e2, refu)) < std::fabs(dot(e1, refu));
    D3 u = uAlongE1 ? e1 : e2;
    D3 v = uAlongE1 ? e2 : e1;
    if (!(dot(u, refu) > 0.0)) u = u * -1.0;
    if (!(dot(v, d3(p_refv)) > 0.0)) v = v * -1.0;
    p_refu = f3(u);
    p_refv = f3(v);
    // u and v are orthogonal unit vectors, so the normal is recomputed as their unit cross
    // product.
    p_refNorm = f3(cross(u, v));
}
