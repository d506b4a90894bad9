// Rigid bodies of the solver IQ and the routines that build them.

#include "rig/structural_rigid_bodies.h"

#include <algorithm>

#include "foundation/liste_vect3.h"
#include "foundation/user_message.h"
#include "foundation/vector_geometry.h"
#include "geometry/polygon_3d.h"
#include "rig/structural_tracker.h"

// Passes each node pointer of the body, then the attachment node, to RemapRef with the map. Parts
// hold indices into listePTS, not pointers, so they stay valid as long as the order of listePTS is
// unchanged.
void t_CST_IQRigidBody::RemapReferences(const t_remapCST& p_map) {
    for (t_element3D*& n : listePTS) RemapRef(n, p_map);
    RemapRef(PTSConnectedTo, p_map);
}

// Each release is true only for the codes in its own list. For example, code 6 gives X true, Y
// false and Z true, and code 0 or 8 gives all three false.
void ReleasesFromCode(std::int32_t p_code, bool& pv_X, bool& pv_Y, bool& pv_Z) {
    pv_X = p_code == 1 || p_code == 5 || p_code == 6 || p_code == 7;
    pv_Y = p_code == 1 || p_code == 2 || p_code == 4 || p_code == 7;
    pv_Z = p_code == 1 || p_code == 2 || p_code == 3 || p_code == 6;
}

namespace {

// Linear search by pointer equality: answers the position of the first occurrence, or -1 when the
// node is absent.
int IndexIn(const std::vector<t_element3D*>& p_liste, const t_element3D* p_node) {
    const auto it = std::find(p_liste.begin(), p_liste.end(), p_node);
    return it == p_liste.end() ? -1 : static_cast<int>(it - p_liste.begin());
}

}  // namespace

t_CST_IQRigidBody* CreerIQRigidBody(t_element3D* p_PTSConnectedTo, t_element3D* p_PTSRef,
                                    const t_CST_listeObject& p_listePTD,
                                    const t_CST_listeObject* p_listePTDSupp, std::int32_t p_releaseCode,
                                    const t_vect3& p_axisX, const t_vect3& p_axisY, const t_vect3& p_axisZ,
                                    float p_masseKg, const t_vect3& p_centreGravite,
                                    const t_liste_polygone_3d* p_polys, const std::string& p_nom,
                                    std::int32_t /*p_ignore*/, t_elt3d_complexe& p_receveur) {
    // The unique_ptr frees the body if anything throws before the body is handed to p_receveur at
    // the end.
    auto body = std::make_unique<t_CST_IQRigidBody>();
    body->source = p_nom;
    body->nomCST = p_nom;
    if (p_polys != nullptr) body->ListePolysGeneratrices3D.transfererFrom(*p_polys);
    body->PTSConnectedTo = p_PTSConnectedTo;
    // The reference node is always listePTS[0], and idPTSRef records that index for later users of
    // the body.
    body->listePTS.push_back(p_PTSRef);
    body->idPTSRef = 0;
    body->AxeReleaseX = p_axisX;
    body->AxeReleaseY = p_axisY;
    body->AxeReleaseZ = p_axisZ;
    body->MassKg = p_masseKg;
    body->GravityCenterPosition = p_centreGravite;
    ReleasesFromCode(p_releaseCode, body->ReleaseX, body->ReleaseY, body->ReleaseZ);

    // The first part is index 0 followed by the index of each PTD taken from p_listePTD; entries
    // that are not PTDs are skipped. For example, PTD, other element, PTD gives listePTS of size 3
    // and first part {0, 1, 2}.
    auto firstPart = std::make_unique<t_liste_indice>();
    firstPart->ajouter(0);
    for (int i = 0; i < p_listePTD.Count(); ++i) {
        auto* d = dynamic_cast<t_CST_PTD*>(p_listePTD.Element(i));
        if (d == nullptr) continue;
        body->listePTS.push_back(d);
        firstPart->ajouter(static_cast<std::int32_t>(body->listePTS.size() - 1));
    }
    body->Parts.ajouter(std::move(firstPart));

    // Each supplementary PTD must hang (lienP) on a node already in listePTS. That node can be the
    // reference node, a first-part PTD or an earlier supplementary PTD, so the order of
    // p_listePTDSupp matters: a PTD hanging on one listed after it counts as orphaned.
    if (p_listePTDSupp != nullptr) {
        for (int i = 0; i < p_listePTDSupp->Count(); ++i) {
            auto* d = dynamic_cast<t_CST_PTD*>(p_listePTDSupp->Element(i));
            if (d == nullptr) continue;
            const int linkIndex = IndexIn(body->listePTS, d->lienP);
            if (linkIndex < 0) {
                tv::ShowUserMessage("Warning, Orphen node! (Elem: " + p_nom + ")");
                continue;
            }
            body->listePTS.push_back(d);
            auto part = std::make_unique<t_liste_indice>();
            part->ajouter(linkIndex);
            // A two-index part links the node it hangs on to the new node. For example, a PTD on
            // listePTS[2] appended at index 5 gives the part {2, 5}.
            part->ajouter(static_cast<std::int32_t>(body->listePTS.size() - 1));
            body->Parts.ajouter(std::move(part));
        }
    }
    // Ownership leaves the unique_ptr only after every part is built; the same raw pointer goes to
    // p_receveur and back to the caller.
    t_CST_IQRigidBody* r = body.release();
    p_receveur.ajouter_element(r);
    return r;
}

void AjouterPTDsCorpsRigide(t_CST_listeObject& p_listResult, t_CST_IQRigidBody& p_corps,
                            const t_polygone_3d& p_poly, const std::string& p_baseName) {
    // The candidates are built with Ownership::References and hold the first part's nodes for the
    // nearest-node search.
    t_CST_listeObject candidates(Ownership::References);
    if (p_corps.Parts.Count() > 0) {
        const t_liste_indice& firstPart = p_corps.Parts.get_liste(0);
        for (int i = 0; i < firstPart.Count(); ++i) {
            const std::int32_t k = firstPart.get_valeur(i);
            // First-part indices outside listePTS are skipped rather than dereferenced.
            if (k >= 0 && k < static_cast<std::int32_t>(p_corps.listePTS.size()))
                candidates.AjouterCST(p_corps.listePTS[static_cast<std::size_t>(k)]);
        }
    }
    auto part = std::make_unique<t_liste_indice>();
    for (std::int32_t i = 0; i < p_poly.Count(); ++i) {
        const t_vect3 vertex = p_poly.get_element(i);
        // d2 and rotation are passed to the search by reference, reset to 1e10 and null for every
        // vertex.
        float d2 = 1e10f;
        t_CST_PTS* rotation = nullptr;
        t_CST_PT* nearest = candidates.RecherchePTDPTSPosPlusProche(vertex, d2, false, false, rotation);
        // A vertex with no nearest node gets no PTD, but i still advances, so names keep vertex
        // numbers: a skip at vertex 1 gives _0 and _2.
        if (nearest == nullptr) continue;
        auto* d = new t_CST_PTD();
        d->source = p_corps.identificateur();
        const std::string name = p_baseName + "_" + std::to_string(i);
        d->SetNomCST(name);
        d->AddNomCST("iq_" + name);
        d->IQ_PTD_Mode = IQPTDMode_RigidBody;
        d->lienP = nearest;
        d->lienPr = rotation;
        const t_vect3 base = GetPosAbsoluePointCST(nearest);
        // The position is stored relative to the absolute position of the node it hangs on. For
        // example, vertex (3, 1, 0) on a node at (1, 1, 0) gives (2, 0, 0).
        d->SetPos({vertex[0] - base[0], vertex[1] - base[1], vertex[2] - base[2]}, true);
        d->CheckLiensPTDRecurse(MT_IQ);
        p_listResult.AjouterCST(d);
        p_corps.listePTS.push_back(d);
        part->ajouter(static_cast<std::int32_t>(p_corps.listePTS.size() - 1));
    }
    // The new part holds only the created PTDs; it is appended even when no vertex produced one.
    p_corps.Parts.ajouter(std::move(part));
}

void RepereLocalSurPolyligne(const t_element3D* p_node, const t_polygone_3d& p_poly,
                             const t_liste_vect3& /*p_tangentes*/, const t_liste_vect3& p_axes2,
                             const t_liste_vect3& /*p_axes3*/, t_vect3& pv_X, t_vect3& pv_Y, t_vect3& pv_Z) {
    // All three axes stay zero when the polyline has no nearest vertex.
    pv_X = pv_Y = pv_Z = {0, 0, 0};
    const std::int32_t i = p_poly.trouveIndicePointPlusProche(GetPosAbsoluePointCST(p_node), 0.0f);
    if (i < 0) return;
    pv_X = p_poly.GetTangenteLocale(i, false, false, 0);
    // The second axis is read at the same vertex index; a p_axes2 shorter than the polyline gives
    // a zero vector there.
    const t_vect3 V = i < p_axes2.Count() ? p_axes2.get_element(i) : t_vect3{0, 0, 0};
    pv_Z = produit_vectoriel_3d(pv_X, V);
    normaliser_3d(pv_Z);
    // Y = Z x X completes a right-handed frame. pv_X is used as GetTangenteLocale returns it,
    // without normalising.
    pv_Y = produit_vectoriel_3d(pv_Z, pv_X);
    normaliser_3d(pv_Y);
}
