// The fluid wing of a tube: a grid of aero points hung on the station
// nodes, with their edge codes, and, unless the tube's surface is merged
// into a neighbouring fluid mesh, a membrane of triangles, a fluid-mesh
// entity and a wing record in the tracker.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/user_message.h"
#include "foundation/vector_geometry.h"
#include "rig/mast_element.h"
#include "rig/structural_entities.h"
#include "rig/structural_tracker.h"
#include "rig/tube_structure.h"

namespace {

float Norme(const t_vect3& v) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

t_vect3 Unit(const t_vect3& v) {
    const float n = Norme(v);
    return n > 0.0f ? t_vect3{v[0] / n, v[1] / n, v[2] / n} : v;
}

float LongueurPolyligne(const std::vector<t_vect3>& p) {
    float l = 0.0f;
    for (std::size_t i = 1; i < p.size(); ++i) l += Norme(vecteur_3d(p[i - 1], p[i]));
    return l;
}

// The point at developed length p_l along the polyline (its ends beyond).
t_vect3 PointALongueur(const std::vector<t_vect3>& p, float p_l) {
    if (p.empty()) return vect3_nul;
    float reste = std::max(p_l, 0.0f);
    for (std::size_t i = 1; i < p.size(); ++i) {
        const float s = Norme(vecteur_3d(p[i - 1], p[i]));
        if (reste <= s && s > 0.0f)
            return point_sur_droite_3d(p[i - 1], vecteur_3d(p[i - 1], p[i]), reste / s);
        reste -= s;
    }
    return p.back();
}

enum class Orientation { Y, X, MoinsX };

// Edge codes by orientation, station row (first, middle, last) and point
// column (k = 0, middle k, k = n - 1).
constexpr std::int32_t k_codes[3][3][3] = {
    {{-5, 3, -4}, {2, -1, 0}, {-2, 1, -3}},
    {{-4, 0, -3}, {3, -1, 1}, {-5, 2, -2}},
    {{-2, 2, -5}, {1, -1, 3}, {-3, 0, -4}},
};

}  // namespace

void t_ConstructeurStructureTube::AjouterAileTube() {
    const t_pMat& p = f_tube.pMat();
    if (p.f_StructureAeroMode < 0 || f_st.empty()) return;
    const auto S = static_cast<std::int32_t>(f_st.size());

    // 1. Orientation of the chord.
    t_vect3 c = vecteur_3d(f_st.front().avant, f_st.back().avant);
    if (c[1] < 0.0f) c = multiplier_3d(c, -1.0f);
    const float pi = std::numbers::pi_v<float>;
    Orientation orientation = Orientation::Y;
    const float cosY = Norme(c) > 0.0f ? std::clamp(c[1] / Norme(c), -1.0f, 1.0f) : 1.0f;
    if (!(std::acos(cosY) < pi / 6)) {
        const float a = angle_signe_dans_plan_3d({0, 1, 0}, {0, 0, 1}, {1, 0, 0}, c, {1, 0, 0});
        if (std::fabs(a) < pi / 6)
            orientation = Orientation::X;
        else if (std::fabs(std::fabs(a) - pi) < pi / 6)
            orientation = Orientation::MoinsX;
    }

    // 2. Points per station.
    bool plafonne = false;
    const std::int32_t parametre = DefinitionAileUtilisee(p, plafonne);
    if (plafonne) tv::ShowUserMessage(k_messagePointsAilePlafonnes);
    const std::int32_t v = std::abs(parametre);
    const bool fusion = p.f_StructureMergeVOI;
    std::int32_t n = 0;
    if (fusion) {
        n = std::max(v, 2);
    } else {
        n = std::max(v + 1, 3);
        if (n % 2 == 0) ++n;
    }
    const bool modeContour = parametre < 0 && n > 4;
    const auto m = static_cast<std::int32_t>(std::nearbyint((n - 1) / 2.0));
    const float r = p.f_StructureFluidMeshChordRatio;

    // 3-4. Aero points, station by station.
    std::vector<std::vector<t_CST_PTD*>> grille(static_cast<std::size_t>(S));
    std::vector<t_element3D*> tousPoints;
    for (std::int32_t s = 0; s < S; ++s) {
        const t_GeometrieStation& g = f_st[std::size_t(s)];
        const t_vect3 Pf = g.avant;
        t_vect3 Pe = p.f_StructureTrackMode == 4 ? g.rail : g.arriere;
        if (!modeContour && r < 0.9999f) Pe = somme_3d(Pf, multiplier_3d(vecteur_3d(Pf, Pe), r));
        const float Lc = modeContour ? r * LongueurPolyligne(g.contour3d) : Norme(vecteur_3d(Pf, Pe));
        const float h = Lc / 2.0f;
        const t_vect3 B = Unit(vecteur_3d(Pf, Pe));
        // The spacing doubles towards the middle of the chord; it is worked
        // in double, where 2^m stays finite up to the 1000 points allowed.
        const double q = h / (std::ldexp(1.0, m) - 1.0);
        const float F = 2.0f * h / (static_cast<float>(n) - 1.125f);
        // A point at developed length l from the front point.
        const auto point = [&](float l) {
            return modeContour ? PointALongueur(g.contour3d, l) : somme_3d(Pf, multiplier_3d(B, l));
        };
        std::vector<float> longueurs;
        longueurs.push_back(0.0f);
        if (!fusion) {
            double l = 0.0;
            for (std::int32_t k = 1; k < n - 1; ++k) {
                l += std::ldexp(q, k <= m ? k - 1 : 2 * m - k);
                longueurs.push_back(static_cast<float>(l));
            }
            longueurs.push_back(Lc);
        } else if (n == 2) {
            longueurs.push_back(0.125f * Lc);
        } else if (n == 3) {
            longueurs.insert(longueurs.end(), {0.1f * Lc, 0.25f * Lc});
        } else if (n == 4) {
            longueurs.insert(longueurs.end(), {0.05f * Lc, 0.15f * Lc, 0.35f * Lc});
        } else {
            float l = 0.0f;
            for (std::int32_t k = 1; k < n; ++k) {
                l += k == 1 ? F / 8 : k == 2 ? F / 4 : k == 3 ? F / 2 : F;
                longueurs.push_back(l);
            }
        }
        const std::int32_t i = NoeudPlusProche(Pf);
        t_element3D* noeud = f_noeuds[std::size_t(i)];
        const t_vect3 base = GetPosAbsoluePointCST(noeud);
        const std::int32_t rang = s == 0 ? 0 : s == S - 1 ? 2 : 1;
        for (std::int32_t k = 0; k < n; ++k) {
            const std::int32_t colonne = k == 0 ? 0 : k == n - 1 ? 2 : 1;
            const std::int32_t code = k_codes[static_cast<int>(orientation)][rang][colonne];
            t_vect3 P = !fusion && k == n - 1 ? Pe : point(longueurs[std::size_t(k)]);
            if (!fusion && k == n - 1 && modeContour) P = point(Lc);
            auto* d = new t_CST_PTD();
            d->SetNomCST(ConstruireNomCST(f_ident,
                                          "AeroPt_" + std::to_string(s + 1) + "_" + std::to_string(k + 1) +
                                              "_type" + std::to_string(code),
                                          f_mt));
            d->source = f_ident;
            d->typePointTW = code;
            d->typePointTWAero = code;
            d->lienP = noeud;
            d->lienPr = f_rotations[std::size_t(i)];
            d->iSailSystem = f_iSailSystem;
            d->SetPos(vecteur_3d(base, P), true);
            d->CheckLiensPTDRecurse(f_mt);
            Ajouter(d);
            grille[std::size_t(s)].push_back(d);
            tousPoints.push_back(d);
        }
    }
    if (fusion) return;

    // 5. Membrane, fluid mesh and wing record.
    auto* tissu = new t_CST_TIS();
    tissu->source = f_ident;
    tissu->NomCST = "MastMembrane_" + f_ident;
    tissu->MasseSurfaciqueKgM2 = 0.0f;
    tissu->NonLinearFabric = f_suivi.f_NonLinearFabric;
    tissu->CalculerMatriceRaideurPourMatIsotrope(p.f_StructureFluidMeshYoungModulus, 0.0f, 0.0001f);
    Ajouter(tissu);
    const auto triangle = [&](t_element3D* a, t_element3D* b, t_element3D* c3) {
        auto* t = new t_CST_T3L();
        t->source = f_ident;
        t->Angle = 0.0f;
        t->Tissu = tissu;
        t->lienP1 = a;
        t->lienP2 = b;
        t->lienP3 = c3;
        const t_vect3 A = GetPosAbsoluePointCST(a), Bp = GetPosAbsoluePointCST(b),
                      C = GetPosAbsoluePointCST(c3);
        t->L1 = Norme(vecteur_3d(Bp, C));
        t->L2 = Norme(vecteur_3d(C, A));
        t->L3 = Norme(vecteur_3d(A, Bp));
        Ajouter(t);
    };
    for (std::int32_t a = 0; a + 1 < S; ++a)
        for (std::int32_t k = 0; k + 1 < n; ++k) {
            t_CST_PTD* const* l0 = grille[std::size_t(a)].data();
            t_CST_PTD* const* l1 = grille[std::size_t(a + 1)].data();
            triangle(l0[k], l0[k + 1], l1[k + 1]);
            triangle(l0[k], l1[k + 1], l1[k]);
        }
    auto* voi = new t_CST_VOI();
    voi->source = f_ident;
    voi->nomCST = f_ident;
    voi->dataElemSource = &f_tube;
    InitNxNyVOI(f_suivi.f_FLowModelAccuracyMode, *voi);
    const float w = p.f_StructureFluidMeshWidthFactor;
    voi->Nx = static_cast<std::int32_t>(std::lround(static_cast<float>(voi->Nx) * w));
    voi->Ny = static_cast<std::int32_t>(std::lround(static_cast<float>(voi->Ny) * w));
    voi->listePTSPTD = tousPoints;
    voi->listeNomPanneaux.push_back(f_ident);
    Ajouter(voi);
    auto aile = std::make_unique<t_SuiviModelWing>();
    aile->f_nomSuivi = f_ident;
    aile->f_WingMode = p.f_StructureAeroMode;
    f_suivi.f_WingsInfos.ajouter(std::move(aile));
}
