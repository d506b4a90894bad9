// Small queries and edits of t_polygone_2d: closure and index ranges,
// characteristic points, start point of a closed polygon, positions along the
// developed length or the area, points at a distance, sides and frames.
#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/circles_spheres.h"
#include "foundation/single_precision.h"
#include "foundation/vector_geometry.h"
#include "geometry/cadre_operations.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_2d_math.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_lists.h"

namespace {

using tv::F;

using tv::dist2;
using tv::poly2d::Distance;
using tv::poly2d::Interpolate;

t_vect2 sub(const t_vect2& a, const t_vect2& b) {
    return {a[0] - b[0], a[1] - b[1]};
}

// StartOnCorner stops its search as soon as the best turn found reaches this angle in radians, so
// any corner at least this sharp near either end is taken without scanning the middle.
constexpr double kStartCornerAngle = 0.52359877559829887307;  // pi/6
// Used only in RetrouveCotesPoly as the upper bound, in radians, of the gentle turns that the
// advanced detection may flatten to zero.
constexpr double kTenDegrees = 0.17453292;

// Area of the trapezium between segment a b and the x axis, signed by x.
double TrapeziumArea(const t_vect2& a, const t_vect2& b) {
    // Example: a = (0, 1), b = (2, 3) gives 2 * 4 / 2 = 4; from b to a it gives -4. Summed around
    // a closed polygon, the terms cancel outside it and leave the signed enclosed area.
    return (static_cast<double>(b[0]) - a[0]) * (static_cast<double>(a[1]) + b[1]) / 2.0;
}

}  // namespace

// Squared distances are compared, so no square root is taken. Because the test is strict, a
// threshold of zero makes any polygon with two or more points open, even when its ends coincide.
bool t_polygone_2d::IsFerme(float p_seuil) const {
    if (f_points.size() < 2) return true;
    return dist2(f_points.front(), f_points.back()) < static_cast<double>(p_seuil) * p_seuil;
}

// Returns true when walking from p_i1 to p_i2 with IndiceSuivant is strictly shorter in length
// than walking with IndicePrecedent. A tie gives false, and negative or equal indices give true
// before any check.
bool t_polygone_2d::SensParcoursPlusCourtIsIndicesCroissant(std::int32_t p_i1, std::int32_t p_i2) const {
    if (p_i1 < 0 || p_i2 < 0 || p_i1 == p_i2) return true;
    verifier_indice(p_i1);
    verifier_indice(p_i2);
    // Sums segment lengths from p_i1 toward p_i2, with before choosing IndiceSuivant. The step
    // count is capped at Count().
    const auto walk = [&](bool before) {
        double l = 0.0;
        std::int32_t k = p_i1;
        // At most one turn: an index the walk never reaches ends it.
        for (std::int32_t pas = 0; pas < Count() && k != p_i2; ++pas) {
            const std::int32_t s = before ? IndiceSuivant(k, true, true) : IndicePrecedent(k, true, true);
            l += Distance(f_points[static_cast<std::size_t>(k)], f_points[static_cast<std::size_t>(s)]);
            k = s;
        }
        return l;
    };
    return walk(false) > walk(true);
}

// Forward, the range is inclusive and wraps past the end when p_i2 < p_i1: i1 = 5, i2 = 2 accepts
// 5, 6, …, 0, 1, 2. Backward, the same bounds are walked the other way. With i1 = 2, i2 = 5 it
// accepts everything outside the open interval (2, 5), ends included. No upper bound from Count()
// is applied.
bool t_polygone_2d::IsEntreIndice(std::int32_t p_indice, std::int32_t p_i1, std::int32_t p_i2,
                                  bool p_sensParcours) {
    if (p_sensParcours) {
        if (p_i2 >= p_i1) return p_i1 <= p_indice && p_indice <= p_i2;
        return p_indice >= p_i1 || p_indice <= p_i2;
    }
    if (p_i2 >= p_i1) return !(p_i1 < p_indice && p_indice < p_i2);
    return p_i2 <= p_indice && p_indice <= p_i1;
}

// Returns the interior point farthest from the chord joining the first and last points; the two
// endpoints are never candidates. If the chord has zero length, as on a closed polygon, every
// distance is zero and 0 is returned.
std::int32_t t_polygone_2d::iPointCreuxMax() const {
    const std::int32_t n = Count();
    if (n <= 2) return 0;
    const t_vect2 c = VectCorde();
    std::int32_t best = 0;
    double bestD = 0.0;
    for (std::int32_t i = 1; i <= n - 2; ++i) {
        const t_vect2 v = sub(f_points[static_cast<std::size_t>(i)], f_points[0]);
        // The cross product chord × (point − first) equals the point's distance to the chord times
        // the chord length. Ranking by it needs no normalisation.
        const double d = std::fabs(static_cast<double>(c[0]) * v[1] - static_cast<double>(c[1]) * v[0]);
        if (d > bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

// Ranks points by absolute y, and ties keep the earlier index. Fewer than three points return 0
// without a search.
std::int32_t t_polygone_2d::iPointYMax() const {
    if (f_points.size() < 3) return 0;
    std::int32_t best = 0;
    float bestY = std::fabs(f_points[0][1]);
    for (std::size_t i = 1; i < f_points.size(); ++i) {
        if (std::fabs(f_points[i][1]) > bestY) {
            bestY = std::fabs(f_points[i][1]);
            best = static_cast<std::int32_t>(i);
        }
    }
    return best;
}

t_vect2 t_polygone_2d::VectCorde() const {
    // Fallback unit direction along x when there is no chord to take.
    if (f_points.size() < 2) return {1.0f, 0.0f};
    return sub(f_points.back(), f_points.front());
}

t_vect2 t_polygone_2d::VectCordeNorme() const {
    t_vect2 c = VectCorde();
    normaliser_2d(c);
    return c;
}

// Approximates length and width in two passes. F is the point farthest from the barycentre, and G
// is the point farthest from F. dim1 is |FG|. dim2 is the spread of all points across the
// perpendicular to FG. The std::max calls clamp any negative index result to 0.
void t_polygone_2d::GetDimensionsMax(float& pv_dim1, float& pv_dim2) const {
    pv_dim1 = 0.0f;
    pv_dim2 = 0.0f;
    if (f_points.size() < 2) return;
    const t_vect2 B = BaryPoints();
    const std::int32_t iF = std::max(0, trouveIndicePointPlusLoin(B));
    const t_vect2 Fp = f_points[static_cast<std::size_t>(iF)];
    const std::int32_t iG = std::max(0, trouveIndicePointPlusLoin(Fp));
    t_vect2 u = sub(f_points[static_cast<std::size_t>(iG)], Fp);
    // The value returned by normaliser_2d becomes dim1, and u is used afterwards as the unit
    // direction.
    pv_dim1 = normaliser_2d(u);
    const t_vect2 n = perpendiculaire_2d(u, true);
    // Starting both bounds at zero is exact, because Fp is itself a point and projects to 0.
    double sMin = 0.0, sMax = 0.0;
    for (const t_vect2& p : f_points) {
        const double s = static_cast<double>(n[0]) * (static_cast<double>(p[0]) - Fp[0]) +
                         static_cast<double>(n[1]) * (static_cast<double>(p[1]) - Fp[1]);
        sMin = std::min(sMin, s);
        sMax = std::max(sMax, s);
    }
    pv_dim2 = F(sMax - sMin);
}

// Expects a closed polygon whose last point duplicates the first. An index of n - 1, that
// duplicate, leaves the order unchanged. Example: A B C D A with index 2 becomes A B C D, then C D
// A B, then C D A B C.
void t_polygone_2d::StartPolyFermeAtIndice(std::int32_t p_indice) {
    verifier_indice(p_indice);
    const std::int32_t n = Count();
    if (p_indice >= n - 1) return;
    // Drop the closing duplicate, rotate, close again on the new first point.
    f_points.pop_back();
    std::rotate(f_points.begin(), f_points.begin() + p_indice, f_points.end());
    invalider();
    fermer(-1.0f);
}

// Measures the absolute turn at p_k. Each neighbour is searched past points lying within 1e-8
// squared distance of the previous one, for at most eight steps, so duplicated vertices do not
// produce a zero-length edge. The best values are replaced only by a strictly larger turn.
void t_polygone_2d::evaluer_coin_depart(std::int32_t p_k, float& pv_bestAngle, std::int32_t& pv_best) const {
    constexpr double kCoincident2 = 1e-8;
    constexpr int kPasMax = 8;
    const auto neighbour = [&](bool before) {
        std::int32_t prec = p_k;
        std::int32_t j = before ? IndiceSuivant(p_k, true, true) : IndicePrecedent(p_k, true, true);
        for (int pas = 0; pas < kPasMax && dist2(f_points[static_cast<std::size_t>(j)],
                                                 f_points[static_cast<std::size_t>(prec)]) < kCoincident2;
             ++pas) {
            prec = j;
            j = before ? IndiceSuivant(j, true, true) : IndicePrecedent(j, true, true);
        }
        return j;
    };
    const t_vect2 P = f_points[static_cast<std::size_t>(p_k)];
    const t_vect2 following = f_points[static_cast<std::size_t>(neighbour(true))];
    const t_vect2 previous = f_points[static_cast<std::size_t>(neighbour(false))];
    // The turn is taken between the incoming edge previous→P and the outgoing edge P→following.
    // The absolute value makes left and right turns rank alike.
    const float tour = std::fabs(angle_signe_2d(sub(P, previous), sub(following, P)));
    if (tour > pv_bestAngle) {
        pv_bestAngle = tour;
        pv_best = p_k;
    }
}

// Scans inward from both ends at once: with n = 10 it tests 0, 9, 1, 8, …, 5, 4. It keeps the
// sharpest turn seen and stops early once that turn reaches pi/6. With no turn above zero, the
// start stays at index 0.
void t_polygone_2d::StartOnCorner() {
    const std::int32_t n = Count();
    if (n < 2) return;
    float bestAngle = 0.0f;
    std::int32_t optimum = 0;
    const std::int32_t to = std::min(n / 2 + 1, n);
    for (std::int32_t i = 0; i < to && bestAngle < kStartCornerAngle; ++i) {
        evaluer_coin_depart(i, bestAngle, optimum);
        evaluer_coin_depart(n - 1 - i, bestAngle, optimum);
    }
    StartPolyFermeAtIndice(optimum);
}

// The position is the developed length up to the start of the nearest segment, plus the straight
// distance from that start to p_point. A point off the line therefore adds its offset. The cached
// cumulative lengths are used only when their count matches the point count; otherwise they are
// summed afresh.
float t_polygone_2d::PositionLongueurDevPoint(const t_vect2& p_point) const {
    const std::int32_t k = trouveIndiceDepSegmentPlusProche(p_point);
    if (k < 0) return 0.0f;
    double before = 0.0;
    if (f_longueursDevAuxPoints && f_longueursDevAuxPoints->Count() == Count())
        before = f_longueursDevAuxPoints->At(k);
    else
        for (std::int32_t i = 0; i < k; ++i)
            before +=
                Distance(f_points[static_cast<std::size_t>(i)], f_points[static_cast<std::size_t>(i + 1)]);
    return F(before + Distance(p_point, f_points[static_cast<std::size_t>(k)]));
}

// Walks the segments, adding up their lengths. Example: (0,0), (3,0), (3,4) with p_pos = 5 passes
// the first segment (sum 3), then takes t = (5 − 3) / 4 = 0.5 on the second, giving (3, 2) with
// index 1. A position past the total length gives the last point with index n − 1.
t_vect2 t_polygone_2d::PointaAbs(float p_pos, std::int32_t& p_indicePointAvt) const {
    const std::int32_t n = Count();
    if (n < 2) {
        // Too few points for a segment: the lone point, or the origin.
        p_indicePointAvt = n - 1;
        return n == 1 ? f_points[0] : t_vect2{0.0f, 0.0f};
    }
    double somme = 0.0;
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        const t_vect2& A = f_points[static_cast<std::size_t>(i)];
        const t_vect2& B = f_points[static_cast<std::size_t>(i + 1)];
        const double a = Distance(A, B);
        if (p_pos <= somme + a) {
            p_indicePointAvt = i;
            // A zero-length segment returns its start, which avoids dividing by zero.
            return a > 0.0 ? Interpolate(A, B, (p_pos - somme) / a) : A;
        }
        somme += a;
    }
    p_indicePointAvt = n - 1;
    return f_points.back();
}

// Sum of trapezia down to the x axis. For a closed polygon this is its signed area, and the sign
// follows the direction of travel.
float t_polygone_2d::SurfaceOrigine() const {
    double s = 0.0;
    for (std::size_t i = 1; i < f_points.size(); ++i) s += TrapeziumArea(f_points[i - 1], f_points[i]);
    return F(s);
}

// Incremental search. The caller passes the segment to start from and the area before it, and gets
// both back updated, so later calls with larger targets resume there. If the loop never runs,
// because the index is already n − 1, the origin is returned and the outputs are left unchanged.
t_vect2 t_polygone_2d::PointASurf(float p_Surf, std::int32_t& p_indicePtAvt, float& p_SurfAv) const {
    const std::int32_t n = Count();
    if (n < 2) return {0.0f, 0.0f};
    verifier_indice(p_indicePtAvt);
    t_vect2 result{0.0f, 0.0f};
    double before = p_SurfAv;
    for (std::int32_t i = p_indicePtAvt; i + 1 < n; ++i) {
        const t_vect2& A = f_points[static_cast<std::size_t>(i)];
        const t_vect2& B = f_points[static_cast<std::size_t>(i + 1)];
        const double area = TrapeziumArea(A, B);
        p_indicePtAvt = i;
        p_SurfAv = F(before);
        result = B;
        // The comparison is strict, so a target lying exactly on a cumulative boundary moves on to
        // the next segment.
        if (before + area > p_Surf) {
            const double dx = static_cast<double>(B[0]) - A[0];
            // A vertical segment adds no area, so its start is returned.
            if (dx == 0.0) return A;
            const double m = (static_cast<double>(B[1]) - A[1]) / dx;
            const double reste = p_Surf - before;
            if (m == 0.0) {
                // Flat segment: the area grows linearly with x.
                if (A[1] == 0.0f) return B;
                return {F(A[0] + reste / A[1]), A[1]};
            }
            float t1 = 0.0f, t2 = 0.0f;
            // Over an x offset t, the area is A.y·t + m·t²/2, hence the equation m/2·t² + A.y·t −
            // reste = 0. Example: A = (0,1), B = (2,3), reste = 1.5 gives roots 1 and −3; t = 1
            // yields (1, 2).
            if (!racines_trinome(t1, t2, F(m / 2.0), A[1], F(-reste))) return B;
            const double t = (t1 >= 0.0f && t1 < dx) ? t1 : t2;
            return {F(A[0] + t), F(A[1] + m * t)};
        }
        before += area;
    }
    return result;
}

// Tests the neighbours in turn, not the start point itself. Returns the first index at least
// p_distMin away, or −1 after coming back to the start.
std::int32_t t_polygone_2d::trouveIndicePtDistantPt(std::int32_t p_indiceStart, const t_vect2& p_pointRef,
                                                    float p_distMin, bool p_sens) const {
    verifier_indice(p_indiceStart);
    const double threshold2 = static_cast<double>(p_distMin) * p_distMin;
    std::int32_t k = p_indiceStart;
    for (std::int32_t pas = 0; pas < Count(); ++pas) {
        k = p_sens ? IndiceSuivant(k, false, true) : IndicePrecedent(k, false, true);
        if (dist2(f_points[static_cast<std::size_t>(k)], p_pointRef) >= threshold2) return k;
        if (k == p_indiceStart) break;
    }
    return -1;
}

// Walks without wrapping until the developed length reaches p_distMin. If the polygon runs out
// first, the end index is returned with no failure signal. A p_distMin of zero or less returns the
// start.
std::int32_t t_polygone_2d::trouveIndicePtDistantPtEnLongueurDev(std::int32_t p_indiceStart, float p_distMin,
                                                                 bool p_sens) const {
    if (f_points.empty()) return -1;
    verifier_indice(p_indiceStart);
    double l = 0.0;
    std::int32_t k = p_indiceStart;
    const std::int32_t pas = p_sens ? 1 : -1;
    while (l < p_distMin) {
        const std::int32_t s = k + pas;
        if (s < 0 || s >= Count()) break;
        l += Distance(f_points[static_cast<std::size_t>(k)], f_points[static_cast<std::size_t>(s)]);
        k = s;
    }
    return k;
}

// p_polyTropCourt stays true unless a point is found. An open polygon stops at its end and returns
// that point. A closed one wraps once to the other end, then stops at the second end reached.
t_vect2 t_polygone_2d::trouvePtDistantPtEnLongueurDev(std::int32_t p_indiceStart, float p_dist,
                                                      bool p_polyOuvert, bool p_sens,
                                                      bool& p_polyTropCourt) const {
    p_polyTropCourt = true;
    if (f_points.empty()) return {0.0f, 0.0f};
    verifier_indice(p_indiceStart);
    const std::int32_t n = Count();
    std::int32_t k = p_indiceStart;
    if (p_dist <= 0.0f) {
        p_polyTropCourt = false;
        return f_points[static_cast<std::size_t>(k)];
    }
    double l = 0.0;
    int endsPassed = 0;
    // Bounded: each end is passed at most twice, so at most about 3 n steps.
    while (true) {
        std::int32_t s = k + (p_sens ? 1 : -1);
        if (s < 0 || s >= n) {
            ++endsPassed;
            if (p_polyOuvert || endsPassed >= 2) break;
            s = s < 0 ? n - 1 : 0;
        }
        const t_vect2& A = f_points[static_cast<std::size_t>(k)];
        const t_vect2& B = f_points[static_cast<std::size_t>(s)];
        const double a = Distance(A, B);
        // The a > 0 test skips zero-length segments, such as the one from the closing duplicate to
        // index 0 after a wrap, so the interpolation never divides by zero.
        if (l + a >= p_dist && a > 0.0) {
            p_polyTropCourt = false;
            return Interpolate(A, B, (p_dist - l) / a);
        }
        l += a;
        k = s;
    }
    return f_points[static_cast<std::size_t>(k)];
}

// Corners are vertices whose turn exceeds the threshold, optionally limited to the p_nbCote
// strongest. Each run between consecutive corners becomes one side, whose polygon and indices are
// appended. Without usable corners, the whole polygon becomes a single side.
void t_polygone_2d::RetrouveCotesPoly(t_liste_polygone_2d& p_poly_cotes, std::int32_t p_nbCote,
                                      float p_seuilAngleDeg, bool p_advancedDetection,
                                      t_liste_liste_indice* p_liste_indices) const {
    const std::int32_t n = Count();
    const auto add_side = [&](const std::vector<std::int32_t>& indices) {
        auto side = std::make_unique<t_polygone_2d>();
        side->reserver(static_cast<std::int32_t>(indices.size()));
        auto list = std::make_unique<t_liste_indice>();
        for (std::int32_t i : indices) {
            side->Ajouter(f_points[static_cast<std::size_t>(i)]);
            list->Append(i);
        }
        p_poly_cotes.Ajouter(std::move(side));
        if (p_liste_indices) p_liste_indices->ajouter(std::move(list));
    };

    bool closed = false;
    if (n >= 2) {
        const t_cadre c = cadre(true);
        // Closure is judged relative to the bounding box: the ends must lie within 1/100000 of its
        // larger dimension.
        closed = Distance(f_points.front(), f_points.back()) < std::max(c.largeur, c.hauteur) / 100000.0;
    }
    const double threshold = p_seuilAngleDeg * tv::geom::kPi / 180.0;

    std::vector<std::pair<std::int32_t, float>> tours;
    for (std::int32_t e = closed ? 0 : 1; e <= n - 2; ++e) {
        // For a closed polygon, vertex 0 takes n − 2 as its previous point, because n − 1
        // duplicates it.
        const t_vect2 prec = f_points[static_cast<std::size_t>(e == 0 ? n - 2 : e - 1)];
        const t_vect2 P = f_points[static_cast<std::size_t>(e)];
        const t_vect2 suiv = f_points[static_cast<std::size_t>(e + 1)];
        tours.emplace_back(e, angle_signe_2d(sub(P, prec), sub(suiv, P)));
    }
    if (p_advancedDetection && tours.size() >= 3) {
        // A gentle turn close to its neighbours' belongs to an even curve.
        float previous = tours[0].second;
        for (std::size_t j = 1; j + 1 < tours.size(); ++j) {
            const float t = tours[j].second;
            const double a = std::fabs(t);
            if (!(a > threshold)) continue;
            // Only turns between the threshold and ten degrees are candidates. Such a turn is
            // zeroed unless it differs by more than the threshold from both the last turn above
            // the threshold and the next turn.
            if (a <= kTenDegrees) {
                const float following = tours[j + 1].second;
                if (!(std::fabs(static_cast<double>(t) - previous) > threshold) ||
                    !(std::fabs(static_cast<double>(t) - following) > threshold))
                    tours[j].second = 0.0f;
            }
            previous = t;
        }
    }
    for (auto& t : tours) t.second = std::fabs(t.second);
    // Endpoints of an open polygon get a turn of pi, so they outrank every other vertex in the
    // p_nbCote cut.
    if (!closed && n >= 1) {
        tours.emplace_back(0, F(tv::geom::kPi));
        tours.emplace_back(n - 1, F(tv::geom::kPi));
    }
    if (p_nbCote > 0) {
        // The stable sort ranks by turn and keeps index order among ties. The list is then
        // re-sorted by index to restore the walking order.
        std::stable_sort(tours.begin(), tours.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        if (tours.size() > static_cast<std::size_t>(p_nbCote))
            tours.resize(static_cast<std::size_t>(p_nbCote));
    }
    std::stable_sort(tours.begin(), tours.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::int32_t> corners;
    for (const auto& t : tours)
        if (t.second > threshold) corners.push_back(t.first);

    // An open polygon whose only corners are its two endpoints falls through to the single-side
    // case.
    if (!corners.empty() && (closed || corners.size() > 2)) {
        const std::size_t sideCount = closed ? corners.size() : corners.size() - 1;
        for (std::size_t c = 0; c < sideCount; ++c) {
            const std::int32_t from = corners[c];
            // For a closed polygon the last side wraps from the last corner back to the first. For
            // example, corners 0, 3 and 6 give the sides 0→3, 3→6 and 6→0.
            const std::int32_t to = corners[(c + 1) % corners.size()];
            std::vector<std::int32_t> indices{from};
            std::int32_t k = from;
            // Closed: step past the closing duplicate from n - 2 to 0.
            for (std::int32_t pas = 0; pas < n && k != to; ++pas) {
                k = closed ? IndiceSuivant(k, true, true) : k + 1;
                indices.push_back(k);
            }
            add_side(indices);
        }
        return;
    }
    std::vector<std::int32_t> all(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) all[static_cast<std::size_t>(i)] = i;
    add_side(all);
}

// Finds the segment whose direction is closest to p_dir, ignoring orientation: a segment pointing
// against p_dir is reversed before its angle is measured. Fewer than two points return 0.
std::int32_t t_polygone_2d::IndiceCoteParallele(const t_vect2& p_dir) const {
    std::int32_t best = 0;
    double bestA = 1e10;
    for (std::size_t i = 0; i + 1 < f_points.size(); ++i) {
        t_vect2 d = sub(f_points[i + 1], f_points[i]);
        if (produit_scalaire_2d(d, p_dir) < 0.0f) d = {-d[0], -d[1]};
        const double a = std::fabs(angle_signe_2d(d, p_dir));
        if (a < bestA) {
            bestA = a;
            best = static_cast<std::int32_t>(i);
        }
    }
    return best;
}

void t_polygone_2d::UpdateCadre(t_cadre& pv_cadre) const {
    // Grows the caller's frame so that it also covers this polygon's frame.
    agrandir_cadre(pv_cadre, cadre(true));
}

// Keeps x and y and drops z, then calls invalider after the points change, as
// StartPolyFermeAtIndice does.
void t_polygone_2d::CopyFromPoly3D(const t_polygone_3d& p_poly3D) {
    f_points.clear();
    f_points.reserve(static_cast<std::size_t>(p_poly3D.Count()));
    for (const t_vect3& p : p_poly3D.points()) f_points.push_back({p[0], p[1]});
    invalider();
}
