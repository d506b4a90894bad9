// Induced anchorages placed on the deformed rig's structural model.

#include "rig/structural_anchorage.h"

#include "foundation/mat44.h"
#include "foundation/quaternions.h"
#include "foundation/user_message.h"
#include "rig/structural_entities.h"
#include "rig/structural_tracker.h"

namespace {

// det(M) M^-1 v for the 3 x 3 part of M: how an axial vector (a rotation's
// vector part) goes back from the solver's axes to the rig's.
t_vect3 AxialVectorToRig(const t_mat44& p_M, const t_vect3& p_v) {
    // m3 keeps only the 3 x 3 part of p_M, so inv moves p_v as a direction and no offset is added
    // to it.
    t_mat44 m3{};
    mat44_sans_translation(p_M, m3);
    t_mat44 inv = mat44_identite;
    // A singular matrix cannot be inverted, so the vector is returned as given, still in the
    // solver's axes.
    if (!mat44_inverser(m3, inv)) return p_v;
    auto m = [&](int r, int c) {
        return static_cast<double>(m3[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
    };
    // The determinant is expanded along the first row of m3; only its sign is used below.
    const double det = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
                       m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
                       m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
    t_vect3 r{};
    mat44_transformer_point(inv, p_v, r);
    // Only the sign of det is applied, not its size. For a mirror such as M = diag(-1, 1, 1), inv
    // v sends (1, 0, 0) to (-1, 0, 0), and s = -1 turns it back to (1, 0, 0), as an axial vector
    // must.
    const float s = det < 0 ? -1.0f : 1.0f;
    return {s * r[0], s * r[1], s * r[2]};
}

}  // namespace

DeformedAnchoragePlacement PlacerAncrageSurRigDeforme(
    const std::string& p_anchorageName, const t_mat44& p_anchorageRotation, t_element3D* p_scene,
    const t_element3D* p_elementRig, t_elt3d_complexe* p_listeObjRigDeforme,
    const t_liste_PointsAndQuats* p_resultats, const t_mat44& p_MatMiseEnPlaceCST, t_modelType p_modelType,
    bool p_globalPositioning, const std::string& p_identElement, const std::string& p_className) {
    DeformedAnchoragePlacement result;
    // Only a t_CST_listeObject branch can be searched; any other object gives a result with found
    // = false.
    auto* branch = dynamic_cast<t_CST_listeObject*>(p_listeObjRigDeforme);
    if (branch == nullptr) return result;
    t_CST_PTD* node = branch->RecherchePTDByIdent(
        ConstruireNomCST(p_identElement, p_anchorageName, p_modelType), true, true);
    if (node == nullptr) return result;

    t_vect3 point{};
    t_vect4 quat{1, 0, 0, 0};
    if (p_resultats != nullptr) {
        // The node's own index is tried first. The fallback to its reference node's index is used
        // only when lienP is a t_CST_PT.
        bool aQuat = p_resultats->FindQuatFast(node->indice, quat);
        if (!aQuat) {
            const std::int32_t iRef = node->GetIndiceLienP();
            aQuat = dynamic_cast<t_CST_PT*>(node->lienP) != nullptr && p_resultats->FindQuatFast(iRef, quat);
        }
        // Both the point and the quaternion are needed; if either is missing, the result stays not
        // found.
        if (!p_resultats->FindPointFast(node->indice, point) || !aQuat) return result;
        // Only the vector part is carried back into rig axes; the scalar part quat[0] is kept as
        // the solver gave it.
        const t_vect3 v = AxialVectorToRig(p_MatMiseEnPlaceCST, {quat[1], quat[2], quat[3]});
        quat = {quat[0], v[0], v[1], v[2]};
    } else {
        point = GetPosAbsoluePointCST(node);
        t_vect3 v{0, 0, 0};
        // Without lienPr the message is shown and v stays zero, which QuaternionFromCSTVector
        // turns into the identity (1, 0, 0, 0); the anchorage is still reported found.
        if (node->lienPr != nullptr)
            v = AxialVectorToRig(p_MatMiseEnPlaceCST, node->lienPr->Pos);
        else
            tv::ShowUserMessage("Admin: " + p_className + ".AjouterAncrageInduit / l_CST_PTS_Rot=nil");
        quat = QuaternionFromCSTVector(v);
    }
    result.found = true;

    t_mat44 C = mat44_identite;
    // C stays the identity under global positioning, without a scene, or when no change of frame
    // is found for the element.
    if (!p_globalPositioning && p_scene != nullptr) {
        t_mat44 found = mat44_identite;
        if (p_scene->trouve_chgt_repere_elem(p_elementRig, mat44_identite, found)) C = found;
    }
    t_mat44 PC{}, invPC = mat44_identite, invC = mat44_identite;
    mat44_multiplier(p_MatMiseEnPlaceCST, C, PC);
    mat44_inverser(PC, invPC);
    // The position is the solver point taken back through the inverse of the placement matrix
    // combined with C.
    mat44_transformer_point(invPC, point, result.position);
    mat44_inverser(C, invC);
    t_mat44 Q{}, QC{}, CQC{};
    mat44_quaternion_vers_matrice(quat, Q);
    mat44_multiplier(Q, C, QC);
    // Q is conjugated by C (invC with Q with C), which expresses the node's rotation in the
    // element's frame before the anchorage's own rotation is applied to it.
    mat44_multiplier(invC, QC, CQC);
    mat44_multiplier(p_anchorageRotation, CQC, result.rotation);
    return result;
}

bool StructuralModelPlacer::PlaceAnchorage(const t_Mat& p_tube, const std::string& p_nom, t_vect3& pv_point,
                                           t_mat44& pv_rotation) {
    // pv_rotation serves both as the anchorage rotation passed in and as the rotation returned.
    const DeformedAnchoragePlacement r = PlacerAncrageSurRigDeforme(
        p_nom, pv_rotation, p_tube.scene(), &p_tube, p_tube.ListeObjRigDeforme(),
        p_tube.ListePointsAndQuatsRigDeforme(), p_tube.MatMiseEnPlaceCSTRigDeforme(),
        p_tube.ModelTypeRigDeforme(), p_tube.positionnementGlobal(), p_tube.identificateur(), "t_Mat");
    // When nothing is found, pv_point and pv_rotation are left as they came in.
    if (!r.found) return false;
    pv_point = r.position;
    pv_rotation = r.rotation;
    return true;
}
