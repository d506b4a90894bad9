/*
 * Converts the rake from degrees to radians to turn the upward unit vector. It also flattens a
 * mast face to its (x, y) points before searching it for a point at a given distance.
 */
#include "orders/side_plane.h"

#include <numbers>

#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d.h"

namespace tv {

t_vect2 MastDirection(float rakeDeg) {
    return rotation_2d({0.0f, 1.0f}, static_cast<float>(rakeDeg * std::numbers::pi / 180.0));
}

bool FacePointAtDistance(const t_polygone_3d* face, const t_vect2& c, float r, t_vect2& point) {
    if (face == nullptr || face->Count() < 2) return false;
    t_polygone_2d poly;
    for (const t_vect3& p : face->points()) poly.Ajouter({p[0], p[1]});
    return poly.trouvePtDistantPt(c, r, point);
}

}  // namespace tv
