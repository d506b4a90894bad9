#pragma once
// Writing the drawing of dxf_model.h as an ASCII DXF file: a HEADER with the
// code page and the drawing extents, a TABLES section with the drawing's own
// layers (the standard ones added), optionally the BLOCKS section with every
// block definition and the insertions, otherwise the geometry as the
// flattening places it, and EOF. One group code or value per line, codes
// right-aligned in three characters, CR LF line ends; texts in Windows-1252
// with "\U+XXXX" escapes. No handles are written. An element that takes its
// colour from its layer is written with colour 256, one hidden by its own
// colour with a negative one. The file is built in one buffer and replaces
// the target whole; a coordinate that is not a finite number raises
// tv::NonFiniteCoordinateError naming the entity, and a drawing whose
// placed geometry would pass the flattening limits tv::DxfFlattenError,
// before anything is written.

#include <string>
#include <string_view>

#include "foundation/text_streams.h"

// Appends the TABLES section; with p_formeHandles a first TABLES section with
// handles and subclass markers, listing p_blockNames as block records.
void EcrireTablesDXF(t_liste_lignes& p_lines, bool p_formeHandles, const t_liste_lignes* p_blockNames);
// Appends the two standard blocks $MODEL_SPACE and $PAPER_SPACE.
void EcrireBlocsEspacesDXF(t_liste_lignes& p_lines, bool p_withZ);
// Replaces each of < > / \ " : ; ? * | = ' by a blank and, when asked, every
// blank by "_".
std::string NettoyerNomDXF(std::string_view p_nom, bool p_blanksAsUnderscores);

namespace tv {

// A real as the DXF writer writes it: p_decimals decimals, capped by
// magnitude unless p_forceDefaultDigits.
std::string DxfReal(double p_value, int p_decimals, bool p_forceDefaultDigits);
// The same appended to a text.
void AppendDxfReal(std::string& p_out, double p_value, int p_decimals, bool p_forceDefaultDigits);

}  // namespace tv
