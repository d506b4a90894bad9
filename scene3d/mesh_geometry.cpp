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

// Applies only the linear part of M. It transforms both v and the origin, then subtracts, so the
// translation cancels. This is the form used for normals, which must turn with the mesh but not
// move with it. The result is not renormalised.
t_vect3 Rotate(const t_mat44& M, const t_vect3& v) {
    t_vect3 p{}, o{};
    mat44_transformer_point(M, v, p);
    mat44_transformer_point(M, {0.0f, 0.0f, 0.0f}, o);
    return {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
}

// Full placement of a point by M, translation included, used for nodes.
t_vect3 Placer(const t_mat44& M, const t_vect3& v) {
    t_vect3 p{};
    mat44_transformer_point(M, v, p);
    return p;
}

// Copies the facet rows of p_source with NN added to the normal indices
// (even positions) and NV to the node indices (odd positions); negative
// indices stay as they are.
void AddOffsetFacets(t_3dFilaire& p_dest, t_Mat_entiers& p_source, std::int32_t p_NN, std::int32_t p_NV) {
    const int count = p_source.Count();
    for (int i = 0; i < count; ++i) {
        const t_liste_entiers& row = *p_source.Get_liste(i);
        auto copy = std::make_unique<t_liste_entiers>();
        copy->Reserve(row.Count());
        for (int k = 0; k < row.Count(); ++k) {
            const std::int32_t v = row[k];
            // Entries at even offsets are normal indices and entries at odd offsets are node
            // indices. Example: row (0,5,0,6,0,7) with NN=3 and NV=10 becomes (3,15,3,16,3,17). An
            // entry of -1 is copied as -1.
            copy->ajouter(v < 0 ? v : v + (k % 2 == 0 ? p_NN : p_NV));
        }
        // facettes() is the lazy accessor, so a destination whose mesh is not yet built is built
        // before the first copied row lands in it.
        p_dest.facettes().Ajouter_liste(std::move(copy));
    }
}

// One triangle of a facet row: row index and offset of its first entry.
struct Triangle {
    // Index of the row in f_facettes.
    int row;
    // Offset of the triangle's first entry in that row: 0, 6, 12 and so on.
    int base;
};

}  // namespace

// ---- Connectivity and smoothing ----

void t_3dFilaire::FillListeIndicesFacettesConnecteesNoeuds(t_liste_liste_indice& p_listeListeIndices) {
    // The lists are built from the mesh, so it must exist before they are read.
    AssurerMaillage();
    p_listeListeIndices.vider();
    // One list per node, even for nodes no row names, so the output index equals the node index.
    const std::int32_t n = f_Noeuds->Count();
    std::vector<std::vector<std::int32_t>> lists(static_cast<std::size_t>(n));
    for (int i = 0; i < f_facettes->Count(); ++i) {
        const t_liste_entiers& row = *f_facettes->Get_liste(i);
        // Only odd offsets are node entries, including entries beyond the row's whole triangles.
        // Out-of-range indices are skipped. Rows are visited in ascending order, so each list
        // comes out sorted. A row naming a node at two corners is added twice.
        for (int k = 1; k < row.Count(); k += 2)
            if (row[k] >= 0 && row[k] < n) lists[static_cast<std::size_t>(row[k])].push_back(i);
    }
    // An isolated node still gets an empty list, which keeps the later lists aligned with their
    // nodes.
    for (auto& l : lists) {
        auto list = std::make_unique<t_liste_indice>();
        list->Reserve(static_cast<int>(l.size()));
        for (const std::int32_t f : l) list->ajouter(f);
        p_listeListeIndices.ajouter(std::move(list));
    }
}

t_vect3 t_3dFilaire::GetNormale(std::int32_t p_indice) const {
    // A negative index or one past the end yields (1, 0, 0) rather than failing. Smoothing relies
    // on this for rows whose normal index is invalid.
    if (p_indice < 0 || p_indice >= f_Normales->Count()) return {1.0f, 0.0f, 0.0f};
    return f_Normales->points()[static_cast<std::size_t>(p_indice)];
}

void t_3dFilaire::LisserNormalesFacettes(float p_seuilAngulaireDetectionCoinRad) {
    // Works on the geometry as it stands: derived meshes smooth from their
    // own CalculerMaillage, so this must not start a build.
    // Every triangle of every row is a facet of its own.
    std::vector<Triangle> triangleList;
    for (int i = 0; i < f_facettes->Count(); ++i) {
        const int count = f_facettes->Get_liste(i)->Count();
        // b + 6 <= count keeps only whole triangles; any trailing entries of a row are not facets
        // here.
        for (int b = 0; b + 6 <= count; b += 6) triangleList.push_back({i, b});
    }
    // Without triangles the normal list is left untouched.
    if (triangleList.empty()) return;
    const std::int32_t nodeCount = f_Noeuds->Count();
    const auto& pts = f_Noeuds->points();
    // The corner nodes of every triangle, read once.
    std::vector<std::array<std::int32_t, 3>> corners(triangleList.size());
    for (std::size_t f = 0; f < triangleList.size(); ++f) {
        const t_liste_entiers& row = *f_facettes->Get_liste(triangleList[f].row);
        // The corner nodes sit at offsets 1, 3 and 5 of the triangle.
        corners[f] = {row[triangleList[f].base + 1], row[triangleList[f].base + 3],
                      row[triangleList[f].base + 5]};
    }
    const auto node = [&](std::size_t f, int c) { return corners[f][static_cast<std::size_t>(c)]; };

    // Facet normals and weights, all read before any row changes.
    std::vector<t_vect3> N(triangleList.size());
    std::vector<double> W(triangleList.size(), 0.0);
    // For each node, the triangles touching it. std::max guards the vector size against a negative
    // count.
    std::vector<std::vector<std::uint32_t>> around(static_cast<std::size_t>(std::max(nodeCount, 0)));
    for (std::size_t f = 0; f < triangleList.size(); ++f) {
        const t_liste_entiers& row = *f_facettes->Get_liste(triangleList[f].row);
        // A triangle's facet normal is taken from its first corner's normal index.
        N[f] = GetNormale(row[triangleList[f].base]);
        std::array<std::int32_t, 3> v{node(f, 0), node(f, 1), node(f, 2)};
        bool ok = true;
        for (const std::int32_t x : v) ok = ok && x >= 0 && x < nodeCount;
        // Only a triangle with three valid corners gets its area as weight. One with a bad corner
        // keeps weight 0: it can still join a group but adds nothing to the average.
        if (ok)
            W[f] = aire_triangle_3d(pts[std::size_t(v[0])], pts[std::size_t(v[1])], pts[std::size_t(v[2])]);
        // A triangle naming the same node at two corners appears twice in that node's list. The
        // sort and unique further down absorb the repeat.
        for (const std::int32_t x : v)
            if (x >= 0 && x < nodeCount)
                around[static_cast<std::size_t>(x)].push_back(static_cast<std::uint32_t>(f));
    }

    // A negative threshold disables the angle test: every facet reachable across shared edges
    // joins the group.
    const bool tout = p_seuilAngulaireDetectionCoinRad < 0.0f;
    const auto near = [&](const t_vect3& a, const t_vect3& b) {
        // The angle test is strict, so a turn exactly equal to the threshold breaks the walk.
        return tout || angle_vecteurs_3d(a, b) < p_seuilAngulaireDetectionCoinRad;
    };
    // The corner of facet g at node v, or -1.
    const auto cornerOf = [&](std::size_t g, std::int32_t v) {
        // The first corner of g that is node v. -1 means g does not touch v.
        for (int c = 0; c < 3; ++c)
            if (node(g, c) == v) return c;
        return -1;
    };

    // One slot per triangle corner, holding that corner's index in added; the final index is
    // shifted later.
    std::vector<std::int32_t> created(triangleList.size() * 3, -1);
    std::vector<t_vect3> added;
    added.reserve(triangleList.size() * 3);
    std::vector<std::uint32_t> candidates, group;
    for (std::size_t f = 0; f < triangleList.size(); ++f) {
        for (int c = 0; c < 3; ++c) {
            const std::int32_t v = node(f, c);
            // The two other corners of the triangle. The edges (v, following) and (v, previous)
            // are the two edges the walk can cross.
            const std::int32_t following = node(f, (c + 1) % 3), previous = node(f, (c + 2) % 3);
            candidates.clear();
            // Candidates are cleared once per corner and shared by both walk directions. Facets
            // taken going forward are therefore not taken again going backward, and a closed fan
            // is covered once.
            if (v >= 0 && v < nodeCount)
                for (const std::uint32_t g : around[static_cast<std::size_t>(v)])
                    if (g != f) candidates.push_back(g);
            group.assign(1, static_cast<std::uint32_t>(f));
            // Walk round the node across shared edges while the facets turn
            // less than the threshold, first forward, then backward.
            for (const std::int32_t start : {following, previous}) {
                // R is the normal of the last facet accepted, so the threshold bounds each step,
                // not the total turn. Example: with 0.5 rad and 0.3 rad per step, three steps join
                // even though they turn 0.9 rad overall.
                t_vect3 R = N[f];
                std::int32_t e = start;
                while (!candidates.empty()) {
                    // match == candidates.size() means no facet across edge (v, e) has been found
                    // yet.
                    std::size_t match = candidates.size();
                    std::int32_t other = -1;
                    for (std::size_t k = 0; k < candidates.size(); ++k) {
                        const std::size_t g = candidates[k];
                        const int cg = cornerOf(g, v);
                        if (cg < 0) continue;
                        const std::int32_t ns = node(g, (cg + 1) % 3), np = node(g, (cg + 2) % 3);
                        if (ns == e || np == e) {
                            match = k;
                            // g shares the edge (v, e). Its remaining corner names the next edge
                            // to cross.
                            other = ns == e ? np : ns;
                            break;
                        }
                    }
                    // An open border: no further facet across this edge.
                    if (match == candidates.size()) break;
                    const std::uint32_t g = candidates[match];
                    // A crease: the walk stops in this direction.
                    if (!near(N[g], R)) break;
                    group.push_back(g);
                    R = N[g];
                    e = other;
                    // Removing the facet keeps the walk from circling a closed fan forever.
                    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(match));
                }
            }
            std::sort(group.begin(), group.end());
            group.erase(std::unique(group.begin(), group.end()), group.end());
            // Area-weighted sum in double, so large meshes with small facets keep precision.
            double sx = 0.0, sy = 0.0, sz = 0.0;
            for (const std::uint32_t h : group) {
                sx += W[h] * N[h][0];
                sy += W[h] * N[h][1];
                sz += W[h] * N[h][2];
            }
            t_vect3 somme{static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sz)};
            normaliser_3d(somme);
            // The index is relative to added. The kept old normals are placed in front of it
            // further down.
            created[f * 3 + static_cast<std::size_t>(c)] = static_cast<std::int32_t>(added.size());
            added.push_back(somme);
        }
    }

    // Normals a row still names (entries of a row beyond its whole triangles)
    // are kept; the others are replaced by the new ones.
    const std::int32_t oldCount = f_Normales->Count();
    // -1 marks an old normal to drop. 0 marks one to keep; the mark is replaced by the normal's
    // new index.
    std::vector<std::int32_t> kept(static_cast<std::size_t>(oldCount), -1);
    for (int i = 0; i < f_facettes->Count(); ++i) {
        const t_liste_entiers& row = *f_facettes->Get_liste(i);
        // Starting at (row.Count() / 6) * 6 reads only entries beyond the whole triangles.
        // Stepping by 2 from that even offset lands on normal positions. Example: an 8-entry row
        // checks offset 6.
        for (int k = (row.Count() / 6) * 6; k < row.Count(); k += 2)
            if (row[k] >= 0 && row[k] < oldCount) kept[static_cast<std::size_t>(row[k])] = 0;
    }
    auto normals = std::make_unique<t_liste_vect3>();
    normals->reserver(static_cast<std::int32_t>(added.size()));
    // Kept normals go first, in their old order. The value stored is their new position.
    for (std::int32_t i = 0; i < oldCount; ++i)
        if (kept[static_cast<std::size_t>(i)] == 0)
            kept[static_cast<std::size_t>(i)] =
                normals->ajouter(f_Normales->points()[static_cast<std::size_t>(i)]);
    // New normals follow the kept ones. Example: 2 kept normals and 3 triangles give triangle
    // normals 2 to 10.
    const std::int32_t shift = normals->Count();
    for (const t_vect3& v : added) normals->ajouter(v);
    // Leftover entries are renumbered to the compacted list, using the same offsets that were
    // marked above.
    for (int i = 0; i < f_facettes->Count(); ++i) {
        t_liste_entiers& row = *f_facettes->Get_liste(i);
        for (int k = (row.Count() / 6) * 6; k < row.Count(); k += 2)
            if (row[k] >= 0 && row[k] < oldCount) row.SET_valeur(k, kept[static_cast<std::size_t>(row[k])]);
    }
    // Each triangle's normal positions (base, base + 2, base + 4) now point at its own smoothed
    // corner normal. Every facet normal was read before this point.
    for (std::size_t f = 0; f < triangleList.size(); ++f) {
        t_liste_entiers& row = *f_facettes->Get_liste(triangleList[f].row);
        for (int c = 0; c < 3; ++c)
            row.SET_valeur(triangleList[f].base + 2 * c, shift + created[f * 3 + std::size_t(c)]);
    }
    // The old normal list is released here. Indices into it held elsewhere no longer apply.
    f_Normales = std::move(normals);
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
            // Triangles with an invalid corner are left out of both the centre and the area.
            if (a < 0 || c < 0 || d < 0 || a >= n || c >= n || d >= n) continue;
            const t_vect3 &A = pts[std::size_t(a)], &B = pts[std::size_t(c)], &C = pts[std::size_t(d)];
            // Each centroid is weighted by its triangle's area. Example: areas 1 and 3 with
            // centroids (0,0,0) and (4,0,0) give the centre (3,0,0) and a surface of 4.
            const double area = aire_triangle_3d(A, B, C);
            const t_vect3 G = centre_gravite_triangle_3d(A, B, C);
            sx += area * G[0];
            sy += area * G[1];
            sz += area * G[2];
            total += area;
        }
    }
    pv_surface = static_cast<float>(total);
    // The negated test also catches a NaN total. pv_surface is written before this return, so it
    // holds the total even when the centre is the origin.
    if (!(total > 1e-10)) return {0.0f, 0.0f, 0.0f};
    return {static_cast<float>(sx / total), static_cast<float>(sy / total), static_cast<float>(sz / total)};
}

// ---- Merges ----

void t_3dFilaire::FusionnerDans3DFilaire(const t_mat44& p_repere, t_3dFilaire& p_3DFilaireDest,
                                         bool p_onlyVisibleElems) {
    AssurerMaillage();
    // Hidden meshes are merged anyway unless only visible elements are asked for.
    if (!f_aDessiner && p_onlyVisibleElems) return;
    // Merging into itself would append to the very lists being read.
    if (&p_3DFilaireDest == this) return;
    const t_mat44 M = NodesFrame(p_repere);
    t_liste_vect3& destNormals = p_3DFilaireDest.Normales();
    t_liste_vect3& destNodes = p_3DFilaireDest.Noeuds();
    // The offsets are taken before anything is appended, so copied indices land on the copied
    // data.
    const std::int32_t NN = destNormals.Count(), NV = destNodes.Count();
    for (const t_vect3& n : f_Normales->points())
        destNormals.ajouter(f_positionnementGlobal ? n : Rotate(M, n));
    for (const t_vect3& v : f_Noeuds->points()) destNodes.ajouter(Placer(M, v));
    t_Mat_entiers& destMeshes = p_3DFilaireDest.Mailles();
    for (int i = 0; i < f_Mailles->Count(); ++i) {
        // Polylines flagged as not drawn are dropped. Rows beyond the end of the flag list are
        // kept. Facets are copied whatever the flags.
        if (i < f_Mailles_a_dessiner->Count() && !f_Mailles_a_dessiner->get_valeur(i)) continue;
        const t_liste_entiers& row = *f_Mailles->Get_liste(i);
        auto copy = std::make_unique<t_liste_entiers>();
        // Every polyline entry is shifted by NV.
        for (const std::int32_t v : row) copy->ajouter(v + NV);
        destMeshes.Ajouter_liste(std::move(copy));
    }
    AddOffsetFacets(p_3DFilaireDest, *f_facettes, NN, NV);
}

void t_3dFilaire::FusionnerAvec(t_3dFilaire& p_source, t_elt3d_complexe& p_elemRoot) {
    if (&p_source == this) return;
    AssurerMaillage();
    t_mat44 M = mat44_identite;
    // M is the source's frame relative to the root when the root finds the source in its tree;
    // otherwise it is the source's own position.
    if (!p_elemRoot.trouve_chgt_repere_elem(&p_source, p_elemRoot.position(), M)) M = p_source.position();
    // Offsets are taken before appending; the source's rows are renumbered by them.
    const std::int32_t NV = f_Noeuds->Count(), NN = f_Normales->Count();
    // p_source.Noeuds() is lazy, so a source not yet built is built here.
    for (const t_vect3& v : p_source.Noeuds().points()) Allouer_Noeud(Placer(M, v));
    for (const t_vect3& n : p_source.Normales().points()) Allouer_Normale(Rotate(M, n));
    // Only facets are merged; the source's polylines are not carried over.
    AddOffsetFacets(*this, p_source.facettes(), NN, NV);
}

// ---- Points and polylines in the scene frame ----

void t_3dFilaire::FillListePoints(t_liste_vect3& p_listePoints, const t_mat44& p_repere,
                                  bool p_onlyVisibleElements) {
    // The visibility test comes first, so a hidden mesh is not built just to be skipped.
    if (!f_aDessiner && p_onlyVisibleElements) return;
    AssurerMaillage();
    const t_mat44 M = NodesFrame(p_repere);
    // Every node is listed, whether or not any row uses it.
    for (const t_vect3& v : f_Noeuds->points()) p_listePoints.ajouter(Placer(M, v));
}

void t_3dFilaire::FillListePoly(t_liste_polygone_3d& p_listePoly, t_liste_Color* p_liste_couleurs,
                                const t_mat44& p_repere, bool p_onlyVisibleElements) {
    if (!f_aDessiner && p_onlyVisibleElements) return;
    AssurerMaillage();
    const t_mat44 M = NodesFrame(p_repere);
    const std::int32_t n = f_Noeuds->Count();
    // One polygon per polyline row, with no draw-flag test, unlike the merge.
    for (int i = 0; i < f_Mailles->Count(); ++i) {
        auto poly = std::make_unique<t_polygone_3d>();
        for (const std::int32_t v : *f_Mailles->Get_liste(i))
            if (v >= 0 && v < n) poly->ajouter(Placer(M, f_Noeuds->points()[static_cast<std::size_t>(v)]));
        p_listePoly.Ajouter(std::move(poly));
        // One colour per polygon, always the element's colour, so the two lists stay parallel.
        if (p_liste_couleurs != nullptr) p_liste_couleurs->ajouter(coulRGB_vers_tcolor(f_couleur));
    }
}

// ---- Projected contour ----

void t_3dFilaire::ContourProjete3DFilaire(t_polygone_2d& p_contourProjete, const t_vect3& p_orig,
                                          const t_vect3& p_uProj, const t_vect3& p_vProj,
                                          const t_vect3& p_normProj) {
    AssurerMaillage();
    // Cleared first, so every early return leaves an empty contour.
    p_contourProjete.vider();
    // Projected coordinates are scaled to integers at a 1e-5 resolution. Example: 1.234567 becomes
    // rint(123456.7) = 123457.
    constexpr double kScale = 100000.0;
    // Coordinates beyond this stay well inside the clipper's exact range.
    constexpr double kBound = 1e15;
    const std::int32_t n = f_Noeuds->Count();
    const auto& pts = f_Noeuds->points();
    ClipperLib::Paths triangles;
    for (int i = 0; i < f_facettes->Count(); ++i) {
        const t_liste_entiers& row = *f_facettes->Get_liste(i);
        for (int b = 0; b + 6 <= row.Count(); b += 6) {
            const std::int32_t a = row[b + 1], c = row[b + 3], d = row[b + 5];
            if (a < 0 || c < 0 || d < 0 || a >= n || c >= n || d >= n) continue;
            t_polygone_3d triangle;
            triangle.ajouter(pts[std::size_t(a)]);
            triangle.ajouter(pts[std::size_t(c)]);
            triangle.ajouter(pts[std::size_t(d)]);
            std::unique_ptr<t_polygone_2d> plan =
                ProjetePoly_Ortho_Sur_Repere_Retourne2D(triangle, p_orig, p_uProj, p_vProj, p_normProj);
            // Repeats the first point to close the triangle before its orientation is tested.
            plan->Ajouter(plan->premier());
            // All triangles are made counter-clockwise, so non-zero filling unites them rather
            // than cancelling overlaps.
            if (!plan->SensRotationIsTrigo()) plan->inverser();
            ClipperLib::Path path;
            bool ok = true;
            for (const t_vect2& p : plan->points()) {
                const double x = std::rint(double(p[0]) * kScale), y = std::rint(double(p[1]) * kScale);
                // The negated comparison also rejects NaN and infinite coordinates. Such a
                // triangle is skipped whole.
                if (!(std::fabs(x) < kBound && std::fabs(y) < kBound)) {
                    ok = false;
                    break;
                }
                path.emplace_back(static_cast<ClipperLib::cInt>(x), static_cast<ClipperLib::cInt>(y));
            }
            if (!ok) continue;
            // A vertex within about 1.4 integer units (one diagonal step) of another is merged
            // away, as is a collinear one. The closing repeat disappears this way. A degenerate
            // triangle comes back empty.
            ClipperLib::CleanPolygon(path, 1.415);
            if (!path.empty()) triangles.push_back(std::move(path));
        }
    }
    if (triangles.empty()) return;

    // Non-zero union of every triangle (all counter-clockwise). The union is
    // taken by groups, then of the groups' results, which gives the same
    // region as one pass over all of them in far less time on large meshes:
    // each group's union holds whole outer paths with their holes, so the
    // next round unites the same region.
    const auto unite = [](const ClipperLib::Paths& p_chemins, std::size_t p_debut, std::size_t p_fin) {
        // The first path is the subject and the rest are clip paths. A non-zero union of both
        // yields the union of every path in the range.
        ClipperLib::Clipper clipper;
        clipper.AddPath(p_chemins[p_debut], ClipperLib::ptSubject, true);
        for (std::size_t i = p_debut + 1; i < p_fin; ++i)
            clipper.AddPath(p_chemins[i], ClipperLib::ptClip, true);
        ClipperLib::Paths r;
        clipper.Execute(ClipperLib::ctUnion, r, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        return r;
    };
    // Example: 1000 triangles give four groups. If their unions total at most 500 paths the rounds
    // go on; otherwise the loop stops and one final union follows.
    constexpr std::size_t kGroup = 256;
    ClipperLib::Paths result = std::move(triangles);
    // Rounds of group unions while they reduce the count of paths, then one
    // union of what is left (a round of disjoint pieces changes nothing).
    while (result.size() > kGroup) {
        ClipperLib::Paths following;
        for (std::size_t from = 0; from < result.size(); from += kGroup) {
            ClipperLib::Paths r = unite(result, from, std::min(result.size(), from + kGroup));
            for (auto& c : r) following.push_back(std::move(c));
        }
        // A round counts only when it at least halves the path count.
        const bool reduced = following.size() * 2 <= result.size();
        result = std::move(following);
        if (!reduced) break;
    }
    // The last union also removes overlaps between pieces that came from different groups.
    if (!result.empty()) result = unite(result, 0, result.size());
    if (result.size() >= 2) {
        // Close gaps by growing the union a little, more only when needed.
        for (const double marge : {1e-5, 1e-4, 1e-3}) {
            ClipperLib::ClipperOffset offset;
            offset.AddPaths(result, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
            ClipperLib::Paths enlarged;
            offset.Execute(enlarged, marge * kScale);
            if (enlarged.size() <= 1 || marge == 1e-3) {
                result = std::move(enlarged);
                break;
            }
        }
    }
    // The outer path of largest area (a hole has a negative area).
    const ClipperLib::Path* selected = nullptr;
    double best = 0.0;
    for (const ClipperLib::Path& p : result) {
        // Counter-clockwise outer paths have a positive area and holes a negative one, so a hole
        // never wins.
        const double area = ClipperLib::Area(p);
        if (area > best) {
            best = area;
            selected = &p;
        }
    }
    // No path with positive area leaves the contour empty.
    if (selected == nullptr) return;
    for (const ClipperLib::IntPoint& p : *selected)
        p_contourProjete.Ajouter(
            {static_cast<float>(double(p.X) / kScale), static_cast<float>(double(p.Y) / kScale)});
    // Clipper paths are not closed by a repeated point, so the first point is appended when
    // needed.
    if (!p_contourProjete.IsFerme(1e-8f)) p_contourProjete.Ajouter(p_contourProjete.premier());
    p_contourProjete.retirer_doublons_consecutif(1e-5f, false, false);
}

// ---- Composite: merges, points, polylines, mass ----

void t_elt3d_complexe::FusionnerDans3DFilaire(const t_mat44& p_repere, t_3dFilaire& p_3DFilaireDest,
                                              bool p_onlyVisibleElems) {
    if (!f_aDessiner && p_onlyVisibleElems) return;
    // Children are merged only when the composite draws its mesh set (DMAILLAGE).
    if (!f_ensemble_a_dessiner.contient(DMAILLAGE)) return;
    // Children are placed by the composite's frame under p_repere, so nested frames compose down
    // the tree.
    const t_mat44 frame = RepereElement(p_repere);
    for (int i = 0; i < f_elements.Count(); ++i)
        if (t_element3D* e = f_elements.get_element(i))
            e->FusionnerDans3DFilaire(frame, p_3DFilaireDest, p_onlyVisibleElems);
}

void t_elt3d_complexe::FillListePoints(t_liste_vect3& p_listePoints, const t_mat44& p_repere,
                                       bool p_onlyVisibleElements) {
    if (!f_aDessiner && p_onlyVisibleElements) return;
    const t_mat44 frame = RepereElement(p_repere);
    for (int i = 0; i < f_elements.Count(); ++i) {
        t_element3D* e = f_elements.get_element(i);
        // Only meshes and composites add points; other element types contribute nothing.
        if (dynamic_cast<t_3dFilaire*>(e) != nullptr || dynamic_cast<t_elt3d_complexe*>(e) != nullptr)
            e->FillListePoints(p_listePoints, frame, p_onlyVisibleElements);
    }
}

void t_elt3d_complexe::FillListePoly(t_liste_polygone_3d& p_listePoly, t_liste_Color* p_liste_couleurs,
                                     const t_mat44& p_repere, bool p_onlyVisibleElements) {
    if (!f_aDessiner && p_onlyVisibleElements) return;
    const t_mat44 frame = RepereElement(p_repere);
    for (int i = 0; i < f_elements.Count(); ++i) {
        t_element3D* e = f_elements.get_element(i);
        // The same filter as for points: only meshes and composites add polygons.
        if (dynamic_cast<t_3dFilaire*>(e) != nullptr || dynamic_cast<t_elt3d_complexe*>(e) != nullptr)
            e->FillListePoly(p_listePoly, p_liste_couleurs, frame, p_onlyVisibleElements);
    }
}

void t_elt3d_complexe::CalculeMasseEtBarycentre(const t_mat44& p_repere, std::int32_t p_IncludeMode,
                                                t_elt3d_complexe* p_root, float& pv_MasseKG,
                                                t_vect3& pv_BaryCentre) {
    // Outputs are reset first, so a hidden composite reports zero mass at the origin.
    pv_MasseKG = 0.0f;
    pv_BaryCentre = {0.0f, 0.0f, 0.0f};
    if (!f_aDessiner) return;
    const t_mat44 frame = RepereElement(p_repere);
    double masse = 0.0, bx = 0.0, by = 0.0, bz = 0.0;
    for (int i = 0; i < f_elements.Count(); ++i) {
        t_element3D* e = f_elements.get_element(i);
        if (e == nullptr) continue;
        float m = 0.0f;
        t_vect3 b{};
        // Each child reports its mass and barycentre in the composite's frame.
        e->CalculeMasseEtBarycentre(frame, p_IncludeMode, p_root, m, b);
        masse += m;
        // Mass-weighted in double. Example: 2 kg at (0,0,0) and 6 kg at (4,0,0) give 8 kg at
        // (3,0,0).
        bx += double(m) * b[0];
        by += double(m) * b[1];
        bz += double(m) * b[2];
    }
    // Below 1e-6 kg the sums are not divided: the result is the raw weighted sum, near the origin.
    if (masse > 1e-6) {
        bx /= masse;
        by /= masse;
        bz /= masse;
    }
    pv_MasseKG = static_cast<float>(masse);
    pv_BaryCentre = {static_cast<float>(bx), static_cast<float>(by), static_cast<float>(bz)};
}
