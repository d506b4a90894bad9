/*
 * Draws curves with immediate-mode OpenGL: the sample polygons become line strips, placed by a
 * matrix and optionally with their depth exaggerated, and the two-parabola curve's control points
 * become named point primitives for picking. twoParabolas checks the curve's type before any
 * drawing mode is looked at, so a curve of another type raises EAbstractError even under
 * pas_points. control_points holds the naming and colour rules that the placed and the
 * non-dimensional variants share.
 */
#include "geometry/gl/courbe_drawing.h"

#include <GL/gl.h>

#include "foundation/errors.h"
#include "foundation/mat44.h"
#include "foundation/vector_geometry.h"
#include "geometry/courbe_two_parabola.h"

namespace {

const t_courbe_parabolik& twoParabolas(const t_courbe& p_courbe) {
    // The dynamic type decides: only a t_courbe_parabolik, or a type derived from it, has the pole
    // and Po/Va that the control-point drawing reads.
    const auto* c = dynamic_cast<const t_courbe_parabolik*>(&p_courbe);
    if (c == nullptr) {
        throw EAbstractError();
    }
    return *c;
}

// glLoadName is called before glBegin because OpenGL ignores it between glBegin and glEnd; every
// point gets its own name so that a pick can tell which one was hit.
void point(GLuint p_nom, float r, float g, float b, const t_vect2& p) {
    glLoadName(p_nom);
    glColor3f(r, g, b);
    glBegin(GL_POINTS);
    glVertex2f(p[0], p[1]);
    glEnd();
}

// Start in white, pole in (0, g, 1) with g = 1 when selected, end in blue;
// the start is left out for pas_ext, the end for pas_ext and pas_ext_2.
void control_points(const t_vect2& p_debut, const t_vect2& p_pole, const t_vect2& p_fin,
                    std::int32_t p_indice_dessin, t_dessin p_dessin, std::int32_t p_pt_select) {
    if (p_dessin == pas_points) {
        return;
    }
    if (p_dessin != pas_ext) {
        point(static_cast<GLuint>(p_indice_dessin), 1.0f, 1.0f, 1.0f, p_debut);
    }
    // With p_indice_dessin 10 the pole's name is 11, so p_pt_select 11 draws it in (0, 1, 1) while
    // 10 leaves it (0, 0, 1); the start and end are never highlighted.
    const float g = p_pt_select == p_indice_dessin + 1 ? 1.0f : 0.0f;
    point(static_cast<GLuint>(p_indice_dessin + 1), 0.0f, g, 1.0f, p_pole);
    if (p_dessin == pas_ext || p_dessin == pas_ext_2) {
        return;
    }
    point(static_cast<GLuint>(p_indice_dessin + 2), 0.0f, 0.0f, 1.0f, p_fin);
}

}  // namespace

void glDessiner2d(const t_courbe& p_courbe, const t_mat44& p_MatMiseEnPlace) {
    const t_polygone_3d& poly = p_courbe.Polygone3d();
    glBegin(GL_LINE_STRIP);
    for (std::int32_t i = 0; i < poly.Count(); ++i) {
        t_vect3 q{};
        mat44_transformer_point(p_MatMiseEnPlace, poly[i], q);
        glVertex2f(q[0], q[1]);
    }
    glEnd();
}

void glDessiner2d_echelle(const t_courbe& p_courbe, const t_mat44& p_MatMiseEnPlace, float p_echelle) {
    const t_polygone_3d& poly = p_courbe.Polygone3d();
    const std::int32_t n = poly.Count();
    // An empty polygon still sends one empty strip, as glDessiner2d would, and returns before
    // poly[0] and poly[n - 1] are read.
    if (n == 0) {
        glBegin(GL_LINE_STRIP);
        glEnd();
        return;
    }
    t_vect3 a3{};
    t_vect3 b3{};
    mat44_transformer_point(p_MatMiseEnPlace, poly[0], a3);
    mat44_transformer_point(p_MatMiseEnPlace, poly[n - 1], b3);
    const t_vect2 a{a3[0], a3[1]};
    const t_vect2 b{b3[0], b3[1]};
    glBegin(GL_LINE_STRIP);
    for (std::int32_t i = 0; i < n; ++i) {
        t_vect3 q{};
        mat44_transformer_point(p_MatMiseEnPlace, poly[i], q);
        const t_vect2 p{q[0], q[1]};
        // Example at scale 2: a point 3 units off the chord, with F its foot, is drawn 6 units off
        // at the same foot; scale 1 draws the point where it is.
        const t_vect2 f = projete_point_sur_droite_ab_2d(p, a, b);
        glVertex2f(f[0] + p_echelle * (p[0] - f[0]), f[1] + p_echelle * (p[1] - f[1]));
    }
    glEnd();
}

void glDessiner3d(const t_courbe& p_courbe, const t_mat44& p_MatMiseEnPlace) {
    const t_polygone_3d& poly = p_courbe.Polygone3d();
    glBegin(GL_LINE_STRIP);
    for (std::int32_t i = 0; i < poly.Count(); ++i) {
        t_vect3 q{};
        mat44_transformer_point(p_MatMiseEnPlace, poly[i], q);
        glVertex3f(q[0], q[1], q[2]);
    }
    glEnd();
}

void glDessiner2d_adim(const t_courbe& p_courbe) {
    const t_polygone_2d& poly = p_courbe.Polygone2d_adim();
    glBegin(GL_LINE_STRIP);
    for (std::int32_t i = 0; i < poly.Count(); ++i) {
        const t_vect2 p = poly[i];
        glVertex2f(p[0], p[1]);
    }
    glEnd();
}

void glDessinerPoints_vuePlan(const t_courbe& p_courbe, const t_mat44& p_MatMiseEnPlace,
                              std::int32_t p_indice_dessin, t_dessin p_dessin, std::int32_t p_pt_select) {
    const t_courbe_parabolik& c = twoParabolas(p_courbe);
    if (p_dessin == pas_points) {
        return;
    }
    const t_polygone_2d& poly = c.Polygone2d();
    // The pole is built in 3D from (Po, Va), and only its x and y are placed by the 2D transform,
    // like the end points.
    const t_vect3 pole3 = c.Creux_to_point(c.Po(), c.Va());
    t_vect2 from{};
    t_vect2 pole{};
    t_vect2 end{};
    mat44_transformer_point_2d(p_MatMiseEnPlace, poly[0], from);
    mat44_transformer_point_2d(p_MatMiseEnPlace, t_vect2{pole3[0], pole3[1]}, pole);
    mat44_transformer_point_2d(p_MatMiseEnPlace, poly[poly.Count() - 1], end);
    control_points(from, pole, end, p_indice_dessin, p_dessin, p_pt_select);
}

void glDessinerPoints_vuePlan_adim(const t_courbe& p_courbe, std::int32_t p_indice_dessin, t_dessin p_dessin,
                                   std::int32_t p_pt_select) {
    const t_courbe_parabolik& c = twoParabolas(p_courbe);
    if (p_dessin == pas_points) {
        return;
    }
    const t_polygone_2d& poly = c.Polygone2d_adim();
    // Unplaced, the pole is (Po, Va) itself, with no conversion through Creux_to_point.
    control_points(poly[0], t_vect2{c.Po(), c.Va()}, poly[poly.Count() - 1], p_indice_dessin, p_dessin,
                   p_pt_select);
}
