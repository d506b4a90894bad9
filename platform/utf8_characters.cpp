/*
 * Decodes UTF-8 one code point at a time and builds case-blind ordering on top of it. NextUtf8
 * validates each sequence, NextFoldedCharacter turns each byte of an ill-formed sequence into its
 * own value above U+10FFFF, and CompareTextIgnoringCase walks two texts with it.
 */
#include "platform/utf8_characters.h"

#include <cstdint>

namespace tv {

char32_t NextUtf8(std::string_view bytes, std::size_t& i, bool& ok) {
    constexpr char32_t kReplacement = 0xFFFD;
    // The caller must pass i < bytes.size(), because the lead byte is read without a check.
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(bytes[k]); };
    const std::uint8_t b0 = byte(i);
    ok = true;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    std::uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // C0 and C1 could only start overlong two-byte forms, so they fall to the error branch, along
    // with F5..FF and lone continuation bytes.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;  // no overlong forms
        if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        ok = false;
        ++i;
        return kReplacement;
    }
    std::size_t k = i + 1;
    for (int n = 0; n < extra; ++n, ++k) {
        // Only the byte after the lead has the narrowed range; every later byte must be
        // 0x80..0xBF.
        const std::uint8_t lower = n == 0 ? lo : 0x80;
        const std::uint8_t upper = n == 0 ? hi : 0xBF;
        if (k >= bytes.size() || byte(k) < lower || byte(k) > upper) {
            ok = false;
            // i stops at the offending byte rather than after it: for E2 82 41, i becomes 2, so
            // the 41 is read next as its own character.
            i = k;
            return kReplacement;
        }
        // Example: C3 A9 starts with cp 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (byte(k) & 0x3F);
    }
    i = k;
    return cp;
}

char32_t NextFoldedCharacter(std::string_view text, std::size_t& i) {
    // Requires i < text.size().
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
        ++i;
        return FoldLatin1(b);
    }
    const std::size_t start = i;
    bool ok = true;
    const char32_t c = NextUtf8(text, i, ok);
    if (!ok) {
        // Only the lead byte is consumed, so every byte of a bad sequence comes back separately:
        // E2 82 41 gives 0x1100E2, then 0x110082, then 'a'.
        i = start + 1;
        return 0x110000 + b;
    }
    return FoldLatin1(c);
}

int CompareTextIgnoringCase(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t ca = NextFoldedCharacter(a, i), cb = NextFoldedCharacter(b, j);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // When one text runs out first, it sorts before the other; equal lengths with no difference
    // give 0.
    if (i < a.size()) return 1;
    return j < b.size() ? -1 : 0;
}

}  // namespace tv
