#pragma once
// Placement of a rig element's induced anchorage on the deformed structural
// model of the rig: the anchorage's node is found by its structural name,
// its position and orientation are taken from the solver results (or from
// the model itself) and carried back into the rig element's frame.

#include <cstdint>
#include <string>

#include "foundation/points_and_quats.h"
#include "foundation/value_types.h"
#include "rig/mast_element.h"
#include "rig/model_types.h"

class t_element3D;
class t_elt3d_complexe;

struct DeformedAnchoragePlacement {
    bool found = false;
    t_vect3 position{0, 0, 0};
    t_mat44 rotation = mat44_identite;
};

// p_scene: the scene holding the rig element; p_listeObjRigDeforme: the
// branch of the deformed rig's structural model; p_resultats: the solver's
// positions and quaternions per node index, or null. The solver quaternion's
// vector part is carried back into rig axes through the inverse of the
// placement matrix (as an axial vector: det(M) M^-1 v).
DeformedAnchoragePlacement PlacerAncrageSurRigDeforme(
    const std::string& p_anchorageName, const t_mat44& p_anchorageRotation, t_element3D* p_scene,
    const t_element3D* p_elementRig, t_elt3d_complexe* p_listeObjRigDeforme,
    const t_liste_PointsAndQuats* p_resultats, const t_mat44& p_MatMiseEnPlaceCST, t_modelType p_modelType,
    bool p_globalPositioning, const std::string& p_identElement, const std::string& p_className);

// The tube's placer: finds the anchorage on the tube's deformed rig with the
// tube's solver results, placement matrix and model type.
class StructuralModelPlacer : public DeformedRigPlacer {
public:
    bool PlaceAnchorage(const t_Mat& p_tube, const std::string& p_nom, t_vect3& pv_point,
                        t_mat44& pv_rotation) override;
};
