#pragma once
// Conversions between numbers, Booleans and text used by every file and
// report of the system. Text never depends on the locale: "." is the decimal
// separator, there is no thousands separator, Booleans are "1" and "0".
// Parsers never raise; they return a code (0 success, -1 failure) or the
// caller's default.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/value_types.h"

// Fixed or scientific text of valeur. Scientific when seuil_haut > 0 and
// |valeur| > seuil_haut, or seuil_bas > 0 and 0 < |valeur| < seuil_bas; its
// mantissa has code_exposant optional decimals (0..9, any other code 4) and
// the exponent is written as "E7" / "E-5". Otherwise fixed with decimales
// digits, capped by magnitude unless sans_reduction (coarse or fine caps);
// supprimer_zeros strips trailing zeros after ".", keeping the ".".
// Non-finite values give "NAN", "INF", "-INF".
std::string formater_reel(double valeur, int decimales, bool sans_reduction, int code_exposant,
                          float seuil_haut, float seuil_bas, bool paliers_fins, bool supprimer_zeros);

// x, y and z by formater_reel (low threshold off, coarse caps, no zero
// stripping), each followed by suffixe, joined by separateur.
std::string formater_vect3(const t_vect3& v, int decimales, bool sans_reduction, int code_exposant,
                           float seuil_haut, std::string_view separateur, std::string_view suffixe);

// General text of x: at most 15 significant digits, trailing zeros dropped;
// scientific ("1.5E-6", "1E20") when the integer part would need more than 15
// digits or |x| < 1e-5. Non-finite values give "NAN", "INF", "-INF".
std::string double_vers_texte_avec_code(double x, int& code);
std::string double_vers_texte(double x);

// Decimal text of n left-padded with "0" to largeur characters; the sign
// stays first ("-05"), so the text still reads as a number.
std::string entier_vers_texte_zeros(std::int32_t n, int largeur);

std::string booleen_vers_texte(bool b);

// mode_format true: the text may have blanks around it; false: the plain
// numeric scan (leading blanks only). Both take an optional sign, digits with
// an optional ".", an optional exponent. Any "nan" or "inf" in the text, an
// empty text or a value out of range gives code -1 and defaut.
double texte_vers_double(std::string_view texte, int& code, bool mode_format, double defaut);
float texte_vers_single(std::string_view texte, int& code, bool mode_format, float defaut);
float texte_vers_single_def(std::string_view texte, bool mode_format, float defaut);

// The trimmed text "1" is true, another non-empty one false, empty the default.
bool texte_vers_booleen(std::string_view texte, bool defaut);

// Parses an optional sign and decimal digits. On success stores the value and
// sets code 0; otherwise code is the 1-based position of the first bad
// character (one past the end for a text that stops too early) and valeur is
// left as it was.
void essayer_texte_vers_entier(std::string_view texte, std::int32_t& valeur, int& code);
std::int32_t texte_vers_entier_def(std::string_view texte, std::int32_t defaut);

namespace tv {

// The decimals formater_reel keeps under its coarse caps for a value of
// magnitude p_magnitude: at most 3 above 10, 2 above 100, 1 above 1000 and
// none above 10000.
inline int CoarseCappedDecimals(double p_magnitude, int p_decimals) {
    const int cap = p_magnitude > 10000 ? 0 : p_magnitude > 1000 ? 1 : p_magnitude > 100 ? 2 : 3;
    return p_magnitude > 10 && p_decimals > cap ? cap : p_decimals;
}

// The plain numeric scan on its own: 0 when the whole text is a number
// (stored in value), else the 1-based position of the first bad character
// (value untouched). Leading spaces are skipped.
int ScanReal(std::string_view text, double& value);

}  // namespace tv
