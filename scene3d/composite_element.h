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

class t_liste_indice;
class t_3dFilaire;
struct t_projectionTexture;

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

    // ---- Scene maintenance ----
    // Gives every mesh below (composites pass it on) a copy of the record.
    void SetProjectionTexture(const t_projectionTexture& p_projTex);
    // Appends the elements of the tree that carry a texture.
    void FillListeElemsWithTexture(t_liste_elements_3d& p_listeElemsWithTexture);
    // The path of indices from this composite down to p_elem (inserted at
    // the front of p_pos, which is not emptied first); false when absent.
    bool GetPositionElem(const t_element3D* p_elem, t_liste_indice& p_pos) const;
    // The element at a path; null for an empty path, an index outside a
    // list or a path that continues below a non-composite element.
    t_element3D* GetElemAtPos(const t_liste_indice& p_pos) const;
    // Deletions by criterion: a removed child is freed; composite children
    // that stay are cleaned recursively. True when anything was removed.
    bool DeleteElemsExcludedFromTrimmingPreProcess();
    bool DeleteElemsOfGenre(const t_liste_lignes& p_listeGenreElemsToDelete);
    bool DeleteElemsOfGenreAndNotInListe(const std::string& p_genre, const t_liste_elements_3d& p_liste);
    // Removes composite children left without children; never a mesh.
    bool DeleteEmptyRefs();
    bool DeleteHiddenElems();
    // Pads the children with null entries up to p_indice, then stores the
    // element there (set_element: a child already there is freed).
    int ajouter_element_at_indice(t_element3D* p_element, int p_indice);
    // Clears the names of this composite and of the composites below.
    void ResetIdentificateurRecurse();
    // The depth offset of the direct mesh children.
    void SetZOffset(float p_val);
    // 1 for the composite plus, per child, its own count when it is a
    // composite, else 1.
    int NbElemsRecurse() const;

    // ---- Overrides ----
    void set_UseTransparency(bool p_value) override;
    void set_Draw3dOutline(bool p_value) override;
    void add_meshType(std::uint32_t Value) override;
    // Child i gets Value x (1 + 0.75 i).
    void set_layoutOffset(float Value) override;
    void SetMatiere(const t_coul4& p_ambient, const t_coul4& p_diffuse, const t_coul4& p_specular,
                    const t_coul4& p_emission) override;
    void invalider3D() override;
    void Recalculer3D() override;
    void Recalculer3DSiNecessaire() override;
    // Visible only when p_elem and every composite on its path are shown.
    bool IsElementVisible(const t_element3D* p_elem) const override;
    void reassigne_scene(t_element3D* p_scene) override;
    void reassigne_elementsAnnexes(t_element3D* p_elementsAnnexes) override;
    void ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) override;
    void ScaleElemVect3(const t_vect3& p_facteur, bool p_scaleIntPts, bool p_scalePosition,
                        bool& pv_res) override;
    // Counts: a hidden composite adds nothing for its subtree.
    void NbNoeuds(std::int32_t& p_value) override;
    void NbFacettes(std::int32_t& p_value) override;
    void NbFacettesFilaires(std::int32_t& p_value) override;
    void NbMailles(std::int32_t& p_value) override;
    void GetRefElementDependants(t_liste_lignes& p_liste_refs, bool p_recurse, bool p_onlyIfVisible,
                                 t_liste_lignes* p_liste_nomElemsCorresp) override;
    void GetRefInterneElementDependants(t_liste_lignes& p_liste_refsInternes, bool p_recurse,
                                        bool p_onlyIfVisible) override;
    // Its own references, then (unless locked) every child's.
    void MAJElementDependant(const std::string& p_NouveauNom, t_element3D* p_elem,
                             t_liste_lignes* p_listeNomAncInduitIni,
                             t_liste_lignes* p_listeNomAncInduitModif) override;
    void RemplacerNomElementDependant(const std::string& p_ancienNom, const std::string& p_NouveauNom,
                                      t_liste_lignes* p_listeNomAncInduitIni,
                                      t_liste_lignes* p_listeNomAncInduitModif) override;
    void RemplacerRefElementDependant(const std::string& p_OldRef, const std::string& p_OldRefInterne,
                                      const std::string& p_NewRef,
                                      const std::string& p_NewRRefInterne) override;
    void CheckNomsEnDouble(t_element3D* p_sceneSource, t_element3D* p_sceneCible) override;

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
    void glDessiner3d_Tout(const t_mat44& p_repere, bool p_selection, bool p_selectionLockedElements,
                           t_ensemble_a_dessiner p_ensembleADessiner, bool p_dessinFilaire,
                           bool p_DessinNormales, bool p_DessinVolume, bool p_DessinMailles,
                           bool p_DessinPoints, bool p_parentUnlocked, bool p_UseTexture,
                           std::int32_t p_TextureMode) override;
    void glSetupBuffer(t_BOpenGLColorShaderProgram& p_shaderProgram, const t_mat44& p_repere,
                       t_ensemble_a_dessiner p_ensembleADessiner, bool p_dessinFilaire, bool p_DessinNormales,
                       bool p_DessinVolume, bool p_DessinMailles, bool p_DessinPoints, bool p_DessinTextures,
                       bool p_aRendreSurTexture, std::int32_t p_idTextureCourante,
                       const t_RenduSurTexture& p_infosPourRenduSurTexture) override;
    // Only the children's output, without braces or lines of its own.
    void Ecrire_DansfichierDes(t_fichierTexteDes& p_file) override;
    void Ecrire_DansStringList(t_liste_lignes& p_StringList, const std::string& p_destPath,
                               const t_liste_lignes* p_ListeGenreNotSaved, bool p_SaveOnlyVisibleElements,
                               bool p_includeHiddenMeshes) override;
    // Children only; with p_parent the R12 header (extents at -100 and 100)
    // and footer around them.
    void EcrireDXF3D(tv::Stream& p_stream, bool p_parent, const t_mat44& p_repere = mat44_identite) override;
    void AjouterTexteDXF3D(std::vector<std::string>& p_pieces, const t_mat44& p_repere) override;
    // Nothing of an element that is not exportable.
    void EcrireDAT3D(tv::Stream& p_stream, bool p_parent, const t_mat44& p_repere = mat44_identite) override;
    void EcrireIGS3D(tv::Stream& p_stream, bool p_parent, t_liste_polygone_3d& p_listeCourbes,
                     const std::string& p_nom, const t_mat44& p_repere = mat44_identite) override;
    void CompleterListeElementDXF2005(const t_mat44& p_repere, t_blocDxf2005& p_liste,
                                      bool p_onlyVisibleElems, bool p_doubleFacettes) override;
    bool CompleterListeElementCSTFile(const t_mat44& p_repere, const t_mat44& p_repereRoot,
                                      t_SuiviModelFile* p_SuiviModel, t_elt3d_complexe* p_CurrentListeObj,
                                      bool p_forTrimmingPreProcess,
                                      t_liste_elements_3d* p_listeElemsToExclude, bool p_forceExport,
                                      bool p_recurse, t_liste_lignes* p_listeElemsAlreadyExported,
                                      t_elt3d_complexe* p_root, t_element3D* p_singleElemToExport,
                                      t_elt3d_complexe* p_ListeObjResultDockTune, bool p_ForIQ) override;
    bool trouve_chgt_repere_elem(const t_element3D* p_elem, const t_mat44& p_repere,
                                 t_mat44& pv_resultat) override;
    void setListeObjRigDeforme(t_elt3d_complexe* p_ListeObjRigDeforme,
                               const t_liste_PointsAndQuats* p_FSIPointsAndQuats_DockTuneResult,
                               const t_mat44& p_MatMiseEnPlaceCST,
                               std::int32_t p_modelTypeRigDeforme) override;
    void LisserNormalesFacettes(float p_seuilAngulaireDetectionCoinRad) override;
    void set_vecteur_eclatement(const t_vect3& p_vect) override;
    void set_LayerEclatement(std::uint8_t p_value) override;
    // Explodes every child with the composed frame.
    void Eclater(const t_mat44& p_repere, t_elt3d_complexe* p_otherElements,
                 const TFunctionVect3Parameter& p_FuncFindNormale, float p_PasEclatement) override;
    // Appends this composite and the elements below selected by visibility:
    // 0 hidden, 1 visible, any other value all.
    void FillListeElementsEclates(t_liste_elements_3d& p_listeElems, std::int32_t p_visibleStatus);
    void FusionnerDans3DFilaire(const t_mat44& p_repere, t_3dFilaire& p_3DFilaireDest,
                                bool p_onlyVisibleElems) override;
    void FillListePoints(t_liste_vect3& p_listePoints, const t_mat44& p_repere,
                         bool p_onlyVisibleElements) override;
    void FillListePoly(t_liste_polygone_3d& p_listePoly, t_liste_Color* p_liste_couleurs,
                       const t_mat44& p_repere, bool p_onlyVisibleElements) override;
    // Mass-weighted barycentre of the children (a hidden composite weighs 0).
    void CalculeMasseEtBarycentre(const t_mat44& p_repere, std::int32_t p_IncludeMode,
                                  t_elt3d_complexe* p_root, float& pv_MasseKG,
                                  t_vect3& pv_BaryCentre) override;
    // Ray against the meshes of the tree (facets only, perspective, margin
    // 0.005), frames composed down the tree from p_rep; hits behind the eye
    // are ignored. Nearest mode keeps the nearest hit; otherwise the mesh
    // already in pv_3dfilaireOut is tried first, then the first mesh hit.
    bool intersection3dCplx(const t_vect3& p_A, const t_vect3& p_dir, t_vect3& pv_resIntersection,
                            t_3dFilaire*& pv_3dfilaireOut, bool p_findInterSectionPlusProcheA,
                            bool p_takePositionAndRotationIntoAccount, const t_mat44& p_rep);
    void FillIntersectionAvecDroite(const t_mat44& p_repere, const t_vect3& p_PtDroite,
                                    const t_vect3& p_VecDroite, bool p_selectionLockedElements,
                                    bool p_parentUnlocked, t_liste_elements_3d& p_listeElemsAvecIntersection,
                                    t_liste_vect3& p_listeIntersections,
                                    t_liste_reels& p_listeDistIntersectionsPtDroite, float p_epsilon,
                                    bool p_modeOrtho, float p_marge, bool p_useClipPlans,
                                    float p_NearClipPlan, float p_FarClipPlan, bool p_DessinFilaire,
                                    bool p_DessinVolume, bool p_DessinPoints, bool p_DessinMailles,
                                    bool p_DessinNormales) override;
    void FillIntersectionAvecConeBaseRect(
        const t_mat44& p_repere, const t_vect3& p_MousePos3dA, const t_vect3& p_NormPlanA,
        const t_vect3& p_MousePos3dB, const t_vect3& p_NormPlanB, const t_vect3& p_MousePos3dC,
        const t_vect3& p_NormPlanC, const t_vect3& p_MousePos3dD, const t_vect3& p_NormPlanD,
        bool p_selectionLockedElements, bool p_parentUnlocked,
        t_liste_elements_3d& p_listeElemsAvecIntersection, bool p_modeOrtho, bool p_useClipPlans,
        float p_NearClipPlan, float p_FarClipPlan, bool p_DessinFilaire, bool p_DessinVolume,
        bool p_DessinPoints, bool p_DessinMailles, bool p_DessinNormales,
        float p_averageDiscretisationDistance, std::int32_t& pv_DebugCount) override;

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
    bool HiddenOrFilteredOut(bool p_onlyVisible) const { return p_onlyVisible && !f_aDessiner; }
    // Removes (and frees) the children the test selects, cleaning kept
    // composite children with the same rule.
    template <class Test>
    bool DeleteChildren(const Test& p_toDelete);
    // Drawing recursion steps 1 to 3: false when nothing is drawn below;
    // otherwise the frame and the lock state for the children.
    bool PreparerDessin(const t_mat44& p_repere, bool p_aMembre, t_partieDessin p_member, bool p_loadName,
                        bool p_selection, bool p_selectionLockedElements, bool p_parentUnlocked,
                        t_mat44& pv_frame, bool& pv_childrenUnlocked) const;

    t_liste_elements_3d f_elements;
    bool f_locked = false;
    bool f_enableSelectIfLocked = false;
    bool f_DisplayAllChildElems = true;
    bool f_SaveAlsoHiddenChildElems = true;
};
