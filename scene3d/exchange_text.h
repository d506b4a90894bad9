#pragma once
// Shared steps of the exchange writers: text lines to a stream or file in
// the system's 8-bit code page (Windows-1252) with CR LF, a stream emptied
// before a whole file is written into it, and the refusal of non-finite
// coordinates.

#include <filesystem>
#include <string>

#include "foundation/text_streams.h"
#include "foundation/value_types.h"

namespace tv {
class Stream;
}

// Appends the lines, each followed by CR LF.
void WriteLinesToStream(tv::Stream& p_stream, const t_liste_lignes& p_lines);
// Empties the stream and puts it at its start.
void ClearStream(tv::Stream& p_stream);
// The lines in Windows-1252, CR LF after each, or between them only.
std::string JoinLines(const t_liste_lignes& p_lines, bool p_lastLineEnd);
// Raises tv::NonFiniteCoordinateError naming the element when a coordinate
// is NaN or infinite.
void CheckCoordinates(const t_vect3& p_point, const std::string& p_elementName);
