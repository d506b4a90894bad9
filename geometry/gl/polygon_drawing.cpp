/*
 * Sends a polygon's points to OpenGL in order as one line strip, in 2D or 3D.
 */
#include "geometry/gl/polygon_drawing.h"

#include <GL/gl.h>

void glDessiner(const t_polygone_2d& p_polygon) {
    // An empty polygon yields an empty glBegin/glEnd pair, which draws nothing.
    glBegin(GL_LINE_STRIP);
    for (std::int32_t i = 0; i < p_polygon.Count(); ++i) {
        const t_vect2 p = p_polygon[i];
        glVertex2f(p[0], p[1]);
    }
    glEnd();
}

void glDessiner(const t_polygone_3d& p_polygon) {
    glBegin(GL_LINE_STRIP);
    for (std::int32_t i = 0; i < p_polygon.Count(); ++i) {
        const t_vect3 p = p_polygon[i];
        glVertex3f(p[0], p[1], p[2]);
    }
    glEnd();
}
