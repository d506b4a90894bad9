#pragma once
// Immediate-mode OpenGL drawing of the polygons. Needs a current OpenGL
// context with the fixed pipeline on the calling thread.

#include "geometry/polygon_2d.h"
#include "geometry/polygon_3d.h"

// The points in order as one line strip, one glVertex2f per point.
void glDessiner(const t_polygone_2d& p_polygon);
// The points in order as one line strip, one glVertex3f per point.
void glDessiner(const t_polygone_3d& p_polygon);
