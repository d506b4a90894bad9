/*
 * Reads and writes the per-user list of parameter names in an XML file. ReadGlobalParameters looks
 * for the file in the main location, then in a fallback folder, and returns built-in defaults when
 * neither exists. It decodes the bytes, parses them with pugixml and takes one name from each
 * element under the root. SaveGlobalParameters always writes to the main location, with one Param
 * element per name, and replaces the file in one step. ParameterNamesFromLines turns the editor's
 * lines into names.
 */
#include "picking/global_parameters.h"

#include <new>
#include <pugixml.hpp>
#include <system_error>

#include "config/xml_document_text.h"
#include "foundation/errors.h"
#include "foundation/xml_file_text.h"
#include "platform/atomic_file.h"

namespace tv {

namespace {
constexpr const char* kFileName = "GlobalParameters.xml";
// A list of parameter names: anything larger is not one.
constexpr std::uint64_t kMaxParametersFileBytes = 64 << 20;
}  // namespace

std::filesystem::path GlobalParametersPath(const std::filesystem::path& documents,
                                           const std::string& applicationFolder) {
    return documents / applicationFolder / kFileName;
}

GlobalParametersRead ReadGlobalParameters(const std::filesystem::path& documents,
                                          const std::string& applicationFolder) {
    std::filesystem::path path = GlobalParametersPath(documents, applicationFolder);
    std::error_code ec;
    // Errors go into ec and are not raised, so a folder that cannot be created does not stop the
    // read; the exists checks that follow use the same ec.
    std::filesystem::create_directories(path.parent_path(), ec);
    if (!std::filesystem::exists(path, ec)) path = documents / "Tervane-Vision" / kFileName;
    // The defaults come back with readAsDeclared at its default of true.
    if (!std::filesystem::exists(path, ec)) return {{"TWS", "TWA", "BS"}};

    // Decoded as every XML data file is; a file that cannot be read is told
    // with its name and why, out of memory included.
    GlobalParametersRead read;
    std::string text;
    try {
        XmlFileText file = DecodeXmlFileBytes(ReadFileBytes(path, kMaxParametersFileBytes));
        // An empty undecodedEncoding means the encoding the file declares was the one used to
        // decode it.
        read.readAsDeclared = file.undecodedEncoding.empty();
        text = std::move(file.utf8);
    } catch (const FileReadError& e) {
        throw EReadError("Cannot read the parameters file \"" + path.string() + "\": " + e.Reason(),
                         path.string());
    } catch (const std::bad_alloc&) {
        throw EReadError("Cannot read the parameters file \"" + path.string() + "\": out of memory",
                         path.string());
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    // A parse that succeeds but yields no root element is also reported as malformed, with the
    // offset where parsing stopped.
    if (!parsed || !doc.document_element())
        throw EReadError(
            "The parameters file \"" + path.string() + "\" is malformed: " + parsed.description(),
            path.string(), std::nullopt, static_cast<std::uint64_t>(parsed.offset));
    // Text and comment nodes are skipped, and an element with no ParameterName attribute adds an
    // empty name, since pugixml gives "" for a missing attribute.
    for (pugi::xml_node child : doc.document_element().children())
        if (child.type() == pugi::node_element)
            read.names.emplace_back(child.attribute("ParameterName").value());
    return read;
}

std::vector<std::string> LoadGlobalParameters(const std::filesystem::path& documents,
                                              const std::string& applicationFolder) {
    return ReadGlobalParameters(documents, applicationFolder).names;
}

void SaveGlobalParameters(const std::filesystem::path& documents, const std::string& applicationFolder,
                          const std::vector<std::string>& names) {
    const std::filesystem::path path = GlobalParametersPath(documents, applicationFolder);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("Tervane-Vision");
    for (const std::string& n : names)
        root.append_child("Param").append_attribute("ParameterName") = n.c_str();
    // Written whole or not at all: a failed write leaves the previous list.
    try {
        WriteFileAtomically(path, XmlDocumentText(doc, "  ", pugi::format_default));
    } catch (const std::bad_alloc&) {
        throw EWriteError("Cannot write the parameters file \"" + path.string() + "\": out of memory");
    } catch (const FileWriteError&) {
        throw EWriteError("Cannot write the parameters file \"" + path.string() + "\"");
    }
}

std::vector<std::string> ParameterNamesFromLines(const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    for (std::string line : lines) {
        // "=" is replaced before trimming, so a "=" at either end becomes "_" and is kept.
        for (char& c : line)
            if (c == '=') c = '_';
        std::size_t b = 0, e = line.size();
        while (b < e && static_cast<unsigned char>(line[b]) <= ' ') ++b;
        while (e > b && static_cast<unsigned char>(line[e - 1]) <= ' ') --e;
        if (e > b) names.push_back(line.substr(b, e - b));
    }
    return names;
}

}  // namespace tv
