#include "foundation/line_tokens.h"

#include "foundation/number_text.h"
#include "foundation/text_codec.h"
#include "foundation/text_helpers.h"

namespace {

constexpr std::string_view kLeadingMarks = "\t\n#():,[{";
constexpr std::string_view kTokenEnds = ";,)\t \r\n";

void SkipSpaces(std::string& ligne) {
    ligne.erase(0, std::min(ligne.find_first_not_of(' '), ligne.size()));
}

// Removes and returns the first `count` characters of the line.
std::string TakeFront(std::string& ligne, std::size_t count) {
    std::string token = ligne.substr(0, count);
    ligne.erase(0, token.size());
    return token;
}

void CutAtEqual(std::string& ligne) {
    const std::size_t eq = ligne.find('=');
    if (eq != std::string::npos) ligne.erase(0, eq + 1);
}

}  // namespace

std::string extraire_jeton(std::string& ligne) {
    std::string_view reste = ligne;
    std::string jeton(extraire_jeton(reste));
    ligne.erase(0, ligne.size() - reste.size());
    return jeton;
}

std::string_view extraire_jeton(std::string_view& ligne) {
    const auto skip = [&ligne](std::string_view marks) {
        ligne.remove_prefix(std::min(ligne.find_first_not_of(marks), ligne.size()));
    };
    skip(" ");
    skip(kLeadingMarks);
    skip(" ");
    const std::string_view jeton = ligne.substr(0, ligne.find_first_of(kTokenEnds));
    ligne.remove_prefix(jeton.size());
    return jeton;
}

std::string extraire_jeton_options(std::string& ligne, bool espace_separateur, bool parenthese_separateur,
                                   bool sauter_point_virgule) {
    if (ligne.empty()) return {};
    SkipSpaces(ligne);
    if (!ligne.empty() &&
        (kLeadingMarks.find(ligne[0]) != std::string_view::npos || (sauter_point_virgule && ligne[0] == ';')))
        ligne.erase(0, 1);
    SkipSpaces(ligne);
    std::string ends = ";,)\t\r\n";
    if (espace_separateur) ends += ' ';
    if (parenthese_separateur) ends += '(';
    return TakeFront(ligne, ligne.find_first_of(ends));
}

std::string extraire_jeton_alphanumerique(std::string& ligne) {
    SkipSpaces(ligne);
    std::size_t i = 0;
    while (i < ligne.size()) {
        std::size_t next = i;
        const char32_t c = tv::NextCodePoint(ligne, next);
        if (est_lettre(c) || est_chiffre(c) || c == U'-' || next >= ligne.size()) break;
        i = next;
    }
    ligne.erase(0, i);
    return extraire_jeton_options(ligne, true, false, false);
}

std::string extraire_premier_mot(std::string_view ligne, std::string& reste) {
    const std::string t = tv::TrimBlanks(ligne);
    std::size_t cut = t.find(' ');
    if (cut == std::string::npos) cut = t.find('\t');
    if (cut == std::string::npos) {
        reste.clear();
        return t;
    }
    reste = tv::TrimBlanks(std::string_view(t).substr(cut + 1));
    return tv::TrimBlanks(std::string_view(t).substr(0, cut));
}

float lire_single_ligne(std::string& ligne, bool couper_egal, bool mode_format, float defaut) {
    if (couper_egal) CutAtEqual(ligne);
    int code = 0;
    return texte_vers_single(extraire_jeton(ligne), code, mode_format, defaut);
}

double lire_double_ligne(std::string& ligne, bool couper_egal, bool mode_format, double defaut) {
    if (couper_egal) CutAtEqual(ligne);
    int code = 0;
    return texte_vers_double(extraire_jeton(ligne), code, mode_format, defaut);
}

bool lire_booleen_ligne(std::string& ligne, bool defaut, bool couper_egal) {
    if (couper_egal) CutAtEqual(ligne);
    return texte_vers_booleen(extraire_jeton(ligne), defaut);
}

std::uint8_t lire_octet_ligne(std::string& ligne, std::uint8_t defaut) {
    CutAtEqual(ligne);
    const std::int32_t v = texte_vers_entier_def(extraire_jeton(ligne), defaut);
    return v >= 0 && v <= 255 ? static_cast<std::uint8_t>(v) : defaut;
}

std::int32_t lire_entier_ligne(std::string& ligne, bool rogner, std::int32_t defaut, bool couper_egal) {
    if (couper_egal) CutAtEqual(ligne);
    if (rogner) ligne = tv::TrimBlanks(ligne);
    return texte_vers_entier_def(extraire_jeton(ligne), defaut);
}

std::string lire_mot_ligne(std::string& ligne, bool espace_separateur, bool majuscules, bool couper_egal) {
    if (couper_egal) CutAtEqual(ligne);
    std::string mot = extraire_jeton_options(ligne, espace_separateur, false, false);
    return majuscules ? tv::UpperAscii(mot) : mot;
}

std::string lire_fin_ligne(std::string& ligne, bool majuscules) {
    CutAtEqual(ligne);
    std::string fin = tv::TrimBlanks(ligne);
    return majuscules ? tv::UpperAscii(fin) : fin;
}

std::string lire_valeur_parenthesee_ligne(std::string& ligne) {
    SkipSpaces(ligne);
    if (!ligne.empty() && std::string_view("\t{[,()#:/").find(ligne[0]) != std::string_view::npos)
        ligne.erase(0, 1);
    SkipSpaces(ligne);
    std::string_view value = ligne;
    value = value.substr(0, value.find(';'));
    value = value.substr(0, value.find(','));
    int depth = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '(') {
            ++depth;
        } else if (value[i] == ')') {
            if (depth == 0) {
                value = value.substr(0, i);
                break;
            }
            --depth;
        }
    }
    value = value.substr(0, value.find('\t'));
    return TakeFront(ligne, value.size());
}

bool aller_a_parenthese_ligne(std::string& ligne) {
    const std::size_t p = ligne.find('(');
    if (p == std::string::npos) return false;
    ligne.erase(0, p);
    return true;
}

int compter_parentheses_ouvrantes(std::string_view texte) {
    int n = 0;
    for (const char c : texte) n += c == '(';
    return n;
}

bool finit_par_caractere(char c, std::string_view texte) {
    return !texte.empty() && texte.back() == c;
}
