// Checks and queries on a structural-model tree: cable lengths, cloth
// matrices, sail entities, the highest point, sail systems and the sail
// attachment of nodes and cables for the solver IQ, the attachment point of
// a tube.

#include "foundation/text_helpers.h"
#include "rig/mast_helpers.h"
#include "rig/structural_tracker.h"

namespace {

constexpr const char* k_CRLF = "\r\n";

void AppendLine(std::string& p_text, const std::string& p_line) {
    // Lines are separated by CRLF with none before the first, so an empty result means nothing was
    // reported.
    if (!p_text.empty()) p_text += k_CRLF;
    p_text += p_line;
}

// The sail record's element identifier occurs in the name (an empty
// identifier occurs nowhere).
bool SailIdentifierInName(const t_SuiviModelSail* p_sail, std::string_view p_nom) {
    if (p_sail == nullptr || p_sail->f_SailObject == nullptr) return false;
    const std::string& identifier = p_sail->f_SailObject->identificateur();
    // An empty identifier is excluded because a case-insensitive search would find it in every
    // name.
    return !identifier.empty() && tv::ContainsIgnoringCase(p_nom, identifier);
}

}  // namespace

void t_SuiviModelFile::FillListeVOI() {
    // f_listeVOI is rebuilt from scratch on each call.
    f_listeVOI.clear();
    t_CST_listeObject list(Ownership::References);
    f_listeObjRoot.FillListeVOI(list, true, false);
    // The list holds references only, so its destruction leaves the collected elements alive;
    // every element FillListeVOI gathers is taken as a t_CST_VOI.
    for (int i = 0; i < list.Count(); ++i) f_listeVOI.push_back(static_cast<t_CST_VOI*>(list.Element(i)));
}

void t_SuiviModelFile::CalculerHauteurPtLePlusHautDuRig() {
    f_HauteurPtLePlusHautDuRig = f_listeObjRoot.CalculerHauteurPtLePlusHautDuRig();
}

std::string t_SuiviModelFile::CheckLongueurCables() {
    std::string result;
    // RUVURIDA models are checked only when they are exported with the real radius.
    if (f_modelType == MT_RUVURIDA && !f_ExportTFLWithRealRadiusForRUDA) return result;
    t_CST_listeObject cables(Ownership::References);
    f_listeObjRoot.FillListeSFT(cables, true, false);
    for (int i = 0; i < cables.Count(); ++i) {
        const auto* c = static_cast<const t_CST_SFT*>(cables.Element(i));
        if (c->lienTFL != nullptr) {
            // The length without deltaIni is compared with four outer radii. With RayonExt 0.01, a
            // cable of 0.04 or less is reported.
            if (LongueurSFT(*c, true) <= 4.0f * c->lienTFL->RayonExt)
                AppendLine(result, "Cable too short: " + c->nomCST + "  (Length < 4 x Radius)");
        } else {
            // A cable without a lienTFL has no radius to compare against, so it is reported
            // instead of being checked.
            AppendLine(result, "No mechanical properties for cable: " + c->nomCST);
        }
    }
    return result;
}

std::string t_SuiviModelFile::CheckSymetrieEtValiditeTissus() {
    std::string result;
    t_CST_listeObject cloths(Ownership::References);
    f_listeObjRoot.FillListeTIS(cloths, true, false);
    for (int i = 0; i < cloths.Count(); ++i) {
        const auto* t = static_cast<const t_CST_TIS*>(cloths.Element(i));
        // Each failing cloth adds one line; the checks themselves are in
        // CheckMatriceSymetriqueEtValide.
        if (!t->CheckMatriceSymetriqueEtValide())
            AppendLine(result, "Invalid cloth properties: " + t->NomCST +
                                   "  (matrix not symmetrical or invalid values)");
    }
    return result;
}

bool t_SuiviModelFile::IQ_IsPTDConnectedToSail(const t_CST_PTD* p_CST_PTD,
                                               t_liste_indice& p_listeIdVoiles) const {
    // The output is cleared even for a null node, so it never keeps indices from an earlier call.
    p_listeIdVoiles.vider();
    if (p_CST_PTD == nullptr) return false;
    const t_element3D* links[] = {p_CST_PTD->lienP, p_CST_PTD->lienPr};
    for (const t_element3D* link : links) {
        if (link == nullptr) continue;
        const std::string name = GetNomCSTMergedPoint(link);
        for (int i = 0; i < f_SailsInfos.Count(); ++i)
            if (SailIdentifierInName(f_SailsInfos.get_element(i), name) && p_listeIdVoiles.indice(i) < 0)
                p_listeIdVoiles.ajouter(i);
    }
    return p_listeIdVoiles.Count() > 0;
}

std::int32_t t_SuiviModelFile::IQ_IsPtConnectedToSailOrInSailSystem(
    const t_element3D* p_node, const t_liste_lignes& p_SailsSectionsFichierCalculate) const {
    const std::int32_t sailSystem = GetISailSystem(p_node);
    // An explicit sail-system index wins over any name match.
    if (sailSystem >= 0) return sailSystem;
    const std::string name = GetNomCSTMergedPoint(p_node);
    if (name.empty()) return -1;
    for (int i = 0; i < f_SailsInfos.Count(); ++i)
        if (SailIdentifierInName(f_SailsInfos.get_element(i), name)) return i;
    // When no sail identifier is in the name, the index comes from the first line of the section
    // list found in the name.
    return IndicePremiereLigneContenueDansTexte(name, p_SailsSectionsFichierCalculate);
}

bool t_SuiviModelFile::IQ_IsSFTConnectedToSail(const t_CST_SFT* p_CST_SFT, t_liste_indice* p_listeIdVoiles,
                                               const t_liste_lignes& p_SailsSectionsFichierCalculate) const {
    t_liste_indice indices;
    if (p_CST_SFT != nullptr) {
        // Candidates come from the cable's own sail system, its two ends and each intermediate
        // point, with no index repeated.
        if (p_CST_SFT->iSailSystem >= 0) indices.ajouter(p_CST_SFT->iSailSystem);
        const auto addNode = [&](const t_element3D* n) {
            const std::int32_t i = IQ_IsPtConnectedToSailOrInSailSystem(n, p_SailsSectionsFichierCalculate);
            if (i >= 0 && indices.indice(i) < 0) indices.ajouter(i);
        };
        addNode(p_CST_SFT->lienP1);
        addNode(p_CST_SFT->lienP2);
        for (const t_element3D* n : p_CST_SFT->PtsIntermediaires) addNode(n);
        // When the cable touches several candidates, a section line found in the cable's own name
        // replaces them all with that one index.
        if (indices.Count() > 1 && !p_CST_SFT->nomCST.empty()) {
            const int i =
                IndicePremiereLigneContenueDansTexte(p_CST_SFT->nomCST, p_SailsSectionsFichierCalculate);
            if (i >= 0) {
                indices.vider();
                indices.ajouter(i);
            }
        }
    }
    // The caller may pass null when only the yes/no answer is wanted.
    if (p_listeIdVoiles != nullptr) {
        p_listeIdVoiles->vider();
        for (int i = 0; i < indices.Count(); ++i) p_listeIdVoiles->ajouter(indices.get_valeur(i));
    }
    return indices.Count() > 0;
}

std::int32_t GetISailSystem(const t_element3D* p_element) {
    if (const auto* n = dynamic_cast<const t_CST_PT*>(p_element)) return n->iSailSystem;
    if (const auto* c = dynamic_cast<const t_CST_SFT*>(p_element)) return c->iSailSystem;
    if (const auto* r = dynamic_cast<const t_CST_RLS*>(p_element)) return r->iSailSystem;
    // -1 means the element carries no sail-system index or is not a node, cable or RLS.
    return -1;
}

bool SetISailSystem(t_element3D* p_element, std::int32_t p_value) {
    if (auto* n = dynamic_cast<t_CST_PT*>(p_element)) {
        n->iSailSystem = p_value;
    } else if (auto* c = dynamic_cast<t_CST_SFT*>(p_element)) {
        c->iSailSystem = p_value;
    } else if (auto* r = dynamic_cast<t_CST_RLS*>(p_element)) {
        r->iSailSystem = p_value;
    } else {
        // Other element types have no iSailSystem field, and false tells the caller that nothing
        // was set.
        return false;
    }
    return true;
}

t_CST_PT* RecherchePointAttacheTube(t_SuiviModelFile& p_tracker, t_element3D* p_element,
                                    const std::string& p_refName, const std::string& p_internalRefName) {
    t_CST_PT* point = nullptr;
    if (!p_refName.empty()) {
        const std::string key = ConstruireNomCST(p_refName, p_internalRefName, p_tracker.f_modelType);
        // The last argument is true only for IQ models.
        point =
            p_tracker.f_listeObjRoot.RecherchePTDPTSByIdent(key, true, true, p_tracker.f_modelType == MT_IQ);
    } else {
        // Only an enclosing reference-frame composite could carry the
        // attachment, and this system has none.
        (void)TrouverRepereComplexeParent(p_element);
        return nullptr;
    }
    if (p_tracker.f_modelType == MT_IQ) {
        if (auto* d = dynamic_cast<t_CST_PTD*>(point)) {
            const t_vect3 p = d->GetPos();
            // For IQ models, a PTD node whose offset is practically zero (squared length at most
            // 1e-12) stands for its reference node. That node is returned instead, or null if
            // lienP is not a t_CST_PT.
            if (p[0] * p[0] + p[1] * p[1] + p[2] * p[2] <= 1e-12f) return dynamic_cast<t_CST_PT*>(d->lienP);
        }
    }
    return point;
}
