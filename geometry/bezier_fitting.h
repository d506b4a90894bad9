#pragma once
// Routines behind the fitting of a cubic element to an ordered polyline
// (t_element_bezier::FitPoly, FitPolyMethod2, FitPolyMethod3): Bernstein
// weights, chord-length parameters, de Casteljau evaluation, one Newton step
// of re-parameterisation and the two least-squares solutions.

#include <array>
#include <cstdint>

#include "foundation/real_list.h"
#include "geometry/bezier_element.h"
#include "geometry/polygon_2d.h"

// B0 = (1 - t)^3, B1 = 3t(1 - t)^2, B2 = 3t^2(1 - t), B3 = t^3.
std::array<double, 4> poids_bernstein(double t);

// p_liste receives c - a + 1 values: 0, then the running developed length
// from point a, divided by the total (the last is 1). A polyline without
// length gives 0 for every point.
void parametres_corde(const t_polygone_2d& p_poly, std::int32_t a, std::int32_t c, t_liste_reels& p_liste);

// The point at t of the degree-d curve (d + 1 control points, d <= 3).
t_vect2 point_de_casteljau(std::int32_t d, const std::array<t_vect2, 4>& p_points, float t);

// u moved by one Newton step towards the parameter of the curve point
// nearest to P; u itself when the step is undefined.
float newton_raphson_point(const t_element_bezier& p_element, const t_vect2& P, float u);

// One Newton step for every point, ends included.
t_liste_reels reparametrer(const t_polygone_2d& p_poly, const t_element_bezier& p_element,
                           const t_liste_reels& p_previous);

// Sets the element from the polyline's ends and the least-squares handle
// lengths along the end tangents T1 and T2 (handles of a third of the chord
// when a length comes out too small or negative).
void generer_bezier(const t_polygone_2d& p_poly, const t_liste_reels& u, const t_vect2& T1, const t_vect2& T2,
                    t_element_bezier& p_element);

// Both inner control points by least squares, the ends fixed on the
// polyline's ends; P1 = P0 and P2 = P3 when the system is singular.
t_4_points ajuster_poles_moindres_carres(const t_polygone_2d& p_poly, const t_liste_reels& u);
