/*
 * Implements the composite 3D element, which holds a list of child elements and passes its
 * operations down to them. Each recursive operation first does the composite's own part, usually
 * through the base class, and then forwards the same call to each non-null child in list order;
 * through virtual dispatch, composite children carry it on into their own subtrees. Operations
 * that depend on placement build the composed frame with RepereElement and hand that frame, not
 * the incoming one, to the children. The drawing overrides share PreparerDessin, which decides
 * whether anything is drawn below and which lock state the children inherit. The DES text save
 * runs four virtual steps in a fixed order: opening brace, own content, children, closing brace.
 */
#include "scene3d/composite_element.h"

#include "foundation/text_helpers.h"
#include "scene3d/des_text_file.h"

t_elt3d_complexe::t_elt3d_complexe(const t_elt3d_complexe& p_elt)
    : t_element3D(p_elt),
      f_locked(p_elt.f_locked),
      f_enableSelectIfLocked(p_elt.f_enableSelectIfLocked),
      f_DisplayAllChildElems(p_elt.f_DisplayAllChildElems),
      f_SaveAlsoHiddenChildElems(p_elt.f_SaveAlsoHiddenChildElems) {
    // The children are taken over through the list's copierDepuis in the constructor body, after
    // the base part and the four flags have been copied.
    f_elements.copierDepuis(p_elt.f_elements);
}

std::unique_ptr<t_element3D> t_elt3d_complexe::get_copy() const {
    // The result's dynamic type is t_elt3d_complexe whatever the dynamic type of *this, because it
    // goes through this class's own copy constructor.
    return std::unique_ptr<t_element3D>(new t_elt3d_complexe(*this));
}

// ---- Children ----

int t_elt3d_complexe::ajouter_element(t_element3D* p_element) {
    // The answer is whatever index the list's ajouter reports for the appended child.
    return f_elements.ajouter(p_element);
}

void t_elt3d_complexe::inserer_element(int p_indice, t_element3D* p_element) {
    f_elements.inserer(p_indice, p_element);
}

void t_elt3d_complexe::retirer_element(const t_element3D* p_element) {
    f_elements.retirer(p_element);
}

void t_elt3d_complexe::retirer_element_at_indice(int p_indice) {
    f_elements.retirer_at_indice(p_indice);
}

t_elt3d_complexe* t_elt3d_complexe::parent_element(const t_element3D* p_element) {
    // A null pointer or the composite itself answers null, so a composite is never reported as its
    // own parent.
    if (p_element == nullptr || p_element == this) return nullptr;
    // Direct children are all checked before any subtree is entered. If the root holds X directly
    // and also holds a composite A that contains X, the root is returned.
    for (t_element3D* e : f_elements)
        if (e == p_element) return this;
    // Composite children are searched depth-first in list order, and the first subtree that
    // reports a holder ends the search.
    for (t_element3D* e : f_elements) {
        if (auto* cplx = dynamic_cast<t_elt3d_complexe*>(e)) {
            if (t_elt3d_complexe* parent = cplx->parent_element(p_element)) return parent;
        }
    }
    return nullptr;
}

void t_elt3d_complexe::retirer_element_global(const t_element3D* p_element) {
    // Nothing happens when parent_element finds no holder, that is, for an element outside the
    // tree or for this composite itself.
    if (t_elt3d_complexe* parent = parent_element(p_element)) parent->retirer_element(p_element);
}

// ---- Colours ----

void t_elt3d_complexe::set_couleur(t_coulRGB p_value) {
    // The composite's own colour is set first; each composite child then passes the value on to
    // its own subtree.
    t_element3D::set_couleur(p_value);
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->set_couleur(p_value);
}

void t_elt3d_complexe::set_couleurAlpha(std::uint8_t p_value) {
    t_element3D::set_couleurAlpha(p_value);
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->set_couleurAlpha(p_value);
}

void t_elt3d_complexe::set_couleurSpec(const t_coul4& p_value) {
    t_element3D::set_couleurSpec(p_value);
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->set_couleurSpec(p_value);
}

void t_elt3d_complexe::set_dessinerCouleurs(bool p_value) {
    t_element3D::set_dessinerCouleurs(p_value);
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->set_dessinerCouleurs(p_value);
}

void t_elt3d_complexe::UpdateCouleur(t_coulRGB p_couleur, std::uint8_t p_alpha, const t_coul4& p_couleurSpec,
                                     bool p_recurse) {
    // The base part always runs, with p_recurse passed through unchanged.
    t_element3D::UpdateCouleur(p_couleur, p_alpha, p_couleurSpec, p_recurse);
    // Without p_recurse only this composite's own colours change and no child is touched.
    if (!p_recurse) return;
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->UpdateCouleur(p_couleur, p_alpha, p_couleurSpec, p_recurse);
}

// ---- Frames and searches ----

bool t_elt3d_complexe::trouve_chgt_repere(std::string_view p_ident, const t_mat44& p_repere,
                                          t_mat44& p_resultat) {
    // The frame is composed before the name test, so a match on this composite yields its own
    // composed frame rather than the parent's.
    const t_mat44 frame = RepereElement(p_repere);
    if (tv::SameTextIgnoringCase(identificateur(), p_ident)) {
        p_resultat = frame;
        return true;
    }
    // Children receive the composed frame, and the first child that reports a match stops the loop
    // with p_resultat already filled in.
    for (t_element3D* e : f_elements)
        if (e != nullptr && e->trouve_chgt_repere(p_ident, frame, p_resultat)) return true;
    // Every level that fails writes the identity, so after a false answer p_resultat always holds
    // the identity.
    p_resultat = mat44_identite;
    return false;
}

bool t_elt3d_complexe::trouve_chgt_repere_elem(const t_element3D* p_elem, const t_mat44& p_repere,
                                               t_mat44& pv_resultat) {
    const t_mat44 frame = RepereElement(p_repere);
    // The match is by pointer identity, not by name, so a copy with the same identifier is not
    // found.
    if (p_elem == this) {
        pv_resultat = frame;
        return true;
    }
    for (t_element3D* e : f_elements)
        if (e != nullptr && e->trouve_chgt_repere_elem(p_elem, frame, pv_resultat)) return true;
    pv_resultat = mat44_identite;
    return false;
}

t_element3D* t_elt3d_complexe::trouve_element_and_level(std::string_view p_ident, bool p_onlyInChildElems,
                                                        int p_currentLevel, int& pv_LevelResult) {
    // The name test ignores case. A hit on this composite reports p_currentLevel; for example, a
    // grandchild found from a call at level 0 reports 2, because each descent adds 1.
    if (tv::SameTextIgnoringCase(identificateur(), p_ident)) {
        pv_LevelResult = p_currentLevel;
        return this;
    }
    for (t_element3D* e : f_elements) {
        if (e == nullptr) continue;
        // p_onlyInChildElems is only forwarded at this level, and pv_LevelResult is written only
        // on a hit.
        if (t_element3D* found =
                e->trouve_element_and_level(p_ident, p_onlyInChildElems, p_currentLevel + 1, pv_LevelResult))
            return found;
    }
    return nullptr;
}

t_element3D* t_elt3d_complexe::trouve_element(std::string_view p_ident, bool p_onlyInChildElems) {
    int level = 0;
    // The search starts at level 0 and the level found is discarded.
    return trouve_element_and_level(p_ident, p_onlyInChildElems, 0, level);
}

void t_elt3d_complexe::trouve_elements_genre(std::string_view p_genre, t_liste_elements_3d& p_liste,
                                             bool p_onlyVisible) {
    // With p_onlyVisible set, a composite that is not drawn skips its entire subtree, including
    // its descendants that are drawn.
    if (HiddenOrFilteredOut(p_onlyVisible)) return;
    // The composite is appended before any of its descendants, so the list comes out in pre-order.
    if (f_genre == p_genre) p_liste.ajouter(this);
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->trouve_elements_genre(p_genre, p_liste, p_onlyVisible);
}

void t_elt3d_complexe::trouve_elements_listeGenre(const t_liste_lignes& p_listeGenre,
                                                  t_liste_elements_3d& p_liste, bool p_onlyVisible) {
    if (HiddenOrFilteredOut(p_onlyVisible)) return;
    // The base part decides whether the composite itself matches before the children are visited.
    t_element3D::trouve_elements_listeGenre(p_listeGenre, p_liste, p_onlyVisible);
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->trouve_elements_listeGenre(p_listeGenre, p_liste, p_onlyVisible);
}

void t_elt3d_complexe::trouve_elements_classe(std::string_view p_classe, t_liste_elements_3d& p_liste,
                                              bool p_onlyVisible) {
    if (HiddenOrFilteredOut(p_onlyVisible)) return;
    t_element3D::trouve_elements_classe(p_classe, p_liste, p_onlyVisible);
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->trouve_elements_classe(p_classe, p_liste, p_onlyVisible);
}

void t_elt3d_complexe::trouve_elements_classe_avec_parent(std::string_view p_classe,
                                                          t_liste_elements_3d& p_liste, bool p_onlyVisible,
                                                          t_element3D* p_parent,
                                                          t_liste_elements_3d& p_listeParents) {
    if (HiddenOrFilteredOut(p_onlyVisible)) return;
    // Only this composite's own test receives the incoming p_parent.
    t_element3D::trouve_elements_classe_avec_parent(p_classe, p_liste, p_onlyVisible, p_parent,
                                                    p_listeParents);
    // Each child receives this composite as its parent.
    for (t_element3D* e : f_elements)
        if (e != nullptr)
            e->trouve_elements_classe_avec_parent(p_classe, p_liste, p_onlyVisible, this, p_listeParents);
}

void t_elt3d_complexe::trouve_elements_visible(bool p_Visible, t_liste_elements_3d& p_liste) {
    // No visibility filter applies here: every child is visited whatever the composite's own
    // visibility, and the base part decides for the composite itself.
    t_element3D::trouve_elements_visible(p_Visible, p_liste);
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->trouve_elements_visible(p_Visible, p_liste);
}

void t_elt3d_complexe::trouve_elements_repere_cplx(t_liste_elements_3d& p_liste, bool p_onlyVisible) {
    // The reference-frame composite class is not part of this system: the
    // walk only passes the search down.
    if (HiddenOrFilteredOut(p_onlyVisible)) return;
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->trouve_elements_repere_cplx(p_liste, p_onlyVisible);
}

void t_elt3d_complexe::trouve_elements_identContientString(std::string_view p_String,
                                                           t_liste_elements_3d& p_liste, bool p_onlyVisible,
                                                           bool p_recherchePlusieursElements,
                                                           bool p_rechercheRecursivePourElementsLocked) {
    if (HiddenOrFilteredOut(p_onlyVisible)) return;
    // The composite's own identifier is tested even when it is locked; the lock only decides the
    // descent below.
    t_element3D::trouve_elements_identContientString(p_String, p_liste, p_onlyVisible,
                                                     p_recherchePlusieursElements,
                                                     p_rechercheRecursivePourElementsLocked);
    // Both conditions are taken once, before the first child is visited.
    const bool descend = (p_recherchePlusieursElements || p_liste.Count() == 0) &&
                         (p_rechercheRecursivePourElementsLocked || !f_locked);
    // When p_recherchePlusieursElements is false and the base part has already added an element,
    // no child is visited. With p_rechercheRecursivePourElementsLocked false, a locked composite
    // is never searched below.
    if (!descend) return;
    for (t_element3D* e : f_elements)
        if (e != nullptr)
            e->trouve_elements_identContientString(p_String, p_liste, p_onlyVisible,
                                                   p_recherchePlusieursElements,
                                                   p_rechercheRecursivePourElementsLocked);
}

t_liste_lignes& t_elt3d_complexe::Liste(t_liste_lignes& p_source, int p_niveau, std::string_view p_carac) {
    // Children are listed one level deeper, and the same list is returned so that calls can be
    // chained.
    t_element3D::Liste(p_source, p_niveau, p_carac);
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->Liste(p_source, p_niveau + 1, p_carac);
    return p_source;
}

// ---- Drawing recursion ----

bool t_elt3d_complexe::PreparerDessin(const t_mat44& p_repere, bool p_aMembre, t_partieDessin p_member,
                                      bool p_loadName, bool p_selection, bool p_selectionLockedElements,
                                      bool p_parentUnlocked, t_mat44& pv_frame,
                                      bool& pv_childrenUnlocked) const {
    // A composite that is not drawn stops the whole drawing pass for its subtree.
    if (!f_aDessiner) return false;
    // When p_aMembre is false the part set is not consulted at all.
    if (p_aMembre && !f_ensemble_a_dessiner.contient(p_member)) return false;
    pv_frame = RepereElement(p_repere);
    // The selection name is loaded before the selection test, so it is loaded even when the method
    // then returns false.
    if (p_loadName) LoadSelectionName(static_cast<std::uint32_t>(f_numero));
    // The element counts as locked when any ancestor on the path is locked or when its own flag is
    // set.
    const bool locked = !p_parentUnlocked || f_locked;
    // In selection mode, a composite that is not selectable stops its subtree. So does a locked
    // one, unless locked elements are selectable.
    if (p_selection && (!f_estSelectionnable || (locked && !p_selectionLockedElements))) return false;
    // For example, with an unlocked parent and f_locked true, locked is true and the children
    // receive false, so the lock holds over the whole subtree.
    pv_childrenUnlocked = !locked;
    return true;
}

void t_elt3d_complexe::glDessiner3d_Mailles(const t_mat44& p_repere, bool p_selection,
                                            bool p_selectionLockedElements, bool p_parentUnlocked,
                                            const t_arrayOfVect3* /*p_ptrCoord*/) {
    t_mat44 frame;
    bool unlocked = false;
    // The mesh pass is gated on DMAILLAGE being in the part set.
    if (!PreparerDessin(p_repere, true, DMAILLAGE, true, p_selection, p_selectionLockedElements,
                        p_parentUnlocked, frame, unlocked))
        return;
    // Children always receive a null coordinate array, so the array given to a composite never
    // reaches its meshes.
    for (t_element3D* e : f_elements)
        if (e != nullptr)
            e->glDessiner3d_Mailles(frame, p_selection, p_selectionLockedElements, unlocked, nullptr);
}

void t_elt3d_complexe::glDessiner3d_Facettes(const t_mat44& p_repere, bool p_selection,
                                             bool p_selectionLockedElements, bool p_parentUnlocked,
                                             bool p_UseTexture, std::int32_t p_TextureMode,
                                             const t_arrayOfVect3* /*p_ptrCoord*/) {
    t_mat44 frame;
    bool unlocked = false;
    // The facet pass is gated on DFACETTE; the texture arguments are passed to the children
    // unchanged.
    if (!PreparerDessin(p_repere, true, DFACETTE, true, p_selection, p_selectionLockedElements,
                        p_parentUnlocked, frame, unlocked))
        return;
    for (t_element3D* e : f_elements)
        if (e != nullptr)
            e->glDessiner3d_Facettes(frame, p_selection, p_selectionLockedElements, unlocked, p_UseTexture,
                                     p_TextureMode, nullptr);
}

void t_elt3d_complexe::glDessiner3d_FacettesFilaire(const t_mat44& p_repere, bool p_selection,
                                                    bool p_selectionLockedElements, bool p_parentUnlocked,
                                                    const t_arrayOfVect3* /*p_ptrCoord*/) {
    t_mat44 frame;
    bool unlocked = false;
    // The wire-facet pass is gated on DFACETTESFILAIRES.
    if (!PreparerDessin(p_repere, true, DFACETTESFILAIRES, true, p_selection, p_selectionLockedElements,
                        p_parentUnlocked, frame, unlocked))
        return;
    for (t_element3D* e : f_elements)
        if (e != nullptr)
            e->glDessiner3d_FacettesFilaire(frame, p_selection, p_selectionLockedElements, unlocked, nullptr);
}

void t_elt3d_complexe::glDessiner3d_Points(const t_mat44& p_repere, bool p_selection,
                                           bool p_selectionLockedElements, bool p_parentUnlocked) {
    t_mat44 frame;
    bool unlocked = false;
    // The point pass is gated on DPOINTS.
    if (!PreparerDessin(p_repere, true, DPOINTS, true, p_selection, p_selectionLockedElements,
                        p_parentUnlocked, frame, unlocked))
        return;
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->glDessiner3d_Points(frame, p_selection, p_selectionLockedElements, unlocked);
}

void t_elt3d_complexe::glDessiner3d_Normales(const t_mat44& p_repere, bool p_selection,
                                             bool p_selectionLockedElements, bool p_parentUnlocked) {
    t_mat44 frame;
    bool unlocked = false;
    // The normals pass is gated on DNORMALE.
    if (!PreparerDessin(p_repere, true, DNORMALE, true, p_selection, p_selectionLockedElements,
                        p_parentUnlocked, frame, unlocked))
        return;
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->glDessiner3d_Normales(frame, p_selection, p_selectionLockedElements, unlocked);
}

void t_elt3d_complexe::glDessiner3d_Shadow(const t_mat44& p_repere, const t_vect3& p_dirShadow,
                                           const t_vect3& p_dirShadowDec) {
    // The shadow pass skips PreparerDessin: it loads no selection name and applies no lock or
    // selection test, only drawing and the DFACETTE part.
    if (!f_aDessiner || !f_ensemble_a_dessiner.contient(DFACETTE)) return;
    const t_mat44 frame = RepereElement(p_repere);
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->glDessiner3d_Shadow(frame, p_dirShadow, p_dirShadowDec);
}

void t_elt3d_complexe::glDessiner3d_IndicesElems(const t_mat44& p_repere, bool p_noeuds, bool p_facettes,
                                                 bool p_selection, bool p_selectionLockedElements,
                                                 bool p_parentUnlocked, std::int32_t p_indiceFont) {
    t_mat44 frame;
    bool unlocked = false;
    // p_aMembre is false here, so indices are drawn whatever the part set holds, and the DMAILLAGE
    // argument has no effect.
    if (!PreparerDessin(p_repere, false, DMAILLAGE, true, p_selection, p_selectionLockedElements,
                        p_parentUnlocked, frame, unlocked))
        return;
    for (t_element3D* e : f_elements)
        if (e != nullptr)
            e->glDessiner3d_IndicesElems(frame, p_noeuds, p_facettes, p_selection, p_selectionLockedElements,
                                         unlocked, p_indiceFont);
}

// ---- DES ----

bool t_elt3d_complexe::GenreExclu(const t_element3D& p_elem, const t_liste_lignes* p_ListeGenreNotSaved) {
    // A null list excludes nothing; otherwise any entry that equals the element's kind, ignoring
    // case, excludes it.
    if (p_ListeGenreNotSaved == nullptr) return false;
    for (const std::string& g : *p_ListeGenreNotSaved)
        if (tv::SameTextIgnoringCase(g, p_elem.genre())) return true;
    return false;
}

void t_elt3d_complexe::Ecrire_DansfichierDes(t_fichierTexteDes& p_file) {
    // Only the children write here; the composite adds no lines of its own.
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->Ecrire_DansfichierDes(p_file);
}

void t_elt3d_complexe::Ecrire_DansStringList(t_liste_lignes& p_StringList, const std::string& p_destPath,
                                             const t_liste_lignes* p_ListeGenreNotSaved,
                                             bool p_SaveOnlyVisibleElements, bool p_includeHiddenMeshes) {
    // Exclusion is tested before anything is written, so an excluded composite drops its whole
    // subtree from the save.
    if (GenreExclu(*this, p_ListeGenreNotSaved)) return;
    // When only visible elements are saved, a composite that is not drawn also drops its whole
    // subtree.
    if (p_SaveOnlyVisibleElements && !f_aDessiner) return;
    // The four steps are virtual, so a derived composite can replace any one of them while keeping
    // the order of brace, content, children and brace.
    Ecrire_DebutDansStringList(p_StringList, p_includeHiddenMeshes);
    Ecrire_ContenuDansStringList(p_StringList, p_destPath, p_ListeGenreNotSaved, p_SaveOnlyVisibleElements,
                                 p_includeHiddenMeshes);
    Ecrire_ElementsDansStringList(p_StringList, p_destPath, p_ListeGenreNotSaved, p_SaveOnlyVisibleElements,
                                  p_includeHiddenMeshes);
    Ecrire_FinDansStringList(p_StringList, p_includeHiddenMeshes);
}

void t_elt3d_complexe::Ecrire_DebutDansStringList(t_liste_lignes& p_StringList,
                                                  bool /*p_includeHiddenMeshes*/) {
    p_StringList.push_back("{");
}

void t_elt3d_complexe::Ecrire_ContenuDansStringList(t_liste_lignes& p_StringList,
                                                    const std::string& p_destPath,
                                                    const t_liste_lignes* p_ListeGenreNotSaved,
                                                    bool p_SaveOnlyVisibleElements,
                                                    bool p_includeHiddenMeshes) {
    // The base element's lines are written inside the braces, right after the opening brace.
    t_element3D::Ecrire_DansStringList(p_StringList, p_destPath, p_ListeGenreNotSaved,
                                       p_SaveOnlyVisibleElements, p_includeHiddenMeshes);
    // Each flag line is written only when its flag differs from the default (f_locked false,
    // f_DisplayAllChildElems true).
    if (f_locked) p_StringList.push_back("locked=1");
    if (!f_DisplayAllChildElems) p_StringList.push_back("DisplayAllChildElems=0");
}

void t_elt3d_complexe::Ecrire_ElementsDansStringList(t_liste_lignes& p_StringList,
                                                     const std::string& p_destPath,
                                                     const t_liste_lignes* p_ListeGenreNotSaved,
                                                     bool p_SaveOnlyVisibleElements,
                                                     bool p_includeHiddenMeshes) {
    const int n = f_elements.Count();
    for (int i = 0; i < n; ++i) {
        t_element3D* e = f_elements.get_element(i);
        // A child's kind is tested here as well as inside its own save, so an excluded child also
        // leaves no blank separator line.
        if (e == nullptr || GenreExclu(*e, p_ListeGenreNotSaved)) continue;
        if (!e->aDessiner() && p_SaveOnlyVisibleElements) continue;
        // A child whose pElt is not visible is skipped only when f_SaveAlsoHiddenChildElems is
        // false; a child with a null pElt is never skipped by this test.
        if (!f_SaveAlsoHiddenChildElems && e->pElt() != nullptr && !e->pElt()->visible) continue;
        e->Ecrire_DansStringList(p_StringList, p_destPath, p_ListeGenreNotSaved, p_SaveOnlyVisibleElements,
                                 p_includeHiddenMeshes);
        // The separator test uses the index, not the last child actually written. With n = 3 and
        // child 2 skipped, a blank line is left after child 1.
        if (i != n - 1) p_StringList.emplace_back();
    }
}

void t_elt3d_complexe::Ecrire_FinDansStringList(t_liste_lignes& p_StringList,
                                                bool /*p_includeHiddenMeshes*/) {
    p_StringList.push_back("}");
}

void t_elt3d_complexe::setListeObjRigDeforme(t_elt3d_complexe* p_ListeObjRigDeforme,
                                             const t_liste_PointsAndQuats* p_FSIPointsAndQuats_DockTuneResult,
                                             const t_mat44& p_MatMiseEnPlaceCST,
                                             std::int32_t p_modelTypeRigDeforme) {
    // The base part runs first, then each child receives the same arguments unchanged, with no
    // frame composed.
    t_element3D::setListeObjRigDeforme(p_ListeObjRigDeforme, p_FSIPointsAndQuats_DockTuneResult,
                                       p_MatMiseEnPlaceCST, p_modelTypeRigDeforme);
    for (t_element3D* e : f_elements)
        if (e != nullptr)
            e->setListeObjRigDeforme(p_ListeObjRigDeforme, p_FSIPointsAndQuats_DockTuneResult,
                                     p_MatMiseEnPlaceCST, p_modelTypeRigDeforme);
}

void t_elt3d_complexe::LisserNormalesFacettes(float p_seuilAngulaireDetectionCoinRad) {
    // The same angular threshold applies to the composite's own facets and to every child.
    t_element3D::LisserNormalesFacettes(p_seuilAngulaireDetectionCoinRad);
    for (t_element3D* e : f_elements)
        if (e != nullptr) e->LisserNormalesFacettes(p_seuilAngulaireDetectionCoinRad);
}

// The composite itself adds nothing to the structural-model walk; derived composites override this
// method to add their part.
void t_elt3d_complexe::CompleterListeElementCSTFileLocal(const t_mat44&, const t_mat44&, t_SuiviModelFile*,
                                                         t_elt3d_complexe*, bool, t_liste_elements_3d*, bool,
                                                         bool, t_liste_lignes*, t_elt3d_complexe*,
                                                         t_element3D*) {}
