/*
 * Writes and parses the info children and the number texts of the measurement-sheet XML. The read
 * helpers report whether the text parsed, so that ReadSheetKey can apply a key's own read default
 * when it did not.
 */
#include "orders/sheet_xml.h"

#include "foundation/number_text.h"

pugi::xml_node AjouterNoeudInfo(pugi::xml_node p_element, std::string_view p_key) {
    pugi::xml_node info = p_element.append_child("info");
    // set_value needs a null-terminated string, which a string_view does not promise, hence the
    // copy.
    info.append_attribute("name").set_value(std::string(p_key).c_str());
    return info;
}

namespace tv {

// Each loop removes the first child or attribute until none is left, so it never advances past a
// removed node.
void ClearSheetNode(pugi::xml_node element) {
    while (pugi::xml_node child = element.first_child()) element.remove_child(child);
    while (pugi::xml_attribute attribute = element.first_attribute()) element.remove_attribute(attribute);
}

void AddSheetInfo(pugi::xml_node element, std::string_view key, std::string_view data) {
    AjouterNoeudInfo(element, key).append_attribute("data").set_value(std::string(data).c_str());
}

std::string SheetIntegerText(std::int32_t value) {
    return std::to_string(value);
}

std::string SheetRealText(float value) {
    return double_vers_texte(static_cast<double>(value));
}

std::int32_t SheetIntegerFromText(std::string_view text) {
    return texte_vers_entier_def(text, 0);
}

float SheetRealFromText(std::string_view text) {
    return texte_vers_single_def(text, true, 0.0f);
}

}  // namespace tv

#include "orders/sheet_keys.h"

namespace tv {

// A text that fails to parse (non-zero code) zeroes the field only under ReadsZero, and the call
// returns false. For example, "abc" read with KeepsField leaves the field as it was.
bool ReadSheetReal(std::string_view text, MalformedNumber malformed, float& field) {
    int code = 0;
    const float value = texte_vers_single(text, code, true, 0.0f);
    if (code == 0) {
        field = value;
        return true;
    }
    if (malformed == MalformedNumber::ReadsZero) field = 0.0f;
    return false;
}

bool ReadSheetInteger(std::string_view text, MalformedNumber malformed, std::int32_t& field) {
    int code = 0;
    std::int32_t value = 0;
    essayer_texte_vers_entier(text, value, code);
    if (code == 0) {
        field = value;
        return true;
    }
    if (malformed == MalformedNumber::ReadsZero) field = 0;
    return false;
}

}  // namespace tv
