// t_polygone_3d: shortening both ends, even and chord-wise resampling, and
// splitting segments much longer than their neighbours.
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "foundation/real_list.h"
#include "foundation/vector_geometry.h"
#include "geometry/discretisation_limit.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_3d_math.h"

using namespace tv::poly3d;

namespace {

inline std::size_t at(std::int32_t i) {
    return static_cast<std::size_t>(i);
}

}  // namespace

// The margins are developed distances from each end. A polyline of no
// length (or a non-finite one) has nothing to cut and is left as it is.
void t_polygone_3d::Racourcir(float p_margeDeb, float p_margeFin) {
    const std::int32_t n = Count();
    if (n < 2) return;
    float L = longueur_dev();
    if (!(L > 0.0f) || !std::isfinite(L)) return;
    const double quarterSpacing = double(L) / (n - 1) / 4.0;
    if (p_margeDeb > 1e-8f) {
        std::int32_t a = 0;
        const t_vect3 A = PointaRel(static_cast<float>(double(p_margeDeb) / L), L, a, false);
        std::vector<t_vect3> kept;
        kept.reserve(f_points.size() - at(a));
        kept.push_back(A);
        kept.insert(kept.end(), f_points.begin() + a + 1, f_points.end());
        if (kept.size() > 2 && dist(kept[1], kept[0]) < quarterSpacing) kept.erase(kept.begin() + 1);
        f_points = std::move(kept);
        L = longueur_dev();
    }
    if (p_margeFin > 1e-8f && L > 0.0f) {
        std::int32_t b = 0;
        const t_vect3 B = PointaRel(static_cast<float>((double(L) - p_margeFin) / L), L, b, false);
        f_points.resize(at(b) + 1);
        f_points.push_back(B);
        const std::size_t m = f_points.size();
        if (m > 2 && dist(f_points[m - 1], f_points[m - 2]) < quarterSpacing)
            f_points.erase(f_points.end() - 2);
    }
    invalider();
}

// p_nbSecs sections of equal developed length, corners ignored. Targets are
// accumulated in single precision; should they stop advancing (a step below
// the resolution of the running sum) the walk ends there instead of looping.
void t_polygone_3d::discretiserSansTenirCompteDesCoins(std::int32_t p_nbSecs) {
    const std::int32_t n = Count();
    if (n < 2 || p_nbSecs < 1 || p_nbSecs > tv::kMaxDiscretisationPoints) return;
    const std::vector<t_vect3> src = f_points;
    const float L = longueur_dev();
    if (!std::isfinite(L)) return;  // no step to walk by
    std::vector<t_vect3> out;
    out.reserve(at(p_nbSecs) + 1);
    if (std::fabs(L) < 1e-10f) {
        const D3 P0 = d3(src.front());
        const D3 step = (d3(src.back()) - P0) * (1.0 / p_nbSecs);
        for (std::int32_t k = 0; k < p_nbSecs; ++k) out.push_back(f3(P0 + step * k));
        out.push_back(src.back());
    } else {
        const float h = L / static_cast<float>(p_nbSecs);
        out.push_back(src.front());
        float a = h;
        float S = 0.0f;
        bool stalled = false;
        for (std::size_t i = 0; i + 1 < src.size() && !stalled; ++i) {
            const float e = static_cast<float>(dist(src[i], src[i + 1]));
            while (a <= S + e) {
                out.push_back(lerp(src[i], src[i + 1], e > 0.0f ? (double(a) - S) / e : 0.0));
                const float next = a + h;
                if (!(next > a)) {
                    stalled = true;
                    break;
                }
                a = next;
            }
            S += e;
        }
        if (dist2(src.back(), out.back()) > double(h) * h / 4.0) out.push_back(src.back());
    }
    f_points = std::move(out);
    invalider();
}

// One point per chord fraction, in the order given. The walk over the former
// points resumes where the previous target left it, so targets are expected
// in increasing order.
void t_polygone_3d::ReEchantillonerSuivantCorde(const t_liste_reels& p_repartition, bool p_ExtendOutOfCurve) {
    const std::int32_t n = Count();
    if (n < 2) return;
    const std::vector<t_vect3> src = f_points;
    const D3 P0 = d3(src.front());
    const D3 chord = d3(src.back()) - P0;
    const D3 u = unit(chord);
    const double C = norm(chord);
    std::vector<t_vect3> out;
    out.reserve(static_cast<std::size_t>(p_repartition.Count()));
    std::int32_t k = 1;
    double c = 0.0;
    for (const float r : p_repartition) {
        double g = C * r;
        if (!p_ExtendOutOfCurve) g = std::fmin(std::fmax(g, 0.0), C);
        double l = 0.0;
        for (;;) {
            l = std::fabs(dot(d3(src[at(k)]) - P0, u));
            if (l > g || k == n - 1) break;
            c = l;
            ++k;
        }
        double t = l - c < 1e-7 ? 1.0 : (g - c) / (l - c);
        if (!p_ExtendOutOfCurve && l < g) t = 1.0;
        out.push_back(lerp(src[at(k - 1)], src[at(k)], t));
    }
    f_points = std::move(out);
    invalider();
}

// p_nbPts points evenly spaced along the developed length into p_dest (which
// may be this polyline). One point asked gives the first point, none an
// empty polyline.
void t_polygone_3d::ReEchantillonerSuivantLongueurDev(std::int32_t p_nbPts, t_polygone_3d& p_dest) const {
    const std::vector<t_vect3> src = f_points;
    const std::size_t n = src.size();
    std::vector<t_vect3> out;
    if (n < 2 || p_nbPts <= 1) {
        if (n < 2)
            out = src;
        else if (p_nbPts == 1)
            out.push_back(src.front());
    } else {
        const double step = double(longueur_dev()) / (p_nbPts - 1);
        out.reserve(at(p_nbPts));
        std::size_t i = 0;
        double S = 0.0;
        for (std::int32_t k = 0; k < p_nbPts; ++k) {
            const double target = step * k;
            double e = dist(src[i], src[i + 1]);
            while (S + e < target && i + 1 < n - 1) {
                S += e;
                ++i;
                e = dist(src[i], src[i + 1]);
            }
            if (S + e >= target)
                out.push_back(lerp(src[i], src[i + 1], e > 0.0 ? (target - S) / e : 0.0));
            else
                out.push_back(src.back());  // past the last segment
        }
        if (out.size() > 1) out.back() = src.back();
    }
    p_dest.f_points = std::move(out);
    p_dest.invalider();
}

// A segment more than four times as long as a neighbour is halved, again and
// again, the table keeping a quarter of the squared length for each half.
// Segments of no length (duplicate points) are looked through to the next
// segment that has one, otherwise they would draw halvings until the lengths
// underflow; segments of non-finite length are left whole.
void t_polygone_3d::RajouterPointsSiNecessairePourRendreRepartitionPlusUniforme() {
    if (Count() < 2) return;
    constexpr double kAbsent = 1e10;
    auto isZeroLength = [](double sq) { return sq < tv::geom::kZeroSquared; };
    std::vector<t_vect3> pts = f_points;
    std::vector<double> sq(pts.size() - 1);
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) sq[i] = dist2(pts[i], pts[i + 1]);
    bool split = true;
    while (split) {
        split = false;
        // nextReal[i]: the squared length of the first segment from i on that
        // has a length (kAbsent when none).
        std::vector<double> nextReal(sq.size() + 1, kAbsent);
        for (std::size_t i = sq.size(); i-- > 0;) nextReal[i] = isZeroLength(sq[i]) ? nextReal[i + 1] : sq[i];
        std::vector<t_vect3> outPts{pts.front()};
        std::vector<double> outSq;
        outPts.reserve(pts.size());
        outSq.reserve(sq.size());
        double before = kAbsent;  // last scanned segment that has a length
        // Second halves waiting to be scanned, nearest on top.
        std::vector<std::pair<t_vect3, double>> pending;
        std::size_t nextOriginal = 0;  // index in sq of the next former segment
        while (!pending.empty() || nextOriginal < sq.size()) {
            t_vect3 end;
            double len2 = 0.0;
            if (!pending.empty()) {
                std::tie(end, len2) = pending.back();
                pending.pop_back();
            } else {
                end = pts[nextOriginal + 1];
                len2 = sq[nextOriginal];
                ++nextOriginal;
            }
            for (;;) {
                const double after = !pending.empty() && !isZeroLength(pending.back().second)
                                         ? pending.back().second
                                         : nextReal[nextOriginal];
                if (!std::isfinite(len2) || !(len2 > 16.0 * before || len2 > 16.0 * after)) break;
                pending.emplace_back(end, len2 / 4.0);
                end = f3((d3(outPts.back()) + d3(end)) * 0.5);
                len2 /= 4.0;
                split = true;
            }
            outPts.push_back(end);
            outSq.push_back(len2);
            if (!isZeroLength(len2)) before = len2;
        }
        pts = std::move(outPts);
        sq = std::move(outSq);
    }
    f_points = std::move(pts);
    invalider();
}
