// Local differential quantities of a t_polygone_2d: tangents, left normals,
// bisectors, the sharpest vertex of a range and the accumulated turning.
#include <algorithm>
#include <cmath>

#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_2d_math.h"

using tv::poly2d::Difference;
using tv::poly2d::dist2;
using tv::poly2d::F;

namespace {

t_vect2 unit(t_vect2 v) {
    normaliser_2d(v);
    return v;
}

t_vect2 Opposite(const t_vect2& v) {
    return {-v[0], -v[1]};
}

}  // namespace

t_vect2 t_polygone_2d::GetTangenteLocale(std::int32_t p_idPoint, bool p_sauteFin, bool p_polyFerme) const {
    verifier_indice(p_idPoint);
    const t_vect2 P = f_points[static_cast<std::size_t>(p_idPoint)];
    // Unit incoming and outgoing directions from the nearest distinct neighbours; their sum
    // bisects the turn, e.g. (1,0) and (0,1) give (1,1), made (0.707,0.707).
    const t_vect2 u = unit(Difference(P, PointPrecedentNonConfondu(p_idPoint, p_sauteFin, p_polyFerme)));
    const t_vect2 v = unit(Difference(PointSuivantNonConfondu(p_idPoint, p_sauteFin, p_polyFerme), P));
    const t_vect2 t = somme_2d(u, v);
    // A fold-back has no tangent: the normal of the incoming direction.
    if (norme_carre_2d(t) < 1e-10f) return perpendiculaire_2d(u, true);
    return unit(t);
}

t_vect2 t_polygone_2d::GetTangenteAp(std::int32_t p_idPoint) const {
    verifier_indice(p_idPoint);
    const t_vect2 P = f_points[static_cast<std::size_t>(p_idPoint)];
    // Direction to the next distinct point on the closed walk that skips the repeated last point.
    return unit(Difference(PointSuivantNonConfondu(p_idPoint, true, true), P));
}

t_vect2 t_polygone_2d::GetTangenteExtremite(bool p_debut) const {
    const std::int32_t n = Count();
    if (n <= 1) return {0.0f, 0.0f};
    // Not made unit; at the end it points from the last point back toward its previous distinct
    // point.
    if (p_debut) return Difference(PointSuivantNonConfondu(0, false, false), f_points[0]);
    return Difference(PointPrecedentNonConfondu(n - 1, false, false), f_points.back());
}

t_vect2 t_polygone_2d::TrouveTgteAtIndice(std::int32_t p_indice, float p_seuil) const {
    verifier_indice(p_indice);
    const std::int32_t n = Count();
    const t_vect2 P = f_points[static_cast<std::size_t>(p_indice)];
    const double threshold2 = static_cast<double>(p_seuil) * p_seuil;
    std::int32_t before = p_indice;
    while (before < n - 1 && dist2(f_points[static_cast<std::size_t>(before)], P) < threshold2) ++before;
    std::int32_t rear = p_indice;
    while (rear > 0 && dist2(f_points[static_cast<std::size_t>(rear)], P) < threshold2) --rear;
    // Both stay put only for a single point or a p_seuil of 0. Example x 0, 0.1, 0.2, 1 with index
    // 1 and p_seuil 0.5: window 0..3, chord (1,0), not made unit.
    if (before == rear) return {1.0f, 0.0f};
    return Difference(f_points[static_cast<std::size_t>(before)], f_points[static_cast<std::size_t>(rear)]);
}

t_vect2 t_polygone_2d::GetPerpLocale(std::int32_t p_idPoint, bool p_polyFerme,
                                     bool p_CalcPerpUsingAftPt) const {
    const std::int32_t n = Count();
    if (n == 0) return {0.0f, 0.0f};
    verifier_indice(p_idPoint);
    const t_vect2 P = f_points[static_cast<std::size_t>(p_idPoint)];
    // A neighbour exists inside the array, or by wrapping on a closed polygon of at least two
    // points.
    const bool aPrec = p_idPoint > 0 || (p_polyFerme && n >= 2);
    const bool aSuiv = p_idPoint < n - 1 || (p_polyFerme && n >= 2);
    const t_vect2 prec =
        !aPrec ? P : f_points[static_cast<std::size_t>(p_idPoint > 0 ? p_idPoint - 1 : n - 2)];
    const t_vect2 suiv =
        !aSuiv ? P : f_points[static_cast<std::size_t>(p_idPoint < n - 1 ? p_idPoint + 1 : 1)];
    // Open last point: normal of the incoming segment; first point, or when asked, normal of the
    // outgoing one.
    if (!aSuiv) return perpendiculaire_2d(Difference(P, prec), true);
    if (!aPrec || p_CalcPerpUsingAftPt) return perpendiculaire_2d(Difference(suiv, P), true);
    const t_vect2 entrant = Difference(P, prec);
    // Inner vertex: the incoming normal turned by half the signed turn, midway between the two
    // segment normals.
    return rotation_2d(perpendiculaire_2d(entrant, true),
                       angle_signe_2d(entrant, Difference(suiv, P)) / 2.0f);
}

t_vect2 t_polygone_2d::GetPerpLocalePolyFerme(std::int32_t p_idPoint, bool p_perpAv) const {
    if (f_points.empty()) return {0.0f, 0.0f};
    verifier_indice(p_idPoint);
    const t_vect2 P = f_points[static_cast<std::size_t>(p_idPoint)];
    // p_perpAv picks the incoming segment, otherwise the outgoing one, both on the closed walk.
    if (p_perpAv)
        return perpendiculaire_2d(Difference(P, PointPrecedentNonConfondu(p_idPoint, true, true)), true);
    return perpendiculaire_2d(Difference(PointSuivantNonConfondu(p_idPoint, true, true), P), true);
}

t_vect2 t_polygone_2d::GetVecteurBissectriceExterieur(std::int32_t p_idPoint) const {
    verifier_indice(p_idPoint);
    const bool trigo = SensRotationIsTrigo();
    const t_vect2 P = f_points[static_cast<std::size_t>(p_idPoint)];
    const t_vect2 u = unit(Difference(P, PointPrecedentNonConfondu(p_idPoint, true, true)));
    const t_vect2 v = unit(Difference(PointSuivantNonConfondu(p_idPoint, true, true), P));
    // The side of u is chosen from SensRotationIsTrigo, so the reference side follows the
    // polygon's turning sense.
    const t_vect2 outside = perpendiculaire_2d(u, !trigo);
    const double x = std::fabs(angle_signe_2d(u, v));
    // Turn under 1e-6 rad: the reference normal; a fold-back of pi returns u.
    if (x < 1e-6) return outside;
    if (std::fabs(x - tv::geom::kPi) < 1e-6) return u;
    // u - v points away from the turn, e.g. u (1,0), v (0,1) give (1,-1); it is flipped to the
    // reference side if needed.
    t_vect2 b = unit(Difference(u, v));
    if (produit_scalaire_2d(b, outside) < 0.0f) b = Opposite(b);
    return b;
}

t_vect2 t_polygone_2d::GetVecteurBissectricePolyOuvert(std::int32_t p_idPoint) const {
    verifier_indice(p_idPoint);
    const std::int32_t n = Count();
    const t_vect2 P = f_points[static_cast<std::size_t>(p_idPoint)];
    t_vect2 u = unit(Difference(P, PointPrecedentNonConfondu(p_idPoint, false, false)));
    t_vect2 v = unit(Difference(PointSuivantNonConfondu(p_idPoint, false, false), P));
    // At the ends only one direction exists, so both are made equal and the end takes the straight
    // case, the normal of its segment.
    if (p_idPoint == 0) u = v;
    if (p_idPoint == n - 1) v = u;
    const t_vect2 line = perpendiculaire_2d(u, false);
    const double x = std::fabs(angle_signe_2d(u, v));
    if (x < 1e-6) return line;
    if (std::fabs(x - tv::geom::kPi) < 1e-6) return u;
    t_vect2 b = unit(Difference(u, v));
    if (produit_scalaire_2d(b, line) < 0.0f) b = Opposite(b);
    return b;
}

float t_polygone_2d::AngleAuPointMax(std::int32_t& p_idPt, std::int32_t p_idStart, std::int32_t p_idEnd,
                                     bool p_polyFerme, bool /*p_sauteDoublonsExt*/,
                                     const t_vect2& p_bissectrice, float p_seuilBissectriceRad) const {
    p_idPt = 0;
    const std::int32_t n = Count();
    if (n == 0) return 0.0f;
    // Negative bounds stand for the first and last index.
    if (p_idStart < 0) p_idStart = 0;
    if (p_idEnd < 0) p_idEnd = n - 1;
    verifier_indice(p_idStart);
    verifier_indice(p_idEnd);
    const std::int32_t following = IndicePointSuivantNonConfondu(p_idStart, false, false);
    // Duplicated points at either end of the range are stepped over, unless that would cross the
    // other bound.
    const std::int32_t first = following < p_idEnd ? following : p_idStart;
    const std::int32_t previous = IndicePointPrecedentNonConfondu(p_idEnd, false, false);
    const std::int32_t last = previous > p_idStart ? previous : p_idEnd;
    float best = 0.0f;
    for (std::int32_t k = first; k <= last; ++k) {
        const float a = AngleAuPoint(k, false, p_polyFerme);
        // Only a strictly larger magnitude replaces the best; the signed angle is kept and
        // returned.
        if (!(std::fabs(a) > std::fabs(best))) continue;
        if (p_seuilBissectriceRad > 0.0f) {
            // With a positive threshold the bisector, turned into p_bissectrice's half-plane, must
            // lie within that many radians of it.
            t_vect2 b = GetVecteurBissectricePolyOuvert(k);
            if (produit_scalaire_2d(b, p_bissectrice) < 0.0f) b = Opposite(b);
            if (!(std::fabs(angle_signe_2d(b, p_bissectrice)) < p_seuilBissectriceRad)) continue;
        }
        best = a;
        p_idPt = k;
    }
    return best;
}

float t_polygone_2d::AngleAuPointMax(std::int32_t& p_idPt, std::int32_t p_idStart, std::int32_t p_idEnd,
                                     bool p_polyFerme, bool p_sauteDoublonsExt) const {
    return AngleAuPointMax(p_idPt, p_idStart, p_idEnd, p_polyFerme, p_sauteDoublonsExt, {1.0f, 0.0f}, -1.0f);
}

float t_polygone_2d::AngleAuPointMax(bool p_polyFerme) const {
    std::int32_t index = 0;
    return AngleAuPointMax(index, -1, -1, p_polyFerme, false);
}

float t_polygone_2d::GetChgtAngle(float& pv_min, float& pv_max) const {
    pv_min = 0.0f;
    pv_max = 0.0f;
    const std::int32_t n = Count();
    if (n < 3) return 0.0f;
    double somme = 0.0, mini = 0.0, maxi = 0.0;
    // Running sum of signed inner angles, min and max starting at 0; e.g. 0.3, -0.5, 0.1 give sums
    // 0.3, -0.2, -0.1: min -0.2, max 0.3, result -0.1.
    for (std::int32_t i = 1; i <= n - 2; ++i) {
        somme += AngleAuPoint(i, false, true);
        mini = std::min(mini, somme);
        maxi = std::max(maxi, somme);
    }
    pv_min = F(mini);
    pv_max = F(maxi);
    return F(somme);
}

float t_polygone_2d::GetChgtAngle() const {
    float mini = 0.0f, maxi = 0.0f;
    return GetChgtAngle(mini, maxi);
}

float t_polygone_2d::GetAngleRotationTotal(const t_vect2& p_centre) const {
    double somme = 0.0;
    // Each stored segment adds the signed angle it sweeps seen from p_centre; no closing segment
    // is added, so a closed outline needs its first point repeated to count in full.
    for (std::size_t i = 0; i + 1 < f_points.size(); ++i)
        somme += angle_signe_2d(Difference(f_points[i], p_centre), Difference(f_points[i + 1], p_centre));
    return F(somme);
}
