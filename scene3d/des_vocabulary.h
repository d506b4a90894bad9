#pragma once
// The DES scene-description vocabulary shared by every element and parameter
// record: the 93 element kinds with their French and English keywords, the 37
// parameter-line codes, and t_pElt, the generic parameter record of one
// element, which interprets the lines a DES reader hands to it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/value_types.h"

// Element kinds; the ordinals are part of the DES format.
enum t_genreElt : std::uint8_t {
    ELTVIDE = 0,
    CONE,
    DEMICONE,
    TUBE,
    DEMITUBE,
    ANCRAGE,
    CUBE,
    FICHIER,
    ELLIPSOIDE,
    REVOLUTION,
    TORE,  // 10
    RECTORE,
    COINTORE,
    PORTIONCONE,
    PORTIONCONE2,
    PLAQUE,
    SURF3P,
    SURF4P,
    HELICE,
    CATENOIDE,
    PARAHYPER,  // 20
    SPOLAIRE,
    VOILE,
    GENERAT,
    PIFONDPANS,
    PIOVALES,
    PIHARICOT,
    PIREIN,
    LAZY,
    ESCALDROIT,
    ESCALROMAN,  // 30
    ESCALANGLE,
    TRIGV1,
    TRIGV2,
    TRIGV3,
    TRIGE1,
    TRIGE2,
    TRIGE3,
    TRISO3,
    TRICORDES,
    TRIANCRAGES,  // 40
    COUVRECTAN,
    COUVOVALE,
    COUVREIN,
    COUVHARICO,
    COUVLAZY,
    COUVFORMELIBRE,
    RIG,
    MAT,
    CABLE,
    BDF,  // 50
    RAIL,
    REPEREMAT,
    COQUE,
    CARRE,
    SUPPORTTRIANGU,
    CAMERA,
    COQUEADV,
    PENTESCOMPOSEES,
    PIFONDPANSLIBRE,
    PIFORMELIBRE,  // 60
    PIFONDCONIQUE,
    PIOVALEDISSYMETRIQUE,
    PIHARICOT_2,
    FONDPLATCONFORT,
    ESCALQUARTCERCLE,
    FONDDIAMANT,
    TRIGE4,
    DXFMESH,
    MESH,
    MESHRUVURIDA,  // 70
    TRIGE5,
    WING,
    MESHVTK,
    PICTUREMAPPING,
    DHOWRIG,
    TRICORDESASY,
    ELTNOTE,
    RAILCUSTOM,
    FSIBATCH,
    GLISSEMENT,  // 80
    ELEMIQCONTACTLINETOPOLYLINE,
    MESHTECPLOT,
    TRIWINDSURF,
    TRIGE6,
    TRIGV4,
    TRIASY2,
    WINDSENSOR,
    RIGUPDATEFROMPOINTSSCRIPT,
    RIGCONFIGURATOR,
    RUVURIDARESULTSSET,  // 90
    EFRESULTSSET,
    IQRESULTSSET,
};

inline constexpr int k_nbGenresElt = 93;

// Codes of DES parameter lines; the ordinals are part of the format.
enum t_parametre : std::uint8_t {
    pa_rien = 0,
    pa_position,
    pa_angles,
    pa_translation,
    pa_rotation,
    pa_Longueur,
    pa_cintre,
    pa_sections,
    pa_contour,
    pa_ronds,
    pa_description,  // 10
    pa_ref,
    pa_nom,
    pa_chemin,
    pa_couleur,
    pa_aretes,
    pa_code,
    pa_installation,
    pa_chargement,
    pa_dossier,
    pa_modele,  // 20
    pa_escalier,
    pa_distorsion,
    pa_ancragesinduits,
    pa_tailleancragesinduits,
    pa_GrilleEvacuation,
    pa_decoupe,
    pa_deplaPoints,
    pa_PansCoupes,
    pa_locked,
    pa_visible,  // 30
    pa_sectionsCustom,
    pa_propSectionsCustom,
    pa_DisplayAllChildElems,
    pa_listePts,
    pa_sectionsCustomInternalPoly,
    pa_sectionsRef,
};

inline constexpr int k_nbParametres = 37;

// The keyword of a kind in one of the two keyword sets: bl_en_US selects the
// English set, every other language value the French one. Kinds without a
// keyword of their own (52 and 75 in French, 75 in English, and 93..255) give
// the empty-element keyword of the chosen set.
std::string StrGenreElt(t_genreElt p_genre, t_BELanguage p_lang);

// The line keyword the writers use for a parameter code ("position=", ...);
// empty for the codes no writer of the system writes.
std::string StrParametre(t_parametre p_param);

// "angles=(a,b,c)" in degrees of an angle vector held in radians, the second
// angle negated (the way pa_angles reads it). Each degree value is rounded to
// single precision first so that a line read and written again is unchanged.
std::string StrAnglesDES(const t_vect3& p_angles);

// Job information of an element (all texts).
struct t_infos_dossier {
    std::string id;
    std::string id_OF;
    std::string id_client;
    std::string description_client;
    std::string date;
    std::string notes;
    friend bool operator==(const t_infos_dossier&, const t_infos_dossier&) = default;
};

// A node moved by an offset.
struct t_deplaPoint {
    std::int32_t indice = 0;
    float decX = 0.0f;
    float decY = 0.0f;
    float decZ = 0.0f;
    friend bool operator==(const t_deplaPoint&, const t_deplaPoint&) = default;
};

// A cut panel around a node.
struct t_panCoupe {
    std::int32_t indiceNoeud = 0;
    float Dx = 0.0f;
    float Dy = 0.0f;
    float Dz = 0.0f;
    float rayon = 0.0f;
    std::int32_t nb_Pans = 0;
    friend bool operator==(const t_panCoupe&, const t_panCoupe&) = default;
};

// Generic parameters of one element read from its DES block. Derived records
// (mast parameters, anchorage geometry) add their own codes: they override
// LireParamValueFromLigneFichierDES, handle their codes and pass the rest to
// this base.
class t_pElt {
public:
    t_coulRGB teinte{255, 0, 0};
    std::uint8_t alpha = 255;
    t_coul4 coulSpec{0.95f, 0.95f, 0.95f, 0.99f};
    t_vect3 posi{};
    t_vect3 angles{};  // radians
    t_vect3 distorsion{1.0f, 1.0f, 1.0f};
    bool intersections = false;
    bool Developpement = false;
    bool Ecrire3DP = false;
    bool Symetrique = false;
    std::string nom;
    bool visible = true;
    t_infos_dossier infos_dossier;
    std::vector<t_deplaPoint> deplaPoints;
    std::vector<t_panCoupe> PansCoupes;

    t_pElt() = default;
    virtual ~t_pElt() = default;

    // The copy carries every field, the displaced points and the cut panels.
    t_pElt(const t_pElt&) = default;
    t_pElt& operator=(const t_pElt&) = default;

    // A new record of the same class; the base record has none of its own
    // (it raises EAbstractError) and each derived record returns its copy.
    virtual std::unique_ptr<t_pElt> get_copy() const;

    // Interprets the positional values of the kind's description line; the
    // base does nothing.
    virtual void DES_InitFromLigneDescription(std::string& p_ligne);

    // Interprets one line (still starting with its keyword) by its code and
    // consumes what it reads. True when the code is one the record handles.
    // p_suiteSaisie is written only by pa_description, pa_deplaPoints and
    // pa_PansCoupes: true when the line ends with "/" (continued on the next
    // line). Never raises: unreadable values take their defaults.
    virtual bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                                   bool& p_suiteSaisie);

    virtual void Set_ExcludedFromTrimmingPreProcess(bool p_value);
    virtual bool Get_ExcludedFromTrimmingPreProcess() const;
};
