/*
 * Serialises planar polygons, lists of them and lists of such lists on a binary stream. A polygon
 * is its point count, each x and y as extended reals, then its sort key. Lists add a count and,
 * where the version allows, a flag per entry marking a null one. Readers build into fresh objects
 * before assigning, and writers check for unrecordable nulls before writing anything.
 */
#include "geometry/polygon_stream.h"

#include "foundation/binary_stream.h"
#include "foundation/version_tag.h"

namespace {

constexpr std::string_view kNullFlagTag = "01112015";
// Two 10-byte extended reals per point, the smallest size ReadListCount may assume for one point.
constexpr std::size_t kPointBytes = 20;

bool HasNullFlags(std::string_view p_version) {
    return est_version_posterieure(kNullFlagTag, p_version);
}

void WriteExtended(tv::Stream& s, float v) {
    // Always extended, whatever real type the caller passes; reads come back as float, so
    // precision beyond single is lost.
    ecrire_reel_stream(s, rtExtended, v);
}
float ReadExtended(tv::Stream& s) {
    return lire_reel_stream(s, rtExtended);
}

// Reads into a fresh polygon so a failed read leaves nothing half read.
t_polygone_2d ReadPolygon(tv::Stream& s) {
    t_polygone_2d poly;
    const std::int32_t n = tv::ReadListCount(s, kPointBytes);
    // A zero or negative count reserves nothing and reads no points.
    if (n > 0) poly.reserver(n);
    for (std::int32_t i = 0; i < n; ++i) {
        const float x = ReadExtended(s);
        const float y = ReadExtended(s);
        poly.Ajouter(t_vect2{x, y});
    }
    // The sort key follows the points and must be read in that order.
    poly.SetCritereTri(ReadExtended(s));
    poly.invalider();
    return poly;
}

t_liste_polygone_2d ReadList(tv::Stream& s, std::string_view p_version) {
    const bool flags = HasNullFlags(p_version);
    t_liste_polygone_2d list;
    // An entry takes at least one byte (a flag) or 14 bytes (an empty polygon).
    const std::int32_t m = tv::ReadListCount(s, flags ? 1 : 14);
    for (std::int32_t i = 0; i < m; ++i) {
        // A true flag means a null entry, and no polygon bytes follow it.
        if (flags && lire_booleen_stream(s)) {
            list.Ajouter(nullptr);
            continue;
        }
        list.Ajouter(std::make_unique<t_polygone_2d>(ReadPolygon(s)));
    }
    return list;
}

}  // namespace

// The version and real type are ignored; the layout matches ReadPolygon.
void ecrire_polygone_2d_sur_stream(const t_polygone_2d& p_poly, tv::Stream& p_stream, std::string_view,
                                   t_ReelTypeEnum) {
    tv::WriteListCount(p_stream, p_poly.points().size());
    for (const t_vect2& p : p_poly.points()) {
        WriteExtended(p_stream, p[0]);
        WriteExtended(p_stream, p[1]);
    }
    WriteExtended(p_stream, p_poly.CritereTri());
}

void lire_polygone_2d_stream(t_polygone_2d& p_poly, tv::Stream& p_stream, std::string_view, t_ReelTypeEnum) {
    t_polygone_2d read = ReadPolygon(p_stream);
    // p_poly changes only after the whole polygon has been read.
    p_poly.transfererFrom(read);
    p_poly.SetCritereTri(read.CritereTri());
    p_poly.invalider();
}

void ecrire_liste_polygone_2d_sur_stream(const t_liste_polygone_2d& p_liste, tv::Stream& p_stream,
                                         std::string_view p_version, t_ReelTypeEnum p_reelType) {
    const bool flags = HasNullFlags(p_version);
    // Checked before the count is written, so a refusal leaves the stream untouched.
    if (!flags)
        for (std::int32_t i = 0; i < p_liste.Count(); ++i)
            if (!p_liste.get_element(i))
                throw tv::ENullPolygonStreamError("Polygon " + std::to_string(i) +
                                                  " is missing and the version " + std::string(p_version) +
                                                  " cannot record a missing polygon");
    tv::WriteListCount(p_stream, p_liste.items().size());
    for (const auto& poly : p_liste.items()) {
        // Writes true for a null entry, matching the reader's test.
        if (flags) ecrire_booleen_stream(p_stream, poly == nullptr);
        if (poly) ecrire_polygone_2d_sur_stream(*poly, p_stream, p_version, p_reelType);
    }
}

void lire_liste_polygone_2d_stream(t_liste_polygone_2d& p_liste, tv::Stream& p_stream,
                                   std::string_view p_version, t_ReelTypeEnum) {
    // Emptied before the read, so a throwing read leaves the list empty.
    p_liste.vider();
    p_liste = ReadList(p_stream, p_version);
}

void ecrire_liste_liste_polygone_2d_sur_stream(const t_liste_liste_polygone_2d& p_liste, tv::Stream& p_stream,
                                               std::string_view p_version, t_ReelTypeEnum p_reelType) {
    // Refuse before any byte when a nested list cannot be written.
    if (!HasNullFlags(p_version))
        for (const auto& list : p_liste.items())
            if (list)
                for (const auto& poly : list->items())
                    if (!poly)
                        throw tv::ENullPolygonStreamError("A list holds a missing polygon and the version " +
                                                          std::string(p_version) +
                                                          " cannot record a missing polygon");
    tv::WriteListCount(p_stream, p_liste.items().size());
    for (const auto& list : p_liste.items()) {
        // The outer list writes a null flag under every version; only the inner lists depend on
        // it.
        ecrire_booleen_stream(p_stream, list == nullptr);
        if (list) ecrire_liste_polygone_2d_sur_stream(*list, p_stream, p_version, p_reelType);
    }
}

void lire_liste_liste_polygone_2d_stream(t_liste_liste_polygone_2d& p_liste, tv::Stream& p_stream,
                                         std::string_view p_version, t_ReelTypeEnum) {
    p_liste.vider();
    t_liste_liste_polygone_2d read;
    // One byte is the smallest outer entry, a flag.
    const std::int32_t m = tv::ReadListCount(p_stream, 1);
    for (std::int32_t i = 0; i < m; ++i) {
        if (lire_booleen_stream(p_stream)) {
            read.Ajouter(nullptr);
            continue;
        }
        read.Ajouter(std::make_unique<t_liste_polygone_2d>(ReadList(p_stream, p_version)));
    }
    // Assigned only after every nested list was read.
    p_liste = std::move(read);
}
