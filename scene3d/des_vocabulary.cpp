/*
 * Maps element kinds and parameter identifiers to the keywords of the DES text format, in French
 * or English, and reads the parameters of a base element record from DES lines. Lookups send an
 * out-of-range kind to the first row and an out-of-range parameter to empty text. Most values are
 * read by taking them off the front of the line string. Lists of groups are instead scanned once
 * by position with GroupLineReader and cut from the line in one erase. Angles are stored in
 * radians with the second component negated, and written back in degrees with the same negation.
 */
#include "scene3d/des_vocabulary.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>
#include <typeinfo>

#include "foundation/errors.h"
#include "foundation/line_tokens.h"
#include "foundation/number_text.h"

namespace {

// French keywords: the enumerator names, except the rows where the product
// gave a kind another keyword (GEO...) or none of its own (52, 75).
constexpr std::array<std::string_view, k_nbGenresElt> kKeywordsFrench = {
    "ELTVIDE",
    "CONE",
    "DEMICONE",
    "TUBE",
    "DEMITUBE",
    "ANCRAGE",
    "CUBE",
    "FICHIER",
    "ELLIPSOIDE",
    "REVOLUTION",
    "TORE",
    "RECTORE",
    "COINTORE",
    "PORTIONCONE",
    "PORTIONCONE2",
    "PLAQUE",
    "SURF3P",
    "SURF4P",
    "HELICE",
    "CATENOIDE",
    "PARAHYPER",
    "SPOLAIRE",
    "VOILE",
    "GENERAT",
    "PIFONDPANS",
    "PIOVALES",
    "PIHARICOT",
    "PIREIN",
    "LAZY",
    "ESCALDROIT",
    "ESCALROMAN",
    "ESCALANGLE",
    "TRIGV1",
    "TRIGV2",
    "GEOMAIN",
    "TRIGE1",
    "TRIGE2",
    "GEOGENOA",
    "TRISO3",
    "GEOCHORD",
    "GEOATTACH",
    "COUVRECTAN",
    "COUVOVALE",
    "COUVREIN",
    "COUVHARICO",
    "COUVLAZY",
    "COUVFORMELIBRE",
    "RIG",
    "MAT",
    "CABLE",
    "BDF",
    "RAIL",
    "ELTVIDE",
    "COQUE",
    "CARRE",
    "GEOCOMBINATION",
    "CAMERA",
    "COQUEADV",
    "PENTESCOMPOSEES",
    "PIFONDPANSLIBRE",
    "PIFORMELIBRE",
    "PIFONDCONIQUE",
    "PIOVALEDISSYMETRIQUE",
    "PIHARICOT_2",
    "FONDPLATCONFORT",
    "ESCALQUARTCERCLE",
    "FONDDIAMANT",
    "GEOGENOA4",
    "DXFMESH",
    "MESH",
    "MESHRUVURIDA",
    "GEOGENOA5",
    "WING",
    "MESHVTK",
    "PICTUREMAPPING",
    "ELTVIDE",
    "GEOCHORDASY",
    "ELTNOTE",
    "RAILCUSTOM",
    "FSIBATCH",
    "GLISSEMENT",
    "ELEMIQCONTACTLINETOPOLYLINE",
    "MESHTECPLOT",
    "TRIWINDSURF",
    "GEOGENOA6",
    "GEOMAIN4",
    "GEOASY2",
    "WINDSENSOR",
    "RIGUPDATEFROMPOINTSSCRIPT",
    "RIGCONFIGURATOR",
    "RUVURIDARESULTSSET",
    "EFRESULTSSET",
    "IQRESULTSSET",
};

// Rows are indexed by the same t_genreElt value as the French table, so the two tables must stay
// aligned row for row. With std::array a longer list fails to compile, but a shorter one is padded
// with empty views.
constexpr std::array<std::string_view, k_nbGenresElt> kKeywordsEnglish = {
    "EMPTY_ELEMENT",
    "CONE",
    "HALF_CONE",
    "BASIC_TUBE",
    "HALF_TUBE",
    "ATTACHMENT_POINT",
    "CUBE",
    "FILE",
    "ELLIPSOID",
    "REVOLUTION",
    "TORUS",
    "RECTORE",
    "COINTORE",
    "PORTIONCONE",
    "PORTIONCONE2",
    "PLAQUE",
    "SURF3P",
    "SURF4P",
    "HELICE",
    "CATENOIDE",
    "PARAHYPER",
    "SPOLAIRE",
    "SAIL",
    "GENERAT",
    "PIFONDPANS",
    "PIOVALES",
    "PIHARICOT",
    "PIREIN",
    "LAZY",
    "ESCALDROIT",
    "ESCALROMAN",
    "ESCALANGLE",
    "GEOMETRY_MAINSAIL_1",
    "GEOMETRY_MAINSAIL_2",
    "GEOMETRY_MAINSAIL_3",
    "GEOMETRY_GENOA_1",
    "GEOMETRY_GENOA_2",
    "GEOMETRY_GENOA_3",
    "GEOMETRY_SOLENT_3",
    "GEOMETRY_CHORD",
    "GEOMETRY_ATTACHMENTS",
    "COUVRECTAN",
    "COUVOVALE",
    "COUVREIN",
    "COUVHARICO",
    "COUVLAZY",
    "COUVFORMELIBRE",
    "RIG",
    "TUBE",
    "CABLE",
    "SPREADER",
    "TRACK",
    "REFERENTIAL",
    "HULL_SIMPLE",
    "CARRE",
    "GEOCOMBINATION",
    "CAMERA",
    "HULL_ADVANCED",
    "PENTESCOMPOSEES",
    "PIFONDPANSLIBRE",
    "PIFORMELIBRE",
    "PIFONDCONIQUE",
    "PIOVALEDISSYMETRIQUE",
    "PIHARICOT_2",
    "FONDPLATCONFORT",
    "ESCALQUARTCERCLE",
    "FONDDIAMANT",
    "GEOMETRY_GENOA_4",
    "MESH_DXF",
    "MESH",
    "MESH_RUDA",
    "GEOMETRY_GENOA_5",
    "WING",
    "MESH_VTK",
    "PICTURE_MAPPING",
    "EMPTY_ELEMENT",
    "GEOMETRY_CHORD_ASY",
    "NOTE",
    "CUSTOM_TRACK",
    "FSI_BATCH",
    "SLIDE",
    "ELEM_IQ_CONTACT_LINE_TO_POLYLINE",
    "MESH_TECPLOT",
    "GEOMETRY_WINDSURF",
    "GEOMETRY_GENOA_6",
    "GEOMETRY_MAINSAIL_4",
    "GEOMETRY_ASY_2",
    "WIND_SENSOR",
    "RIG_UPDATE_FROM_POINTS_SCRIPT",
    "RIG_CONFIGURATOR",
    "RUVURIDA_RESULTS_SET",
    "EF_RESULTS_SET",
    "IQ_RESULTS_SET",
};

// Indexed by t_parametre; an empty entry means the parameter has no keyword, and StrParametre then
// returns empty text, just as for an out-of-range value.
constexpr std::array<std::string_view, k_nbParametres> kParameterKeywords = {
    "",
    "position=",
    "angles=",
    "translation=",
    "rotation=",
    "longueur=",
    "cintre=",
    "sections=",
    "",
    "",
    "description=",
    "",
    "nom=",
    "",
    "couleur=",
    "",
    "code=",
    "",
    "",
    "dossier=",
    "",
    "",
    "",
    "ancragesinduits=",
    "tailleancragesinduits=",
    "",
    "",
    "",
    "",
    "locked=",
    "visible=",
    "sectionscustom=",
    "propsectionscustom=",
    "DisplayAllChildElems=",
    "listepts=",
    "sectionscustominternalpoly=",
    "sectionsref=",
};

// Three reals after the first "(" (or after "=" without one), 0 when missing.
t_vect3 ReadVect3(std::string& p_ligne) {
    // The line readers take each value off the front of p_ligne, so the caller's string keeps
    // whatever follows the third value.
    aller_a_parenthese_ligne(p_ligne);
    t_vect3 v{};
    for (float& c : v) c = lire_single_ligne(p_ligne, true, true, 0.0f);
    return v;
}

// Takes the values of a parameter line of many groups front to back, as the
// line readers would take them in turn (aller_a_parenthese_ligne,
// lire_entier_ligne and lire_single_ligne cutting at "="), without removing
// each one from the front of the line: that moves the rest of the line every
// time, and a line of a megabyte took seconds. The next "=" and "(" are
// searched for once past each one reached, so the whole line is read once.
class GroupLineReader {
public:
    // Both searches start from the whole line. An npos result means the character is absent from
    // the rest of the line as well, so it is never searched for again.
    explicit GroupLineReader(std::string_view p_ligne)
        : f_line(p_ligne), f_equal(p_ligne.find('=')), f_parenthesis(p_ligne.find('(')) {}

    // Drops everything before the next "(", kept; nothing when there is none.
    void GoAParenthesis() {
        if (Next(f_parenthesis, '(') != std::string_view::npos) f_pos = f_parenthesis;
    }
    std::int32_t Integer() {
        CutEqual();
        // A missing or unreadable token gives 0.
        return texte_vers_entier_def(Token(), 0);
    }
    float Reel() {
        CutEqual();
        int code = 0;
        // A token that cannot be read gives the default 0.0f.
        return texte_vers_single(Token(), code, true, 0.0f);
    }
    // How much of the line has been read.
    std::size_t Position() const { return f_pos; }

private:
    // The position of the first `c` at or after the reading position.
    std::size_t Next(std::size_t& p_found, char c) const {
        // A stored position behind the reading position is stale and is refreshed by a search from
        // f_pos. One still ahead is reused, which keeps the whole scan linear.
        if (p_found != std::string_view::npos && p_found < f_pos) p_found = f_line.find(c, f_pos);
        return p_found;
    }
    void CutEqual() {
        // Reading resumes just past the "="; with no "=" left, the position does not move.
        if (Next(f_equal, '=') != std::string_view::npos) f_pos = f_equal + 1;
    }
    std::string_view Token() {
        std::string_view reste = f_line.substr(f_pos);
        const std::string_view token = extraire_jeton(reste);
        // extraire_jeton shortens reste past the token, and the remaining length gives the new
        // absolute position: on a line of 20 with 8 left, f_pos becomes 12.
        f_pos = f_line.size() - reste.size();
        return token;
    }

    // A view of the caller's string, which must stay unchanged while it is read; ReadGroupRecords
    // erases only after the reader is done.
    std::string_view f_line;
    std::size_t f_pos = 0;
    // Absolute positions of the next "=" and "(" found, or npos when there are none left.
    std::size_t f_equal;
    std::size_t f_parenthesis;
};

// Appends one record per "(" group of the line, each read by p_read from
// the group's start; a "/" at the end says the list goes on next line. The
// line keeps what the records left unread.
template <class Record, class Reader>
void ReadGroupRecords(std::string& p_ligne, bool& p_suiteSaisie, std::vector<Record>& p_records,
                      Reader p_read) {
    p_suiteSaisie = finit_par_caractere('/', p_ligne);
    // n counts every "(" on the line, so one record is built for each opening parenthesis.
    const int n = compter_parentheses_ouvrantes(p_ligne);
    GroupLineReader reader(p_ligne);
    for (int i = 0; i < n; ++i) {
        reader.GoAParenthesis();
        p_records.push_back(p_read(reader));
    }
    // Only the part the records consumed is removed, in a single erase, leaving the unread rest
    // just as the serial readers would have.
    p_ligne.erase(0, reader.Position());
}

// The text of a degree value held in single precision.
std::string DegreeText(float p_radians) {
    // The value is rounded to float before formatting, so the text carries no digits beyond single
    // precision.
    const double degrees = static_cast<double>(p_radians) * 180.0 / std::numbers::pi;
    return double_vers_texte(static_cast<double>(static_cast<float>(degrees)));
}

}  // namespace

std::string StrGenreElt(t_genreElt p_genre, t_BELanguage p_lang) {
    // Any language other than bl_en_US gets the French keywords.
    const auto& keywords = p_lang == bl_en_US ? kKeywordsEnglish : kKeywordsFrench;
    const auto index = static_cast<std::size_t>(p_genre);
    // An out-of-range kind falls back to row 0, the empty-element keyword.
    return std::string(index < keywords.size() ? keywords[index] : keywords[0]);
}

std::string StrParametre(t_parametre p_param) {
    const auto index = static_cast<std::size_t>(p_param);
    return index < kParameterKeywords.size() ? std::string(kParameterKeywords[index]) : std::string();
}

std::string StrAnglesDES(const t_vect3& p_angles) {
    // The second angle is negated on writing, as it is on reading in pa_angles, so a round trip
    // restores the stored value up to float rounding.
    return "angles=(" + DegreeText(p_angles[0]) + "," + DegreeText(-p_angles[1]) + "," +
           DegreeText(p_angles[2]) + ")";
}

std::unique_ptr<t_pElt> t_pElt::get_copy() const {
    // A derived record must return a record of its own class: a copy made
    // here would lose its fields.
    if (typeid(*this) != typeid(t_pElt)) throw EAbstractError();
    return std::make_unique<t_pElt>(*this);
}

void t_pElt::DES_InitFromLigneDescription(std::string& /*p_ligne*/) {}

bool t_pElt::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                               bool& p_suiteSaisie) {
    constexpr double kDegToRad = std::numbers::pi / 180.0;
    // Each handled parameter returns true; any other returns false from the default branch.
    switch (p_param) {
        case pa_position:
            posi = ReadVect3(p_ligne);
            return true;
        case pa_angles: {
            const t_vect3 deg = ReadVect3(p_ligne);
            // Degrees become radians with the second negated: angles=(10,20,30) gives about
            // (0.1745, -0.3491, 0.5236).
            angles = {static_cast<float>(deg[0] * kDegToRad), static_cast<float>(-(deg[1] * kDegToRad)),
                      static_cast<float>(deg[2] * kDegToRad)};
            return true;
        }
        case pa_distorsion:
            distorsion = ReadVect3(p_ligne);
            return true;
        case pa_ref:
        case pa_nom:
            // pa_ref and pa_nom both store the rest of the line in nom, so the one read later
            // wins.
            nom = lire_fin_ligne(p_ligne, false);
            return true;
        case pa_couleur: {
            aller_a_parenthese_ligne(p_ligne);
            teinte.R = lire_octet_ligne(p_ligne, 0);
            teinte.G = lire_octet_ligne(p_ligne, 0);
            teinte.B = lire_octet_ligne(p_ligne, 0);
            // Missing colour components read as 0, a missing alpha as 255, and missing specular
            // values take kDefaultSpec.
            alpha = lire_octet_ligne(p_ligne, 255);
            constexpr t_coul4 kDefaultSpec{0.95f, 0.95f, 0.95f, 0.99f};
            for (std::size_t i = 0; i < 4; ++i)
                coulSpec[i] = lire_single_ligne(p_ligne, true, true, kDefaultSpec[i]);
            return true;
        }
        case pa_code: {
            const std::string word = lire_mot_ligne(p_ligne, true, true, true);
            // Only these exact words set a flag. Flags are only ever switched on, so several code
            // lines add up.
            if (word == "DEVELOPPEMENT") Developpement = true;
            if (word == "INTERSECTIONS") intersections = true;
            if (word == "ECRIRE3DP") Ecrire3DP = true;
            if (word == "SYMETRIQUE") Symetrique = true;
            return true;
        }
        case pa_ronds:
            // Accepted without reading anything, so the line counts as handled.
            return true;
        case pa_description:
            // The continuation flag comes from the trailing "/" before the description reader sees
            // the line.
            p_suiteSaisie = finit_par_caractere('/', p_ligne);
            DES_InitFromLigneDescription(p_ligne);
            return true;
        case pa_dossier:
            aller_a_parenthese_ligne(p_ligne);
            // Six parenthesised values, read in this fixed order.
            infos_dossier.id = lire_valeur_parenthesee_ligne(p_ligne);
            infos_dossier.id_OF = lire_valeur_parenthesee_ligne(p_ligne);
            infos_dossier.id_client = lire_valeur_parenthesee_ligne(p_ligne);
            infos_dossier.description_client = lire_valeur_parenthesee_ligne(p_ligne);
            infos_dossier.date = lire_valeur_parenthesee_ligne(p_ligne);
            infos_dossier.notes = lire_valeur_parenthesee_ligne(p_ligne);
            return true;
        case pa_deplaPoints:
            // Records are appended to the existing list, so continued lines add to it. For
            // example, "(3 0.1 0 0)(5 0 0.2 0)/" gives two records and sets p_suiteSaisie.
            ReadGroupRecords(p_ligne, p_suiteSaisie, deplaPoints, [](GroupLineReader& line) {
                t_deplaPoint d;
                d.indice = line.Integer();
                d.decX = line.Reel();
                d.decY = line.Reel();
                d.decZ = line.Reel();
                return d;
            });
            return true;
        case pa_PansCoupes:
            ReadGroupRecords(p_ligne, p_suiteSaisie, PansCoupes, [](GroupLineReader& line) {
                t_panCoupe p;
                p.indiceNoeud = line.Integer();
                p.Dx = line.Reel();
                p.Dy = line.Reel();
                p.Dz = line.Reel();
                p.rayon = line.Reel();
                p.nb_Pans = line.Integer();
                return p;
            });
            return true;
        case pa_visible:
            // An unreadable value gives false.
            visible = texte_vers_booleen(lire_fin_ligne(p_ligne, true), false);
            return true;
        default:
            return false;
    }
}

// The base record keeps no such setting: the value is ignored, and the getter always returns
// false.
void t_pElt::Set_ExcludedFromTrimmingPreProcess(bool /*p_value*/) {}

bool t_pElt::Get_ExcludedFromTrimmingPreProcess() const {
    return false;
}
