#pragma once
// Section values of a stripe: camber (deepest relative depth, signed), draft
// (its chord fraction), front and back (depths at mid-way before and after the
// draft over the camber), entry and exit angles in degrees (made positive for
// a bulge to the camber's side), camber at 50 %, and the two extra depths at
// draft/6 and 1 - (1 - draft)/6. Measured on an ordered polyline from the luff
// end to the leech end; the spline route is t_Spline::SortirValeur.

#include <cstdint>

#include "foundation/value_types.h"

class t_polygone_2d;

// Degrees per radian, as the measurements use it.
inline constexpr double deg_par_rad_sections = 57.29577951308232;

// Relative depth of P: cross(u, P - P0) / c.
float creux_relatif_corde(const t_vect2& P, const t_vect2& P0, const t_vect2& u, float c);
// Chord fraction of P's projection: dot(u, P - P0) / c.
float position_relative_corde(const t_vect2& P, const t_vect2& P0, const t_vect2& u, float c);
// 1 when |x| < 1e-10, else the sign of x.
float signe_non_nul(float x);

// All nine values from the vertices of p_poly. pv_Draft is an input when
// p_FixedDraft is true. p_methode 1 searches the lobe that holds the
// mid-chord; anything else scans every vertex. Fewer than two points or a
// chord of 1e-15 or less gives zeros. Always true.
bool SortirValeurPreciseComplet(const t_polygone_2d& p_poly, float& pv_Front, float& pv_Draft,
                                float& pv_Camber, float& pv_Back, float& pv_EntryDeg, float& pv_ExitDeg,
                                float& pv_camber50, float& pv_Front2, float& pv_Back2, bool p_FixedDraft,
                                std::int32_t p_methode);
// The same without a fixed draft and without the two extra depths.
bool SortirValeurPrecise(const t_polygone_2d& p_poly, float& pv_Front, float& pv_Draft, float& pv_Camber,
                         float& pv_Back, float& pv_EntryDeg, float& pv_ExitDeg, float& pv_camber50,
                         std::int32_t p_methode);
