/*
 * Turns stored paths into absolute paths on this system, and wraps long paths for display by
 * peeling folder segments off the end and regrouping them into lines.
 */
#include "foundation/path_text.h"

#include <vector>

std::string chemin_absolu(std::string_view chemin, std::string_view dossier_base) {
    if (chemin.starts_with('/') || chemin.find(':') != std::string_view::npos) return std::string(chemin);
    if (chemin.starts_with('\\')) chemin.remove_prefix(1);
    // Only the relative part has its "\" replaced, and the base is copied as it is. Example: base
    // "C:/data" and "img\a.bmp" give "C:/data/img/a.bmp"; an empty base adds no separator.
    std::string out(dossier_base);
    if (!out.empty() && out.back() != '/' && out.back() != '\\') out += '/';
    for (const char c : chemin) out += c == '\\' ? '/' : c;
    return out;
}

std::string couper_chemin_en_lignes(std::string_view chemin) {
    constexpr std::size_t kWidth = 60;
    std::vector<std::string_view> pieces;  // from the end of the path backwards
    std::size_t cut = chemin.find_last_of("\\/");
    // Each piece keeps its leading separator. Peeling stops once the rest fits in 60 characters or
    // has no separator left.
    while (cut != std::string_view::npos && chemin.size() > kWidth) {
        pieces.push_back(chemin.substr(cut));
        chemin = chemin.substr(0, cut);
        cut = chemin.find_last_of("\\/");
    }
    if (!chemin.empty()) pieces.push_back(chemin);
    std::vector<std::string> lines;  // lines[0] is the last line
    for (const std::string_view piece : pieces) {
        if (!lines.empty() && piece.size() + lines.back().size() <= kWidth)
            lines.back().insert(0, piece);
        else
            lines.emplace_back(piece);
    }
    std::string out;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (!out.empty()) out += "\r\n   ";
        out += *it;
    }
    return out;
}
