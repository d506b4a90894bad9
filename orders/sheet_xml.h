#pragma once
// The XML node format of the measurement sheets: a sheet is the children of
// one element, each value one <info name="key" data="value"/> child. Writers
// clear the element and add the keys in a fixed order; readers walk the
// children in document order, so a later duplicate key wins.

#include <cstdint>
#include <string>
#include <string_view>

#include <pugixml.hpp>

// Appends an "info" child whose "name" is the key and returns it; the caller
// adds "data".
pugi::xml_node AjouterNoeudInfo(pugi::xml_node p_element, std::string_view p_key);

namespace tv {

// Removes every child and attribute of the element.
void ClearSheetNode(pugi::xml_node element);
// AjouterNoeudInfo with its "data" attribute.
void AddSheetInfo(pugi::xml_node element, std::string_view key, std::string_view data);

// Values as the sheets write them: integers in decimal, reals as the shortest
// text of the single widened to double (0.1 gives "0.100000001490116").
std::string SheetIntegerText(std::int32_t value);
std::string SheetRealText(float value);
// And read them: 0 when the text is not a number.
std::int32_t SheetIntegerFromText(std::string_view text);
float SheetRealFromText(std::string_view text);

// Calls visit(name, data) for each element child in document order; a
// missing attribute reads as the empty text.
template <class Visit>
void ForEachSheetInfo(pugi::xml_node element, Visit&& visit) {
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        visit(std::string_view(child.attribute("name").value()),
              std::string_view(child.attribute("data").value()));
    }
}

}  // namespace tv
