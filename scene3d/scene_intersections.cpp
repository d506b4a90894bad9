// Picking and collision tests: a ray or a rubber-band cone against the
// facets and polylines of a mesh, the ray against a tree, triangles and
// meshes against meshes, and the scene-wide collectors of picking.

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "foundation/intersections.h"
#include "foundation/mat44.h"
#include "foundation/real_list.h"
#include "foundation/vector_geometry.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_3d_math.h"
#include "geometry/polygon_lists.h"
#include "scene3d/composite_element.h"
#include "scene3d/mesh_element.h"
#include "scene3d/triangle3d.h"

namespace {

using tv::poly3d::cross;
using tv::poly3d::D3;
using tv::poly3d::d3;
using tv::poly3d::dot;

t_vect3 Placer(const t_mat44& M, const t_vect3& v) {
    t_vect3 p{};
    mat44_transformer_point(M, v, p);
    return p;
}
t_vect3 Tourner(const t_mat44& M, const t_vect3& v) {
    const t_vect3 p = Placer(M, v), o = Placer(M, {0.0f, 0.0f, 0.0f});
    return {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
}
t_vect3 Diff(const t_vect3& a, const t_vect3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// The triangles of the facet rows whose three nodes exist, each as three
// node indices.
template <class Fn>
void PourChaqueTriangle(const t_Mat_entiers& p_facettes, std::int32_t p_nbNoeuds, Fn&& p_fn) {
    for (int i = 0; i < p_facettes.Count(); ++i) {
        const t_liste_entiers& row = *p_facettes.Get_liste(i);
        for (int b = 0; b + 6 <= row.Count(); b += 6) {
            const std::int32_t a = row[b + 1], c = row[b + 3], d = row[b + 5];
            if (a < 0 || c < 0 || d < 0 || a >= p_nbNoeuds || c >= p_nbNoeuds || d >= p_nbNoeuds) continue;
            if (!p_fn(i, a, c, d)) return;
        }
    }
}

// A bounding-volume tree over triangles (boxes split at the median of the
// longest axis), so that a mesh against a mesh tests only the pairs whose
// boxes overlap: the same answer as every pair, without the quadratic cost.
class ArbreTriangles {
public:
    explicit ArbreTriangles(std::vector<std::array<t_vect3, 3>> p_tris) : f_tris(std::move(p_tris)) {
        if (f_tris.empty()) return;
        f_ordre.resize(f_tris.size());
        std::iota(f_ordre.begin(), f_ordre.end(), 0u);
        f_boites.resize(f_tris.size());
        for (std::size_t i = 0; i < f_tris.size(); ++i)
            BoiteEnglobanteTriangle3d(f_tris[i][0], f_tris[i][1], f_tris[i][2], f_boites[i].max,
                                      f_boites[i].min);
        f_noeuds.reserve(2 * f_tris.size());
        Construire(0, f_tris.size());
    }

    // Whether a triangle of the tree intersects (A1, A2, A3).
    bool Intersecte(const t_vect3& A1, const t_vect3& A2, const t_vect3& A3) const {
        if (f_noeuds.empty()) return false;
        Boite b{};
        BoiteEnglobanteTriangle3d(A1, A2, A3, b.max, b.min);
        std::vector<std::uint32_t> pile{0};
        while (!pile.empty()) {
            const Noeud& n = f_noeuds[pile.back()];
            pile.pop_back();
            if (!Chevauche(n.boite, b)) continue;
            if (n.fin - n.debut <= kFeuille) {
                for (std::uint32_t k = n.debut; k < n.fin; ++k) {
                    const auto& t = f_tris[f_ordre[k]];
                    if (IntersectionTriangles3d(A1, A2, A3, t[0], t[1], t[2])) return true;
                }
                continue;
            }
            pile.push_back(n.gauche);
            pile.push_back(n.droite);
        }
        return false;
    }

private:
    struct Boite {
        t_vect3 max{-1e20f, -1e20f, -1e20f}, min{1e20f, 1e20f, 1e20f};
    };
    struct Noeud {
        Boite boite;
        std::uint32_t debut = 0, fin = 0, gauche = 0, droite = 0;
    };
    static constexpr std::uint32_t kFeuille = 8;

    static bool Chevauche(const Boite& a, const Boite& b) {
        for (int k = 0; k < 3; ++k)
            if (b.max[k] < a.min[k] || b.min[k] > a.max[k]) return false;
        return true;
    }

    std::uint32_t Construire(std::size_t p_debut, std::size_t p_fin) {
        const auto indice = static_cast<std::uint32_t>(f_noeuds.size());
        f_noeuds.emplace_back();
        Boite b{};
        for (std::size_t k = p_debut; k < p_fin; ++k)
            for (int a = 0; a < 3; ++a) {
                b.max[a] = std::max(b.max[a], f_boites[f_ordre[k]].max[a]);
                b.min[a] = std::min(b.min[a], f_boites[f_ordre[k]].min[a]);
            }
        f_noeuds[indice].boite = b;
        f_noeuds[indice].debut = static_cast<std::uint32_t>(p_debut);
        f_noeuds[indice].fin = static_cast<std::uint32_t>(p_fin);
        if (p_fin - p_debut <= kFeuille) return indice;
        int axe = 0;
        for (int a = 1; a < 3; ++a)
            if (b.max[a] - b.min[a] > b.max[axe] - b.min[axe]) axe = a;
        const std::size_t milieu = (p_debut + p_fin) / 2;
        const auto centre = [&](std::uint32_t t) { return f_boites[t].max[axe] + f_boites[t].min[axe]; };
        std::nth_element(f_ordre.begin() + static_cast<std::ptrdiff_t>(p_debut),
                         f_ordre.begin() + static_cast<std::ptrdiff_t>(milieu),
                         f_ordre.begin() + static_cast<std::ptrdiff_t>(p_fin),
                         [&](std::uint32_t a, std::uint32_t c) { return centre(a) < centre(c); });
        const std::uint32_t gauche = Construire(p_debut, milieu);
        const std::uint32_t droite = Construire(milieu, p_fin);
        f_noeuds[indice].gauche = gauche;
        f_noeuds[indice].droite = droite;
        return indice;
    }

    std::vector<std::array<t_vect3, 3>> f_tris;
    std::vector<Boite> f_boites;
    std::vector<std::uint32_t> f_ordre;
    std::vector<Noeud> f_noeuds;
};

// The cone with a rectangular base: four planes through the base corners.
struct Cone {
    std::array<t_vect3, 4> base;
    std::array<t_vect3, 4> normale;
    t_vect3 K;
    float alpha;
    float w;
    bool ortho;

    bool Dedans(const t_vect3& P) const {
        for (int k = 0; k < 4; ++k)
            if (!point_devant_plan_3d(base[static_cast<std::size_t>(k)], normale[static_cast<std::size_t>(k)],
                                      P))
                return false;
        return true;
    }
    bool DerriereUnPlan(const t_vect3& P, const t_vect3& Q) const {
        for (std::size_t k = 0; k < 4; ++k)
            if (produit_scalaire_3d(Diff(P, base[k]), normale[k]) < 0.0f &&
                produit_scalaire_3d(Diff(Q, base[k]), normale[k]) < 0.0f)
                return true;
        return false;
    }
    bool Segment(const t_vect3& P, const t_vect3& Q) const {
        if (DerriereUnPlan(P, Q)) return false;
        const float W = ortho ? w : std::tan(alpha / 2.0f) * 2.0f * distance_3d(milieu_3d(P, Q), K) + w;
        const double rapport = double(distance_3d(P, Q)) / double(W) * 150.0;
        int n = 50;
        if (std::isfinite(rapport))
            n = static_cast<int>(std::clamp(std::nearbyint(rapport), 2.0, 50.0));
        else if (std::isnan(rapport))
            n = 2;
        const t_vect3 PQ = Diff(Q, P);
        for (int i = 0; i <= n; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(n);
            if (Dedans({P[0] + PQ[0] * f, P[1] + PQ[1] * f, P[2] + PQ[2] * f})) return true;
        }
        return false;
    }
};

}  // namespace

// ---- Ray against a mesh ----

bool t_3dFilaire::intersection3dFilaire(const t_vect3& p_A, const t_vect3& p_dir, t_vect3& pv_resIntersection,
                                        float& pv_distInterPtRef, bool p_findInterSectionPlusProcheA,
                                        bool p_takePositionAndRotationIntoAccount, const t_mat44& p_rep,
                                        float p_epsilon, bool p_TestFacettes, bool p_TestMailles,
                                        bool p_modeOrtho, float p_marge, bool p_useClipPlans,
                                        float p_NearClipPlan, float p_FarClipPlan) {
    AssurerMaillage();
    t_vect3 A = p_A, d = p_dir;
    normaliser_3d(d);
    if (p_takePositionAndRotationIntoAccount) {
        t_mat44 R = mat44_identite;
        if (!mat44_inverser(p_rep, R)) return false;
        A = Placer(R, A);
        d = Tourner(R, d);
    }
    const double m2 = double(p_marge) * p_marge;
    const D3 a = d3(A), dd = d3(d);
    const auto dansClip = [&](const t_vect3& X) {
        if (!p_useClipPlans) return true;
        const double s = dot(d3(X) - a, dd);
        return s >= p_NearClipPlan && s <= p_FarClipPlan;
    };
    bool trouve = false;
    t_vect3 res{};
    double res2 = 0.0;
    const std::int32_t nbNoeuds = f_Noeuds->Count();
    const auto& pts = f_Noeuds->points();

    if (p_TestFacettes) {
        int ligneCourante = -1;
        PourChaqueTriangle(
            *f_facettes, nbNoeuds, [&](int row, std::int32_t i0, std::int32_t i1, std::int32_t i2) {
                if (row != ligneCourante) {
                    // The search goes on past a row only in nearest mode or
                    // while nothing was found.
                    if (ligneCourante >= 0 && trouve && !p_findInterSectionPlusProcheA) return false;
                    ligneCourante = row;
                }
                const D3 v0 = d3(pts[std::size_t(i0)]);
                const D3 e1 = d3(pts[std::size_t(i1)]) - v0, e2 = d3(pts[std::size_t(i2)]) - v0;
                const D3 P = cross(dd, e2);
                const double det = dot(e1, P);
                if (det > -double(p_epsilon) && det < double(p_epsilon)) return true;
                const D3 T = a - v0;
                const double u = dot(T, P) / det;
                if (u < 0.0 || u > 1.0) return true;
                const D3 Q = cross(T, e1);
                const double v = dot(dd, Q) / det;
                if (v < 0.0 || u + v > 1.0) return true;
                // The hit point from the solution itself: A + t d.
                const double t = dot(e2, Q) / det;
                const t_vect3 X{static_cast<float>(a.x + t * dd.x), static_cast<float>(a.y + t * dd.y),
                                static_cast<float>(a.z + t * dd.z)};
                if (!dansClip(X)) return true;
                const double x2 = double(distance_carre_3d(X, A));
                if (!trouve || x2 <= res2) {
                    trouve = true;
                    res = X;
                    res2 = x2;
                }
                return true;
            });
    }

    if (p_TestMailles && !trouve) {
        const t_vect3 B{A[0] + d[0], A[1] + d[1], A[2] + d[2]};
        for (int i = 0; i < f_Mailles->Count() && (p_findInterSectionPlusProcheA || !trouve); ++i) {
            const t_liste_entiers& row = *f_Mailles->Get_liste(i);
            for (int k = 0; k + 1 < row.Count(); ++k) {
                const std::int32_t i0 = row[k], i1 = row[k + 1];
                if (i0 < 0 || i1 < 0 || i0 >= nbNoeuds || i1 >= nbNoeuds) continue;
                t_vect3 L{}, S{};
                float s = 0.0f, t = 0.0f;
                if (!points_proches_droite_segment_3d(A, B, pts[std::size_t(i0)], pts[std::size_t(i1)], L, S,
                                                      s, t))
                    continue;
                const double u2 = distance_carre_3d(S, L);
                bool accepte = false;
                if (p_modeOrtho) {
                    accepte = u2 < m2;
                } else {
                    const double sa2 = distance_carre_3d(S, A);
                    accepte = sa2 > 1e-12 && u2 / sa2 < m2;
                }
                if (!accepte || !dansClip(S)) continue;
                trouve = true;
                res = S;
                if (!p_findInterSectionPlusProcheA) break;
            }
        }
    }
    if (!trouve) return false;
    pv_resIntersection = res;
    pv_distInterPtRef = distance_3d(A, res);
    return true;
}

// ---- Cone against a mesh ----

bool t_3dFilaire::intersection3dFilaireAvecConeBaseRect(
    const t_vect3& p_MousePos3dA, const t_vect3& p_NormPlanA, const t_vect3& p_MousePos3dB,
    const t_vect3& p_NormPlanB, const t_vect3& p_MousePos3dC, const t_vect3& p_NormPlanC,
    const t_vect3& p_MousePos3dD, const t_vect3& p_NormPlanD, bool p_takePositionAndRotationIntoAccount,
    const t_mat44& p_rep, bool p_TestFacettes, bool p_TestMailles, bool p_modeOrtho, bool /*p_useClipPlans*/,
    float /*p_NearClipPlan*/, float /*p_FarClipPlan*/, float /*p_averageDiscretisationDistance*/,
    std::int32_t& /*pv_DebugCount*/) {
    AssurerMaillage();
    Cone cone{{p_MousePos3dA, p_MousePos3dB, p_MousePos3dC, p_MousePos3dD},
              {p_NormPlanA, p_NormPlanB, p_NormPlanC, p_NormPlanD},
              {},
              0.0f,
              0.0f,
              p_modeOrtho};
    if (p_takePositionAndRotationIntoAccount) {
        t_mat44 R = mat44_identite;
        if (!mat44_inverser(p_rep, R)) return false;
        for (std::size_t k = 0; k < 4; ++k) {
            cone.base[k] = Placer(R, cone.base[k]);
            cone.normale[k] = Tourner(R, cone.normale[k]);
        }
    }
    cone.K = milieu_3d(cone.base[0], cone.base[2]);
    const auto oppose = [](const t_vect3& v) { return t_vect3{-v[0], -v[1], -v[2]}; };
    const float a1 = angle_vecteurs_3d(cone.normale[0], oppose(cone.normale[2]));
    const float a2 = angle_vecteurs_3d(cone.normale[1], oppose(cone.normale[3]));
    if (a2 <= a1) {
        cone.alpha = a2;
        cone.w = distance_3d(cone.base[0], cone.base[1]);
    } else {
        cone.alpha = a1;
        cone.w = distance_3d(cone.base[0], cone.base[3]);
    }
    if (cone.w > 1e10f) return false;

    const std::int32_t nbNoeuds = f_Noeuds->Count();
    const auto& pts = f_Noeuds->points();
    bool trouve = false;
    if (p_TestFacettes) {
        PourChaqueTriangle(*f_facettes, nbNoeuds,
                           [&](int, std::int32_t i0, std::int32_t i1, std::int32_t i2) {
                               const t_vect3 &V0 = pts[std::size_t(i0)], &V1 = pts[std::size_t(i1)],
                                             &V2 = pts[std::size_t(i2)];
                               trouve = cone.Segment(V0, V1) || cone.Segment(V1, V2) || cone.Segment(V2, V0);
                               return !trouve;
                           });
    }
    if (p_TestMailles && !trouve) {
        for (int i = 0; i < f_Mailles->Count() && !trouve; ++i) {
            const t_liste_entiers& row = *f_Mailles->Get_liste(i);
            for (int k = 0; k + 1 < row.Count() && !trouve; ++k) {
                const std::int32_t i0 = row[k], i1 = row[k + 1];
                if (i0 < 0 || i1 < 0 || i0 >= nbNoeuds || i1 >= nbNoeuds) continue;
                trouve = cone.Segment(pts[std::size_t(i0)], pts[std::size_t(i1)]);
            }
        }
    }
    return trouve;
}

// ---- Triangles and meshes against a mesh ----

bool t_3dFilaire::TriangleIntersecteFacettes(const t_mat44& p_repere, const t_vect3& p_A1,
                                             const t_vect3& p_A2, const t_vect3& p_A3,
                                             t_liste_polygone_3d* p_liste_polyDebug) {
    AssurerMaillage();
    const t_mat44 M = RepereNoeuds(p_repere);
    const auto& pts = f_Noeuds->points();
    bool trouve = false;
    PourChaqueTriangle(
        *f_facettes, f_Noeuds->Count(), [&](int, std::int32_t i0, std::int32_t i1, std::int32_t i2) {
            const t_vect3 V0 = Placer(M, pts[std::size_t(i0)]), V1 = Placer(M, pts[std::size_t(i1)]),
                          V2 = Placer(M, pts[std::size_t(i2)]);
            if (p_liste_polyDebug != nullptr) {
                auto poly = std::make_unique<t_polygone_3d>();
                for (const t_vect3& v : {V0, V1, V2, V0}) poly->ajouter(v);
                p_liste_polyDebug->Ajouter(std::move(poly));
            }
            trouve = IntersectionTriangles3d(p_A1, p_A2, p_A3, V0, V1, V2);
            return !trouve;
        });
    return trouve;
}

bool t_3dFilaire::FacettesElementIntersecteFacettes(const t_mat44& p_repere, t_3dFilaire& p_elem,
                                                    const t_mat44& p_repereElem) {
    AssurerMaillage();
    p_elem.AssurerMaillage();
    // The other mesh's triangles, placed once, in a tree.
    const t_mat44 Me = p_elem.RepereNoeuds(p_repereElem);
    const auto& ptsE = p_elem.f_Noeuds->points();
    std::vector<std::array<t_vect3, 3>> autres;
    PourChaqueTriangle(
        *p_elem.f_facettes, p_elem.f_Noeuds->Count(),
        [&](int, std::int32_t i0, std::int32_t i1, std::int32_t i2) {
            autres.push_back({Placer(Me, ptsE[std::size_t(i0)]), Placer(Me, ptsE[std::size_t(i1)]),
                              Placer(Me, ptsE[std::size_t(i2)])});
            return true;
        });
    const ArbreTriangles arbre(std::move(autres));
    const t_mat44 M = RepereNoeuds(p_repere);
    const auto& pts = f_Noeuds->points();
    bool trouve = false;
    PourChaqueTriangle(
        *f_facettes, f_Noeuds->Count(), [&](int, std::int32_t i0, std::int32_t i1, std::int32_t i2) {
            trouve = arbre.Intersecte(Placer(M, pts[std::size_t(i0)]), Placer(M, pts[std::size_t(i1)]),
                                      Placer(M, pts[std::size_t(i2)]));
            return !trouve;
        });
    return trouve;
}

// ---- Collectors ----

namespace {

// A shown mesh is picked when its parent is unlocked, or when locked elements
// may be picked and it is selectable.
bool Pickable(const t_3dFilaire& p_mesh, bool p_selectionLockedElements, bool p_parentUnlocked) {
    return p_mesh.aDessiner() &&
           (p_parentUnlocked || (p_selectionLockedElements && p_mesh.estSelectionnable()));
}
// The facets are tested when the mesh shows them (filled or as wires) and the
// view draws wires or volumes.
bool FacetsTested(const t_3dFilaire& p_mesh, bool p_DessinFilaire, bool p_DessinVolume) {
    const t_ensemble_a_dessiner parts = p_mesh.ensemble_a_dessiner();
    return (parts.contient(DFACETTE) || parts.contient(DFACETTESFILAIRES)) &&
           (p_DessinFilaire || p_DessinVolume);
}
// The polylines are tested when the mesh shows them and the view draws them,
// or draws volumes with their outline.
bool PolylinesTested(const t_3dFilaire& p_mesh, bool p_DessinVolume, bool p_DessinMailles) {
    return p_mesh.ensemble_a_dessiner().contient(DMAILLAGE) &&
           (p_DessinMailles || (p_DessinVolume && p_mesh.Draw3dOutline()));
}

}  // namespace

void t_3dFilaire::FillIntersectionAvecDroite(
    const t_mat44& p_repere, const t_vect3& p_PtDroite, const t_vect3& p_VecDroite,
    bool p_selectionLockedElements, bool p_parentUnlocked, t_liste_elements_3d& p_listeElemsAvecIntersection,
    t_liste_vect3& p_listeIntersections, t_liste_reels& p_listeDistIntersectionsPtDroite, float p_epsilon,
    bool p_modeOrtho, float p_marge, bool p_useClipPlans, float p_NearClipPlan, float p_FarClipPlan,
    bool p_DessinFilaire, bool p_DessinVolume, bool /*p_DessinPoints*/, bool p_DessinMailles,
    bool /*p_DessinNormales*/) {
    if (!Pickable(*this, p_selectionLockedElements, p_parentUnlocked)) return;
    const t_mat44 repere = RepereNoeuds(p_repere);
    const bool facettes = FacetsTested(*this, p_DessinFilaire, p_DessinVolume);
    const bool mailles = PolylinesTested(*this, p_DessinVolume, p_DessinMailles);
    t_vect3 point{};
    float distance = 0.0f;
    if (!intersection3dFilaire(p_PtDroite, p_VecDroite, point, distance, false, true, repere, p_epsilon,
                               facettes, mailles, p_modeOrtho, p_marge, p_useClipPlans, p_NearClipPlan,
                               p_FarClipPlan))
        return;
    p_listeElemsAvecIntersection.ajouter(this);
    p_listeIntersections.ajouter(point);
    p_listeDistIntersectionsPtDroite.ajouter(distance);
}

void t_3dFilaire::FillIntersectionAvecConeBaseRect(
    const t_mat44& p_repere, const t_vect3& p_MousePos3dA, const t_vect3& p_NormPlanA,
    const t_vect3& p_MousePos3dB, const t_vect3& p_NormPlanB, const t_vect3& p_MousePos3dC,
    const t_vect3& p_NormPlanC, const t_vect3& p_MousePos3dD, const t_vect3& p_NormPlanD,
    bool p_selectionLockedElements, bool p_parentUnlocked, t_liste_elements_3d& p_listeElemsAvecIntersection,
    bool p_modeOrtho, bool p_useClipPlans, float p_NearClipPlan, float p_FarClipPlan, bool p_DessinFilaire,
    bool p_DessinVolume, bool /*p_DessinPoints*/, bool p_DessinMailles, bool /*p_DessinNormales*/,
    float p_averageDiscretisationDistance, std::int32_t& pv_DebugCount) {
    if (!Pickable(*this, p_selectionLockedElements, p_parentUnlocked)) return;
    const t_mat44 repere = RepereNoeuds(p_repere);
    const bool facettes = FacetsTested(*this, p_DessinFilaire, p_DessinVolume);
    const bool mailles = PolylinesTested(*this, p_DessinVolume, p_DessinMailles);
    if (intersection3dFilaireAvecConeBaseRect(
            p_MousePos3dA, p_NormPlanA, p_MousePos3dB, p_NormPlanB, p_MousePos3dC, p_NormPlanC, p_MousePos3dD,
            p_NormPlanD, true, repere, facettes, mailles, p_modeOrtho, p_useClipPlans, p_NearClipPlan,
            p_FarClipPlan, p_averageDiscretisationDistance, pv_DebugCount))
        p_listeElemsAvecIntersection.ajouter(this);
}

// ---- Composite ----

namespace {

// The frame of an element under its parent's frame.
t_mat44 RepereDe(const t_element3D& p_elem, const t_mat44& p_parent) {
    if (p_elem.positionnementGlobal()) return mat44_identite;
    t_mat44 r;
    mat44_multiplier(p_parent, p_elem.position(), r);
    return r;
}

// Depth-first ray walk of a tree with composed frames: composites of the
// exact class are descended, meshes tested. Hits behind the eye are ignored.
struct MarcheRayon {
    t_vect3 A, dir;
    bool plusProche, avecPosition;
    const t_3dFilaire* exclu = nullptr;
    bool trouve = false;
    float meilleure = 0.0f;
    t_vect3 point{};
    t_3dFilaire* maillage = nullptr;

    // True to stop the walk.
    bool Tester(t_3dFilaire& m, const t_mat44& p_repereParent) {
        const t_mat44 repere = RepereDe(m, p_repereParent);
        t_vect3 X{};
        float dist = 0.0f;
        if (!m.intersection3dFilaire(A, dir, X, dist, plusProche, avecPosition, repere, 1e-6f, true, false,
                                     false, 0.005f, true, 0.0f, FLT_MAX))
            return false;
        if (trouve && dist >= meilleure) return false;
        trouve = true;
        meilleure = dist;
        point = avecPosition ? Placer(repere, X) : X;
        maillage = &m;
        return !plusProche;
    }

    bool Parcourir(t_elt3d_complexe& c, const t_mat44& p_repereParent) {
        const t_mat44 repere = avecPosition ? RepereDe(c, p_repereParent) : p_repereParent;
        for (t_element3D* e : c.elements()) {
            if (e == nullptr) continue;
            if (e->ClassName() == "t_elt3d_complexe") {
                if (Parcourir(static_cast<t_elt3d_complexe&>(*e), repere)) return true;
            } else if (auto* m = dynamic_cast<t_3dFilaire*>(e)) {
                if (m != exclu && Tester(*m, repere)) return true;
            }
        }
        return false;
    }
};

}  // namespace

bool t_elt3d_complexe::intersection3dCplx(const t_vect3& p_A, const t_vect3& p_dir,
                                          t_vect3& pv_resIntersection, t_3dFilaire*& pv_3dfilaireOut,
                                          bool p_findInterSectionPlusProcheA,
                                          bool p_takePositionAndRotationIntoAccount, const t_mat44& p_rep) {
    MarcheRayon marche{p_A, p_dir, p_findInterSectionPlusProcheA, p_takePositionAndRotationIntoAccount};
    if (!p_findInterSectionPlusProcheA && pv_3dfilaireOut != nullptr) {
        // The mesh hit last time is tried first, in its own frame in the tree.
        t_mat44 repere = mat44_identite;
        t_3dFilaire* precedent = pv_3dfilaireOut;
        if (trouve_chgt_repere_elem(precedent, p_rep, repere)) {
            t_vect3 X{};
            float dist = 0.0f;
            if (precedent->intersection3dFilaire(p_A, p_dir, X, dist, false,
                                                 p_takePositionAndRotationIntoAccount, repere, 1e-6f, true,
                                                 false, false, 0.005f, true, 0.0f, FLT_MAX)) {
                pv_resIntersection = p_takePositionAndRotationIntoAccount ? Placer(repere, X) : X;
                return true;
            }
        }
        marche.exclu = precedent;
    }
    marche.Parcourir(*this, p_rep);
    if (!marche.trouve) return false;
    pv_resIntersection = marche.point;
    pv_3dfilaireOut = marche.maillage;
    return true;
}

void t_elt3d_complexe::FillIntersectionAvecDroite(
    const t_mat44& p_repere, const t_vect3& p_PtDroite, const t_vect3& p_VecDroite,
    bool p_selectionLockedElements, bool p_parentUnlocked, t_liste_elements_3d& p_listeElemsAvecIntersection,
    t_liste_vect3& p_listeIntersections, t_liste_reels& p_listeDistIntersectionsPtDroite, float p_epsilon,
    bool p_modeOrtho, float p_marge, bool p_useClipPlans, float p_NearClipPlan, float p_FarClipPlan,
    bool p_DessinFilaire, bool p_DessinVolume, bool p_DessinPoints, bool p_DessinMailles,
    bool p_DessinNormales) {
    if (!f_aDessiner) return;
    const t_mat44 repere = RepereElement(p_repere);
    const bool verrouille = !p_parentUnlocked || f_locked;
    if (!(f_estSelectionnable && (p_selectionLockedElements || !verrouille))) return;
    for (t_element3D* e : f_elements)
        if (e != nullptr)
            e->FillIntersectionAvecDroite(repere, p_PtDroite, p_VecDroite, p_selectionLockedElements,
                                          !verrouille, p_listeElemsAvecIntersection, p_listeIntersections,
                                          p_listeDistIntersectionsPtDroite, p_epsilon, p_modeOrtho, p_marge,
                                          p_useClipPlans, p_NearClipPlan, p_FarClipPlan, p_DessinFilaire,
                                          p_DessinVolume, p_DessinPoints, p_DessinMailles, p_DessinNormales);
}

void t_elt3d_complexe::FillIntersectionAvecConeBaseRect(
    const t_mat44& p_repere, const t_vect3& p_MousePos3dA, const t_vect3& p_NormPlanA,
    const t_vect3& p_MousePos3dB, const t_vect3& p_NormPlanB, const t_vect3& p_MousePos3dC,
    const t_vect3& p_NormPlanC, const t_vect3& p_MousePos3dD, const t_vect3& p_NormPlanD,
    bool p_selectionLockedElements, bool p_parentUnlocked, t_liste_elements_3d& p_listeElemsAvecIntersection,
    bool p_modeOrtho, bool p_useClipPlans, float p_NearClipPlan, float p_FarClipPlan, bool p_DessinFilaire,
    bool p_DessinVolume, bool p_DessinPoints, bool p_DessinMailles, bool p_DessinNormales,
    float p_averageDiscretisationDistance, std::int32_t& pv_DebugCount) {
    if (!f_aDessiner) return;
    const t_mat44 repere = RepereElement(p_repere);
    const bool verrouille = !p_parentUnlocked || f_locked;
    if (!(f_estSelectionnable && (p_selectionLockedElements || !verrouille))) return;
    for (t_element3D* e : f_elements)
        if (e != nullptr)
            e->FillIntersectionAvecConeBaseRect(
                repere, p_MousePos3dA, p_NormPlanA, p_MousePos3dB, p_NormPlanB, p_MousePos3dC, p_NormPlanC,
                p_MousePos3dD, p_NormPlanD, p_selectionLockedElements, !verrouille,
                p_listeElemsAvecIntersection, p_modeOrtho, p_useClipPlans, p_NearClipPlan, p_FarClipPlan,
                p_DessinFilaire, p_DessinVolume, p_DessinPoints, p_DessinMailles, p_DessinNormales,
                p_averageDiscretisationDistance, pv_DebugCount);
}
