#pragma once
// HTML fragments appended to a report held as a list of text lines. A row is
// built cell by cell in three parallel lists (cell texts, column spans, tags
// of each cell) and written as a header row, a data row or a one-row
// borderless table. No document head or body is written.
//
// Cell texts and tagged-line texts are data: their &, <, > and " are escaped
// when written. Tags are tag names and are never escaped. A caller that
// has its own markup appends it with ReportAddRawLine, the one entry that
// writes text unchanged.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/integer_lists.h"
#include "foundation/text_streams.h"

std::string ReportLineBreak();

// The text with &, <, > and " replaced by their character references.
std::string ReportEscapeText(std::string_view p_texte);

// Appends a cell; a span other than 1 is recorded in p_spans (filled with 1
// up to the cell), tags in p_tags (filled with empty entries up to the cell).
void ReportAddCell(t_liste_lignes& p_cells, std::string_view p_texte, t_liste_entiers* p_spans,
                   std::int32_t p_span, t_liste_lignes* p_tags, std::string_view p_tagsText);
void ReportClearRow(t_liste_lignes* p_cells, t_liste_entiers* p_spans, t_liste_lignes* p_tags);
// Appends each blank-separated, trimmed, non-empty word of p_tags.
void ReportSplitTags(std::string_view p_tags, t_liste_lignes& p_result);

// Two blanks, the tags opened, the escaped text, the tags closed in reverse
// order, then "<br />" when asked.
void ReportAddTaggedLine(t_liste_lignes& p_output, std::string_view p_texte, std::string_view p_tags,
                         bool p_lineBreak);
// A one-row table without border; only "  <br />" without cells.
void ReportAddBorderlessTable(t_liste_lignes& p_output, t_liste_lignes* p_cells, bool p_clear,
                              const t_liste_lignes* p_tags);
// A grey header row, after opening a bordered table when asked.
void ReportAddHeaderRow(t_liste_lignes& p_output, t_liste_lignes* p_cells, bool p_openTable, bool p_clear,
                        t_liste_entiers* p_spans);
void ReportAddRow(t_liste_lignes& p_output, t_liste_lignes& p_cells, bool p_clear, t_liste_entiers* p_spans);
void ReportCloseTable(t_liste_lignes& p_output);
// Appends caller-made markup unchanged (the only unescaped entry).
void ReportAddRawLine(t_liste_lignes& p_output, std::string_view p_markup);
