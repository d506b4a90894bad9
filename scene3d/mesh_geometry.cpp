// Mesh geometry services: node-facet connectivity, normal smoothing,
// centre of gravity, merges into one mesh, points and polylines in the scene
// frame and the projected outer contour.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "foundation/colour_integers.h"
#include "foundation/colour_lists.h"
#include "foundation/integer_lists.h"
#include "foundation/mat44.h"
#include "foundation/nested_lists.h"
#include "foundation/triangles_rectangles.h"
#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_lists.h"
#include "geometry/polygon_plane_projection.h"
#include "scene3d/composite_element.h"
#include "scene3d/mesh_element.h"

namespace {

t_vect3 Tourner(const t_mat44& M, const t_vect3& v) {
    t_vect3 p{}, o{};
    mat44_transformer_point(M, v, p);
    mat44_transformer_point(M, {0.0f, 0.0f, 0.0f}, o);
    return {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
}

t_vect3 Placer(const t_mat44& M, const t_vect3& v) {
    t_vect3 p{};
    mat44_transformer_point(M, v, p);
    return p;
}

// Copies the facet rows of p_source with NN added to the normal indices
// (even positions) and NV to the node indices (odd positions); negative
// indices stay as they are.
void AjouterFacettesDecalees(t_3dFilaire& p_dest, t_Mat_entiers& p_source, std::int32_t p_NN,
                             std::int32_t p_NV) {
    const int nb = p_source.Count();
    for (int i = 0; i < nb; ++i) {
        const t_liste_entiers& row = *p_source.Get_liste(i);
        auto copie = std::make_unique<t_liste_entiers>();
        copie->Reserve(row.Count());
        for (int k = 0; k < row.Count(); ++k) {
            const std::int32_t v = row[k];
            copie->ajouter(v < 0 ? v : v + (k % 2 == 0 ? p_NN : p_NV));
        }
        p_dest.facettes().Ajouter_liste(std::move(copie));
    }
}

// One triangle of a facet row: row index and offset of its first entry.
struct Triangle {
    int row;
    int base;
};

}  // namespace

// ---- Connectivity and smoothing ----

void t_3dFilaire::FillListeIndicesFacettesConnecteesNoeuds(t_liste_liste_indice& p_listeListeIndices) {
    AssurerMaillage();
    p_listeListeIndices.vider();
    const std::int32_t n = f_Noeuds->Count();
    std::vector<std::vector<std::int32_t>> listes(static_cast<std::size_t>(n));
    for (int i = 0; i < f_facettes->Count(); ++i) {
        const t_liste_entiers& row = *f_facettes->Get_liste(i);
        for (int k = 1; k < row.Count(); k += 2)
            if (row[k] >= 0 && row[k] < n) listes[static_cast<std::size_t>(row[k])].push_back(i);
    }
    for (auto& l : listes) {
        auto liste = std::make_unique<t_liste_indice>();
        liste->Reserve(static_cast<int>(l.size()));
        for (const std::int32_t f : l) liste->ajouter(f);
        p_listeListeIndices.ajouter(std::move(liste));
    }
}

t_vect3 t_3dFilaire::GetNormale(std::int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= f_Normales->Count()) return {1.0f, 0.0f, 0.0f};
    return f_Normales->points()[static_cast<std::size_t>(p_indice)];
}

void t_3dFilaire::LisserNormalesFacettes(float p_seuilAngulaireDetectionCoinRad) {
    // Works on the geometry as it stands: derived meshes smooth from their
    // own CalculerMaillage, so this must not start a build.
    // Every triangle of every row is a facet of its own.
    std::vector<Triangle> tris;
    for (int i = 0; i < f_facettes->Count(); ++i) {
        const int nb = f_facettes->Get_liste(i)->Count();
        for (int b = 0; b + 6 <= nb; b += 6) tris.push_back({i, b});
    }
    if (tris.empty()) return;
    const std::int32_t nbNoeuds = f_Noeuds->Count();
    const auto& pts = f_Noeuds->points();
    // The corner nodes of every triangle, read once.
    std::vector<std::array<std::int32_t, 3>> coins(tris.size());
    for (std::size_t f = 0; f < tris.size(); ++f) {
        const t_liste_entiers& row = *f_facettes->Get_liste(tris[f].row);
        coins[f] = {row[tris[f].base + 1], row[tris[f].base + 3], row[tris[f].base + 5]};
    }
    const auto noeud = [&](std::size_t f, int c) { return coins[f][static_cast<std::size_t>(c)]; };

    // Facet normals and weights, all read before any row changes.
    std::vector<t_vect3> N(tris.size());
    std::vector<double> W(tris.size(), 0.0);
    std::vector<std::vector<std::uint32_t>> autour(static_cast<std::size_t>(std::max(nbNoeuds, 0)));
    for (std::size_t f = 0; f < tris.size(); ++f) {
        const t_liste_entiers& row = *f_facettes->Get_liste(tris[f].row);
        N[f] = GetNormale(row[tris[f].base]);
        std::array<std::int32_t, 3> v{noeud(f, 0), noeud(f, 1), noeud(f, 2)};
        bool ok = true;
        for (const std::int32_t x : v) ok = ok && x >= 0 && x < nbNoeuds;
        if (ok)
            W[f] = aire_triangle_3d(pts[std::size_t(v[0])], pts[std::size_t(v[1])], pts[std::size_t(v[2])]);
        for (const std::int32_t x : v)
            if (x >= 0 && x < nbNoeuds)
                autour[static_cast<std::size_t>(x)].push_back(static_cast<std::uint32_t>(f));
    }

    const bool tout = p_seuilAngulaireDetectionCoinRad < 0.0f;
    const auto proche = [&](const t_vect3& a, const t_vect3& b) {
        return tout || angle_vecteurs_3d(a, b) < p_seuilAngulaireDetectionCoinRad;
    };
    // The corner of facet g at node v, or -1.
    const auto coinDe = [&](std::size_t g, std::int32_t v) {
        for (int c = 0; c < 3; ++c)
            if (noeud(g, c) == v) return c;
        return -1;
    };

    std::vector<std::int32_t> nouvelles(tris.size() * 3, -1);
    std::vector<t_vect3> ajout;
    ajout.reserve(tris.size() * 3);
    std::vector<std::uint32_t> candidats, groupe;
    for (std::size_t f = 0; f < tris.size(); ++f) {
        for (int c = 0; c < 3; ++c) {
            const std::int32_t v = noeud(f, c);
            const std::int32_t suivant = noeud(f, (c + 1) % 3), precedent = noeud(f, (c + 2) % 3);
            candidats.clear();
            if (v >= 0 && v < nbNoeuds)
                for (const std::uint32_t g : autour[static_cast<std::size_t>(v)])
                    if (g != f) candidats.push_back(g);
            groupe.assign(1, static_cast<std::uint32_t>(f));
            // Walk round the node across shared edges while the facets turn
            // less than the threshold, first forward, then backward.
            for (const std::int32_t depart : {suivant, precedent}) {
                t_vect3 R = N[f];
                std::int32_t e = depart;
                while (!candidats.empty()) {
                    std::size_t trouve = candidats.size();
                    std::int32_t autre = -1;
                    for (std::size_t k = 0; k < candidats.size(); ++k) {
                        const std::size_t g = candidats[k];
                        const int cg = coinDe(g, v);
                        if (cg < 0) continue;
                        const std::int32_t ns = noeud(g, (cg + 1) % 3), np = noeud(g, (cg + 2) % 3);
                        if (ns == e || np == e) {
                            trouve = k;
                            autre = ns == e ? np : ns;
                            break;
                        }
                    }
                    if (trouve == candidats.size()) break;
                    const std::uint32_t g = candidats[trouve];
                    if (!proche(N[g], R)) break;
                    groupe.push_back(g);
                    R = N[g];
                    e = autre;
                    candidats.erase(candidats.begin() + static_cast<std::ptrdiff_t>(trouve));
                }
            }
            std::sort(groupe.begin(), groupe.end());
            groupe.erase(std::unique(groupe.begin(), groupe.end()), groupe.end());
            double sx = 0.0, sy = 0.0, sz = 0.0;
            for (const std::uint32_t h : groupe) {
                sx += W[h] * N[h][0];
                sy += W[h] * N[h][1];
                sz += W[h] * N[h][2];
            }
            t_vect3 somme{static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sz)};
            normaliser_3d(somme);
            nouvelles[f * 3 + static_cast<std::size_t>(c)] = static_cast<std::int32_t>(ajout.size());
            ajout.push_back(somme);
        }
    }

    // Normals a row still names (entries of a row beyond its whole triangles)
    // are kept; the others are replaced by the new ones.
    const std::int32_t nbAnciennes = f_Normales->Count();
    std::vector<std::int32_t> garde(static_cast<std::size_t>(nbAnciennes), -1);
    for (int i = 0; i < f_facettes->Count(); ++i) {
        const t_liste_entiers& row = *f_facettes->Get_liste(i);
        for (int k = (row.Count() / 6) * 6; k < row.Count(); k += 2)
            if (row[k] >= 0 && row[k] < nbAnciennes) garde[static_cast<std::size_t>(row[k])] = 0;
    }
    auto normales = std::make_unique<t_liste_vect3>();
    normales->reserver(static_cast<std::int32_t>(ajout.size()));
    for (std::int32_t i = 0; i < nbAnciennes; ++i)
        if (garde[static_cast<std::size_t>(i)] == 0)
            garde[static_cast<std::size_t>(i)] =
                normales->ajouter(f_Normales->points()[static_cast<std::size_t>(i)]);
    const std::int32_t decalage = normales->Count();
    for (const t_vect3& v : ajout) normales->ajouter(v);
    for (int i = 0; i < f_facettes->Count(); ++i) {
        t_liste_entiers& row = *f_facettes->Get_liste(i);
        for (int k = (row.Count() / 6) * 6; k < row.Count(); k += 2)
            if (row[k] >= 0 && row[k] < nbAnciennes)
                row.SET_valeur(k, garde[static_cast<std::size_t>(row[k])]);
    }
    for (std::size_t f = 0; f < tris.size(); ++f) {
        t_liste_entiers& row = *f_facettes->Get_liste(tris[f].row);
        for (int c = 0; c < 3; ++c)
            row.SET_valeur(tris[f].base + 2 * c, decalage + nouvelles[f * 3 + std::size_t(c)]);
    }
    f_Normales = std::move(normales);
}

// ---- Centre of gravity ----

t_vect3 t_3dFilaire::GetCentreGravite(float& pv_surface) {
    AssurerMaillage();
    const std::int32_t n = f_Noeuds->Count();
    const auto& pts = f_Noeuds->points();
    double sx = 0.0, sy = 0.0, sz = 0.0, total = 0.0;
    for (int i = 0; i < f_facettes->Count(); ++i) {
        const t_liste_entiers& row = *f_facettes->Get_liste(i);
        for (int b = 0; b + 6 <= row.Count(); b += 6) {
            const std::int32_t a = row[b + 1], c = row[b + 3], d = row[b + 5];
            if (a < 0 || c < 0 || d < 0 || a >= n || c >= n || d >= n) continue;
            const t_vect3 &A = pts[std::size_t(a)], &B = pts[std::size_t(c)], &C = pts[std::size_t(d)];
            const double aire = aire_triangle_3d(A, B, C);
            const t_vect3 G = centre_gravite_triangle_3d(A, B, C);
            sx += aire * G[0];
            sy += aire * G[1];
            sz += aire * G[2];
            total += aire;
        }
    }
    pv_surface = static_cast<float>(total);
    if (!(total > 1e-10)) return {0.0f, 0.0f, 0.0f};
    return {static_cast<float>(sx / total), static_cast<float>(sy / total), static_cast<float>(sz / total)};
}

// ---- Merges ----

void t_3dFilaire::FusionnerDans3DFilaire(const t_mat44& p_repere, t_3dFilaire& p_3DFilaireDest,
                                         bool p_onlyVisibleElems) {
    AssurerMaillage();
    if (!f_aDessiner && p_onlyVisibleElems) return;
    if (&p_3DFilaireDest == this) return;
    const t_mat44 M = RepereNoeuds(p_repere);
    t_liste_vect3& normalesDest = p_3DFilaireDest.Normales();
    t_liste_vect3& noeudsDest = p_3DFilaireDest.Noeuds();
    const std::int32_t NN = normalesDest.Count(), NV = noeudsDest.Count();
    for (const t_vect3& n : f_Normales->points())
        normalesDest.ajouter(f_positionnementGlobal ? n : Tourner(M, n));
    for (const t_vect3& v : f_Noeuds->points()) noeudsDest.ajouter(Placer(M, v));
    t_Mat_entiers& maillesDest = p_3DFilaireDest.Mailles();
    for (int i = 0; i < f_Mailles->Count(); ++i) {
        if (i < f_Mailles_a_dessiner->Count() && !f_Mailles_a_dessiner->get_valeur(i)) continue;
        const t_liste_entiers& row = *f_Mailles->Get_liste(i);
        auto copie = std::make_unique<t_liste_entiers>();
        for (const std::int32_t v : row) copie->ajouter(v + NV);
        maillesDest.Ajouter_liste(std::move(copie));
    }
    AjouterFacettesDecalees(p_3DFilaireDest, *f_facettes, NN, NV);
}

void t_3dFilaire::FusionnerAvec(t_3dFilaire& p_source, t_elt3d_complexe& p_elemRoot) {
    if (&p_source == this) return;
    AssurerMaillage();
    t_mat44 M = mat44_identite;
    if (!p_elemRoot.trouve_chgt_repere_elem(&p_source, p_elemRoot.position(), M)) M = p_source.position();
    const std::int32_t NV = f_Noeuds->Count(), NN = f_Normales->Count();
    for (const t_vect3& v : p_source.Noeuds().points()) Allouer_Noeud(Placer(M, v));
    for (const t_vect3& n : p_source.Normales().points()) Allouer_Normale(Tourner(M, n));
    AjouterFacettesDecalees(*this, p_source.facettes(), NN, NV);
}

// ---- Points and polylines in the scene frame ----

void t_3dFilaire::FillListePoints(t_liste_vect3& p_listePoints, const t_mat44& p_repere,
                                  bool p_onlyVisibleElements) {
    if (!f_aDessiner && p_onlyVisibleElements) return;
    AssurerMaillage();
    const t_mat44 M = RepereNoeuds(p_repere);
    for (const t_vect3& v : f_Noeuds->points()) p_listePoints.ajouter(Placer(M, v));
}

void t_3dFilaire::FillListePoly(t_liste_polygone_3d& p_listePoly, t_liste_Color* p_liste_couleurs,
                                const t_mat44& p_repere, bool p_onlyVisibleElements) {
    if (!f_aDessiner && p_onlyVisibleElements) return;
    AssurerMaillage();
    const t_mat44 M = RepereNoeuds(p_repere);
    const std::int32_t n = f_Noeuds->Count();
    for (int i = 0; i < f_Mailles->Count(); ++i) {
        auto poly = std::make_unique<t_polygone_3d>();
        for (const std::int32_t v : *f_Mailles->Get_liste(i))
            if (v >= 0 && v < n) poly->ajouter(Placer(M, f_Noeuds->points()[static_cast<std::size_t>(v)]));
        p_listePoly.Ajouter(std::move(poly));
        if (p_liste_couleurs != nullptr) p_liste_couleurs->ajouter(coulRGB_vers_tcolor(f_couleur));
    }
}

// ---- Projected contour ----

void t_3dFilaire::ContourProjete3DFilaire(t_polygone_2d& p_contourProjete, const t_vect3& p_orig,
                                          const t_vect3& p_uProj, const t_vect3& p_vProj,
                                          const t_vect3& p_normProj) {
    AssurerMaillage();
    p_contourProjete.vider();
    constexpr double kEchelle = 100000.0;
    // Coordinates beyond this stay well inside the clipper's exact range.
    constexpr double kBorne = 1e15;
    const std::int32_t n = f_Noeuds->Count();
    const auto& pts = f_Noeuds->points();
    ClipperLib::Paths triangles;
    for (int i = 0; i < f_facettes->Count(); ++i) {
        const t_liste_entiers& row = *f_facettes->Get_liste(i);
        for (int b = 0; b + 6 <= row.Count(); b += 6) {
            const std::int32_t a = row[b + 1], c = row[b + 3], d = row[b + 5];
            if (a < 0 || c < 0 || d < 0 || a >= n || c >= n || d >= n) continue;
            t_polygone_3d tri;
            tri.ajouter(pts[std::size_t(a)]);
            tri.ajouter(pts[std::size_t(c)]);
            tri.ajouter(pts[std::size_t(d)]);
            std::unique_ptr<t_polygone_2d> plan =
                ProjetePoly_Ortho_Sur_Repere_Retourne2D(tri, p_orig, p_uProj, p_vProj, p_normProj);
            plan->Ajouter(plan->premier());
            if (!plan->SensRotationIsTrigo()) plan->inverser();
            ClipperLib::Path chemin;
            bool ok = true;
            for (const t_vect2& p : plan->points()) {
                const double x = std::rint(double(p[0]) * kEchelle), y = std::rint(double(p[1]) * kEchelle);
                if (!(std::fabs(x) < kBorne && std::fabs(y) < kBorne)) {
                    ok = false;
                    break;
                }
                chemin.emplace_back(static_cast<ClipperLib::cInt>(x), static_cast<ClipperLib::cInt>(y));
            }
            if (!ok) continue;
            ClipperLib::CleanPolygon(chemin, 1.415);
            if (!chemin.empty()) triangles.push_back(std::move(chemin));
        }
    }
    if (triangles.empty()) return;

    // Non-zero union of every triangle (all counter-clockwise). The union is
    // taken by groups, then of the groups' results, which gives the same
    // region as one pass over all of them in far less time on large meshes:
    // each group's union holds whole outer paths with their holes, so the
    // next round unites the same region.
    const auto unir = [](const ClipperLib::Paths& p_chemins, std::size_t p_debut, std::size_t p_fin) {
        ClipperLib::Clipper clipper;
        clipper.AddPath(p_chemins[p_debut], ClipperLib::ptSubject, true);
        for (std::size_t i = p_debut + 1; i < p_fin; ++i)
            clipper.AddPath(p_chemins[i], ClipperLib::ptClip, true);
        ClipperLib::Paths r;
        clipper.Execute(ClipperLib::ctUnion, r, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        return r;
    };
    constexpr std::size_t kGroupe = 256;
    ClipperLib::Paths resultat = std::move(triangles);
    // Rounds of group unions while they reduce the count of paths, then one
    // union of what is left (a round of disjoint pieces changes nothing).
    while (resultat.size() > kGroupe) {
        ClipperLib::Paths suivant;
        for (std::size_t debut = 0; debut < resultat.size(); debut += kGroupe) {
            ClipperLib::Paths r = unir(resultat, debut, std::min(resultat.size(), debut + kGroupe));
            for (auto& c : r) suivant.push_back(std::move(c));
        }
        const bool reduit = suivant.size() * 2 <= resultat.size();
        resultat = std::move(suivant);
        if (!reduit) break;
    }
    if (!resultat.empty()) resultat = unir(resultat, 0, resultat.size());
    if (resultat.size() >= 2) {
        // Close gaps by growing the union a little, more only when needed.
        for (const double marge : {1e-5, 1e-4, 1e-3}) {
            ClipperLib::ClipperOffset offset;
            offset.AddPaths(resultat, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
            ClipperLib::Paths agrandi;
            offset.Execute(agrandi, marge * kEchelle);
            if (agrandi.size() <= 1 || marge == 1e-3) {
                resultat = std::move(agrandi);
                break;
            }
        }
    }
    // The outer path of largest area (a hole has a negative area).
    const ClipperLib::Path* retenu = nullptr;
    double meilleure = 0.0;
    for (const ClipperLib::Path& p : resultat) {
        const double aire = ClipperLib::Area(p);
        if (aire > meilleure) {
            meilleure = aire;
            retenu = &p;
        }
    }
    if (retenu == nullptr) return;
    for (const ClipperLib::IntPoint& p : *retenu)
        p_contourProjete.Ajouter(
            {static_cast<float>(double(p.X) / kEchelle), static_cast<float>(double(p.Y) / kEchelle)});
    if (!p_contourProjete.IsFerme(1e-8f)) p_contourProjete.Ajouter(p_contourProjete.premier());
    p_contourProjete.retirer_doublons_consecutif(1e-5f, false, false);
}

// ---- Composite: merges, points, polylines, mass ----

void t_elt3d_complexe::FusionnerDans3DFilaire(const t_mat44& p_repere, t_3dFilaire& p_3DFilaireDest,
                                              bool p_onlyVisibleElems) {
    if (!f_aDessiner && p_onlyVisibleElems) return;
    if (!f_ensemble_a_dessiner.contient(DMAILLAGE)) return;
    const t_mat44 repere = RepereElement(p_repere);
    for (int i = 0; i < f_elements.Count(); ++i)
        if (t_element3D* e = f_elements.get_element(i))
            e->FusionnerDans3DFilaire(repere, p_3DFilaireDest, p_onlyVisibleElems);
}

void t_elt3d_complexe::FillListePoints(t_liste_vect3& p_listePoints, const t_mat44& p_repere,
                                       bool p_onlyVisibleElements) {
    if (!f_aDessiner && p_onlyVisibleElements) return;
    const t_mat44 repere = RepereElement(p_repere);
    for (int i = 0; i < f_elements.Count(); ++i) {
        t_element3D* e = f_elements.get_element(i);
        if (dynamic_cast<t_3dFilaire*>(e) != nullptr || dynamic_cast<t_elt3d_complexe*>(e) != nullptr)
            e->FillListePoints(p_listePoints, repere, p_onlyVisibleElements);
    }
}

void t_elt3d_complexe::FillListePoly(t_liste_polygone_3d& p_listePoly, t_liste_Color* p_liste_couleurs,
                                     const t_mat44& p_repere, bool p_onlyVisibleElements) {
    if (!f_aDessiner && p_onlyVisibleElements) return;
    const t_mat44 repere = RepereElement(p_repere);
    for (int i = 0; i < f_elements.Count(); ++i) {
        t_element3D* e = f_elements.get_element(i);
        if (dynamic_cast<t_3dFilaire*>(e) != nullptr || dynamic_cast<t_elt3d_complexe*>(e) != nullptr)
            e->FillListePoly(p_listePoly, p_liste_couleurs, repere, p_onlyVisibleElements);
    }
}

void t_elt3d_complexe::CalculeMasseEtBarycentre(const t_mat44& p_repere, std::int32_t p_IncludeMode,
                                                t_elt3d_complexe* p_root, float& pv_MasseKG,
                                                t_vect3& pv_BaryCentre) {
    pv_MasseKG = 0.0f;
    pv_BaryCentre = {0.0f, 0.0f, 0.0f};
    if (!f_aDessiner) return;
    const t_mat44 repere = RepereElement(p_repere);
    double masse = 0.0, bx = 0.0, by = 0.0, bz = 0.0;
    for (int i = 0; i < f_elements.Count(); ++i) {
        t_element3D* e = f_elements.get_element(i);
        if (e == nullptr) continue;
        float m = 0.0f;
        t_vect3 b{};
        e->CalculeMasseEtBarycentre(repere, p_IncludeMode, p_root, m, b);
        masse += m;
        bx += double(m) * b[0];
        by += double(m) * b[1];
        bz += double(m) * b[2];
    }
    if (masse > 1e-6) {
        bx /= masse;
        by /= masse;
        bz /= masse;
    }
    pv_MasseKG = static_cast<float>(masse);
    pv_BaryCentre = {static_cast<float>(bx), static_cast<float>(by), static_cast<float>(bz)};
}
