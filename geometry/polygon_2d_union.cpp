// Union of two closed planar polygons: outlines that cross (sommePoly) and
// outlines that touch along common edges (sommePolyAdjacents).
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/intersections.h"
#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_2d_math.h"
#include "geometry/segment_grid.h"

using namespace tv::poly2d;
using tv::SegmentBox;
using tv::SegmentGrid;

namespace {

// Segment AB of one polygon and CD of the other lie on one line and share a
// piece of it (more than a single end point).
bool SegmentsOverlap(const t_vect2& A, const t_vect2& B, const t_vect2& C, const t_vect2& D) {
    const D2 ab = d2(B) - d2(A);
    const D2 cd = d2(D) - d2(C);
    if (IsShortVector(ab) || IsShortVector(cd)) return false;
    if (!droites_confondues_2d(A, f2(unit(ab)), C, f2(unit(cd)))) return false;
    const float d1 = distance_point_segment_2d(A, C, D);
    const float d2_ = distance_point_segment_2d(B, C, D);
    const float d3 = distance_point_segment_2d(C, A, B);
    const float d4 = distance_point_segment_2d(D, A, B);
    if (d1 > kFloatTolerance && d2_ > kFloatTolerance && d3 > kFloatTolerance && d4 > kFloatTolerance)
        return false;
    if (std::min(std::max(d1, d2_), std::max(d3, d4)) < kFloatTolerance) return true;
    return !(SameWithinFloatTolerance(A, C) || SameWithinFloatTolerance(A, D) ||
             SameWithinFloatTolerance(B, C) || SameWithinFloatTolerance(B, D));
}

// Next and previous index on a closed polygon of n points stored closed: the
// repeated last index is skipped.
std::int32_t avancer_indice_ferme(std::int32_t i, std::int32_t n) {
    return i >= n - 2 ? 0 : i + 1;
}
std::int32_t reculer_indice_ferme(std::int32_t i, std::int32_t n) {
    return i <= 0 ? n - 2 : i - 1;
}

std::int32_t FirstPosition(const std::vector<std::int32_t>& liste, std::int32_t valeur) {
    const auto it = std::find(liste.begin(), liste.end(), valeur);
    return it == liste.end() ? -1 : static_cast<std::int32_t>(it - liste.begin());
}

bool IsStoredClosed(const std::vector<t_vect2>& p) {
    return p.size() >= 2 && SameWithinFloatTolerance(p.front(), p.back());
}

// Closes the outline through its first point and drops repeated points.
std::unique_ptr<t_polygone_2d> FinishOutline(std::vector<t_vect2> points) {
    auto result = std::make_unique<t_polygone_2d>();
    result->reserver(static_cast<std::int32_t>(points.size()) + 1);
    for (const t_vect2& p : points) result->Ajouter(p);
    if (!points.empty()) result->Ajouter(points.front());
    result->retirer_doublons(kFloatTolerance);
    return result;
}

// ---- Crossing outlines (sommePoly) ----

// A closed outline as a ring of distinct vertex slots (the repeated closing
// point dropped), in double precision, turning counter-clockwise; `origine`
// gives each slot's index in the stored points.
struct Ring {
    std::vector<D2> v;
    std::vector<std::int32_t> origine;
    bool inverse = false;  // stored clockwise, walked reversed here

    std::int32_t size() const { return static_cast<std::int32_t>(v.size()); }
    std::int32_t next(std::int32_t i) const { return i + 1 < size() ? i + 1 : 0; }
};

Ring MakeRing(const std::vector<t_vect2>& points, const D2& shift) {
    Ring a;
    std::size_t n = points.size();
    if (n >= 2 && SameWithinFloatTolerance(points.front(), points.back())) --n;
    a.v.reserve(n);
    a.origine.reserve(n);
    double area = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        a.v.push_back(d2(points[i]) + shift);
        a.origine.push_back(static_cast<std::int32_t>(i));
    }
    for (std::size_t i = 0; i < n; ++i) {
        const D2& p = a.v[i];
        const D2& q = a.v[i + 1 < n ? i + 1 : 0];
        area += p.x * q.y - q.x * p.y;
    }
    if (area < 0.0) {
        a.inverse = true;
        std::reverse(a.v.begin(), a.v.end());
        std::reverse(a.origine.begin(), a.origine.end());
    }
    return a;
}

SegmentBox SegmentBoxOf(const D2& a, const D2& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Side of c from the directed line a b: positive to the left. A point on the
// line counts as left, the same way everywhere, so that a vertex lying on the
// other outline is taken consistently by both of its edges.
double SideOf(const D2& a, const D2& b, const D2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// A crossing of edge ip of P (at tp along it) with edge iq of Q (at tq).
struct Crossing {
    std::int32_t ip, iq;
    double tp, tq;
    D2 point;
    bool pSort;  // P leaves Q there (and Q enters P)
};

// Every crossing of the two rings, found through a grid of Q's edges over the
// common part of the two frames.
std::vector<Crossing> FindCrossings(const Ring& P, const Ring& Q) {
    std::vector<Crossing> result;
    const std::int32_t n = P.size(), m = Q.size();
    std::vector<SegmentBox> boxesQ(static_cast<std::size_t>(m));
    SegmentBox frameP{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL}, frameQ = frameP;
    const auto enlarge = [](SegmentBox& c, const D2& p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        c = {std::min(c.minX, p.x), std::min(c.minY, p.y), std::max(c.maxX, p.x), std::max(c.maxY, p.y)};
    };
    for (const D2& p : P.v) enlarge(frameP, p);
    for (const D2& q : Q.v) enlarge(frameQ, q);
    for (std::int32_t j = 0; j < m; ++j)
        boxesQ[static_cast<std::size_t>(j)] = SegmentBoxOf(Q.v[j], Q.v[Q.next(j)]);
    const SegmentBox common{std::max(frameP.minX, frameQ.minX), std::max(frameP.minY, frameQ.minY),
                            std::min(frameP.maxX, frameQ.maxX), std::min(frameP.maxY, frameQ.maxY)};
    if (!(common.minX <= common.maxX && common.minY <= common.maxY)) return result;
    SegmentGrid grid(boxesQ, common);
    for (std::int32_t i = 0; i < n; ++i) {
        const D2& a = P.v[i];
        const D2& b = P.v[P.next(i)];
        grid.forEach(SegmentBoxOf(a, b), [&](std::int32_t j) {
            const D2& c = Q.v[j];
            const D2& d = Q.v[Q.next(j)];
            const double o1 = SideOf(c, d, a), o2 = SideOf(c, d, b);
            if ((o1 >= 0.0) == (o2 >= 0.0)) return;
            const double o3 = SideOf(a, b, c), o4 = SideOf(a, b, d);
            if ((o3 >= 0.0) == (o4 >= 0.0)) return;
            const double tp = o1 / (o1 - o2);
            result.push_back({i, j, tp, o3 / (o3 - o4), a + (b - a) * tp, o1 >= 0.0});
        });
    }
    return result;
}

// Appends the vertices met walking a ring forward from a crossing on edge e
// (at t) to the next crossing on edge e2 (at t2): slots e + 1 .. e2.
template <class Ajout>
void WalkRing(const Ring& r, std::int32_t e, double t, std::int32_t e2, double t2, Ajout&& ajouter) {
    if (e2 == e && t2 > t) return;
    std::int32_t j = e;
    do {
        j = r.next(j);
        ajouter(j);
    } while (j != e2);
}

// The order of the crossings along one ring, and each one's successor.
std::vector<std::int32_t> Successors(const std::vector<Crossing>& x, bool onP) {
    std::vector<std::int32_t> order(x.size());
    for (std::size_t k = 0; k < x.size(); ++k) order[k] = static_cast<std::int32_t>(k);
    std::sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        const Crossing &u = x[static_cast<std::size_t>(a)], &v = x[static_cast<std::size_t>(b)];
        if (onP) return u.ip != v.ip ? u.ip < v.ip : u.tp < v.tp;
        return u.iq != v.iq ? u.iq < v.iq : u.tq < v.tq;
    });
    std::vector<std::int32_t> following(x.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        following[static_cast<std::size_t>(order[k])] = order[k + 1 < order.size() ? k + 1 : 0];
    return following;
}

}  // namespace

bool t_polygone_2d::polygoneEstAdjacent(const t_polygone_2d& p_poly2) const {
    const std::vector<t_vect2>& p = f_points;
    const std::vector<t_vect2>& q = p_poly2.points();
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
        for (std::size_t j = 0; j + 1 < q.size(); ++j)
            if (SegmentsOverlap(p[i], p[i + 1], q[j], q[j + 1])) return true;
    return false;
}

std::unique_ptr<t_polygone_2d> t_polygone_2d::sommePolyAdjacents(const t_polygone_2d& p_poly2) const {
    const std::vector<t_vect2>& p = f_points;
    const std::vector<t_vect2>& q = p_poly2.points();
    if (!IsStoredClosed(p) || !IsStoredClosed(q) || p.size() < 3 || q.size() < 3) return nullptr;
    const auto n = static_cast<std::int32_t>(p.size());
    const auto m = static_cast<std::int32_t>(q.size());

    // The adjacent segment pairs, this polygon's segments in the outer loop.
    std::vector<std::int32_t> I, J;
    for (std::int32_t i = 0; i + 1 < n; ++i)
        for (std::int32_t j = 0; j + 1 < m; ++j)
            if (SegmentsOverlap(p[i], p[i + 1], q[j], q[j + 1])) {
                I.push_back(i);
                J.push_back(j);
            }
    if (I.empty()) return nullptr;

    // Start on a point of this polygon that is on no common segment.
    std::int32_t k = 0;
    while (k < n - 1 && (FirstPosition(I, k) >= 0 || FirstPosition(I, k - 1) >= 0)) ++k;
    if (k >= n - 1) return nullptr;

    std::vector<t_vect2> contour;
    bool onThis = true;
    bool before = true;  // direction of the walk on the other polygon
    std::int32_t i = k, j = 0;
    const std::int32_t pasMax = n + m + 10;
    std::int32_t pas = 0;
    do {
        if (++pas > pasMax) return nullptr;
        if (onThis) {
            const std::int32_t a = FirstPosition(I, i);
            contour.push_back(p[i]);
            if (a < 0) {
                i = avancer_indice_ferme(i, n);
                continue;
            }
            j = J[a];
            const t_vect2 &A = p[i], &B = p[i + 1], &C = q[j], &D = q[j + 1];
            if (distance_point_segment_2d(A, C, D) > kFloatTolerance &&
                distance_point_segment_2d(B, C, D) > kFloatTolerance)
                before = Distance(A, C) > Distance(A, D);  // CD lies inside AB
            else
                before = dot(d2(B) - d2(A), d2(D) - d2(C)) < 0.0;
            // Leave the common segment on the other polygon.
            j = before ? avancer_indice_ferme(j, m) : reculer_indice_ferme(j, m);
            onThis = false;
        } else {
            const std::int32_t a = FirstPosition(J, j);
            contour.push_back(before ? q[j] : q[j + 1]);
            if (a < 0) {
                j = before ? avancer_indice_ferme(j, m) : reculer_indice_ferme(j, m);
                continue;
            }
            i = avancer_indice_ferme(I[a], n);
            onThis = true;
        }
    } while (!(onThis && i == k));
    return FinishOutline(std::move(contour));
}

std::unique_ptr<t_polygone_2d> t_polygone_2d::sommePoly(const t_polygone_2d& p_poly2) const {
    const std::vector<t_vect2>& p = f_points;
    const std::vector<t_vect2>& q = p_poly2.points();
    if (p.size() < 3 || q.size() < 3) return nullptr;

    // The other polygon is shifted towards this one, so that no vertex lies
    // exactly on the other outline. The shift is 1e-6 for unit-scale
    // outlines and grows with the size of the figure (picture pixels,
    // millimetres); the result keeps the other polygon's own points.
    t_cadre cadre = this->cadre(false);
    p_poly2.UpdateCadre(cadre);
    D2 shift = unit(d2(BaryPoints()) - d2(p_poly2.BaryPoints())) * (1e-6 * FrameScale(cadre));
    if (!std::isfinite(shift.x) || !std::isfinite(shift.y)) shift = D2{};

    // Both outlines are walked counter-clockwise; the union's outline then
    // keeps the polygons' insides on its left.
    const Ring P = MakeRing(p, D2{});
    const Ring Q = MakeRing(q, shift);
    if (P.size() < 3 || Q.size() < 3) return nullptr;
    const std::vector<Crossing> x = FindCrossings(P, Q);
    // Fewer than two crossings: disjoint or nested, no union.
    if (x.size() < 2) return nullptr;
    const std::vector<std::int32_t> nextP = Successors(x, true), nextQ = Successors(x, false);

    // Every crossing lies on the union's boundary. From each one the boundary
    // goes on along the outline that leaves the other there, up to its next
    // crossing. The loops so traced are the outer outline and the holes.
    struct Vertex {
        t_vect2 point;
        std::int32_t indexP;  // index in this polygon's points, -1 for others
    };
    std::vector<Vertex> best;
    double bestArea = 0.0;
    std::vector<bool> vu(x.size(), false);
    std::vector<Vertex> loop;
    for (std::size_t start = 0; start < x.size(); ++start) {
        if (vu[start]) continue;
        loop.clear();
        std::size_t k = start;
        do {
            vu[k] = true;
            const Crossing& c = x[k];
            loop.push_back({f2(c.point), -1});
            std::size_t k2;
            if (c.pSort) {
                k2 = static_cast<std::size_t>(nextP[k]);
                WalkRing(P, c.ip, c.tp, x[k2].ip, x[k2].tp, [&](std::int32_t j) {
                    const std::int32_t o = P.origine[static_cast<std::size_t>(j)];
                    loop.push_back({p[static_cast<std::size_t>(o)], o});
                });
            } else {
                k2 = static_cast<std::size_t>(nextQ[k]);
                WalkRing(Q, c.iq, c.tq, x[k2].iq, x[k2].tq, [&](std::int32_t j) {
                    loop.push_back({q[static_cast<std::size_t>(Q.origine[static_cast<std::size_t>(j)])], -1});
                });
            }
            k = k2;
            // Crossings that do not alternate (outlines touching without
            // crossing, points that are not numbers) give no outline.
            if (vu[k] && k != start) return nullptr;
        } while (k != start);
        double area = 0.0;
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const t_vect2& a = loop[i].point;
            const t_vect2& b = loop[i + 1 < loop.size() ? i + 1 : 0].point;
            area += static_cast<double>(a[0]) * b[1] - static_cast<double>(b[0]) * a[1];
        }
        if (best.empty() || area > bestArea) {
            best.swap(loop);
            bestArea = area;
        }
    }

    // The outline starts on the first point of this polygon it holds (the
    // first one outside the other polygon) and turns the way this polygon
    // turns.
    std::size_t from = 0;
    for (std::size_t i = 0; i < best.size(); ++i)
        if (best[i].indexP >= 0 && (best[from].indexP < 0 || best[i].indexP < best[from].indexP)) from = i;
    std::rotate(best.begin(), best.begin() + static_cast<std::ptrdiff_t>(from), best.end());
    if (P.inverse) std::reverse(best.begin() + 1, best.end());
    std::vector<t_vect2> contour;
    contour.reserve(best.size() + 1);
    for (const Vertex& s : best) contour.push_back(s.point);
    return FinishOutline(std::move(contour));
}
