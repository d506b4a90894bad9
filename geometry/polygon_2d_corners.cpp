// Shape of a t_polygone_2d as a whole: its corners, the angular point near a
// vertex, the polyline of its slopes and its turning sense.
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/circles_spheres.h"
#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_2d_math.h"

using tv::poly2d::Difference;
using tv::poly2d::dist2;
using tv::poly2d::F;
using tv::poly2d::Midpoint;

// A vertex is a corner when its turn exceeds p_seuilAngulaire and it does not repeat the previous
// vertex; on an open polyline both ends are always corners, and each corner's position, index and
// signed turn go to whichever outputs are given.
void t_polygone_2d::RechercherCoinsPoly(t_polygone_2d* p_coins, t_liste_indice* p_liste_indice_coins,
                                        float p_seuilAngulaire, bool p_contourFerme, bool p_doublonsPossibles,
                                        t_liste_reels* p_liste_angles) const {
    if (p_coins != nullptr) p_coins->vider();
    if (p_liste_indice_coins != nullptr) p_liste_indice_coins->Clear();
    if (p_liste_angles != nullptr) p_liste_angles->vider();
    const std::int32_t n = Count();
    // A closed contour stops at n - 2, so its last point, which repeats the first, is not tested
    // twice.
    const std::int32_t last = p_contourFerme ? n - 2 : n - 1;
    for (std::int32_t i = 0; i <= last; ++i) {
        const t_vect2 P = f_points[static_cast<std::size_t>(i)];
        t_vect2 prec, suiv;
        // The first vertex takes its predecessor from the far end, the vertex before the repeated
        // point on a closed contour.
        if (i == 0)
            prec = f_points[static_cast<std::size_t>(last)];
        else
            prec = p_doublonsPossibles ? PointPrecedentNonConfondu(i, p_contourFerme, p_contourFerme)
                                       : f_points[static_cast<std::size_t>(i - 1)];
        if (i == n - 1)
            suiv = f_points[0];
        else
            suiv = p_doublonsPossibles ? PointSuivantNonConfondu(i, p_contourFerme, p_contourFerme)
                                       : f_points[static_cast<std::size_t>(i + 1)];
        const float angle = angle_signe_2d(Difference(P, prec), Difference(suiv, P));
        // A vertex repeating the previous one is not a corner again, even when its computed turn
        // is large.
        const bool duplicate = i > 0 && dist2(P, f_points[static_cast<std::size_t>(i - 1)]) < 1e-12;
        const bool corner =
            (std::fabs(angle) > p_seuilAngulaire && !duplicate) || (!p_contourFerme && (i == 0 || i == last));
        if (!corner) continue;
        if (p_coins != nullptr) p_coins->Ajouter(P);
        if (p_liste_indice_coins != nullptr) p_liste_indice_coins->Append(i);
        if (p_liste_angles != nullptr) p_liste_angles->Ajouter(angle);
    }
}

// Returns true when the angle exceeds the threshold, recording the index and raising the max;
// otherwise records the index only when the angle beats the largest seen so far.
bool t_polygone_2d::TestLimitPosition(std::int32_t p_indice, float p_angleSeuilRd, float p_angleAuPointRd,
                                      float& pv_angleMaxRd, std::int32_t& pv_idfound) {
    if (p_angleAuPointRd > p_angleSeuilRd) {
        pv_idfound = p_indice;
        if (pv_angleMaxRd < p_angleAuPointRd) pv_angleMaxRd = p_angleAuPointRd;
        return true;
    }
    if (p_angleAuPointRd > pv_angleMaxRd) {
        pv_angleMaxRd = p_angleAuPointRd;
        pv_idfound = p_indice;
    }
    return false;
}

namespace {

// The steps k of the angular-point searches: falling from kMax to 0 when
// approaching the start vertex, else rising.
std::vector<std::int32_t> StepOrder(std::int32_t p_kMax, bool p_approaching) {
    std::vector<std::int32_t> pas;
    for (std::int32_t k = 0; k <= std::max(0, p_kMax); ++k) pas.push_back(k);
    if (p_approaching) std::reverse(pas.begin(), pas.end());
    return pas;
}

}  // namespace

// Two passes over the same window: the first finds the smallest angle, the second returns the
// first vertex whose angle exceeds p_angleSeuilRd plus twice that minimum, or else the vertex with
// the largest angle seen.
std::int32_t t_polygone_2d::FindPositionPointAnguleuxPlusProche(
    std::int32_t p_idIni, float p_angleSeuilRd, float p_SeuilDistanceMax, std::int32_t p_NbIncrAv,
    std::int32_t p_NbIncrAp, bool p_SensEnSeRapprochant, bool p_testAvant, bool p_testApres,
    std::int32_t p_StopSiRencontreIndice, const t_liste_indice* p_StopSiRencontreIndiceListe,
    bool p_testSiRencontreIndice, bool p_stopSiDistanceMaxAtteinte) const {
    verifier_indice(p_idIni);
    const bool closed = IsFerme(1e-8f);
    const t_vect2 P0 = f_points[static_cast<std::size_t>(p_idIni)];
    const double dMax2 = static_cast<double>(p_SeuilDistanceMax) * p_SeuilDistanceMax;
    const auto angle = [&](std::int32_t id) { return std::fabs(AngleAuPoint(id, closed, true)); };
    const auto arret = [&](std::int32_t id) {
        return id == p_StopSiRencontreIndice ||
               (p_StopSiRencontreIndiceListe != nullptr && p_StopSiRencontreIndiceListe->existe(id));
    };
    const std::vector<std::int32_t> pas = StepOrder(std::max(p_NbIncrAv, p_NbIncrAp), p_SensEnSeRapprochant);

    // One pass over the window; `measure(id, after)` receives each vertex
    // that counts and returns true to end the pass.
    const auto walk = [&](auto measure) {
        bool stopBefore = false, stopAfter = false;
        for (const std::int32_t k : pas) {
            if (k == 0) {
                if (measure(p_idIni, false)) return;
                continue;
            }
            for (const bool after : {false, true}) {
                const bool active =
                    after ? (p_testApres && k <= p_NbIncrAp) : (p_testAvant && k <= p_NbIncrAv);
                if (!active) continue;
                bool& stop = after ? stopAfter : stopBefore;
                const std::int32_t id = IndiceDistantIncr(p_idIni, after ? k : -k, true);
                const bool met = arret(id);
                if (met) stop = true;
                // A stopped side skips its vertices, except the stop vertex itself when
                // p_testSiRencontreIndice asks for it to be measured.
                if (stop && !(met && p_testSiRencontreIndice)) continue;
                // A vertex too far from the start vertex is skipped; with
                // p_stopSiDistanceMaxAtteinte it also stops that side.
                if (p_SeuilDistanceMax >= 0.0f &&
                    !(dist2(f_points[static_cast<std::size_t>(id)], P0) < dMax2)) {
                    if (p_stopSiDistanceMaxAtteinte) stop = true;
                    continue;
                }
                if (measure(id, after)) return;
            }
        }
    };

    // Step 0 is always measured, so the minimum is at most the start vertex's angle.
    float minimum = 1e10f;
    walk([&](std::int32_t id, bool) {
        minimum = std::min(minimum, angle(id));
        return false;
    });
    // E.g. a threshold of 0.3 and a minimum of 0.05 give 0.4.
    const float threshold = F(static_cast<double>(p_angleSeuilRd) + 2.0 * minimum);

    std::int32_t best = p_idIni;
    float angleMax = 0.0f;
    walk([&](std::int32_t id, bool after) {
        const float a = angle(id);
        if (!after) return TestLimitPosition(id, threshold, a, angleMax, best);
        // An after-side vertex counts only if it strictly beats the best angle, so on a tie the
        // vertex already found wins and the pass goes on.
        float angleCopy = angleMax;
        std::int32_t idCopy = best;
        const bool match = TestLimitPosition(id, threshold, a, angleCopy, idCopy);
        if (angleCopy > angleMax) {
            angleMax = angleCopy;
            best = idCopy;
            return match;
        }
        return false;
    });
    return best;
}

// Same search in one pass, where a vertex must also exceed five times the angle of the vertex
// measured just before it; angleMax starts at p_angleSeuilMinRd, so weaker vertices never become
// the best.
std::int32_t t_polygone_2d::FindPositionPointAnguleuxPlusProche_methode_comparative(
    std::int32_t p_idIni, float p_angleSeuilRd, float p_SeuilDistanceMax, std::int32_t p_NbIncr,
    bool p_SensEnSeRapprochant, bool p_testAvant, bool p_testApres, float p_angleSeuilMinRd) const {
    verifier_indice(p_idIni);
    const bool closed = IsFerme(1e-8f);
    const t_vect2 P0 = f_points[static_cast<std::size_t>(p_idIni)];
    const double dMax2 = static_cast<double>(p_SeuilDistanceMax) * p_SeuilDistanceMax;
    const auto angle = [&](std::int32_t id) { return std::fabs(AngleAuPoint(id, closed, true)); };
    const auto count = [&](std::int32_t id) {
        return p_SeuilDistanceMax < 0.0f || dist2(f_points[static_cast<std::size_t>(id)], P0) < dMax2;
    };

    float angleMax = p_angleSeuilMinRd;
    std::int32_t best = p_idIni;
    float previousBefore = 0.0f, previousAfter = 0.0f;
    // True only for the first step in the order, which has no earlier vertex to compare against.
    bool firstStep = true;
    for (const std::int32_t k : StepOrder(p_NbIncr, p_SensEnSeRapprochant)) {
        if (k == 0) {
            if (TestLimitPosition(p_idIni, p_angleSeuilRd, angle(p_idIni), angleMax, best)) return best;
            firstStep = false;
            continue;
        }
        // A vertex must stand out from the one measured before it on its side.
        float threshold = p_angleSeuilRd;
        if (p_testAvant) {
            const std::int32_t id = IndiceDistantIncr(p_idIni, -k, true);
            if (count(id)) {
                const float a = angle(id);
                if (!firstStep) threshold = std::max(threshold, 5.0f * previousBefore);
                previousBefore = a;
                if (TestLimitPosition(id, threshold, a, angleMax, best)) return best;
            }
        }
        if (p_testApres) {
            const std::int32_t id = IndiceDistantIncr(p_idIni, k, true);
            if (count(id)) {
                const float a = angle(id);
                if (!firstStep) threshold = std::max(threshold, 5.0f * previousAfter);
                previousAfter = a;
                float angleCopy = angleMax;
                std::int32_t idCopy = best;
                const bool match = TestLimitPosition(id, threshold, a, angleCopy, idCopy);
                if (angleCopy > angleMax) {
                    angleMax = angleCopy;
                    best = idCopy;
                    if (match) return best;
                }
            }
        }
        firstStep = false;
    }
    return best;
}

// Writes one point per vertex: its x and the slope T[1] / T[0] of a tangent T whose kind is chosen
// by p_methode; method 3 copies the points instead.
void t_polygone_2d::FillPolyDerivee(t_polygone_2d& p_polyDerivee, std::int32_t p_methode,
                                    std::int32_t p_indexPtTransition) const {
    p_polyDerivee.vider();
    const std::int32_t n = Count();
    std::vector<t_vect2> result;
    result.reserve(static_cast<std::size_t>(n));
    const auto slope = [](const t_vect2& P, const t_vect2& T) {
        return t_vect2{P[0], F(static_cast<double>(T[1]) / T[0])};
    };
    for (std::int32_t i = 0; i < n; ++i) {
        const t_vect2 P = f_points[static_cast<std::size_t>(i)];
        const t_vect2 A = i == 0 ? f_points[0] : Midpoint(f_points[static_cast<std::size_t>(i - 1)], P);
        const t_vect2 B =
            i == n - 1 ? f_points.back() : Midpoint(P, f_points[static_cast<std::size_t>(i + 1)]);
        // Default tangent, kept for other p_methode values: between the midpoints of the two
        // adjacent segments, e.g. (0,0),(1,1),(2,4) gives T (1,2) and slope 2 at x 1.
        t_vect2 T = Difference(B, A);
        if (p_methode == 3) {
            result.push_back(P);
            continue;
        }
        // Method 1, and method 2 below three points, sum the unit vectors of the two half
        // segments, keeping the midpoint chord when either has almost no length.
        if (p_methode == 1 || (p_methode == 2 && n < 3)) {
            t_vect2 u = Difference(P, A), v = Difference(B, P);
            if (norme_2d(u) >= 1e-9f && norme_2d(v) >= 1e-9f) {
                normaliser_2d(u);
                normaliser_2d(v);
                T = somme_2d(u, v);
            }
        } else if (p_methode == 2) {
            // Ends use the circle through the first or last three points, so the tangent is still
            // taken at their own position P.
            const std::int32_t j = std::clamp(i, 1, n - 2);
            const t_vect2 Aj = f_points[static_cast<std::size_t>(j - 1)];
            const t_vect2 Bj = f_points[static_cast<std::size_t>(j + 1)];
            T = Difference(Bj, Aj);
            if (std::fabs(AngleAuPoint(j, true, true)) > 1e-10f) {
                t_vect2 centre{0.0f, 0.0f};
                float ray = 0.0f;
                cercle_3_points_2d(Aj, f_points[static_cast<std::size_t>(j)], Bj, centre, ray);
                // Three points in a line have no circle: the chord's slope stays.
                if (std::isfinite(centre[0]) && std::isfinite(centre[1])) {
                    // The tangent is perpendicular to the radius at P, flipped if needed to point
                    // along the chord.
                    t_vect2 t = perpendiculaire_2d(Difference(P, centre), true);
                    if (produit_scalaire_2d(t, Difference(Bj, Aj)) < 0.0f) t = {-t[0], -t[1]};
                    T = t;
                }
            }
        }
        result.push_back(slope(P, T));
    }
    const std::int32_t k = p_indexPtTransition;
    // Only method 1 uses the transition point, and only when two slopes exist on each side of it.
    if (p_methode == 1 && k > 1 && k < n - 2) {
        // The slope at the transition point: the mean of the straight
        // extrapolations from the two slopes before it and the two after it.
        const auto extrapolate = [&](std::int32_t a, std::int32_t b) {
            const t_vect2 pa = result[static_cast<std::size_t>(a)], pb = result[static_cast<std::size_t>(b)];
            // Evaluates the line through the slopes at a and b at the transition's x; e.g. slopes
            // 1,2 at x 0,1 give 3 at x 2 and slopes 5,6 at x 3,4 give 4, so the transition slope
            // is 3.5.
            const double x = result[static_cast<std::size_t>(k)][0];
            return pa[1] +
                   (x - pa[0]) * (static_cast<double>(pb[1]) - pa[1]) / (static_cast<double>(pb[0]) - pa[0]);
        };
        result[static_cast<std::size_t>(k)][1] =
            F((extrapolate(k - 2, k - 1) + extrapolate(k + 1, k + 2)) / 2.0);
    }
    for (const t_vect2& p : result) p_polyDerivee.Ajouter(p);
}

// Sense of rotation from the turn at the lowest vertex, a point of the convex hull; fewer than
// three points answer true.
bool t_polygone_2d::SensRotationIsTrigo() const {
    const std::int32_t n = Count();
    if (n < 3) return true;
    const std::int32_t iL = trouveIndicePointPlusEnBas();
    if (iL < 0) return true;  // no comparable coordinate
    const t_vect2 L = f_points[static_cast<std::size_t>(iL)];
    // Walks from the lowest vertex, at most n steps, to the first neighbour not coinciding with
    // it; false gives the previous neighbour, true the next.
    const auto neighbour = [&](bool before) {
        std::int32_t k = iL;
        for (std::int32_t pas = 0; pas < n; ++pas) {
            k = before ? IndiceSuivant(k, true, true) : IndicePrecedent(k, true, true);
            if (dist2(f_points[static_cast<std::size_t>(k)], L) > 1e-12) break;
        }
        return f_points[static_cast<std::size_t>(k)];
    };
    const t_vect2 A = neighbour(false), C = neighbour(true);
    const float e = angle_signe_2d(Difference(L, A), Difference(C, L));
    // Neighbours in line with the lowest vertex: counterclockwise when the next neighbour lies to
    // the right of the previous one.
    if (std::fabs(e) < 1e-10f) return C[0] - A[0] > 0.0f;
    return e > 0.0f;
}
