#include "config/registry_text_export.h"

#include "foundation/errors.h"
#include "platform/atomic_file.h"

namespace tv {

namespace {

// "\" and quotes escaped as .reg files do. A CR LF pair is written CR CR LF,
// as the exports of the original product do; nothing reads these files back.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' || c == '"') out += '\\';
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') out += '\r';
        out += c;
    }
    out += '"';
    return out;
}

std::string ValueText(const RegistryValue& v) {
    switch (v.type) {
        case RegistryValueType::String:
        case RegistryValueType::ExpandString:
            return Quoted(v.text);
        case RegistryValueType::Dword:
            return '"' + std::to_string(static_cast<std::int32_t>(v.number)) + '"';
        case RegistryValueType::Qword:
            return '"' + std::to_string(static_cast<std::int64_t>(v.number)) + '"';
        case RegistryValueType::Binary: {
            static constexpr char kHex[] = "0123456789abcdef";
            std::string out = "hex:";
            for (std::size_t i = 0; i < v.bytes.size(); ++i) {
                if (i > 0) out += ',';
                out += kHex[v.bytes[i] >> 4];
                out += kHex[v.bytes[i] & 15];
            }
            return out;
        }
        case RegistryValueType::MultiString:
            break;
    }
    return {};
}

void ExportKey(const RegistryKey& key, const std::string& path, std::string& out) {
    out += "\r\n[HKEY_CURRENT_USER\\" + path + "]\r\n";
    for (const auto& v : key.Values()) out += Quoted(v.name) + "=" + ValueText(v) + "\r\n";
    for (const auto& sub : key.SubKeys()) ExportKey(*sub, path + "\\" + sub->name(), out);
}

}  // namespace

std::string RegistryTextExport(const RegistryKey& root, const std::string& keyPath) {
    std::string out = "Windows Registry Editor Version 5.00\r\n";
    const RegistryKey* key = &root;
    std::string path;
    for (const auto& part : SplitRegistryPath(keyPath)) {
        key = key->FindSubKey(part);
        if (key == nullptr) break;
        path += path.empty() ? key->name() : "\\" + key->name();
    }
    if (key != nullptr) ExportKey(*key, path, out);
    out += "\r\n";
    return out;
}

std::string Utf8ToUtf16Le(std::string_view s) {
    std::string out;
    out.reserve(s.size() * 2);
    const auto unit = [&](char32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>((u >> 8) & 0xFF);
    };
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        char32_t cp = 0, min = 0;
        if (b < 0x80) {
            extra = 0;
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
            min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
            min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
            min = 0x10000;
        } else {
            unit(0xFFFD);
            ++i;
            continue;
        }
        bool ok = i + extra < s.size();
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            unit(0xFFFD);
            ++i;
            continue;
        }
        i += extra + 1;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}

void WriteRegistryTextExport(const RegistryKey& root, const std::string& keyPath,
                             const std::string& fileName) {
    const std::string bytes = "\xFF\xFE" + Utf8ToUtf16Le(RegistryTextExport(root, keyPath));
    try {
        WriteFileAtomically(fileName, bytes);
    } catch (const FileWriteError& e) {
        throw EFCreateError(e.what());
    }
}

}  // namespace tv
