// Bounding frames of the polygon lists, and the resampling and point-count
// reduction applied to every polygon of a planar list.
#include "geometry/cadre_operations.h"
#include "geometry/discretisation_limit.h"
#include "geometry/polygon_lists.h"

t_cadre t_liste_polygone_2d::cadre() const {
    t_cadre result{};
    bool first = true;
    for (const auto& p : f_items) {
        if (!p) continue;
        if (first) {
            result = p->cadre(true);
            first = false;
        } else {
            agrandir_cadre(result, p->cadre(true));
        }
    }
    return result;
}

void t_liste_polygone_2d::discretiser(float p_longueur_max) {
    // One discretisation of the whole list: past the limit in all, no polygon
    // changes. A polygon past it alone is left as it is and the others go on,
    // as with a polygon of infinite length.
    double added = 0.0;
    for (const auto& p : f_items) {
        if (!p) continue;
        const double a = tv::PointsAddedByMaxLength(p->points(), p_longueur_max);
        if (a <= tv::kMaxDiscretisationPoints) added += a;
    }
    if (added > tv::kMaxDiscretisationPoints) return;
    for (const auto& p : f_items)
        if (p) p->discretiser(p_longueur_max);
}

void t_liste_polygone_2d::OptimiserNombrePts(float p_seuilDistance, float p_seuilAngle) {
    for (const auto& p : f_items)
        if (p) p->OptimiserNombrePts(p_seuilDistance, p_seuilAngle, nullptr, false);
}

void t_liste_polygone_3d::GetCadre(t_vect3& pv_min, t_vect3& pv_max) const {
    pv_min = {1e10f, 1e10f, 1e10f};
    pv_max = {-1e10f, -1e10f, -1e10f};
    for (const auto& p : f_items)
        if (p) p->GetCadre(pv_min, pv_max, false);
}
