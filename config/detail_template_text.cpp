#include "config/detail_template_text.h"

#include "foundation/text_codec.h"
#include "foundation/text_helpers.h"

namespace tv {
namespace {

char32_t Fold(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    return c;
}

// <0, 0 or >0; with `fold` letters compare without regard to case, without
// it a small letter sorts before its capital.
int Compare(std::string_view a, std::string_view b, bool fold) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t ca = NextCodePoint(a, i);
        const char32_t cb = NextCodePoint(b, j);
        if (ca == cb) continue;
        const char32_t fa = Fold(ca), fb = Fold(cb);
        if (fa != fb) return fa < fb ? -1 : 1;
        if (!fold) return ca == fa ? -1 : 1;  // the small letter first
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

}  // namespace

std::string LowerCaseText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t c = NextCodePoint(text, i);
        if (c == 0xFFFD && text.substr(start, i - start) != "\xEF\xBF\xBD") {
            out.append(text.substr(start, i - start));  // keep bytes that are not UTF-8 as they are
        } else {
            AppendUtf8(out, Fold(c));
        }
    }
    return out;
}

bool TemplateNameLess(std::string_view a, std::string_view b) {
    const int folded = Compare(a, b, true);
    if (folded != 0) return folded < 0;
    const int cased = Compare(a, b, false);
    if (cased != 0) return cased < 0;
    return a < b;
}

}  // namespace tv
