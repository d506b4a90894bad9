// Mesh clean-up: close-node merging, isolated nodes, degenerate triangles,
// the cut at a level and facet reversal. They edit the geometry in place.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/integer_lists.h"
#include "geometry/polygon_3d.h"
#include "scene3d/mesh_element.h"

namespace {

// Node indices are at the odd positions of a facet row, polylines hold node
// indices only. p_nouveau maps an old node index to its new one.
void RenumeroterNoeuds(t_Mat_entiers& p_facettes, t_Mat_entiers& p_mailles,
                       const std::vector<std::int32_t>& p_nouveau) {
    const auto nouveau = [&](std::int32_t v) {
        return v >= 0 && static_cast<std::size_t>(v) < p_nouveau.size()
                   ? p_nouveau[static_cast<std::size_t>(v)]
                   : v;
    };
    for (int i = 0; i < p_facettes.Count(); ++i) {
        t_liste_entiers& row = *p_facettes.Get_liste(i);
        for (int k = 1; k < row.Count(); k += 2) row.SET_valeur(k, nouveau(row[k]));
    }
    for (int i = 0; i < p_mailles.Count(); ++i) {
        t_liste_entiers& row = *p_mailles.Get_liste(i);
        for (int k = 0; k < row.Count(); ++k) row.SET_valeur(k, nouveau(row[k]));
    }
}

// Keeps the entries of a per-node colour list whose node stays.
void FiltrerCouleurs(t_liste_coul4Byte* p_liste, const std::vector<bool>& p_garde) {
    if (p_liste == nullptr) return;
    t_liste_coul4Byte gardees;
    for (int i = 0; i < p_liste->Count(); ++i)
        if (static_cast<std::size_t>(i) >= p_garde.size() || p_garde[static_cast<std::size_t>(i)])
            gardees.ajouter(p_liste->get_element(i));
    *p_liste = std::move(gardees);
}

// Squared distance computed the same way for every pair (double, then
// compared with the squared threshold in double).
double DistanceCarre(const t_vect3& a, const t_vect3& b) {
    const double dx = double(a[0]) - b[0], dy = double(a[1]) - b[1], dz = double(a[2]) - b[2];
    return dx * dx + dy * dy + dz * dz;
}

struct Cellule {
    std::int64_t x, y, z;
    bool operator==(const Cellule&) const = default;
};
struct HachageCellule {
    std::size_t operator()(const Cellule& c) const {
        std::uint64_t h = static_cast<std::uint64_t>(c.x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<std::uint64_t>(c.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= static_cast<std::uint64_t>(c.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return static_cast<std::size_t>(h);
    }
};

std::int64_t IndiceCellule(float p_coord, double p_taille) {
    const double q = std::floor(double(p_coord) / p_taille);
    constexpr double kBorne = 4e18;
    return static_cast<std::int64_t>(std::clamp(q, -kBorne, kBorne));
}

}  // namespace

void t_3dFilaire::RetirerDoublonsNoeuds(float p_seuilDist, std::int32_t p_idFirstNoeudToTest) {
    const std::vector<t_vect3>& pts = f_Noeuds->points();
    const std::size_t n = pts.size();
    const double seuil = std::fabs(double(p_seuilDist));
    const double s = double(p_seuilDist) * double(p_seuilDist);
    const std::size_t premier = static_cast<std::size_t>(std::max<std::int32_t>(p_idFirstNoeudToTest, 0));
    if (!(seuil > 0.0) || !std::isfinite(seuil) || premier + 1 >= n) return;

    // Each later node is folded into the first earlier node (from the first
    // one tested) within the distance; nodes already folded are never a
    // reference. A grid of cells of the threshold size finds the candidates,
    // which gives the same result as comparing every pair in order.
    // Cells a little larger than the threshold, so that rounding in the cell
    // index never puts two points closer than the threshold two cells apart.
    const double cellule = seuil * (1.0 + 1e-6);
    std::unordered_map<Cellule, std::vector<std::uint32_t>, HachageCellule> grille;
    grille.reserve(n - premier);
    for (std::size_t i = premier; i < n; ++i) {
        const t_vect3& p = pts[i];
        if (!(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]))) continue;
        grille[{IndiceCellule(p[0], cellule), IndiceCellule(p[1], cellule), IndiceCellule(p[2], cellule)}]
            .push_back(static_cast<std::uint32_t>(i));
    }
    std::vector<std::int32_t> cible(n, -1);  // the node a folded node goes to
    bool change = false;
    for (std::size_t i = premier; i + 1 < n; ++i) {
        if (cible[i] >= 0) continue;
        const t_vect3& p = pts[i];
        if (!(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]))) continue;
        const Cellule c{IndiceCellule(p[0], cellule), IndiceCellule(p[1], cellule),
                        IndiceCellule(p[2], cellule)};
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy)
                for (std::int64_t dz = -1; dz <= 1; ++dz) {
                    const auto it = grille.find({c.x + dx, c.y + dy, c.z + dz});
                    if (it == grille.end()) continue;
                    for (const std::uint32_t j : it->second) {
                        if (j <= i || cible[j] >= 0) continue;
                        if (DistanceCarre(p, pts[j]) < s) {
                            cible[j] = static_cast<std::int32_t>(i);
                            change = true;
                        }
                    }
                }
    }
    if (!change) return;

    std::vector<std::int32_t> nouveau(n, 0);
    std::vector<bool> garde(n, true);
    auto restants = std::make_unique<t_liste_vect3>();
    restants->reserver(static_cast<std::int32_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
        if (cible[i] >= 0) {
            garde[i] = false;
            continue;
        }
        nouveau[i] = restants->ajouter(pts[i]);
    }
    for (std::size_t i = 0; i < n; ++i)
        if (cible[i] >= 0) nouveau[i] = nouveau[static_cast<std::size_t>(cible[i])];
    RenumeroterNoeuds(*f_facettes, *f_Mailles, nouveau);
    for (MeshColourList l : {MeshColourList::AmbiantesNoeuds, MeshColourList::DiffusesNoeuds,
                             MeshColourList::SpeculairesNoeuds, MeshColourList::EmissionsNoeuds})
        FiltrerCouleurs(ListeCoulSiExiste(l), garde);
    f_Noeuds = std::move(restants);
}

void t_3dFilaire::SupprimerNoeudsIsoles() {
    const std::int32_t n = f_Noeuds->Count();
    std::vector<bool> utilise(static_cast<std::size_t>(n), false);
    const auto marquer = [&](std::int32_t v) {
        if (v >= 0 && v < n) utilise[static_cast<std::size_t>(v)] = true;
    };
    for (int i = 0; i < f_facettes->Count(); ++i) {
        const t_liste_entiers& row = *f_facettes->Get_liste(i);
        for (int k = 1; k < row.Count(); k += 2) marquer(row[k]);
    }
    for (int i = 0; i < f_Mailles->Count(); ++i)
        for (const std::int32_t v : *f_Mailles->Get_liste(i)) marquer(v);
    if (std::all_of(utilise.begin(), utilise.end(), [](bool b) { return b; })) return;

    std::vector<std::int32_t> nouveau(static_cast<std::size_t>(n), -1);
    auto restants = std::make_unique<t_liste_vect3>();
    for (std::int32_t v = 0; v < n; ++v)
        if (utilise[static_cast<std::size_t>(v)])
            nouveau[static_cast<std::size_t>(v)] =
                restants->ajouter(f_Noeuds->points()[static_cast<std::size_t>(v)]);
    RenumeroterNoeuds(*f_facettes, *f_Mailles, nouveau);
    for (MeshColourList l : {MeshColourList::AmbiantesNoeuds, MeshColourList::DiffusesNoeuds,
                             MeshColourList::SpeculairesNoeuds, MeshColourList::EmissionsNoeuds})
        FiltrerCouleurs(ListeCoulSiExiste(l), utilise);
    f_Noeuds = std::move(restants);
}

void t_3dFilaire::SupprimerFacettesAvecDoublonNoeud() {
    for (int i = f_facettes->Count() - 1; i >= 0; --i) {
        t_liste_entiers& row = *f_facettes->Get_liste(i);
        const int nbTri = row.Count() / 6;
        if (nbTri == 0) continue;
        std::vector<std::int32_t> garde;
        for (int t = 0; t < nbTri; ++t) {
            const int b = 6 * t;
            const std::int32_t a = row[b + 1], c = row[b + 3], d = row[b + 5];
            if (a == c || c == d || a == d) continue;
            for (int k = 0; k < 6; ++k) garde.push_back(row[b + k]);
        }
        if (static_cast<int>(garde.size()) == nbTri * 6) continue;
        if (garde.empty() && row.Count() == nbTri * 6) {
            f_facettes->supprimerLigne(i);
            continue;
        }
        for (int k = nbTri * 6; k < row.Count(); ++k) garde.push_back(row[k]);
        row.vider();
        for (const std::int32_t v : garde) row.ajouter(v);
    }
}

void t_3dFilaire::SupprimerFacettesSousNiveau(float p_niveauY) {
    const t_vect3 origine{0.0f, p_niveauY, 0.0f};
    const t_vect3 normale{0.0f, 1.0f, 0.0f};
    const std::int32_t nbNoeuds = f_Noeuds->Count();
    const auto valide = [&](std::int32_t v) { return v >= 0 && v < nbNoeuds; };

    // Pass one: every triangle crossing the level becomes three, the two new
    // ones in rows inserted before the row they come from.
    std::vector<std::unique_ptr<t_liste_entiers>> lignes;
    for (int i = 0; i < f_facettes->Count(); ++i) {
        auto row = std::make_unique<t_liste_entiers>(*f_facettes->Get_liste(i));
        for (int t = 0; t + 6 <= row->Count(); t += 6) {
            const std::int32_t a = (*row)[t + 1], b = (*row)[t + 3], c = (*row)[t + 5];
            if (!valide(a) || !valide(b) || !valide(c)) continue;
            const t_vect3 A = f_Noeuds->get_element(a), B = f_Noeuds->get_element(b),
                          C = f_Noeuds->get_element(c);
            const bool dessous = A[1] < p_niveauY && B[1] < p_niveauY && C[1] < p_niveauY;
            const bool dessus = A[1] > p_niveauY && B[1] > p_niveauY && C[1] > p_niveauY;
            if (dessous || dessus) continue;
            t_polygone_3d contour;
            contour.ajouter(A);
            contour.ajouter(B);
            contour.ajouter(C);
            contour.ajouter(A);
            t_intersection_poly_3d res;
            contour.IntersectionAvecPlan(origine, normale, 2, res);
            if (res.nb != 2 || res.idSeg1 == res.idSeg2) continue;
            t_vect3 pp = res.Pt1, pq = res.Pt2;
            int s1 = res.idSeg1, s2 = res.idSeg2;
            if (s2 < s1) {
                std::swap(pp, pq);
                std::swap(s1, s2);
            }
            const std::int32_t P = Allouer_Noeud(pp), Q = Allouer_Noeud(pq);
            // New rows take the cut triangle's normal indices corner by corner
            // (the three pieces lie in its plane).
            const std::int32_t na = (*row)[t], nb = (*row)[t + 2], nc = (*row)[t + 4];
            const auto tri = [&](std::int32_t x, std::int32_t y, std::int32_t z) {
                auto r = std::make_unique<t_liste_entiers>();
                for (const std::int32_t v : {na, x, nb, y, nc, z}) r->ajouter(v);
                lignes.push_back(std::move(r));
            };
            std::array<std::int32_t, 3> courant{};
            if (s1 == 0 && s2 == 1) {
                tri(a, P, Q);
                tri(a, Q, c);
                courant = {P, b, Q};
            } else if (s1 == 0 && s2 == 2) {
                tri(P, b, Q);
                tri(Q, b, c);
                courant = {a, P, Q};
            } else {
                tri(a, b, P);
                tri(a, P, Q);
                courant = {Q, P, c};
            }
            row->SET_valeur(t + 1, courant[0]);
            row->SET_valeur(t + 3, courant[1]);
            row->SET_valeur(t + 5, courant[2]);
        }
        lignes.push_back(std::move(row));
    }
    f_facettes->vider();
    for (auto& r : lignes) f_facettes->Ajouter_liste(std::move(r));

    // Pass two: the triangles whose centroid lies below the level go.
    const auto& pts = f_Noeuds->points();
    const std::int32_t n = f_Noeuds->Count();
    for (int i = f_facettes->Count() - 1; i >= 0; --i) {
        t_liste_entiers& row = *f_facettes->Get_liste(i);
        std::vector<std::int32_t> garde;
        bool retire = false;
        for (int t = 0; t + 6 <= row.Count(); t += 6) {
            double y = 0.0;
            int nb = 0;
            for (int k = 1; k < 6; k += 2)
                if (row[t + k] >= 0 && row[t + k] < n) {
                    y += pts[static_cast<std::size_t>(row[t + k])][1];
                    ++nb;
                }
            if (nb > 0 && double(p_niveauY) > y / nb) {
                retire = true;
                continue;
            }
            for (int k = 0; k < 6; ++k) garde.push_back(row[t + k]);
        }
        if (!retire) continue;
        if (garde.empty()) {
            f_facettes->supprimerLigne(i);
            continue;
        }
        row.vider();
        for (const std::int32_t v : garde) row.ajouter(v);
    }
}

void t_3dFilaire::InverserFacettes() {
    for (int i = 0; i < f_facettes->Count(); ++i) {
        t_liste_entiers& row = *f_facettes->Get_liste(i);
        const int nbCoins = row.Count() / 2;
        std::vector<std::int32_t> inverse;
        inverse.reserve(static_cast<std::size_t>(row.Count()));
        for (int c = nbCoins - 1; c >= 0; --c) {
            inverse.push_back(row[2 * c]);
            inverse.push_back(row[2 * c + 1]);
        }
        for (int k = 0; k < static_cast<int>(inverse.size()); ++k)
            row.SET_valeur(k, inverse[static_cast<std::size_t>(k)]);
    }
}
