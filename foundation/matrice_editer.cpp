// Text dump of a matrix, independent of the locale.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/matrice.h"

namespace {

// "%10.5f": five decimals, "." as separator, right-aligned in ten characters.
void AppendFixed5(std::string& out, float value) {
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::fixed, 5);
    const std::size_t len = static_cast<std::size_t>(res.ptr - buf);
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
    const std::filesystem::path target(p_NomFic);
    std::filesystem::path temp = target;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out || !out.flush()) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            throw EFCreateError("Cannot create file " + p_NomFic);
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw EFCreateError("Cannot create file " + p_NomFic);
    }
}
