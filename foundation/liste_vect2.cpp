// Storage, edits, transforms, sorts and searches of t_liste_vect2.
#include "foundation/liste_vect2.h"

#include <algorithm>
#include <cmath>

#include "foundation/errors.h"
#include "foundation/integer_lists.h"
#include "foundation/point_list_kit.h"
#include "foundation/vector_geometry.h"

t_liste_vect2::t_liste_vect2(const t_liste_vect2& p_source) : f_points(p_source.f_points) {}

void t_liste_vect2::copier_depuis(const t_liste_vect2& p_source) {
    // transfererFrom's own invalider runs inside vider, before the new points are in, so
    // invalidating again here covers the copied points.
    transfererFrom(p_source);
    invalider();
}

void t_liste_vect2::transfererFrom(const t_liste_vect2& p_source) {
    if (&p_source == this) return;  // emptying first would lose the points
    vider();
    f_points.reserve(p_source.f_points.size());
    f_points.insert(f_points.end(), p_source.f_points.begin(), p_source.f_points.end());
}

void t_liste_vect2::vider() {
    // Erases from the back through supprimer_element, so each erase moves nothing but still checks
    // the index and invalidates; an empty list is invalidated once.
    for (std::int32_t i = Count() - 1; i >= 0; --i) supprimer_element(i);
    invalider();
}

void t_liste_vect2::verifier_indice(std::int32_t p_indice) const {
    // Raises EListError::OutOfBounds with the offending index; premier, and dernier (which asks
    // for -1), reach this on an empty list.
    if (p_indice < 0 || p_indice >= Count()) throw EListError::OutOfBounds(p_indice);
}

void t_liste_vect2::reserver(std::int32_t p_capacite) {
    // Zero or a negative capacity is ignored.
    if (p_capacite > 0) f_points.reserve(static_cast<std::size_t>(p_capacite));
}

t_vect2 t_liste_vect2::get_element(std::int32_t p_indice) const {
    verifier_indice(p_indice);
    return f_points[static_cast<std::size_t>(p_indice)];
}

void t_liste_vect2::set_element(std::int32_t p_indice, const t_vect2& p_valeur) {
    tv::SetOrAppendPoint(f_points, p_indice, p_valeur);
    invalider();
}

void t_liste_vect2::FillWithCoordPoint(std::int32_t p_indice, t_vect2& pv_PointDest) const {
    pv_PointDest = get_element(p_indice);
}

t_vect2 t_liste_vect2::premier() const {
    return get_element(0);
}
t_vect2 t_liste_vect2::dernier() const {
    return get_element(Count() - 1);
}

std::int32_t t_liste_vect2::Ajouter(const t_vect2& p_point) {
    f_points.push_back(p_point);
    invalider();
    return Count() - 1;
}

void t_liste_vect2::AjouterPoints(const t_vect2* p_points, std::size_t p_count) {
    // Returning before the insert lets a null pointer with a zero count through.
    if (p_count == 0) return;
    f_points.insert(f_points.end(), p_points, p_points + p_count);
    invalider();
}

void t_liste_vect2::inserer(const t_vect2& p_valeur, std::int32_t p_indice) {
    tv::InsertOrAppendPoint(f_points, p_indice, p_valeur);
    invalider();
}

void t_liste_vect2::supprimer_element(std::int32_t p_indice) {
    verifier_indice(p_indice);
    f_points.erase(f_points.begin() + p_indice);
    invalider();
}

void t_liste_vect2::viderSansDetruire() {
    // Unlike vider, this does not call invalider, so whatever invalider resets is left as it was.
    f_points.clear();
}

void t_liste_vect2::Scale(const t_vect2& p_scaleFactor) {
    for (std::int32_t i = 0; i < Count(); ++i) {
        const t_vect2 p = f_points[static_cast<std::size_t>(i)];
        ecrire_point(i, {p[0] * p_scaleFactor[0], p[1] * p_scaleFactor[1]});
    }
}

void t_liste_vect2::Translate(const t_vect2& p_vector) {
    for (std::int32_t i = 0; i < Count(); ++i) {
        const t_vect2 p = f_points[static_cast<std::size_t>(i)];
        ecrire_point(i, {p[0] + p_vector[0], p[1] + p_vector[1]});
    }
}

void t_liste_vect2::Rotate(const t_vect2& p_center, float p_angleRad) {
    for (std::int32_t i = 0; i < Count(); ++i)
        ecrire_point(i,
                     rotation_autour_point_2d(p_center, f_points[static_cast<std::size_t>(i)], p_angleRad));
}

void t_liste_vect2::Rotate90(bool p_sensTrigo) {
    for (std::int32_t i = 0; i < Count(); ++i) {
        const t_vect2 p = f_points[static_cast<std::size_t>(i)];
        ecrire_point(i, p_sensTrigo ? t_vect2{-p[1], p[0]} : t_vect2{p[1], -p[0]});
    }
}

void t_liste_vect2::SwapXY() {
    for (std::int32_t i = 0; i < Count(); ++i) {
        t_vect2 p = f_points[static_cast<std::size_t>(i)];
        SwapVect2(p);
        ecrire_point(i, p);
    }
}

void t_liste_vect2::SymetrieAxeX(float p_hauteurY) {
    for (std::int32_t i = 0; i < Count(); ++i) {
        const t_vect2 p = f_points[static_cast<std::size_t>(i)];
        // Mirror about the line y = p_hauteurY, worked in double and rounded to single: with
        // p_hauteurY 1, a point at y 3 goes to y -1.
        ecrire_point(i, {p[0], static_cast<float>(2.0 * p_hauteurY - p[1])});
    }
}

void t_liste_vect2::SymetrieAxeY(float p_hauteurX) {
    for (std::int32_t i = 0; i < Count(); ++i) {
        const t_vect2 p = f_points[static_cast<std::size_t>(i)];
        ecrire_point(i, {static_cast<float>(2.0 * p_hauteurX - p[0]), p[1]});
    }
}

void t_liste_vect2::inverser() {
    const std::int32_t n = Count();
    // Swaps pairs from both ends inward; the middle point of an odd count stays put.
    for (std::int32_t i = 0; i < n / 2; ++i) {
        const t_vect2 tmp = f_points[static_cast<std::size_t>(i)];
        ecrire_point(i, f_points[static_cast<std::size_t>(n - 1 - i)]);
        ecrire_point(n - 1 - i, tmp);
    }
    invalider();
}

void t_liste_vect2::trier(std::int32_t /*p_indice*/, bool p_ordreCroissant) {
    // p_indice is not used; the points are ordered by x.
    tv::SortPointsByCoordinate(f_points, 0, p_ordreCroissant);
    // A sorted polygon has another area, length and frame.
    invalider();
}

void t_liste_vect2::trierY(std::int32_t /*p_indice*/, bool p_ordreCroissant) {
    tv::SortPointsByCoordinate(f_points, 1, p_ordreCroissant);
    invalider();
}

void t_liste_vect2::trierPointsAlignes(t_liste_indice& p_indices) {
    const std::int32_t n = Count();
    if (n < 2) return;
    // p_indices needs at least one entry per point, since entries up to n - 1 are read and
    // written.
    if (p_indices.Count() < n) throw EListError::OutOfBounds(p_indices.Count());
    // The direction is taken once from the first two points, before anything moves. The points are
    // then ordered by their projection on it with a selection sort, the first minimum winning
    // ties.
    const t_vect2 p0 = f_points[0];
    const double dx = static_cast<double>(f_points[1][0]) - p0[0];
    const double dy = static_cast<double>(f_points[1][1]) - p0[1];
    // With (0,0), (2,0), (1,0) the projections are 0, 4 and 2, giving (0,0), (1,0), (2,0); if the
    // first two points coincide, every projection is 0 and nothing moves.
    auto projection = [&](const t_vect2& p) {
        return (static_cast<double>(p[0]) - p0[0]) * dx + (static_cast<double>(p[1]) - p0[1]) * dy;
    };
    for (std::int32_t i = 0; i < n - 1; ++i) {
        std::int32_t j = i;
        double best = projection(f_points[static_cast<std::size_t>(i)]);
        for (std::int32_t k = i + 1; k < n; ++k) {
            const double v = projection(f_points[static_cast<std::size_t>(k)]);
            if (v < best) {
                best = v;
                j = k;
            }
        }
        if (j != i) {
            const t_vect2 tmp = f_points[static_cast<std::size_t>(i)];
            ecrire_point(i, f_points[static_cast<std::size_t>(j)]);
            ecrire_point(j, tmp);
            // p_indices gets the same swaps, so entry i keeps following the point now at i.
            const std::int32_t k = p_indices.get_valeur(i);
            p_indices.SET_valeur(i, p_indices.get_valeur(j));
            p_indices.SET_valeur(j, k);
        }
    }
}

bool t_liste_vect2::IsSimilar(const t_liste_vect2& p_listeCompare, float p_seuil) const {
    // Requires the same count and every pair, in order, within p_seuil by egaux_2d_bis.
    if (Count() != p_listeCompare.Count()) return false;
    for (std::size_t i = 0; i < f_points.size(); ++i)
        if (!egaux_2d_bis(f_points[i], p_listeCompare.f_points[i], p_seuil)) return false;
    return true;
}

bool t_liste_vect2::IsBijectifVsCorde() const {
    const std::size_t n = f_points.size();
    if (n < 3) return true;
    const double cx = static_cast<double>(f_points[n - 1][0]) - f_points[0][0];
    const double cy = static_cast<double>(f_points[n - 1][1]) - f_points[0][1];
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double sx = static_cast<double>(f_points[i + 1][0]) - f_points[i][0];
        const double sy = static_cast<double>(f_points[i + 1][1]) - f_points[i][1];
        // Each step must go forward along the chord from the first to the last point: (0,0),
        // (1,1), (2,0) has chord (2,0) and steps with dot products 2 and 2, so true. A repeated
        // point gives a zero product and false, as does a NaN through the negated test.
        if (!(sx * cx + sy * cy > 0.0)) return false;
    }
    return true;
}

std::int32_t t_liste_vect2::IndiceMilieu() const {
    const std::int32_t n = Count();
    if (n <= 1) return 0;
    // 5 points give 2, and 4 give 2, the upper of the two middles; 0 or 1 point give 0.
    return n % 2 == 1 ? (n - 1) / 2 : n / 2;
}

t_vect2 t_liste_vect2::PointIndiceMilieu() const {
    return tv::MiddlePoint(f_points, vect2_nul, milieu_2d);
}

void t_liste_vect2::GetRange(float& p_minX, float& p_maxX, float& p_minY, float& p_maxY) const {
    if (f_points.empty()) {
        // An empty list reports a range of zeros.
        p_minX = p_maxX = p_minY = p_maxY = 0.0f;
        return;
    }
    p_minX = p_maxX = f_points[0][0];
    p_minY = p_maxY = f_points[0][1];
    for (const t_vect2& p : f_points) {
        p_minX = std::min(p_minX, p[0]);
        p_maxX = std::max(p_maxX, p[0]);
        p_minY = std::min(p_minY, p[1]);
        p_maxY = std::max(p_maxY, p[1]);
    }
}

std::int32_t t_liste_vect2::Rechercher_indice_coordX_la_plus_proche(float p_cible) const {
    return tv::NearestCoordinateIndex(f_points, 0, p_cible);
}

std::int32_t t_liste_vect2::Rechercher_indice_point_le_plus_proche(const t_vect2& p_point,
                                                                   bool p_compareDernierPoint) const {
    return tv::NearestPointIndex(f_points, p_point, p_compareDernierPoint);
}

t_vect2 t_liste_vect2::CoordPointLePlusProcheProjete(const t_vect2& p_point) const {
    const std::size_t n = f_points.size();
    if (n == 0) return vect2_nul;
    // The true nearest vertex, the first on ties (no distance cap, so a far
    // query still gets an answer).
    std::size_t k = 0;
    double best = tv::PointDistanceSquared(f_points[0], p_point);
    for (std::size_t i = 1; i < n; ++i) {
        const double d = tv::PointDistanceSquared(f_points[i], p_point);
        if (d < best) {
            best = d;
            k = i;
        }
    }
    t_vect2 result = f_points[k];
    auto try_segment = [&](const t_vect2& a, const t_vect2& b) {
        const t_vect2 dir{b[0] - a[0], b[1] - a[1]};
        // A segment of (almost) zero length has no direction to project on and is skipped.
        if (static_cast<double>(dir[0]) * dir[0] + static_cast<double>(dir[1]) * dir[1] <= 1e-15) return;
        const t_vect2 q = projete_point_sur_droite_2d(p_point, a, dir);
        const double inside = (static_cast<double>(a[0]) - q[0]) * (static_cast<double>(b[0]) - q[0]) +
                              (static_cast<double>(a[1]) - q[1]) * (static_cast<double>(b[1]) - q[1]);
        // inside is the dot product of q→a and q→b, negative only when q lies strictly between a
        // and b; at an end, the vertex itself already counts.
        if (inside < 0.0) {
            const double d = tv::PointDistanceSquared(q, p_point);
            if (d < best) {
                best = d;
                result = q;
            }
        }
    };
    // Only the two segments touching the nearest vertex are tried. With (0,0), (10,0) and the
    // query (5,3), both vertices are at 34, so k is 0; the projection (5,0) is inside and at 9, so
    // it wins.
    if (k + 1 < n) try_segment(f_points[k], f_points[k + 1]);
    if (k > 0) try_segment(f_points[k - 1], f_points[k]);
    return result;
}
