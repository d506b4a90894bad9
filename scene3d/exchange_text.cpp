/*
 * Turns lists of lines into CRLF-separated text, converts it to Windows-1252 and writes it to
 * streams. It can also empty a stream, and it refuses any point with a non-finite coordinate by
 * raising an error that names the element.
 */
#include "scene3d/exchange_text.h"

#include <cmath>

#include "foundation/stream.h"
#include "foundation/text_codec.h"
#include "geometry/polygon_3d.h"

std::string JoinLines(const t_liste_lignes& p_lines, bool p_lastLineEnd) {
    std::string text;
    for (std::size_t i = 0; i < p_lines.size(); ++i) {
        text += p_lines[i];
        // CRLF goes between lines, and after the last line only when p_lastLineEnd is set:
        // {"a","b"} with false gives "a\r\nb".
        if (p_lastLineEnd || i + 1 < p_lines.size()) text += "\r\n";
    }
    // The lines are taken as UTF-8 and converted only after joining.
    return tv::Utf8ToWindows1252(text);
}

void WriteLinesToStream(tv::Stream& p_stream, const t_liste_lignes& p_lines) {
    // Stream output always ends with a line end.
    const std::string bytes = JoinLines(p_lines, true);
    p_stream.WriteBuffer(bytes.data(), bytes.size());
}

void ClearStream(tv::Stream& p_stream) {
    // The size is cut to zero and the position reset so later writes start at the beginning.
    p_stream.SetSize(0);
    p_stream.SetPosition(0);
}

void CheckCoordinates(const t_vect3& p_point, const std::string& p_elementName) {
    // Each component is checked, and the first NaN or infinity raises with the element's name.
    for (const float c : p_point)
        if (!std::isfinite(c))
            throw tv::NonFiniteCoordinateError(
                "Element \"" + p_elementName +
                "\": a coordinate is not a finite number; nothing was written");
}
