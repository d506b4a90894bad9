/*
 * Reads the XML sails library into owned lists of sails and stripes, each reached through
 * bounds-checked access that throws EListError. LoadFromXMLFile trims the name, checks that the
 * file exists, reads at most kMaxSailsFileBytes and passes the bytes to LoadFromXMLBytes. That
 * method decodes and parses them and builds new sail objects before swapping in the list. Sails
 * and stripes reset themselves with RAZ before reading their element, so absent children leave
 * zero or empty values.
 */
#include "picking/sails_file.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include <pugixml.hpp>

#include "foundation/number_text.h"
#include "foundation/text_helpers.h"
#include "foundation/user_message.h"
#include "foundation/xml_file_text.h"
#include "platform/file_bytes.h"

namespace {

// A library of sail configurations: anything larger is not one.
constexpr std::uint64_t kMaxSailsFileBytes = 64 << 20;

namespace fs = std::filesystem;

// Every number in the file goes through this one conversion, so sail margins and stripe values are
// parsed by the same rules.
float RealValue(std::string_view text) {
    return texte_vers_single_def(text, true, 0.0f);
}

// The last attribute of that name, compared without case; null when absent.
pugi::xml_attribute LastAttributeIgnoringCase(const pugi::xml_node& node, const char* name) {
    // found is overwritten on each match, so the last one wins; a default-constructed attribute is
    // null and tests false.
    pugi::xml_attribute found;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (tv::SameTextIgnoringCase(a.name(), name)) found = a;
    return found;
}

// Shared by both list classes. The index is checked while still signed, so a negative value throws
// instead of being cast to a huge size_t.
template <class T>
T& CheckedAt(const std::vector<std::unique_ptr<T>>& items, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) throw EListError::OutOfBounds(index);
    return *items[static_cast<std::size_t>(index)];
}

template <class T>
void CheckedSet(std::vector<std::unique_ptr<T>>& items, std::int32_t index, std::unique_ptr<T> value) {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) throw EListError::OutOfBounds(index);
    // Assigning into the unique_ptr frees the element it held before.
    items[static_cast<std::size_t>(index)] = std::move(value);
}

template <class T>
void CheckedErase(std::vector<std::unique_ptr<T>>& items, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) throw EListError::OutOfBounds(index);
    // Erasing shifts the later elements down, so their indices drop by one.
    items.erase(items.begin() + index);
}

}  // namespace

// ---- stripes -------------------------------------------------------------

void t_SailStripeConfigData::RAZ() {
    f_LuffHeight = 0.0f;
    f_Length = 0.0f;
    f_StripeID.clear();
}

void t_SailStripeConfigData::LoadFromNodeXML(const pugi::xml_node& p_Node) {
    RAZ();
    if (const pugi::xml_attribute a = LastAttributeIgnoringCase(p_Node, "LuffHeight"))
        f_LuffHeight = RealValue(a.value()) / 100.0f;
    if (const pugi::xml_attribute a = LastAttributeIgnoringCase(p_Node, "Length"))
        f_Length = RealValue(a.value());
    // An attribute that is missing keeps the value RAZ gave it.
    if (const pugi::xml_attribute a = LastAttributeIgnoringCase(p_Node, "ID")) f_StripeID = a.value();
}

t_SailStripeConfigData& t_SailStripeConfigDataList::GetSailStripeConfigData(std::int32_t p_indice) const {
    return CheckedAt(f_stripes, p_indice);
}

void t_SailStripeConfigDataList::SetSailStripeConfigData(std::int32_t p_indice,
                                                         std::unique_ptr<t_SailStripeConfigData> p_value) {
    CheckedSet(f_stripes, p_indice, std::move(p_value));
}

std::int32_t t_SailStripeConfigDataList::Ajouter(
    std::unique_ptr<t_SailStripeConfigData> p_SailStripeConfigData) {
    f_stripes.push_back(std::move(p_SailStripeConfigData));
    // Returns the index of the element just appended, which is the last one.
    return Count() - 1;
}

void t_SailStripeConfigDataList::supprimer(std::int32_t p_indice) {
    CheckedErase(f_stripes, p_indice);
}

void t_SailStripeConfigDataList::vider() {
    while (!f_stripes.empty()) f_stripes.pop_back();
}

std::int32_t t_SailStripeConfigDataList::GetIndexStripePlusProche(float p_luffHeight) const {
    std::int32_t best = -1;
    // Any finite distance beats the starting 1e10, and the strict < keeps the first of equal
    // distances. Example: heights 0.25 and 0.75 with a query of 0.5 give index 0.
    float bestDistance = 1e10f;
    for (std::int32_t i = 0; i < Count(); ++i) {
        const float d = std::fabs(f_stripes[static_cast<std::size_t>(i)]->f_LuffHeight - p_luffHeight);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void t_SailStripeConfigDataList::LoadFromNodeXML(const pugi::xml_node& p_Node) {
    vider();
    // Element names are matched with case here, unlike the stripe attributes.
    for (pugi::xml_node s = p_Node.child("Stripe"); s; s = s.next_sibling("Stripe")) {
        auto stripe = std::make_unique<t_SailStripeConfigData>();
        stripe->LoadFromNodeXML(s);
        Ajouter(std::move(stripe));
    }
}

// ---- sails ---------------------------------------------------------------

void t_SailConfigData::RAZ() {
    f_Identificateur.clear();
    f_Description.clear();
    f_SailCategory.clear();
    f_Measurements_TackMargin = 0.0f;
    f_Measurements_HeadMargin = 0.0f;
    f_SailStripeConfigDataList.vider();
}

void t_SailConfigData::LoadFromNodeXML(const pugi::xml_node& p_Node) {
    RAZ();
    // child_value of a missing child is empty, so absent tags leave empty strings.
    f_Identificateur = p_Node.child("Ident").child_value();
    f_Description = p_Node.child("Description").child_value();
    f_SailCategory = p_Node.child("SailCategory").child_value();
    const pugi::xml_node measurements = p_Node.child("Measurements");
    // In pugixml a child of a null node is null, so the margins stay 0 when Measurements or its
    // child is absent.
    if (const pugi::xml_node n = measurements.child("TackMargin"))
        f_Measurements_TackMargin = RealValue(n.child_value());
    if (const pugi::xml_node n = measurements.child("HeadMargin"))
        f_Measurements_HeadMargin = RealValue(n.child_value());
    // Without a StripeList the stripe list stays empty from RAZ.
    if (const pugi::xml_node n = p_Node.child("StripeList")) f_SailStripeConfigDataList.LoadFromNodeXML(n);
}

// ---- library -------------------------------------------------------------

t_SailConfigData& t_SailConfigLibrary::GetSailConfigData(std::int32_t p_indice) const {
    return CheckedAt(f_sails, p_indice);
}

void t_SailConfigLibrary::SetSailConfigData(std::int32_t p_indice,
                                            std::unique_ptr<t_SailConfigData> p_value) {
    CheckedSet(f_sails, p_indice, std::move(p_value));
}

std::int32_t t_SailConfigLibrary::Ajouter(std::unique_ptr<t_SailConfigData> p_SailConfigData) {
    f_sails.push_back(std::move(p_SailConfigData));
    return Count() - 1;
}

void t_SailConfigLibrary::supprimer(std::int32_t p_indice) {
    CheckedErase(f_sails, p_indice);
}

void t_SailConfigLibrary::vider() {
    while (!f_sails.empty()) f_sails.pop_back();
}

void t_SailConfigLibrary::RAZ() {
    f_FileVersion.clear();
    f_FileComment.clear();
    vider();
}

std::int32_t t_SailConfigLibrary::GetIndiceSail(const std::string& p_SailID) const {
    for (std::int32_t i = 0; i < Count(); ++i)
        if (tv::SameTextIgnoringCase(f_sails[static_cast<std::size_t>(i)]->f_Identificateur, p_SailID))
            return i;
    return -1;
}

void t_SailConfigLibrary::LoadFromXMLFile(const std::string& p_filename) {
    const std::string name = tv::TrimBlanks(p_filename);
    // A blank or empty name empties the library and only shows a message; nothing is thrown.
    if (name.empty()) {
        vider();
        tv::ShowUserMessage("Error: No sails file found!");
        return;
    }
    std::error_code ec;
    // The error_code overload makes a failed status check count as "not a regular file" instead of
    // throwing.
    if (!fs::is_regular_file(fs::path(name), ec)) {
        vider();
        tv::ShowUserMessage("Error: Invalid sails file! (\"" + name + "\")");
        return;
    }
    std::string bytes;
    try {
        // Read failures are rethrown as SailsFileError carrying the file name, and on this path
        // the library is not emptied.
        bytes = tv::ReadFileBytes(fs::path(name), kMaxSailsFileBytes);
    } catch (const tv::FileReadError& e) {
        throw tv::SailsFileError(e.what(), name);
    }
    LoadFromXMLBytes(bytes, name);
}

void t_SailConfigLibrary::LoadFromXMLBytes(const std::string& p_bytes, const std::string& p_source) {
    // Decoded as every XML data file is, then parsed as UTF-8.
    const std::string text = tv::DecodeXmlFileBytes(p_bytes).utf8;
    pugi::xml_document doc;
    // Parsing uses the converted UTF-8 text, so the encoding is fixed here rather than detected by
    // the parser.
    const pugi::xml_parse_result result =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    // The parser's byte offset goes into the error so the position of the malformed XML can be
    // reported.
    if (!result)
        throw tv::SailsFileError(std::string("Invalid sails file: ") + result.description(), p_source,
                                 std::nullopt, static_cast<std::uint64_t>(result.offset));
    const pugi::xml_node root = doc.document_element();
    // When there is no root element, the text size serves as the offset.
    if (!root)
        throw tv::SailsFileError("Invalid sails file: no root element", p_source, std::nullopt, text.size());

    // Everything is read into fresh objects and committed at the end.
    std::vector<std::unique_ptr<t_SailConfigData>> sails;
    // SailConfig elements must sit under SailConfigsLibrary; if that element is missing, the null
    // node ends the loop at once and yields an empty list.
    for (pugi::xml_node n = root.child("SailConfigsLibrary").child("SailConfig"); n;
         n = n.next_sibling("SailConfig")) {
        auto sail = std::make_unique<t_SailConfigData>();
        sail->LoadFromNodeXML(n);
        sails.push_back(std::move(sail));
    }
    const pugi::xml_node info = root.child("FileInformation");
    // Version and comment change only when the file gives them, so an earlier file's values
    // otherwise remain.
    if (const pugi::xml_node v = info.child("Version")) f_FileVersion = v.child_value();
    if (const pugi::xml_node c = info.child("Comment")) f_FileComment = c.child_value();
    // The list is replaced only here, after every sail is read, so the exceptions thrown above
    // leave the old sails in place.
    f_sails = std::move(sails);
}
