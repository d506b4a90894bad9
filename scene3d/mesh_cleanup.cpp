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
// indices only. p_new maps an old node index to its new one.
void RenumberNodes(t_Mat_entiers& p_facettes, t_Mat_entiers& p_meshes,
                   const std::vector<std::int32_t>& p_new) {
    // Maps one index through p_new. A negative index, or one past the end of the table, is left as
    // it is. Example: with p_new = {0, 0, 1}, the value 2 becomes 1 and the value 7 stays 7.
    const auto created = [&](std::int32_t v) {
        return v >= 0 && static_cast<std::size_t>(v) < p_new.size() ? p_new[static_cast<std::size_t>(v)] : v;
    };
    // Facet rows alternate a normal index and a node index, so only the odd positions change and
    // the normal indices stay as they are.
    for (int i = 0; i < p_facettes.Count(); ++i) {
        t_liste_entiers& row = *p_facettes.Get_liste(i);
        for (int k = 1; k < row.Count(); k += 2) row.SET_valeur(k, created(row[k]));
    }
    // Every entry of a polyline row is a node index.
    for (int i = 0; i < p_meshes.Count(); ++i) {
        t_liste_entiers& row = *p_meshes.Get_liste(i);
        for (int k = 0; k < row.Count(); ++k) row.SET_valeur(k, created(row[k]));
    }
}

// Keeps the entries of a per-node colour list whose node stays.
void FilterColours(t_liste_coul4Byte* p_liste, const std::vector<bool>& p_kept) {
    // A colour list that was never created stays absent.
    if (p_liste == nullptr) return;
    t_liste_coul4Byte retained;
    // Entries past the end of p_kept are kept, so a colour list longer than the node list keeps
    // its tail.
    for (int i = 0; i < p_liste->Count(); ++i)
        if (static_cast<std::size_t>(i) >= p_kept.size() || p_kept[static_cast<std::size_t>(i)])
            retained.ajouter(p_liste->get_element(i));
    *p_liste = std::move(retained);
}

// Squared distance computed the same way for every pair (double, then
// compared with the squared threshold in double).
double SquaredDistance(const t_vect3& a, const t_vect3& b) {
    // Each component is widened to double before the subtraction, so two floats that are close
    // give the same difference whatever their order.
    const double dx = double(a[0]) - b[0], dy = double(a[1]) - b[1], dz = double(a[2]) - b[2];
    return dx * dx + dy * dy + dz * dz;
}

// Integer grid coordinates of a point's cell, used as the key of the candidate map.
struct Cell {
    std::int64_t x, y, z;
    bool operator==(const Cell&) const = default;
};
// Mixes the three cell coordinates into one hash. It reads only the fields that operator==
// compares, so equal cells always hash alike.
struct CellHash {
    std::size_t operator()(const Cell& c) const {
        std::uint64_t h = static_cast<std::uint64_t>(c.x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<std::uint64_t>(c.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= static_cast<std::uint64_t>(c.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return static_cast<std::size_t>(h);
    }
};

// Floors the coordinate divided by the cell size. With a size of 0.1, the coordinate 0.05 gives 0
// and -0.05 gives -1. The clamp keeps huge or extreme quotients inside the int64 range before the
// cast, with room left for the plus or minus one neighbour offsets.
std::int64_t CellIndex(float p_coord, double p_taille) {
    const double q = std::floor(double(p_coord) / p_taille);
    constexpr double kBound = 4e18;
    return static_cast<std::int64_t>(std::clamp(q, -kBound, kBound));
}

}  // namespace

// Example with a threshold of 0.1 and nodes 0 (0,0,0), 1 (0.05,0,0) and 2 (0.12,0,0): node 1 folds
// into 0. Node 2 stays, because it is 0.12 from node 0, and node 1, although only 0.07 away, is
// already folded and is never a reference.
void t_3dFilaire::RetirerDoublonsNoeuds(float p_seuilDist, std::int32_t p_idFirstNoeudToTest) {
    const std::vector<t_vect3>& pts = f_Noeuds->points();
    const std::size_t n = pts.size();
    // The sign of the threshold is ignored. Zero, NaN or an infinite threshold returns with
    // nothing changed.
    const double threshold = std::fabs(double(p_seuilDist));
    const double s = double(p_seuilDist) * double(p_seuilDist);
    // A negative first index counts as 0. Nodes before first are never folded and are never a
    // reference, and at least two nodes from first are needed.
    const std::size_t first = static_cast<std::size_t>(std::max<std::int32_t>(p_idFirstNoeudToTest, 0));
    if (!(threshold > 0.0) || !std::isfinite(threshold) || first + 1 >= n) return;

    // Each later node is folded into the first earlier node (from the first
    // one tested) within the distance; nodes already folded are never a
    // reference. A grid of cells of the threshold size finds the candidates,
    // which gives the same result as comparing every pair in order.
    // Cells a little larger than the threshold, so that rounding in the cell
    // index never puts two points closer than the threshold two cells apart.
    const double cell = threshold * (1.0 + 1e-6);
    // Only nodes from first with finite coordinates enter the grid, so a node with a NaN or
    // infinite coordinate is never folded.
    std::unordered_map<Cell, std::vector<std::uint32_t>, CellHash> grid;
    grid.reserve(n - first);
    for (std::size_t i = first; i < n; ++i) {
        const t_vect3& p = pts[i];
        if (!(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]))) continue;
        grid[{CellIndex(p[0], cell), CellIndex(p[1], cell), CellIndex(p[2], cell)}].push_back(
            static_cast<std::uint32_t>(i));
    }
    // -1 means kept. A target is always a kept node: node i becomes a reference only after every
    // earlier node has had its turn, and only later nodes (j > i) are folded.
    std::vector<std::int32_t> cible(n, -1);  // the node a folded node goes to
    bool change = false;
    for (std::size_t i = first; i + 1 < n; ++i) {
        if (cible[i] >= 0) continue;
        const t_vect3& p = pts[i];
        if (!(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]))) continue;
        const Cell c{CellIndex(p[0], cell), CellIndex(p[1], cell), CellIndex(p[2], cell)};
        // The 27 cells around c cover every point closer than the threshold, because the cells are
        // larger than the threshold.
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy)
                for (std::int64_t dz = -1; dz <= 1; ++dz) {
                    const auto it = grid.find({c.x + dx, c.y + dy, c.z + dz});
                    if (it == grid.end()) continue;
                    for (const std::uint32_t j : it->second) {
                        // Skipping j <= i folds only later nodes, and skipping nodes already
                        // folded keeps each node with the first reference that reached it.
                        if (j <= i || cible[j] >= 0) continue;
                        // Strict comparison: a pair exactly at the threshold distance is not
                        // merged.
                        if (SquaredDistance(p, pts[j]) < s) {
                            cible[j] = static_cast<std::int32_t>(i);
                            change = true;
                        }
                    }
                }
    }
    // When nothing merged, the node, facet, polyline and colour lists are left untouched.
    if (!change) return;

    // created maps an old node index to its new index.
    std::vector<std::int32_t> created(n, 0);
    std::vector<bool> kept(n, true);
    auto remaining = std::make_unique<t_liste_vect3>();
    remaining->reserver(static_cast<std::int32_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
        if (cible[i] >= 0) {
            kept[i] = false;
            continue;
        }
        // Kept nodes stay in their relative order, and their new index is the one ajouter returns.
        created[i] = remaining->ajouter(pts[i]);
    }
    // A folded node takes its target's new index. The target is kept, so its entry is already set.
    // Example: with node 1 folded into 0 out of three nodes, created = {0, 0, 1}.
    for (std::size_t i = 0; i < n; ++i)
        if (cible[i] >= 0) created[i] = created[static_cast<std::size_t>(cible[i])];
    RenumberNodes(*f_facettes, *f_Mailles, created);
    // Per-node colour lists drop the same entries, so they stay aligned with the nodes. Facet
    // colour lists are untouched because no facet is removed.
    for (MeshColourList l : {MeshColourList::AmbientNodes, MeshColourList::DiffuseNodes,
                             MeshColourList::SpecularNodes, MeshColourList::EmissionsNodes})
        FilterColours(ListeCoulSiExiste(l), kept);
    // The node list is replaced last, because pts refers into the old list until this point.
    f_Noeuds = std::move(remaining);
}

// Drops the nodes that no facet row and no polyline refers to, then renumbers the references and
// the per-node colours to match.
void t_3dFilaire::SupprimerNoeudsIsoles() {
    const std::int32_t n = f_Noeuds->Count();
    std::vector<bool> used(static_cast<std::size_t>(n), false);
    // Indices out of range mark nothing.
    const auto mark = [&](std::int32_t v) {
        if (v >= 0 && v < n) used[static_cast<std::size_t>(v)] = true;
    };
    for (int i = 0; i < f_facettes->Count(); ++i) {
        const t_liste_entiers& row = *f_facettes->Get_liste(i);
        for (int k = 1; k < row.Count(); k += 2) mark(row[k]);
    }
    for (int i = 0; i < f_Mailles->Count(); ++i)
        for (const std::int32_t v : *f_Mailles->Get_liste(i)) mark(v);
    // Returns when every node is in use, which includes an empty node list.
    if (std::all_of(used.begin(), used.end(), [](bool b) { return b; })) return;

    // Dropped nodes map to -1, but no row refers to them. Example: used {T, F, T} gives created
    // {0, -1, 1}.
    std::vector<std::int32_t> created(static_cast<std::size_t>(n), -1);
    auto remaining = std::make_unique<t_liste_vect3>();
    for (std::int32_t v = 0; v < n; ++v)
        if (used[static_cast<std::size_t>(v)])
            created[static_cast<std::size_t>(v)] =
                remaining->ajouter(f_Noeuds->points()[static_cast<std::size_t>(v)]);
    RenumberNodes(*f_facettes, *f_Mailles, created);
    for (MeshColourList l : {MeshColourList::AmbientNodes, MeshColourList::DiffuseNodes,
                             MeshColourList::SpecularNodes, MeshColourList::EmissionsNodes})
        FilterColours(ListeCoulSiExiste(l), used);
    f_Noeuds = std::move(remaining);
}

// Removes each triangle whose three node indices are not all distinct. Nodes with different
// indices at the same position are not detected.
void t_3dFilaire::SupprimerFacettesAvecDoublonNoeud() {
    for (int i = f_facettes->Count() - 1; i >= 0; --i) {
        t_liste_entiers& row = *f_facettes->Get_liste(i);
        // Whole triangles only. Entries past the last multiple of six are carried over unchanged.
        const int triangleCount = row.Count() / 6;
        if (triangleCount == 0) continue;
        std::vector<std::int32_t> kept;
        for (int t = 0; t < triangleCount; ++t) {
            const int b = 6 * t;
            const std::int32_t a = row[b + 1], c = row[b + 3], d = row[b + 5];
            if (a == c || c == d || a == d) continue;
            for (int k = 0; k < 6; ++k) kept.push_back(row[b + k]);
        }
        // No triangle was dropped, so the row is left as it is.
        if (static_cast<int>(kept.size()) == triangleCount * 6) continue;
        // The row goes only when no triangle and no trailing entry remains. Walking backwards
        // keeps the rows not yet visited at their indices after a deletion.
        if (kept.empty() && row.Count() == triangleCount * 6) {
            f_facettes->supprimerLigne(i);
            continue;
        }
        // Trailing entries follow the triangles that are kept.
        for (int k = triangleCount * 6; k < row.Count(); ++k) kept.push_back(row[k]);
        row.vider();
        for (const std::int32_t v : kept) row.ajouter(v);
    }
}

// Splits the triangles that cross the horizontal plane y = p_niveauY into pieces along the cut,
// then removes each triangle whose centroid lies below that level.
void t_3dFilaire::SupprimerFacettesSousNiveau(float p_niveauY) {
    const t_vect3 origine{0.0f, p_niveauY, 0.0f};
    const t_vect3 normal{0.0f, 1.0f, 0.0f};
    const std::int32_t nodeCount = f_Noeuds->Count();
    // A triangle with a node index out of range is neither split nor used to place new nodes.
    const auto valide = [&](std::int32_t v) { return v >= 0 && v < nodeCount; };

    // Pass one: every triangle crossing the level becomes three, the two new
    // ones in rows inserted before the row they come from.
    std::vector<std::unique_ptr<t_liste_entiers>> textLines;
    for (int i = 0; i < f_facettes->Count(); ++i) {
        // Each row is copied and edited, and every row goes into textLines so that the facet
        // matrix is rebuilt in the new order.
        auto row = std::make_unique<t_liste_entiers>(*f_facettes->Get_liste(i));
        for (int t = 0; t + 6 <= row->Count(); t += 6) {
            const std::int32_t a = (*row)[t + 1], b = (*row)[t + 3], c = (*row)[t + 5];
            if (!valide(a) || !valide(b) || !valide(c)) continue;
            const t_vect3 A = f_Noeuds->get_element(a), B = f_Noeuds->get_element(b),
                          C = f_Noeuds->get_element(c);
            // Strict comparisons, so a triangle that only touches the level is still passed to the
            // intersection.
            const bool below = A[1] < p_niveauY && B[1] < p_niveauY && C[1] < p_niveauY;
            const bool above = A[1] > p_niveauY && B[1] > p_niveauY && C[1] > p_niveauY;
            if (below || above) continue;
            t_polygone_3d contour;
            contour.ajouter(A);
            contour.ajouter(B);
            contour.ajouter(C);
            contour.ajouter(A);
            t_intersection_poly_3d result;
            // The contour is closed back to A, so its segments run A→B, B→C and C→A in that order.
            contour.IntersectionAvecPlan(origine, normal, 2, result);
            // Skips a triangle unless the plane meets it at two points on two different segments,
            // for example when only a vertex lies on the level.
            if (result.nb != 2 || result.idSeg1 == result.idSeg2) continue;
            t_vect3 pp = result.Pt1, pq = result.Pt2;
            int s1 = result.idSeg1, s2 = result.idSeg2;
            // P is put on the earlier segment, so that only three segment pairs (0-1, 0-2, 1-2)
            // remain to handle.
            if (s2 < s1) {
                std::swap(pp, pq);
                std::swap(s1, s2);
            }
            // The cut points become new nodes at the end of the node list, and several triangles
            // that share an edge each get their own copy.
            const std::int32_t P = Allouer_Noeud(pp), Q = Allouer_Noeud(pq);
            // New rows take the cut triangle's normal indices corner by corner
            // (the three pieces lie in its plane).
            const std::int32_t na = (*row)[t], nb = (*row)[t + 2], nc = (*row)[t + 4];
            const auto sort = [&](std::int32_t x, std::int32_t y, std::int32_t z) {
                auto r = std::make_unique<t_liste_entiers>();
                for (const std::int32_t v : {na, x, nb, y, nc, z}) r->ajouter(v);
                textLines.push_back(std::move(r));
            };
            std::array<std::int32_t, 3> current{};
            // P lies on AB and Q on BC: b is alone on its side and keeps the triangle (P, b, Q),
            // while the other side is split into (a, P, Q) and (a, Q, c).
            if (s1 == 0 && s2 == 1) {
                sort(a, P, Q);
                sort(a, Q, c);
                current = {P, b, Q};
            } else if (s1 == 0 && s2 == 2) {
                sort(P, b, Q);
                sort(Q, b, c);
                current = {a, P, Q};
            } else {
                sort(a, b, P);
                sort(a, P, Q);
                current = {Q, P, c};
            }
            // The row keeps the triangle around the vertex that is alone on its side, in the same
            // slot and with the same normal indices.
            row->SET_valeur(t + 1, current[0]);
            row->SET_valeur(t + 3, current[1]);
            row->SET_valeur(t + 5, current[2]);
        }
        textLines.push_back(std::move(row));
    }
    f_facettes->vider();
    for (auto& r : textLines) f_facettes->Ajouter_liste(std::move(r));

    // Pass two: the triangles whose centroid lies below the level go.
    const auto& pts = f_Noeuds->points();
    // Read after pass one, so the count includes the nodes added at the cuts.
    const std::int32_t n = f_Noeuds->Count();
    // Walking backwards keeps the rows not yet visited at their indices when a row is deleted.
    for (int i = f_facettes->Count() - 1; i >= 0; --i) {
        t_liste_entiers& row = *f_facettes->Get_liste(i);
        std::vector<std::int32_t> kept;
        bool retire = false;
        for (int t = 0; t + 6 <= row.Count(); t += 6) {
            double y = 0.0;
            int nb = 0;
            for (int k = 1; k < 6; k += 2)
                if (row[t + k] >= 0 && row[t + k] < n) {
                    y += pts[static_cast<std::size_t>(row[t + k])][1];
                    ++nb;
                }
            // The centroid is the mean y of the valid corners. A centroid exactly at the level is
            // kept: corners at y 0, 0 and 3 with a level of 1 give a mean of 1, so that triangle
            // stays.
            if (nb > 0 && double(p_niveauY) > y / nb) {
                retire = true;
                continue;
            }
            for (int k = 0; k < 6; ++k) kept.push_back(row[t + k]);
        }
        if (!retire) continue;
        // A row with no triangle left is deleted, and its trailing partial entries are lost with
        // it.
        if (kept.empty()) {
            f_facettes->supprimerLigne(i);
            continue;
        }
        row.vider();
        for (const std::int32_t v : kept) row.ajouter(v);
    }
}

// Reverses the order of the (normal, node) pairs in each row. The row [n1,a,n2,b,n3,c] becomes
// [n3,c,n2,b,n1,a], which flips the winding. In a row of several triangles, their order reverses
// too. An odd last entry keeps its place.
void t_3dFilaire::InverserFacettes() {
    for (int i = 0; i < f_facettes->Count(); ++i) {
        t_liste_entiers& row = *f_facettes->Get_liste(i);
        const int cornerCount = row.Count() / 2;
        std::vector<std::int32_t> inverse;
        inverse.reserve(static_cast<std::size_t>(row.Count()));
        for (int c = cornerCount - 1; c >= 0; --c) {
            inverse.push_back(row[2 * c]);
            inverse.push_back(row[2 * c + 1]);
        }
        for (int k = 0; k < static_cast<int>(inverse.size()); ++k)
            row.SET_valeur(k, inverse[static_cast<std::size_t>(k)]);
    }
}
