/*
 * Stores its shape as a 3D polyline, which need not lie in a plane, and evaluates it by fraction
 * of developed length. The developed length is cached beside the points and refreshed on every
 * invalidation before the base caches are cleared. Point_a can then use it directly. Copying,
 * either by the constructor or by recopierValeurs, carries both the points and the stored length.
 */
#include "geometry/courbe_polyline_3d.h"

t_courbe_polyline3dNonPlane::t_courbe_polyline3dNonPlane(const t_vect3& p_pt1, const t_vect3& p_pt2,
                                                         const t_vect3& p_vecDir)
    : t_courbe(p_pt1, p_pt2, p_vecDir) {
    f_type_courbe = polyline3dNonPlane;
}

t_courbe_polyline3dNonPlane::t_courbe_polyline3dNonPlane(const t_courbe_polyline3dNonPlane& p_source)
    : t_courbe(p_source),
      f_listePts3d(p_source.f_listePts3d),
      f_longueurDevListePts3d(p_source.f_longueurDevListePts3d) {
    f_type_courbe = polyline3dNonPlane;
}

void t_courbe_polyline3dNonPlane::InitListePts3d(const t_polygone_3d& p_liste) {
    // Copying a list onto itself is skipped, but the invalidation still runs.
    if (&p_liste != &f_listePts3d) f_listePts3d.transfererFrom(p_liste);
    invalider_courbe();
}

std::unique_ptr<t_courbe> t_courbe_polyline3dNonPlane::get_copy() const {
    return std::make_unique<t_courbe_polyline3dNonPlane>(*this);
}

bool t_courbe_polyline3dNonPlane::suppression_point(std::int32_t p_indice) {
    // Only ids that are multiples of 10 name points. The ends (k = 0 and k = count - 1) are
    // refused: with 4 points, only ids 10 and 20 can be removed.
    if (p_indice % 10 != 0) return false;
    const std::int32_t k = p_indice / 10;
    if (k <= 0 || k >= f_listePts3d.Count() - 1) return false;
    f_listePts3d.supprimer_element(k);
    invalider_courbe();
    return true;
}

void t_courbe_polyline3dNonPlane::invalider_courbe() {
    // The length is taken before the base reset, so samples rebuilt afterwards use the current
    // polyline.
    f_longueurDevListePts3d = f_listePts3d.longueur_dev();
    t_courbe::invalider_courbe();
}

t_vect3 t_courbe_polyline3dNonPlane::Point_a(float p_t) const {
    return f_listePts3d.PointaRel(p_t, f_longueurDevListePts3d, false);
}

void t_courbe_polyline3dNonPlane::recopierValeurs(const t_courbe& p_courbe) {
    t_courbe::recopierValeurs(p_courbe);
    if (const auto* source = dynamic_cast<const t_courbe_polyline3dNonPlane*>(&p_courbe)) {
        if (source != this) f_listePts3d.transfererFrom(source->f_listePts3d);
        f_longueurDevListePts3d = source->f_longueurDevListePts3d;
        // The samples follow the copied polyline.
        t_courbe::invalider_courbe();
    }
}
