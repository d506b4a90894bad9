/*
 * Implements a mesh element that keeps three parallel anchorage lists (points, rotations, names)
 * behind unique pointers, so a copy deep-copies them. The list accessors go through
 * EnsureAnchorages, which calls AssurerMaillage before a list is handed out. AjouterAncrageInduit
 * appends to all three lists and ViderAncragesInduits clears all three, which keeps their lengths
 * equal. The element can also add a marker star per anchorage to its mesh and export each
 * anchorage as a named DXF point. t_param_ancrage_induit holds a rail description plus traveller
 * positions and names, whose first entry is the single position read and written by the accessors.
 */
#include "rig/element_rig.h"

#include <array>

#include "foundation/mat44.h"
#include "foundation/vector_geometry.h"
#include "geometry/dxf_model.h"

// Every list starts empty, and the member initialiser leaves the update counter at 0.
t_ElementRig::t_ElementRig()
    : f_ancragesInduits(std::make_unique<t_liste_vect3>()),
      f_rotAncragesInduits(std::make_unique<t_liste_mat44>()),
      f_NomAncragesInduits(std::make_unique<t_liste_lignes>()) {}

t_ElementRig::~t_ElementRig() = default;

// The update counter is reset rather than copied, so a copy made between BeginUpdate and EndUpdate
// starts outside any update.
t_ElementRig::t_ElementRig(const t_ElementRig& p_elt)
    : t_3dFilaire(p_elt),
      f_inUpdate(0),
      f_ancragesInduits(std::make_unique<t_liste_vect3>(*p_elt.f_ancragesInduits)),
      f_rotAncragesInduits(std::make_unique<t_liste_mat44>(*p_elt.f_rotAncragesInduits)),
      f_NomAncragesInduits(std::make_unique<t_liste_lignes>(*p_elt.f_NomAncragesInduits)) {}

std::unique_ptr<t_element3D> t_ElementRig::get_copy() const {
    // The copy constructor is protected, hence the explicit new inside the member.
    return std::unique_ptr<t_element3D>(new t_ElementRig(*this));
}

void t_ElementRig::EnsureAnchorages() {
    AssurerMaillage();
}

t_liste_vect3& t_ElementRig::AncragesInduits() {
    EnsureAnchorages();
    return *f_ancragesInduits;
}

t_liste_mat44& t_ElementRig::RotAncragesInduits() {
    EnsureAnchorages();
    return *f_rotAncragesInduits;
}

t_liste_lignes& t_ElementRig::NomAncragesInduits() {
    EnsureAnchorages();
    return *f_NomAncragesInduits;
}

t_vect3 t_ElementRig::AjouterAncrageInduit(const std::string& p_nom, const t_vect3& p_ancrage,
                                           const t_mat44& p_rotAncrage) {
    // These three appends stay together so that position i in each list describes the same
    // anchorage.
    f_ancragesInduits->ajouter(p_ancrage);
    f_rotAncragesInduits->ajouter(p_rotAncrage);
    f_NomAncragesInduits->push_back(p_nom);
    return p_ancrage;
}

void t_ElementRig::BeginUpdate() {
    // Calls nest: each BeginUpdate needs its own EndUpdate before IsInUpdate turns false.
    ++f_inUpdate;
}

void t_ElementRig::EndUpdate() {
    if (f_inUpdate > 0) --f_inUpdate;
}

void t_ElementRig::ViderAncragesInduits() {
    f_ancragesInduits->vider();
    f_rotAncragesInduits->vider();
    f_NomAncragesInduits->clear();
}

void t_ElementRig::AjouterMaillageAncrage(const t_vect3& p_ancrage, float p_taille,
                                          const t_coul4Byte& p_SpecificColor, bool p_UseSpecificColor) {
    // Counts read before anything is allocated are the indices of the new items: N is the centre
    // node, N+1..N+6 are the +x, +y, -x, -y, -z and +z tips, and K..K+2 are the X, Y and Z
    // normals.
    const std::int32_t N = f_Noeuds->Count();
    const std::int32_t P = f_Mailles->Count();
    const std::int32_t K = f_Normales->Count();
    const std::int32_t F = f_facettes->Count();
    const float t = p_taille;

    Allouer_PointInt(p_ancrage);
    for (const t_vect3& d : std::array<t_vect3, 7>{
             {{0, 0, 0}, {t, 0, 0}, {0, t, 0}, {-t, 0, 0}, {0, -t, 0}, {0, 0, -t}, {0, 0, t}}})
        Allouer_Noeud(somme_3d(p_ancrage, d));

    // Each ring runs through four tips: +x, +y, -x, -y in the xy plane; +x, -z, -x, +z in xz; and
    // +y, +z, -y, -z in yz.
    Allouer_maille(std::array<std::int32_t, 4>{N + 1, N + 2, N + 3, N + 4});
    Allouer_maille(std::array<std::int32_t, 4>{N + 1, N + 5, N + 3, N + 6});
    Allouer_maille(std::array<std::int32_t, 4>{N + 2, N + 6, N + 4, N + 5});

    Allouer_Normale(vect3_X);
    Allouer_Normale(vect3_Y);
    Allouer_Normale(vect3_Z);

    // Each diamond's triangles share the centre and wind about their normal.
    struct Diamond {
        std::int32_t normal;
        std::array<std::int32_t, 4> ring;
    };
    const std::array<Diamond, 3> diamonds{{
        {K + 2, {N + 1, N + 2, N + 3, N + 4}},  // xy plane
        {K + 1, {N + 1, N + 5, N + 3, N + 6}},  // xz plane
        {K, {N + 2, N + 6, N + 4, N + 5}},      // yz plane
    }};
    for (const Diamond& d : diamonds) {
        for (int i = 0; i < 4; ++i) {
            const std::int32_t a = d.ring[static_cast<std::size_t>(i)];
            const std::int32_t b = d.ring[static_cast<std::size_t>((i + 1) % 4)];
            // Each facet pairs one normal index with three node indices: the centre, a and b. For
            // the xy diamond, the first triangle is centre, +x tip, +y tip, under normal Z.
            Allouer_facette(std::array<std::int32_t, 6>{d.normal, N, d.normal, a, d.normal, b});
        }
    }

    // F and P were read before the new items were added, so the first two loops only pad the
    // earlier facets and polylines that lack a colour, and the last two colour the remaining
    // entries up to the new counts.
    if (p_UseSpecificColor) {
        const t_coul4Byte elementColour{f_couleur.R, f_couleur.G, f_couleur.B, f_couleurAlpha};
        t_liste_coul4Byte& facetColours = ListeCoulAmbiantesFacettes();
        t_liste_coul4Byte& meshColours = ListeCoulAmbiantesMailles();
        while (facetColours.Count() < F) facetColours.ajouter(elementColour);
        while (meshColours.Count() < P) meshColours.ajouter(elementColour);
        while (facetColours.Count() < f_facettes->Count()) facetColours.ajouter(p_SpecificColor);
        while (meshColours.Count() < f_Mailles->Count()) meshColours.ajouter(p_SpecificColor);
    }
}

void t_ElementRig::CompleterListeElementDXF2005(const t_mat44& p_repere, t_blocDxf2005& p_liste,
                                                bool p_onlyVisibleElems, bool p_doubleFacettes) {
    t_3dFilaire::CompleterListeElementDXF2005(p_repere, p_liste, p_onlyVisibleElems, p_doubleFacettes);
    EnsureAnchorages();
    // Anchorage points are skipped for a hidden element only when the caller asks for visible
    // elements alone; the base call above has already run either way.
    if (!aDessiner() && p_onlyVisibleElems) return;
    t_mat44 M;
    // M places local points in the caller's frame. With f_positionnementGlobal, points are taken
    // as global and written unchanged.
    mat44_multiplier(p_repere, f_position, M);
    for (std::int32_t i = 0; i < f_ancragesInduits->Count(); ++i) {
        auto point = std::make_unique<t_elementDxf2005>();
        point->f_fonction = F_POINT2005;
        // An anchorage without a name becomes an unnamed point instead of an out-of-range read.
        point->f_identificateur = i < static_cast<std::int32_t>(f_NomAncragesInduits->size())
                                      ? (*f_NomAncragesInduits)[std::size_t(i)]
                                      : std::string();
        point->f_color = f_couleur;
        point->f_layer.assign(1, '0');  // not = "0": a false -Wrestrict warning of GCC 12 at -O2
        const t_vect3 P = f_ancragesInduits->get_element(i);
        if (f_positionnementGlobal)
            point->f_pt1 = P;
        else
            mat44_transformer_point(M, P, point->f_pt1);
        p_liste.ajouter(std::move(point));
    }
}

// ---- t_param_ancrage_induit ----

t_param_ancrage_induit::t_param_ancrage_induit() {
    RAZ();
}

void t_param_ancrage_induit::RAZ() {
    nom.clear();
    modeAncrageInduit = 0;
    nb = 1;
    PtRail1 = vect3_nul;
    PtRail2 = vect3_nul;
    PtRailInter = vect3_nul;
    f_listeTravelerPosition.vider();
    f_listeTravelerNames.clear();
    // Both lists are refilled together, with one entry each, so entry 0 exists after a reset.
    f_listeTravelerPosition.ajouter(0.0f);
    f_listeTravelerNames.emplace_back();
}

void t_param_ancrage_induit::TransfererFrom(const t_param_ancrage_induit& p_param_source) {
    if (&p_param_source == this) return;
    nom = p_param_source.nom;
    modeAncrageInduit = p_param_source.modeAncrageInduit;
    nb = p_param_source.nb;
    PtRail1 = p_param_source.PtRail1;
    PtRail2 = p_param_source.PtRail2;
    PtRailInter = p_param_source.PtRailInter;
    f_listeTravelerPosition.transfererFrom(p_param_source.f_listeTravelerPosition);
    f_listeTravelerNames = p_param_source.f_listeTravelerNames;
}

float t_param_ancrage_induit::TravelerPosition() const {
    // Checking the count keeps an emptied list from being read at index 0.
    return f_listeTravelerPosition.Count() > 0 ? f_listeTravelerPosition.GET_valeur(0) : 0.0f;
}

void t_param_ancrage_induit::set_TravelerPosition(float p_value) {
    f_listeTravelerPosition.SET_valeur(0, p_value);
}
