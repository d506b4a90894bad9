#include "config/detail_template_text.h"

#include "foundation/text_codec.h"
#include "foundation/text_helpers.h"

namespace tv {
namespace {

// <0, 0 or >0; with `fold` letters compare without regard to case, without
// it a small letter sorts before its capital. Template names fold Latin-1
// capitals too, so the fold is FoldLatin1, not the ASCII-only LowerAscii.
int Compare(std::string_view a, std::string_view b, bool fold) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t ca = NextCodePoint(a, i);
        const char32_t cb = NextCodePoint(b, j);
        if (ca == cb) continue;
        const char32_t fa = FoldLatin1(ca), fb = FoldLatin1(cb);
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
            AppendUtf8(out, FoldLatin1(c));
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
