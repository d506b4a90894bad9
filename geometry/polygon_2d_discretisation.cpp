// Resampling laws of t_polygone_2d (maximum length, angle, fixed step,
// section count, length law, curvature radius, sag, corners kept) and the
// point-count reductions. Each builds the new point vector and replaces the
// old one once, then calls invalider.
#include <algorithm>
#include <cmath>
#include <queue>
#include <utility>
#include <vector>

#include "foundation/circles_spheres.h"
#include "foundation/vector_geometry.h"
#include "geometry/discretisation_limit.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_2d_math.h"

using tv::poly2d::Difference;
using tv::poly2d::dist2;
using tv::poly2d::Distance;
using tv::poly2d::F;
using tv::poly2d::Interpolate;

namespace {

// A positive, finite step or length; anything else leaves the polyline as it is.
bool IsPositiveFinite(float v) {
    return v > 0.0f && std::isfinite(v);
}

// Every segment has a finite length. A polyline with an infinite or
// undefined coordinate cannot be shared into steps and is left as it is.
bool AllLengthsFinite(const std::vector<t_vect2>& pts) {
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        if (!std::isfinite(Distance(pts[i], pts[i + 1]))) return false;
    return true;
}

// More steps of p_pas along the whole polyline than a discretisation may make.
bool TooManySteps(const std::vector<t_vect2>& pts, float p_pas) {
    double L = 0.0;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) L += Distance(pts[i], pts[i + 1]);
    return L / p_pas > tv::kMaxDiscretisationPoints;
}

// More sections asked for than a discretisation may make.
bool TooManySections(std::int32_t p_nbSecs) {
    return p_nbSecs > tv::kMaxDiscretisationPoints;
}

// The point at distance d from a along the unit direction of a b.
t_vect2 PointAlong(const t_vect2& a, const t_vect2& b, double d, double lgSegment) {
    if (lgSegment <= 0.0) return a;
    return Interpolate(a, b, d / lgSegment);
}

// Turning angle at position j of a sequence seen through `at`, with the
// nearest non-coincident neighbours and no wrapping (0 at the ends), as
// AngleAuPoint(j, false, false).
template <class At>
float SequenceAngle(At at, std::size_t taille, std::size_t j) {
    const t_vect2 P = at(j);
    t_vect2 a = P, c = P;
    for (std::size_t k = j; k-- > 0;)
        if (dist2(at(k), P) >= tv::poly2d::kCoincidentSquared) {
            a = at(k);
            break;
        }
    for (std::size_t k = j + 1; k < taille; ++k)
        if (dist2(at(k), P) >= tv::poly2d::kCoincidentSquared) {
            c = at(k);
            break;
        }
    return angle_au_point_2d(a, P, c);
}

}  // namespace

double tv::PointsAddedByMaxLength(const std::vector<t_vect2>& pts, float p_longueur_max) {
    const double max2 = static_cast<double>(p_longueur_max) * p_longueur_max;
    double added = 0.0;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        if (dist2(pts[i], pts[i + 1]) > max2)
            added += std::nearbyint(Distance(pts[i], pts[i + 1]) / p_longueur_max);
    return added;
}

void t_polygone_2d::discretiser(float p_longueur_max) {
    if (f_points.size() < 2 || !IsPositiveFinite(p_longueur_max) || !AllLengthsFinite(f_points)) return;
    const double added = tv::PointsAddedByMaxLength(f_points, p_longueur_max);
    if (!(added <= tv::kMaxDiscretisationPoints)) return;
    const double max2 = static_cast<double>(p_longueur_max) * p_longueur_max;
    std::vector<t_vect2> result;
    result.reserve(f_points.size() + static_cast<std::size_t>(added));
    for (std::size_t i = 0; i + 1 < f_points.size(); ++i) {
        const t_vect2& A = f_points[i];
        const t_vect2& B = f_points[i + 1];
        result.push_back(A);
        if (dist2(A, B) > max2) {
            const double k = std::nearbyint(Distance(A, B) / p_longueur_max);
            for (double j = 1; j <= k; ++j) result.push_back(Interpolate(A, B, j / (k + 1)));
        }
    }
    result.push_back(f_points.back());
    f_points.swap(result);
    invalider();
}

void t_polygone_2d::discretiserAngle(float p_angleMax) {
    const std::size_t n = f_points.size();
    if (n < 3) return;
    std::vector<t_vect2> result{f_points[0]};
    t_vect2 d = Difference(f_points[1], f_points[0]);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (i == n - 2) {
            result.push_back(f_points[n - 1]);
            break;
        }
        const t_vect2 s = Difference(f_points[i + 1], f_points[i]);
        if (std::fabs(angle_signe_2d(d, s)) > p_angleMax) {
            d = Difference(f_points[i], result.back());
            result.push_back(f_points[i]);
        }
    }
    f_points.swap(result);
    invalider();
}

void t_polygone_2d::discretiserSansTenirCompteDesCoinsParPas(float p_pas) {
    if (f_points.empty() || !IsPositiveFinite(p_pas) || !AllLengthsFinite(f_points) ||
        TooManySteps(f_points, p_pas))
        return;
    const std::vector<t_vect2> copy = f_points;
    std::vector<t_vect2> result{copy[0]};
    double t = p_pas;
    double L0 = 0.0;
    for (std::size_t i = 0; i + 1 < copy.size(); ++i) {
        const double a = Distance(copy[i], copy[i + 1]);
        const double L1 = L0 + a;
        for (; t <= L1; t += p_pas) result.push_back(PointAlong(copy[i], copy[i + 1], t - L0, a));
        L0 = L1;
    }
    if (copy.size() > 1 && result.size() == 1) result.push_back(copy.back());
    // The polyline ends exactly at its old end: a last sample within half a
    // step of it is moved there, a farther one is followed by it.
    if (dist2(result.back(), copy.back()) > static_cast<double>(p_pas) * p_pas / 4.0)
        result.push_back(copy.back());
    else if (result.size() > 1 && copy.size() > 1)
        result.back() = copy.back();
    f_points.swap(result);
    invalider();
}

void t_polygone_2d::discretiserSansTenirCompteDesCoins(std::int32_t p_nbSecs) {
    if (f_points.size() < 2 || p_nbSecs <= 0 || TooManySections(p_nbSecs) || !AllLengthsFinite(f_points))
        return;
    const double L = longueur_dev();
    if (std::fabs(L) >= 1e-10) {
        discretiserSansTenirCompteDesCoinsParPas(F(L / p_nbSecs));
        return;
    }
    // No length to share: p_nbSecs + 1 points on the (tiny) chord.
    const t_vect2 premier = f_points.front(), last = f_points.back();
    const t_vect2 offset = Interpolate(premier, last, 1.0 / p_nbSecs);
    std::vector<t_vect2> result{premier};
    for (std::int32_t i = 1; i < p_nbSecs; ++i) result.push_back(offset);
    result.push_back(last);
    f_points.swap(result);
    invalider();
}

void t_polygone_2d::discretiserEnConservantCoins(float p_longueur_max, float p_seuilAngleCoinRd) {
    if (f_points.size() < 2 || !IsPositiveFinite(p_longueur_max) || !AllLengthsFinite(f_points) ||
        TooManySteps(f_points, p_longueur_max))
        return;
    const t_cadre c = cadre(true);
    const float tolerance =
        F(std::sqrt(static_cast<double>(c.largeur) * c.largeur + static_cast<double>(c.hauteur) * c.hauteur) /
          1000000.0);
    const bool closed = IsFerme(tolerance);
    if (closed) StartPolyFermeAtIndice(trouveIndicePointAnglePlusImportant(true));

    t_liste_indice corners;
    RechercherCoinsPoly(nullptr, &corners, p_seuilAngleCoinRd, closed, false, nullptr);
    std::vector<std::int32_t> bounds{0};
    for (std::int32_t k = 0; k < corners.Count(); ++k) bounds.push_back(corners.At(k));
    bounds.push_back(Count() - 1);

    t_polygone_2d outcome;
    for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
        if (bounds[k] == bounds[k + 1]) continue;
        std::unique_ptr<t_polygone_2d> piece = fragment(bounds[k], bounds[k + 1], false, true);
        piece->discretiserSansTenirCompteDesCoinsParPas(p_longueur_max);
        const auto& pts = piece->points();
        for (std::size_t j = outcome.Count() == 0 ? 0 : 1; j < pts.size(); ++j)
            outcome.f_points.push_back(pts[j]);
    }
    transfererFrom(outcome);
    invalider();
}

void t_polygone_2d::discretiserSansTenirCompteDesCoinsMethodeLoiRepartitionLDev(const t_liste_reels& p_loi) {
    retirer_doublons_consecutif(1e-6f, false, false);
    if (f_points.size() < 2 || !AllLengthsFinite(f_points)) return;
    const double L = longueur_dev();
    const std::vector<t_vect2> copy = f_points;
    std::vector<t_vect2> result{copy[0]};
    double cible = 0.0;
    std::size_t seg = 0;
    double startSeg = 0.0;
    for (std::int32_t k = 0; k < p_loi.Count(); ++k) {
        cible += L * p_loi.At(k);
        // Beyond the last point the last segment is extended.
        while (seg + 2 < copy.size() && startSeg + Distance(copy[seg], copy[seg + 1]) < cible) {
            startSeg += Distance(copy[seg], copy[seg + 1]);
            ++seg;
        }
        result.push_back(
            PointAlong(copy[seg], copy[seg + 1], cible - startSeg, Distance(copy[seg], copy[seg + 1])));
    }
    if (result.size() > 1) result.back() = copy.back();
    f_points.swap(result);
    invalider();
}

namespace {

// Brings the points to p_cible by removing, among the interior points, the
// one that `premier` orders first, rescoring the neighbours after each
// removal. `measure(a, p, c)` scores p between its neighbours a and c.
template <class Mesure, class Premier>
std::vector<t_vect2> reduce_by_score(const std::vector<t_vect2>& pts, std::size_t p_cible, Mesure measure,
                                     Premier premier) {
    const std::size_t n = pts.size();
    std::vector<std::int32_t> prec(n), suiv(n);
    std::vector<float> score(n, 0.0f);
    std::vector<bool> alive(n, true);
    for (std::size_t i = 0; i < n; ++i) {
        prec[i] = static_cast<std::int32_t>(i) - 1;
        suiv[i] = static_cast<std::int32_t>(i) + 1;
    }
    using Entry = std::pair<float, std::int32_t>;
    // The heap's top is the entry `premier` chooses, ties to the lower index.
    const auto after = [&](const Entry& a, const Entry& b) {
        if (premier(a.first, b.first)) return false;
        if (premier(b.first, a.first)) return true;
        return a.second > b.second;
    };
    std::priority_queue<Entry, std::vector<Entry>, decltype(after)> heap(after);
    const auto note = [&](std::int32_t i) {
        score[static_cast<std::size_t>(i)] =
            measure(pts[static_cast<std::size_t>(prec[static_cast<std::size_t>(i)])],
                    pts[static_cast<std::size_t>(i)],
                    pts[static_cast<std::size_t>(suiv[static_cast<std::size_t>(i)])]);
        heap.emplace(score[static_cast<std::size_t>(i)], i);
    };
    for (std::size_t i = 1; i + 1 < n; ++i) note(static_cast<std::int32_t>(i));
    std::size_t remaining = n;
    while (remaining > p_cible && !heap.empty()) {
        const auto [s, i] = heap.top();
        heap.pop();
        // Stale entries (removed points, scores since recomputed) are skipped.
        if (!alive[static_cast<std::size_t>(i)] || s != score[static_cast<std::size_t>(i)]) continue;
        alive[static_cast<std::size_t>(i)] = false;
        --remaining;
        const std::int32_t a = prec[static_cast<std::size_t>(i)], c = suiv[static_cast<std::size_t>(i)];
        suiv[static_cast<std::size_t>(a)] = c;
        prec[static_cast<std::size_t>(c)] = a;
        if (a > 0) note(a);
        if (static_cast<std::size_t>(c) + 1 < n) note(c);
    }
    std::vector<t_vect2> result;
    result.reserve(remaining);
    for (std::size_t i = 0; i < n; ++i)
        if (alive[i]) result.push_back(pts[i]);
    return result;
}

// Drops consecutive duplicates, then halves the longest segment until the
// polyline has p_cible points. False when there is nothing more to do: fewer
// than two points are left, or no segment has a length to split.
bool FillWithMidpoints(t_polygone_2d& p_poly, std::size_t p_cible) {
    p_poly.retirer_doublons_consecutif(1e-6f, false, false);
    if (p_poly.Count() < 2) return false;
    while (static_cast<std::size_t>(p_poly.Count()) < p_cible) {
        const std::int32_t i = p_poly.trouveIndiceDepSegmentPlusLong();
        if (i < 0) return false;
        const std::vector<t_vect2>& pts = p_poly.points();
        p_poly.inserer(
            tv::poly2d::Midpoint(pts[static_cast<std::size_t>(i)], pts[static_cast<std::size_t>(i + 1)]),
            i + 1);
    }
    return true;
}

}  // namespace

void t_polygone_2d::discretiserSansTenirCompteDesCoinsMethodeRayonCourbure(std::int32_t p_nbSecs) {
    if (f_points.size() < 2 || p_nbSecs <= 0 || TooManySections(p_nbSecs)) return;
    const std::size_t cible = static_cast<std::size_t>(p_nbSecs) + 1;
    if (!FillWithMidpoints(*this, cible) || f_points.size() == cible) return;
    // The largest radius is the flattest point; three points in a line have
    // no circle and go first.
    auto result = reduce_by_score(
        f_points, cible,
        [](const t_vect2& a, const t_vect2& p, const t_vect2& c) {
            const float r = std::fabs(rayon_cercle_3_points_2d(a, p, c));
            return std::isnan(r) ? HUGE_VALF : r;
        },
        [](float x, float y) { return x > y; });
    f_points.swap(result);
    invalider();
}

void t_polygone_2d::discretiserSansTenirCompteDesCoinsMethodeFleche(std::int32_t p_nbSecs,
                                                                    bool p_calculFlechesRelatives) {
    if (f_points.size() < 2 || p_nbSecs <= 0 || TooManySections(p_nbSecs)) return;
    const std::size_t cible = static_cast<std::size_t>(p_nbSecs) + 1;
    if (!FillWithMidpoints(*this, cible) || f_points.size() == cible) return;
    auto result = reduce_by_score(
        f_points, cible,
        [p_calculFlechesRelatives](const t_vect2& a, const t_vect2& p, const t_vect2& c) {
            const double base = Distance(a, c);
            // Neighbours in one place: the sag is the distance to that place.
            const double arrow = base < 1e-10
                                     ? Distance(a, p)
                                     : Distance(p, projete_point_sur_droite_2d(p, a, Difference(c, a)));
            if (!p_calculFlechesRelatives) return F(arrow);
            return base < 1e-10 ? HUGE_VALF : F(arrow / base);
        },
        [](float x, float y) { return x < y; });
    f_points.swap(result);
    invalider();
}

void t_polygone_2d::OptimiserNombrePts(float p_seuilDistance, float p_seuilAngle,
                                       t_liste_reels* p_liste_angle, bool /*p_UsePtDistanceCriteria*/) {
    if (f_points.size() < 3) return;
    const double D = static_cast<double>(p_seuilDistance) * p_seuilDistance;
    std::vector<float> angles;
    if (p_liste_angle != nullptr)
        for (std::int32_t k = 0; k < p_liste_angle->Count(); ++k) angles.push_back(p_liste_angle->At(k));
    const bool withAngles = p_liste_angle != nullptr;
    const auto angle = [&](std::size_t i) { return i < angles.size() ? angles[i] : 0.0f; };

    // First pass: merge points closer than a thousandth of the distance.
    // The walk keeps the points so far in `result`; the rest is still the input.
    std::vector<t_vect2> item = std::move(f_points);
    std::vector<float> angEntry = angles;
    std::vector<t_vect2> result{item[0]};
    std::vector<float> angResult{angle(0)};
    const std::size_t n = item.size();
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double d1 = dist2(result.back(), item[i]);
        const double d2 = dist2(item[i], item[i + 1]);
        bool remove = d1 * 1000000.0 < D;
        if (!remove && d2 * 1000000.0 < D)
            remove = !withAngles || std::fabs(angle(i)) < std::fabs(angle(i + 1)) || i == n - 2;
        if (!remove) {
            result.push_back(item[i]);
            angResult.push_back(angle(i));
        }
    }
    result.push_back(item[n - 1]);
    angResult.push_back(angle(n - 1));

    // Second pass: drop nearly aligned points close to both neighbours,
    // unless they are a local angular peak.
    item = std::move(result);
    angEntry = std::move(angResult);
    result = {item[0]};
    angResult = {angEntry[0]};
    const std::size_t m = item.size();
    for (std::size_t i = 1; i + 1 < m; ++i) {
        const std::size_t base = result.size();
        const auto at = [&](std::size_t j) { return j < base ? result[j] : item[i + (j - base)]; };
        const std::size_t taille = base + (m - i);
        const double f =
            std::fabs(angle_signe_2d(Difference(item[i], result.back()), Difference(item[i + 1], item[i])));
        const double g = i == 1 ? 0.0 : std::fabs(SequenceAngle(at, taille, base - 1));
        const double h = i == m - 2 ? 0.0 : std::fabs(SequenceAngle(at, taille, base + 1));
        const double d1 = dist2(result.back(), item[i]);
        const double d2 = dist2(item[i], item[i + 1]);
        const bool pic = f > p_seuilAngle / 5.0 && f > 3 * g && f > 3 * h;
        if (f < p_seuilAngle && d1 < D && d2 < D && !pic) continue;
        result.push_back(item[i]);
        angResult.push_back(angEntry[i]);
    }
    result.push_back(item[m - 1]);
    angResult.push_back(angEntry[m - 1]);

    f_points = std::move(result);
    invalider();
    if (withAngles && static_cast<std::size_t>(p_liste_angle->Count()) == n) {
        p_liste_angle->vider();
        for (float a : angResult) p_liste_angle->Ajouter(a);
    }
}

void t_polygone_2d::reduireNbPointsEnRetirantPointsAvecVariationAngleMin(std::int32_t p_nb) {
    const std::int32_t n = Count();
    if (p_nb >= n || n < 3) return;
    // The ends stay: at least the two of them remain.
    const std::size_t cible = static_cast<std::size_t>(std::max(p_nb, 2));
    auto result = reduce_by_score(
        f_points, cible,
        [](const t_vect2& a, const t_vect2& p, const t_vect2& c) {
            if (dist2(a, p) < tv::poly2d::kCoincidentSquared || dist2(p, c) < tv::poly2d::kCoincidentSquared)
                return 0.0f;
            return std::fabs(angle_au_point_2d(a, p, c));
        },
        [](float x, float y) { return x < y; });
    f_points.swap(result);
    invalider();
}
