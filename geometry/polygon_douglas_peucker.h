#pragma once
// Douglas-Peucker point reduction of planar and spatial polylines. The
// flagging runs on an explicit stack, so a polyline of millions of points
// cannot overflow the call stack. The polygon methods that drive it
// (simplifier_douglas_peucker, OptimiserNombrePtsMethodeDouglasPeuckers) are
// declared with the polygon classes.

#include <cstdint>

class t_liste_Boolean;
class t_polygone_2d;
class t_polygone_3d;

// Between the indices p_debut and p_fin: the point farthest from the chord
// segment is flagged (set true in p_flags) when its squared distance exceeds
// p_seuilCarre, and both halves are treated the same way. A range without
// an inner point is left alone. The indices and the flag list are checked
// (EListError) when the range holds an inner point.
void douglas_peucker_2d(float p_seuilCarre, const t_polygone_2d& p_poly, t_liste_Boolean& p_flags,
                        std::int32_t p_fin, std::int32_t p_debut);
void douglas_peucker_3d(float p_seuilCarre, const t_polygone_3d& p_poly, t_liste_Boolean& p_flags,
                        std::int32_t p_fin, std::int32_t p_debut);
