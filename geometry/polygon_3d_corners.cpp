// t_polygone_3d: corner search, reduction to a point count (even spread or
// flattest first), resampling to at most 20 points favouring corners, and
// replacement of straight runs by segments.
//
// The reductions remove one point at a time and recompute the weights of its
// neighbours; they run on a linked list of indices with a heap of weights
// (stale entries skipped), so a large polyline is not reduced in quadratic
// time. The heap orders equal weights by index, which keeps "the first of
// equal weights" of a walk over the points.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>
#include <vector>

#include "foundation/integer_lists.h"
#include "foundation/intersections.h"
#include "foundation/real_list.h"
#include "foundation/vector_geometry.h"
#include "foundation/vector_kit.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_3d_math.h"

using namespace tv::poly3d;

namespace {

// Points removed one by one by smallest weight: a doubly linked list over
// the original indices and a min-heap of (weight, index) with stamps.
class RemovalQueue {
public:
    RemovalQueue(std::int32_t n, bool circular)
        : f_prev(std::size_t(n)),
          f_next(std::size_t(n)),
          f_stamp(std::size_t(n), 0),
          f_alive(std::size_t(n), 1),
          f_count(n) {
        for (std::int32_t i = 0; i < n; ++i) {
            f_prev[std::size_t(i)] = i - 1;
            f_next[std::size_t(i)] = i + 1;
        }
        if (n > 0) {
            f_prev[0] = circular ? n - 1 : -1;
            f_next[std::size_t(n - 1)] = circular ? 0 : -1;
        }
    }
    std::int32_t Count() const { return f_count; }
    std::int32_t Prev(std::int32_t i) const { return f_prev[std::size_t(i)]; }
    std::int32_t Next(std::int32_t i) const { return f_next[std::size_t(i)]; }
    bool Alive(std::int32_t i) const { return f_alive[std::size_t(i)] != 0; }
    void SetWeight(std::int32_t i, float w) { f_heap.push({w, i, ++f_stamp[std::size_t(i)]}); }
    // Removes the point of smallest weight and returns its index.
    std::int32_t PopMin() {
        for (;;) {
            const Entry e = f_heap.top();
            f_heap.pop();
            if (!Alive(e.index) || e.stamp != f_stamp[std::size_t(e.index)]) continue;
            Unlink(e.index);
            return e.index;
        }
    }

private:
    struct Entry {
        float weight;
        std::int32_t index;
        std::uint32_t stamp;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.weight > b.weight || (a.weight == b.weight && a.index > b.index);
        }
    };
    void Unlink(std::int32_t i) {
        const std::int32_t p = f_prev[std::size_t(i)];
        const std::int32_t n = f_next[std::size_t(i)];
        if (p >= 0) f_next[std::size_t(p)] = n;
        if (n >= 0) f_prev[std::size_t(n)] = p;
        f_alive[std::size_t(i)] = 0;
        --f_count;
    }

    std::vector<std::int32_t> f_prev, f_next;
    std::vector<std::uint32_t> f_stamp;
    std::vector<std::uint8_t> f_alive;
    std::int32_t f_count;
    std::priority_queue<Entry, std::vector<Entry>, Later> f_heap;
};

float Turn(const t_vect3& prev, const t_vect3& P, const t_vect3& next) {
    return gx_angle_3d(f3(d3(P) - d3(prev)), f3(d3(next) - d3(P)));
}

void FillAllIndices(t_liste_indice* p_liste, std::int32_t n) {
    if (!p_liste) return;
    p_liste->vider();
    p_liste->Reserve(n);
    for (std::int32_t i = 0; i < n; ++i) p_liste->ajouter(i);
}

}  // namespace

void t_polygone_3d::RechercherCoinsPoly(t_polygone_3d* p_coins, t_liste_indice* p_liste_indice_coins,
                                        float p_seuilAngulaire, bool p_contourFerme, bool p_doublonsPossibles,
                                        t_liste_reels* p_liste_angles) const {
    if (p_coins) p_coins->vider();
    if (p_liste_indice_coins) p_liste_indice_coins->vider();
    if (p_liste_angles) p_liste_angles->vider();
    const std::int32_t n = Count();
    const std::int32_t last = p_contourFerme ? n - 2 : n - 1;
    for (std::int32_t i = 0; i <= last; ++i) {
        const t_vect3& P = f_points[std::size_t(i)];
        t_vect3 prev, next;
        if (i == 0)
            prev = f_points[std::size_t(last)];
        else if (p_doublonsPossibles)
            prev = PointPrecedentNonConfondu(i, p_contourFerme, p_contourFerme);
        else
            prev = f_points[std::size_t(i - 1)];
        if (i == n - 1)
            next = f_points[0];
        else if (p_doublonsPossibles)
            next = PointSuivantNonConfondu(i, p_contourFerme, p_contourFerme);
        else
            next = f_points[std::size_t(i + 1)];
        const float angle = angle_vecteurs_3d(f3(d3(P) - d3(prev)), f3(d3(next) - d3(P)));
        const bool duplicate = i > 0 && dist2(P, f_points[std::size_t(i - 1)]) < 1e-12;
        const bool end = !p_contourFerme && (i == 0 || i == last);
        if ((angle > p_seuilAngulaire && !duplicate) || end) {
            if (p_coins) p_coins->ajouter(P);
            if (p_liste_indice_coins) p_liste_indice_coins->ajouter(i);
            if (p_liste_angles) p_liste_angles->ajouter(angle);
        }
    }
}

void t_polygone_3d::reduireNbPointsEnConservantRepartitionLaPlusUniformePossible(
    std::int32_t p_nb, t_liste_indice* p_listeIndicesPointsConserves) {
    const std::int32_t n = Count();
    if (p_nb >= n) {
        FillAllIndices(p_listeIndicesPointsConserves, n);
        return;
    }
    t_polygone_3d resampled;
    ReEchantillonerSuivantLongueurDev(p_nb, resampled);
    std::vector<std::uint8_t> kept(std::size_t(n), 0);
    std::vector<std::int32_t> order;
    const auto keep = [&](std::int32_t k) {
        if (k < 0 || kept[std::size_t(k)]) return;
        kept[std::size_t(k)] = 1;
        order.push_back(k);
    };
    keep(0);
    for (std::int32_t k = 1; k + 1 < resampled.Count(); ++k)
        keep(trouveIndicePointPlusProche(resampled.f_points[std::size_t(k)], 0.0f));
    keep(n - 1);
    std::vector<t_vect3> pts;
    pts.reserve(order.size());
    for (std::int32_t k : order) pts.push_back(f_points[std::size_t(k)]);
    f_points = std::move(pts);
    invalider();
    if (p_listeIndicesPointsConserves) {
        p_listeIndicesPointsConserves->vider();
        for (std::int32_t k : order) p_listeIndicesPointsConserves->ajouter(k);
    }
}

void t_polygone_3d::reduireNbPointsEnRetirantPointsAvecVariationAngleMin(
    std::int32_t p_nb, t_liste_indice* p_listeIndicesPointsConserves) {
    const std::int32_t n = Count();
    // Never fewer than the two ends: asking for less would remove them or
    // empty the polygon.
    const std::int32_t count = std::max<std::int32_t>(p_nb, 2);
    if (count >= n) {
        FillAllIndices(p_listeIndicesPointsConserves, n);
        return;
    }
    RemovalQueue queue(n, false);
    // The turn at an inner point between its current neighbours; a point
    // that coincides with a neighbour has no turn and is the flattest.
    const auto weigh = [&](std::int32_t i) {
        const float a = std::fabs(Turn(f_points[std::size_t(queue.Prev(i))], f_points[std::size_t(i)],
                                       f_points[std::size_t(queue.Next(i))]));
        queue.SetWeight(i, std::isnan(a) ? 0.0f : a);
    };
    queue.SetWeight(0, 1e8f);
    queue.SetWeight(n - 1, 1e8f);
    for (std::int32_t i = 1; i < n - 1; ++i) weigh(i);
    while (queue.Count() > count) {
        const std::int32_t r = queue.PopMin();
        const std::int32_t before = queue.Prev(r);
        const std::int32_t after = queue.Next(r);
        if (before > 0) weigh(before);
        if (after >= 0 && after < n - 1) weigh(after);
    }
    std::vector<t_vect3> pts;
    pts.reserve(std::size_t(count));
    if (p_listeIndicesPointsConserves) p_listeIndicesPointsConserves->vider();
    for (std::int32_t i = 0; i >= 0; i = queue.Next(i)) {
        pts.push_back(f_points[std::size_t(i)]);
        if (p_listeIndicesPointsConserves) p_listeIndicesPointsConserves->ajouter(i);
    }
    f_points = std::move(pts);
    invalider();
}

void t_polygone_3d::ReEchantilloner(bool p_increaseDefinitionWhereNeeded) {
    if (Count() < 4) return;
    const double L = longueur_dev();
    std::vector<t_vect3> pts;
    if (p_increaseDefinitionWhereNeeded && L > 0.0) {
        // Long segments get evenly spaced points so that no stretch is left
        // without candidates.
        const double s = L / 10.0;
        pts.reserve(f_points.size() + 20);
        pts.push_back(f_points[0]);
        for (std::size_t i = 1; i < f_points.size(); ++i) {
            const double len = dist(f_points[i - 1], f_points[i]);
            if (len > s) {
                const std::int64_t k = tronquer_tolerant(len / s);
                for (std::int64_t j = 1; j <= k; ++j)
                    pts.push_back(lerp(f_points[i - 1], f_points[i], double(j) / double(k + 1)));
            }
            pts.push_back(f_points[i]);
        }
    } else {
        pts = f_points;
    }
    const bool closed = dist(pts.front(), pts.back()) < L / 100000.0;
    if (closed) pts.pop_back();
    const std::int32_t n = static_cast<std::int32_t>(pts.size());
    // A polyline of no length weighs its points by their turns alone.
    const double Lw = L > 0.0 ? L : 1.0;
    RemovalQueue queue(n, closed);
    const auto weigh = [&](std::int32_t i) {
        const std::int32_t p = queue.Prev(i), q = queue.Next(i);
        if (p < 0 || q < 0) {
            queue.SetWeight(i, 1000000.0f);
            return;
        }
        const t_vect3 &A = pts[std::size_t(p)], &P = pts[std::size_t(i)], &B = pts[std::size_t(q)];
        double w = (dist(A, P) + dist(P, B)) / Lw;
        if (Turn(A, P, B) > 0.52f) w += 10.0;
        queue.SetWeight(i, float(w));
    };
    for (std::int32_t i = 0; i < n; ++i) weigh(i);
    while (queue.Count() > 20) {
        const std::int32_t r = queue.PopMin();
        const std::int32_t before = queue.Prev(r);
        const std::int32_t after = queue.Next(r);
        if (after >= 0) weigh(after);
        if (before >= 0) weigh(before);
    }
    std::vector<t_vect3> out;
    out.reserve(21);
    for (std::int32_t i = 0; i < n; ++i)
        if (queue.Alive(i)) out.push_back(pts[std::size_t(i)]);
    if (closed && !out.empty()) out.push_back(out.front());
    f_points = std::move(out);
    invalider();
}

void t_polygone_3d::retirerPlats(float p_seuilAngleRd) {
    const std::int32_t n = Count();
    if (n < 3) return;
    std::vector<float> a(std::size_t(n), 0.0f);
    float amax = 0.0f;
    for (std::int32_t i = 1; i < n - 1; ++i) {
        a[std::size_t(i)] = std::fabs(AngleAuPoint(i, false, false));
        if (a[std::size_t(i)] > amax) amax = a[std::size_t(i)];
    }
    const float threshold = std::min(p_seuilAngleRd, amax / 50.0f);
    // Segment k joins points k and k + 1; segments of one group form a
    // straight run. An exactly straight vertex is flat even when every turn
    // is zero (the threshold is then zero too).
    std::vector<std::int32_t> group(std::size_t(n - 1), -1);
    std::int32_t counter = 0;
    for (std::int32_t i = 1; i < n - 1; ++i) {
        const float ai = a[std::size_t(i)];
        if (ai < threshold || ai == 0.0f) {
            group[std::size_t(i - 1)] = counter;
            group[std::size_t(i)] = counter;
        } else {
            ++counter;
        }
    }
    struct Piece {
        std::int32_t first, last;  // source indices; equal for a one-point piece
        bool run;
    };
    std::vector<Piece> pieces;
    for (std::int32_t k = 0; k < n;) {
        if (k < n - 1 && group[std::size_t(k)] >= 0) {
            std::int32_t e = k;
            while (e < n - 1 && group[std::size_t(e)] == group[std::size_t(k)]) ++e;
            pieces.push_back({k, e, true});
            // The end point starts the next run, or closes this one.
            k = (e < n - 1 && group[std::size_t(e)] >= 0) ? e : e + 1;
            continue;
        }
        pieces.push_back({k, k, false});
        ++k;
    }
    std::vector<t_vect3> out;
    out.reserve(pieces.size() * 2);
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        const Piece& pc = pieces[p];
        if (!pc.run) {
            out.push_back(f_points[std::size_t(pc.first)]);
            continue;
        }
        if (p == 0 || !pieces[p - 1].run) out.push_back(f_points[std::size_t(pc.first)]);
        const Piece* following = p + 1 < pieces.size() ? &pieces[p + 1] : nullptr;
        if (following && following->run && following->first == pc.last) {
            out.push_back(f_points[std::size_t(pc.last)]);
        } else if (following && following->run) {
            // Two runs separated by a gap meet where their chords come closest.
            const t_vect3 &A0 = f_points[std::size_t(pc.first)], &A1 = f_points[std::size_t(pc.last)];
            const t_vect3 &B0 = f_points[std::size_t(following->first)],
                          &B1 = f_points[std::size_t(following->last)];
            const t_vect3 dA = f3(d3(A1) - d3(A0)), dB = f3(d3(B1) - d3(B0));
            t_vect3 q1{}, q2{};
            if (angle_vecteurs_3d(dA, dB) >= 1e-10f && points_proches_droites_3d(A0, dA, B0, dB, q1, q2))
                out.push_back(f3((d3(q1) + d3(q2)) * 0.5));
            else
                out.push_back(f3((d3(A1) + d3(B0)) * 0.5));
        } else {
            out.push_back(f_points[std::size_t(pc.last)]);
        }
    }
    f_points = std::move(out);
    invalider();
}
