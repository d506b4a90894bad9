#pragma once
// Searches and cuts on spatial polylines: the point at a developed position
// between two indices, the point at a straight-line distance, tangents,
// sharpest and distant vertices, extent, cutting to a developed length or to
// another polyline, fragments between two points, and a local frame of a
// roughly planar closed outline.

#include <cstdint>

#include <memory>

#include "geometry/polygon_3d.h"
#include "geometry/polygon_lists.h"

// The point at developed distance p_pos from point p_indiceStart walking
// towards p_indiceStop; pv_indexBefore receives the start of its segment.
t_vect3 TrouvePointAPos(const t_polygone_3d& p_poly, float p_pos, std::int32_t p_indiceStart,
                        std::int32_t p_indiceStop, std::int32_t& pv_indexBefore,
                        bool p_peutDepasserLesLimites);
// Walking from p_indicePtStart (forwards when p_sens) the first vertex V
// farther than p_distance from p_PtRef; the result is the point of the
// segment from V's neighbour on the walked side to V at exactly p_distance
// from p_PtRef. False (pv_resultat untouched) when every vertex is within
// p_distance.
bool TrouvePtDistantSurContour(const t_polygone_3d& p_poly, const t_vect3& p_PtRef, float p_distance,
                               std::int32_t p_indicePtStart, bool p_sens, bool p_sauteFin, bool p_polyFerme,
                               t_vect3& pv_resultat);
// The vertex of largest turning angle (0 .. n - 2 closed, 1 .. n - 2 open);
// -1 with pv_angle 0 when no vertex turns or there are too few points.
std::int32_t TrouveIndicePtAnglePlusImportant(const t_polygone_3d& p_poly, bool p_PolyFerme, float& pv_angle);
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
// The fragment from the vertex nearest to p_Deb to the vertex nearest to
// p_Fin (fragment3d, wrapping on a closed outline). Empty for an empty
// polyline.
std::unique_ptr<t_polygone_3d> fragmentPoint(const t_polygone_3d& p_poly, const t_vect3& p_Deb,
                                             const t_vect3& p_Fin);
// On a closed outline (last point repeating the first): appends p_Deb, the
// vertices strictly between those nearest to p_Deb and p_Fin along the way
// round that avoids the vertex nearest to p_PtAEviter, then p_Fin.
void FillPolyFragmentPoint(const t_polygone_3d& p_poly, const t_vect3& p_Deb, const t_vect3& p_Fin,
                           const t_vect3& p_PtAEviter, t_liste_vect3& p_polyToFill);
// An orthonormal frame of a roughly planar closed outline: u along its
// longest extent or across it, whichever is closer to the incoming p_refu,
// v the other axis turned like the incoming p_refv, p_refNorm = u x v. The
// three vectors are left unchanged below 5 points or when the outline does
// not cross its middle plane twice.
void FindRepereProjectionLocale(const t_polygone_3d& p_poly, t_vect3& p_refu, t_vect3& p_refv,
                                t_vect3& p_refNorm);
void Scale(t_liste_polygone_3d& p_liste, const t_vect3& p_scaleFactor);

// Cuts the polyline where its first or last third passes within p_seuil of
// p_limite (polylines of 5 points or fewer are not cut): the part beyond the
// crossing is removed and the nearest point of the limit takes its place.
void LimiterPolyALimite(t_polygone_3d& p_poly, const t_polygone_3d& p_limite, float p_seuil);
// Polygon i limited by polygons i - 1 down to 0, for i from the last to 1.
void LimiterPolygones(t_liste_polygone_3d& p_liste, float p_seuil);
// Every polygon limited by every polygon of p_limite in list order.
void LimiterPolygones(t_liste_polygone_3d& p_liste, const t_liste_polygone_3d& p_limite, float p_seuil);
