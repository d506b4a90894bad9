/*
 * Projects each point of a spatial polyline onto a plane and returns the foot's coordinates along
 * two given axes, measured from the origin.
 */
#include "geometry/polygon_plane_projection.h"

#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_3d.h"

std::unique_ptr<t_polygone_2d> ProjetePoly_Ortho_Sur_Repere_Retourne2D(const t_polygone_3d& p_poly,
                                                                       const t_vect3& p_origine,
                                                                       const t_vect3& p_axisX,
                                                                       const t_vect3& p_axisY,
                                                                       const t_vect3& p_normale) {
    auto result = std::make_unique<t_polygone_2d>();
    // Exactly one 2D point per input point, in order.
    result->reserver(p_poly.Count());
    for (const t_vect3& p : p_poly.points()) {
        const t_vect3 q = projete_point_sur_plan_3d(p_origine, p_normale, p);
        double x = 0.0, y = 0.0;
        for (std::size_t k = 0; k < 3; ++k) {
            // Differences are summed in double; axes are not normalised, so with X = (2,0,0) and Q
            // - O = (1,0,0), x is 2.
            const double d = static_cast<double>(q[k]) - p_origine[k];
            x += d * p_axisX[k];
            y += d * p_axisY[k];
        }
        result->Ajouter({static_cast<float>(x), static_cast<float>(y)});
    }
    return result;
}
