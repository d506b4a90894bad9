// Scene maintenance on composites: display and material settings through the
// tree, invalidation and rebuild, visibility, index paths, scaling,
// deletions by criterion and counts. Null child entries are skipped.

#include "foundation/integer_lists.h"
#include "foundation/text_helpers.h"
#include "scene3d/composite_element.h"
#include "scene3d/mesh_element.h"

namespace {

// The cast gives null both for a null entry and for a child that is not a composite, so a caller
// can test one pointer to decide whether to recurse.
t_elt3d_complexe* AsComposite(t_element3D* p_elem) {
    return dynamic_cast<t_elt3d_complexe*>(p_elem);
}

}  // namespace

// ---- Display and material ----

void t_elt3d_complexe::set_UseTransparency(bool p_value) {
    // The element's own flag is set first; the same value then goes to every non-null child, and a
    // child that is itself a composite passes it further down.
    t_element3D::set_UseTransparency(p_value);
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->set_UseTransparency(p_value);
}

void t_elt3d_complexe::set_Draw3dOutline(bool p_value) {
    t_element3D::set_Draw3dOutline(p_value);
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->set_Draw3dOutline(p_value);
}

void t_elt3d_complexe::add_meshType(std::uint32_t Value) {
    t_element3D::add_meshType(Value);
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->add_meshType(Value);
}

void t_elt3d_complexe::set_layoutOffset(float Value) {
    t_element3D::set_layoutOffset(Value);
    // Each child gets an offset that grows with its index. For Value 2, child 0 gets 2, child 1
    // gets 2 × 1.75 = 3.5 and child 2 gets 2 × 2.5 = 5. Null entries still take up an index, so
    // the factor follows the position in the list, not the number of children present.
    for (int i = 0; i < f_elements.Count(); ++i)
        if (t_element3D* e = f_elements.get_element(i))
            e->set_layoutOffset(Value * (1.0f + 0.75f * static_cast<float>(i)));
}

void t_elt3d_complexe::SetMatiere(const t_coul4& p_ambient, const t_coul4& p_diffuse,
                                  const t_coul4& p_specular, const t_coul4& p_emission) {
    t_element3D::SetMatiere(p_ambient, p_diffuse, p_specular, p_emission);
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->SetMatiere(p_ambient, p_diffuse, p_specular, p_emission);
}

void t_elt3d_complexe::SetProjectionTexture(const t_projectionTexture& p_projTex) {
    // Only composite and t_3dFilaire children receive the projection; other kinds and null entries
    // are passed over, and this element's own base state is left as it is.
    for (t_element3D* e : f_elements) {
        if (auto* cplx = AsComposite(e))
            cplx->SetProjectionTexture(p_projTex);
        else if (auto* mesh = dynamic_cast<t_3dFilaire*>(e))
            mesh->set_projectionTexture(p_projTex);
    }
}

void t_elt3d_complexe::FillListeElemsWithTexture(t_liste_elements_3d& p_listeElemsWithTexture) {
    // This composite is listed before its descendants, giving a depth-first order; nested
    // composites list themselves through the recursive call, not through the else branch.
    if (HasTexture()) p_listeElemsWithTexture.ajouter(this);
    for (t_element3D* e : f_elements) {
        if (auto* cplx = AsComposite(e))
            cplx->FillListeElemsWithTexture(p_listeElemsWithTexture);
        else if (e != nullptr && e->HasTexture())
            p_listeElemsWithTexture.ajouter(e);
    }
}

void t_elt3d_complexe::SetZOffset(float p_val) {
    // The loop itself does not recurse: a child takes the offset only if it casts to t_3dFilaire.
    for (t_element3D* e : f_elements)
        if (auto* mesh = dynamic_cast<t_3dFilaire*>(e)) mesh->set_ZOffset(p_val);
}

// ---- Invalidation and rebuild ----

void t_elt3d_complexe::invalider3D() {
    // Every descendant is invalidated before the base step runs for this composite.
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->invalider3D();
    t_element3D::invalider3D();
}

void t_elt3d_complexe::Recalculer3D() {
    // The base rebuild of this composite runs only after each child's rebuild has returned,
    // bottom-up.
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->Recalculer3D();
    t_element3D::Recalculer3D();
}

void t_elt3d_complexe::Recalculer3DSiNecessaire() {
    // Same bottom-up order as Recalculer3D: children first, then this element.
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->Recalculer3DSiNecessaire();
    t_element3D::Recalculer3DSiNecessaire();
}

// ---- Visibility and paths ----

bool t_elt3d_complexe::IsElementVisible(const t_element3D* p_elem) const {
    // A hidden composite hides every descendant, because the search stops before its children;
    // p_elem counts as visible only if every composite on its path is drawn.
    if (p_elem == this) return f_aDessiner;
    if (!f_aDessiner) return false;
    for (const t_element3D* e : f_elements)
        if (e != nullptr && e->IsElementVisible(p_elem)) return true;
    return false;
}

bool t_elt3d_complexe::GetPositionElem(const t_element3D* p_elem, t_liste_indice& p_pos) const {
    for (int i = 0; i < f_elements.Count(); ++i) {
        t_element3D* e = f_elements.get_element(i);
        if (e == nullptr) continue;
        if (e == p_elem) {
            // Indices are prepended as the recursion unwinds, so the path reads from the top level
            // down. If p_elem is child 1 of child 3, the inner call inserts 1 and this level puts
            // 3 in front, giving [3, 1]. A failed search inserts nothing.
            p_pos.inserer(i, 0);
            return true;
        }
        // Only composite children are searched deeper, and the first match in list order wins.
        if (const auto* cplx = AsComposite(e); cplx != nullptr && cplx->GetPositionElem(p_elem, p_pos)) {
            p_pos.inserer(i, 0);
            return true;
        }
    }
    return false;
}

t_element3D* t_elt3d_complexe::GetElemAtPos(const t_liste_indice& p_pos) const {
    const t_elt3d_complexe* current = this;
    for (int level = 0; level < p_pos.Count(); ++level) {
        const int i = p_pos.get_valeur(level);
        // An empty path, an out-of-range index, or a step before the last that lands on a null or
        // non-composite entry gives nullptr. The path [3, 1] returns child 1 of child 3.
        if (i < 0 || i >= current->f_elements.Count()) return nullptr;
        t_element3D* e = current->f_elements.get_element(i);
        if (level == p_pos.Count() - 1) return e;
        current = AsComposite(e);
        if (current == nullptr) return nullptr;
    }
    return nullptr;
}

void t_elt3d_complexe::reassigne_scene(t_element3D* p_scene) {
    // The scene is assigned to the base first, then to every non-null child.
    t_element3D::reassigne_scene(p_scene);
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->reassigne_scene(p_scene);
}

void t_elt3d_complexe::reassigne_elementsAnnexes(t_element3D* p_elementsAnnexes) {
    t_element3D::reassigne_elementsAnnexes(p_elementsAnnexes);
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->reassigne_elementsAnnexes(p_elementsAnnexes);
}

// ---- Scaling ----

void t_elt3d_complexe::ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) {
    // Every non-null child gets the same factor and the same fixed element.
    t_element3D::ScaleElem(p_facteur, p_elemPosFixe);
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->ScaleElem(p_facteur, p_elemPosFixe);
}

void t_elt3d_complexe::ScaleElemVect3(const t_vect3& p_facteur, bool p_scaleIntPts, bool p_scalePosition,
                                      bool& pv_res) {
    for (t_element3D* e : f_elements) {
        if (e == nullptr) continue;
        bool result = true;
        e->ScaleElemVect3(p_facteur, p_scaleIntPts, p_scalePosition, result);
        // pv_res can only be lowered. Any child that reports false leaves it false, and an
        // incoming false stays false; with no non-null children it keeps its incoming value.
        pv_res = pv_res && result;
    }
}

// ---- Deletions ----

template <class Test>
bool t_elt3d_complexe::DeleteChildren(const Test& p_toDelete) {
    bool supprime = false;
    int i = 0;
    while (i < f_elements.Count()) {
        t_element3D* e = f_elements.get_element(i);
        if (e != nullptr && p_toDelete(*e)) {
            // i is not advanced after a removal, because the next entry has moved into slot i; the
            // subtree of a deleted child is never tested.
            f_elements.retirer_at_indice(i);
            delete e;
            supprime = true;
            continue;
        }
        // Only kept composites are searched. The recursive call comes before the ||, so it runs
        // even when supprime is already true.
        if (auto* cplx = AsComposite(e)) supprime = cplx->DeleteChildren(p_toDelete) || supprime;
        ++i;
    }
    return supprime;
}

bool t_elt3d_complexe::DeleteElemsExcludedFromTrimmingPreProcess() {
    return DeleteChildren([](const t_element3D& e) { return e.GetExcludedFromTrimmingPreProcess(); });
}

bool t_elt3d_complexe::DeleteElemsOfGenre(const t_liste_lignes& p_listeGenreElemsToDelete) {
    // The genre is compared, ignoring case, with each entry of the list; an empty list deletes
    // nothing.
    return DeleteChildren([&](const t_element3D& e) {
        for (const std::string& g : p_listeGenreElemsToDelete)
            if (tv::SameTextIgnoringCase(g, e.genre())) return true;
        return false;
    });
}

bool t_elt3d_complexe::DeleteElemsOfGenreAndNotInListe(const std::string& p_genre,
                                                       const t_liste_elements_3d& p_liste) {
    return DeleteChildren([&](const t_element3D& e) {
        // An element is deleted only if its genre matches and its address is absent from p_liste.
        return tv::SameTextIgnoringCase(e.genre(), p_genre) && p_liste.indice(&e) < 0;
    });
}

bool t_elt3d_complexe::DeleteHiddenElems() {
    // A hidden composite is removed whole, with its subtree.
    return DeleteChildren([](const t_element3D& e) { return !e.aDessiner(); });
}

bool t_elt3d_complexe::DeleteEmptyRefs() {
    bool supprime = false;
    int i = 0;
    while (i < f_elements.Count()) {
        auto* cplx = AsComposite(f_elements.get_element(i));
        if (cplx != nullptr) {
            // The recursion runs first, so a composite whose only children were empty composites
            // is emptied below and then removed here in the same pass. Only composites are
            // removed; leaves never are.
            supprime = cplx->DeleteEmptyRefs() || supprime;
            // Null entries hold nothing: a composite with only those is empty.
            bool empty = true;
            for (const t_element3D* child : cplx->f_elements) empty = empty && child == nullptr;
            if (empty) {
                f_elements.retirer_at_indice(i);
                delete cplx;
                supprime = true;
                continue;
            }
        }
        ++i;
    }
    return supprime;
}

// ---- Helpers ----

int t_elt3d_complexe::ajouter_element_at_indice(t_element3D* p_element, int p_indice) {
    while (f_elements.Count() <= p_indice) f_elements.ajouter(nullptr);
    // The list is padded with nulls up to p_indice: for a list of 2 and p_indice 4, nulls fill
    // slots 2 to 4, then slot 4 takes the element. A pointer already in that slot is replaced, not
    // deleted.
    f_elements.set_element(p_indice, p_element);
    return p_indice;
}

void t_elt3d_complexe::ResetIdentificateurRecurse() {
    // Only this composite and nested composites are cleared; non-composite children keep their
    // identifiers.
    f_identificateur.clear();
    for (t_element3D* e : f_elements)
        if (auto* cplx = AsComposite(e)) cplx->ResetIdentificateurRecurse();
}

// ---- Counts ----

void t_elt3d_complexe::NbNoeuds(std::int32_t& p_value) {
    // A hidden composite adds nothing. The count accumulates into p_value, which the caller must
    // initialise.
    if (!f_aDessiner) return;
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->NbNoeuds(p_value);
}

void t_elt3d_complexe::NbFacettes(std::int32_t& p_value) {
    if (!f_aDessiner) return;
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->NbFacettes(p_value);
}

void t_elt3d_complexe::NbFacettesFilaires(std::int32_t& p_value) {
    if (!f_aDessiner) return;
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->NbFacettesFilaires(p_value);
}

void t_elt3d_complexe::NbMailles(std::int32_t& p_value) {
    if (!f_aDessiner) return;
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->NbMailles(p_value);
}

int t_elt3d_complexe::NbElemsRecurse() const {
    // This composite counts as 1, each non-null leaf as 1, and each child composite as its whole
    // subtree. A composite with two leaves and one composite holding one leaf gives 1 + 1 + 1 + (1
    // + 1) = 5.
    int n = 1;
    for (t_element3D* e : f_elements) {
        if (e == nullptr) continue;
        const auto* cplx = AsComposite(e);
        n += cplx != nullptr ? cplx->NbElemsRecurse() : 1;
    }
    return n;
}
