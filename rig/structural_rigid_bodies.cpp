// Rigid bodies of the solver IQ and the routines that build them.

#include "rig/structural_rigid_bodies.h"

#include <algorithm>

#include "foundation/liste_vect3.h"
#include "foundation/user_message.h"
#include "foundation/vector_geometry.h"
#include "geometry/polygon_3d.h"
#include "rig/structural_tracker.h"

void t_CST_IQRigidBody::RemapReferences(const t_remapCST& p_map) {
    for (t_element3D*& n : listePTS) RemapRef(n, p_map);
    RemapRef(PTSConnectedTo, p_map);
}

void ReleasesDepuisCode(std::int32_t p_code, bool& pv_X, bool& pv_Y, bool& pv_Z) {
    pv_X = p_code == 1 || p_code == 5 || p_code == 6 || p_code == 7;
    pv_Y = p_code == 1 || p_code == 2 || p_code == 4 || p_code == 7;
    pv_Z = p_code == 1 || p_code == 2 || p_code == 3 || p_code == 6;
}

namespace {

int IndiceDans(const std::vector<t_element3D*>& p_liste, const t_element3D* p_node) {
    const auto it = std::find(p_liste.begin(), p_liste.end(), p_node);
    return it == p_liste.end() ? -1 : static_cast<int>(it - p_liste.begin());
}

}  // namespace

t_CST_IQRigidBody* CreerIQRigidBody(t_element3D* p_PTSConnectedTo, t_element3D* p_PTSRef,
                                    const t_CST_listeObject& p_listePTD,
                                    const t_CST_listeObject* p_listePTDSupp, std::int32_t p_releaseCode,
                                    const t_vect3& p_axeX, const t_vect3& p_axeY, const t_vect3& p_axeZ,
                                    float p_masseKg, const t_vect3& p_centreGravite,
                                    const t_liste_polygone_3d* p_polys, const std::string& p_nom,
                                    std::int32_t /*p_ignore*/, t_elt3d_complexe& p_receveur) {
    auto corps = std::make_unique<t_CST_IQRigidBody>();
    corps->source = p_nom;
    corps->nomCST = p_nom;
    if (p_polys != nullptr) corps->ListePolysGeneratrices3D.transfererFrom(*p_polys);
    corps->PTSConnectedTo = p_PTSConnectedTo;
    corps->listePTS.push_back(p_PTSRef);
    corps->idPTSRef = 0;
    corps->AxeReleaseX = p_axeX;
    corps->AxeReleaseY = p_axeY;
    corps->AxeReleaseZ = p_axeZ;
    corps->MassKg = p_masseKg;
    corps->GravityCenterPosition = p_centreGravite;
    ReleasesDepuisCode(p_releaseCode, corps->ReleaseX, corps->ReleaseY, corps->ReleaseZ);

    auto premiere = std::make_unique<t_liste_indice>();
    premiere->ajouter(0);
    for (int i = 0; i < p_listePTD.Count(); ++i) {
        auto* d = dynamic_cast<t_CST_PTD*>(p_listePTD.Element(i));
        if (d == nullptr) continue;
        corps->listePTS.push_back(d);
        premiere->ajouter(static_cast<std::int32_t>(corps->listePTS.size() - 1));
    }
    corps->Parts.ajouter(std::move(premiere));

    if (p_listePTDSupp != nullptr) {
        for (int i = 0; i < p_listePTDSupp->Count(); ++i) {
            auto* d = dynamic_cast<t_CST_PTD*>(p_listePTDSupp->Element(i));
            if (d == nullptr) continue;
            const int iLien = IndiceDans(corps->listePTS, d->lienP);
            if (iLien < 0) {
                tv::ShowUserMessage("Warning, Orphen node! (Elem: " + p_nom + ")");
                continue;
            }
            corps->listePTS.push_back(d);
            auto part = std::make_unique<t_liste_indice>();
            part->ajouter(iLien);
            part->ajouter(static_cast<std::int32_t>(corps->listePTS.size() - 1));
            corps->Parts.ajouter(std::move(part));
        }
    }
    t_CST_IQRigidBody* r = corps.release();
    p_receveur.ajouter_element(r);
    return r;
}

void AjouterPTDsCorpsRigide(t_CST_listeObject& p_listeRes, t_CST_IQRigidBody& p_corps,
                            const t_polygone_3d& p_poly, const std::string& p_nomBase) {
    t_CST_listeObject candidats(Ownership::References);
    if (p_corps.Parts.Count() > 0) {
        const t_liste_indice& premiere = p_corps.Parts.get_liste(0);
        for (int i = 0; i < premiere.Count(); ++i) {
            const std::int32_t k = premiere.get_valeur(i);
            if (k >= 0 && k < static_cast<std::int32_t>(p_corps.listePTS.size()))
                candidats.AjouterCST(p_corps.listePTS[static_cast<std::size_t>(k)]);
        }
    }
    auto part = std::make_unique<t_liste_indice>();
    for (std::int32_t i = 0; i < p_poly.Count(); ++i) {
        const t_vect3 sommet = p_poly.get_element(i);
        float d2 = 1e10f;
        t_CST_PTS* rotation = nullptr;
        t_CST_PT* proche = candidats.RecherchePTDPTSPosPlusProche(sommet, d2, false, false, rotation);
        if (proche == nullptr) continue;
        auto* d = new t_CST_PTD();
        d->source = p_corps.identificateur();
        const std::string nom = p_nomBase + "_" + std::to_string(i);
        d->SetNomCST(nom);
        d->AddNomCST("iq_" + nom);
        d->IQ_PTD_Mode = IQPTDMode_RigidBody;
        d->lienP = proche;
        d->lienPr = rotation;
        const t_vect3 base = GetPosAbsoluePointCST(proche);
        d->SetPos({sommet[0] - base[0], sommet[1] - base[1], sommet[2] - base[2]}, true);
        d->CheckLiensPTDRecurse(MT_IQ);
        p_listeRes.AjouterCST(d);
        p_corps.listePTS.push_back(d);
        part->ajouter(static_cast<std::int32_t>(p_corps.listePTS.size() - 1));
    }
    p_corps.Parts.ajouter(std::move(part));
}

void RepereLocalSurPolyligne(const t_element3D* p_node, const t_polygone_3d& p_poly,
                             const t_liste_vect3& /*p_tangentes*/, const t_liste_vect3& p_axes2,
                             const t_liste_vect3& /*p_axes3*/, t_vect3& pv_X, t_vect3& pv_Y, t_vect3& pv_Z) {
    pv_X = pv_Y = pv_Z = {0, 0, 0};
    const std::int32_t i = p_poly.trouveIndicePointPlusProche(GetPosAbsoluePointCST(p_node), 0.0f);
    if (i < 0) return;
    pv_X = p_poly.GetTangenteLocale(i, false, false, 0);
    const t_vect3 V = i < p_axes2.Count() ? p_axes2.get_element(i) : t_vect3{0, 0, 0};
    pv_Z = produit_vectoriel_3d(pv_X, V);
    normaliser_3d(pv_Z);
    pv_Y = produit_vectoriel_3d(pv_Z, pv_X);
    normaliser_3d(pv_Y);
}
