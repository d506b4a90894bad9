// Crossings of t_polygone_2d with lines, segments and other polygons, and the
// nearest point of a polygon.
#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/single_precision.h"
#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_2d_math.h"

namespace {

using tv::F;

double cross(double ax, double ay, double bx, double by) {
    return ax * by - ay * bx;
}

using tv::dist2;

void SwapCrossings(t_intersection_poly_2d& r) {
    std::swap(r.Pt1, r.Pt2);
    std::swap(r.idSeg1, r.idSeg2);
}

}  // namespace

void t_polygone_2d::ToutesIntersectionsAvecDroite(const t_vect2& p_point, const t_vect2& p_dir,
                                                  t_liste_indice& p_indices, t_liste_vect2& p_points) const {
    p_indices.vider();
    p_points.vider();
    const std::size_t n = f_points.size();
    if (n < 2) return;
    const double mx = p_point[0], my = p_point[1], dx = p_dir[0], dy = p_dir[1];
    for (std::size_t i = 1; i < n; ++i) {
        const t_vect2& a = f_points[i - 1];
        const t_vect2& b = f_points[i];
        const double c = cross(a[0] - mx, a[1] - my, dx, dy);
        const double h = cross(b[0] - mx, b[1] - my, dx, dy);
        t_vect2 crossing{};
        if (!tv::poly2d::SegmentLineCrossing(a, b, c, h, mx, my, dx, dy, crossing)) continue;
        p_points.Ajouter(crossing);
        p_indices.ajouter(static_cast<std::int32_t>(i - 1));
    }
}

namespace {

// The line's crossings with the polyline, two of them kept in p_res: as found
// when there are one or two; otherwise the two that p_choose(indices,
// points) puts in p_res. ok when two were kept.
template <class Choose>
void TwoLineCrossings(const t_polygone_2d& p_poly, const t_vect2& p_point, const t_vect2& p_dir,
                      t_intersection_poly_2d& p_res, Choose p_choose) {
    if (p_poly.Count() < 2) return;
    t_liste_indice indices;
    t_liste_vect2 points;
    p_poly.ToutesIntersectionsAvecDroite(p_point, p_dir, indices, points);
    const std::int32_t nb = points.Count();
    p_res.nb = nb;
    p_res.reserve = 0.0f;
    if (nb > 2) {
        p_choose(indices, points);
        p_res.nb = 2;
    } else {
        if (nb >= 1) p_res.Pt1 = points.points()[0], p_res.idSeg1 = indices[0];
        if (nb == 2) p_res.Pt2 = points.points()[1], p_res.idSeg2 = indices[1];
    }
    p_res.ok = p_res.nb == 2;
}

}  // namespace

void t_polygone_2d::IntersectionsExtremesAvecDroite(const t_vect2& p_point, const t_vect2& p_dir,
                                                    t_intersection_poly_2d& p_res) const {
    // The first and the last along the line, the smaller segment index first.
    TwoLineCrossings(*this, p_point, p_dir, p_res, [&](t_liste_indice& indices, t_liste_vect2& points) {
        points.trierPointsAlignes(indices);
        const t_vect2 premier = points.points().front(), dernier = points.points().back();
        const std::int32_t ip = indices.premier(), id = indices.dernier();
        if (ip < id) {
            p_res.Pt1 = premier, p_res.idSeg1 = ip, p_res.Pt2 = dernier, p_res.idSeg2 = id;
        } else {
            p_res.Pt1 = dernier, p_res.idSeg1 = id, p_res.Pt2 = premier, p_res.idSeg2 = ip;
        }
    });
}

void t_polygone_2d::IntersectionsPlusProchesAvecDroite(const t_vect2& p_point, const t_vect2& p_dir,
                                                       t_intersection_poly_2d& p_res) const {
    TwoLineCrossings(
        *this, p_point, p_dir, p_res, [&](const t_liste_indice& indices, const t_liste_vect2& points) {
            const std::int32_t nb = points.Count();
            std::vector<bool> taken(static_cast<std::size_t>(nb), false);
            auto nearest = [&]() {
                std::int32_t optimum = -1;
                double best = std::numeric_limits<double>::infinity();
                for (std::int32_t k = 0; k < nb; ++k) {
                    if (taken[static_cast<std::size_t>(k)]) continue;
                    const double d = dist2(points.points()[static_cast<std::size_t>(k)], p_point);
                    if (optimum < 0 || d < best) {
                        best = d;
                        optimum = k;
                    }
                }
                taken[static_cast<std::size_t>(optimum)] = true;
                return optimum;
            };
            const std::int32_t k1 = nearest();
            const std::int32_t k2 = nearest();
            // The smaller segment index first; the nearer one on equal indices.
            const bool order = indices[k1] <= indices[k2];
            const std::int32_t a = order ? k1 : k2, b = order ? k2 : k1;
            p_res.Pt1 = points.points()[static_cast<std::size_t>(a)], p_res.idSeg1 = indices[a];
            p_res.Pt2 = points.points()[static_cast<std::size_t>(b)], p_res.idSeg2 = indices[b];
        });
}

namespace {

// Orders two crossings along the direction and decides ok.
void OrientAlong(t_intersection_poly_2d& r, const t_vect2& d) {
    if (r.nb != 2) {
        r.ok = false;
        return;
    }
    const double proj =
        (static_cast<double>(r.Pt2[0]) - r.Pt1[0]) * d[0] + (static_cast<double>(r.Pt2[1]) - r.Pt1[1]) * d[1];
    if (proj < 0.0) SwapCrossings(r);
    r.ok = tv::poly2d::DistinctPoints(r.Pt1, r.Pt2);
}

}  // namespace

void t_polygone_2d::IntersectionAvecDroite(const t_vect2& p_point, const t_vect2& p_dir,
                                           t_intersection_poly_2d& p_res) const {
    p_res.nb = 0;
    p_res.ok = false;
    if (Count() < 2) return;
    IntersectionsExtremesAvecDroite(p_point, p_dir, p_res);
    OrientAlong(p_res, p_dir);
}

void t_polygone_2d::IntersectionAvecDroitePlusProches(const t_vect2& p_point, const t_vect2& p_dir,
                                                      t_intersection_poly_2d& p_res) const {
    p_res.nb = 0;
    p_res.ok = false;
    if (Count() < 2) return;
    IntersectionsPlusProchesAvecDroite(p_point, p_dir, p_res);
    OrientAlong(p_res, p_dir);
}

void IntersectionDroitePolygone2d(const t_polygone_2d& p_poly, const t_vect2& p_point, const t_vect2& p_dir,
                                  t_intersection_poly_2d& p_res) {
    p_poly.IntersectionAvecDroite(p_point, p_dir, p_res);
}

void t_polygone_2d::IntersectionAvecSegmentDepuisIndice(const t_vect2& p_A, const t_vect2& p_B,
                                                        float p_tolerance, std::int32_t p_indiceDepart,
                                                        bool& pv_trouve, t_vect2& pv_point,
                                                        std::int32_t& pv_indiceSeg) const {
    pv_trouve = false;
    const std::int32_t n = Count();
    if (n < 2) return;
    verifier_indice(p_indiceDepart);
    const double t = p_tolerance;
    const double ax = p_A[0], ay = p_A[1];
    const double Dx = static_cast<double>(p_B[0]) - ax, Dy = static_cast<double>(p_B[1]) - ay;
    const double xmin = std::min<double>(p_A[0], p_B[0]) - t, xmax = std::max<double>(p_A[0], p_B[0]) + t;
    const double ymin = std::min<double>(p_A[1], p_B[1]) - t, ymax = std::max<double>(p_A[1], p_B[1]) + t;
    // An end of [A, B] closer than this to a polygon segment's line lies on
    // it. 1e-6 suits unit-scale data; for pixel or millimetre coordinates it
    // grows with the polygon's size, past the rounding of single precision.
    const double onLine = 1e-6 * tv::poly2d::FrameScale(cadre(false));
    for (std::int32_t k = p_indiceDepart + 1; k < n && !pv_trouve; ++k) {
        const t_vect2& p = f_points[static_cast<std::size_t>(k - 1)];
        const t_vect2& q = f_points[static_cast<std::size_t>(k)];
        // Cheap rejection by the enlarged box of [A, B].
        if ((p[0] > xmax && q[0] > xmax) || (p[1] > ymax && q[1] > ymax) || (p[0] < xmin && q[0] < xmin) ||
            (p[1] < ymin && q[1] < ymin))
            continue;
        const double c1 = cross(p[0] - ax, p[1] - ay, Dx, Dy);
        const double c2 = cross(q[0] - ax, q[1] - ay, Dx, Dy);
        if (!((c1 >= -t && c2 <= t) || (c1 <= t && c2 >= -t))) continue;
        if (dist2(p, q) < 1e-15) continue;
        const double ex = static_cast<double>(q[0]) - p[0], ey = static_cast<double>(q[1]) - p[1];
        const double o = cross(ex, ey, Dx, Dy);
        if (std::fabs(o) < 1e-15) continue;
        const double m = cross(Dx, Dy, p[0] - ax, p[1] - ay) / o;
        const t_vect2 I{F(p[0] + m * ex), F(p[1] + m * ey)};
        pv_indiceSeg = k - 1;
        float dA = distance_signee_point_droite_2d(p_A, p, q);
        float dB = distance_signee_point_droite_2d(p_B, p, q);
        if (std::fabs(dA) < onLine) dA = 0.0f;
        if (std::fabs(dB) < onLine) dB = 0.0f;
        if (static_cast<double>(dA) * dB > 0.0) continue;
        const double onAB = (static_cast<double>(I[0]) - ax) * (static_cast<double>(I[0]) - p_B[0]) +
                            (static_cast<double>(I[1]) - ay) * (static_cast<double>(I[1]) - p_B[1]);
        const double onPQ = (static_cast<double>(I[0]) - p[0]) * (static_cast<double>(I[0]) - q[0]) +
                            (static_cast<double>(I[1]) - p[1]) * (static_cast<double>(I[1]) - q[1]);
        if (onAB > 0.0 || onPQ > 0.0) continue;
        pv_point = I;
        pv_trouve = true;
    }
}

void t_polygone_2d::IntersectionAvecSegment(const t_vect2& p_A, const t_vect2& p_B, bool& pv_trouve,
                                            t_vect2& pv_point, std::int32_t& pv_indiceSeg) const {
    IntersectionAvecSegmentDepuisIndice(p_A, p_B, 0.0f, 0, pv_trouve, pv_point, pv_indiceSeg);
}

void t_polygone_2d::ListeIntersectionsAvecSegment(const t_vect2& p_A, const t_vect2& p_B, float p_distance,
                                                  float p_tolerance, t_liste_vect2& p_points) const {
    if (Count() < 2) return;
    // A spacing of zero or less would search the same sub-segment again and
    // again: use a small floor relative to the segment.
    double x = p_distance;
    if (!(x > 0.0)) x = 1e-6 * std::sqrt(dist2(p_A, p_B));
    const double x2 = x * x;

    // In-order walk (crossings of the part before I, I, then the part after
    // I) with an explicit stack, so a polygon crossed many times cannot
    // exhaust the call stack.
    struct Task {
        t_vect2 a, b;
        bool emit;  // append a (a kept crossing) instead of searching [a, b]
    };
    std::vector<Task> pile{{p_A, p_B, false}};
    // Each search finds a crossing on a different polygon segment, so the
    // number of searches is bounded by the segments; the cap is a safeguard.
    std::size_t budget = 4 * static_cast<std::size_t>(Count()) + 16;
    while (!pile.empty() && budget-- > 0) {
        const Task task = pile.back();
        pile.pop_back();
        if (task.emit) {
            p_points.Ajouter(task.a);
            continue;
        }
        bool match = false;
        t_vect2 I{};
        std::int32_t segment = -1;
        IntersectionAvecSegmentDepuisIndice(task.a, task.b, p_tolerance, 0, match, I, segment);
        if (!match) continue;
        const double length2 = dist2(task.a, task.b);
        const double a = dist2(task.a, I), b = dist2(task.b, I);
        // Pushed in reverse order of processing. A sub-segment is searched
        // only when it is strictly shorter, so the walk always progresses.
        if (b > x2) {
            t_vect2 u = vecteur_2d(I, task.b);
            normaliser_2d(u);
            const t_vect2 from{F(I[0] + x * u[0]), F(I[1] + x * u[1])};
            if (dist2(from, task.b) < length2) pile.push_back({from, task.b, false});
        }
        if (a > x2 && b > x2) pile.push_back({I, I, true});
        if (a > x2) {
            t_vect2 u = vecteur_2d(task.a, I);
            normaliser_2d(u);
            const t_vect2 to{F(I[0] - x * u[0]), F(I[1] - x * u[1])};
            if (dist2(task.a, to) < length2) pile.push_back({task.a, to, false});
        }
    }
}

void t_polygone_2d::IntersectionsAvecPolygone(const t_polygone_2d& p_autre,
                                              std::unique_ptr<t_liste_indice>& p_indicesCeci,
                                              std::unique_ptr<t_liste_indice>& p_indicesAutre,
                                              std::unique_ptr<t_liste_vect2>& p_points) const {
    if (p_indicesCeci)
        p_indicesCeci->vider();
    else
        p_indicesCeci = std::make_unique<t_liste_indice>();
    if (p_indicesAutre)
        p_indicesAutre->vider();
    else
        p_indicesAutre = std::make_unique<t_liste_indice>();
    if (p_points)
        p_points->vider();
    else
        p_points = std::make_unique<t_liste_vect2>();
    if (Count() < 2) return;
    struct Crossing {
        std::int32_t segment;
        t_vect2 point;
        double distance2;
    };
    std::vector<Crossing> crossings;
    const std::vector<t_vect2>& q = p_autre.points();
    for (std::size_t j = 0; j + 1 < q.size(); ++j) {
        crossings.clear();
        std::int32_t start = 0;
        while (start < Count()) {
            bool match = false;
            t_vect2 I{};
            std::int32_t segment = -1;
            IntersectionAvecSegmentDepuisIndice(q[j], q[j + 1], 0.0f, start, match, I, segment);
            if (!match) break;
            // Kept in order of distance from the segment's start; a new one
            // goes after those at the same distance.
            const Crossing c{segment, I, dist2(I, q[j])};
            const auto pos = std::upper_bound(crossings.begin(), crossings.end(), c.distance2,
                                              [](double d, const Crossing& e) { return d < e.distance2; });
            crossings.insert(pos, c);
            start = segment + 1;
        }
        for (const Crossing& c : crossings) {
            p_indicesCeci->ajouter(c.segment);
            p_indicesAutre->ajouter(static_cast<std::int32_t>(j));
            p_points->Ajouter(c.point);
        }
    }
}

t_vect2 point_le_plus_proche_polygone_2d_indice(const t_vect2& p_point, const t_polygone_2d& p_poly,
                                                std::int32_t& p_indice) {
    p_indice = -1;
    t_vect2 result = p_point;
    const std::vector<t_vect2>& p = p_poly.points();
    if (p.size() < 2) return result;
    // From +infinity, so a query far from the polygon (millimetre data)
    // still finds it.
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const t_vect2 candidate = point_le_plus_proche_segment_2d(p_point, p[i], p[i + 1]);
        const double d = dist2(candidate, p_point);
        if (d < best) {
            best = d;
            result = candidate;
            p_indice = static_cast<std::int32_t>(i);
        }
    }
    return result;
}

t_vect2 point_le_plus_proche_polygone_2d(const t_vect2& p_point, const t_polygone_2d& p_poly) {
    std::int32_t index = -1;
    return point_le_plus_proche_polygone_2d_indice(p_point, p_poly, index);
}
