// t_polygone_3d: rotations, translation, sorting, changing the start of a
// closed polyline, and removal of duplicate points and spikes. Removals build
// the new point vector in one pass instead of erasing point by point.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

#include "foundation/mat44.h"
#include "foundation/vector_geometry.h"
#include "foundation/vector_kit.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_3d_math.h"

using namespace tv::poly3d;

namespace {

// Keep mask of the consecutive duplicate removal: a point equal to the kept
// point before it goes, except the last point, which is kept and takes the
// place of the kept point it equals.
template <class Equal>
std::vector<bool> KeptMask(const std::vector<t_vect3>& pts, Equal equal) {
    const std::size_t n = pts.size();
    std::vector<bool> kept(n, true);
    std::size_t cur = 0;
    for (std::size_t j = 1; j < n; ++j) {
        if (!equal(pts[cur], pts[j])) {
            cur = j;
        } else if (j == n - 1) {
            kept[cur] = false;
            cur = j;
        } else {
            kept[j] = false;
        }
    }
    return kept;
}

std::vector<t_vect3> KeepFlagged(const std::vector<t_vect3>& pts, const std::vector<bool>& kept) {
    std::vector<t_vect3> out;
    out.reserve(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i)
        if (kept[i]) out.push_back(pts[i]);
    return out;
}

}  // namespace

void t_polygone_3d::rotate(float p_angle, const t_vect3& p_axe) {
    D3 axis = d3(p_axe);
    if (!(norm2(axis) > 0.0)) return;
    axis = unit(axis);
    t_mat44 M;
    mat44_rotation_axe(f3(axis), M, p_angle);
    for (t_vect3& p : f_points) mat44_transformer_point(M, p, p);
    invalider();
}

void t_polygone_3d::rotation_90(bool p_sens) {
    if (Count() < 2) return;
    rotate(p_sens ? tv::geom::kHalfPi : -tv::geom::kHalfPi, f3(d3(f_points.back()) - d3(f_points.front())));
}

void t_polygone_3d::translate(const t_vect3& p_vect) {
    for (t_vect3& p : f_points) p = f3(d3(p) + d3(p_vect));
    invalider();
}

void t_polygone_3d::TrierPoints(const t_vect3& p_axeNorme) {
    const D3 axis = d3(p_axeNorme);
    std::vector<std::pair<double, t_vect3>> keyed;
    keyed.reserve(f_points.size());
    for (const t_vect3& p : f_points) keyed.emplace_back(dot(d3(p), axis), p);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) f_points[i] = keyed[i].second;
    invalider();
}

void t_polygone_3d::StartPolyFermeAtIndice(std::int32_t p_indice) {
    if (p_indice < 0) throw EListError::OutOfBounds(p_indice);
    if (p_indice >= Count() - 1) return;
    f_points.pop_back();  // the repeated first point
    std::rotate(f_points.begin(), f_points.begin() + p_indice, f_points.end());
    fermer();
    invalider();
}

std::vector<bool> t_polygone_3d::retirer_doublons_masque(bool p_consecutifs) {
    const std::size_t n = f_points.size();
    if (n < 2) {
        invalider();
        return {};
    }
    std::vector<bool> kept;
    if (p_consecutifs) {
        kept = KeptMask(f_points, tv::geom::AreNear<3>);
    } else {
        // Every surviving point but the first and the last, in order, removes
        // the later points equal to it (the last one included).
        std::vector<std::size_t> survivors(n);
        std::iota(survivors.begin(), survivors.end(), std::size_t{0});
        for (std::size_t pos = 1; pos + 1 < survivors.size(); ++pos) {
            const t_vect3 ref = f_points[survivors[pos]];
            auto tail =
                std::remove_if(survivors.begin() + static_cast<std::ptrdiff_t>(pos) + 1, survivors.end(),
                               [&](std::size_t k) { return tv::geom::AreNear(f_points[k], ref); });
            survivors.erase(tail, survivors.end());
        }
        kept.assign(n, false);
        for (const std::size_t k : survivors) kept[k] = true;
    }
    f_points = KeepFlagged(f_points, kept);
    invalider();
    return kept;
}

void t_polygone_3d::retirer_doublons(bool p_consecutifs) {
    retirer_doublons_masque(p_consecutifs);
}

void t_polygone_3d::retirer_doublons_consecutifs_seuilCarre(float p_seuilCarre) {
    if (f_points.size() >= 2) {
        const double threshold = p_seuilCarre;
        f_points = KeepFlagged(f_points, KeptMask(f_points, [threshold](const t_vect3& a, const t_vect3& b) {
                                   return dist2(a, b) < threshold;
                               }));
    }
    invalider();
}

// Walks the inner points; where the polyline turns back on itself (turn angle
// within p_angleRadMin of pi) the point goes, the angles of its two new
// neighbours are measured again and the walk steps back one point. The points
// form a linked ring, so each removal costs O(1).
void t_polygone_3d::retirer_pointes(float p_angleRadMin) {
    const std::size_t n = f_points.size();
    if (n > 2) {
        std::vector<std::size_t> prev(n), next(n);
        for (std::size_t i = 0; i < n; ++i) {
            prev[i] = (i + n - 1) % n;
            next[i] = (i + 1) % n;
        }
        auto angle = [&](std::size_t i) {
            const t_vect3& P = f_points[i];
            return std::fabs(
                gx_angle_3d(f3(d3(P) - d3(f_points[prev[i]])), f3(d3(f_points[next[i]]) - d3(P))));
        };
        std::vector<float> angles(n);
        for (std::size_t i = 0; i < n; ++i) angles[i] = angle(i);
        std::vector<bool> kept(n, true);
        std::size_t remaining = n;
        const double pi = tv::geom::kPi;
        std::size_t cur = 1;
        while (cur != n - 1 && remaining > 2) {
            if (std::fabs(angles[cur] - pi) < p_angleRadMin) {
                const std::size_t p = prev[cur], q = next[cur];
                next[p] = q;
                prev[q] = p;
                kept[cur] = false;
                --remaining;
                angles[p] = angle(p);
                angles[q] = angle(q);
                cur = p == 0 ? q : p;
            } else {
                cur = next[cur];
            }
        }
        f_points = KeepFlagged(f_points, kept);
    }
    invalider();
}
