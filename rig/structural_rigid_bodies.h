#pragma once
// Rigid bodies of the solver IQ: a set of nodes of the structural model that
// move together, attached to one node of the rest of the model, with
// optional rotation releases about three axes, a mass and a centre of
// gravity. Also the routines that create a body, hang nodes on a body for
// the points of a polyline, and give the local frame of a polyline.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/nested_lists.h"
#include "foundation/value_types.h"
#include "geometry/polygon_lists.h"
#include "rig/structural_entities.h"

class t_polygone_3d;
class t_liste_vect3;

class t_CST_IQRigidBody : public t_CST_Copyable<t_CST_IQRigidBody> {
public:
    std::string_view ClassName() const override { return "t_CST_IQRigidBody"; }
    void RemapReferences(const t_remapCST& p_map) override;

    std::string source, nomCST;
    // The body's nodes; the tree owns them.
    std::vector<t_element3D*> listePTS;
    std::int32_t idPTSRef = -1;
    t_element3D* PTSConnectedTo = nullptr;
    bool ReleaseX = false, ReleaseY = false, ReleaseZ = false;
    t_vect3 AxeReleaseX{0, 0, 0}, AxeReleaseY{0, 0, 0}, AxeReleaseZ{0, 0, 0};
    float MassKg = 0.0f;
    t_vect3 GravityCenterPosition{0, 0, 0};
    // Groups of indices into listePTS, one per rigid part.
    t_liste_liste_indice Parts;
    t_liste_polygone_3d ListePolysGeneratrices3D;
    std::int32_t indice = 0;
};

// Rotation releases of a code: 1 X, Y and Z; 2 Y and Z; 3 Z; 4 Y; 5 X;
// 6 X and Z; 7 X and Y; any other code none.
void ReleasesFromCode(std::int32_t p_code, bool& pv_X, bool& pv_Y, bool& pv_Z);

// Creates a body attached to p_PTSConnectedTo with p_PTSRef as its reference
// node, appends it to p_receveur and answers it. The first part holds the
// reference node and the PTDs of p_listePTD; each PTD of p_listePTDSupp
// makes a part of two with the body node it hangs on (a PTD hanging on no
// node of the body is left out with the warning "Warning, Orphen node!").
t_CST_IQRigidBody* CreerIQRigidBody(t_element3D* p_PTSConnectedTo, t_element3D* p_PTSRef,
                                    const t_CST_listeObject& p_listePTD,
                                    const t_CST_listeObject* p_listePTDSupp, std::int32_t p_releaseCode,
                                    const t_vect3& p_axisX, const t_vect3& p_axisY, const t_vect3& p_axisZ,
                                    float p_masseKg, const t_vect3& p_centreGravite,
                                    const t_liste_polygone_3d* p_polys, const std::string& p_nom,
                                    std::int32_t p_ignore, t_elt3d_complexe& p_receveur);

// One new PTD on the body per polyline point, on the nearest node of the
// body's first part, named p_baseName + "_" + i (and "iq_" + that); the new
// nodes go to p_listResult and the body, and make a new part.
void AjouterPTDsCorpsRigide(t_CST_listeObject& p_listResult, t_CST_IQRigidBody& p_corps,
                            const t_polygone_3d& p_poly, const std::string& p_baseName);

// The frame of the polyline at its vertex nearest to the node: X the local
// tangent, Z = unit(X x second axis), Y = unit(Z x X).
void RepereLocalSurPolyligne(const t_element3D* p_node, const t_polygone_3d& p_poly,
                             const t_liste_vect3& p_tangentes, const t_liste_vect3& p_axes2,
                             const t_liste_vect3& p_axes3, t_vect3& pv_X, t_vect3& pv_Y, t_vect3& pv_Z);
