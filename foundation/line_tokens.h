#pragma once
// Readers of line-oriented text formats (the DES scene descriptions and
// others). Each reader takes the line being read, returns the next value and
// removes it from the front of the line, leaving the separator that ended the
// value in place so the next call starts there. Readers never raise: an
// invalid number gives the caller's default, an empty line an empty token.

#include <cstdint>
#include <string>
#include <string_view>

// Skips spaces, any run of tab, LF, "#", "(", ")", ",", ":", "[", "{", spaces
// again, then takes the text up to ";", ",", ")", tab, space, CR or LF.
std::string extraire_jeton(std::string& line);
// The same token taken from a view, which is moved past it: a reader going
// through a long line this way costs the line's length once, where removing
// each value from the front of a string moves the rest of the line again.
std::string_view extraire_jeton(std::string_view& line);

// Like extraire_jeton but skips at most one of the leading characters (or one
// ";" when sauter_point_virgule); a space ends the token only when
// espace_separateur, "(" ends it when parenthese_separateur.
std::string extraire_jeton_options(std::string& line, bool espace_separateur, bool parenthese_separateur,
                                   bool sauter_point_virgule);

// Skips spaces and leading characters that are neither a letter, a digit nor
// "-" (always leaving one character), then reads a space-separated token.
std::string extraire_jeton_alphanumerique(std::string& line);

// Splits the trimmed line at its first space (else its first tab): returns
// the trimmed first word and puts the trimmed rest in reste.
std::string extraire_premier_mot(std::string_view line, std::string& reste);

float lire_single_ligne(std::string& line, bool couper_egal, bool mode_format, float defaut);
double lire_double_ligne(std::string& line, bool couper_egal, bool mode_format, double defaut);
bool lire_booleen_ligne(std::string& line, bool defaut, bool couper_egal);
// Always cuts at "="; a value outside 0..255 also gives the default.
std::uint8_t lire_octet_ligne(std::string& line, std::uint8_t defaut);
std::int32_t lire_entier_ligne(std::string& line, bool rogner, std::int32_t defaut, bool couper_egal);
std::string lire_mot_ligne(std::string& line, bool espace_separateur, bool majuscules, bool couper_egal);
// The trimmed rest after the first "="; the line keeps the untrimmed rest.
std::string lire_fin_ligne(std::string& line, bool majuscules);

// A value that may hold blanks and balanced parentheses (texts, identifiers).
std::string lire_valeur_parenthesee_ligne(std::string& line);

// Drops everything before the first "(" (kept); false and the line unchanged
// when there is none.
bool aller_a_parenthese_ligne(std::string& line);

int compter_parentheses_ouvrantes(std::string_view texte);
bool finit_par_caractere(char c, std::string_view texte);
