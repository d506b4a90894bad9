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

using t_arete = std::pair<const t_element3D*, const t_element3D*>;

// The edges (P1, P2), (P2, P3), (P3, P1) of every non-reinforcement
// membrane element of the branch and its sub-branches, in pre-order.
std::vector<t_arete> AretesMaillage(t_CST_listeObject& p_branche) {
    std::vector<t_CST_T3L*> triangles;
    p_branche.FillListeTriangles(triangles);
    std::vector<t_arete> aretes;
    aretes.reserve(triangles.size() * 3);
    for (const t_CST_T3L* t : triangles) {
        if (t->IsTriangleRenfort) continue;
        aretes.emplace_back(t->lienP1, t->lienP2);
        aretes.emplace_back(t->lienP2, t->lienP3);
        aretes.emplace_back(t->lienP3, t->lienP1);
    }
    return aretes;
}

struct t_hachagePaire {
    std::size_t operator()(const t_arete& p) const noexcept {
        const std::size_t a = std::hash<const void*>()(p.first);
        const std::size_t b = std::hash<const void*>()(p.second);
        return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
    }
};

t_arete SansSens(const t_arete& p) {
    return std::less<const t_element3D*>()(p.second, p.first) ? t_arete{p.second, p.first} : p;
}

// Removing shared edges in pairs (each edge with the first later edge on the
// same two nodes, in list order) leaves, for every pair of nodes used an
// odd number of times, its last occurrence: the pairing only ever matches
// occurrences of one pair of nodes among themselves, first with second,
// third with fourth and so on. Counting gives that result in linear time.
std::vector<t_arete> AretesNonAppariees(const std::vector<t_arete>& p_aretes) {
    struct t_compte {
        std::size_t nombre = 0;
        std::size_t dernier = 0;
    };
    std::unordered_map<t_arete, t_compte, t_hachagePaire> comptes;
    comptes.reserve(p_aretes.size());
    for (std::size_t i = 0; i < p_aretes.size(); ++i) {
        t_compte& c = comptes[SansSens(p_aretes[i])];
        ++c.nombre;
        c.dernier = i;
    }
    std::vector<t_arete> res;
    for (std::size_t i = 0; i < p_aretes.size(); ++i) {
        const t_compte& c = comptes.find(SansSens(p_aretes[i]))->second;
        if (c.nombre % 2 == 1 && c.dernier == i) res.push_back(p_aretes[i]);
    }
    return res;
}

t_vect3 VersRepereInitial(const t_mat44& p_inverse, const t_element3D* p_node) {
    t_vect3 r{};
    mat44_transformer_point(p_inverse, GetPosAbsoluePointCST(p_node), r);
    return r;
}

void AjouterSegment(t_liste_polygone_3d& p_liste, const t_mat44& p_inverse, const t_arete& p_arete) {
    auto poly = std::make_unique<t_polygone_3d>();
    poly->ajouter(VersRepereInitial(p_inverse, p_arete.first));
    poly->ajouter(VersRepereInitial(p_inverse, p_arete.second));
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
    const auto bordure = [](std::int32_t t) { return t >= -5 && t < 4 && t != -1; };
    return bordure(GetTypePointTWAero(p_P)) && bordure(GetTypePointTWAero(p_Q));
}

void t_CST_listeObject::CheckMaillage(int& p_nbEdgesIsolated, std::string& p_details,
                                      t_liste_polygone_3d& p_listePoly, const t_mat44& p_repMiseEnPlace) {
    std::vector<t_arete> isolees;
    for (const t_arete& a : AretesNonAppariees(AretesMaillage(*this)))
        if (!EstAreteBordureVoile(a.first, a.second)) isolees.push_back(a);
    p_nbEdgesIsolated = static_cast<int>(isolees.size());
    p_details.clear();
    const t_mat44 inverse = Inverse(p_repMiseEnPlace);
    for (const t_arete& a : isolees) {
        if (!p_details.empty()) p_details += "\r\n";
        p_details += "(" + DescriptionPointCST(a.first) + ");(" + DescriptionPointCST(a.second) + ")";
        AjouterSegment(p_listePoly, inverse, a);
    }
}

void t_CST_listeObject::CheckMaillage(const std::string& p_ident, const std::string& p_dirProject,
                                      bool p_outputDebug, const t_mat44& p_repMiseEnPlace) {
    int nombre = 0;
    std::string details;
    t_liste_polygone_3d polys;
    CheckMaillage(nombre, details, polys, p_repMiseEnPlace);
    if (nombre <= 0) return;
    if (p_outputDebug && !p_dirProject.empty()) {
        std::error_code ec;
        const std::filesystem::path dossier(p_dirProject);
        if (std::filesystem::is_directory(dossier, ec)) {
            try {
                // The identifier comes from the model: cleaned as the exports
                // clean names, it can name no other folder.
                tv::WriteFileAtomically(dossier / (NettoyerNomDXF(p_ident, true) + "_IsolatedEdges.txt"),
                                        details + "\r\n");
            } catch (const std::exception&) {
                // The diagnostic file is optional: the check's message is shown all the same.
            }
        }
    }
    tv::ShowUserMessage("Error: " + std::to_string(nombre) + " triangle edges are isolated! (" + p_ident +
                        ")" + "\r\n" + details);
}

void t_CST_listeObject::ExtrairePolyTrianglesMaillage(t_liste_polygone_3d& p_listePoly,
                                                      const t_mat44& p_repMiseEnPlace) {
    const t_mat44 inverse = Inverse(p_repMiseEnPlace);
    for (const t_arete& a : AretesMaillage(*this)) AjouterSegment(p_listePoly, inverse, a);
}

void t_CST_listeObject::SaveAsciiSTL(t_liste_lignes& p_stringList, const std::string& p_ident,
                                     const t_mat44& p_rep) {
    constexpr int k_decimales = 4;
    const auto nombres = [](const char* p_motCle, const t_vect3& v) {
        std::string l = p_motCle;
        for (float c : v) {
            l += ' ';
            tv::AppendStlReal(l, c, k_decimales);
        }
        return l;
    };
    // Lines are gathered apart and appended once every coordinate is known
    // to be finite: a refused triangle leaves the caller's list as it was.
    t_liste_lignes lignes{"solid " + p_ident};
    for (const t_element3D* e : f_elements) {
        const auto* t = dynamic_cast<const t_CST_T3L*>(e);
        if (t == nullptr) continue;
        t_vect3 A{}, B{}, C{};
        mat44_transformer_point(p_rep, t->CoordP1_3d(), A);
        mat44_transformer_point(p_rep, t->CoordP2_3d(), B);
        mat44_transformer_point(p_rep, t->CoordP3_3d(), C);
        for (const t_vect3& v : {A, B, C}) VerifierCoordonnees(v, t->nomCST);
        t_vect3 n = produit_vectoriel_3d({B[0] - A[0], B[1] - A[1], B[2] - A[2]},
                                         {C[0] - A[0], C[1] - A[1], C[2] - A[2]});
        normaliser_3d(n);
        lignes.push_back(nombres("facet normal", n));
        lignes.push_back("outer loop");
        for (const t_vect3& v : {A, B, C}) lignes.push_back(nombres("vertex", v));
        lignes.push_back("endloop");
        lignes.push_back("endfacet");
    }
    lignes.push_back("endsolid " + p_ident);
    p_stringList.insert(p_stringList.end(), std::make_move_iterator(lignes.begin()),
                        std::make_move_iterator(lignes.end()));
}
