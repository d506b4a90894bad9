#include "scene3d/exchange_text.h"

#include <cmath>

#include "foundation/stream.h"
#include "foundation/text_codec.h"
#include "geometry/polygon_3d.h"

std::string TexteLignes(const t_liste_lignes& p_lines, bool p_finDerniereLigne) {
    std::string texte;
    for (std::size_t i = 0; i < p_lines.size(); ++i) {
        texte += p_lines[i];
        if (p_finDerniereLigne || i + 1 < p_lines.size()) texte += "\r\n";
    }
    return tv::Utf8ToWindows1252(texte);
}

void EcrireLignesStream(tv::Stream& p_stream, const t_liste_lignes& p_lines) {
    const std::string octets = TexteLignes(p_lines, true);
    p_stream.WriteBuffer(octets.data(), octets.size());
}

void ViderStream(tv::Stream& p_stream) {
    p_stream.SetSize(0);
    p_stream.SetPosition(0);
}

void VerifierCoordonnees(const t_vect3& p_point, const std::string& p_nomElement) {
    for (const float c : p_point)
        if (!std::isfinite(c))
            throw tv::NonFiniteCoordinateError(
                "Element \"" + p_nomElement + "\": a coordinate is not a finite number; nothing was written");
}
