#pragma once
// t_element3D, the root class of the 3D scene model. Every object of a scene
// (meshes, composites, rig members, structural entities) is one: it carries
// its placement in the parent's frame, name, kind, colours and material,
// display, selection and export flags, and the table of virtual operations
// through which scenes are searched, drawn, written and maintained without
// knowing the concrete class.
//
// Ownership: an element belongs to the composite or list that holds it.
// scene, elementsAnnexes and the resource lists are references to objects
// owned elsewhere.
//
// Abstract operations are not pure virtual (classes that leave some of them
// out are still created); their base bodies raise EAbstractError.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text_streams.h"
#include "foundation/value_types.h"
#include "geometry/cadre.h"
#include "scene3d/des_vocabulary.h"

namespace tv {
class Stream;
}
class t_liste_vect3;
class t_liste_reels;
class t_liste_Color;
class t_liste_polygone_3d;
class t_liste_PointsAndQuats;
class t_blocDxf2005;

class t_element3D;
class t_elt3d_complexe;
class t_3dFilaire;
class t_liste_elements_3d;
class t_fichierTexteDes;
// The colour shader renderer of the OpenGL drawing (filled by glSetupBuffer).
class t_BOpenGLColorShaderProgram;
// The build-tracking object of a structural-model build (rig subsystem);
// passed on only, never opened here.
class t_SuiviModelFile;

// Parts of an element that are drawn (a one-byte set).
enum t_partieDessin : std::uint8_t { DMAILLAGE = 0, DFACETTE, DFACETTESFILAIRES, DPOINTS, DNORMALE };

struct t_ensemble_a_dessiner {
    std::uint8_t bits = 0x1F;  // all five parts

    static constexpr t_ensemble_a_dessiner vide() { return {0}; }
    constexpr bool contient(t_partieDessin p) const { return (bits >> p) & 1u; }
    constexpr void inclure(t_partieDessin p) { bits = static_cast<std::uint8_t>(bits | (1u << p)); }
    constexpr void exclure(t_partieDessin p) { bits = static_cast<std::uint8_t>(bits & ~(1u << p)); }
    friend bool operator==(const t_ensemble_a_dessiner&, const t_ensemble_a_dessiner&) = default;
};

// Reference plane and frame used when an element is drawn into a texture.
struct t_RenduSurTexture {
    t_vect3 f_PlanRef_U{};
    t_vect3 f_PlanRef_V{};
    t_vect3 f_PlanRef_Norm{};
    t_vect3 f_PlanRef_Origine{};
    t_cadre f_cadre{};
};

// Zone numbers an element reports (an empty array in the base).
using t_infosZones = std::vector<std::int32_t>;

// Answers, for a node in the mesh's own coordinates, the direction in which
// an explode pushes it (normally a unit normal).
using TFunctionVect3Parameter = std::function<t_vect3(const t_vect3& pVect3)>;

// Mesh-kind bits carried by elements and vertices (tested by the shaders).
inline constexpr std::uint32_t k_Voile = 1;
inline constexpr std::uint32_t k_Panneau = 2;
inline constexpr std::uint32_t k_Latte = 4;
inline constexpr std::uint32_t k_Patch = 8;
inline constexpr std::uint32_t k_PatchCouture = 16;

// Flag helpers used with MeshType.
inline constexpr bool HasFlags(std::uint32_t a, std::uint32_t b) {
    return (a & b) != 0;
}
inline constexpr std::uint32_t AddFlags(std::uint32_t a, std::uint32_t b) {
    return a | b;
}

// The immediate-mode selection name (glLoadName in the OpenGL drawing): the
// drawing target installs its loader; without one, names go nowhere.
using t_chargeurNomSelection = void (*)(std::uint32_t p_nom);
void SetChargeurNomSelection(t_chargeurNomSelection p_loader);
void LoadSelectionName(std::uint32_t p_nom);

class t_element3D {
public:
    t_element3D() = default;
    virtual ~t_element3D() = default;
    t_element3D& operator=(const t_element3D&) = delete;

    // The exact class name, for the class searches (each class answers its own).
    virtual std::string_view ClassName() const { return "t_element3D"; }

    // Copies every property of p_source (texts as copies; scene,
    // elementsAnnexes and the resource lists as shared references). The
    // parameter record is not copied: classes that own one copy it.
    void TransfererFrom(const t_element3D& p_source);

    // The keyword of the element's kind in a keyword set.
    std::string GenreStr(t_BELanguage p_lang) const { return StrGenreElt(f_GenreElt, p_lang); }

    // Opens (creates or truncates) a DES text file and writes "{"; closing
    // writes "}" and puts the file in place (tv::FileWriteError on failure).
    static void Ouvrir_FichierDes(const std::string& p_nomFichier, t_fichierTexteDes& p_file);
    static void Fermer_FichierDes(t_fichierTexteDes& p_file);

    // Material from the plain colour: ambient = diffuse = colour / 255 with
    // the opacity, specular = couleurSpec, emission 0; through SetMatiere
    // when p_recurse, else SetMatiereNonRecurse.
    void UpdateMatiere(bool p_recurse);
    // False when hidden; otherwise the scene root's answer for this element
    // (true without a scene).
    bool IsVisibleRecurse() const;
    // The first element the references resolve to (null when the first
    // reference is unresolved or there is none).
    void GetPremierElementDependant(t_element3D*& p_elem);

    // Exports, before this element, the elements it depends on that are not
    // exported yet (each through a walk of p_root with it as the single
    // element).
    void CompleterListeElementCSTFileElemDependant(
        const t_mat44& p_repereRoot, t_SuiviModelFile* p_SuiviModel, t_elt3d_complexe* p_CurrentListeObj,
        bool p_forTrimmingPreProcess, t_liste_elements_3d* p_listeElemsToExclude, bool p_forceExport,
        t_liste_lignes* p_listeElemsAlreadyExported, t_elt3d_complexe* p_root,
        t_elt3d_complexe* p_ListeObjResultDockTune, bool p_ForIQ);

    // ---- Properties ----
    t_element3D* scene() const { return f_scene; }
    t_element3D* elementsAnnexes() const { return f_elementsAnnexes; }
    const t_mat44& position() const { return f_position; }
    void set_position(const t_mat44& p_value) { f_position = p_value; }
    std::int32_t numero() const { return f_numero; }
    void set_numero(std::int32_t p_value) { f_numero = p_value; }
    void set_identificateur(const std::string& p_value) { f_identificateur = p_value; }
    const std::string& code() const { return f_code; }
    void set_code(const std::string& p_value) { f_code = p_value; }
    const std::string& genre() const { return f_genre; }
    void set_genre(const std::string& p_value) { f_genre = p_value; }
    t_genreElt GenreElt() const { return f_GenreElt; }
    void set_GenreElt(t_genreElt p_value) { f_GenreElt = p_value; }
    t_coulRGB couleur() const { return f_couleur; }
    std::uint8_t couleurAlpha() const { return f_couleurAlpha; }
    const t_coul4& couleurSpec() const { return f_couleurSpec; }
    bool useLighting() const { return f_useLighting; }
    const t_coul4& CouleurAmbiante() const { return f_CouleurAmbiante; }
    const t_coul4& CouleurDiffuse() const { return f_CouleurDiffuse; }
    const t_coul4& CouleurSpeculaire() const { return f_CouleurSpeculaire; }
    const t_coul4& CouleurEmission() const { return f_CouleurEmission; }
    void set_CouleurAmbiante(const t_coul4& p_value) { f_CouleurAmbiante = p_value; }
    void set_CouleurDiffuse(const t_coul4& p_value) { f_CouleurDiffuse = p_value; }
    void set_CouleurSpeculaire(const t_coul4& p_value) { f_CouleurSpeculaire = p_value; }
    void set_CouleurEmission(const t_coul4& p_value) { f_CouleurEmission = p_value; }
    const t_vect3& centre_local() const { return f_centre_local; }
    void set_centre_local(const t_vect3& p_value) { f_centre_local = p_value; }
    float rayon_Englobant() const { return f_rayon_Englobant; }
    void set_rayon_Englobant(float p_value) { f_rayon_Englobant = p_value; }
    bool dessinerCouleurs() const { return f_dessinerCouleurs; }
    bool aDessiner() const { return f_aDessiner; }
    void set_aDessiner(bool p_value) { f_aDessiner = p_value; }
    t_ensemble_a_dessiner ensemble_a_dessiner() const { return f_ensemble_a_dessiner; }
    void set_ensemble_a_dessiner(t_ensemble_a_dessiner p_value) { f_ensemble_a_dessiner = p_value; }
    const t_vect3& vecteur_eclatement() const { return f_vecteur_eclatement; }
    bool exportable() const { return f_exportable; }
    void set_exportable(bool p_value) { f_exportable = p_value; }
    bool UseTransparency() const { return f_UseTransparency; }
    bool Draw3dOutline() const { return f_Draw3dOutline; }
    bool aRendreSurTexture() const { return f_aRendreSurTexture; }
    void set_aRendreSurTexture(bool p_value) { f_aRendreSurTexture = p_value; }
    const std::string& IdentificateurDeVoile() const { return f_IdentificateurDeVoile; }
    void set_IdentificateurDeVoile(const std::string& p_value) { f_IdentificateurDeVoile = p_value; }
    std::uint32_t MeshType() const { return f_MeshType; }
    float LayoutOffset() const { return f_LayoutOffset; }
    const t_RenduSurTexture& InfosPourRenduSurTexture() const { return f_InfosPourRenduSurTexture; }
    void SetInfosPourRenduSurTexture(const t_RenduSurTexture& p_value) {
        f_InfosPourRenduSurTexture = p_value;
    }
    bool estSelectionnable() const { return f_estSelectionnable; }
    void set_estSelectionnable(bool p_value) { f_estSelectionnable = p_value; }
    bool DessinGroupe() const { return f_DessinGroupe; }
    void set_DessinGroupe(bool p_value) { f_DessinGroupe = p_value; }
    std::int8_t DessinGroupeIsElemSecondaire() const { return f_DessinGroupeIsElemSecondaire; }
    void set_DessinGroupeIsElemSecondaire(std::int8_t p_value) { f_DessinGroupeIsElemSecondaire = p_value; }
    std::uint8_t LayerEclatement() const { return f_LayerEclatement; }
    bool positionnementGlobal() const { return f_positionnementGlobal; }
    void set_positionnementGlobal(bool p_value) { f_positionnementGlobal = p_value; }
    const std::string& chemin() const { return f_chemin; }
    void set_chemin(const std::string& p_value) { f_chemin = p_value; }
    t_liste_lignes* listeRessourcesNames() const { return f_listeRessourcesNames; }
    void set_listeRessourcesNames(t_liste_lignes* p_value) { f_listeRessourcesNames = p_value; }
    std::vector<tv::Stream*>* listeRessourcesStreams() const { return f_listeRessourcesStreams; }
    void set_listeRessourcesStreams(std::vector<tv::Stream*>* p_value) { f_listeRessourcesStreams = p_value; }

    // ---- Virtual operations, in their fixed order ----
    // (copie is the copy constructor below.)
    virtual void set_couleur(t_coulRGB p_value);
    virtual void set_couleurAlpha(std::uint8_t p_value);
    virtual void set_couleurSpec(const t_coul4& p_value);
    virtual void set_dessinerCouleurs(bool p_value);
    // Frame of the element named p_ident (name compared without regard to
    // case): identity when globally placed, else p_repere x position.
    virtual bool trouve_chgt_repere(std::string_view p_ident, const t_mat44& p_repere, t_mat44& p_resultat);
    // Collecting searches: append matches to p_liste (never cleared).
    virtual void trouve_elements_genre(std::string_view p_genre, t_liste_elements_3d& p_liste,
                                       bool p_onlyVisible);
    // p_listeGenre is compared without regard to case.
    virtual void trouve_elements_listeGenre(const t_liste_lignes& p_listeGenre, t_liste_elements_3d& p_liste,
                                            bool p_onlyVisible);
    // The exact class (ClassName), not its ancestors, without regard to case.
    virtual void trouve_elements_classe(std::string_view p_classe, t_liste_elements_3d& p_liste,
                                        bool p_onlyVisible);
    virtual void trouve_elements_classe_avec_parent(std::string_view p_classe, t_liste_elements_3d& p_liste,
                                                    bool p_onlyVisible, t_element3D* p_parent,
                                                    t_liste_elements_3d& p_listeParents);
    virtual void trouve_elements_visible(bool p_Visible, t_liste_elements_3d& p_liste);
    virtual void trouve_elements_repere_cplx(t_liste_elements_3d& p_liste, bool p_onlyVisible);
    // p_String occurs in the name, case-sensitive.
    virtual void trouve_elements_identContientString(std::string_view p_String, t_liste_elements_3d& p_liste,
                                                     bool p_onlyVisible, bool p_recherchePlusieursElements,
                                                     bool p_rechercheRecursivePourElementsLocked);
    // Appends the name preceded by p_niveau copies of p_carac.
    virtual t_liste_lignes& Liste(t_liste_lignes& p_source, int p_niveau, std::string_view p_carac);
    virtual void set_vecteur_eclatement(const t_vect3& p_vect);
    virtual void set_UseTransparency(bool p_value);
    virtual void set_Draw3dOutline(bool p_value);
    virtual void set_LayerEclatement(std::uint8_t p_value);
    virtual void set_useLighting(bool p_value);
    virtual const std::string& identificateur() const;
    virtual t_pElt* pElt() const;
    // The element when its name matches (without regard to case); the level
    // is written on a match only. p_onlyInChildElems has no effect.
    virtual t_element3D* trouve_element_and_level(std::string_view p_ident, bool p_onlyInChildElems,
                                                  int p_currentLevel, int& pv_LevelResult);
    virtual t_element3D* trouve_element(std::string_view p_ident, bool p_onlyInChildElems);
    virtual bool IsElementVisible(const t_element3D* p_elem) const;
    // A new element of the same class holding a copy. Abstract.
    virtual std::unique_ptr<t_element3D> get_copy() const;
    // Sets colour, opacity and specular colour directly, and the parameter
    // record's colour and opacity.
    virtual void UpdateCouleur(t_coulRGB p_couleur, std::uint8_t p_alpha, const t_coul4& p_couleurSpec,
                               bool p_recurse);
    virtual void add_meshType(std::uint32_t Value);
    virtual void set_layoutOffset(float Value);
    // Immediate-mode drawing (abstract in the base).
    virtual void glDessiner3d_Mailles(const t_mat44& p_repere, bool p_selection,
                                      bool p_selectionLockedElements, bool p_parentUnlocked,
                                      const t_arrayOfVect3* p_ptrCoordNoeudsDansRepereGlobal);
    virtual void glDessiner3d_Facettes(const t_mat44& p_repere, bool p_selection,
                                       bool p_selectionLockedElements, bool p_parentUnlocked,
                                       bool p_UseTexture, std::int32_t p_TextureMode,
                                       const t_arrayOfVect3* p_ptrCoordNoeudsDansRepereGlobal);
    virtual void glDessiner3d_FacettesFilaire(const t_mat44& p_repere, bool p_selection,
                                              bool p_selectionLockedElements, bool p_parentUnlocked,
                                              const t_arrayOfVect3* p_ptrCoordNoeudsDansRepereGlobal);
    virtual void glDessiner3d_Points(const t_mat44& p_repere, bool p_selection,
                                     bool p_selectionLockedElements, bool p_parentUnlocked);
    virtual void glDessiner3d_Normales(const t_mat44& p_repere, bool p_selection,
                                       bool p_selectionLockedElements, bool p_parentUnlocked);
    virtual void glDessiner3d_Shadow(const t_mat44& p_repere, const t_vect3& p_dirShadow,
                                     const t_vect3& p_dirShadowDec);
    virtual void glDessiner3d_IndicesElems(const t_mat44& p_repere, bool p_noeuds, bool p_facettes,
                                           bool p_selection, bool p_selectionLockedElements,
                                           bool p_parentUnlocked, std::int32_t p_indiceFont);
    virtual void glDessiner3d_Tout(const t_mat44& p_repere, bool p_selection, bool p_selectionLockedElements,
                                   t_ensemble_a_dessiner p_ensembleADessiner, bool p_dessinFilaire,
                                   bool p_DessinNormales, bool p_DessinVolume, bool p_DessinMailles,
                                   bool p_DessinPoints, bool p_parentUnlocked, bool p_UseTexture,
                                   std::int32_t p_TextureMode);
    virtual void glSetupBuffer(t_BOpenGLColorShaderProgram& p_shaderProgram, const t_mat44& p_repere,
                               t_ensemble_a_dessiner p_ensembleADessiner, bool p_dessinFilaire,
                               bool p_DessinNormales, bool p_DessinVolume, bool p_DessinMailles,
                               bool p_DessinPoints, bool p_DessinTextures, bool p_aRendreSurTexture,
                               std::int32_t p_idTextureCourante,
                               const t_RenduSurTexture& p_infosPourRenduSurTexture);
    // Counts, added to p_value (abstract in the base).
    virtual void NbNoeuds(std::int32_t& p_value);
    virtual void NbFacettes(std::int32_t& p_value);
    virtual void NbFacettesFilaires(std::int32_t& p_value);
    virtual void NbMailles(std::int32_t& p_value);
    // DES: the base lines ("nom=" when the name is not blank, "visible=").
    virtual void Ecrire_DansfichierDes(t_fichierTexteDes& p_file);
    virtual void Ecrire_DansStringList(t_liste_lignes& p_StringList, const std::string& p_destPath,
                                       const t_liste_lignes* p_ListeGenreNotSaved,
                                       bool p_SaveOnlyVisibleElements, bool p_includeHiddenMeshes);
    // Exchange writers (abstract in the base). p_parent: this call writes the
    // whole file (the stream is emptied first). p_repere is the frame of the
    // parent, composed down the tree so that a nested mesh lands where the
    // scene places it (the identity for a top-level call).
    virtual void EcrireDAT3D(tv::Stream& p_stream, bool p_parent, const t_mat44& p_repere = mat44_identite);
    virtual void EcrireDXF3D(tv::Stream& p_stream, bool p_parent, const t_mat44& p_repere = mat44_identite);
    // The R12 entities EcrireDXF3D (p_parent false) writes, appended to
    // p_pieces as pieces of text, so a composite gathers a whole file
    // without copying it; the base goes through EcrireDXF3D. Overridden
    // together with EcrireDXF3D.
    virtual void AjouterTexteDXF3D(std::vector<std::string>& p_pieces, const t_mat44& p_repere);
    // p_listeCourbes collects the curves of the whole call tree; the call
    // with p_parent empties it first and hands it to the IGES file writer.
    virtual void EcrireIGS3D(tv::Stream& p_stream, bool p_parent, t_liste_polygone_3d& p_listeCourbes,
                             const std::string& p_nom, const t_mat44& p_repere = mat44_identite);
    // Material colours (ambient, diffuse, specular, emission, RGBA each).
    virtual void SetMatiere(const t_coul4& p_ambient, const t_coul4& p_diffuse, const t_coul4& p_specular,
                            const t_coul4& p_emission);
    virtual void SetMatiereNonRecurse(const t_coul4& p_ambient, const t_coul4& p_diffuse,
                                      const t_coul4& p_specular, const t_coul4& p_emission);
    virtual bool trouve_chgt_repere_elem(const t_element3D* p_elem, const t_mat44& p_repere,
                                         t_mat44& pv_resultat);
    virtual void ReInitFromParams(bool p_recurse);
    virtual void invalider3D();
    virtual void Recalculer3D();
    virtual void Recalculer3DSiNecessaire();
    virtual void reassigne_scene(t_element3D* p_scene);
    virtual void reassigne_elementsAnnexes(t_element3D* p_elementsAnnexes);
    virtual void ScaleElem(float p_facteur, t_element3D* p_elemPosFixe);
    virtual void ScaleElemVect3(const t_vect3& p_facteur, bool p_scaleIntPts, bool p_scalePosition,
                                bool& pv_res);
    virtual void FusionnerDans3DFilaire(const t_mat44& p_repere, t_3dFilaire& p_3DFilaireDest,
                                        bool p_onlyVisibleElems);
    virtual void CompleterListeElementDXF2005(const t_mat44& p_repere, t_blocDxf2005& p_liste,
                                              bool p_onlyVisibleElems, bool p_doubleFacettes);
    // The structural list object of this element (nil in the base; the
    // caller owns what is returned).
    virtual t_elt3d_complexe* Create_CST_listeObject(const std::string& p_nomCST);
    virtual bool CompleterListeElementCSTFile(const t_mat44& p_repere, const t_mat44& p_repereRoot,
                                              t_SuiviModelFile* p_SuiviModel,
                                              t_elt3d_complexe* p_CurrentListeObj,
                                              bool p_forTrimmingPreProcess,
                                              t_liste_elements_3d* p_listeElemsToExclude, bool p_forceExport,
                                              bool p_recurse, t_liste_lignes* p_listeElemsAlreadyExported,
                                              t_elt3d_complexe* p_root, t_element3D* p_singleElemToExport,
                                              t_elt3d_complexe* p_ListeObjResultDockTune, bool p_ForIQ);
    // The nodes (FillListePoints) or the polylines (FillListePoly, with the
    // element colour per polyline in p_liste_couleurs when given) in the
    // scene frame (abstract in the base).
    virtual void FillListePoints(t_liste_vect3& p_listePoints, const t_mat44& p_repere,
                                 bool p_onlyVisibleElements);
    virtual void FillListePoly(t_liste_polygone_3d& p_listePoly, t_liste_Color* p_liste_couleurs,
                               const t_mat44& p_repere, bool p_onlyVisibleElements);
    virtual void MAJElementDependant(const std::string& p_NouveauNom, t_element3D* p_elem,
                                     t_liste_lignes* p_listeNomAncInduitIni,
                                     t_liste_lignes* p_listeNomAncInduitModif);
    virtual void RemplacerNomElementDependant(const std::string& p_ancienNom, const std::string& p_NouveauNom,
                                              t_liste_lignes* p_listeNomAncInduitIni,
                                              t_liste_lignes* p_listeNomAncInduitModif);
    virtual void RemplacerRefElementDependant(const std::string& p_OldRef, const std::string& p_OldRefInterne,
                                              const std::string& p_NewRef,
                                              const std::string& p_NewRRefInterne);
    virtual void FillNomsAncragesInduitsDependantNomElem(const std::string& p_nomElem,
                                                         t_liste_lignes& p_listeNomsAncrages);
    virtual void FillListDependantChildElems(t_liste_elements_3d& p_liste_elems,
                                             const std::string& p_parentNewName,
                                             t_liste_lignes& p_liste_elems_NewNames);
    virtual bool GetExcludedFromTrimmingPreProcess() const;
    virtual void GetElementDependants(t_liste_elements_3d& p_liste_elems, t_liste_lignes& p_listeRefElem,
                                      t_liste_lignes& p_listeRefInterneElem);
    virtual void GetRefElementDependants(t_liste_lignes& p_liste_refs, bool p_recurse, bool p_onlyIfVisible,
                                         t_liste_lignes* p_liste_nomElemsCorresp);
    virtual void GetRefInterneElementDependants(t_liste_lignes& p_liste_refsInternes, bool p_recurse,
                                                bool p_onlyIfVisible);
    virtual void SetNomRefElementDependant(std::int32_t p_index, const std::string& p_nouveauNom);
    virtual void SetNomRefInterneElementDependant(std::int32_t p_index, const std::string& p_nouveauNom);
    virtual void CheckNomsEnDouble(t_element3D* p_sceneSource, t_element3D* p_sceneCible);
    virtual t_infosZones GetInfosZones() const;
    virtual void setListeObjRigDeforme(t_elt3d_complexe* p_ListeObjRigDeforme,
                                       const t_liste_PointsAndQuats* p_FSIPointsAndQuats_DockTuneResult,
                                       const t_mat44& p_MatMiseEnPlaceCST,
                                       std::int32_t p_modelTypeRigDeforme);
    virtual bool HasTexture() const;
    virtual tv::Stream* GetStreamTexture() const;
    virtual t_vect3 GetRotationLocale(const t_vect3& p_PositionLocale) const;
    virtual void Eclater(const t_mat44& p_repere, t_elt3d_complexe* p_otherElements,
                         const TFunctionVect3Parameter& p_FuncFindNormale, float p_PasEclatement);
    // One bold line with the name.
    virtual void ExportToReport(t_liste_lignes& p_stringList, bool p_addHeader);
    virtual void LisserNormalesFacettes(float p_seuilAngulaireDetectionCoinRad);
    virtual void FillIntersectionAvecDroite(
        const t_mat44& p_repere, const t_vect3& p_PtDroite, const t_vect3& p_VecDroite,
        bool p_selectionLockedElements, bool p_parentUnlocked,
        t_liste_elements_3d& p_listeElemsAvecIntersection, t_liste_vect3& p_listeIntersections,
        t_liste_reels& p_listeDistIntersectionsPtDroite, float p_epsilon, bool p_modeOrtho, float p_marge,
        bool p_useClipPlans, float p_NearClipPlan, float p_FarClipPlan, bool p_DessinFilaire,
        bool p_DessinVolume, bool p_DessinPoints, bool p_DessinMailles, bool p_DessinNormales);
    virtual void FillIntersectionAvecConeBaseRect(
        const t_mat44& p_repere, const t_vect3& p_MousePos3dA, const t_vect3& p_NormPlanA,
        const t_vect3& p_MousePos3dB, const t_vect3& p_NormPlanB, const t_vect3& p_MousePos3dC,
        const t_vect3& p_NormPlanC, const t_vect3& p_MousePos3dD, const t_vect3& p_NormPlanD,
        bool p_selectionLockedElements, bool p_parentUnlocked,
        t_liste_elements_3d& p_listeElemsAvecIntersection, bool p_modeOrtho, bool p_useClipPlans,
        float p_NearClipPlan, float p_FarClipPlan, bool p_DessinFilaire, bool p_DessinVolume,
        bool p_DessinPoints, bool p_DessinMailles, bool p_DessinNormales,
        float p_averageDiscretisationDistance, std::int32_t& pv_DebugCount);
    virtual void CalculeMasseEtBarycentre(const t_mat44& p_repere, std::int32_t p_IncludeMode,
                                          t_elt3d_complexe* p_root, float& pv_MasseKG,
                                          t_vect3& pv_BaryCentre);

protected:
    // copie: a new element with every property of p_elt (TransfererFrom).
    t_element3D(const t_element3D& p_elt);

    // The name the DES block writes: the parameter record's when there is one.
    std::string NomDES() const;
    // The frame of this element under a parent frame.
    t_mat44 RepereElement(const t_mat44& p_repere) const;

    t_element3D* f_scene = nullptr;
    t_element3D* f_elementsAnnexes = nullptr;
    t_mat44 f_position = mat44_identite;
    std::int32_t f_numero = 0;
    std::string f_identificateur;
    std::string f_code;
    std::string f_genre;
    t_genreElt f_GenreElt = ELTVIDE;
    t_coulRGB f_couleur{255, 0, 0};
    std::uint8_t f_couleurAlpha = 255;
    t_coul4 f_couleurSpec{0.95f, 0.95f, 0.95f, 0.99f};
    bool f_useLighting = true;
    t_coul4 f_CouleurAmbiante{};
    t_coul4 f_CouleurDiffuse{};
    t_coul4 f_CouleurSpeculaire{};
    t_coul4 f_CouleurEmission{};
    t_vect3 f_centre_local{};
    float f_rayon_Englobant = 0.0f;
    bool f_dessinerCouleurs = true;
    bool f_aDessiner = true;
    t_ensemble_a_dessiner f_ensemble_a_dessiner{};
    t_vect3 f_vecteur_eclatement{};
    bool f_exportable = true;
    bool f_UseTransparency = true;
    bool f_Draw3dOutline = false;
    bool f_aRendreSurTexture = false;
    std::string f_IdentificateurDeVoile;
    std::uint32_t f_MeshType = 0;
    float f_LayoutOffset = 0.0f;
    t_RenduSurTexture f_InfosPourRenduSurTexture{};
    bool f_estSelectionnable = true;
    bool f_DessinGroupe = false;
    std::int8_t f_DessinGroupeIsElemSecondaire = -1;
    std::uint8_t f_LayerEclatement = 0;
    bool f_positionnementGlobal = false;
    std::string f_chemin;
    t_liste_lignes* f_listeRessourcesNames = nullptr;
    std::vector<tv::Stream*>* f_listeRessourcesStreams = nullptr;
    // Set while the structural walk exports this element's dependencies, so
    // that two elements depending on each other end.
    bool f_exportCSTEnCours = false;
};
