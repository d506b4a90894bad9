#pragma once
// t_elt3d_complexe, the element that holds other elements: scenes, groups
// and the structural-model tree are composites. It owns its children, passes
// every recursive operation down the tree with the frame composed so far
// (parent frame x placement, or the identity when globally placed), can be
// locked against picking, and writes its DES block as a braced group of its
// children's blocks. Null child entries are skipped by every walk.

#include <memory>
#include <string>
#include <string_view>

#include "scene3d/element3d.h"
#include "scene3d/element_lists.h"

class t_elt3d_complexe : public t_element3D {
public:
    t_elt3d_complexe() = default;
    ~t_elt3d_complexe() override = default;

    std::string_view ClassName() const override { return "t_elt3d_complexe"; }

    // ---- Children ----
    t_liste_elements_3d& elements() { return f_elements; }
    const t_liste_elements_3d& elements() const { return f_elements; }
    // Appends a child (ownership passes) and answers its index.
    int ajouter_element(t_element3D* p_element);
    // Inserts before the index (appends on an empty list).
    void inserer_element(int p_indice, t_element3D* p_element);
    // Remove a child without freeing it; nothing for an absent element or an
    // index outside the list.
    void retirer_element(const t_element3D* p_element);
    void retirer_element_at_indice(int p_indice);
    // The composite of the tree below this one that directly holds
    // p_element (by identity); null for the composite itself or an element
    // outside the tree.
    t_elt3d_complexe* parent_element(const t_element3D* p_element);
    // Removes p_element from the composite that holds it, without freeing it.
    void retirer_element_global(const t_element3D* p_element);

    // ---- Flags ----
    bool locked() const { return f_locked; }
    void set_locked(bool p_value) { f_locked = p_value; }
    bool enableSelectIfLocked() const { return f_enableSelectIfLocked; }
    void set_enableSelectIfLocked(bool p_value) { f_enableSelectIfLocked = p_value; }
    bool DisplayAllChildElems() const { return f_DisplayAllChildElems; }
    void set_DisplayAllChildElems(bool p_value) { f_DisplayAllChildElems = p_value; }
    bool SaveAlsoHiddenChildElems() const { return f_SaveAlsoHiddenChildElems; }
    void set_SaveAlsoHiddenChildElems(bool p_value) { f_SaveAlsoHiddenChildElems = p_value; }

    // ---- Overrides ----
    void set_couleur(t_coulRGB p_value) override;
    void set_couleurAlpha(std::uint8_t p_value) override;
    void set_couleurSpec(const t_coul4& p_value) override;
    void set_dessinerCouleurs(bool p_value) override;
    bool trouve_chgt_repere(std::string_view p_ident, const t_mat44& p_repere, t_mat44& p_resultat) override;
    // The composite's own kind is compared case-sensitively (its leaves
    // compare without regard to case): kept as the product does it.
    void trouve_elements_genre(std::string_view p_genre, t_liste_elements_3d& p_liste,
                               bool p_onlyVisible) override;
    void trouve_elements_listeGenre(const t_liste_lignes& p_listeGenre, t_liste_elements_3d& p_liste,
                                    bool p_onlyVisible) override;
    void trouve_elements_classe(std::string_view p_classe, t_liste_elements_3d& p_liste,
                                bool p_onlyVisible) override;
    void trouve_elements_classe_avec_parent(std::string_view p_classe, t_liste_elements_3d& p_liste,
                                            bool p_onlyVisible, t_element3D* p_parent,
                                            t_liste_elements_3d& p_listeParents) override;
    void trouve_elements_visible(bool p_Visible, t_liste_elements_3d& p_liste) override;
    void trouve_elements_repere_cplx(t_liste_elements_3d& p_liste, bool p_onlyVisible) override;
    void trouve_elements_identContientString(std::string_view p_String, t_liste_elements_3d& p_liste,
                                             bool p_onlyVisible, bool p_recherchePlusieursElements,
                                             bool p_rechercheRecursivePourElementsLocked) override;
    t_liste_lignes& Liste(t_liste_lignes& p_source, int p_niveau, std::string_view p_carac) override;
    t_element3D* trouve_element_and_level(std::string_view p_ident, bool p_onlyInChildElems,
                                          int p_currentLevel, int& pv_LevelResult) override;
    t_element3D* trouve_element(std::string_view p_ident, bool p_onlyInChildElems) override;
    std::unique_ptr<t_element3D> get_copy() const override;
    void UpdateCouleur(t_coulRGB p_couleur, std::uint8_t p_alpha, const t_coul4& p_couleurSpec,
                       bool p_recurse) override;
    void glDessiner3d_Mailles(const t_mat44& p_repere, bool p_selection, bool p_selectionLockedElements,
                              bool p_parentUnlocked,
                              const t_arrayOfVect3* p_ptrCoordNoeudsDansRepereGlobal) override;
    void glDessiner3d_Facettes(const t_mat44& p_repere, bool p_selection, bool p_selectionLockedElements,
                               bool p_parentUnlocked, bool p_UseTexture, std::int32_t p_TextureMode,
                               const t_arrayOfVect3* p_ptrCoordNoeudsDansRepereGlobal) override;
    void glDessiner3d_FacettesFilaire(const t_mat44& p_repere, bool p_selection,
                                      bool p_selectionLockedElements, bool p_parentUnlocked,
                                      const t_arrayOfVect3* p_ptrCoordNoeudsDansRepereGlobal) override;
    void glDessiner3d_Points(const t_mat44& p_repere, bool p_selection, bool p_selectionLockedElements,
                             bool p_parentUnlocked) override;
    void glDessiner3d_Normales(const t_mat44& p_repere, bool p_selection, bool p_selectionLockedElements,
                               bool p_parentUnlocked) override;
    void glDessiner3d_Shadow(const t_mat44& p_repere, const t_vect3& p_dirShadow,
                             const t_vect3& p_dirShadowDec) override;
    void glDessiner3d_IndicesElems(const t_mat44& p_repere, bool p_noeuds, bool p_facettes, bool p_selection,
                                   bool p_selectionLockedElements, bool p_parentUnlocked,
                                   std::int32_t p_indiceFont) override;
    // Only the children's output, without braces or lines of its own.
    void Ecrire_DansfichierDes(t_fichierTexteDes& p_fichier) override;
    void Ecrire_DansStringList(t_liste_lignes& p_StringList, const std::string& p_destPath,
                               const t_liste_lignes* p_ListeGenreNotSaved, bool p_SaveOnlyVisibleElements,
                               bool p_includeHiddenMeshes) override;
    void EcrireDXF3D(tv::Stream& p_stream, bool p_parent) override;
    bool trouve_chgt_repere_elem(const t_element3D* p_elem, const t_mat44& p_repere,
                                 t_mat44& pv_resultat) override;
    void setListeObjRigDeforme(t_elt3d_complexe* p_ListeObjRigDeforme,
                               const t_liste_PointsAndQuats* p_FSIPointsAndQuats_DockTuneResult,
                               const t_mat44& p_MatMiseEnPlaceCST,
                               std::int32_t p_modelTypeRigDeforme) override;
    void LisserNormalesFacettes(float p_seuilAngulaireDetectionCoinRad) override;

    // ---- DES block steps (new virtual operations) ----
    virtual void Ecrire_DebutDansStringList(t_liste_lignes& p_StringList, bool p_includeHiddenMeshes);
    virtual void Ecrire_ContenuDansStringList(t_liste_lignes& p_StringList, const std::string& p_destPath,
                                              const t_liste_lignes* p_ListeGenreNotSaved,
                                              bool p_SaveOnlyVisibleElements, bool p_includeHiddenMeshes);
    virtual void Ecrire_ElementsDansStringList(t_liste_lignes& p_StringList, const std::string& p_destPath,
                                               const t_liste_lignes* p_ListeGenreNotSaved,
                                               bool p_SaveOnlyVisibleElements, bool p_includeHiddenMeshes);
    virtual void Ecrire_FinDansStringList(t_liste_lignes& p_StringList, bool p_includeHiddenMeshes);
    // Hook of derived composites in the structural-model walk; nothing here.
    virtual void CompleterListeElementCSTFileLocal(
        const t_mat44& p_repere, const t_mat44& p_repereRoot, t_SuiviModelFile* p_SuiviModel,
        t_elt3d_complexe* p_CurrentListeObj, bool p_forTrimmingPreProcess,
        t_liste_elements_3d* p_listeElemsToExclude, bool p_forceExport, bool p_recurse,
        t_liste_lignes* p_listeElemsAlreadyExported, t_elt3d_complexe* p_root,
        t_element3D* p_singleElemToExport);

protected:
    // copie: the base copy, a deep copy of the children and the four flags.
    t_elt3d_complexe(const t_elt3d_complexe& p_elt);

    // Whether the element is filtered out by kind (p_ListeGenreNotSaved holds
    // its kind text, without regard to case).
    static bool GenreExclu(const t_element3D& p_elem, const t_liste_lignes* p_ListeGenreNotSaved);
    bool CacheEtFiltre(bool p_onlyVisible) const { return p_onlyVisible && !f_aDessiner; }
    // Drawing recursion steps 1 to 3: false when nothing is drawn below;
    // otherwise the frame and the lock state for the children.
    bool PreparerDessin(const t_mat44& p_repere, bool p_aMembre, t_partieDessin p_membre, bool p_chargerNom,
                        bool p_selection, bool p_selectionLockedElements, bool p_parentUnlocked,
                        t_mat44& pv_repere, bool& pv_enfantsUnlocked) const;

    t_liste_elements_3d f_elements;
    bool f_locked = false;
    bool f_enableSelectIfLocked = false;
    bool f_DisplayAllChildElems = true;
    bool f_SaveAlsoHiddenChildElems = true;
};
