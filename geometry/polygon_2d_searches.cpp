// Neighbour indices, vertex measures and index searches of t_polygone_2d.
#include <algorithm>
#include <cmath>

#include "foundation/circles_spheres.h"
#include "foundation/intersections.h"
#include "foundation/single_precision.h"
#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d.h"

namespace {

using tv::F;

using tv::dist2;

// Points closer than this in squared distance are one point when walking.
constexpr double kCoincident2 = 1e-12;

// Nearest integer, ties to even.
std::int32_t rounded_pair(double v) {
    // std::nearbyint follows the current rounding mode; under the default one 2.5 gives 2 and 3.5
    // gives 4.
    return static_cast<std::int32_t>(std::nearbyint(v));
}

}  // namespace

// ---- Neighbour indices ----

std::int32_t t_polygone_2d::IndiceSuivant(std::int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
    verifier_indice(p_id);
    // With p_sauteFin the last stored point is taken as a repeat of point 0 and left out of the
    // walk; e.g. with Count() 5 and a closed walk, index 3 goes to 0 when skipping and to 4
    // otherwise.
    const std::int32_t last = p_sauteFin ? Count() - 2 : Count() - 1;
    if (p_id < last) return p_id + 1;
    // At the end of an open walk the index comes back unchanged, which the non-coincident searches
    // below read as having nowhere further to go.
    return p_polyFerme ? 0 : p_id;
}

std::int32_t t_polygone_2d::IndicePrecedent(std::int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
    verifier_indice(p_id);
    if (p_id > 0) return p_id - 1;
    if (!p_polyFerme) return p_id;
    // Example with Count() 5: index 0 goes back to 3 when skipping the repeated point 4, and to 4
    // otherwise; one stored point with skipping gives -1, clamped below.
    const std::int32_t last = p_sauteFin ? Count() - 2 : Count() - 1;
    return last < 0 ? 0 : last;  // a lone point has no other index
}

std::int32_t t_polygone_2d::IndicePointSuivantNonConfondu(std::int32_t p_id, bool p_sauteFin,
                                                          bool p_polyFerme) const {
    verifier_indice(p_id);
    // Each candidate is compared with p_id's own point, not with the previous step, so a whole run
    // of nearly equal points is stepped over.
    const t_vect2 ref = f_points[static_cast<std::size_t>(p_id)];
    std::int32_t k = p_id;
    // At most Count() steps, so on a closed polygon whose points all coincide the walk stops after
    // a full turn.
    for (std::int32_t pas = 0; pas < Count(); ++pas) {
        const std::int32_t following = IndiceSuivant(k, p_sauteFin, p_polyFerme);
        // Open end reached: the index returned may still coincide with p_id's point, or be p_id
        // itself.
        if (following == k) return k;
        k = following;
        // kCoincident2 is squared, so points within 1e-6 of the reference count as the same point.
        if (dist2(f_points[static_cast<std::size_t>(k)], ref) >= kCoincident2) return k;
    }
    return k;
}

std::int32_t t_polygone_2d::IndicePointPrecedentNonConfondu(std::int32_t p_id, bool p_sauteFin,
                                                            bool p_polyFerme) const {
    verifier_indice(p_id);
    const t_vect2 ref = f_points[static_cast<std::size_t>(p_id)];
    std::int32_t k = p_id;
    for (std::int32_t pas = 0; pas < Count(); ++pas) {
        const std::int32_t previous = IndicePrecedent(k, p_sauteFin, p_polyFerme);
        if (previous == k) return k;
        k = previous;
        if (dist2(f_points[static_cast<std::size_t>(k)], ref) >= kCoincident2) return k;
    }
    return k;
}

t_vect2 t_polygone_2d::PointSuivantNonConfondu(std::int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
    return f_points[static_cast<std::size_t>(IndicePointSuivantNonConfondu(p_id, p_sauteFin, p_polyFerme))];
}

t_vect2 t_polygone_2d::PointPrecedentNonConfondu(std::int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
    return f_points[static_cast<std::size_t>(IndicePointPrecedentNonConfondu(p_id, p_sauteFin, p_polyFerme))];
}

std::int32_t t_polygone_2d::IndiceDistantIncr(std::int32_t p_id, std::int32_t p_Incr, bool p_sauteFin) const {
    verifier_indice(p_id);
    auto pas = [&](std::int32_t k) {
        return p_Incr > 0 ? IndiceSuivant(k, p_sauteFin, true) : IndicePrecedent(k, p_sauteFin, true);
    };
    // Widened to 64 bits so the magnitude of the most negative 32-bit increment fits.
    std::int64_t reste = std::llabs(static_cast<std::int64_t>(p_Incr));
    if (reste == 0) return p_id;
    // After one step the index is on the loop of the walk (the repeated
    // last point is off it when skipped); whole turns of it change nothing.
    std::int32_t k = pas(p_id);
    // Number of places on the loop: Count()-1 when the repeated last point is skipped; at least 1
    // so the modulo never divides by zero.
    const std::int64_t tour = std::max<std::int64_t>(1, p_sauteFin ? Count() - 1 : Count());
    // Example with Count() 5, skipping, p_id 1 and p_Incr 10: the first step reaches 2, then
    // (10-1) % 4 = 1 more step reaches 3, as ten single steps would.
    for (reste = (reste - 1) % tour; reste > 0; --reste) k = pas(k);
    return k;
}

std::int32_t t_polygone_2d::NbPointsEntreIndices(std::int32_t p_ind1, std::int32_t p_ind2,
                                                 bool p_compteDernierPoint) const {
    verifier_indice(p_ind1);
    verifier_indice(p_ind2);
    // Counts the points strictly between the indices going forward: 2 and 5 give 2 (points 3 and
    // 4); equal indices give -1.
    if (p_ind2 >= p_ind1) return p_ind2 - p_ind1 - 1;
    // Walk through the array end; e.g. Count() 7, from 5 to 1: 1+7-5-1 = 2 (points 6 and 0), or 1
    // without p_compteDernierPoint, point 6 being taken as the repeat of 0.
    const std::int32_t count = p_ind2 + Count() - p_ind1 - 1;
    return p_compteDernierPoint ? count : count - 1;
}

bool t_polygone_2d::SensParcoursIsIndicesCroissant(std::int32_t p_indDeb, std::int32_t p_indMid,
                                                   std::int32_t p_indFin) const {
    verifier_indice(p_indDeb);
    verifier_indice(p_indMid);
    verifier_indice(p_indFin);
    // With no distinct middle point, the direction with fewer points between the ends wins; a tie
    // gives false.
    if (p_indMid == p_indDeb || p_indMid == p_indFin)
        return NbPointsEntreIndices(p_indDeb, p_indFin, false) <
               NbPointsEntreIndices(p_indFin, p_indDeb, false);
    if (p_indDeb == p_indFin) return true;
    // No wrap: increasing only if mid lies strictly between, e.g. deb 2, fin 6, mid 4 gives true.
    if (p_indDeb < p_indFin) return p_indDeb < p_indMid && p_indMid < p_indFin;
    // The increasing walk wraps past the array end, so mid must come after deb or before fin; deb
    // 6, fin 2, mid 0 gives true.
    return p_indDeb < p_indMid || p_indMid < p_indFin;
}

// ---- Measures at a vertex ----

float t_polygone_2d::AngleAuPoint(std::int32_t p_idPoint, bool p_sauteFin, bool p_polyFerme) const {
    verifier_indice(p_idPoint);
    // Nearest distinct neighbours, so a duplicated vertex never gives a zero-length arm.
    const t_vect2 a = PointPrecedentNonConfondu(p_idPoint, p_sauteFin, p_polyFerme);
    const t_vect2 c = PointSuivantNonConfondu(p_idPoint, p_sauteFin, p_polyFerme);
    return angle_au_point_2d(a, f_points[static_cast<std::size_t>(p_idPoint)], c);
}

float t_polygone_2d::FlecheAuPoint(std::int32_t p_idPoint, bool p_sauteFin, bool p_polyFerme,
                                   bool p_relative) const {
    verifier_indice(p_idPoint);
    const t_vect2 p = f_points[static_cast<std::size_t>(p_idPoint)];
    const t_vect2 a = PointPrecedentNonConfondu(p_idPoint, p_sauteFin, p_polyFerme);
    const t_vect2 c = PointSuivantNonConfondu(p_idPoint, p_sauteFin, p_polyFerme);
    t_vect2 u = vecteur_2d(a, p);
    const float ap = normaliser_2d(u);
    // Cross product of the chord a c with the unit vector along a p; its size is the distance of c
    // from the line through a and p.
    float arrow = produit_vectoriel_2d(vecteur_2d(a, c), u);
    // ap is the length returned when u was made unit; the 1e-10 guard keeps the absolute value
    // when the arm a p has no length.
    if (p_relative && ap > 1e-10f) arrow = F(static_cast<double>(arrow) / ap);
    return arrow;
}

// ---- Vertex searches ----

namespace {

// First index of the best value by `optimum(candidate, best)`; -1 when none.
template <class Mesure, class Meilleur>
std::int32_t find_extreme(const std::vector<t_vect2>& points, double start, Mesure measure,
                          Meilleur optimum) {
    // A candidate must beat start strictly, so an empty list, or values that never beat it (NaN
    // included, as it compares false), leave -1.
    std::int32_t index = -1;
    double best = start;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double v = measure(points[i]);
        if (optimum(v, best)) {
            best = v;
            index = static_cast<std::int32_t>(i);
        }
    }
    return index;
}

const auto kPlusGrand = [](double v, double best) { return v > best; };
const auto kSmallest = [](double v, double best) { return v < best; };

}  // namespace

// Each search is one pass over f_points; equal coordinates keep the lowest index and an empty
// polygon gives -1.
std::int32_t t_polygone_2d::trouveIndicePointPlusADroite() const {
    return find_extreme(
        f_points, -1e20, [](const t_vect2& p) { return p[0]; }, kPlusGrand);
}
std::int32_t t_polygone_2d::trouveIndicePointPlusAGauche() const {
    return find_extreme(
        f_points, 1e20, [](const t_vect2& p) { return p[0]; }, kSmallest);
}
std::int32_t t_polygone_2d::trouveIndicePointPlusEnBas() const {
    return find_extreme(
        f_points, 1e20, [](const t_vect2& p) { return p[1]; }, kSmallest);
}
std::int32_t t_polygone_2d::trouveIndicePointPlusEnHaut() const {
    return find_extreme(
        f_points, -1e20, [](const t_vect2& p) { return p[1]; }, kPlusGrand);
}
std::int32_t t_polygone_2d::trouveIndicePointPlusProche(const t_vect2& p_point) const {
    // Squared distances rank points as distances do, without a square root per point.
    return find_extreme(
        f_points, 1e20, [&](const t_vect2& p) { return dist2(p, p_point); }, kSmallest);
}

std::int32_t t_polygone_2d::trouveIndicePointPlusLoin(const t_vect2& p_point, float& p_distMax) const {
    std::int32_t index = -1;
    // best starts at 0 with a strict test, so if every point sits on p_point the index stays -1
    // and the distance is 0.
    double best = 0.0;
    for (std::size_t i = 0; i < f_points.size(); ++i) {
        const double d = dist2(f_points[i], p_point);
        if (d > best) {
            best = d;
            index = static_cast<std::int32_t>(i);
        }
    }
    p_distMax = F(std::sqrt(best));
    return index;
}

std::int32_t t_polygone_2d::trouveIndicePointPlusLoin(const t_vect2& p_point) const {
    float distance = 0.0f;
    return trouveIndicePointPlusLoin(p_point, distance);
}

t_vect2 t_polygone_2d::CoordPointLePlusProche(const t_vect2& p_point) const {
    if (f_points.empty()) return {0.0f, 0.0f};
    // The 1e10 sentinel is a squared distance: with p_point 2e5 from every vertex (4e10) no index
    // is found and point 0 is returned below.
    const std::int32_t i = find_extreme(
        f_points, 1e10, [&](const t_vect2& p) { return dist2(p, p_point); }, kSmallest);
    return f_points[static_cast<std::size_t>(i < 0 ? 0 : i)];
}

std::int32_t t_polygone_2d::trouveIndicePointAnglePlusFaible(
    bool p_testPtsDebEtFin, const t_liste_indice* p_ListeIdPointToExclude) const {
    const std::int32_t n = Count();
    // With p_testPtsDebEtFin every stored index 0..n-1 is tried, the repeated last point included;
    // otherwise only 1..n-2.
    const std::int32_t from = p_testPtsDebEtFin ? 0 : 1;
    const std::int32_t end = p_testPtsDebEtFin ? n - 1 : n - 2;
    std::int32_t index = -1;
    double best = 1e10;
    for (std::int32_t i = from; i <= end; ++i) {
        if (p_ListeIdPointToExclude != nullptr && p_ListeIdPointToExclude->existe(i)) continue;
        // Angles on the closed walk that skips the repeated last point; -1 comes back when every
        // candidate is excluded or the range is empty.
        const double a = std::fabs(AngleAuPoint(i, true, true));
        if (a < best) {
            best = a;
            index = i;
        }
    }
    return index;
}

std::int32_t t_polygone_2d::trouveIndicePointAnglePlusImportant(bool p_polyFerme) const {
    // index starts at 0, so no angle above 0, or fewer than 3 points, gives 0 rather than -1.
    std::int32_t index = 0;
    double best = 0.0;
    // Closed: vertex 0 is tested but not Count()-1, its repeat; open: only the inner vertices.
    for (std::int32_t i = p_polyFerme ? 0 : 1; i <= Count() - 2; ++i) {
        const double a = std::fabs(AngleAuPoint(i, p_polyFerme, p_polyFerme));
        if (a > best) {
            best = a;
            index = i;
        }
    }
    return index;
}

std::int32_t t_polygone_2d::trouveIndicePointAnglePlusFaibleSansValeurAbs(bool p_polyFerme) const {
    // Signed search over inner vertices whatever p_polyFerme; Count() below 3 gives 0.
    std::int32_t index = 0;
    double best = 1e10;
    for (std::int32_t i = 1; i <= Count() - 2; ++i) {
        const double a = AngleAuPoint(i, p_polyFerme, p_polyFerme);
        if (a < best) {
            best = a;
            index = i;
        }
    }
    return index;
}

std::int32_t t_polygone_2d::trouveIndicePointAnglePlusImportantSansValeurAbs(bool p_polyFerme) const {
    std::int32_t index = 0;
    double best = -1e10;
    for (std::int32_t i = 1; i <= Count() - 2; ++i) {
        const double a = AngleAuPoint(i, p_polyFerme, p_polyFerme);
        if (a > best) {
            best = a;
            index = i;
        }
    }
    return index;
}

std::int32_t t_polygone_2d::TrouveIndicePointRayonCourbureMin(float& pv_rayonMin) const {
    std::int32_t index = -1;
    double best = 1e10;
    for (std::int32_t i = 1; i <= Count() - 2; ++i) {
        // Radius through the distinct neighbours on the closed walk, so duplicated points do not
        // collapse the circle.
        const double r = std::fabs(rayon_cercle_3_points_2d(PointSuivantNonConfondu(i, true, true),
                                                            f_points[static_cast<std::size_t>(i)],
                                                            PointPrecedentNonConfondu(i, true, true)));
        if (r < best) {
            best = r;
            index = i;
        }
    }
    // Receives 1e10 when no inner vertex gave a smaller radius.
    pv_rayonMin = F(best);
    // Fallback to the middle index: Count() 5 gives 2.5, rounded to 2; Count() 7 gives 3.5,
    // rounded to 4.
    return index < 0 ? rounded_pair(Count() / 2.0) : index;
}

// ---- Segment searches ----

std::int32_t t_polygone_2d::trouveIndiceDepSegmentPlusProche(const t_vect2& p_point,
                                                             float& pv_distMin) const {
    const std::int32_t n = Count();
    if (n < 2) {
        pv_distMin = 1e10f;
        return -1;
    }
    // Hot loop (hit tests): the foot of the point on each segment's line is
    // kept in double, its position k along the segment (0 at the start, 1 at
    // the end) deciding whether it lies between the ends.
    const double px = p_point[0], py = p_point[1];
    std::int32_t index = -1;
    double best = 1e20;
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        const double ax = f_points[static_cast<std::size_t>(i)][0],
                     ay = f_points[static_cast<std::size_t>(i)][1];
        const double bx = f_points[static_cast<std::size_t>(i + 1)][0];
        const double by = f_points[static_cast<std::size_t>(i + 1)][1];
        const double dx = bx - ax, dy = by - ay;
        const double l2 = dx * dx + dy * dy;
        double cx = ax, cy = ay;  // candidate point
        // A segment shorter than 1e-10 keeps its start point as candidate.
        if (l2 >= 1e-20) {
            // Example: a (0,0), b (2,0), p (1,1) give k 0.5, foot (1,0) and squared distance 1.
            const double k = (dx * (px - ax) + dy * (py - ay)) / l2;
            if (k >= 0.0 && k <= 1.0) {
                cx = ax + k * dx;
                cy = ay + k * dy;
            } else {
                // A vertex outside both neighbouring segments belongs to the
                // segment that ends there; the first point to segment 0.
                if (i == 0) {
                    const double d0 = (ax - px) * (ax - px) + (ay - py) * (ay - py);
                    if (d0 < best) {
                        best = d0;
                        index = 0;
                    }
                }
                // Only end b is tried here; a was tried as segment i-1's end, or just above for
                // segment 0. On (0,0),(1,0),(2,0) with p (3,0), segment 1 has k 2 and wins with
                // distance 1.
                cx = bx;
                cy = by;
            }
        }
        const double d = (cx - px) * (cx - px) + (cy - py) * (cy - py);
        if (d < best) {
            best = d;
            index = i;
        }
    }
    pv_distMin = F(std::sqrt(best));
    return index;
}

std::int32_t t_polygone_2d::trouveIndiceDepSegmentPlusProche(const t_vect2& p_point) const {
    float distance = 0.0f;
    return trouveIndiceDepSegmentPlusProche(p_point, distance);
}

std::int32_t t_polygone_2d::trouveIndiceDepSegmentPlusLong() const {
    std::int32_t index = -1;
    double best = -1.0;
    // best starts at -1, so two or more points always give an index, even if every segment has
    // zero length.
    for (std::size_t i = 0; i + 1 < f_points.size(); ++i) {
        const double d = dist2(f_points[i], f_points[i + 1]);
        if (d > best) {
            best = d;
            index = static_cast<std::int32_t>(i);
        }
    }
    return index;
}

std::int32_t t_polygone_2d::SegmentIntersectePortionPoly(const t_vect2& p_A, const t_vect2& p_uA,
                                                         std::int32_t p_indiceSegDeb, std::int32_t p_nbSeg,
                                                         bool p_sauteFin, t_vect2& p_inter) const {
    verifier_indice(p_indiceSegDeb);
    std::int32_t s = p_indiceSegDeb;
    // Tests p_nbSeg+1 segments on the closed walk, capped at Count()+1; with Count() 6, start 2
    // and p_nbSeg 1 test segments 2-3 and 3-4.
    for (std::int32_t k = 0; k <= p_nbSeg && k <= Count(); ++k) {
        const std::int32_t e = IndiceSuivant(s, p_sauteFin, true);
        const t_vect2& from = f_points[static_cast<std::size_t>(s)];
        t_vect2 inter{};
        if (intersection_segments_vecteurs_2d(
                p_A, p_uA, from, vecteur_2d(from, f_points[static_cast<std::size_t>(e)]), inter)) {
            p_inter = inter;
            // The start index of the first segment met; p_inter is untouched when none is.
            return s;
        }
        s = e;
    }
    return -1;
}

bool t_polygone_2d::trouvePtDistantPt(const t_vect2& p_PtRef, float p_R, t_vect2& pv_point) const {
    pv_point = {0.0f, 0.0f};
    const double r2 = F(static_cast<double>(p_R) * p_R);
    for (std::size_t i = 0; i + 1 < f_points.size(); ++i) {
        const t_vect2& p = f_points[i];
        const t_vect2& q = f_points[i + 1];
        const double d1 = dist2(p, p_PtRef), d2 = dist2(q, p_PtRef);
        // Only a segment with one end inside the circle of radius p_R round p_PtRef and one
        // outside is used; the half-open test counts an end exactly on the circle once.
        if (!((d1 <= r2 && r2 < d2) || (d2 < r2 && r2 <= d1))) continue;
        const double dx = static_cast<double>(q[0]) - p[0], dy = static_cast<double>(q[1]) - p[1];
        const double cx = static_cast<double>(p[0]) - p_PtRef[0], cy = static_cast<double>(p[1]) - p_PtRef[1];
        // Coefficients of a t^2 + b t + c = 0 for |p + t(q-p) - ref|^2 = r2; a is positive since
        // the ends lie at different distances.
        const double a = dx * dx + dy * dy;
        const double b = 2 * (cx * dx + cy * dy);
        const double c = cx * cx + cy * cy - r2;
        const double disc = b * b - 4 * a * c;
        if (disc < 0.0) return false;
        double t = (-b - std::sqrt(disc)) / (2 * a);
        // Smaller root first, else the larger; e.g. p (0,0), q (2,0), ref (0,0), R 1: roots -0.5
        // and 0.5, point (1,0).
        if (!(t >= 0.0 && t <= 1.0)) t = (-b + std::sqrt(disc)) / (2 * a);
        pv_point = {F(p[0] + t * dx), F(p[1] + t * dy)};
        return true;
    }
    return false;
}

// ---- Point tests ----

bool t_polygone_2d::PointIsOnPolygone(const t_vect2& p_point, float p_seuil, std::int32_t& p_idSeg) const {
    float distance = 0.0f;
    // Fewer than two points give distance 1e10, hence the overload below handles them first.
    p_idSeg = trouveIndiceDepSegmentPlusProche(p_point, distance);
    return distance < p_seuil;
}

bool t_polygone_2d::PointIsOnPolygone(const t_vect2& p_point, float p_seuil) const {
    if (f_points.empty()) return false;
    if (f_points.size() == 1) return std::sqrt(dist2(f_points[0], p_point)) < p_seuil;
    std::int32_t segment = -1;
    return PointIsOnPolygone(p_point, p_seuil, segment);
}

bool t_polygone_2d::PointIsPolygoneNode(const t_vect2& p_point, float p_seuil, std::int32_t& p_idNode) const {
    // Squared threshold; the first vertex within it is returned, not the nearest.
    const double threshold2 = static_cast<double>(p_seuil) * p_seuil;
    for (std::size_t i = 0; i < f_points.size(); ++i) {
        if (dist2(f_points[i], p_point) < threshold2) {
            p_idNode = static_cast<std::int32_t>(i);
            return true;
        }
    }
    p_idNode = -1;
    return false;
}

// ---- Whole-polygon measures built on the searches ----

t_vect2 t_polygone_2d::calculer_centre_interieur() const {
    const t_vect2 g = BaryCentre();
    if (Count() <= 3) return g;
    const std::int32_t loin = trouveIndicePointPlusLoin(g);
    if (loin < 0) return g;
    const t_vect2 gf = vecteur_2d(g, f_points[static_cast<std::size_t>(loin)]);
    // d is perpendicular to the direction from g to the farthest vertex; the line through g along
    // d is cut by the outline.
    t_vect2 d{-gf[1], gf[0]};
    normaliser_2d(d);
    t_liste_indice indices;
    t_liste_vect2 crossings;
    ToutesIntersectionsAvecDroite(g, d, indices, crossings);
    if (crossings.Count() < 2) return g;
    crossings.trierPointsAlignes(indices);
    // After trierPointsAlignes reorders the crossings, the midpoint of the first two is returned.
    return milieu_2d(crossings.points()[0], crossings.points()[1]);
}

float t_polygone_2d::LongueurDiagonaleApprox() const {
    const std::int32_t n = Count();
    if (n > 3) {
        // Two passes: the vertex farthest from the barycentre, then the vertex farthest from it;
        // their distance approximates the widest span.
        const std::int32_t a = trouveIndicePointPlusLoin(BaryCentre());
        if (a < 0) return 0.0f;
        const t_vect2 pa = f_points[static_cast<std::size_t>(a)];
        float distance = 0.0f;
        trouveIndicePointPlusLoin(pa, distance);
        return distance;
    }
    if (n >= 2) {
        // s is at least 0 when n is 2 or 3, so s+1 is a valid index.
        const std::int32_t s = trouveIndiceDepSegmentPlusLong();
        return F(std::sqrt(
            dist2(f_points[static_cast<std::size_t>(s)], f_points[static_cast<std::size_t>(s + 1)])));
    }
    return 0.0f;
}
