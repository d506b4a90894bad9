// Searches over the polygons of a planar list: nearest vertex and segment,
// leftmost polygon, largest polygon by points or developed length, and the
// total point count. Null entries are skipped; the first of equal
// candidates wins.
#include <cstddef>

#include "geometry/polygon_2d_math.h"
#include "geometry/polygon_lists.h"

using tv::poly2d::dist2;

// Strict < keeps the first of equally near vertices; a vertex whose dist2 is not below 1e10 is
// never chosen, leaving both results -1.
void t_liste_polygone_2d::RetournePolyEtPtPlusProche(const t_vect2& p_Point, std::int32_t& p_idPoly,
                                                     std::int32_t& p_idPt) const {
    p_idPoly = -1;
    p_idPt = -1;
    double best = 1e10;
    for (std::size_t k = 0; k < f_items.size(); ++k) {
        if (!f_items[k]) continue;
        const auto& pts = f_items[k]->points();
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const double d = dist2(pts[i], p_Point);
            if (d < best) {
                best = d;
                p_idPoly = static_cast<std::int32_t>(k);
                p_idPt = static_cast<std::int32_t>(i);
            }
        }
    }
}

void t_liste_polygone_2d::RetournePolyEtSegPlusProche(const t_vect2& p_Point, std::int32_t& p_idPoly,
                                                      std::int32_t& p_idDebSeg) const {
    p_idPoly = -1;
    p_idDebSeg = -1;
    // Only distances below 1e10 are ever taken, so a point at least that far from every segment
    // leaves both results -1.
    float best = 1e10f;
    for (std::size_t k = 0; k < f_items.size(); ++k) {
        if (!f_items[k]) continue;
        float d = 0.0f;
        const std::int32_t seg = f_items[k]->trouveIndiceDepSegmentPlusProche(p_Point, d);
        // A negative segment index means this polygon gave no segment, so it is ignored whatever d
        // holds.
        if (seg >= 0 && d < best) {
            best = d;
            p_idPoly = static_cast<std::int32_t>(k);
            p_idDebSeg = seg;
        }
    }
}

// The incoming p_XPlusAGauche is the bound to beat, so the caller must set it, e.g. to 1e10; when
// no x is strictly below it, the result is -1 and the value is unchanged.
std::int32_t t_liste_polygone_2d::RetournePolyPlusAGauche(float& p_XPlusAGauche) const {
    std::int32_t result = -1;
    for (std::size_t k = 0; k < f_items.size(); ++k) {
        if (!f_items[k]) continue;
        for (const t_vect2& p : f_items[k]->points())
            if (p[0] < p_XPlusAGauche) {
                p_XPlusAGauche = p[0];
                result = static_cast<std::int32_t>(k);
            }
    }
    return result;
}

std::int32_t t_liste_polygone_2d::IndicePolyAvecLePlusDePoints() const {
    std::int32_t result = -1;
    // Starting at -1 lets a polygon with zero points win when every polygon is empty.
    std::int32_t plus = -1;
    for (std::size_t k = 0; k < f_items.size(); ++k)
        if (f_items[k] && f_items[k]->Count() > plus) {
            plus = f_items[k]->Count();
            result = static_cast<std::int32_t>(k);
        }
    return result;
}

std::int32_t t_liste_polygone_2d::IndicePolyPlusGrandeLongueurDev(float& p_LDev) const {
    std::int32_t result = -1;
    // Starting at -1 lets a polygon of zero length be chosen; only a list with no non-null entry
    // returns -1.
    p_LDev = -1.0f;
    for (std::size_t k = 0; k < f_items.size(); ++k) {
        if (!f_items[k]) continue;
        const float l = f_items[k]->longueur_dev();
        if (l > p_LDev) {
            p_LDev = l;
            result = static_cast<std::int32_t>(k);
        }
    }
    return result;
}

std::int32_t t_liste_polygone_2d::IndicePolyPlusGrandeLongueurDev() const {
    // The length found is discarded; only the index is returned.
    float length = 0.0f;
    return IndicePolyPlusGrandeLongueurDev(length);
}

std::int32_t t_liste_polygone_2d::ReturnTotalNumberOfPoints() const {
    std::int32_t total = 0;
    for (const auto& p : f_items)
        if (p) total += p->Count();
    return total;
}
