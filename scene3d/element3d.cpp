/*
 * Implements the base behaviour of every scene element: the property copy, the DES block framing
 * and base lines, the searches that test only this element and append it to the caller's list, and
 * the material derived from the plain colour. Operations that need geometry raise EAbstractError.
 * Maintenance operations do nothing or return empty, identity or zero results. A file-level loader
 * pointer routes immediate-mode selection names to whichever drawing target installed it.
 * ReInitFromParams ties the parameter record to the element: it copies name, colour, code,
 * placement and visibility from the record, then rebuilds the material through UpdateMatiere.
 */
#include "scene3d/element3d.h"

#include "foundation/errors.h"
#include "foundation/mat44.h"
#include "foundation/number_text.h"
#include "foundation/text_helpers.h"
#include "scene3d/des_text_file.h"
#include "scene3d/element_lists.h"
#include "scene3d/report_output.h"

namespace {

// The installed selection-name loader, shared by every element. It stays null until
// SetChargeurNomSelection is called, and until then LoadSelectionName drops each name it is given.
t_chargeurNomSelection g_selectionNameLoader = nullptr;

// Returns true at the first line equal to p_texte without regard to case; an empty list gives
// false.
bool ListContainsIgnoringCase(const t_liste_lignes& p_liste, std::string_view p_texte) {
    for (const std::string& s : p_liste)
        if (tv::SameTextIgnoringCase(s, p_texte)) return true;
    return false;
}

}  // namespace

// Replaces any previous loader; passing nullptr turns name loading off again.
void SetChargeurNomSelection(t_chargeurNomSelection p_loader) {
    g_selectionNameLoader = p_loader;
}

void LoadSelectionName(std::uint32_t p_nom) {
    if (g_selectionNameLoader != nullptr) g_selectionNameLoader(p_nom);
}

// Goes through TransfererFrom so that copy construction and transfer copy the same set of fields.
t_element3D::t_element3D(const t_element3D& p_elt) {
    TransfererFrom(p_elt);
}

void t_element3D::TransfererFrom(const t_element3D& p_source) {
    // A transfer from itself returns at once and leaves every field unchanged, including
    // f_exportCSTEnCours.
    if (&p_source == this) return;
    // Only the pointers are copied, so the copy refers to the same scene, annex element and
    // resource lists as the source; none of them is owned.
    f_scene = p_source.f_scene;
    f_elementsAnnexes = p_source.f_elementsAnnexes;
    f_position = p_source.f_position;
    f_numero = p_source.f_numero;
    f_identificateur = p_source.f_identificateur;
    f_code = p_source.f_code;
    f_genre = p_source.f_genre;
    f_GenreElt = p_source.f_GenreElt;
    f_couleur = p_source.f_couleur;
    f_couleurAlpha = p_source.f_couleurAlpha;
    f_couleurSpec = p_source.f_couleurSpec;
    f_useLighting = p_source.f_useLighting;
    f_CouleurAmbiante = p_source.f_CouleurAmbiante;
    f_CouleurDiffuse = p_source.f_CouleurDiffuse;
    f_CouleurSpeculaire = p_source.f_CouleurSpeculaire;
    f_CouleurEmission = p_source.f_CouleurEmission;
    f_centre_local = p_source.f_centre_local;
    f_rayon_Englobant = p_source.f_rayon_Englobant;
    f_dessinerCouleurs = p_source.f_dessinerCouleurs;
    f_aDessiner = p_source.f_aDessiner;
    f_ensemble_a_dessiner = p_source.f_ensemble_a_dessiner;
    f_vecteur_eclatement = p_source.f_vecteur_eclatement;
    f_exportable = p_source.f_exportable;
    f_UseTransparency = p_source.f_UseTransparency;
    f_Draw3dOutline = p_source.f_Draw3dOutline;
    f_aRendreSurTexture = p_source.f_aRendreSurTexture;
    f_IdentificateurDeVoile = p_source.f_IdentificateurDeVoile;
    f_MeshType = p_source.f_MeshType;
    f_LayoutOffset = p_source.f_LayoutOffset;
    f_InfosPourRenduSurTexture = p_source.f_InfosPourRenduSurTexture;
    f_estSelectionnable = p_source.f_estSelectionnable;
    f_DessinGroupe = p_source.f_DessinGroupe;
    f_DessinGroupeIsElemSecondaire = p_source.f_DessinGroupeIsElemSecondaire;
    f_LayerEclatement = p_source.f_LayerEclatement;
    f_positionnementGlobal = p_source.f_positionnementGlobal;
    f_chemin = p_source.f_chemin;
    f_listeRessourcesNames = p_source.f_listeRessourcesNames;
    f_listeRessourcesStreams = p_source.f_listeRessourcesStreams;
    // The in-progress export flag is reset rather than copied, so a copy made during a structural
    // export does not look as if it were already being exported.
    f_exportCSTEnCours = false;
}

void t_element3D::Ouvrir_FichierDes(const std::string& p_nomFichier, t_fichierTexteDes& p_file) {
    // The block opens with "{". Fermer_FichierDes writes the matching "}" before closing, so the
    // two calls must bracket the element's lines.
    p_file.Ouvrir(p_nomFichier);
    p_file.WriteLine("{");
}

void t_element3D::Fermer_FichierDes(t_fichierTexteDes& p_file) {
    p_file.WriteLine("}");
    p_file.Fermer();
}

std::string t_element3D::NomDES() const {
    const t_pElt* record = pElt();
    // The base pElt returns null, so a base element writes its identificateur. A class with a
    // parameter record writes the record's nom, even when it differs from the identificateur.
    return record != nullptr ? record->nom : identificateur();
}

t_mat44 t_element3D::RepereElement(const t_mat44& p_repere) const {
    // A globally placed element ignores both the parent frame and its own position and gets the
    // identity; otherwise the result is p_repere composed with f_position.
    if (f_positionnementGlobal) return mat44_identite;
    t_mat44 result;
    mat44_multiplier(p_repere, f_position, result);
    return result;
}

// ---- Colours and flags ----

void t_element3D::set_couleur(t_coulRGB p_value) {
    f_couleur = p_value;
}
void t_element3D::set_couleurAlpha(std::uint8_t p_value) {
    f_couleurAlpha = p_value;
}
void t_element3D::set_couleurSpec(const t_coul4& p_value) {
    f_couleurSpec = p_value;
}
void t_element3D::set_dessinerCouleurs(bool p_value) {
    f_dessinerCouleurs = p_value;
}
void t_element3D::set_vecteur_eclatement(const t_vect3& p_vect) {
    f_vecteur_eclatement = p_vect;
}
void t_element3D::set_UseTransparency(bool p_value) {
    f_UseTransparency = p_value;
}
void t_element3D::set_Draw3dOutline(bool p_value) {
    f_Draw3dOutline = p_value;
}
void t_element3D::set_LayerEclatement(std::uint8_t p_value) {
    f_LayerEclatement = p_value;
}
void t_element3D::set_useLighting(bool p_value) {
    f_useLighting = p_value;
}
const std::string& t_element3D::identificateur() const {
    return f_identificateur;
}
t_pElt* t_element3D::pElt() const {
    // The base has no parameter record. NomDES, UpdateCouleur and ReInitFromParams test for null
    // and skip their record steps.
    return nullptr;
}

void t_element3D::UpdateCouleur(t_coulRGB p_couleur, std::uint8_t p_alpha, const t_coul4& p_couleurSpec,
                                bool /*p_recurse*/) {
    // p_recurse is not used here; only this element and its record are updated. The material
    // colours are not rebuilt, so UpdateMatiere must follow for the new colour to reach them.
    f_couleur = p_couleur;
    f_couleurAlpha = p_alpha;
    f_couleurSpec = p_couleurSpec;
    if (t_pElt* record = pElt()) {
        record->teinte = p_couleur;
        record->alpha = p_alpha;
    }
}

void t_element3D::add_meshType(std::uint32_t Value) {
    // Bits are OR-combined and never removed: f_MeshType 1 (k_Voile) plus 8 (k_Patch) gives 9.
    f_MeshType = AddFlags(f_MeshType, Value);
}
void t_element3D::set_layoutOffset(float Value) {
    f_LayoutOffset = Value;
}

void t_element3D::SetMatiere(const t_coul4& p_ambient, const t_coul4& p_diffuse, const t_coul4& p_specular,
                             const t_coul4& p_emission) {
    // In the base both SetMatiere and SetMatiereNonRecurse store the same four colours;
    // UpdateMatiere chooses between the two entry points by p_recurse.
    f_CouleurAmbiante = p_ambient;
    f_CouleurDiffuse = p_diffuse;
    f_CouleurSpeculaire = p_specular;
    f_CouleurEmission = p_emission;
}
void t_element3D::SetMatiereNonRecurse(const t_coul4& p_ambient, const t_coul4& p_diffuse,
                                       const t_coul4& p_specular, const t_coul4& p_emission) {
    f_CouleurAmbiante = p_ambient;
    f_CouleurDiffuse = p_diffuse;
    f_CouleurSpeculaire = p_specular;
    f_CouleurEmission = p_emission;
}

// ---- Searches ----

bool t_element3D::trouve_chgt_repere(std::string_view p_ident, const t_mat44& p_repere, t_mat44& p_resultat) {
    // On a name match without regard to case, the frame comes from RepereElement. On a miss, the
    // result is reset to the identity and false is returned, so callers should test the return
    // value, not the matrix.
    if (tv::SameTextIgnoringCase(identificateur(), p_ident)) {
        p_resultat = RepereElement(p_repere);
        return true;
    }
    p_resultat = mat44_identite;
    return false;
}

bool t_element3D::trouve_chgt_repere_elem(const t_element3D* p_elem, const t_mat44& p_repere,
                                          t_mat44& pv_resultat) {
    // Compares pointers, not names; a different element with the same name does not match.
    if (p_elem == this) {
        pv_resultat = RepereElement(p_repere);
        return true;
    }
    pv_resultat = mat44_identite;
    return false;
}

void t_element3D::trouve_elements_genre(std::string_view p_genre, t_liste_elements_3d& p_liste,
                                        bool p_onlyVisible) {
    // With p_onlyVisible false every element passes the filter; with it true only elements whose
    // f_aDessiner is set. The kind is compared through the text f_genre, not the enum f_GenreElt.
    if ((!p_onlyVisible || f_aDessiner) && tv::SameTextIgnoringCase(f_genre, p_genre)) p_liste.ajouter(this);
}

void t_element3D::trouve_elements_listeGenre(const t_liste_lignes& p_listeGenre, t_liste_elements_3d& p_liste,
                                             bool p_onlyVisible) {
    if ((!p_onlyVisible || f_aDessiner) && ListContainsIgnoringCase(p_listeGenre, f_genre))
        p_liste.ajouter(this);
}

void t_element3D::trouve_elements_classe(std::string_view p_classe, t_liste_elements_3d& p_liste,
                                         bool p_onlyVisible) {
    // ClassName is virtual, so each derived class is matched by its own exact name only, never by
    // an ancestor's.
    if ((!p_onlyVisible || f_aDessiner) && tv::SameTextIgnoringCase(ClassName(), p_classe))
        p_liste.ajouter(this);
}

void t_element3D::trouve_elements_classe_avec_parent(std::string_view p_classe, t_liste_elements_3d& p_liste,
                                                     bool p_onlyVisible, t_element3D* p_parent,
                                                     t_liste_elements_3d& p_listeParents) {
    if ((!p_onlyVisible || f_aDessiner) && tv::SameTextIgnoringCase(ClassName(), p_classe)) {
        // The parent is appended in step with the element, so both lists keep matching indices;
        // p_parent is appended as given, even when null.
        p_liste.ajouter(this);
        p_listeParents.ajouter(p_parent);
    }
}

void t_element3D::trouve_elements_visible(bool p_Visible, t_liste_elements_3d& p_liste) {
    // Requires an exact match of f_aDessiner with p_Visible, so passing false collects the hidden
    // elements.
    if (f_aDessiner == p_Visible) p_liste.ajouter(this);
}

// The base has no complex frame to report and appends nothing.
void t_element3D::trouve_elements_repere_cplx(t_liste_elements_3d& /*p_liste*/, bool /*p_onlyVisible*/) {}

void t_element3D::trouve_elements_identContientString(std::string_view p_String, t_liste_elements_3d& p_liste,
                                                      bool p_onlyVisible,
                                                      bool /*p_recherchePlusieursElements*/,
                                                      bool /*p_rechercheRecursivePourElementsLocked*/) {
    // A case-sensitive substring test; an empty p_String matches every name, since find then
    // returns 0.
    if ((!p_onlyVisible || f_aDessiner) && identificateur().find(p_String) != std::string::npos)
        p_liste.ajouter(this);
}

t_liste_lignes& t_element3D::Liste(t_liste_lignes& p_source, int p_niveau, std::string_view p_carac) {
    std::string line;
    // With p_niveau 2 and p_carac "--", the line reads "----" followed by the name; a p_niveau of
    // 0 or less adds no prefix.
    for (int i = 0; i < p_niveau; ++i) line += p_carac;
    line += identificateur();
    p_source.push_back(std::move(line));
    return p_source;
}

t_element3D* t_element3D::trouve_element_and_level(std::string_view p_ident, bool /*p_onlyInChildElems*/,
                                                   int p_currentLevel, int& pv_LevelResult) {
    // On a miss pv_LevelResult is left untouched, so callers must initialise it before calling.
    if (!tv::SameTextIgnoringCase(identificateur(), p_ident)) return nullptr;
    pv_LevelResult = p_currentLevel;
    return this;
}

t_element3D* t_element3D::trouve_element(std::string_view p_ident, bool p_onlyInChildElems) {
    // The level starts at 0 and is discarded; only the element, or null, is returned.
    int level = 0;
    return trouve_element_and_level(p_ident, p_onlyInChildElems, 0, level);
}

bool t_element3D::IsElementVisible(const t_element3D* p_elem) const {
    // True only when p_elem is this element and it is drawn; any other element gives false in the
    // base.
    return p_elem == this && f_aDessiner;
}

std::unique_ptr<t_element3D> t_element3D::get_copy() const {
    throw EAbstractError();
}

// ---- Drawing and counts: abstract ----

void t_element3D::glDessiner3d_Mailles(const t_mat44&, bool, bool, bool, const t_arrayOfVect3*) {
    throw EAbstractError();
}
void t_element3D::glDessiner3d_Facettes(const t_mat44&, bool, bool, bool, bool, std::int32_t,
                                        const t_arrayOfVect3*) {
    throw EAbstractError();
}
void t_element3D::glDessiner3d_FacettesFilaire(const t_mat44&, bool, bool, bool, const t_arrayOfVect3*) {
    throw EAbstractError();
}
void t_element3D::glDessiner3d_Points(const t_mat44&, bool, bool, bool) {
    throw EAbstractError();
}
void t_element3D::glDessiner3d_Normales(const t_mat44&, bool, bool, bool) {
    throw EAbstractError();
}
void t_element3D::glDessiner3d_Shadow(const t_mat44&, const t_vect3&, const t_vect3&) {
    throw EAbstractError();
}
void t_element3D::glDessiner3d_IndicesElems(const t_mat44&, bool, bool, bool, bool, bool, std::int32_t) {
    throw EAbstractError();
}
void t_element3D::glDessiner3d_Tout(const t_mat44&, bool, bool, t_ensemble_a_dessiner, bool, bool, bool, bool,
                                    bool, bool, bool, std::int32_t) {
    throw EAbstractError();
}
void t_element3D::glSetupBuffer(t_BOpenGLColorShaderProgram&, const t_mat44&, t_ensemble_a_dessiner, bool,
                                bool, bool, bool, bool, bool, bool, std::int32_t, const t_RenduSurTexture&) {
    throw EAbstractError();
}
void t_element3D::NbNoeuds(std::int32_t&) {
    throw EAbstractError();
}
void t_element3D::NbFacettes(std::int32_t&) {
    throw EAbstractError();
}
void t_element3D::NbFacettesFilaires(std::int32_t&) {
    throw EAbstractError();
}
void t_element3D::NbMailles(std::int32_t&) {
    throw EAbstractError();
}

// ---- DES and report ----

void t_element3D::Ecrire_DansfichierDes(t_fichierTexteDes& p_file) {
    const std::string nom = NomDES();
    // Names that are blank after trimming are not written at all; others pass through SafeDesLine
    // before "nom=". The visible line is always written, from f_aDessiner.
    if (!tv::TrimBlanks(nom).empty()) p_file.WriteLine("nom=" + SafeDesLine(nom));
    p_file.WriteLine("visible=" + booleen_vers_texte(f_aDessiner));
}

void t_element3D::Ecrire_DansStringList(t_liste_lignes& p_StringList, const std::string& /*p_destPath*/,
                                        const t_liste_lignes* /*p_ListeGenreNotSaved*/,
                                        bool /*p_SaveOnlyVisibleElements*/, bool /*p_includeHiddenMeshes*/) {
    const std::string nom = NomDES();
    // The same two lines as Ecrire_DansfichierDes, appended to a list instead of a file; the path,
    // kind list and visibility options are ignored in the base.
    if (!tv::TrimBlanks(nom).empty()) p_StringList.push_back("nom=" + SafeDesLine(nom));
    p_StringList.push_back("visible=" + booleen_vers_texte(f_aDessiner));
}

void t_element3D::ExportToReport(t_liste_lignes& p_stringList, bool /*p_addHeader*/) {
    ReportAddTaggedLine(p_stringList, identificateur(), "b", true);
}

void t_element3D::EcrireDAT3D(tv::Stream&, bool, const t_mat44&) {
    throw EAbstractError();
}
void t_element3D::EcrireDXF3D(tv::Stream&, bool, const t_mat44&) {
    throw EAbstractError();
}
void t_element3D::AjouterTexteDXF3D(std::vector<std::string>& p_pieces, const t_mat44& p_repere) {
    // Writes the entities into a memory stream with p_parent false, so no whole-file framing, then
    // appends the bytes as one text piece; empty output adds no piece. In the base EcrireDXF3D
    // raises EAbstractError, so this call does too.
    tv::MemoryStream text;
    EcrireDXF3D(text, false, p_repere);
    const std::vector<std::uint8_t>& bytes = text.Bytes();
    if (!bytes.empty()) p_pieces.emplace_back(bytes.begin(), bytes.end());
}
void t_element3D::EcrireIGS3D(tv::Stream&, bool, t_liste_polygone_3d&, const std::string&, const t_mat44&) {
    throw EAbstractError();
}

// ---- Maintenance: the base keeps no derived data ----

void t_element3D::ReInitFromParams(bool p_recurse) {
    if (const t_pElt* record = pElt()) {
        // Nothing is read from a record when there is none; only the material step below still
        // runs.
        f_identificateur = record->nom;
        // p_recurse is false here; the record's own teinte and alpha are written back to it
        // unchanged.
        UpdateCouleur(record->teinte, record->alpha, record->coulSpec, false);
        // The first set flag wins, in this order: with both Developpement and Symetrique set,
        // f_code becomes "DEVELOPPEMENT". When no flag is set, f_code keeps its previous value.
        if (record->intersections)
            f_code = "INTERSECTIONS";
        else if (record->Developpement)
            f_code = "DEVELOPPEMENT";
        else if (record->Ecrire3DP)
            f_code = "ECRIRE3DP";
        else if (record->Symetrique)
            f_code = "SYMETRIQUE";
        // The position is rebuilt from the record's angles (radians) and posi, replacing any
        // placement set directly.
        mat44_rotation_euler(record->angles, record->posi, true, f_position);
        f_aDessiner = record->visible;
    }
    // Runs even without a record, so the material always follows the current colour fields.
    UpdateMatiere(p_recurse);
}

void t_element3D::UpdateMatiere(bool p_recurse) {
    // f_couleur {255,0,0} with alpha 255 gives ambient and diffuse {1,0,0,1}; with alpha 128, the
    // fourth component is about 0.502.
    const float a = static_cast<float>(f_couleurAlpha) / 255.0f;
    const t_coul4 colour{static_cast<float>(f_couleur.R) / 255.0f, static_cast<float>(f_couleur.G) / 255.0f,
                         static_cast<float>(f_couleur.B) / 255.0f, a};
    const t_coul4 specular = f_couleurSpec;
    // Emission is fully zero, including its alpha component.
    constexpr t_coul4 emission{0.0f, 0.0f, 0.0f, 0.0f};
    if (p_recurse)
        SetMatiere(colour, colour, specular, emission);
    else
        SetMatiereNonRecurse(colour, colour, specular, emission);
}

bool t_element3D::IsVisibleRecurse() const {
    // A hidden element answers false without asking the scene; a visible one without a scene
    // answers true.
    if (!f_aDessiner) return false;
    return f_scene == nullptr || f_scene->IsElementVisible(this);
}
// The base keeps no derived 3D data, so invalidating and recalculating do nothing.
void t_element3D::invalider3D() {}
void t_element3D::Recalculer3D() {}
void t_element3D::Recalculer3DSiNecessaire() {}
void t_element3D::reassigne_scene(t_element3D* p_scene) {
    f_scene = p_scene;
}
void t_element3D::reassigne_elementsAnnexes(t_element3D* p_elementsAnnexes) {
    f_elementsAnnexes = p_elementsAnnexes;
}
void t_element3D::ScaleElem(float /*p_facteur*/, t_element3D* /*p_elemPosFixe*/) {}
void t_element3D::ScaleElemVect3(const t_vect3& /*p_facteur*/, bool, bool, bool& pv_res) {
    // False reports that nothing was scaled; the base ignores every scale request.
    pv_res = false;
}
void t_element3D::FusionnerDans3DFilaire(const t_mat44&, t_3dFilaire&, bool) {}
void t_element3D::CompleterListeElementDXF2005(const t_mat44&, t_blocDxf2005&, bool, bool) {}
t_elt3d_complexe* t_element3D::Create_CST_listeObject(const std::string& /*p_nomCST*/) {
    // Null, because the base builds no structural list object.
    return nullptr;
}
void t_element3D::FillListePoints(t_liste_vect3&, const t_mat44&, bool) {
    throw EAbstractError();
}
void t_element3D::FillListePoly(t_liste_polygone_3d&, t_liste_Color*, const t_mat44&, bool) {
    throw EAbstractError();
}
void t_element3D::FillNomsAncragesInduitsDependantNomElem(const std::string&, t_liste_lignes&) {}
void t_element3D::FillListDependantChildElems(t_liste_elements_3d&, const std::string&, t_liste_lignes&) {}
bool t_element3D::GetExcludedFromTrimmingPreProcess() const {
    // The base element is never excluded from the trimming pre-process.
    return false;
}
void t_element3D::GetRefElementDependants(t_liste_lignes&, bool, bool, t_liste_lignes*) {}
void t_element3D::GetRefInterneElementDependants(t_liste_lignes&, bool, bool) {}
void t_element3D::SetNomRefElementDependant(std::int32_t, const std::string&) {}
void t_element3D::SetNomRefInterneElementDependant(std::int32_t, const std::string&) {}
t_infosZones t_element3D::GetInfosZones() const {
    return {};
}
void t_element3D::setListeObjRigDeforme(t_elt3d_complexe*, const t_liste_PointsAndQuats*, const t_mat44&,
                                        std::int32_t) {}
bool t_element3D::HasTexture() const {
    return false;
}
tv::Stream* t_element3D::GetStreamTexture() const {
    return nullptr;
}
t_vect3 t_element3D::GetRotationLocale(const t_vect3& /*p_PositionLocale*/) const {
    // p_PositionLocale is ignored: the angles are extracted from f_position alone, so every point
    // of the element gets the same answer.
    t_vect3 angles{};
    mat44_angles_euler(f_position, true, angles);
    return angles;
}
void t_element3D::Eclater(const t_mat44&, t_elt3d_complexe*, const TFunctionVect3Parameter&, float) {}
void t_element3D::LisserNormalesFacettes(float) {}
void t_element3D::FillIntersectionAvecDroite(const t_mat44&, const t_vect3&, const t_vect3&, bool, bool,
                                             t_liste_elements_3d&, t_liste_vect3&, t_liste_reels&, float,
                                             bool, float, bool, float, float, bool, bool, bool, bool, bool) {}
void t_element3D::FillIntersectionAvecConeBaseRect(const t_mat44&, const t_vect3&, const t_vect3&,
                                                   const t_vect3&, const t_vect3&, const t_vect3&,
                                                   const t_vect3&, const t_vect3&, const t_vect3&, bool, bool,
                                                   t_liste_elements_3d&, bool, bool, float, float, bool, bool,
                                                   bool, bool, bool, float, std::int32_t&) {}
void t_element3D::CalculeMasseEtBarycentre(const t_mat44&, std::int32_t, t_elt3d_complexe*, float& pv_MasseKG,
                                           t_vect3& pv_BaryCentre) {
    // The outputs are overwritten rather than added to: zero mass and a barycentre at the origin.
    pv_MasseKG = 0.0f;
    pv_BaryCentre = {0.0f, 0.0f, 0.0f};
}
