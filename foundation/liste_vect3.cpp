// Storage, edits, transforms, sub-sampling and searches of t_liste_vect3.
#include "foundation/liste_vect3.h"

#include <algorithm>
#include <cmath>

#include "foundation/errors.h"
#include "foundation/point_list_kit.h"
#include "foundation/vector_geometry.h"

namespace {

// Indices kept by sousEchantilloner: 0, Round(step), Round(2 step), ... while
// not past the last point, the last entry replaced by the last point. The
// running sum is kept in single precision.
std::vector<std::int32_t> indices_sous_echantillonnage(std::int32_t count, std::int32_t wanted) {
    std::vector<std::int32_t> indices;
    // A zero or negative target, or one above count-2, yields no indices and so no change.
    // Otherwise step is at least 1, so the loop moves forward and ends.
    if (wanted <= 0 || wanted > count - 2) return indices;
    const float step = static_cast<float>(static_cast<double>(count - 2) / wanted);
    float sum = 0.0f;
    std::int32_t index = 0;
    while (index <= count - 1) {
        indices.push_back(index);
        sum = sum + step;
        index = static_cast<std::int32_t>(std::nearbyint(sum));
    }
    // Example: count 10, wanted 4 gives step 2.0 and indices 0, 2, 4, 6, 8 (10 is past 9, so the
    // loop stops); the last entry then becomes 9, giving 0, 2, 4, 6, 9.
    indices.back() = count - 1;
    return indices;
}

}  // namespace

void t_liste_vect3::verifier_indice(std::int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= Count()) throw EListError::OutOfBounds(p_indice);
}

void t_liste_vect3::reserver(std::int32_t p_capacite) {
    if (p_capacite > 0) f_points.reserve(static_cast<std::size_t>(p_capacite));
}

void t_liste_vect3::vider() {
    f_points.clear();
    invalider();
}

void t_liste_vect3::transfererFrom(const t_liste_vect3& p_source) {
    // Without this check, emptying the list would also empty the source, so nothing would be
    // copied.
    if (&p_source == this) return;  // emptying first would lose the points
    vider();
    f_points.reserve(p_source.f_points.size());
    f_points.insert(f_points.end(), p_source.f_points.begin(), p_source.f_points.end());
}

t_vect3 t_liste_vect3::get_element(std::int32_t p_indice) const {
    verifier_indice(p_indice);
    return f_points[static_cast<std::size_t>(p_indice)];
}

void t_liste_vect3::set_element(std::int32_t p_indice, const t_vect3& p_valeur) {
    tv::SetOrAppendPoint(f_points, p_indice, p_valeur);
    invalider();
}

t_vect3 t_liste_vect3::premier() const {
    return get_element(0);
}
t_vect3 t_liste_vect3::dernier() const {
    // On an empty list this asks for index -1, so it raises EListError.
    return get_element(Count() - 1);
}

std::int32_t t_liste_vect3::ajouter(const t_vect3& p_valeur) {
    f_points.push_back(p_valeur);
    invalider();
    // The new point is always last, so its index is Count-1 once it is appended.
    return Count() - 1;
}

void t_liste_vect3::inserer(const t_vect3& p_valeur, std::int32_t p_indice) {
    tv::InsertOrAppendPoint(f_points, p_indice, p_valeur);
    invalider();
}

void t_liste_vect3::supprimer_element(std::int32_t p_indice) {
    verifier_indice(p_indice);
    // Later points each move down one index.
    f_points.erase(f_points.begin() + p_indice);
    invalider();
}

ptr_vect3 t_liste_vect3::GetPtrAtIndice(std::int32_t p_indice) {
    verifier_indice(p_indice);
    return &f_points[static_cast<std::size_t>(p_indice)];
}

void t_liste_vect3::Scale(float p_scale) {
    for (t_vect3& p : f_points)
        for (float& c : p) c *= p_scale;
    invalider();
}

void t_liste_vect3::Scale(const t_vect3& p_scale) {
    for (t_vect3& p : f_points)
        for (int c = 0; c < 3; ++c) p[c] *= p_scale[c];
    invalider();
}

// (x, y, z) becomes (-x, z, y). For example (1, 2, 3) gives (-1, 3, 2), and a second call brings
// it back to (1, 2, 3).
void t_liste_vect3::TransformZtoY() {
    for (t_vect3& p : f_points) p = {-p[0], p[2], p[1]};
    invalider();
}

void t_liste_vect3::Rotate180AroundY() {
    // (x, y, z) becomes (-x, y, -z), so two calls restore the list.
    for (t_vect3& p : f_points) p = {-p[0], p[1], -p[2]};
    invalider();
}

void t_liste_vect3::trier(bool p_ordreCroissant) {
    tv::SortPointsByCoordinate(f_points, 0, p_ordreCroissant);
    invalider();
}

void t_liste_vect3::inverser() {
    const std::int32_t n = Count();
    // With an odd count the middle point stays put. For n = 5 the pairs (0,4) and (1,3) are
    // swapped, giving five invalider calls in all. For n of 0 or 1 only the final call is made.
    for (std::int32_t i = 0; i < n / 2; ++i) {
        const t_vect3 tmp = f_points[static_cast<std::size_t>(i)];
        f_points[static_cast<std::size_t>(i)] = f_points[static_cast<std::size_t>(n - 1 - i)];
        invalider();
        f_points[static_cast<std::size_t>(n - 1 - i)] = tmp;
        invalider();
    }
    invalider();
}

void t_liste_vect3::sousEchantilloner(std::int32_t p_nbPointsSouhaites) {
    const std::vector<std::int32_t> indices = indices_sous_echantillonnage(Count(), p_nbPointsSouhaites);
    if (indices.empty()) return;
    // The copy is needed because vider clears f_points before the kept points are read back.
    const std::vector<t_vect3> copy = f_points;
    vider();
    // The kept points are appended from the last listed index to the first:
    // they come out in reverse order, which decides the removals below.
    for (auto it = indices.rbegin(); it != indices.rend(); ++it)
        set_element(Count(), copy[static_cast<std::size_t>(*it)]);
    // Continuing the 10-point, wanted-4 example, the list holds the points from 9, 6, 4, 2 and 0.
    // Count 5 removes index nearbyint(2.5), which is 2 under the default round-to-even mode, so
    // the point from 4 goes and 9, 6, 2, 0 remain.
    while (Count() > p_nbPointsSouhaites)
        supprimer_element(static_cast<std::int32_t>(std::nearbyint(Count() / 2.0)));
    invalider();
}

t_vect3 t_liste_vect3::PointIndiceMilieu() const {
    return tv::MiddlePoint(f_points, vect3_nul, milieu_3d);
}

// An empty list reports the zero vector for both bounds and returns false.
bool t_liste_vect3::GetRange(t_vect3& p_min, t_vect3& p_max) const {
    if (f_points.empty()) {
        p_min = vect3_nul;
        p_max = vect3_nul;
        return false;
    }
    // Both bounds start at the first point, so every bound is a real coordinate. The first point
    // is then compared with itself harmlessly.
    p_min = p_max = f_points[0];
    for (const t_vect3& p : f_points)
        for (int c = 0; c < 3; ++c) {
            p_min[c] = std::min(p_min[c], p[c]);
            p_max[c] = std::max(p_max[c], p[c]);
        }
    return true;
}

t_vect3 t_liste_vect3::GetSum() const {
    // An empty list sums to the zero vector.
    t_vect3 s = vect3_nul;
    for (const t_vect3& p : f_points)
        for (int c = 0; c < 3; ++c) s[c] = s[c] + p[c];  // each partial sum in single precision
    return s;
}

std::int32_t t_liste_vect3::Rechercher_indice_point_le_plus_proche(const t_vect3& p_point,
                                                                   bool p_compareDernierPoint) const {
    return tv::NearestPointIndex(f_points, p_point, p_compareDernierPoint);
}

std::int32_t t_liste_vect3::Rechercher_indice_point_le_plus_proche_Coord(std::int32_t p_indexCood,
                                                                         float p_valCoord) const {
    // The range is checked before the cast to size_t, where a negative index would wrap to a huge
    // value.
    if (p_indexCood < 0 || p_indexCood > 2) return -1;
    return tv::NearestCoordinateIndex(f_points, static_cast<std::size_t>(p_indexCood), p_valCoord);
}
