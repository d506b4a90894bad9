#pragma once
// t_polygone_3d: the spatial polyline of the geometry kernel (stripe
// profiles, sail edges, mast faces). A closed polyline stores its first point
// again at the end; walking operations take p_sauteFin (skip that repeated
// point) and p_polyFerme (wrap from one end to the other).
//
// The only cached measure is the area barycentre; every change of points
// reaches the virtual invalider, which drops it.
//
// Index arguments are checked (EListError) wherever a point is read through
// them. Geometry never raises otherwise: degenerate input gives a documented
// fallback value.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/errors.h"
#include "foundation/liste_vect3.h"
#include "foundation/value_types.h"
#include "geometry/intersection_3d.h"

class t_liste_entiers;
class t_liste_liste_indice;
class t_liste_polygone_3d;
class t_polygone_2d;
class t_liste_indice;
class t_liste_reels;
class t_polygone_2d;

namespace tv {

// A writer met a NaN or infinite coordinate; nothing was written.
class NonFiniteCoordinateError : public Error {
public:
    using Error::Error;
};

}  // namespace tv

class t_polygone_3d : public t_liste_vect3 {
public:
    // create: empty, barycentre not computed.
    t_polygone_3d() = default;
    // copie: the source's points; the barycentre is computed again on demand.
    t_polygone_3d(const t_polygone_3d& p_source) : t_liste_vect3(p_source) {}
    // copieFromListeVect3.
    explicit t_polygone_3d(const t_liste_vect3& p_source) : t_liste_vect3(p_source) {}
    t_polygone_3d(t_polygone_3d&& p_source) noexcept : t_liste_vect3(std::move(p_source)) {}
    ~t_polygone_3d() override = default;

    void invalider() override;

    // ---- Construction and index walking -------------------------------
    // With at least two points, appends a copy of the first (even when the
    // polyline is already closed).
    void fermer();
    // Fewer than two points: true; else |last - first|^2 < p_seuil^2.
    bool IsFerme(float p_seuil) const;

    std::int32_t IndiceSuivant(std::int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
    std::int32_t IndicePrecedent(std::int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
    // Steps while the reached point coincides (squared distance < 1e-12) with
    // the starting one; stops at the end of an open polyline.
    std::int32_t IndicePointSuivantNonConfondu(std::int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
    std::int32_t IndicePointPrecedentNonConfondu(std::int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
    t_vect3 PointSuivantNonConfondu(std::int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
    t_vect3 PointPrecedentNonConfondu(std::int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
    // Cyclic steps over every index (the last index is followed by 0).
    t_vect3 Point_suivant(std::int32_t& pv_indice) const;
    t_vect3 Point_precedent(std::int32_t& pv_indice) const;
    // Points strictly between two indices walking forward (wrapping).
    std::int32_t NbPointsEntreIndices(std::int32_t p_ind1, std::int32_t p_ind2,
                                      bool p_compteDernierPoint) const;

    // ---- Lengths and searches ------------------------------------------
    float longueur_dev() const;
    // Forward, no wrap: 0 when p_id2 <= p_id1.
    float longueur_dev_entre(std::int32_t p_id1, std::int32_t p_id2) const;
    float Longueur_Dev_jusqua_Point(std::int32_t p_idPt) const;
    // Developed length up to the projection of p_Pt on the segment leaving
    // its nearest point; may be negative or exceed the developed length.
    float Longueur_Dev_jusqua_Point(const t_vect3& p_Pt) const;
    float PositionLongueurDevPoint(const t_vect3& p_point) const;
    float longueur_corde() const;
    std::int32_t trouveIndiceDepSegmentPlusProche(const t_vect3& p_point) const;
    // pv_distMin: the distance to the nearest segment (1e10 with fewer than
    // two points, where the result is -1).
    std::int32_t trouveIndiceDepSegmentPlusProche(const t_vect3& p_point, float& pv_distMin) const;
    // p_distCarreMin > 0 limits the search to points closer than its root.
    std::int32_t trouveIndicePointPlusProche(const t_vect3& p_point, float p_distCarreMin) const;
    std::int32_t trouveIndicePointPlusLoin(const t_vect3& p_point) const;

    // ---- Angles, alignment, inside test -------------------------------
    // Unsigned angle in [0, pi] between P - previous and next - P; NaN when a
    // neighbour coincides with P.
    float AngleAuPoint(std::int32_t p_indice, bool p_sautePointsConfondus, bool p_polyFerme) const;
    std::int32_t iPointCreuxMax() const;
    t_vect3 calculTangente(std::int32_t p_indice) const;
    bool PointsAlignes(float p_seuilRelatif, bool p_polyFerme) const;
    bool PointsNonAlignes(float p_seuilRelatif, bool p_polyFerme) const;
    // Crossing parity in the x-y projection. Deliberately the opposite
    // boundary rule to the planar polygon: points on the left and bottom
    // edges of a square are inside, on the right and top edges outside.
    bool est_interieur(const t_vect3& p_M) const;

    // ---- Barycentres ----------------------------------------------------
    // Area barycentre of the fan of triangles from the first point, with
    // unsigned (Heron) areas; cached. Without any area, the mean of the points.
    t_vect3 BaryCentre() const;
    t_vect3 BaryPoints() const;
    t_vect3 BaryPointsSaufDernier() const;
    // Centroid of the polyline taken as a wire.
    t_vect3 BaryCentrePolyOuvert() const;

    // ---- Transformations and clean-up ----------------------------------
    // Rotation about an axis through the origin; a null axis changes nothing.
    void rotate(float p_angle, const t_vect3& p_axe);
    // A quarter turn about the direction of the chord, through the origin.
    void rotation_90(bool p_sens);
    void translate(const t_vect3& p_vect);
    void TrierPoints(const t_vect3& p_axeNorme);
    void StartPolyFermeAtIndice(std::int32_t p_indice);
    // Removes points equal (within 1e-5 on every axis) to a neighbour
    // (p_consecutifs) or to an earlier point other than the first. The same
    // indices are removed from p_listeObjAssoc when given; its objects are
    // not freed.
    void retirer_doublons(bool p_consecutifs);
    template <class T>
    void retirer_doublons(bool p_consecutifs, std::vector<T>* p_listeObjAssoc);
    void retirer_doublons_consecutifs_seuilCarre(float p_seuilCarre);
    // Removes points where the polyline turns back on itself.
    void retirer_pointes(float p_angleRadMin);

    // ---- Positions and fragments ---------------------------------------
    t_vect3 PointaPos(float p_pos, bool p_posRelative) const;
    t_vect3 PointaDev(float p_distDev, std::int32_t& pv_idPtAv, bool p_limitMin, bool p_limitMax) const;
    t_vect3 PointaDev(float p_distDev, bool p_limitMin, bool p_limitMax) const;
    t_vect3 PointaRel(float p_pourcent, float p_longueurDevPoly, std::int32_t& p_indicePointAvt,
                      bool p_prolongeFin) const;
    t_vect3 PointaRel(float p_pourcent, float p_longueurDevPoly, bool p_prolongeFin) const;
    std::unique_ptr<t_polygone_3d> fragment3d(std::int32_t p_indiceDeb, std::int32_t p_indiceFin) const;
    std::unique_ptr<t_polygone_3d> fragmentAvecSeuilAngle(std::int32_t p_indiceDeb, std::int32_t p_indiceFin,
                                                          float p_seuilAngleRad) const;
    std::unique_ptr<t_polygone_3d> fragmentPourcentage(float l_pourcentDeb, float l_pourcentFin,
                                                       float p_LDevPoly) const;

    // ---- Shortening and resampling ---------------------------------------
    // Cuts developed distances off both ends; nothing on a polyline of no
    // length.
    void Racourcir(float p_margeDeb, float p_margeFin);
    void discretiserSansTenirCompteDesCoins(std::int32_t p_nbSecs);
    void ReEchantillonerSuivantCorde(const t_liste_reels& p_repartition, bool p_ExtendOutOfCurve);
    void ReEchantillonerSuivantLongueurDev(std::int32_t p_nbPts, t_polygone_3d& p_dest) const;
    void RajouterPointsSiNecessairePourRendreRepartitionPlusUniforme();

    // ---- Corners, reduction and resampling (polygon_3d_corners.cpp) ----

    // Corners turning more than p_seuilAngulaire (unsigned, radians); an open
    // contour always reports its first and last points. The outputs may be
    // null; those given are emptied first.
    void RechercherCoinsPoly(t_polygone_3d* p_coins, t_liste_indice* p_liste_indice_coins,
                             float p_seuilAngulaire, bool p_contourFerme, bool p_doublonsPossibles,
                             t_liste_reels* p_liste_angles) const;
    // Keeps about p_nb points: for each of p_nb points spread evenly along the
    // developed length, its nearest source point, the ends always. Unchanged
    // when p_nb is not below the count. The list (may be null) receives the
    // kept source indices.
    void reduireNbPointsEnConservantRepartitionLaPlusUniformePossible(
        std::int32_t p_nb, t_liste_indice* p_listeIndicesPointsConserves);
    // Keeps max(p_nb, 2) points, removing the inner point of smallest turn
    // first; the ends are always kept.
    void reduireNbPointsEnRetirantPointsAvecVariationAngleMin(std::int32_t p_nb,
                                                              t_liste_indice* p_listeIndicesPointsConserves);
    // At most 20 points (plus the closing copy of a closed polygon), removing
    // first the points of short neighbouring segments and small turns; with
    // p_increaseDefinitionWhereNeeded, segments longer than a tenth of the
    // developed length are first split. Fewer than 4 points: unchanged.
    void ReEchantilloner(bool p_increaseDefinitionWhereNeeded);
    // Replaces runs of nearly straight vertices (turn below p_seuilAngleRd
    // and below a fiftieth of the largest turn) by their end points; two
    // runs apart meet where their chords come closest.
    void retirerPlats(float p_seuilAngleRd);

    // ---- Joining (polygon_joining.cpp) ----

    // Inserts the points of p_polyToAdd before the first point (p_auDebut) or
    // appends them, in their own order. Always true.
    bool AjouterPoly(const t_polygone_3d& p_polyToAdd, bool p_auDebut);

    // ---- Projections, distances, mean plane and normals
    //      (polygon_normals.cpp, polygon_distances.cpp) ----

    // Every point replaced by its foot on the plane (p_P0, unit p_norm).
    void ProjetePoly_Ortho_Sur_Plan(const t_vect3& p_P0, const t_vect3& p_norm);
    // The plane coordinates ((Q - P0) . u, (Q - P0) . v) of every foot Q,
    // with u = unit(p_u) and v = unit(p_norm x p_u).
    std::unique_ptr<t_polygone_2d> ProjetePoly_Ortho_Sur_Plan_Retourne2D(const t_vect3& p_P0,
                                                                         const t_vect3& p_norm,
                                                                         const t_vect3& p_u) const;
    // The point at developed distance p_distance walking from segment
    // p_indexOnPoly by steps of p_incr, p_currentDist being the distance
    // already walked there; both are advanced so that successive calls
    // continue. Leaving the polyline raises EListError.
    t_vect3 calculerPointIntermediaireSurPoly(std::int32_t& p_indexOnPoly, std::int32_t p_incr,
                                              float p_distance, float& p_currentDist) const;
    // Smallest distance (squared when asked) from p_Pt to the points and
    // segments p_deb .. p_fin (p_fin < 0: to the end); pv_indice the start of
    // the nearest segment (p_deb when the first point is nearest). 1e20
    // (squared) for an empty polyline.
    float calculerDistanceMinPtPolyEtRetourneIndiceProche(const t_vect3& p_Pt, std::int32_t& pv_indice,
                                                          std::int32_t p_deb, std::int32_t p_fin,
                                                          bool p_retourneDistanceCarre) const;
    float calculerDistanceMinPtPoly(const t_vect3& p_Pt, bool p_retourneDistanceCarre) const;
    // Smallest distance between the two polylines (1e10 when either is
    // empty), with the nearest points: pv_indiceDansPoly and
    // pv_PtProcheSurPoly on this polyline, the ...Param outputs on p_Poly.
    float calculerDistanceMinPolyPoly(const t_polygone_3d& p_Poly, std::int32_t& pv_indiceDansPoly,
                                      std::int32_t& pv_indiceDansPolyParam, t_vect3& pv_PtProcheSurPoly,
                                      t_vect3& pv_PtProcheSurPolyParam) const;
    // Mean plane: barycentre (without the closing point when p_polyFerme),
    // unit normal from the summed cross products (turning sense), u towards
    // the farthest point (p_modeCalculRefU 1: along the longest extent,
    // turned towards the axis p_refUDefautPourMode1: 0 +X, 1 +Y, 2 +Z,
    // 3 -X, 4 -Y, 5 -Z), v = n x u.
    void GetPlanMoyen(t_vect3& p_bary, t_vect3& p_refU, t_vect3& p_refV, t_vect3& p_refNorm, bool p_polyFerme,
                      std::int32_t p_modeCalculRefU, std::int32_t p_refUDefautPourMode1) const;
    // Mean unit normal of a roughly planar outline from the triangles of its
    // resampled points (area-weighted, thin triangles and outliers dropped
    // with p_NewMethod), turned towards p_vectRefDir. Without any usable
    // normal: p_vectRefDir normalised, or (0, 0, 1) when it is zero.
    t_vect3 GetNormaleMoyenne(bool p_NewMethod, const t_vect3& p_vectRefDir) const;

    // ---- Sides (polygon_3d_sides.cpp) ----

    // Splits the polyline at its corners (turns above p_seuilAngleDeg degrees;
    // with p_nbCote > 0 only the p_nbCote sharpest, p_nbCote - 1 when open)
    // and appends one new polyline per side to p_poly_cotes, both ends
    // included, and when given one index list per side to p_liste_indices.
    // With p_travaillerDansProjection the turns are measured in the outline's
    // local projection plane, signed with its turning sense. Without a
    // corner the whole polyline is one side.
    void RetrouveCotesPoly(t_liste_polygone_3d& p_poly_cotes, std::int32_t p_nbCote, float p_seuilAngleDeg,
                           bool p_advancedDetection, t_liste_liste_indice* p_liste_indices,
                           bool p_travaillerDansProjection) const;

    // ---- Douglas-Peucker reduction (polygon_douglas_peucker.cpp) ----

    // As the planar simplifier_douglas_peucker, without forced points; the
    // corner test takes the turn without skipping duplicates, wrapping.
    std::int32_t simplifier_douglas_peucker_3d(t_polygone_3d& p_dest, t_liste_entiers* p_listIndices,
                                               bool p_keepCorners, float p_cornerAngle,
                                               float p_seuilDistance) const;
    void OptimiserNombrePtsMethodeDouglasPeuckers(float p_seuilDistance, float p_seuilAngle,
                                                  bool p_keepCorners);

    // ---- Legacy export ----------------------------------------------------
    // Writes p_RacineFileName + ".3dp" (one "x TAB y TAB z" line per point,
    // CR LF) and + ".3dm" (the numbers 1..n on one line). Raises
    // NonFiniteCoordinateError before writing anything when a coordinate is
    // not finite, EFCreateError when a file cannot be written.
    void exportTo3dp3dmFiles(const std::string& p_RacineFileName) const;

    // ---- Plane crossings ---------------------------------------------------
    // Crossings with the plane through p_point normal to p_normale, ordered
    // along (1, 0, 0).
    void IntersectionAvecPlan(const t_vect3& p_point, const t_vect3& p_normale, std::int32_t p_nbMax,
                              t_intersection_poly_3d& p_res) const;
    // Crossings with a x + b y + c z + d = 0, ordered along p_dirRef. At most
    // two are kept whatever p_nbMax says.
    void IntersectionAvecPlanEquation(const t_vect3& p_dirRef, t_intersection_poly_3d& p_res,
                                      std::int32_t p_nbMax, float a, float b, float c, float d) const;

    // ---- Editing toolkit: copies, camber, prolongation, frame, tangent
    //      (polygon_3d_queries.cpp) ----

    // Empties the polyline, then takes (x, y, 0) of every planar point.
    void CopyFromPoly2D(const t_polygone_2d& p_poly2D);
    // Camber and draft of the profile as fractions of its chord; both 0
    // below 3 points or for a zero chord.
    void CalculerCamberDraft(float& pv_camber, float& pv_draft) const;
    // Moves (or, with p_addExtremities, adds) the chosen ends p_distance
    // outwards along their end segments.
    void prolongerDe(float p_distance, bool p_start, bool p_end, bool p_addExtremities);
    // Bounding box; with p_resetValues it starts at the first point (or at
    // +1e10 / -1e10 when empty), else it widens the given box.
    void GetCadre(t_vect3& pv_min, t_vect3& pv_max, bool p_resetValues) const;
    // Unit tangent: p_modeCalcul -1 incoming, 1 outgoing, otherwise their
    // mean (the incoming direction at a fold-back).
    t_vect3 GetTangenteLocale(std::int32_t p_idPoint, bool p_sauteFin, bool p_polyFerme,
                              std::int32_t p_modeCalcul) const;

private:
    // The keep mask of retirer_doublons (true: kept), after the points were
    // filtered by it.
    std::vector<bool> retirer_doublons_masque(bool p_consecutifs);
    void intersection_plan(const t_vect3& p_dirRef, t_intersection_poly_3d& p_res, std::int32_t p_nbMax,
                           double a, double b, double c, double d) const;

    mutable t_vect3 f_Barycentre{};
    mutable bool f_Barycentre_ok = false;
};

template <class T>
void t_polygone_3d::retirer_doublons(bool p_consecutifs, std::vector<T>* p_listeObjAssoc) {
    const std::vector<bool> kept = retirer_doublons_masque(p_consecutifs);
    if (p_listeObjAssoc == nullptr || kept.empty()) return;
    // Entries past the polyline's points are left in place.
    std::vector<T> filtered;
    filtered.reserve(p_listeObjAssoc->size());
    for (std::size_t i = 0; i < p_listeObjAssoc->size(); ++i)
        if (i >= kept.size() || kept[i]) filtered.push_back(std::move((*p_listeObjAssoc)[i]));
    p_listeObjAssoc->swap(filtered);
}
