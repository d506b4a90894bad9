#pragma once
// t_courbe_polyline3dNonPlane: a curve whose shape is a stored 3D polyline
// that need not lie in a plane. Point_a(t) is the point at the fraction t of
// the polyline's developed length. The end points and depth direction of the
// base only define the chord (Lc, VectCordeAdim, the plane of Point_a_pos).
// Control points are the polyline's points, id 10 k for point k.

#include "geometry/courbe.h"

class t_courbe_polyline3dNonPlane : public t_courbe {
public:
    t_courbe_polyline3dNonPlane(const t_vect3& p_pt1, const t_vect3& p_pt2, const t_vect3& p_vecDir);
    t_courbe_polyline3dNonPlane(const t_courbe_polyline3dNonPlane& p_source);
    ~t_courbe_polyline3dNonPlane() override = default;

    // Copies p_liste (the caller keeps it), then invalider_courbe.
    void InitListePts3d(const t_polygone_3d& p_liste);
    const t_polygone_3d& ListePts3d() const { return f_listePts3d; }
    float LongueurDev() const { return f_longueurDevListePts3d; }

    t_type_courbe Type_courbe() const override { return f_type_courbe; }
    std::int32_t NbPointsControle() const override { return f_listePts3d.Count(); }
    std::unique_ptr<t_courbe> get_copy() const override;
    // Inner points only (ids 10, 20, ..., 10 (count - 2)).
    bool suppression_point(std::int32_t p_indice) override;
    std::int32_t diviser(float) override { return -1; }
    // Refreshes the developed length, then the base invalidation.
    void invalider_courbe() override;
    t_vect3 Point_a(float p_t) const override;
    void recopierValeurs(const t_courbe& p_courbe) override;

private:
    t_polygone_3d f_listePts3d;
    float f_longueurDevListePts3d = 0.0f;
};
