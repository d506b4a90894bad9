/*
 * Builds HTML as lines appended to a list of strings. A row is gathered by ReportAddCell into a
 * cell list plus optional span and tag lists kept at the same indices. ReportAddHeaderRow,
 * ReportAddRow or ReportAddBorderlessTable then writes the row and may clear it. A bordered table
 * is opened by ReportAddHeaderRow with p_openTable, filled with rows and ended by
 * ReportCloseTable. Nothing counts opens against closes, so the caller keeps them paired.
 */
#include "scene3d/report_output.h"

namespace {

// Opens in list order, so {"b", "i"} gives "<b><i>"; an empty list gives an empty string.
std::string OpenTags(const t_liste_lignes& p_tags) {
    std::string s;
    for (const std::string& t : p_tags) s += "<" + t + ">";
    return s;
}

// Walks the list backwards so the tags nest: {"b", "i"} gives "</i></b>".
std::string CloseTags(const t_liste_lignes& p_tags) {
    std::string s;
    for (auto it = p_tags.rbegin(); it != p_tags.rend(); ++it) s += "</" + *it + ">";
    return s;
}

// A missing span list, or an index past its end, gives no attribute. Entries padded with 1 by
// ReportAddCell still write colspan="1".
std::string SpanAttribute(const t_liste_entiers* p_spans, int p_indice) {
    if (p_spans == nullptr || p_indice >= p_spans->Count()) return {};
    return " colspan=\"" + std::to_string(p_spans->get_valeur(p_indice)) + "\"";
}

}  // namespace

std::string ReportLineBreak() {
    return "<br />";
}

// Reserving the input size covers the common case; each replaced character only grows the result.
// All other bytes, multi-byte UTF-8 included, are copied unchanged.
std::string ReportEscapeText(std::string_view p_texte) {
    std::string s;
    s.reserve(p_texte.size());
    for (const char c : p_texte) {
        switch (c) {
            case '&':
                s += "&amp;";
                break;
            case '<':
                s += "&lt;";
                break;
            case '>':
                s += "&gt;";
                break;
            case '"':
                s += "&quot;";
                break;
            default:
                s += c;
        }
    }
    return s;
}

void ReportAddCell(t_liste_lignes& p_cells, std::string_view p_texte, t_liste_entiers* p_spans,
                   std::int32_t p_span, t_liste_lignes* p_tags, std::string_view p_tagsText) {
    p_cells.emplace_back(p_texte);
    const int n = static_cast<int>(p_cells.size());
    // The span list is touched only for a span other than 1, so it can stay shorter than the cell
    // list. Padding gives earlier cells 1, and trimming drops stale entries so the new span lands
    // at n - 1. Example: two cells, empty spans, a third cell with span 3 gives {1, 1, 3}.
    if (p_span != 1 && p_spans != nullptr) {
        while (p_spans->Count() < n) p_spans->ajouter(1);
        while (p_spans->Count() > n) p_spans->supprimer_element(p_spans->Count() - 1);
        p_spans->SET_valeur(n - 1, p_span);
    }
    // resize pads earlier cells with empty tag strings, or drops extra ones, before the new cell's
    // text is stored whole. It is split into words only when written.
    if (!p_tagsText.empty() && p_tags != nullptr) {
        p_tags->resize(static_cast<std::size_t>(n));
        p_tags->back() = std::string(p_tagsText);
    }
}

void ReportClearRow(t_liste_lignes* p_cells, t_liste_entiers* p_spans, t_liste_lignes* p_tags) {
    if (p_cells != nullptr) p_cells->clear();
    if (p_spans != nullptr) p_spans->vider();
    if (p_tags != nullptr) p_tags->clear();
}

// Bytes up to the space (blanks, tabs, newlines, control codes) separate words. The cast keeps
// bytes from 0x80 up inside words instead of reading them as negative. Runs of separators add
// nothing, so "  b  i " appends {"b", "i"}; p_result is appended to and never cleared.
void ReportSplitTags(std::string_view p_tags, t_liste_lignes& p_result) {
    std::size_t i = 0;
    while (i < p_tags.size()) {
        while (i < p_tags.size() && static_cast<unsigned char>(p_tags[i]) <= ' ') ++i;
        std::size_t j = i;
        while (j < p_tags.size() && static_cast<unsigned char>(p_tags[j]) > ' ') ++j;
        if (j > i) p_result.emplace_back(p_tags.substr(i, j - i));
        i = j;
    }
}

void ReportAddTaggedLine(t_liste_lignes& p_output, std::string_view p_texte, std::string_view p_tags,
                         bool p_lineBreak) {
    t_liste_lignes tags;
    ReportSplitTags(p_tags, tags);
    // Tag words are written as they are, while the text is escaped.
    std::string line = "  " + OpenTags(tags) + ReportEscapeText(p_texte) + CloseTags(tags);
    if (p_lineBreak) line += ReportLineBreak();
    p_output.push_back(std::move(line));
}

void ReportAddBorderlessTable(t_liste_lignes& p_output, t_liste_lignes* p_cells, bool p_clear,
                              const t_liste_lignes* p_tags) {
    // With no cells only a line break is written, and p_clear has nothing to act on.
    if (p_cells == nullptr || p_cells->empty()) {
        p_output.push_back("  <br />");
        return;
    }
    p_output.push_back("  <table border=\"0\">");
    p_output.push_back("    <tr>");
    for (std::size_t i = 0; i < p_cells->size(); ++i) {
        t_liste_lignes tags;
        // The tag string at the cell's index is used; a cell past the end of p_tags gets no tags.
        // Clearing empties only the cells, not p_tags.
        if (p_tags != nullptr && i < p_tags->size()) ReportSplitTags((*p_tags)[i], tags);
        p_output.push_back("    <td>" + OpenTags(tags) + ReportEscapeText((*p_cells)[i]) + CloseTags(tags) +
                           "</td>");
    }
    p_output.push_back("    </tr>");
    p_output.push_back("  </table>");
    if (p_clear) p_cells->clear();
}

void ReportAddHeaderRow(t_liste_lignes& p_output, t_liste_lignes* p_cells, bool p_openTable, bool p_clear,
                        t_liste_entiers* p_spans) {
    if (p_openTable) p_output.push_back("  <table border=\"1\" cellspacing=\"0\">");
    // With null cells only the table opening, if asked for, is written.
    if (p_cells == nullptr) return;
    p_output.push_back("    <tr bgcolor=\"#DDDDDD\">");
    for (std::size_t i = 0; i < p_cells->size(); ++i)
        p_output.push_back("      <th" + SpanAttribute(p_spans, static_cast<int>(i)) + ">" +
                           ReportEscapeText((*p_cells)[i]) + "</th>");
    p_output.push_back("    </tr>");
    // Cells and spans are cleared together so the next row's spans start from index 0.
    if (p_clear) {
        p_cells->clear();
        if (p_spans != nullptr) p_spans->vider();
    }
}

void ReportAddRow(t_liste_lignes& p_output, t_liste_lignes& p_cells, bool p_clear, t_liste_entiers* p_spans) {
    // Only the tr element is written; the enclosing table comes from ReportAddHeaderRow and
    // ReportCloseTable.
    p_output.push_back("    <tr>");
    for (std::size_t i = 0; i < p_cells.size(); ++i)
        p_output.push_back("      <td" + SpanAttribute(p_spans, static_cast<int>(i)) + ">" +
                           ReportEscapeText(p_cells[i]) + "</td>");
    p_output.push_back("    </tr>");
    if (p_clear) {
        p_cells.clear();
        if (p_spans != nullptr) p_spans->vider();
    }
}

void ReportCloseTable(t_liste_lignes& p_output) {
    p_output.push_back("  </table>");
}

void ReportAddRawLine(t_liste_lignes& p_output, std::string_view p_markup) {
    // Written as given, with no indent and no escaping.
    p_output.emplace_back(p_markup);
}
