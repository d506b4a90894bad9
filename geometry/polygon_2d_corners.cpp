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

void t_polygone_2d::RechercherCoinsPoly(t_polygone_2d* p_coins, t_liste_indice* p_liste_indice_coins,
                                        float p_seuilAngulaire, bool p_contourFerme, bool p_doublonsPossibles,
                                        t_liste_reels* p_liste_angles) const {
    if (p_coins != nullptr) p_coins->vider();
    if (p_liste_indice_coins != nullptr) p_liste_indice_coins->Clear();
    if (p_liste_angles != nullptr) p_liste_angles->vider();
    const std::int32_t n = Count();
    const std::int32_t dernier = p_contourFerme ? n - 2 : n - 1;
    for (std::int32_t i = 0; i <= dernier; ++i) {
        const t_vect2 P = f_points[static_cast<std::size_t>(i)];
        t_vect2 prec, suiv;
        if (i == 0)
            prec = f_points[static_cast<std::size_t>(dernier)];
        else
            prec = p_doublonsPossibles ? PointPrecedentNonConfondu(i, p_contourFerme, p_contourFerme)
                                       : f_points[static_cast<std::size_t>(i - 1)];
        if (i == n - 1)
            suiv = f_points[0];
        else
            suiv = p_doublonsPossibles ? PointSuivantNonConfondu(i, p_contourFerme, p_contourFerme)
                                       : f_points[static_cast<std::size_t>(i + 1)];
        const float angle = angle_signe_2d(Difference(P, prec), Difference(suiv, P));
        const bool doublon = i > 0 && dist2(P, f_points[static_cast<std::size_t>(i - 1)]) < 1e-12;
        const bool coin = (std::fabs(angle) > p_seuilAngulaire && !doublon) ||
                          (!p_contourFerme && (i == 0 || i == dernier));
        if (!coin) continue;
        if (p_coins != nullptr) p_coins->Ajouter(P);
        if (p_liste_indice_coins != nullptr) p_liste_indice_coins->Append(i);
        if (p_liste_angles != nullptr) p_liste_angles->Ajouter(angle);
    }
}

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
std::vector<std::int32_t> StepOrder(std::int32_t p_kMax, bool p_enSeRapprochant) {
    std::vector<std::int32_t> pas;
    for (std::int32_t k = 0; k <= std::max(0, p_kMax); ++k) pas.push_back(k);
    if (p_enSeRapprochant) std::reverse(pas.begin(), pas.end());
    return pas;
}

}  // namespace

std::int32_t t_polygone_2d::FindPositionPointAnguleuxPlusProche(
    std::int32_t p_idIni, float p_angleSeuilRd, float p_SeuilDistanceMax, std::int32_t p_NbIncrAv,
    std::int32_t p_NbIncrAp, bool p_SensEnSeRapprochant, bool p_testAvant, bool p_testApres,
    std::int32_t p_StopSiRencontreIndice, const t_liste_indice* p_StopSiRencontreIndiceListe,
    bool p_testSiRencontreIndice, bool p_stopSiDistanceMaxAtteinte) const {
    verifier_indice(p_idIni);
    const bool ferme = IsFerme(1e-8f);
    const t_vect2 P0 = f_points[static_cast<std::size_t>(p_idIni)];
    const double dMax2 = static_cast<double>(p_SeuilDistanceMax) * p_SeuilDistanceMax;
    const auto angle = [&](std::int32_t id) { return std::fabs(AngleAuPoint(id, ferme, true)); };
    const auto arret = [&](std::int32_t id) {
        return id == p_StopSiRencontreIndice ||
               (p_StopSiRencontreIndiceListe != nullptr && p_StopSiRencontreIndiceListe->existe(id));
    };
    const std::vector<std::int32_t> pas = StepOrder(std::max(p_NbIncrAv, p_NbIncrAp), p_SensEnSeRapprochant);

    // One pass over the window; `mesurer(id, apres)` receives each vertex
    // that counts and returns true to end the pass.
    const auto parcourir = [&](auto mesurer) {
        bool stopAvant = false, stopApres = false;
        for (const std::int32_t k : pas) {
            if (k == 0) {
                if (mesurer(p_idIni, false)) return;
                continue;
            }
            for (const bool apres : {false, true}) {
                const bool actif =
                    apres ? (p_testApres && k <= p_NbIncrAp) : (p_testAvant && k <= p_NbIncrAv);
                if (!actif) continue;
                bool& stop = apres ? stopApres : stopAvant;
                const std::int32_t id = IndiceDistantIncr(p_idIni, apres ? k : -k, true);
                const bool rencontre = arret(id);
                if (rencontre) stop = true;
                if (stop && !(rencontre && p_testSiRencontreIndice)) continue;
                if (p_SeuilDistanceMax >= 0.0f &&
                    !(dist2(f_points[static_cast<std::size_t>(id)], P0) < dMax2)) {
                    if (p_stopSiDistanceMaxAtteinte) stop = true;
                    continue;
                }
                if (mesurer(id, apres)) return;
            }
        }
    };

    float minimum = 1e10f;
    parcourir([&](std::int32_t id, bool) {
        minimum = std::min(minimum, angle(id));
        return false;
    });
    const float seuil = F(static_cast<double>(p_angleSeuilRd) + 2.0 * minimum);

    std::int32_t meilleur = p_idIni;
    float angleMax = 0.0f;
    parcourir([&](std::int32_t id, bool apres) {
        const float a = angle(id);
        if (!apres) return TestLimitPosition(id, seuil, a, angleMax, meilleur);
        float angleCopie = angleMax;
        std::int32_t idCopie = meilleur;
        const bool trouve = TestLimitPosition(id, seuil, a, angleCopie, idCopie);
        if (angleCopie > angleMax) {
            angleMax = angleCopie;
            meilleur = idCopie;
            return trouve;
        }
        return false;
    });
    return meilleur;
}

std::int32_t t_polygone_2d::FindPositionPointAnguleuxPlusProche_methode_comparative(
    std::int32_t p_idIni, float p_angleSeuilRd, float p_SeuilDistanceMax, std::int32_t p_NbIncr,
    bool p_SensEnSeRapprochant, bool p_testAvant, bool p_testApres, float p_angleSeuilMinRd) const {
    verifier_indice(p_idIni);
    const bool ferme = IsFerme(1e-8f);
    const t_vect2 P0 = f_points[static_cast<std::size_t>(p_idIni)];
    const double dMax2 = static_cast<double>(p_SeuilDistanceMax) * p_SeuilDistanceMax;
    const auto angle = [&](std::int32_t id) { return std::fabs(AngleAuPoint(id, ferme, true)); };
    const auto compte = [&](std::int32_t id) {
        return p_SeuilDistanceMax < 0.0f || dist2(f_points[static_cast<std::size_t>(id)], P0) < dMax2;
    };

    float angleMax = p_angleSeuilMinRd;
    std::int32_t meilleur = p_idIni;
    float precedentAvant = 0.0f, precedentApres = 0.0f;
    bool premierPas = true;
    for (const std::int32_t k : StepOrder(p_NbIncr, p_SensEnSeRapprochant)) {
        if (k == 0) {
            if (TestLimitPosition(p_idIni, p_angleSeuilRd, angle(p_idIni), angleMax, meilleur))
                return meilleur;
            premierPas = false;
            continue;
        }
        // A vertex must stand out from the one measured before it on its side.
        float seuil = p_angleSeuilRd;
        if (p_testAvant) {
            const std::int32_t id = IndiceDistantIncr(p_idIni, -k, true);
            if (compte(id)) {
                const float a = angle(id);
                if (!premierPas) seuil = std::max(seuil, 5.0f * precedentAvant);
                precedentAvant = a;
                if (TestLimitPosition(id, seuil, a, angleMax, meilleur)) return meilleur;
            }
        }
        if (p_testApres) {
            const std::int32_t id = IndiceDistantIncr(p_idIni, k, true);
            if (compte(id)) {
                const float a = angle(id);
                if (!premierPas) seuil = std::max(seuil, 5.0f * precedentApres);
                precedentApres = a;
                float angleCopie = angleMax;
                std::int32_t idCopie = meilleur;
                const bool trouve = TestLimitPosition(id, seuil, a, angleCopie, idCopie);
                if (angleCopie > angleMax) {
                    angleMax = angleCopie;
                    meilleur = idCopie;
                    if (trouve) return meilleur;
                }
            }
        }
        premierPas = false;
    }
    return meilleur;
}

void t_polygone_2d::FillPolyDerivee(t_polygone_2d& p_polyDerivee, std::int32_t p_methode,
                                    std::int32_t p_indexPtTransition) const {
    p_polyDerivee.vider();
    const std::int32_t n = Count();
    std::vector<t_vect2> res;
    res.reserve(static_cast<std::size_t>(n));
    const auto pente = [](const t_vect2& P, const t_vect2& T) {
        return t_vect2{P[0], F(static_cast<double>(T[1]) / T[0])};
    };
    for (std::int32_t i = 0; i < n; ++i) {
        const t_vect2 P = f_points[static_cast<std::size_t>(i)];
        const t_vect2 A = i == 0 ? f_points[0] : Midpoint(f_points[static_cast<std::size_t>(i - 1)], P);
        const t_vect2 B =
            i == n - 1 ? f_points.back() : Midpoint(P, f_points[static_cast<std::size_t>(i + 1)]);
        t_vect2 T = Difference(B, A);
        if (p_methode == 3) {
            res.push_back(P);
            continue;
        }
        if (p_methode == 1 || (p_methode == 2 && n < 3)) {
            t_vect2 u = Difference(P, A), v = Difference(B, P);
            if (norme_2d(u) >= 1e-9f && norme_2d(v) >= 1e-9f) {
                normaliser_2d(u);
                normaliser_2d(v);
                T = somme_2d(u, v);
            }
        } else if (p_methode == 2) {
            const std::int32_t j = std::clamp(i, 1, n - 2);
            const t_vect2 Aj = f_points[static_cast<std::size_t>(j - 1)];
            const t_vect2 Bj = f_points[static_cast<std::size_t>(j + 1)];
            T = Difference(Bj, Aj);
            if (std::fabs(AngleAuPoint(j, true, true)) > 1e-10f) {
                t_vect2 centre{0.0f, 0.0f};
                float rayon = 0.0f;
                cercle_3_points_2d(Aj, f_points[static_cast<std::size_t>(j)], Bj, centre, rayon);
                // Three points in a line have no circle: the chord's slope stays.
                if (std::isfinite(centre[0]) && std::isfinite(centre[1])) {
                    t_vect2 t = perpendiculaire_2d(Difference(P, centre), true);
                    if (produit_scalaire_2d(t, Difference(Bj, Aj)) < 0.0f) t = {-t[0], -t[1]};
                    T = t;
                }
            }
        }
        res.push_back(pente(P, T));
    }
    const std::int32_t k = p_indexPtTransition;
    if (p_methode == 1 && k > 1 && k < n - 2) {
        // The slope at the transition point: the mean of the straight
        // extrapolations from the two slopes before it and the two after it.
        const auto extrapoler = [&](std::int32_t a, std::int32_t b) {
            const t_vect2 pa = res[static_cast<std::size_t>(a)], pb = res[static_cast<std::size_t>(b)];
            const double x = res[static_cast<std::size_t>(k)][0];
            return pa[1] +
                   (x - pa[0]) * (static_cast<double>(pb[1]) - pa[1]) / (static_cast<double>(pb[0]) - pa[0]);
        };
        res[static_cast<std::size_t>(k)][1] = F((extrapoler(k - 2, k - 1) + extrapoler(k + 1, k + 2)) / 2.0);
    }
    for (const t_vect2& p : res) p_polyDerivee.Ajouter(p);
}

bool t_polygone_2d::SensRotationIsTrigo() const {
    const std::int32_t n = Count();
    if (n < 3) return true;
    const std::int32_t iL = trouveIndicePointPlusEnBas();
    if (iL < 0) return true;  // no comparable coordinate
    const t_vect2 L = f_points[static_cast<std::size_t>(iL)];
    const auto voisin = [&](bool avant) {
        std::int32_t k = iL;
        for (std::int32_t pas = 0; pas < n; ++pas) {
            k = avant ? IndiceSuivant(k, true, true) : IndicePrecedent(k, true, true);
            if (dist2(f_points[static_cast<std::size_t>(k)], L) > 1e-12) break;
        }
        return f_points[static_cast<std::size_t>(k)];
    };
    const t_vect2 A = voisin(false), C = voisin(true);
    const float e = angle_signe_2d(Difference(L, A), Difference(C, L));
    if (std::fabs(e) < 1e-10f) return C[0] - A[0] > 0.0f;
    return e > 0.0f;
}
