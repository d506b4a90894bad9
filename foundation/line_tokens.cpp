/*
 * Takes values one at a time off the front of a text line. The string extraire_jeton runs the view
 * version and erases as many characters as the view moved past, so the two always agree. The
 * lire_* readers may first drop everything through the first "=", then convert one token with the
 * caller's default and discard the converter's error code. extraire_jeton_options and
 * lire_valeur_parenthesee_ligne remove at most one leading mark, and TakeFront cuts what they
 * return off the line.
 */
#include "foundation/line_tokens.h"

#include "foundation/number_text.h"
#include "foundation/text_codec.h"
#include "foundation/text_helpers.h"

namespace {

// Skipped as a run by extraire_jeton but only once by extraire_jeton_options. A space is not among
// them, so a space between marks stops the run: "( (x" gives the token "(x", since "(" does not
// end a token.
constexpr std::string_view kLeadingMarks = "\t\n#():,[{";
// ";" ends a token but is not a leading mark, so once a value is followed by ";", each later
// extraire_jeton call returns an empty token and leaves the line unchanged.
constexpr std::string_view kTokenEnds = ";,)\t \r\n";

void SkipSpaces(std::string& line) {
    line.erase(0, std::min(line.find_first_not_of(' '), line.size()));
}

// Removes and returns the first `count` characters of the line.
std::string TakeFront(std::string& line, std::size_t count) {
    std::string token = line.substr(0, count);
    line.erase(0, token.size());
    return token;
}

// "x = 3" becomes " 3"; a line without "=" is kept as it is.
void CutAtEqual(std::string& line) {
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) line.erase(0, eq + 1);
}

}  // namespace

std::string extraire_jeton(std::string& line) {
    std::string_view reste = line;
    std::string jeton(extraire_jeton(reste));
    line.erase(0, line.size() - reste.size());
    return jeton;
}

std::string_view extraire_jeton(std::string_view& line) {
    const auto skip = [&line](std::string_view marks) {
        line.remove_prefix(std::min(line.find_first_not_of(marks), line.size()));
    };
    skip(" ");
    skip(kLeadingMarks);
    skip(" ");
    const std::string_view jeton = line.substr(0, line.find_first_of(kTokenEnds));
    line.remove_prefix(jeton.size());
    return jeton;
}

std::string extraire_jeton_options(std::string& line, bool espace_separateur, bool parenthese_separateur,
                                   bool sauter_point_virgule) {
    if (line.empty()) return {};
    SkipSpaces(line);
    // At most one mark goes: "((x" gives the token "(x", or an empty one when
    // parenthese_separateur.
    if (!line.empty() &&
        (kLeadingMarks.find(line[0]) != std::string_view::npos || (sauter_point_virgule && line[0] == ';')))
        line.erase(0, 1);
    SkipSpaces(line);
    std::string ends = ";,)\t\r\n";
    if (espace_separateur) ends += ' ';
    if (parenthese_separateur) ends += '(';
    return TakeFront(line, line.find_first_of(ends));
}

std::string extraire_jeton_alphanumerique(std::string& line) {
    SkipSpaces(line);
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t next = i;
        // NextCodePoint moves next past one whole code point. The loop stops before a letter, a
        // digit or "-", or before the last code point: "**" keeps its last "*", which becomes the
        // token.
        const char32_t c = tv::NextCodePoint(line, next);
        if (est_lettre(c) || est_chiffre(c) || c == U'-' || next >= line.size()) break;
        i = next;
    }
    line.erase(0, i);
    return extraire_jeton_options(line, true, false, false);
}

std::string extraire_premier_mot(std::string_view line, std::string& reste) {
    const std::string t = tv::TrimBlanks(line);
    // A tab counts only when the text has no space at all: "a\tb c" gives "a\tb" as the word and
    // "c" as the rest.
    std::size_t cut = t.find(' ');
    if (cut == std::string::npos) cut = t.find('\t');
    if (cut == std::string::npos) {
        reste.clear();
        return t;
    }
    reste = tv::TrimBlanks(std::string_view(t).substr(cut + 1));
    return tv::TrimBlanks(std::string_view(t).substr(0, cut));
}

float lire_single_ligne(std::string& line, bool couper_egal, bool mode_format, float defaut) {
    if (couper_egal) CutAtEqual(line);
    int code = 0;
    return texte_vers_single(extraire_jeton(line), code, mode_format, defaut);
}

double lire_double_ligne(std::string& line, bool couper_egal, bool mode_format, double defaut) {
    if (couper_egal) CutAtEqual(line);
    int code = 0;
    return texte_vers_double(extraire_jeton(line), code, mode_format, defaut);
}

bool lire_booleen_ligne(std::string& line, bool defaut, bool couper_egal) {
    if (couper_egal) CutAtEqual(line);
    return texte_vers_booleen(extraire_jeton(line), defaut);
}

std::uint8_t lire_octet_ligne(std::string& line, std::uint8_t defaut) {
    CutAtEqual(line);
    const std::int32_t v = texte_vers_entier_def(extraire_jeton(line), defaut);
    // Text the converter accepts but that is out of byte range, such as "300" or "-1", also gives
    // the default.
    return v >= 0 && v <= 255 ? static_cast<std::uint8_t>(v) : defaut;
}

std::int32_t lire_entier_ligne(std::string& line, bool rogner, std::int32_t defaut, bool couper_egal) {
    if (couper_egal) CutAtEqual(line);
    if (rogner) line = tv::TrimBlanks(line);
    return texte_vers_entier_def(extraire_jeton(line), defaut);
}

std::string lire_mot_ligne(std::string& line, bool espace_separateur, bool majuscules, bool couper_egal) {
    if (couper_egal) CutAtEqual(line);
    std::string word = extraire_jeton_options(line, espace_separateur, false, false);
    return majuscules ? tv::UpperAscii(word) : word;
}

std::string lire_fin_ligne(std::string& line, bool majuscules) {
    CutAtEqual(line);
    std::string end = tv::TrimBlanks(line);
    return majuscules ? tv::UpperAscii(end) : end;
}

std::string lire_valeur_parenthesee_ligne(std::string& line) {
    SkipSpaces(line);
    if (!line.empty() && std::string_view("\t{[,()#:/").find(line[0]) != std::string_view::npos)
        line.erase(0, 1);
    SkipSpaces(line);
    std::string_view value = line;
    // The ";" and "," cuts come before parentheses are looked at, so a comma inside them still
    // cuts: "f(a,b)" gives "f(a".
    value = value.substr(0, value.find(';'));
    value = value.substr(0, value.find(','));
    int depth = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '(') {
            ++depth;
        } else if (value[i] == ')') {
            // An unmatched ")" ends the value: "(a (b) c), d" loses its first "(", gives "a (b) c"
            // and leaves "), d" on the line.
            if (depth == 0) {
                value = value.substr(0, i);
                break;
            }
            --depth;
        }
    }
    value = value.substr(0, value.find('\t'));
    return TakeFront(line, value.size());
}

bool aller_a_parenthese_ligne(std::string& line) {
    const std::size_t p = line.find('(');
    if (p == std::string::npos) return false;
    line.erase(0, p);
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
