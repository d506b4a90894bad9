#include "foundation/text_codec.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <utility>

#include "foundation/text_helpers.h"

namespace tv {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool IsHighSurrogate(char32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Decodes UTF-16 units given by unit(k), k < count, appending UTF-8.
template <class UnitAt>
void AppendUtf16AsUtf8(std::string& out, std::size_t count, UnitAt unit) {
    out.reserve(out.size() + count);
    for (std::size_t k = 0; k < count; ++k) {
        const char32_t u = unit(k);
        if (IsHighSurrogate(u) && k + 1 < count && IsLowSurrogate(unit(k + 1))) {
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(k + 1) - 0xDC00));
            ++k;
        } else {
            AppendUtf8(out, u);  // a lone surrogate is written as U+FFFD
        }
    }
}

// An encoding name as XML allows one: [A-Za-z] ([A-Za-z0-9._] | '-')*.
// Anything else never reaches the converter, which would read "//" in a
// name as a request to drop or replace what does not convert.
bool IsEncodingName(std::string_view name) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (name.empty() || !letter(name[0])) return false;
    return std::all_of(name.begin(), name.end(), [&letter](char c) {
        return letter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    });
}

// The name the converter is given for an encoding as a file names it.
std::string ConverterName(std::string_view name) {
    static constexpr std::string_view kShiftJis[] = {"SHIFT_JIS", "SHIFT-JIS",  "SJIS",
                                                     "MS_KANJI",  "CSSHIFTJIS", "X-SJIS"};
    const std::string upper = UpperAscii(name);
    if (std::find(std::begin(kShiftJis), std::end(kShiftJis), upper) != std::end(kShiftJis))
        return "WINDOWS-31J";
    return std::string(name);
}

// The whole of `in` converted from one named encoding to another; none when
// a name is refused or unknown, or when anything does not convert exactly.
std::optional<std::string> ConvertWhole(std::string_view in, std::string_view to, std::string_view from) {
    if (!IsEncodingName(to) || !IsEncodingName(from)) return std::nullopt;
    const iconv_t cd = iconv_open(ConverterName(to).c_str(), ConverterName(from).c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    out.reserve(in.size() + in.size() / 2);
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    std::array<char, 16384> buffer{};
    bool exact = true;
    // The input, then the sequence that ends a stateful encoding's state.
    for (bool flushing = false;;) {
        char* dst = buffer.data();
        std::size_t room = buffer.size();
        const std::size_t r =
            flushing ? iconv(cd, nullptr, nullptr, &dst, &room) : iconv(cd, &src, &left, &dst, &room);
        out.append(buffer.data(), static_cast<std::size_t>(dst - buffer.data()));
        if (r == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG) continue;
            exact = false;  // EILSEQ, or EINVAL: a sequence cut at the end
            break;
        }
        if (r != 0) {  // characters converted to something else
            exact = false;
            break;
        }
        if (flushing) break;
        if (left == 0) flushing = true;
    }
    iconv_close(cd);
    if (!exact) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> DecodeNamedEncoding(std::string_view bytes, std::string_view encoding) {
    return ConvertWhole(bytes, "UTF-8", encoding);
}

std::optional<std::string> EncodeNamedEncoding(std::string_view utf8, std::string_view encoding) {
    std::optional<std::string> bytes = ConvertWhole(utf8, encoding, "UTF-8");
    // The converter writes a few characters as the bytes of others and
    // calls it exact (CP932 "〜" as those of "～", "¥" as "\"): a text
    // is held only when its bytes read back as that very text.
    if (bytes && DecodeNamedEncoding(*bytes, encoding) != utf8) return std::nullopt;
    return bytes;
}

bool ChangesPrintableAscii(std::string_view encoding) {
    if (!IsEncodingName(encoding)) return false;
    // Kept for the names the converter knows only: a few, whatever the files say.
    static std::mutex mutex;
    static std::map<std::string, bool> found;
    const std::string key = UpperAscii(encoding);
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (const auto it = found.find(key); it != found.end()) return it->second;
    }
    const iconv_t known = iconv_open("UTF-8", ConverterName(encoding).c_str());
    if (known == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(known);
    std::string ascii;
    for (char c = 0x20; c < 0x7F; ++c) ascii.push_back(c);
    const bool changes = DecodeNamedEncoding(ascii, encoding) != ascii;
    const std::lock_guard<std::mutex> lock(mutex);
    found.emplace(key, changes);
    return changes;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    bool ok = true;
    while (i < bytes.size()) {
        if (bytes.size() - i >= 32) {
            // Thirty-two ASCII bytes at a time: most text holds nothing else.
            std::uint64_t four[4];
            std::memcpy(four, bytes.data() + i, 32);
            if (((four[0] | four[1] | four[2] | four[3]) & 0x8080808080808080u) == 0) {
                i += 32;
                continue;
            }
        }
        if (bytes.size() - i >= 8) {
            // Then eight.
            std::uint64_t eight = 0;
            std::memcpy(&eight, bytes.data() + i, 8);
            if ((eight & 0x8080808080808080u) == 0) {
                i += 8;
                continue;
            }
        }
        if (static_cast<std::uint8_t>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        NextUtf8(bytes, i, ok);
        if (!ok) return false;
    }
    return true;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    bool ok = true;
    while (i < utf8.size()) AppendUtf16(out, NextUtf8(utf8, i, ok));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    AppendUtf16AsUtf8(out, utf16.size(), [&](std::size_t k) { return char32_t{utf16[k]}; });
    return out;
}

std::string Utf16BytesToUtf8(std::string_view bytes, bool bigEndian) {
    const auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<std::uint8_t>(bytes[k])); };
    std::string out;
    AppendUtf16AsUtf8(out, bytes.size() / 2, [&](std::size_t k) {
        return bigEndian ? (b(2 * k) << 8) | b(2 * k + 1) : b(2 * k) | (b(2 * k + 1) << 8);
    });
    if (bytes.size() % 2 != 0) AppendUtf8(out, kReplacement);
    return out;
}

std::string Utf8ToUtf16Bytes(std::string_view utf8, bool bigEndian) {
    const std::u16string units = Utf8ToUtf16(utf8);
    std::string out;
    out.reserve(units.size() * 2);
    for (const char16_t u : units) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b < 0x80)
            out.push_back(c);
        else if (b < 0xA0)
            AppendUtf8(out, kCp1252High[b - 0x80]);
        else
            AppendUtf8(out, b);
    }
    return out;
}

std::string Utf8ToWindows1252(std::string_view utf8) {
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(utf8);  // plain ASCII: the same bytes
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = NextCodePoint(utf8, i);
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out.push_back(static_cast<char>(static_cast<std::uint8_t>(cp)));
            continue;
        }
        char mapped = '?';
        for (std::size_t k = 0; k < 32; ++k) {
            if (kCp1252High[k] == cp) {
                mapped = static_cast<char>(static_cast<std::uint8_t>(0x80 + k));
                break;
            }
        }
        out.push_back(mapped);
    }
    return out;
}

DecodedText DecodeFileBytes(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        // Declared UTF-8; ill-formed bytes inside still must not pass through raw.
        const std::string_view body = bytes.substr(3);
        if (IsValidUtf8(body)) return {std::string(body), TextEncoding::Utf8Bom};
        return {Utf16ToUtf8(Utf8ToUtf16(body)), TextEncoding::Utf8Bom};
    }
    if (bytes.starts_with("\xFF\xFE"))
        return {Utf16BytesToUtf8(bytes.substr(2), false), TextEncoding::Utf16LE};
    if (bytes.starts_with("\xFE\xFF"))
        return {Utf16BytesToUtf8(bytes.substr(2), true), TextEncoding::Utf16BE};
    if (IsValidUtf8(bytes)) return {std::string(bytes), TextEncoding::Utf8};
    return {Windows1252ToUtf8(bytes), TextEncoding::Windows1252};
}

std::string DecodeTextToUtf8(std::string_view bytes) {
    return DecodeFileBytes(bytes).utf8;
}

std::string DecodeTextToUtf8(std::string&& bytes) {
    const std::string_view view = bytes;
    if (view.starts_with("\xEF\xBB\xBF") || view.starts_with("\xFF\xFE") || view.starts_with("\xFE\xFF"))
        return DecodeFileBytes(view).utf8;
    if (IsValidUtf8(view)) return std::move(bytes);
    return Windows1252ToUtf8(view);
}

}  // namespace tv
