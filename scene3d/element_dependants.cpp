// Dependent elements: references by name to other elements, resolved through
// the tree, kept in step when names change, and unique names on paste.

#include "foundation/text_helpers.h"
#include "scene3d/composite_element.h"
#include "scene3d/element3d.h"
#include "scene3d/element_lists.h"

namespace {

// Position of a text in a list, without regard to case; -1 when absent.
int IndexIgnoringCase(const t_liste_lignes& p_liste, std::string_view p_texte) {
    for (std::size_t i = 0; i < p_liste.size(); ++i)
        if (tv::SameTextIgnoringCase(p_liste[i], p_texte)) return static_cast<int>(i);
    return -1;
}

// Rewrites internal reference i through the initial / modified name lists.
void ReplaceInternalRef(t_element3D& p_elem, const t_liste_lignes& p_refsInternes, std::size_t i,
                        const t_liste_lignes* p_ini, const t_liste_lignes* p_modif) {
    // Does nothing unless both name lists are given. The internal reference is looked up in the
    // initial list, and the entry at the same position in the modified list replaces it. For
    // example, with initial {"A1","A2"} and modified {"B1","B2"}, a stored "a2" matches at index 1
    // and becomes "B2". An index past the end of the modified list leaves the reference as it is.
    if (p_ini == nullptr || p_modif == nullptr || i >= p_refsInternes.size()) return;
    const int a = IndexIgnoringCase(*p_ini, p_refsInternes[i]);
    if (a >= 0 && static_cast<std::size_t>(a) < p_modif->size())
        p_elem.SetNomRefInterneElementDependant(static_cast<std::int32_t>(i),
                                                (*p_modif)[static_cast<std::size_t>(a)]);
}

// Yields nullptr when the element is not a composite, so callers must test the result.
t_elt3d_complexe* AsComposite(t_element3D* p_elem) {
    return dynamic_cast<t_elt3d_complexe*>(p_elem);
}

}  // namespace

void t_element3D::GetElementDependants(t_liste_elements_3d& p_liste_elems, t_liste_lignes& p_listeRefElem,
                                       t_liste_lignes& p_listeRefInterneElem) {
    // A scene that is not a composite gives no root, and so no parent. The lookup then starts at
    // the scene itself.
    t_elt3d_complexe* racine = AsComposite(f_scene);
    t_elt3d_complexe* parent = racine != nullptr ? racine->parent_element(this) : nullptr;
    // Both name lists are read without recursion. The composite version below returns at once when
    // p_recurse is false, so a composite gets empty lists here.
    GetRefElementDependants(p_listeRefElem, false, false, nullptr);
    GetRefInterneElementDependants(p_listeRefInterneElem, false, false);
    // Exactly one entry is added per reference, nullptr when blank or unresolved. This keeps
    // p_liste_elems aligned index for index with p_listeRefElem.
    for (const std::string& ref : p_listeRefElem) {
        t_element3D* match = nullptr;
        // The lookup order is: the parent's direct children, then the whole scene searched
        // recursively, then this element's annex elements, then the scene's annex elements. The
        // first match wins.
        if (!tv::TrimBlanks(ref).empty()) {
            if (parent != nullptr) match = parent->trouve_element(ref, false);
            if (match == nullptr && f_scene != nullptr) match = f_scene->trouve_element(ref, true);
            if (match == nullptr && f_elementsAnnexes != nullptr)
                match = f_elementsAnnexes->trouve_element(ref, false);
            if (match == nullptr && f_scene != nullptr && f_scene->elementsAnnexes() != nullptr)
                match = f_scene->elementsAnnexes()->trouve_element(ref, false);
        }
        p_liste_elems.ajouter(match);
    }
}

// Takes entry 0 as it comes, so the result is nullptr when the first reference is blank or does
// not resolve.
void t_element3D::GetPremierElementDependant(t_element3D*& p_elem) {
    t_liste_elements_3d elems(Ownership::References);
    t_liste_lignes refs, refsInternes;
    GetElementDependants(elems, refs, refsInternes);
    p_elem = elems.Count() > 0 ? elems.get_element(0) : nullptr;
}

void t_element3D::MAJElementDependant(const std::string& p_NouveauNom, t_element3D* p_elem,
                                      t_liste_lignes* p_listeNomAncInduitIni,
                                      t_liste_lignes* p_listeNomAncInduitModif) {
    t_liste_elements_3d elems(Ownership::References);
    t_liste_lignes refs, refsInternes;
    GetElementDependants(elems, refs, refsInternes);
    // Index i is used for both the resolved element and the name slot, which relies on the
    // alignment kept by GetElementDependants.
    for (int i = 0; i < elems.Count(); ++i) {
        // Skipping a null p_elem stops the nullptr entries of unresolved references from matching.
        if (elems.get_element(i) != p_elem || p_elem == nullptr) continue;
        SetNomRefElementDependant(i, p_NouveauNom);
        ReplaceInternalRef(*this, refsInternes, static_cast<std::size_t>(i), p_listeNomAncInduitIni,
                           p_listeNomAncInduitModif);
    }
}

void t_element3D::RemplacerNomElementDependant(const std::string& p_ancienNom,
                                               const std::string& p_NouveauNom,
                                               t_liste_lignes* p_listeNomAncInduitIni,
                                               t_liste_lignes* p_listeNomAncInduitModif) {
    // Matches stored names as text rather than resolving them, so even references that no longer
    // resolve get renamed.
    t_liste_lignes refs, refsInternes;
    GetRefElementDependants(refs, false, false, nullptr);
    GetRefInterneElementDependants(refsInternes, false, false);
    for (std::size_t i = 0; i < refs.size(); ++i) {
        // The comparison ignores case, and every matching slot is rewritten, not only the first.
        if (!tv::SameTextIgnoringCase(refs[i], p_ancienNom)) continue;
        SetNomRefElementDependant(static_cast<std::int32_t>(i), p_NouveauNom);
        ReplaceInternalRef(*this, refsInternes, i, p_listeNomAncInduitIni, p_listeNomAncInduitModif);
    }
}

void t_element3D::RemplacerRefElementDependant(const std::string& p_OldRef,
                                               const std::string& p_OldRefInterne,
                                               const std::string& p_NewRef,
                                               const std::string& p_NewRRefInterne) {
    t_liste_lignes refs, refsInternes;
    GetRefElementDependants(refs, false, false, nullptr);
    GetRefInterneElementDependants(refsInternes, false, false);
    // Stops at the shorter of the two lists. A slot changes only when both its name and its
    // internal reference match, ignoring case.
    for (std::size_t i = 0; i < refs.size() && i < refsInternes.size(); ++i) {
        if (!tv::SameTextIgnoringCase(refs[i], p_OldRef) ||
            !tv::SameTextIgnoringCase(refsInternes[i], p_OldRefInterne))
            continue;
        SetNomRefElementDependant(static_cast<std::int32_t>(i), p_NewRef);
        SetNomRefInterneElementDependant(static_cast<std::int32_t>(i), p_NewRRefInterne);
    }
}

// When the target scene already holds an element with this identifier, "x" is appended until the
// name is free in both the target and the source. For example, if "Poutre" and "Poutrex" are both
// taken, the element becomes "Poutrexx".
void t_element3D::CheckNomsEnDouble(t_element3D* p_sceneSource, t_element3D* p_sceneCible) {
    if (p_sceneCible == nullptr) return;
    const std::string old = f_identificateur;
    // No clash in the target means no rename at all.
    if (p_sceneCible->trouve_element(old, false) == nullptr) return;
    std::string created = old;
    do {
        created += "x";
    } while (p_sceneCible->trouve_element(created, false) != nullptr ||
             (p_sceneSource != nullptr && p_sceneSource->trouve_element(created, false) != nullptr));
    // Both lists come from the same function, one for the old name and one for the new. Their
    // positions therefore correspond, which ReplaceInternalRef relies on.
    t_liste_lignes ini, modif;
    FillNomsAncragesInduitsDependantNomElem(old, ini);
    FillNomsAncragesInduitsDependantNomElem(created, modif);
    // The identifier is changed only after the initial list was built from the old name.
    f_identificateur = created;
    if (t_pElt* record = pElt()) record->nom = created;
    // Only the source scene's references are rewritten, using the old and new name lists so
    // internal references follow too.
    if (p_sceneSource != nullptr) p_sceneSource->RemplacerNomElementDependant(old, created, &ini, &modif);
}

// ---- Composite ----

void t_elt3d_complexe::GetRefElementDependants(t_liste_lignes& p_liste_refs, bool p_recurse,
                                               bool p_onlyIfVisible,
                                               t_liste_lignes* p_liste_nomElemsCorresp) {
    // A composite reports nothing unless recursion is asked for. With p_onlyIfVisible set, a
    // composite not marked for drawing hides its whole subtree.
    if (!p_recurse || (p_onlyIfVisible && !f_aDessiner)) return;
    for (t_element3D* e : f_elements)
        if (e != nullptr)
            e->GetRefElementDependants(p_liste_refs, p_recurse, p_onlyIfVisible, p_liste_nomElemsCorresp);
}

void t_elt3d_complexe::GetRefInterneElementDependants(t_liste_lignes& p_liste_refsInternes, bool p_recurse,
                                                      bool p_onlyIfVisible) {
    if (!p_recurse || (p_onlyIfVisible && !f_aDessiner)) return;
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->GetRefInterneElementDependants(p_liste_refsInternes, p_recurse, p_onlyIfVisible);
}

// Updates this composite's own references first, then pushes the same update down to each child.
void t_elt3d_complexe::MAJElementDependant(const std::string& p_NouveauNom, t_element3D* p_elem,
                                           t_liste_lignes* p_listeNomAncInduitIni,
                                           t_liste_lignes* p_listeNomAncInduitModif) {
    t_element3D::MAJElementDependant(p_NouveauNom, p_elem, p_listeNomAncInduitIni, p_listeNomAncInduitModif);
    // A locked composite still updates its own references, but its children are left untouched.
    if (f_locked) return;
    for (t_element3D* e : f_elements)
        if (e != nullptr)
            e->MAJElementDependant(p_NouveauNom, p_elem, p_listeNomAncInduitIni, p_listeNomAncInduitModif);
}

void t_elt3d_complexe::RemplacerNomElementDependant(const std::string& p_ancienNom,
                                                    const std::string& p_NouveauNom,
                                                    t_liste_lignes* p_listeNomAncInduitIni,
                                                    t_liste_lignes* p_listeNomAncInduitModif) {
    t_element3D::RemplacerNomElementDependant(p_ancienNom, p_NouveauNom, p_listeNomAncInduitIni,
                                              p_listeNomAncInduitModif);
    // Unlike MAJElementDependant, this has no lock check, so renames reach the children of locked
    // composites too.
    for (t_element3D* e : f_elements)
        if (e != nullptr)
            e->RemplacerNomElementDependant(p_ancienNom, p_NouveauNom, p_listeNomAncInduitIni,
                                            p_listeNomAncInduitModif);
}

void t_elt3d_complexe::RemplacerRefElementDependant(const std::string& p_OldRef,
                                                    const std::string& p_OldRefInterne,
                                                    const std::string& p_NewRef,
                                                    const std::string& p_NewRRefInterne) {
    t_element3D::RemplacerRefElementDependant(p_OldRef, p_OldRefInterne, p_NewRef, p_NewRRefInterne);
    // Every non-null child gets the same replacement, all the way down the tree.
    for (t_element3D* e : f_elements)
        if (e != nullptr)
            e->RemplacerRefElementDependant(p_OldRef, p_OldRefInterne, p_NewRef, p_NewRRefInterne);
}

void t_elt3d_complexe::CheckNomsEnDouble(t_element3D* p_sceneSource, t_element3D* p_sceneCible) {
    // The parent is checked and possibly renamed before its children. Each child is tested against
    // the same source and target scenes, including names just created for earlier elements.
    t_element3D::CheckNomsEnDouble(p_sceneSource, p_sceneCible);
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->CheckNomsEnDouble(p_sceneSource, p_sceneCible);
}
