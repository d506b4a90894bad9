/*
 * Turns numbers into locale-free text and back. Output builds on std::to_chars: fixed text for
 * formater_reel, and a digit string plus decimal exponent (DecimalDigits) that the scientific and
 * general writers lay out themselves. Input goes through ScanNumber, which checks the grammar by
 * hand and records the number's rough magnitude. ConvertScanned then hands the accepted text to
 * std::from_chars and uses that magnitude to turn an out-of-range result into a zero on underflow
 * or a failure on overflow.
 */
#include "foundation/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "foundation/text_helpers.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool HoldsNanOrInf(std::string_view s) {
    for (std::size_t i = 0; i + 3 <= s.size(); ++i) {
        char w[3];
        // OR-ing with 0x20 lowers ASCII letters, so "NaN", "INF" or a word such as "Info" anywhere
        // in the text is caught.
        for (int k = 0; k < 3; ++k) w[k] = static_cast<char>(s[i + k] | 0x20);  // ASCII lower case
        if ((w[0] == 'n' && w[1] == 'a' && w[2] == 'n') || (w[0] == 'i' && w[1] == 'n' && w[2] == 'f'))
            return true;
    }
    return false;
}

// Shape of a scanned number: where its characters lie and the rough decimal
// magnitude, so an out-of-range result can tell overflow from underflow.
struct Scan {
    int bad_position = 0;     // 0 when the whole text is a number
    std::size_t start = 0;    // first character of the number (sign included)
    // One more than the decimal exponent of the leading nonzero digit: "123" gives 3, "0.005"
    // gives -2.
    long long magnitude = 0;  // position of the leading significant digit
    bool all_zero = true;
};

Scan ScanNumber(std::string_view t, std::size_t i) {
    Scan s;
    const std::size_t n = t.size();
    s.start = i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    int digits = 0;
    long long int_digits = 0, lead_frac_zeros = 0;
    while (i < n && IsDigit(t[i])) {
        // Leading zeros are not counted, so int_digits counts from the first nonzero digit.
        if (t[i] != '0' || !s.all_zero) ++int_digits;
        if (t[i] != '0') s.all_zero = false;
        ++i, ++digits;
    }
    if (i < n && t[i] == '.') {
        ++i;
        while (i < n && IsDigit(t[i])) {
            if (s.all_zero && t[i] == '0') ++lead_frac_zeros;
            if (t[i] != '0') s.all_zero = false;
            ++i, ++digits;
        }
    }
    if (digits == 0) {
        // A text with no mantissa digits, such as "-" or ".", fails at the 1-based position just
        // after what was scanned.
        s.bad_position = static_cast<int>(i) + 1;
        return s;
    }
    long long exponent = 0;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < n && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
        if (i >= n || !IsDigit(t[i])) {
            s.bad_position = static_cast<int>(i) + 1;
            return s;
        }
        while (i < n && IsDigit(t[i])) {
            // Digits past this bound are still consumed but no longer added, which keeps the
            // exponent from overflowing.
            if (exponent < 100000) exponent = exponent * 10 + (t[i] - '0');
            ++i;
        }
        if (negative) exponent = -exponent;
    }
    if (i < n) {
        s.bad_position = static_cast<int>(i) + 1;
        return s;
    }
    // Example: "0.05e3" has no integer digits and one leading fractional zero, so magnitude is -1
    // + 3 = 2.
    s.magnitude = (int_digits > 0 ? int_digits : -lead_frac_zeros) + exponent;
    return s;
}

// Converts a text ScanNumber accepted. False on overflow; underflow gives a zero.
template <class Real>
bool ConvertScanned(std::string_view t, const Scan& s, Real& out) {
    const char* first = t.data() + s.start;
    const char* last = t.data() + t.size();
    const bool negative = *first == '-';
    if (*first == '+') ++first;  // from_chars takes no plus sign
    Real v{};
    const auto r = std::from_chars(first, last, v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // An out-of-range result with an all-zero mantissa or a negative magnitude is underflow
        // and gives a zero with the text's sign; anything else is overflow.
        if (s.all_zero || s.magnitude < 0) {
            out = negative ? -Real(0) : Real(0);
            return true;
        }
        return false;
    }
    // The scan already matched the whole text, so a short parse or a non-finite value also counts
    // as failure.
    if (r.ec != std::errc() || r.ptr != last || !std::isfinite(v)) return false;
    out = v;
    return true;
}

template <class Real>
Real ParseReal(std::string_view texte, int& code, bool mode_format, Real defaut) {
    code = -1;
    if (texte.empty() || HoldsNanOrInf(texte)) return defaut;
    std::size_t start = 0;
    // In mode_format the trimmed view starts at 0; otherwise only leading spaces are skipped, so a
    // trailing space fails the scan.
    if (mode_format) {
        texte = tv::TrimBlanksView(texte);
    } else {
        while (start < texte.size() && texte[start] == ' ') ++start;
    }
    if (start >= texte.size()) return defaut;
    const Scan s = ScanNumber(texte, start);
    Real v{};
    if (s.bad_position != 0 || !ConvertScanned(texte, s, v)) return defaut;
    code = 0;
    return v;
}

std::string NonFiniteText(double x) {
    if (std::isnan(x)) return "NAN";
    return x < 0 ? "-INF" : "INF";
}

std::string FixedText(double valeur, int n) {
    // Beyond 1100 decimals every digit of a double is a zero.
    n = std::clamp(n, 0, 1100);
    // 400 characters cover the 309 integer digits of the largest double, plus the sign and the
    // point.
    std::string buf(400 + static_cast<std::size_t>(n), '\0');
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), valeur, std::chars_format::fixed, n);
    buf.resize(static_cast<std::size_t>(r.ptr - buf.data()));
    return buf;
}

// Mantissa digits and decimal exponent of |x| rounded to `significant` digits.
void DecimalDigits(double x, int significant, std::string& digits, int& exponent) {
    char buf[64];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, significant - 1);
    const std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::size_t e = s.find('e');
    digits.clear();
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.') digits.push_back(s[i]);
    // The exponent follows "e", skipping a "+" that from_chars does not accept; trailing zeros are
    // then dropped, keeping one digit. Example: 1200 at three significant digits reads "1.20e+03",
    // giving "12" and 3.
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

std::string ScientificText(double valeur, int decimals) {
    std::string digits;
    int exponent = 0;
    // decimals + 1 significant digits: 12345678 with 4 decimals gives "1.2346E7".
    DecimalDigits(valeur, decimals + 1, digits, exponent);
    std::string out = valeur < 0 ? "-" : "";
    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out.append(digits, 1);
    }
    out += 'E';
    out += std::to_string(exponent);
    return out;
}

}  // namespace

std::string formater_reel(double valeur, int decimales, bool sans_reduction, int code_exposant,
                          float seuil_haut, float seuil_bas, bool paliers_fins, bool supprimer_zeros) {
    if (!std::isfinite(valeur)) return NonFiniteText(valeur);
    const double h = std::fabs(valeur);
    if ((seuil_haut > 0 && h > seuil_haut) || (seuil_bas > 0 && h > 0 && h < seuil_bas)) {
        const int decimals = (code_exposant >= 0 && code_exposant <= 9) ? code_exposant : 4;
        return ScientificText(valeur, decimals);
    }
    int n = decimales;
    if (!sans_reduction) {
        if (!paliers_fins) {
            n = tv::CoarseCappedDecimals(h, n);
        } else {
            int cap = 9;
            // Fine caps: 9 decimals, one fewer for each power of ten that h reaches; 1234 reaches
            // 10, 100 and 1000, so the cap is 6. Values below 1 are not capped.
            for (double limit = 10; cap > 0 && h >= limit; limit *= 10) --cap;
            if (h >= 1) n = std::min(n, cap);
        }
    }
    std::string text = FixedText(valeur, n);  // a negative count is taken as 0
    // Stripping needs a "." so that integers keep their zeros; "2.500" becomes "2.5" and "2.000"
    // becomes "2.".
    if (supprimer_zeros && text.find('.') != std::string::npos)
        while (text.back() == '0') text.pop_back();
    return text;
}

std::string formater_vect3(const t_vect3& v, int decimales, bool sans_reduction, int code_exposant,
                           float seuil_haut, std::string_view separateur, std::string_view suffixe) {
    std::string out;
    for (int k = 0; k < 3; ++k) {
        if (k > 0) out += separateur;
        out += formater_reel(v[k], decimales, sans_reduction, code_exposant, seuil_haut, 0.0f, false, false);
        out += suffixe;
    }
    return out;
}

std::string double_vers_texte_avec_code(double x, int& code) {
    code = 0;
    if (!std::isfinite(x)) return NonFiniteText(x);
    // Zero, including -0, is written as "0".
    if (x == 0) return "0";
    std::string digits;
    int exponent = 0;
    DecimalDigits(x, 15, digits, exponent);
    std::string out = x < 0 ? "-" : "";
    const int count = static_cast<int>(digits.size());
    // exponent is that of the leading digit, so 15 means 16 integer digits.
    if (exponent >= 15 || std::fabs(x) < 1e-5) {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'E';
        out += std::to_string(exponent);
    } else if (exponent < 0) {
        out += "0.";
        // 0.00123 gives digits "123" and exponent -3: two zeros after "0.", then the digits.
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        // 1200 gives digits "12" and exponent 3: four integer places, so two zeros are padded and
        // no "." follows.
        const int int_digits = exponent + 1;
        out.append(digits, 0, static_cast<std::size_t>(std::min(int_digits, count)));
        if (int_digits > count) out.append(static_cast<std::size_t>(int_digits - count), '0');
        if (count > int_digits) {
            out += '.';
            out.append(digits, static_cast<std::size_t>(int_digits));
        }
    }
    return out;
}

std::string double_vers_texte(double x) {
    int code = 0;
    return double_vers_texte_avec_code(x, code);
}

std::string entier_vers_texte_zeros(std::int32_t n, int largeur) {
    std::string digits = std::to_string(n);
    const bool negative = n < 0;
    if (negative) digits.erase(0, 1);
    // The sign counts toward largeur: -5 at width 3 needs one zero, giving "-05".
    const int missing = largeur - static_cast<int>(digits.size()) - (negative ? 1 : 0);
    if (missing > 0) digits.insert(0, static_cast<std::size_t>(missing), '0');
    return negative ? "-" + digits : digits;
}

std::string booleen_vers_texte(bool b) {
    return b ? "1" : "0";
}

double texte_vers_double(std::string_view texte, int& code, bool mode_format, double defaut) {
    return ParseReal<double>(texte, code, mode_format, defaut);
}

float texte_vers_single(std::string_view texte, int& code, bool mode_format, float defaut) {
    return ParseReal<float>(texte, code, mode_format, defaut);
}

float texte_vers_single_def(std::string_view texte, bool mode_format, float defaut) {
    int code = 0;
    return texte_vers_single(texte, code, mode_format, defaut);
}

bool texte_vers_booleen(std::string_view texte, bool defaut) {
    const std::string_view t = tv::TrimBlanksView(texte);
    if (t.empty()) return defaut;
    // Only exactly "1" after trimming is true; "true" or "01" give false.
    return t == "1";
}

void essayer_texte_vers_entier(std::string_view texte, std::int32_t& valeur, int& code) {
    std::size_t i = 0;
    const bool negative = !texte.empty() && texte[0] == '-';
    if (!texte.empty() && (texte[0] == '-' || texte[0] == '+')) ++i;
    if (i >= texte.size()) {
        // An empty text or a lone sign fails one past the end.
        code = static_cast<int>(i) + 1;
        return;
    }
    // Accumulate as a negative number so that INT32_MIN fits.
    std::int64_t v = 0;
    for (; i < texte.size(); ++i) {
        const char c = texte[i];
        const std::int64_t limit = negative ? std::int64_t{INT32_MIN} : -std::int64_t{INT32_MAX};
        // The limit is tested before the digit is taken: "2147483648" fails at its tenth
        // character, while "-2147483648" passes because the negative limit is one lower.
        if (!IsDigit(c) || v * 10 - (c - '0') < limit) {
            code = static_cast<int>(i) + 1;
            return;
        }
        v = v * 10 - (c - '0');
    }
    valeur = static_cast<std::int32_t>(negative ? v : -v);
    code = 0;
}

std::int32_t texte_vers_entier_def(std::string_view texte, std::int32_t defaut) {
    std::int32_t v = defaut;
    int code = 0;
    essayer_texte_vers_entier(texte, v, code);
    return code == 0 ? v : defaut;
}

namespace tv {

int ScanReal(std::string_view text, double& value) {
    std::size_t start = 0;
    while (start < text.size() && text[start] == ' ') ++start;
    const Scan s = ScanNumber(text, start);
    if (s.bad_position != 0) return s.bad_position;
    double v = 0;
    // Overflow is reported one past the end of the text; underflow stores a zero and succeeds.
    if (!ConvertScanned(text, s, v)) return static_cast<int>(text.size()) + 1;
    value = v;
    return 0;
}

}  // namespace tv
