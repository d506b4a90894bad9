/*
 * Builds the ".reg" text of one key by walking the key tree: RegistryTextExport follows the path's
 * components down from the root, then ExportKey writes that key's header line and values and
 * recurses into each subkey depth-first, with ValueText and Quoted formatting each part of a line.
 * WriteRegistryTextExport turns the finished text into UTF-16 LE behind a byte-order mark and
 * writes it in one atomic step, logging a write failure and raising it again as EFCreateError.
 */
#include "config/registry_text_export.h"

#include "foundation/errors.h"
#include "foundation/logger.h"
#include "foundation/text_codec.h"
#include "platform/atomic_file.h"

namespace tv {

namespace {

// "\" and quotes escaped as .reg files do. A CR LF pair is written CR CR LF,
// the form these exports have always had; nothing reads these files back.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A backslash or quote gets a backslash before it, so a name a\b is written "a\\b" and a"b
        // is written "a\"b".
        if (c == '\\' || c == '"') out += '\\';
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') out += '\r';
        out += c;
    }
    out += '"';
    return out;
}

// Strings of either kind are quoted; a Dword is cast to signed 32 bits and a Qword to signed 64
// bits, then printed in decimal inside quotes; binary data becomes lowercase hex pairs after
// "hex:", so the bytes 0A FF give hex:0a,ff.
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

// Each key is preceded by an empty line (the leading CR LF); its subkeys follow all of its values,
// each subkey's path built by appending "\" and its name.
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
    // A component that is not found leaves key null and stops the walk, so only the first line and
    // the closing empty line are written; otherwise the header path is built from the names as the
    // tree stores them, not as the caller wrote them.
    for (const auto& part : SplitRegistryPath(keyPath)) {
        key = key->FindSubKey(part);
        if (key == nullptr) break;
        path += path.empty() ? key->name() : "\\" + key->name();
    }
    if (key != nullptr) ExportKey(*key, path, out);
    out += "\r\n";
    return out;
}

std::string Utf8ToUtf16Le(std::string_view text) {
    return Utf8ToUtf16Bytes(text, false);
}

void WriteRegistryTextExport(const RegistryKey& root, const std::string& keyPath,
                             const std::string& fileName) {
    // The mark is put before the converted text as raw bytes, so the file starts with FF FE.
    const std::string bytes = "\xFF\xFE" + Utf8ToUtf16Le(RegistryTextExport(root, keyPath));
    try {
        WriteFileAtomically(fileName, bytes);
    } catch (const FileWriteError& e) {
        Logger()->Error("RegistryTextExport", e.what());
        throw EFCreateError(e.what());
    }
}

}  // namespace tv
