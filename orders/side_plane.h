#pragma once
// The boat's side plane of the sail sheets' constructions (x forward from
// the mast's front face, y up from the waterline): the raked mast direction,
// the mast faces as 2D polylines, and the finiteness checks that keep a
// non-number out of a DES block.

#include <cmath>

#include "foundation/value_types.h"
#include "geometry/polygon_3d.h"

namespace tv {

// (0, 1) turned counter-clockwise by the rake (degrees): a positive rake
// leans the mast aft.
t_vect2 MastDirection(float rakeDeg);

// The first point of the face's (x, y) polyline at straight distance r from
// c; false without a face (null or fewer than two points) or such a point.
bool FacePointAtDistance(const t_polygone_3d* face, const t_vect2& c, float r, t_vect2& point);

inline bool IsFinitePoint(const t_vect2& p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]);
}
inline bool IsFinitePoint(const t_vect3& p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

}  // namespace tv
