// t_polygone_3d: cache, index walking, lengths, searches, angles, alignment,
// inside test and barycentres.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "foundation/vector_kit.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_3d_math.h"

using namespace tv::poly3d;

namespace {

// Turns a signed index, already checked by verifier_indice or produced by the walking methods,
// into the unsigned index type that f_points takes.
inline std::size_t at(std::int32_t i) {
    return static_cast<std::size_t>(i);
}

}  // namespace

// The base class is invalidated first, then the cached barycentre is dropped so that the next
// BaryCentre call computes it again from the current points.
void t_polygone_3d::invalider() {
    t_liste_vect3::invalider();
    f_Barycentre_ok = false;
}

// Copying f_points.front() closes the polyline in the stored form that p_sauteFin expects: (A, B,
// C) becomes (A, B, C, A).
void t_polygone_3d::fermer() {
    if (Count() >= 2) ajouter(f_points.front());
}

// The squared distance is compared with the squared threshold, computed in double, so no square
// root is needed. Example: p_seuil 0.01 and ends 0.005 apart give 2.5e-5 < 1e-4, so the result is
// true.
bool t_polygone_3d::IsFerme(float p_seuil) const {
    if (Count() < 2) return true;
    return dist2(f_points.front(), f_points.back()) < double(p_seuil) * p_seuil;
}

// ---- Index walking ---------------------------------------------------------

std::int32_t t_polygone_3d::IndiceSuivant(std::int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
    // With p_sauteFin the last stored point is treated as the closing copy, so n - 2 is the last
    // index reachable. Past the end, the result is 0 when closed; otherwise p_id itself, which
    // callers read as "no move". Example with n = 5: index 3 gives 0 (closed, skipping) or 3
    // (open, skipping), and 4 without skipping.
    verifier_indice(p_id);
    const std::int32_t n = Count();
    if ((p_sauteFin && p_id < n - 2) || (!p_sauteFin && p_id < n - 1)) return p_id + 1;
    return p_polyFerme ? 0 : p_id;
}

std::int32_t t_polygone_3d::IndicePrecedent(std::int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
    verifier_indice(p_id);
    const std::int32_t n = Count();
    if (p_id > 0) return p_id - 1;
    // Wrapping back from 0 lands on n - 2 when the closing copy is skipped and on n - 1 otherwise.
    // std::max keeps a one-point polyline at 0. Example with n = 5: 3 or 4.
    if (p_polyFerme) return p_sauteFin ? std::max(n - 2, 0) : n - 1;
    return p_id;
}

std::int32_t t_polygone_3d::IndicePointSuivantNonConfondu(std::int32_t p_id, bool p_sauteFin,
                                                          bool p_polyFerme) const {
    verifier_indice(p_id);
    const t_vect3 start = f_points[at(p_id)];
    std::int32_t id = p_id;
    // The loop is bounded by Count() steps, so a closed polyline whose points all coincide still
    // ends. An unchanged index means the open end was reached; that end is returned even when it
    // coincides with the start.
    for (std::int32_t step = 0; step < Count(); ++step) {
        const std::int32_t next = IndiceSuivant(id, p_sauteFin, p_polyFerme);
        if (next == id) break;
        id = next;
        if (!Coincident(f_points[at(id)], start)) break;
    }
    return id;
}

std::int32_t t_polygone_3d::IndicePointPrecedentNonConfondu(std::int32_t p_id, bool p_sauteFin,
                                                            bool p_polyFerme) const {
    verifier_indice(p_id);
    const t_vect3 start = f_points[at(p_id)];
    std::int32_t id = p_id;
    // Mirror of the forward search: it walks backwards through IndicePrecedent with the same step
    // bound and the same stop at an open end.
    for (std::int32_t step = 0; step < Count(); ++step) {
        const std::int32_t prev = IndicePrecedent(id, p_sauteFin, p_polyFerme);
        if (prev == id) break;
        id = prev;
        if (!Coincident(f_points[at(id)], start)) break;
    }
    return id;
}

t_vect3 t_polygone_3d::PointSuivantNonConfondu(std::int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
    return f_points[at(IndicePointSuivantNonConfondu(p_id, p_sauteFin, p_polyFerme))];
}

t_vect3 t_polygone_3d::PointPrecedentNonConfondu(std::int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
    return f_points[at(IndicePointPrecedentNonConfondu(p_id, p_sauteFin, p_polyFerme))];
}

// pv_indice is updated in place and wraps over every stored index. On a closed polyline the
// closing copy is therefore visited like any other point. Example with n = 4: 3 becomes 0.
t_vect3 t_polygone_3d::Point_suivant(std::int32_t& pv_indice) const {
    verifier_indice(pv_indice);
    pv_indice = pv_indice + 1 > Count() - 1 ? 0 : pv_indice + 1;
    return f_points[at(pv_indice)];
}

t_vect3 t_polygone_3d::Point_precedent(std::int32_t& pv_indice) const {
    verifier_indice(pv_indice);
    pv_indice = pv_indice - 1 < 0 ? Count() - 1 : pv_indice - 1;
    return f_points[at(pv_indice)];
}

std::int32_t t_polygone_3d::NbPointsEntreIndices(std::int32_t p_ind1, std::int32_t p_ind2,
                                                 bool p_compteDernierPoint) const {
    verifier_indice(p_ind1);
    verifier_indice(p_ind2);
    // Example: indices 2 and 5 give 2, namely points 3 and 4.
    if (p_ind2 >= p_ind1) return p_ind2 - p_ind1 - 1;
    // Wrapped case. Example with n = 6, p_ind1 = 4, p_ind2 = 1: 1 + 6 - 4 - 1 = 2, namely points 5
    // and 0; without p_compteDernierPoint the result is one less.
    const std::int32_t count = p_ind2 + Count() - p_ind1 - 1;
    return p_compteDernierPoint ? count : count - 1;
}

// ---- Lengths ---------------------------------------------------------------

// Lengths are summed in single precision, segment by segment.
float t_polygone_3d::longueur_dev() const {
    float s = 0.0f;
    for (std::size_t i = 1; i < f_points.size(); ++i)
        s += static_cast<float>(dist(f_points[i - 1], f_points[i]));
    return s;
}

float t_polygone_3d::longueur_dev_entre(std::int32_t p_id1, std::int32_t p_id2) const {
    verifier_indice(p_id1);
    verifier_indice(p_id2);
    float s = 0.0f;
    // Only segments from p_id1 up to p_id2 are summed; the loop never wraps past the end.
    for (std::int32_t i = p_id1; i < p_id2; ++i)
        s += static_cast<float>(dist(f_points[at(i)], f_points[at(i + 1)]));
    return s;
}

float t_polygone_3d::Longueur_Dev_jusqua_Point(std::int32_t p_idPt) const {
    verifier_indice(p_idPt);
    return longueur_dev_entre(0, p_idPt);
}

// The search finds the nearest vertex k and projects p_Pt onto the unit direction of the segment
// leaving k. At the last vertex it uses the incoming segment, measured from k - 1. Example: points
// (0,0,0), (1,0,0), (3,0,0) and p_Pt (2.5,1,0) give k = 2 and L = 3, so the result is (3 - 2) +
// 1.5 = 2.5.
float t_polygone_3d::Longueur_Dev_jusqua_Point(const t_vect3& p_Pt) const {
    const std::int32_t n = Count();
    if (n < 2) return 0.0f;
    const std::int32_t k = trouveIndicePointPlusProche(p_Pt, 0.0f);
    const float L = Longueur_Dev_jusqua_Point(k);
    if (k < n - 1) {
        const D3 u = unit(d3(f_points[at(k + 1)]) - d3(f_points[at(k)]));
        return static_cast<float>(L + dot(d3(p_Pt) - d3(f_points[at(k)]), u));
    }
    const t_vect3& a = f_points[at(k - 1)];
    const D3 u = unit(d3(f_points[at(k)]) - d3(a));
    return static_cast<float>((double(L) - dist(f_points[at(k)], a)) + dot(d3(p_Pt) - d3(a), u));
}

float t_polygone_3d::PositionLongueurDevPoint(const t_vect3& p_point) const {
    const std::int32_t i = trouveIndiceDepSegmentPlusProche(p_point);
    if (i < 0) return 0.0f;
    // The straight distance from the segment's start point to p_point is added, not its
    // projection, so an offset from the line lengthens the result. The index is -1 with fewer than
    // two points, which gives 0.
    return static_cast<float>(double(Longueur_Dev_jusqua_Point(i)) + dist(f_points[at(i)], p_point));
}

float t_polygone_3d::longueur_corde() const {
    if (Count() < 2) return 0.0f;
    return static_cast<float>(dist(f_points.front(), f_points.back()));
}

// ---- Searches ----------------------------------------------------------------

std::int32_t t_polygone_3d::trouveIndiceDepSegmentPlusProche(const t_vect3& p_point) const {
    float distance = 0.0f;
    return trouveIndiceDepSegmentPlusProche(p_point, distance);
}

// Each segment offers its closest point to p_point. Strict comparisons keep the earlier segment on
// ties. When no segment exists, best stays 1e20, so pv_distMin is 1e10.
std::int32_t t_polygone_3d::trouveIndiceDepSegmentPlusProche(const t_vect3& p_point,
                                                             float& pv_distMin) const {
    const D3 M = d3(p_point);
    double best = 1e20;
    std::int32_t result = -1;
    const std::int32_t n = Count();
    auto candidate = [&](const D3& C, std::int32_t i) {
        const double d = norm2(C - M);
        if (d < best) {
            best = d;
            result = i;
        }
    };
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        const D3 A = d3(f_points[at(i)]);
        const D3 B = d3(f_points[at(i + 1)]);
        const D3 E = B - A;
        const double e2 = norm2(E);
        // Segments with a squared length below 1e-20 give no direction, so only their start point
        // is tried.
        if (e2 < 1e-20) {
            candidate(A, i);
            continue;
        }
        const D3 H = A + E * (dot(M - A, E) / e2);
        // A non-positive dot product means the foot H lies between A and B, ends included.
        if (dot(A - H, B - H) <= 0.0) {
            candidate(H, i);
        } else {
            // A is tried only for segment 0, because every later A was already tried as the
            // previous segment's B. A nearest end point B is credited to segment i.
            if (i == 0) candidate(A, i);
            candidate(B, i);
        }
    }
    pv_distMin = static_cast<float>(std::sqrt(best));
    return result;
}

std::int32_t t_polygone_3d::trouveIndicePointPlusProche(const t_vect3& p_point, float p_distCarreMin) const {
    std::int32_t result = -1;
    // Only points strictly closer than the limit can win. Example: p_distCarreMin 4 keeps the
    // search within distance 2; with no such point the result is -1.
    double best = p_distCarreMin > 0.0f ? double(p_distCarreMin) : INFINITY;
    for (std::int32_t i = 0; i < Count(); ++i) {
        const double d = dist2(f_points[at(i)], p_point);
        if (d < best) {
            best = d;
            result = i;
        }
    }
    return result;
}

std::int32_t t_polygone_3d::trouveIndicePointPlusLoin(const t_vect3& p_point) const {
    std::int32_t result = -1;
    // Starting from 0 means a point lying exactly at p_point never wins. The result is -1 when
    // every point is there or the polyline is empty.
    double best = 0.0;
    for (std::int32_t i = 0; i < Count(); ++i) {
        const double d = dist2(f_points[at(i)], p_point);
        if (d > best) {
            best = d;
            result = i;
        }
    }
    return result;
}

// ---- Angles, alignment, inside test ------------------------------------------

float t_polygone_3d::AngleAuPoint(std::int32_t p_indice, bool p_sautePointsConfondus,
                                  bool p_polyFerme) const {
    verifier_indice(p_indice);
    const std::int32_t n = Count();
    t_vect3 prev;
    t_vect3 next;
    // p_polyFerme serves both as the skip flag and the wrap flag here, so a closed polyline also
    // skips its closing copy.
    if (p_sautePointsConfondus) {
        prev = PointPrecedentNonConfondu(p_indice, p_polyFerme, p_polyFerme);
        next = PointSuivantNonConfondu(p_indice, p_polyFerme, p_polyFerme);
    } else {
        // Without skipping, neighbours wrap modulo n whatever p_polyFerme says. On an open
        // polyline, index 0 takes the last point as its predecessor.
        prev = f_points[at((p_indice + n - 1) % n)];
        next = f_points[at((p_indice + 1) % n)];
    }
    const t_vect3& P = f_points[at(p_indice)];
    return gx_angle_3d(f3(d3(P) - d3(prev)), f3(d3(next) - d3(P)));
}

// The value |c x (P - P0)|^2 equals the chord length squared times the point's squared distance
// from the chord, so inner points are ranked without dividing. Example: chord (0,0,0) to (2,0,0)
// with inner points (1,0.5,0) and (1.5,0.2,0) gives 1 and 0.16, so index 1 wins. The result is 0
// when no inner point leaves the chord.
std::int32_t t_polygone_3d::iPointCreuxMax() const {
    const std::int32_t n = Count();
    if (n < 3) return 0;
    const D3 P0 = d3(f_points.front());
    const D3 c = d3(f_points.back()) - P0;
    std::int32_t result = 0;
    double best = 0.0;
    for (std::int32_t i = 1; i <= n - 2; ++i) {
        const double v = norm2(cross(c, d3(f_points[at(i)]) - P0));
        if (v > best) {
            best = v;
            result = i;
        }
    }
    return result;
}

t_vect3 t_polygone_3d::calculTangente(std::int32_t p_indice) const {
    verifier_indice(p_indice);
    const std::int32_t n = Count();
    if (n < 2) return vect3_nul;
    // Inner points take the central difference over two segments, ends take their single segment;
    // the vector is not normalised.
    if (p_indice > 0 && p_indice < n - 1)
        return f3(d3(f_points[at(p_indice + 1)]) - d3(f_points[at(p_indice - 1)]));
    if (p_indice == 0) return f3(d3(f_points[1]) - d3(f_points[0]));
    return f3(d3(f_points[at(p_indice)]) - d3(f_points[at(p_indice - 1)]));
}

bool t_polygone_3d::PointsNonAlignes(float p_seuilRelatif, bool p_polyFerme) const {
    const std::int32_t n = Count();
    if (n <= 1) return true;
    std::int32_t k = 0;
    float best = 0.0f;
    // The axis runs from the vertex of sharpest turn to the point farthest from it. A NaN angle
    // never passes the comparison, so k stays 0 when no turn is measurable.
    for (std::int32_t i = 0; i < n; ++i) {
        const float a = std::fabs(AngleAuPoint(i, p_polyFerme, p_polyFerme));
        if (a > best) {
            best = a;
            k = i;
        }
    }
    const t_vect3 Pk = f_points[at(k)];
    const std::int32_t m = trouveIndicePointPlusLoin(Pk);
    if (m < 0) return false;  // every point at the same place: nothing to leave a line
    const D3 axis = d3(f_points[at(m)]) - d3(Pk);
    const D3 u = unit(axis);
    // The tolerance scales with the axis length. Example: p_seuilRelatif 0.01 and an axis of
    // length 10 give 0.1.
    const double tolerance = double(p_seuilRelatif) * norm(axis);
    for (std::int32_t i = 0; i < n; ++i) {
        if (i == k || i == m) continue;
        // The norm of the cross product with the unit axis is the point's distance from the axis
        // line.
        if (norm(cross(u, d3(f_points[at(i)]) - d3(Pk))) > tolerance) return true;
    }
    return false;
}

bool t_polygone_3d::PointsAlignes(float p_seuilRelatif, bool p_polyFerme) const {
    return !PointsNonAlignes(p_seuilRelatif, p_polyFerme);
}

// Left and bottom edges count as inside, right and top as outside: the
// opposite of the planar test, kept because callers of each rely on it.
bool t_polygone_3d::est_interieur(const t_vect3& p_M) const {
    const std::int32_t n = Count();
    bool inside = false;
    const double mx = p_M[0], my = p_M[1];
    // Only x and y are read. Starting j at n - 1 includes the closing edge; with a stored closing
    // copy that edge has zero length and is never counted.
    for (std::int32_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = f_points[at(i)][0], yi = f_points[at(i)][1];
        const double xj = f_points[at(j)][0], yj = f_points[at(j)][1];
        // The half-open y test skips horizontal edges, so yj - yi is never zero in the division
        // below.
        if ((yi <= my && my < yj) || (yj <= my && my < yi)) {
            if (mx < xi + (xj - xi) * (my - yi) / (yj - yi)) inside = !inside;
        }
    }
    return inside;
}

// ---- Barycentres -------------------------------------------------------------

t_vect3 t_polygone_3d::BaryCentre() const {
    // Unsigned Heron areas make every fan triangle add weight, even where the outline is concave.
    // Example: the unit square gives two triangles of area 0.5, centred at (2/3, 1/3) and (1/3,
    // 2/3), so the result is (0.5, 0.5). A closing copy adds a last triangle of zero area.
    if (f_Barycentre_ok) return f_Barycentre;
    const std::int32_t n = Count();
    const D3 P0 = n > 0 ? d3(f_points.front()) : D3{};
    D3 G{};
    double A = 0.0;
    for (std::int32_t r = 1; r + 1 < n; ++r) {
        const D3 Pr = d3(f_points[at(r)]);
        const D3 Ps = d3(f_points[at(r + 1)]);
        const double a = norm(Pr - P0), b = norm(Ps - Pr), c = norm(P0 - Ps);
        const double s = (a + b + c) / 2.0;
        const double product = s * (s - a) * (s - b) * (s - c);
        // A product made slightly negative by rounding on a flat triangle counts as zero area.
        const double area = product > 0.0 ? std::sqrt(product) : 0.0;
        G = G + (P0 + Pr + Ps) * (area / 3.0);
        A += area;
    }
    // With no area (fewer than three points, or all of them on a line) the
    // mean of the points stands for the barycentre.
    f_Barycentre = A != 0.0 ? f3(G * (1.0 / A)) : BaryPoints();
    // The fields are mutable so that this const method can fill the cache; it lasts until
    // invalider runs.
    f_Barycentre_ok = true;
    return f_Barycentre;
}

// Every stored point has equal weight, so a closing copy counts the first point twice.
t_vect3 t_polygone_3d::BaryPoints() const {
    if (f_points.empty()) return vect3_nul;
    D3 s{};
    for (const t_vect3& p : f_points) s = s + d3(p);
    return f3(s * (1.0 / static_cast<double>(f_points.size())));
}

// Leaves out the last point, such as a closing copy. With two points or fewer it falls back to the
// mean of all points.
t_vect3 t_polygone_3d::BaryPointsSaufDernier() const {
    if (f_points.size() <= 2) return BaryPoints();
    D3 s{};
    for (std::size_t i = 0; i + 1 < f_points.size(); ++i) s = s + d3(f_points[i]);
    return f3(s * (1.0 / static_cast<double>(f_points.size() - 1)));
}

t_vect3 t_polygone_3d::BaryCentrePolyOuvert() const {
    if (f_points.empty()) return vect3_nul;
    if (f_points.size() == 1) return f_points.front();
    D3 s{};
    double total = 0.0;
    for (std::size_t i = 1; i < f_points.size(); ++i) {
        const double l = dist(f_points[i - 1], f_points[i]);
        // Each segment contributes its midpoint weighted by its length. Example: (0,0,0), (2,0,0),
        // (2,1,0) gives ((1,0,0) * 2 + (2,0.5,0) * 1) / 3 = (4/3, 1/6, 0).
        s = s + (d3(f_points[i - 1]) + d3(f_points[i])) * (0.5 * l);
        total += l;
    }
    // A wire of no length sits where its points are, not at the origin.
    if (!(total > 1e-8)) return BaryPoints();
    return f3(s * (1.0 / total));
}
