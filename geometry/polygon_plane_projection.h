#pragma once
// Projection of a spatial polyline into the 2D coordinates of a plane frame.

#include <memory>

#include "foundation/value_types.h"

class t_polygone_2d;
class t_polygone_3d;

// For each point P: Q = the foot of P on the plane through p_origine with the
// unit normal p_normale; the 2D point is ((Q - O) . X, (Q - O) . Y). The axes
// are used as given (not normalised). A new polygon owned by the caller.
std::unique_ptr<t_polygone_2d> ProjetePoly_Ortho_Sur_Repere_Retourne2D(const t_polygone_3d& p_poly,
                                                                       const t_vect3& p_origine,
                                                                       const t_vect3& p_axisX,
                                                                       const t_vect3& p_axisY,
                                                                       const t_vect3& p_normale);
