#pragma once
// t_ElementRig, the mesh element of every rig member other elements hang on:
// besides its mesh it keeps induced anchorages (named points with a rotation
// each) that a derived element fills while it builds its mesh, so the three
// read accessors build the mesh first. t_param_ancrage_induit describes an
// induced anchorage running on a rail (point, segment, arc or parabola) with
// its travellers.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/liste_vect3.h"
#include "foundation/liste_vect_series.h"
#include "foundation/real_list.h"
#include "foundation/text_streams.h"
#include "scene3d/mesh_element.h"

class t_ElementRig : public t_3dFilaire {
public:
    t_ElementRig();
    ~t_ElementRig() override;

    std::string_view ClassName() const override { return "t_ElementRig"; }
    std::unique_ptr<t_element3D> get_copy() const override;

    // The anchorage lists, rebuilt first when the mesh is not valid; the
    // lists themselves, always of the same length.
    virtual t_liste_vect3& AncragesInduits();
    virtual t_liste_mat44& RotAncragesInduits();
    virtual t_liste_lignes& NomAncragesInduits();
    // Appends one anchorage to the three lists and answers its point.
    virtual t_vect3 AjouterAncrageInduit(const std::string& p_nom, const t_vect3& p_ancrage,
                                         const t_mat44& p_rotAncrage);
    virtual void BeginUpdate();
    // Never takes the counter below 0.
    virtual void EndUpdate();
    bool IsInUpdate() const { return f_inUpdate > 0; }

    void ViderAncragesInduits();
    // Appends a small star of three diamonds (7 nodes, 3 polylines, 3
    // normals, 12 facets) centred on p_ancrage, of half-size p_taille. With
    // p_UseSpecificColor the facet and polyline ambient colours of the
    // earlier items are first padded with the element colour, then the new
    // ones take p_SpecificColor.
    void AjouterMaillageAncrage(const t_vect3& p_ancrage, float p_taille, const t_coul4Byte& p_SpecificColor,
                                bool p_UseSpecificColor);

    // The mesh entities, then one named point entity per anchorage.
    void CompleterListeElementDXF2005(const t_mat44& p_repere, t_blocDxf2005& p_liste,
                                      bool p_onlyVisibleElems, bool p_doubleFacettes) override;

protected:
    // copie: the mesh copy, counter 0, copies of the anchorage lists.
    t_ElementRig(const t_ElementRig& p_elt);

    // Builds the mesh through the virtual build when it is not valid.
    void EnsureAnchorages();

    std::int32_t f_inUpdate = 0;
    std::unique_ptr<t_liste_vect3> f_ancragesInduits;
    std::unique_ptr<t_liste_mat44> f_rotAncragesInduits;
    std::unique_ptr<t_liste_lignes> f_NomAncragesInduits;
};

// How an induced anchorage runs on a rail. modeAncrageInduit: 0 the point
// PtRail1, 1 the segment PtRail1-PtRail2, 3 the arc PtRail1, PtRailInter,
// PtRail2, any other value a parabola from PtRail1 to PtRail2 whose deepest
// point is PtRailInter.
class t_param_ancrage_induit {
public:
    t_param_ancrage_induit();

    std::string nom;
    std::int32_t modeAncrageInduit = 0;
    std::int32_t nb = 1;
    t_vect3 PtRail1{};
    t_vect3 PtRail2{};
    t_vect3 PtRailInter{};

    // Empty name, mode 0, nb 1, points at the origin, one traveller at 0
    // with an empty name.
    void RAZ();
    void TransfererFrom(const t_param_ancrage_induit& p_param_source);

    // The first traveller position, 0 without travellers.
    float TravelerPosition() const;
    // Overwrites the first position, or appends it without travellers.
    void set_TravelerPosition(float p_value);
    t_liste_reels& ListeTravelerPosition() { return f_listeTravelerPosition; }
    t_liste_lignes& ListeTravelerNames() { return f_listeTravelerNames; }

private:
    t_liste_reels f_listeTravelerPosition;
    t_liste_lignes f_listeTravelerNames;
};
