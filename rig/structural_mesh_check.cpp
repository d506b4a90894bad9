// Membrane mesh checks of the structural model (edges not shared by two
// elements) and the ASCII STL of a branch's membrane elements.

#include <filesystem>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/exchange_number_formats.h"
#include "foundation/list_text_output.h"
#include "foundation/mat44.h"
#include "foundation/user_message.h"
#include "foundation/vector_geometry.h"
#include "geometry/dxf_writer.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_lists.h"
#include "platform/atomic_file.h"
#include "rig/structural_entities.h"
#include "scene3d/exchange_text.h"

namespace {

using Edge = std::pair<const t_element3D*, const t_element3D*>;

// The edges (P1, P2), (P2, P3), (P3, P1) of every non-reinforcement
// membrane element of the branch and its sub-branches, in pre-order.
std::vector<Edge> MeshEdges(t_CST_listeObject& p_branch) {
    std::vector<t_CST_T3L*> triangles;
    p_branch.FillListeTriangles(triangles);
    std::vector<Edge> edges;
    edges.reserve(triangles.size() * 3);
    for (const t_CST_T3L* t : triangles) {
        if (t->IsTriangleRenfort) continue;
        edges.emplace_back(t->lienP1, t->lienP2);
        edges.emplace_back(t->lienP2, t->lienP3);
        edges.emplace_back(t->lienP3, t->lienP1);
    }
    return edges;
}

struct PairHash {
    std::size_t operator()(const Edge& p) const noexcept {
        const std::size_t a = std::hash<const void*>()(p.first);
        const std::size_t b = std::hash<const void*>()(p.second);
        return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
    }
};

Edge Unoriented(const Edge& p) {
    return std::less<const t_element3D*>()(p.second, p.first) ? Edge{p.second, p.first} : p;
}

// Removing shared edges in pairs (each edge with the first later edge on the
// same two nodes, in list order) leaves, for every pair of nodes used an
// odd number of times, its last occurrence: the pairing only ever matches
// occurrences of one pair of nodes among themselves, first with second,
// third with fourth and so on. Counting gives that result in linear time.
std::vector<Edge> UnpairedEdges(const std::vector<Edge>& p_edges) {
    struct Tally {
        std::size_t count = 0;
        std::size_t last = 0;
    };
    std::unordered_map<Edge, Tally, PairHash> tallies;
    tallies.reserve(p_edges.size());
    for (std::size_t i = 0; i < p_edges.size(); ++i) {
        Tally& c = tallies[Unoriented(p_edges[i])];
        ++c.count;
        c.last = i;
    }
    std::vector<Edge> result;
    for (std::size_t i = 0; i < p_edges.size(); ++i) {
        const Tally& c = tallies.find(Unoriented(p_edges[i]))->second;
        if (c.count % 2 == 1 && c.last == i) result.push_back(p_edges[i]);
    }
    return result;
}

t_vect3 ToPlacingFrame(const t_mat44& p_inverse, const t_element3D* p_node) {
    t_vect3 r{};
    mat44_transformer_point(p_inverse, GetPosAbsoluePointCST(p_node), r);
    return r;
}

void AppendSegment(t_liste_polygone_3d& p_liste, const t_mat44& p_inverse, const Edge& p_edge) {
    auto poly = std::make_unique<t_polygone_3d>();
    poly->ajouter(ToPlacingFrame(p_inverse, p_edge.first));
    poly->ajouter(ToPlacingFrame(p_inverse, p_edge.second));
    p_liste.ajouter(std::move(poly));
}

t_mat44 Inverse(const t_mat44& p_M) {
    t_mat44 inv = mat44_identite;
    mat44_inverser(p_M, inv);
    return inv;
}

}  // namespace

std::string DescriptionPointCST(const t_element3D* p_node) {
    t_vect3 p{};
    std::string type;
    if (const auto* s = dynamic_cast<const t_CST_PTS*>(p_node)) {
        p = s->Pos;
        type = "[PTS:" + std::to_string(s->typePointTWAero) + "]";
    } else if (const auto* d = dynamic_cast<const t_CST_PTD*>(p_node)) {
        p = d->GetPos();
        type = "[PTD" + std::to_string(d->typePointTWAero) + "]";
    } else {
        return "not a PTS or PTD";
    }
    std::string r;
    for (float c : p) r += tv::FormatFixed(c, 5) + ";";
    return r + type;
}

bool EstAreteBordureVoile(const t_element3D* p_P, const t_element3D* p_Q) {
    const auto onBoundary = [](std::int32_t t) { return t >= -5 && t < 4 && t != -1; };
    return onBoundary(GetTypePointTWAero(p_P)) && onBoundary(GetTypePointTWAero(p_Q));
}

void t_CST_listeObject::CheckMaillage(int& p_nbEdgesIsolated, std::string& p_details,
                                      t_liste_polygone_3d& p_listePoly, const t_mat44& p_repMiseEnPlace) {
    std::vector<Edge> isolated;
    for (const Edge& a : UnpairedEdges(MeshEdges(*this)))
        if (!EstAreteBordureVoile(a.first, a.second)) isolated.push_back(a);
    p_nbEdgesIsolated = static_cast<int>(isolated.size());
    p_details.clear();
    const t_mat44 inverse = Inverse(p_repMiseEnPlace);
    for (const Edge& a : isolated) {
        if (!p_details.empty()) p_details += "\r\n";
        p_details += "(" + DescriptionPointCST(a.first) + ");(" + DescriptionPointCST(a.second) + ")";
        AppendSegment(p_listePoly, inverse, a);
    }
}

void t_CST_listeObject::CheckMaillage(const std::string& p_ident, const std::string& p_dirProject,
                                      bool p_outputDebug, const t_mat44& p_repMiseEnPlace) {
    int count = 0;
    std::string details;
    t_liste_polygone_3d polys;
    CheckMaillage(count, details, polys, p_repMiseEnPlace);
    if (count <= 0) return;
    if (p_outputDebug && !p_dirProject.empty()) {
        std::error_code ec;
        const std::filesystem::path folder(p_dirProject);
        if (std::filesystem::is_directory(folder, ec)) {
            try {
                // The identifier comes from the model: cleaned as the exports
                // clean names, it can name no other folder.
                tv::WriteFileAtomically(folder / (NettoyerNomDXF(p_ident, true) + "_IsolatedEdges.txt"),
                                        details + "\r\n");
            } catch (const std::exception&) {
                // The diagnostic file is optional: the check's message is shown all the same.
            }
        }
    }
    tv::ShowUserMessage("Error: " + std::to_string(count) + " triangle edges are isolated! (" + p_ident +
                        ")" + "\r\n" + details);
}

void t_CST_listeObject::ExtrairePolyTrianglesMaillage(t_liste_polygone_3d& p_listePoly,
                                                      const t_mat44& p_repMiseEnPlace) {
    const t_mat44 inverse = Inverse(p_repMiseEnPlace);
    for (const Edge& a : MeshEdges(*this)) AppendSegment(p_listePoly, inverse, a);
}

void t_CST_listeObject::SaveAsciiSTL(t_liste_lignes& p_stringList, const std::string& p_ident,
                                     const t_mat44& p_rep) {
    constexpr int k_decimals = 4;
    const auto numbersLine = [](const char* p_keyword, const t_vect3& v) {
        std::string l = p_keyword;
        for (float c : v) {
            l += ' ';
            tv::AppendStlReal(l, c, k_decimals);
        }
        return l;
    };
    // Lines are gathered apart and appended once every coordinate is known
    // to be finite: a refused triangle leaves the caller's list as it was.
    t_liste_lignes lines{"solid " + p_ident};
    for (const t_element3D* e : f_elements) {
        const auto* t = dynamic_cast<const t_CST_T3L*>(e);
        if (t == nullptr) continue;
        t_vect3 A{}, B{}, C{};
        mat44_transformer_point(p_rep, t->CoordP1_3d(), A);
        mat44_transformer_point(p_rep, t->CoordP2_3d(), B);
        mat44_transformer_point(p_rep, t->CoordP3_3d(), C);
        for (const t_vect3& v : {A, B, C}) CheckCoordinates(v, t->nomCST);
        t_vect3 n = produit_vectoriel_3d({B[0] - A[0], B[1] - A[1], B[2] - A[2]},
                                         {C[0] - A[0], C[1] - A[1], C[2] - A[2]});
        normaliser_3d(n);
        lines.push_back(numbersLine("facet normal", n));
        lines.push_back("outer loop");
        for (const t_vect3& v : {A, B, C}) lines.push_back(numbersLine("vertex", v));
        lines.push_back("endloop");
        lines.push_back("endfacet");
    }
    lines.push_back("endsolid " + p_ident);
    p_stringList.insert(p_stringList.end(), std::make_move_iterator(lines.begin()),
                        std::make_move_iterator(lines.end()));
}
