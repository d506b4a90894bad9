// Exchange writers of the mesh: DAT3D line records, R12 DXF polylines, IGES
// curves, the older three-file DES output, PLY and STL of the facets, and
// the DXF 2005 entities of the mesh.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "foundation/exchange_number_formats.h"
#include "foundation/mat44.h"
#include "foundation/stream.h"
#include "foundation/text_codec.h"
#include "foundation/vector_geometry.h"
#include "geometry/dxf_model.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_lists.h"
#include "platform/atomic_file.h"
#include "scene3d/des_text_file.h"
#include "scene3d/exchange_text.h"
#include "scene3d/iges_file.h"
#include "scene3d/mesh_element.h"

namespace {

// The R12 header; the mesh writes z of the extents as the text "0".
void DxfHeader(t_liste_lignes& l, const std::string& p_z1, const std::string& p_z2) {
    // Every section opens with group code 0 and is named by group code 2, so the header and the
    // entity section share the same pairing.
    l.insert(l.end(), {"  0", "SECTION", "  2", "HEADER"});
    // Each extent gets x and y from the number, -100 for the minima and 100 for the maxima, and z
    // from the caller's text, so the x and y extents are fixed whatever the mesh holds.
    const struct {
        const char* nom;
        double v;
        const std::string* z;
    } extents[] = {
        {"$EXTMIN", -100, &p_z1}, {"$EXTMAX", 100, &p_z2}, {"$LIMMIN", -100, &p_z1}, {"$LIMMAX", 100, &p_z2}};
    for (const auto& e : extents) {
        l.insert(l.end(),
                 {"  9", e.nom, " 10", tv::FormatF10_6(e.v), " 20", tv::FormatF10_6(e.v), " 30", *e.z});
    }
    l.insert(l.end(), {"  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"});
}

void DxfFooter(t_liste_lignes& l) {
    l.insert(l.end(), {"  0", "ENDSEC", "  0", "EOF"});
}

// Corners of the triangles of a facet row: node indices at 1, 3, 5 of each six.
template <class F>
void ForEachTriangle(const t_liste_entiers& p_row, const F& p_f) {
    // Only whole groups of six are read. For a row of 13 values, t = 0 and t = 6 give triangles
    // (1,3,5) and (7,9,11), and the last value is left out.
    for (int t = 0; t + 5 < p_row.Count(); t += 6)
        p_f(p_row.get_valeur(t + 1), p_row.get_valeur(t + 3), p_row.get_valeur(t + 5));
}

// An integer in decimal, without allocation.
template <class T>
void AddInteger(std::string& p_texte, T p_valeur) {
    // Twenty-four bytes hold any 64-bit integer with its sign, which needs at most 20 characters.
    char digits[24];
    // The ptr from to_chars marks the end of the digits, so the append copies exactly the
    // characters written.
    p_texte.append(digits, std::to_chars(digits, digits + sizeof digits, p_valeur).ptr);
}

std::string NameWithoutFolderOrExtension(const std::string& p_filename) {
    return std::filesystem::path(p_filename).stem().string();
}

}  // namespace

// Public to the DXF R12 writer of composites.
void WriteCompositeDxfHeader(t_liste_lignes& p_lines) {
    // Unlike EcrireDXF3D, which passes the text "0", the composite header writes z of the extents
    // as formatted -100 and 100.
    DxfHeader(p_lines, tv::FormatF10_6(-100), tv::FormatF10_6(100));
}
void WriteDxfFooter(t_liste_lignes& p_lines) {
    DxfFooter(p_lines);
}

std::vector<t_vect3> t_3dFilaire::PlacedMeshNodes(int p_i, const t_mat44& p_M) {
    // The result has one point per entry of row p_i, in row order, each moved by p_M and then
    // checked.
    const t_liste_entiers& row = *Mailles().Get_liste(p_i);
    std::vector<t_vect3> points;
    points.reserve(static_cast<std::size_t>(row.Count()));
    for (const std::int32_t idx : row) {
        t_vect3 q;
        mat44_transformer_point(p_M, f_Noeuds->get_element(idx), q);
        CheckCoordinates(q, f_identificateur);
        points.push_back(q);
    }
    return points;
}

// ---- DAT3D ----

void t_3dFilaire::EcrireDAT3D(tv::Stream& p_stream, bool p_parent, const t_mat44& p_repere) {
    // A mesh that is not exportable writes nothing, but as parent it still clears the stream, so
    // the output is empty rather than stale.
    if (!f_exportable) {
        if (p_parent) ClearStream(p_stream);
        return;
    }
    // All rows share one frame, computed once from p_repere.
    const t_mat44 M = NodesFrame(p_repere);
    t_liste_lignes l{"NewElem"};
    for (int i = 0; i < Mailles().Count(); ++i) {
        const std::vector<t_vect3> p = PlacedMeshNodes(i, M);
        // Each mesh row becomes one group of LINE objects joining consecutive nodes. A row of n
        // nodes gives n - 1 lines, so a single-node row leaves an empty group.
        l.push_back("NewGroup");
        for (std::size_t k = 1; k < p.size(); ++k) {
            const t_vect3& a = p[k - 1];
            const t_vect3& b = p[k];
            l.insert(l.end(),
                     {"Object", "LINE", "Layer", "0", "X1", tv::FormatF10_6(a[0]), "Y1",
                      tv::FormatF10_6(a[1]), "Z1", tv::FormatF10_6(a[2]), "X2", tv::FormatF10_6(b[0]), "Y2",
                      tv::FormatF10_6(b[1]), "Z2", tv::FormatF10_6(b[2])});
        }
    }
    // The stream is cleared only after the lines are built; a child call appends to what its
    // parent has written.
    if (p_parent) ClearStream(p_stream);
    WriteLinesToStream(p_stream, l);
}

// ---- DXF R12 ----

void t_3dFilaire::EcrireDXF3D(tv::Stream& p_stream, bool p_parent, const t_mat44& p_repere) {
    // Built in one buffer: a large scene gives millions of lines.
    std::string text;
    // Only the parent writes the header and footer, so child meshes add bare POLYLINE entities
    // into the parent's entity section.
    if (p_parent) {
        t_liste_lignes header;
        DxfHeader(header, "0", "0");
        text = JoinLines(header, true);
    }
    AjouterPolylignesDXF(text, NodesFrame(p_repere));
    if (p_parent) {
        t_liste_lignes pied;
        DxfFooter(pied);
        text += JoinLines(pied, true);
        // Clearing just before the single WriteBuffer means the stream is never left half-written
        // while the text is still being built.
        ClearStream(p_stream);
    }
    p_stream.WriteBuffer(text.data(), text.size());
}

void t_3dFilaire::AjouterTexteDXF3D(std::vector<std::string>& p_pieces, const t_mat44& p_repere) {
    std::string text;
    AjouterPolylignesDXF(text, NodesFrame(p_repere));
    // An empty text arises when there are no rows or all rows are empty; it is skipped so the
    // caller's pieces never hold empty strings.
    if (!text.empty()) p_pieces.push_back(std::move(text));
}

void t_3dFilaire::AjouterPolylignesDXF(std::string& p_texte, const t_mat44& p_M) {
    const t_Mat_entiers& meshes = Mailles();
    const t_liste_vect3& nodes = *f_Noeuds;
    std::size_t vertexCount = 0;
    // The node counts of all rows size the reservation, so the appends below do not reallocate for
    // usual coordinates.
    for (int i = 0; i < meshes.Count(); ++i) vertexCount += static_cast<std::size_t>(meshes.GET_count(i));
    // About 80 bytes a vertex and 90 a polyline with usual coordinates.
    p_texte.reserve(p_texte.size() + vertexCount * 100 + static_cast<std::size_t>(meshes.Count()) * 120 + 64);
    for (int i = 0; i < meshes.Count(); ++i) {
        const t_liste_entiers& row = *meshes.Get_liste(i);
        // An empty row would give a POLYLINE with no vertices, so it is skipped.
        if (row.Count() == 0) continue;
        // Group 66 = 1 says vertices follow and flag 70 = 8 marks a 3D polyline. The base point
        // 10/20/30 is zero because each vertex carries its own placed coordinates.
        p_texte +=
            "  0\r\nPOLYLINE\r\n  8\r\n0\r\n 66\r\n     1\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n0.0\r\n "
            "70\r\n     8\r\n";
        for (const std::int32_t idx : row) {
            t_vect3 v;
            mat44_transformer_point(p_M, nodes.get_element(idx), v);
            CheckCoordinates(v, f_identificateur);
            p_texte += "  0\r\nVERTEX\r\n  8\r\n0\r\n 10\r\n";
            tv::AppendF10_6(p_texte, v[0]);
            p_texte += "\r\n 20\r\n";
            tv::AppendF10_6(p_texte, v[1]);
            p_texte += "\r\n 30\r\n";
            tv::AppendF10_6(p_texte, v[2]);
            // Vertex flag 32 marks a 3D polyline vertex, matching flag 8 on the POLYLINE.
            p_texte += "\r\n 70\r\n32\r\n";
        }
        // SEQEND closes the vertex sequence that group 66 opened.
        p_texte += "  0\r\nSEQEND\r\n";
    }
}

void t_3dFilaire::EcrireDXF3DDebug(const std::string& p_filename) {
    tv::MemoryStream stream;
    // Writing as parent gives a complete file with header and footer in the memory stream.
    EcrireDXF3D(stream, true);
    const std::vector<std::uint8_t>& bytes = stream.Bytes();
    tv::WriteFileAtomically(p_filename, std::string(bytes.begin(), bytes.end()));
}

// ---- IGES ----

void t_3dFilaire::EcrireIGS3D(tv::Stream& p_stream, bool p_parent, t_liste_polygone_3d& p_listeCourbes,
                              const std::string& p_nom, const t_mat44& p_repere) {
    // The parent empties the shared curve list first, so the curves from its children collect into
    // it before anything is written.
    if (p_parent) p_listeCourbes.vider();
    if (f_exportable) {
        const t_mat44 M = NodesFrame(p_repere);
        for (int i = 0; i < Mailles().Count(); ++i) {
            auto curve = std::make_unique<t_polygone_3d>();
            // Each mesh row becomes one curve through its placed nodes, in row order.
            for (const t_vect3& v : PlacedMeshNodes(i, M)) curve->ajouter(v);
            p_listeCourbes.ajouter(std::move(curve));
        }
    }
    if (p_parent) {
        ClearStream(p_stream);
        // Only the parent writes the IGES file, from every curve gathered, and then empties the
        // list again.
        EcrireFichierIGES(p_stream, p_listeCourbes, p_nom);
        p_listeCourbes.vider();
    }
}

// ---- Old DES ----

void t_3dFilaire::ecrireFichierDES_OLD(t_fichierTexteDes& p_sceneFile, const std::string& p_basePath) {
    const t_liste_vect3& nodes = Noeuds();
    t_liste_lignes points, meshes, faces;
    // Nodes are written unplaced, one line per node with three E23 numbers separated by tabs.
    for (std::int32_t i = 0; i < nodes.Count(); ++i) {
        const t_vect3 v = nodes.get_element(i);
        CheckCoordinates(v, f_identificateur);
        points.push_back(tv::FormatE23(v[0]) + "\t" + tv::FormatE23(v[1]) + "\t" + tv::FormatE23(v[2]));
    }
    for (int i = 0; i < Mailles().Count(); ++i) {
        std::string line;
        for (const std::int32_t idx : *Mailles().Get_liste(i)) {
            if (!line.empty()) line += '\t';
            // Node indices in the mesh file are one-based: stored index 0 is written as 1.
            line += std::to_string(idx + 1);
        }
        meshes.push_back(line);
    }
    for (int i = 0; i < facettes().Count(); ++i)
        ForEachTriangle(*facettes().Get_liste(i), [&](std::int32_t a, std::int32_t b, std::int32_t c) {
            // Facet corners are written as they are stored in the facet rows.
            faces.push_back(std::to_string(a) + "\t" + std::to_string(b) + "\t" + std::to_string(c));
        });
    std::filesystem::path base(p_basePath);
    // replace_extension changes base itself, so each call swaps the previous extension: "a.des"
    // becomes "a.3dp", then "a.3dm", then "a.3df".
    tv::WriteFileAtomically(base.replace_extension(".3dp"), JoinLines(points, false));
    tv::WriteFileAtomically(base.replace_extension(".3dm"), JoinLines(meshes, false));
    tv::WriteFileAtomically(base.replace_extension(".3df"), JoinLines(faces, false));
    p_sceneFile.WriteLine("[FICHIER");
    p_sceneFile.WriteLine("[FICHIER");
}

// ---- PLY and STL ----

void t_3dFilaire::SaveFacettesToPlyFile(const std::string& p_filename) {
    // Built in one buffer: a large mesh gives millions of lines. The text is
    // ASCII only (fixed header, numbers), the same in Windows-1252.
    const std::vector<t_vect3>& nodes = f_Noeuds->points();
    // The count uses the same whole-six rule as ForEachTriangle, so the face count in the header
    // matches the face lines written below.
    std::size_t triangleCount = 0;
    for (int i = 0; i < f_facettes->Count(); ++i)
        triangleCount += static_cast<std::size_t>(f_facettes->GET_count(i) / 6);
    std::string text;
    text.reserve(nodes.size() * 40 + triangleCount * 32 + 400);
    text += "ply\r\nformat ascii 1.0\r\ncomment generated by Tervane\r\nelement vertex ";
    // The vertex element lists every node, used by a facet or not, so facet indices refer to node
    // positions directly.
    AddInteger(text, nodes.size());
    text += "\r\nproperty float x\r\nproperty float y\r\nproperty float z\r\nelement face ";
    AddInteger(text, triangleCount);
    // The header also declares an edge element with zero entries, so no edge lines follow the
    // faces.
    text +=
        "\r\nproperty list uchar int vertex_indices\r\nelement edge 0\r\nproperty int vertex1\r\n"
        "property int vertex2\r\nend_header\r\n";
    for (const t_vect3& v : nodes) {
        CheckCoordinates(v, f_identificateur);
        tv::AppendPly8(text, v[0]);
        text += ' ';
        tv::AppendPly8(text, v[1]);
        text += ' ';
        tv::AppendPly8(text, v[2]);
        text += "\r\n";
    }
    for (int i = 0; i < f_facettes->Count(); ++i)
        ForEachTriangle(*f_facettes->Get_liste(i), [&](std::int32_t a, std::int32_t b, std::int32_t c) {
            // Each face is a list of three indices, matching the uchar count and int index
            // properties in the header.
            text += "3 ";
            AddInteger(text, a);
            text += ' ';
            AddInteger(text, b);
            text += ' ';
            AddInteger(text, c);
            text += "\r\n";
        });
    tv::WriteFileAtomically(p_filename, text);
}

void t_3dFilaire::SaveFacettesToSTLFile(const std::string& p_filename) {
    // Built in one buffer: a large mesh gives millions of lines.
    const std::string nom = NameWithoutFolderOrExtension(p_filename);
    const t_liste_vect3& nodes = *f_Noeuds;
    std::string text;
    std::size_t triangleCount = 0;
    for (int i = 0; i < f_facettes->Count(); ++i)
        triangleCount += static_cast<std::size_t>(f_facettes->GET_count(i) / 6);
    text.reserve(triangleCount * 300 + 2 * nom.size() + 32);
    const auto v3 = [&text](const t_vect3& v) {
        tv::AppendStlReal(text, v[0]);
        text += ' ';
        tv::AppendStlReal(text, v[1]);
        text += ' ';
        tv::AppendStlReal(text, v[2]);
        text += "\r\n";
    };
    text += "solid " + nom + "\r\n";
    for (int i = 0; i < f_facettes->Count(); ++i)
        ForEachTriangle(*f_facettes->Get_liste(i), [&](std::int32_t ia, std::int32_t ib, std::int32_t ic) {
            const t_vect3 A = nodes.get_element(ia), B = nodes.get_element(ib), C = nodes.get_element(ic);
            for (const t_vect3& v : {A, B, C}) CheckCoordinates(v, f_identificateur);
            // The normal is AB × AC, which follows the corner order A, B, C.
            t_vect3 n = produit_vectoriel_3d(vecteur_3d(A, B), vecteur_3d(A, C));
            // A degenerate triangle, such as three collinear corners, gives a zero or non-finite
            // normal, and the zero vector is written instead.
            if (normaliser_3d(n) <= 0.0f || !std::isfinite(n[0]) || !std::isfinite(n[1]) ||
                !std::isfinite(n[2]))
                n = vect3_nul;
            text += "facet normal ";
            v3(n);
            text += "outer loop\r\n";
            for (const t_vect3& v : {A, B, C}) {
                text += "vertex ";
                v3(v);
            }
            text += "endloop\r\nendfacet\r\n";
        });
    text += "endsolid " + nom + "\r\n";
    // Only the name can hold characters beyond ASCII.
    const bool ascii =
        std::all_of(nom.begin(), nom.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        tv::WriteFileAtomically(p_filename, text);
    else
        tv::WriteFileAtomically(p_filename, tv::Utf8ToWindows1252(text));
}

// ---- DXF 2005 ----

void t_3dFilaire::CompleterListeElementDXF2005(const t_mat44& p_repere, t_blocDxf2005& p_liste,
                                               bool p_onlyVisibleElems, bool p_doubleFacettes) {
    // The mesh is made sure to exist before the rows and facets are read.
    AssurerMaillage();
    if (p_onlyVisibleElems && !f_aDessiner) return;
    const t_mat44 M = NodesFrame(p_repere);
    // Each node is placed through the same frame as in the other writers and checked as it is
    // placed.
    const auto place = [&](std::int32_t idx) {
        t_vect3 q;
        mat44_transformer_point(M, f_Noeuds->get_element(idx), q);
        CheckCoordinates(q, f_identificateur);
        return q;
    };
    const auto newEntity = [&] {
        auto e = std::make_unique<t_elementDxf2005>();
        e->f_fonction = F_POLYLINE2005;
        e->f_identificateur = f_identificateur;
        e->f_color = f_couleur;
        e->f_layer.assign(1, '0');  // (a literal here trips a false GCC 12 -Wrestrict warning)
        e->f_listePoint = std::make_unique<t_polygone_3d>();
        return e;
    };
    const std::int32_t nodeCount = f_Noeuds->Count();
    for (int i = 0; i < f_Mailles->Count(); ++i) {
        // Rows beyond the end of the visibility list are always drawn; only rows with a false
        // entry inside that list are skipped.
        if (i < f_Mailles_a_dessiner->Count() && !f_Mailles_a_dessiner->get_valeur(i)) continue;
        auto e = newEntity();
        for (const std::int32_t idx : *f_Mailles->Get_liste(i))
            if (idx >= 0 && idx < nodeCount) e->f_listePoint->ajouter(place(idx));
        p_liste.ajouter(std::move(e));
    }
    // All facets go into one extra entity, which is added only when facet rows exist.
    if (f_facettes->Count() == 0) return;
    auto e = newEntity();
    e->f_listeFacette = std::make_unique<t_liste_facette>();
    // map holds each node's position in the facet entity's point list, with -1 for a node not yet
    // added.
    std::vector<std::int32_t> map(static_cast<std::size_t>(nodeCount), -1);
    const auto indexPoint = [&](std::int32_t idx) -> std::int32_t {
        // An index outside the node list gives -1 in the facet instead of a point.
        if (idx < 0 || idx >= nodeCount) return -1;
        std::int32_t& k = map[static_cast<std::size_t>(idx)];
        // A node shared by several triangles is placed and added once, on first use; later uses
        // return the stored position.
        if (k < 0) k = e->f_listePoint->ajouter(place(idx));
        return k;
    };
    for (int i = 0; i < f_facettes->Count(); ++i)
        ForEachTriangle(*f_facettes->Get_liste(i), [&](std::int32_t a, std::int32_t b, std::int32_t c) {
            t_facette f;
            f.id1 = indexPoint(a);
            f.id2 = indexPoint(b);
            f.id3 = indexPoint(c);
            e->f_listeFacette->ajouter(f);
            if (p_doubleFacettes) {
                // Swapping the first and third corners reverses the winding, so (a,b,c) is
                // followed by (c,b,a) and both sides of the facet are stored.
                std::swap(f.id1, f.id3);
                e->f_listeFacette->ajouter(f);
            }
        });
    // Duplicates are removed once, after every facet, including the doubled ones, has been added.
    e->supprimerDoublons();
    p_liste.ajouter(std::move(e));
}
