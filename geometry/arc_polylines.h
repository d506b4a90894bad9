#pragma once
// Circular arcs, full circles, bulged polyline segments and elliptic arcs in
// space turned into 3D polylines of about one point per degree. Each returns
// a new polyline owned by the caller. They serve the DXF drawing (ARC,
// CIRCLE, ELLIPSE entities and bulged vertices) and its flattening.

#include <memory>

#include "foundation/value_types.h"
#include "geometry/polygon_3d.h"

namespace tv {

// Number of segments for a sweep in radians: one per 0.017453 rad rounded to
// nearest (ties to even), 4 when that gives 1 or fewer or the sweep is not a
// number, at most 3600.
int ArcSegmentCount(double p_sweep);

}  // namespace tv

// The arc from p_debut to p_fin turning positively about p_axe through
// p_centre (the long way when the short one turns the other sense). The end
// point is copied, so the arc ends exactly on it.
std::unique_ptr<t_polygone_3d> CalcPolyArc3D(const t_vect3& p_centre, const t_vect3& p_debut,
                                             const t_vect3& p_fin, const t_vect3& p_axe);
// The full circle from p_point back to it: 361 points, closed.
std::unique_ptr<t_polygone_3d> CalcPolyCercle3D(const t_vect3& p_centre, const t_vect3& p_point,
                                                const t_vect3& p_axe);
// The arc from p_first to p_second with a DXF bulge (tangent of a quarter of
// the included angle, positive turning counter-clockwise about p_axe). A
// bulge of 0 is the straight segment of the two points.
std::unique_ptr<t_polygone_3d> CalcPolyArc3DBulge(const t_vect3& p_first, const t_vect3& p_second,
                                                  const t_vect3& p_axe, float p_bulge);
// The elliptic arc centre + cos(t) U + sin(t) W for t from p_startAngle to
// p_endAngle (radians), U the major axis, W the minor one (normal x U scaled
// by the ratio). An end below the start runs on through 2 pi; a sweep above
// 2 pi is taken as the whole ellipse.
std::unique_ptr<t_polygone_3d> CalcPolyEllipse3D(const t_vect3& p_centre, const t_vect3& p_majorAxisEnd,
                                                 const t_vect3& p_normale, float p_ratio, float p_startAngle,
                                                 float p_endAngle);
