// Text dump of a matrix, independent of the locale.
#include <charconv>
#include <string>

#include "foundation/list_text_output.h"
#include "foundation/matrice.h"

namespace {

// "%10.5f": five decimals, "." as separator, right-aligned in ten characters.
void AppendFixed5(std::string& out, float value) {
    char buf[64];
    const auto result =
        std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::fixed, 5);
    const std::size_t len = static_cast<std::size_t>(result.ptr - buf);
    if (len < 10) out.append(10 - len, ' ');
    out.append(buf, len);
}

}  // namespace

void t_matrice::Editer(const std::string& p_NomFic) const {
    std::string text;
    for (std::int32_t i = 0; i < f_nbLignes; ++i) {
        for (std::int32_t j = 0; j < f_nbColonnes; ++j) {
            AppendFixed5(text, GET_valeur(i, j));
            text += "    ";
        }
        text += "\r\n";
    }
    tv::ReplaceFileWith(p_NomFic, text);
}
