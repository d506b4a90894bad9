#pragma once
// Binary stream format of planar polygons, planar lists and lists of lists.
// Polygon reals are always 10-byte extended, whatever the real type passed.
// A planar list carries a null flag per entry only under tags strictly later
// than "01112015"; a list of lists always does.

#include <string_view>

#include "foundation/stream.h"
#include "foundation/value_types.h"
#include "geometry/polygon_lists.h"

namespace tv {

// A list holding null entries cannot be written under a tag that has no null
// flags; nothing is written.
class ENullPolygonStreamError : public Error {
public:
    using Error::Error;
};

}  // namespace tv

void ecrire_polygone_2d_sur_stream(const t_polygone_2d& p_poly, tv::Stream& p_stream,
                                   std::string_view p_version, t_ReelTypeEnum p_reelType);
// Replaces the polygon's points and sort key; reals rounded to single.
void lire_polygone_2d_stream(t_polygone_2d& p_poly, tv::Stream& p_stream, std::string_view p_version,
                             t_ReelTypeEnum p_reelType);

void ecrire_liste_polygone_2d_sur_stream(const t_liste_polygone_2d& p_liste, tv::Stream& p_stream,
                                         std::string_view p_version, t_ReelTypeEnum p_reelType);
// Replaces the list's content; on a read error the list holds nothing.
void lire_liste_polygone_2d_stream(t_liste_polygone_2d& p_liste, tv::Stream& p_stream,
                                   std::string_view p_version, t_ReelTypeEnum p_reelType);

void ecrire_liste_liste_polygone_2d_sur_stream(const t_liste_liste_polygone_2d& p_liste, tv::Stream& p_stream,
                                               std::string_view p_version, t_ReelTypeEnum p_reelType);
void lire_liste_liste_polygone_2d_stream(t_liste_liste_polygone_2d& p_liste, tv::Stream& p_stream,
                                         std::string_view p_version, t_ReelTypeEnum p_reelType);
