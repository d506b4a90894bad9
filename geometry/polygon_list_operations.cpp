// Operations on whole polygon lists: comparison, joining broken outlines,
// the hull of all points, transforms of every polygon, the leftmost polygon
// of a list of lists. Null entries are skipped everywhere.

#include <cmath>
#include <vector>

#include "foundation/single_precision.h"
#include "geometry/cadre_operations.h"
#include "geometry/polygon_lists.h"

namespace {

using tv::dist2;

// Polygons of fewer than two points neither join nor are joined.
bool Joinable(const t_polygone_2d* p) {
    return p && p->Count() >= 2;
}

// The frame of all polygons; all zeros without any.
t_cadre ListFrame(const t_liste_polygone_2d& p_liste) {
    // Starting at zeros makes an empty list, or one of nulls only, give an all-zero frame.
    t_cadre c{};
    bool first = true;
    for (const auto& poly : p_liste.items()) {
        if (!poly) continue;
        if (first)
            c = poly->cadre(true);
        else
            agrandir_cadre(c, poly->cadre(true));
        first = false;
    }
    return c;
}

}  // namespace

// Polygons are compared position by position; a null matches only a null.
bool t_liste_polygone_2d::IsSimilar(const t_liste_polygone_2d& p_listePolyCompare, float p_seuil) const {
    if (Count() != p_listePolyCompare.Count()) return false;
    for (std::int32_t i = 0; i < Count(); ++i) {
        const t_polygone_2d* a = f_items[std::size_t(i)].get();
        const t_polygone_2d* b = p_listePolyCompare.f_items[std::size_t(i)].get();
        if (!a || !b) {
            if (a != b) return false;
            continue;
        }
        if (!a->IsSimilar(*b, p_seuil)) return false;
    }
    return true;
}

void t_liste_polygone_2d::LierPolyJointifs() {
    if (Count() < 2) return;
    const t_cadre frame = ListFrame(*this);
    // tau is a squared distance: the frame diagonal squared over 2e6. A 300 by 400 frame gives
    // 250000 / 2000000 = 0.125, about 0.354 as a distance.
    const double tau =
        (double(frame.hauteur) * frame.hauteur + double(frame.largeur) * frame.largeur) / 2000000.0;

    // Consecutive pass: a polygon that starts where the previous one ends.
    for (std::size_t i = 0; i < f_items.size(); ++i) {
        t_polygone_2d* poly = f_items[i].get();
        if (!Joinable(poly)) continue;
        // The loop keeps taking the next polygon while it starts at poly's end, skipping the next
        // polygon's first point as a duplicate of the joint; after each erase the following
        // polygon moves up to i + 1.
        while (i + 1 < f_items.size() && Joinable(f_items[i + 1].get()) &&
               dist2(f_items[i + 1]->points().front(), poly->points().back()) < tau) {
            poly->AjouterPoly(*f_items[i + 1], false, true, true);
            f_items.erase(f_items.begin() + std::ptrdiff_t(i + 1));
        }
    }

    // The nearest end of another joinable polygon to p_point: its index,
    // and whether that end is its first point. -1 when none is within tau.
    const auto nearestEnd = [&](std::size_t self, const t_vect2& p_point, bool& pv_byItsStart) {
        std::int32_t found = -1;
        // Starting from tau admits only ends strictly closer than tau; the nearest end wins, and
        // on a tie the first one found.
        double best = tau;
        for (std::size_t j = 0; j < f_items.size(); ++j) {
            const t_polygone_2d* other = f_items[j].get();
            if (j == self || !Joinable(other)) continue;
            const double dFirst = dist2(other->points().front(), p_point);
            if (dFirst < best) {
                best = dFirst;
                found = std::int32_t(j);
                pv_byItsStart = true;
            }
            const double dLast = dist2(other->points().back(), p_point);
            if (dLast < best) {
                best = dLast;
                found = std::int32_t(j);
                pv_byItsStart = false;
            }
        }
        return found;
    };

    // End pass: grow each polygon at its last point while another touches it.
    for (std::size_t i = 0; i < f_items.size();) {
        t_polygone_2d* poly = f_items[i].get();
        bool byItsStart = false;
        const std::int32_t j = Joinable(poly) ? nearestEnd(i, poly->points().back(), byItsStart) : -1;
        if (j < 0) {
            ++i;
            continue;
        }
        // Joined by its first point, the other is appended forward without that point; joined by
        // its last, it is appended backwards from its second-to-last point.
        if (byItsStart)
            poly->AjouterPoly(*f_items[std::size_t(j)], false, true, true);
        else
            poly->AjouterPoly(*f_items[std::size_t(j)], true, false, false);
        // Erasing j destroys that polygon but not poly. When j is below i, poly moves down one
        // place, so i follows it. i is not advanced, so the grown polygon is tested again at its
        // new end.
        f_items.erase(f_items.begin() + j);
        if (std::size_t(j) < i) --i;
    }

    // Start pass: the same at the first point, the found points going in
    // front of it.
    if (f_items.size() < 2) return;
    for (std::size_t i = 0; i < f_items.size();) {
        t_polygone_2d* poly = f_items[i].get();
        bool byItsStart = false;
        const std::int32_t j = Joinable(poly) ? nearestEnd(i, poly->points().front(), byItsStart) : -1;
        if (j < 0) {
            ++i;
            continue;
        }
        // The other polygon goes in front of poly: reversed without its first point when that
        // point touches, forward without its last point otherwise. Then come poly's own points,
        // and joined replaces poly's points.
        const std::vector<t_vect2>& add = f_items[std::size_t(j)]->points();
        t_liste_vect2 joined;
        joined.reserver(std::int32_t(add.size() + poly->points().size()));
        if (byItsStart)
            for (std::size_t k = add.size(); k-- > 1;) joined.Ajouter(add[k]);
        else
            for (std::size_t k = 0; k + 1 < add.size(); ++k) joined.Ajouter(add[k]);
        for (const t_vect2& p : poly->points()) joined.Ajouter(p);
        poly->transfererFrom(joined);
        f_items.erase(f_items.begin() + j);
        if (std::size_t(j) < i) --i;
    }
}

std::unique_ptr<t_polygone_2d> t_liste_polygone_2d::enveloppeGraham() const {
    // Every polygon goes in whole and in order; the temporary polygon's points are reordered by
    // its hull computation.
    t_polygone_2d all;
    for (const auto& poly : f_items)
        if (poly) all.AjouterPoly(*poly, true, true, true);
    return all.enveloppeGraham();
}

// Each transform acts in place on each non-null polygon with the same arguments.
void t_liste_polygone_2d::Scale(const t_vect2& p_scaleFactor) {
    for (const auto& poly : f_items)
        if (poly) poly->Scale(p_scaleFactor);
}

void t_liste_polygone_2d::Rotate(const t_vect2& p_center, float p_angleRad) {
    for (const auto& poly : f_items)
        if (poly) poly->Rotate(p_center, p_angleRad);
}

void t_liste_polygone_2d::Translate(const t_vect2& p_vec) {
    for (const auto& poly : f_items)
        if (poly) poly->Translate(p_vec);
}

// The polygon whose leftmost point has the smallest x wins, and on a tie the first one found. With
// no candidate, p_idListe stays -1 and p_idPoly 0.
void t_liste_liste_polygone_2d::RetournePolyPlusAGauche(std::int32_t& p_idListe,
                                                        std::int32_t& p_idPoly) const {
    p_idListe = -1;
    p_idPoly = 0;
    float xMin = 1e10f;
    for (std::int32_t l = 0; l < Count(); ++l) {
        const t_liste_polygone_2d* list = f_items[std::size_t(l)].get();
        if (!list) continue;
        for (std::int32_t k = 0; k < list->Count(); ++k) {
            const t_polygone_2d* poly = list->items()[std::size_t(k)].get();
            if (!poly) continue;
            const std::int32_t i = poly->trouveIndicePointPlusAGauche();
            // A negative index, as for a polygon without points, gives no leftmost point to
            // compare.
            if (i < 0) continue;
            const float x = poly->points()[std::size_t(i)][0];
            if (x < xMin) {
                xMin = x;
                p_idListe = l;
                p_idPoly = k;
            }
        }
    }
}

// Moves every polygon of every non-null list.
void t_liste_liste_polygone_2d::Translate(const t_vect2& p_vec) {
    for (const auto& list : f_items)
        if (list) list->Translate(p_vec);
}
