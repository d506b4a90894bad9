#pragma once
// Searches and cuts on spatial polylines: the point at a developed position
// between two indices, tangents, distant vertices, extent, and cutting to a
// developed length.

#include <cstdint>

#include "geometry/polygon_3d.h"
#include "geometry/polygon_lists.h"

// The point at developed distance p_pos from point p_indiceStart walking
// towards p_indiceStop; pv_indiceAv receives the start of its segment.
t_vect3 TrouvePointAPos(const t_polygone_3d& p_poly, float p_pos, std::int32_t p_indiceStart,
                        std::int32_t p_indiceStop, std::int32_t& pv_indiceAv, bool p_peutDepasserLesLimites);
// P(j) - P(k) for the nearest vertices on each side at least p_seuil away;
// (1, 0, 0) when they coincide.
t_vect3 TrouveTgteAtIndice(const t_polygone_3d& p_poly, std::int32_t p_indice, float p_seuil);
// Last point minus first; (0, 0, 0) for fewer than 2 points.
t_vect3 vectCorde(const t_polygone_3d& p_poly);
// First vertex after p_indiceStart (wrapping) at least p_distMin from
// p_pointRef; -1 when the walk comes back.
std::int32_t trouveIndicePtDistantPt(const t_polygone_3d& p_poly, std::int32_t p_indiceStart,
                                     const t_vect3& p_pointRef, float p_distMin, bool p_sens);
float LongueurDiagonaleApprox(const t_polygone_3d& p_poly);
// Cuts the polyline at developed length p_longueur (<= 0 keeps the first point).
void LimiterALongueurDev(t_polygone_3d& p_poly, float p_longueur);
void Scale(t_liste_polygone_3d& p_liste, const t_vect3& p_scaleFactor);

// Cuts the polyline where its first or last third passes within p_seuil of
// p_limite (polylines of 5 points or fewer are not cut): the part beyond the
// crossing is removed and the nearest point of the limit takes its place.
void LimiterPolyALimite(t_polygone_3d& p_poly, const t_polygone_3d& p_limite, float p_seuil);
// Polygon i limited by polygons i - 1 down to 0, for i from the last to 1.
void LimiterPolygones(t_liste_polygone_3d& p_liste, float p_seuil);
// Every polygon limited by every polygon of p_limite in list order.
void LimiterPolygones(t_liste_polygone_3d& p_liste, const t_liste_polygone_3d& p_limite, float p_seuil);
