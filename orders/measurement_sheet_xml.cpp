// Sail-spec values in a sheet's XML node, and the project document
// that carries one sheet in a stream.

#include <algorithm>
#include <sstream>

#include "foundation/number_text.h"
#include "foundation/text_streams.h"
#include "orders/measurement_sheet.h"
#include "orders/sail_spec.h"
#include "orders/sheet_xml.h"

namespace {

constexpr std::string_view kSailSpecValuePrefix = "SailSpecValue_";
// No sail spec has anywhere near this many parameters; a larger index is
// a damaged key, not a reason to allocate millions of entries.
constexpr std::int32_t kMaxSailSpecValueIndex = 9999;
constexpr const char* kProjectRoot = "TWViewerProject";

}  // namespace

void t_PriseCotesOD::LoadSailSpecValue(std::string_view p_nomAttribut, std::string_view p_valeurAttribut) {
    if (!p_nomAttribut.starts_with(kSailSpecValuePrefix)) return;
    const std::string_view rest = p_nomAttribut.substr(kSailSpecValuePrefix.size());
    const std::size_t underscore = rest.find('_');
    if (underscore == std::string_view::npos || underscore == 0) return;  // no index before the "_"
    std::int32_t index = -1;
    int code = 0;
    essayer_texte_vers_entier(rest.substr(0, underscore), index, code);
    if (code != 0 || index < 0 || index > kMaxSailSpecValueIndex) return;

    while (index >= static_cast<std::int32_t>(f_SailSpecValues.size())) {
        f_SailSpecValues.emplace_back();
        f_SailSpecParamsVisible.ajouter(false);
    }
    f_SailSpecValues[static_cast<std::size_t>(index)] = std::string(p_valeurAttribut);
    f_SailSpecParamsVisible.SET_valeur(index, false);
}

void t_PriseCotesOD::SaveSailSpecValuesToNodeXML(pugi::xml_node p_Node) const {
    for (std::size_t i = 0; i < f_SailSpecValues.size(); ++i) {
        std::string caption;
        if (f_SailSpec != nullptr && static_cast<int>(i) < f_SailSpec->NbParametres())
            caption = f_SailSpec->GetParametre(static_cast<int>(i)).f_libelle;
        const std::string key = std::string(kSailSpecValuePrefix) + std::to_string(i) + "_" + caption;
        tv::AddSheetInfo(p_Node, key, f_SailSpecValues[i]);
    }
}

void t_PriseCotesOD::SaveToStream(tv::Stream& p_stream) const {
    pugi::xml_document document;
    SaveToNodeXML(document.append_child(kProjectRoot));
    std::ostringstream text;
    document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    ecrire_stringlist_stream(tv::SplitLines(text.str()), p_stream);
}

void t_PriseCotesOD::LoadFromStream(tv::Stream& p_stream) {
    // Read and parse everything before the sheet is touched.
    t_liste_lignes lines;
    try {
        lire_stringlist_stream(lines, p_stream);
    } catch (const EReadError&) {
        ResetLoadedValues();
        throw;
    }
    pugi::xml_document document;
    const std::string text = tv::StringListText(lines);
    const pugi::xml_parse_result parsed = document.load_string(text.c_str());
    if (!parsed || !document.document_element()) {
        ResetLoadedValues();
        const std::string why = parsed ? std::string("no root element") : std::string(parsed.description());
        const std::size_t offset = parsed ? 0 : static_cast<std::size_t>(parsed.offset);
        // The document is stored as its lines: the line of the fault is its place in the stream.
        const auto line = static_cast<std::uint64_t>(
            std::count(text.begin(),
                       text.begin() + static_cast<std::ptrdiff_t>(std::min(offset, text.size())), '\n') +
            1);
        throw tv::FileFormatError(
            "Project document cannot be read: " + why + " at offset " + std::to_string(offset),
            p_stream.Name(), line);
    }
    LoadFromNodeXML(document.document_element());
}
