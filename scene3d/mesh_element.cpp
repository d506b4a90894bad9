/*
 * Holds one wireframe mesh: a list of nodes, normals and interior points, polylines of node
 * indices (the Mailles), facet rows of (normal index, node index) pairs, six entries per triangle,
 * and per-item colour lists that are created on first use. The accessors build the geometry
 * lazily: each one calls AssurerMaillage, which runs ConstruireMaillage once, until invalider3D
 * clears f_maillage_Ok. ConstruireMaillage sets f_contenuConstruit only when the build changed a
 * count, so Recalculer3D empties only geometry that a build made. The Allouer_* helpers append
 * items and return their index, the facet builders derive normals from node positions, and the
 * rest transforms, counts or measures what is stored.
 */
#include "scene3d/mesh_element.h"

#include <algorithm>
#include <vector>

#include "foundation/errors.h"
#include "foundation/mat44.h"
#include "foundation/vector_geometry.h"

namespace {

// The position of a colour list in f_listesCouleurs.
int Idx(MeshColourList p_liste) {
    return static_cast<int>(p_liste);
}

// Returns a normalised copy and leaves the argument as it was.
t_vect3 Unit(t_vect3 v) {
    normaliser_3d(v);
    return v;
}

// Appends one colour to a list created on demand.
void AddColour(t_3dFilaire& p_mesh, MeshColourList p_liste, const t_coul4Byte& p_coul) {
    // ListeCoul creates the list when it is absent, so the append always has a target.
    p_mesh.ListeCoul(p_liste).ajouter(p_coul);
}

}  // namespace

// Every geometry list starts out empty but allocated, because the methods dereference them without
// checking. The colour lists start out absent.
t_3dFilaire::t_3dFilaire()
    : f_Noeuds(std::make_unique<t_liste_vect3>()),
      f_Normales(std::make_unique<t_liste_vect3>()),
      f_Mailles(std::make_unique<t_Mat_entiers>()),
      f_facettes(std::make_unique<t_Mat_entiers>()),
      f_PointsInt(std::make_unique<t_liste_vect3>()),
      f_Mailles_a_dessiner(std::make_unique<t_liste_Boolean>()) {
    f_couleur = CreerCoulRGB(255, 0, 0);
    f_couleurAlpha = 255;
    f_couleurSpec = {0.95f, 0.95f, 0.95f, 0.99f};
}

t_3dFilaire::~t_3dFilaire() = default;

// Deep copy: each list is duplicated, so the copy and the original never share geometry. Only
// colour lists that exist in p_elt are copied, and the others stay absent.
t_3dFilaire::t_3dFilaire(const t_3dFilaire& p_elt)
    : t_element3D(p_elt),
      f_Noeuds(std::make_unique<t_liste_vect3>(*p_elt.f_Noeuds)),
      f_Normales(std::make_unique<t_liste_vect3>(*p_elt.f_Normales)),
      f_Mailles(std::make_unique<t_Mat_entiers>(*p_elt.f_Mailles)),
      f_facettes(std::make_unique<t_Mat_entiers>(*p_elt.f_facettes)),
      f_PointsInt(std::make_unique<t_liste_vect3>(*p_elt.f_PointsInt)),
      f_angleH(p_elt.f_angleH),
      f_maillage_Ok(p_elt.f_maillage_Ok),
      f_Mailles_a_dessiner(std::make_unique<t_liste_Boolean>(*p_elt.f_Mailles_a_dessiner)),
      f_glPointSize(p_elt.f_glPointSize),
      f_glLineWidth(p_elt.f_glLineWidth),
      f_ZOffset(p_elt.f_ZOffset),
      f_ViderContenuSiInvalidation(p_elt.f_ViderContenuSiInvalidation),
      f_DessinerFacettesCompletement(p_elt.f_DessinerFacettesCompletement),
      f_projectionTexture(p_elt.f_projectionTexture),
      f_contenuConstruit(p_elt.f_contenuConstruit) {
    for (std::size_t i = 0; i < f_listesCouleurs.size(); ++i)
        if (p_elt.f_listesCouleurs[i])
            f_listesCouleurs[i] = std::make_unique<t_liste_coul4Byte>(*p_elt.f_listesCouleurs[i]);
}

std::unique_ptr<t_element3D> t_3dFilaire::get_copy() const {
    return std::unique_ptr<t_element3D>(new t_3dFilaire(*this));
}

// This definition adds nothing, so with it ConstruireMaillage never sets f_contenuConstruit.
void t_3dFilaire::CalculerMaillage() {}

// ---- Building ----

void t_3dFilaire::ConstruireMaillage() {
    // A snapshot of the five counts. The build counts as having made content only if one of them
    // changed, so a build that rewrites items but keeps all five counts leaves the flag as it was.
    const auto taille = [this] {
        return std::array<int, 5>{f_Noeuds->Count(), f_Normales->Count(), f_Mailles->Count(),
                                  f_facettes->Count(), f_PointsInt->Count()};
    };
    const auto before = taille();
    CalculerMaillage();
    // The flag is only ever set here and only cleared by ViderContenu.
    if (taille() != before) f_contenuConstruit = true;
    f_maillage_Ok = true;
}

void t_3dFilaire::AssurerMaillage() {
    if (!f_maillage_Ok) ConstruireMaillage();
}

// Each accessor builds first. Code that reads the fields directly gets whatever is stored, built
// or not.
t_liste_vect3& t_3dFilaire::Noeuds() {
    AssurerMaillage();
    return *f_Noeuds;
}
t_Mat_entiers& t_3dFilaire::Mailles() {
    AssurerMaillage();
    return *f_Mailles;
}
t_Mat_entiers& t_3dFilaire::facettes() {
    AssurerMaillage();
    return *f_facettes;
}
t_liste_vect3& t_3dFilaire::PointsInt() {
    AssurerMaillage();
    return *f_PointsInt;
}

// A null argument becomes an empty list, so f_Noeuds is never null. The previous list is returned,
// and its ownership passes to the caller.
std::unique_ptr<t_liste_vect3> t_3dFilaire::set_Noeuds(std::unique_ptr<t_liste_vect3> p_noeuds) {
    if (!p_noeuds) p_noeuds = std::make_unique<t_liste_vect3>();
    std::swap(f_Noeuds, p_noeuds);
    return p_noeuds;
}

std::unique_ptr<t_liste_vect3> t_3dFilaire::set_PointsInt(std::unique_ptr<t_liste_vect3> p_points) {
    if (!p_points) p_points = std::make_unique<t_liste_vect3>();
    std::swap(f_PointsInt, p_points);
    return p_points;
}

// Empties every list, including f_Mailles_a_dessiner, but keeps the colour lists allocated, and
// marks the content as not built.
void t_3dFilaire::ViderContenu() {
    f_Noeuds->vider();
    f_Normales->vider();
    f_Mailles->vider();
    f_facettes->vider();
    f_PointsInt->vider();
    f_Mailles_a_dessiner->vider();
    for (auto& list : f_listesCouleurs)
        if (list) list->vider();
    f_contenuConstruit = false;
}

// Clearing f_maillage_Ok makes the next accessor call rebuild the geometry.
void t_3dFilaire::invalider3D() {
    t_element3D::invalider3D();
    if (f_ViderContenuSiInvalidation) ViderContenu();
    f_maillage_Ok = false;
}

// Rebuilds at once, whatever the state of f_maillage_Ok.
void t_3dFilaire::Recalculer3D() {
    t_element3D::Recalculer3D();
    // A geometry the build made is replaced, not appended to; a geometry the
    // creator filled directly is kept.
    if (f_contenuConstruit && f_ViderContenuSiInvalidation) ViderContenu();
    ConstruireMaillage();
}

void t_3dFilaire::Recalculer3DSiNecessaire() {
    t_element3D::Recalculer3DSiNecessaire();
    AssurerMaillage();
}

// ---- Colour lists ----

t_liste_coul4Byte& t_3dFilaire::ListeCoul(MeshColourList p_liste) {
    // Created on first use. The reference returned stays valid until the list is replaced.
    auto& list = f_listesCouleurs[static_cast<std::size_t>(Idx(p_liste))];
    if (!list) list = std::make_unique<t_liste_coul4Byte>();
    return *list;
}

// Never allocates, which is why it can be const. It returns null for a list that was never
// created.
t_liste_coul4Byte* t_3dFilaire::ListeCoulSiExiste(MeshColourList p_liste) const {
    return f_listesCouleurs[static_cast<std::size_t>(Idx(p_liste))].get();
}

// ---- Appending ----

std::int32_t t_3dFilaire::Allouer_Noeud(const t_vect3& p_vect3) {
    // Returns what ajouter returns, which the code here uses as the new item's index.
    return f_Noeuds->ajouter(p_vect3);
}

std::int32_t t_3dFilaire::Allouer_PointInt(const t_vect3& p_vect3) {
    return f_PointsInt->ajouter(p_vect3);
}

std::int32_t t_3dFilaire::Allouer_Normale(const t_vect3& p_vect3) {
    return f_Normales->ajouter(p_vect3);
}

namespace {

// The colour lists of one kind of item (nodes or interior points).
struct ItemLists {
    MeshColourList ambient, diffuse, specular, emissions;
};

// The ambient colour is always appended. Diffuse and emission colours are appended only when asked
// for and when the ambient and diffuse lists had the same length before this call, with an absent
// list counting as 0. Example: with 3 ambient and 0 diffuse entries, only the ambient list grows.
// Specular is appended on its own flag.
void AddColoursItem(t_3dFilaire& p_mesh, const ItemLists& p_lists, t_coulRGB p_color,
                    const t_coul4Byte& p_coulSpec, bool p_AddCoulDiffAndEmis, bool p_AddCoulSpec) {
    const t_liste_coul4Byte* a = p_mesh.ListeCoulSiExiste(p_lists.ambient);
    const t_liste_coul4Byte* d = p_mesh.ListeCoulSiExiste(p_lists.diffuse);
    const bool diffAndEmitted =
        p_AddCoulDiffAndEmis && (a != nullptr ? a->Count() : 0) == (d != nullptr ? d->Count() : 0);
    const t_coul4Byte colour{p_color.R, p_color.G, p_color.B, 255};
    AddColour(p_mesh, p_lists.ambient, colour);
    if (diffAndEmitted) AddColour(p_mesh, p_lists.diffuse, colour);
    if (p_AddCoulSpec) AddColour(p_mesh, p_lists.specular, p_coulSpec);
    if (diffAndEmitted) AddColour(p_mesh, p_lists.emissions, {0, 0, 0, 0});
}

}  // namespace

// The colours go to the per-node lists. Their indices follow the node index only if every node was
// added through this method.
std::int32_t t_3dFilaire::Allouer_NoeudWithColor(const t_vect3& p_vect3, t_coulRGB p_color,
                                                 const t_coul4Byte& p_coulSpec, bool p_AddCoulDiffAndEmis,
                                                 bool p_AddCoulSpec) {
    const std::int32_t index = Allouer_Noeud(p_vect3);
    AddColoursItem(*this,
                   {MeshColourList::AmbientNodes, MeshColourList::DiffuseNodes, MeshColourList::SpecularNodes,
                    MeshColourList::EmissionsNodes},
                   p_color, p_coulSpec, p_AddCoulDiffAndEmis, p_AddCoulSpec);
    return index;
}

std::int32_t t_3dFilaire::Allouer_PointIntWithColor(const t_vect3& p_vect3, t_coulRGB p_color,
                                                    const t_coul4Byte& p_coulSpec, bool p_AddCoulDiffAndEmis,
                                                    bool p_AddCoulSpec) {
    const std::int32_t index = Allouer_PointInt(p_vect3);
    AddColoursItem(*this,
                   {MeshColourList::AmbientPointsInt, MeshColourList::DiffusePointsInt,
                    MeshColourList::SpecularPointsInt, MeshColourList::EmissionsPointsInt},
                   p_color, p_coulSpec, p_AddCoulDiffAndEmis, p_AddCoulSpec);
    return index;
}

// Copies the indices into a new polyline row and returns its index in f_Mailles.
std::int32_t t_3dFilaire::Allouer_maille(std::span<const std::int32_t> p_indices) {
    auto line = std::make_unique<t_liste_entiers>();
    for (const std::int32_t i : p_indices) line->ajouter(i);
    return f_Mailles->Ajouter_liste(std::move(line));
}

// Eight entries are four (normal, node) corners, split along the 1-3 diagonal:
// [n1,a,n2,b,n3,c,n4,d] becomes [n1,a,n2,b,n3,c,n1,a,n3,c,n4,d]. Any multiple of six is copied as
// it is, zero entries included, which appends an empty row. Anything else throws, and nothing is
// appended.
std::int32_t t_3dFilaire::Allouer_facette(std::span<const std::int32_t> p_indices) {
    auto line = std::make_unique<t_liste_entiers>();
    if (p_indices.size() == 8) {
        // A four-corner row: the triangles (1, 2, 3) and (1, 3, 4).
        for (const int corner : {0, 1, 2, 0, 2, 3}) {
            line->ajouter(p_indices[static_cast<std::size_t>(2 * corner)]);
            line->ajouter(p_indices[static_cast<std::size_t>(2 * corner + 1)]);
        }
    } else if (p_indices.size() % 6 == 0) {
        for (const std::int32_t i : p_indices) line->ajouter(i);
    } else {
        throw tv::Error("A facet row holds whole triangles (six entries each), not " +
                        std::to_string(p_indices.size()) + " entries");
    }
    return f_facettes->Ajouter_liste(std::move(line));
}

// ---- Facet builders ----

void t_3dFilaire::faireFacette(std::int32_t p_iNoeud1, std::int32_t p_iNoeud2, std::int32_t p_iNoeud3,
                               t_coulRGB p_SpecificColor, bool p_UseSpecificColor,
                               bool p_AddCoulDiffAndEmisAndSpec) {
    // An invalid node index returns without adding anything.
    const std::int32_t n = f_Noeuds->Count();
    for (const std::int32_t i : {p_iNoeud1, p_iNoeud2, p_iNoeud3})
        if (i < 0 || i >= n) return;
    const t_vect3 P1 = f_Noeuds->get_element(p_iNoeud1);
    const t_vect3 P2 = f_Noeuds->get_element(p_iNoeud2);
    const t_vect3 P3 = f_Noeuds->get_element(p_iNoeud3);
    const t_vect3 u = Unit(vecteur_3d(P1, P2));
    const t_vect3 v = Unit(vecteur_3d(P1, P3));
    // u and v are the unit directions P1→P2 and P1→P3. When they are equal, opposite or zero, the
    // triangle has no area and no facet or normal is added.
    if (egaux_3d_defaut(u, v) || egaux_3d_defaut(u, multiplier_3d(v, -1.0f)) ||
        egaux_3d_defaut(u, vect3_nul) || egaux_3d_defaut(v, vect3_nul))
        return;
    // One normal, v × u normalised, is shared by the three corners.
    const std::int32_t normal = Allouer_Normale(Unit(produit_vectoriel_3d(v, u)));
    const std::int32_t row[6] = {normal, p_iNoeud1, normal, p_iNoeud2, normal, p_iNoeud3};
    Allouer_facette(row);
    // Facet colours are appended only when a specific colour is given, so the facet colour lists
    // can fall behind the facet rows. The alpha comes from f_couleurAlpha.
    if (p_UseSpecificColor) {
        const t_coul4Byte colour{p_SpecificColor.R, p_SpecificColor.G, p_SpecificColor.B, f_couleurAlpha};
        AddColour(*this, MeshColourList::AmbientFacets, colour);
        if (p_AddCoulDiffAndEmisAndSpec) {
            AddColour(*this, MeshColourList::DiffuseFacets, colour);
            AddColour(*this, MeshColourList::SpecularFacets, {50, 200, 50, f_couleurAlpha});
            AddColour(*this, MeshColourList::EmissionsFacets, {0, 0, 0, 0});
        }
    }
}

void t_3dFilaire::faireFacettes_entreMailles(std::int32_t p_i_maille1, std::int32_t p_i_maille2,
                                             bool p_sensInverse, bool p_symetrieFacettes,
                                             bool p_maillesFermees,
                                             bool p_nePasGenererFacettesAvecPtsConfondus,
                                             float p_seuilPtsConfondus) {
    // A threshold that is zero or negative is replaced by a small default.
    const float s = p_seuilPtsConfondus > 0.0f ? p_seuilPtsConfondus : 1e-6f;
    constexpr float kNormalThreshold = 1e-6f;
    // Null when there are no rows; an absent row raises EListError.
    const t_liste_entiers* A = f_Mailles->Get_liste(p_i_maille1);
    const t_liste_entiers* B = f_Mailles->Get_liste(p_i_maille2);
    if (A == nullptr || B == nullptr) return;
    // Swapping the two rows builds the strip with the opposite orientation.
    if (p_sensInverse) std::swap(A, B);
    const int nA = A->Count();
    if (nA == 0 || B->Count() == 0) return;

    // Everything the strip reads is checked before anything is appended.
    if (B->Count() < nA) throw EListError::OutOfBounds(B->Count());
    const std::int32_t nodeCount = f_Noeuds->Count();
    for (const t_liste_entiers* row : {A, B})
        for (int i = 0; i < nA; ++i) {
            const std::int32_t idx = row->get_valeur(i);
            if (idx < 0 || idx >= nodeCount) throw EListError::OutOfBounds(idx);
        }

    const auto node = [this](std::int32_t i) { return f_Noeuds->get_element(i); };
    std::vector<std::int32_t> Z;
    // One triangle: corners c1, c2, c3 with node indices, the unnormalised
    // normal, and the two tested vectors and the third one.
    const auto triangle = [&](std::int32_t c1, std::int32_t c2, std::int32_t c3, const t_vect3& rawNormal,
                              const t_vect3& t1, const t_vect3& t2, const t_vect3& t3) {
        if (p_nePasGenererFacettesAvecPtsConfondus &&
            (egaux_3d_bis(t1, vect3_nul, s) || egaux_3d_bis(t2, vect3_nul, s) ||
             egaux_3d_bis(t3, vect3_nul, s)))
            return;
        // Records the index that the normal is about to get. A triangle that is skipped allocates
        // no normal and records nothing.
        if (egaux_3d_bis(rawNormal, vect3_nul, kNormalThreshold)) Z.push_back(f_Normales->Count());
        const std::int32_t n = Allouer_Normale(Unit(rawNormal));
        const std::int32_t row[6] = {n, c1, n, c2, n, c3};
        Allouer_facette(row);
    };

    // With p_symetrieFacettes, the quads past the middle use the other diagonal. For nA = 5, h =
    // 2: quads 1 and 2 are split along Q0–P1, and quads 3 and 4 along P0–Q1.
    const int h = (nA - 1) / 2;
    std::int32_t iP0 = A->get_valeur(0), iQ0 = B->get_valeur(0);
    for (int r = 1; r < nA; ++r) {
        const bool last = r == nA - 1;
        // When closed, the last quad joins entry nA-2 back to entry 0.
        const int j = p_maillesFermees && last ? 0 : r;
        const std::int32_t ia = A->get_valeur(j);
        const std::int32_t ib = B->get_valeur(j);
        const t_vect3 P0 = node(iP0), Q0 = node(iQ0), P1 = node(ia), Q1 = node(ib);
        if (p_symetrieFacettes && r > h) {
            triangle(iQ0, iP0, ib, produit_vectoriel_3d(vecteur_3d(Q0, Q1), vecteur_3d(Q0, P0)),
                     vecteur_3d(Q0, Q1), vecteur_3d(Q0, P0), vecteur_3d(Q1, P0));
            triangle(ia, ib, iP0, produit_vectoriel_3d(vecteur_3d(P1, P0), vecteur_3d(P1, Q1)),
                     vecteur_3d(P1, P0), vecteur_3d(P1, Q1), vecteur_3d(P0, Q1));
        } else {
            triangle(iP0, ia, iQ0, produit_vectoriel_3d(vecteur_3d(P0, Q0), vecteur_3d(P0, P1)),
                     vecteur_3d(P0, Q0), vecteur_3d(P0, P1), vecteur_3d(Q0, P1));
            triangle(ib, iQ0, ia, produit_vectoriel_3d(vecteur_3d(Q1, P1), vecteur_3d(Q1, Q0)),
                     vecteur_3d(Q1, P1), vecteur_3d(Q1, Q0), vecteur_3d(P1, Q0));
        }
        iP0 = ia;
        iQ0 = ib;
    }

    // Degenerate normals take the nearest valid one, looking down then up.
    const std::int32_t normalCount = f_Normales->Count();
    const auto isDegenerate = [&Z](std::int32_t i) { return std::find(Z.begin(), Z.end(), i) != Z.end(); };
    for (const std::int32_t z : Z) {
        // Looks d steps down, then up, growing d. A tie goes to the lower index. An index in Z
        // still counts as degenerate after it has been filled. If every normal is degenerate, the
        // normal is left as it is.
        for (std::int32_t d = 1;; ++d) {
            const std::int32_t bottom = z - d, top = z + d;
            if (bottom < 0 && top >= normalCount) break;
            if (bottom >= 0 && !isDegenerate(bottom)) {
                f_Normales->set_element(z, f_Normales->get_element(bottom));
                break;
            }
            if (top < normalCount && !isDegenerate(top)) {
                f_Normales->set_element(z, f_Normales->get_element(top));
                break;
            }
        }
    }
}

// ---- Maintenance ----

void t_3dFilaire::ScaleNoeuds3dFilaire(const t_vect3& p_facteur) {
    // Scales each node component by component. Normals and interior points are not changed.
    for (std::int32_t i = 0; i < f_Noeuds->Count(); ++i)
        f_Noeuds->set_element(i, produit_composantes_3d(f_Noeuds->get_element(i), p_facteur));
}

void t_3dFilaire::ApplyTransfoNoeudsNormalesPointsInt3dFilaire(const t_mat44& p_transfo) {
    t_vect3 q;
    for (t_liste_vect3* list : {f_Noeuds.get(), f_PointsInt.get()})
        for (std::int32_t i = 0; i < list->Count(); ++i) {
            mat44_transformer_point(p_transfo, list->get_element(i), q);
            list->set_element(i, q);
        }
    if (f_Normales->Count() == 0) return;
    t_mat44 rotation;
    // The normals are transformed by the matrix without its translation, so they move as
    // directions, not as points.
    mat44_sans_translation(p_transfo, rotation);
    for (std::int32_t i = 0; i < f_Normales->Count(); ++i) {
        mat44_transformer_point(rotation, f_Normales->get_element(i), q);
        f_Normales->set_element(i, q);
    }
}

// ---- Counts ----

void t_3dFilaire::NbNoeuds(std::int32_t& p_value) {
    // Adds to the caller's running total and skips elements that are not drawn. The accessor may
    // build the geometry first.
    if (!f_aDessiner) return;
    p_value += Noeuds().Count();
}

void t_3dFilaire::NbFacettes(std::int32_t& p_value) {
    if (!f_aDessiner) return;
    const t_Mat_entiers& f = facettes();
    // Adds half the entries of each row, that is, the number of (normal, node) pairs: a row of 12
    // entries adds 6.
    for (int i = 0; i < f.Count(); ++i) p_value += f.GET_count(i) / 2;
}

void t_3dFilaire::NbFacettesFilaires(std::int32_t& p_value) {
    if (!f_aDessiner) return;
    const t_Mat_entiers& f = facettes();
    for (int i = 0; i < f.Count(); ++i) p_value += 2 * (f.GET_count(i) / 2);
}

void t_3dFilaire::NbMailles(std::int32_t& p_value) {
    if (!f_aDessiner) return;
    const t_Mat_entiers& m = Mailles();
    // A polyline of k nodes adds 2(k-1), so 4 nodes add 6, and an empty row adds 0.
    for (int i = 0; i < m.Count(); ++i) p_value += 2 * std::max(0, m.GET_count(i) - 1);
}

// ---- Facet area ----

float SurfaceFacette(const t_liste_entiers& p_facet, const t_liste_vect3& p_noeuds) {
    // Each triangle adds base times height over 2. The base is |P1P2| and the height is the
    // distance from P3 to the line through P1 and P2. Example: P1 (0,0,0), P2 (2,0,0), P3 (0,3,0)
    // give 2·3/2 = 3. A zero-length base adds nothing, and a trailing partial triangle is ignored.
    double surface = 0.0;
    for (int t = 0; t + 5 < p_facet.Count(); t += 6) {
        const t_vect3 P1 = p_noeuds.get_element(p_facet.get_valeur(t + 1));
        const t_vect3 P2 = p_noeuds.get_element(p_facet.get_valeur(t + 3));
        const t_vect3 P3 = p_noeuds.get_element(p_facet.get_valeur(t + 5));
        const t_vect3 e = vecteur_3d(P1, P2);
        const float length = norme_3d(e);
        if (length > 0.0f) surface += length * distance_3d(P3, projete_point_sur_droite_3d(P3, P1, e)) / 2.0;
    }
    return static_cast<float>(surface);
}
