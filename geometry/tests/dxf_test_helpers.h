#pragma once
// Small builders of DXF text for the reader, writer and flattening tests.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "foundation/text_streams.h"

namespace tv::test {

// Group code and value pairs as the lines of a DXF file.
inline t_liste_lignes DxfPairs(std::initializer_list<std::pair<int, std::string>> pairs) {
    t_liste_lignes lines;
    for (const auto& [code, value] : pairs) {
        std::string c = std::to_string(code);
        if (c.size() < 3) c.insert(0, 3 - c.size(), ' ');
        lines.push_back(c);
        lines.push_back(value);
    }
    return lines;
}

inline t_liste_lignes operator+(t_liste_lignes a, const t_liste_lignes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline t_liste_lignes DxfSection(const std::string& name, const t_liste_lignes& body) {
    return DxfPairs({{0, "SECTION"}, {2, name}}) + body + DxfPairs({{0, "ENDSEC"}});
}

}  // namespace tv::test
