#pragma once
// Helpers on the bounding frame: union of two frames and point inclusion.

#include "foundation/value_types.h"
#include "geometry/cadre.h"

// p_frame becomes the union of both frames; hauteur and largeur follow.
void agrandir_cadre(t_cadre& p_frame, const t_cadre& p_autre);
// minX <= x <= MaxX and minY <= y <= MaxY, bounds included.
bool est_dans_cadre(const t_cadre& p_frame, const t_vect2& p_point);
