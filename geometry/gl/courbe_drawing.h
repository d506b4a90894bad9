#pragma once
// Immediate-mode OpenGL drawing of the curves and of their control points.
// Needs a current OpenGL context with the fixed pipeline on the calling
// thread. The curve's sample polygons are built on first use.

#include <cstdint>

#include "foundation/value_types.h"
#include "geometry/courbe.h"

// Polygone3d transformed by p_MatMiseEnPlace, as one line strip of its x, y.
void glDessiner2d(const t_courbe& p_courbe, const t_mat44& p_MatMiseEnPlace);
// The same with the depth exaggerated p_echelle times: each transformed point
// P is drawn at F + p_echelle (P - F), F its foot on the line through the
// transformed first and last points.
void glDessiner2d_echelle(const t_courbe& p_courbe, const t_mat44& p_MatMiseEnPlace, float p_echelle);
// Polygone3d transformed by p_MatMiseEnPlace, as one 3D line strip.
void glDessiner3d(const t_courbe& p_courbe, const t_mat44& p_MatMiseEnPlace);
// Polygone2d_adim untransformed, as one line strip.
void glDessiner2d_adim(const t_courbe& p_courbe);

// The control points for picking: one point primitive per control point,
// each under its own selection name from p_indice_dessin on; the point
// p_pt_select is highlighted. Only the two-parabola curve draws them; any
// other curve raises EAbstractError.
void glDessinerPoints_vuePlan(const t_courbe& p_courbe, const t_mat44& p_MatMiseEnPlace,
                              std::int32_t p_indice_dessin, t_dessin p_dessin, std::int32_t p_pt_select);
// The same in non-dimensional coordinates, untransformed.
void glDessinerPoints_vuePlan_adim(const t_courbe& p_courbe, std::int32_t p_indice_dessin, t_dessin p_dessin,
                                   std::int32_t p_pt_select);
