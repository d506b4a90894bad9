#pragma once
// t_polygone_2d: the planar polyline and polygon of the geometry kernel. One
// class serves open polylines and polygons; a closed polygon stores its first
// point again at the end. Walking operations take p_sauteFin (skip that
// repeated last point) and p_polyFerme (wrap from one end to the other).
//
// Measures (area, integral, barycentres, inner centre, frame) are computed on
// their first read and cached behind a flag; the optional developed-length
// table speeds up position queries. Every change of points goes through the
// virtual `invalider`, which drops all of them. The sort key CritereTri is not
// a cache and survives changes.
//
// Indices given to public operations are checked (EListError); geometry
// failures are reported by results, never by exceptions.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/integer_lists.h"
#include "foundation/liste_vect2.h"
#include "foundation/nested_lists.h"
#include "foundation/real_list.h"
#include "foundation/value_types.h"
#include "geometry/cadre.h"
#include "geometry/intersection_records.h"

class t_liste_Boolean;
class t_liste_polygone_2d;
class t_liste_polygone_3d;
class t_polygone_3d;

class t_polygone_2d : public t_liste_vect2 {
public:
    t_polygone_2d() = default;
    // copie: the source's points, its sort key and a copy of its
    // developed-length table; the cached measures start invalid.
    t_polygone_2d(const t_polygone_2d& p_source);
    t_polygone_2d(t_polygone_2d&&) noexcept = default;
    ~t_polygone_2d() override = default;

    // Drops the six cached measures and the developed-length table.
    void invalider() override;
    void vider() override;
    // The source's points; from another polygon also its valid caches, frame,
    // sort key and developed-length table.
    void transfererFrom(const t_liste_vect2& p_source) override;
    // True when the polygon holds what a new one holds: no point, no measure
    // block, frame or developed-length table, the sort key 0. transfererFrom
    // from it leaves a new polygon as it is.
    bool EstCommeNeuf() const {
        static constexpr t_cadre kNewFrame{};
        return f_points.empty() && !f_cadre_ok && !f_mesures && !f_longueursDevAuxPoints &&
               std::memcmp(&f_critereTri, &kCritereTriNeuf, sizeof f_critereTri) == 0 &&
               std::memcmp(&f_cadre, &kNewFrame, sizeof f_cadre) == 0;
    }

    // ---- Measures (cached) ----

    // Area by the fan from the origin without a closing term: the enclosed
    // area for a polygon stored closed; deliberately not closed otherwise.
    float surface() const;
    // Area between the polyline and the x axis by trapezoids, never negative.
    float integrale() const;
    // Area centroid from signed fan triangles (independent of turning sense).
    t_vect2 BaryCentre() const;
    // Centroid of the region between the polyline and the x axis.
    t_vect2 BaryIntegrale() const;
    // Mean of the points, not cached; (0, 0) when empty.
    t_vect2 BaryPoints() const;
    // A point inside the polygon near its centroid.
    t_vect2 CentreInterieur() const;
    float CritereTri() const { return f_critereTri; }
    void SetCritereTri(float p_valeur) { f_critereTri = p_valeur; }

    t_cadre cadre(bool p_recalc) const;
    float longueur_corde() const;
    float longueur_dev() const;
    // Developed length walking forward from p_idStart to p_idEnd, wrapping
    // after the last index (the repeated closing point is not skipped).
    float longueur_dev_entre(std::int32_t p_idStart, std::int32_t p_idEnd) const;
    float longueurMinSegmentsAdjacentsNonNuls(std::int32_t p_indicePoint) const;
    void CalculerLongueursDevAuxPoints();
    void ViderLongueursDevAuxPoints();
    // The developed-length table, or null when not computed.
    const t_liste_reels* LongueursDevAuxPoints() const { return f_longueursDevAuxPoints.get(); }
    // Unit principal direction (modulo half a turn) seen from p_PtRef.
    t_vect2 DirectionPrincipale(const t_vect2& p_PtRef) const;
    t_vect2 CalcAndReturnBaryPolyline() const;
    t_vect2 CalcAndReturnDirMoyennePolyline() const;

    // ---- Point location, positions and fragments ----

    t_vect2 Point_suivant(std::int32_t& pv_indice, bool p_sauteFin) const;
    t_vect2 Point_precedent(std::int32_t& pv_indice, bool p_sauteFin) const;
    bool est_a_droite(const t_vect2& p_M) const;
    // Crossing parity. Deliberately asymmetric on the boundary: a point on a
    // left or bottom edge is outside, on a right or top edge inside.
    bool est_interieur(const t_vect2& p_M) const;
    bool est_interieur_eps(const t_vect2& p_M, float p_eps) const;
    bool poly_est_interieur(const t_polygone_2d& p_poly) const;
    bool poly_est_interieur_eps(const t_polygone_2d& p_poly, float p_eps) const;
    bool poly_est_exterieur(const t_polygone_2d& p_poly) const;
    t_vect2 PointaPos(float p_pos, bool p_posRelative) const;
    float Creux_a(float p_posRelative) const;
    t_vect2 PointaRel(float p_pourcent, float p_longueurDevPoly, bool p_prolongeFin) const;
    t_vect2 PointaRel(float p_pourcent, float p_longueurDevPoly, std::int32_t& p_indicePointAvt,
                      bool p_prolongeFin) const;
    std::unique_ptr<t_polygone_2d> fragment(std::int32_t p_indiceDeb, std::int32_t p_indiceFin,
                                            bool p_sauteFin, bool p_sensCroissant) const;
    std::unique_ptr<t_polygone_2d> fragment(std::int32_t p_indiceDeb, float p_longueur, bool p_sauteFin,
                                            bool p_sensCroissant) const;
    std::unique_ptr<t_polygone_2d> fragment(std::int32_t p_indiceDeb, const t_vect2& p_PtLimite,
                                            bool p_sauteFin, bool p_sensCroissant) const;
    void retirer_doublons(float p_seuil);
    void retirer_doublons_aux_extremites(float p_seuil);
    void retirer_doublons_consecutif(float p_seuil, bool p_gardeCoin, bool p_conserveExtremiteEnPriorite);
    void fermer(float p_seuilDeplacementDernierPt);

    // ---- Neighbour indices ----

    std::int32_t IndiceSuivant(std::int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
    std::int32_t IndicePrecedent(std::int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
    std::int32_t IndicePointSuivantNonConfondu(std::int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
    std::int32_t IndicePointPrecedentNonConfondu(std::int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
    t_vect2 PointSuivantNonConfondu(std::int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
    t_vect2 PointPrecedentNonConfondu(std::int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
    std::int32_t IndiceDistantIncr(std::int32_t p_id, std::int32_t p_Incr, bool p_sauteFin) const;
    std::int32_t NbPointsEntreIndices(std::int32_t p_ind1, std::int32_t p_ind2,
                                      bool p_compteDernierPoint) const;
    bool SensParcoursIsIndicesCroissant(std::int32_t p_indDeb, std::int32_t p_indMid,
                                        std::int32_t p_indFin) const;

    // ---- Measures at a vertex ----

    float AngleAuPoint(std::int32_t p_idPoint, bool p_sauteFin, bool p_polyFerme) const;
    float FlecheAuPoint(std::int32_t p_idPoint, bool p_sauteFin, bool p_polyFerme, bool p_relative) const;

    // ---- Vertex and segment searches (-1 when nothing qualifies) ----

    std::int32_t trouveIndicePointPlusADroite() const;
    std::int32_t trouveIndicePointPlusAGauche() const;
    std::int32_t trouveIndicePointPlusEnBas() const;
    std::int32_t trouveIndicePointPlusEnHaut() const;
    std::int32_t trouveIndicePointPlusProche(const t_vect2& p_point) const;
    std::int32_t trouveIndicePointPlusLoin(const t_vect2& p_point, float& p_distMax) const;
    std::int32_t trouveIndicePointPlusLoin(const t_vect2& p_point) const;
    t_vect2 CoordPointLePlusProche(const t_vect2& p_point) const;
    // p_ListeIdPointToExclude may be null.
    std::int32_t trouveIndicePointAnglePlusFaible(bool p_testPtsDebEtFin,
                                                  const t_liste_indice* p_ListeIdPointToExclude) const;
    std::int32_t trouveIndicePointAnglePlusImportant(bool p_polyFerme) const;
    std::int32_t trouveIndicePointAnglePlusFaibleSansValeurAbs(bool p_polyFerme) const;
    std::int32_t trouveIndicePointAnglePlusImportantSansValeurAbs(bool p_polyFerme) const;
    std::int32_t TrouveIndicePointRayonCourbureMin(float& pv_rayonMin) const;
    std::int32_t trouveIndiceDepSegmentPlusProche(const t_vect2& p_point, float& pv_distMin) const;
    std::int32_t trouveIndiceDepSegmentPlusProche(const t_vect2& p_point) const;
    std::int32_t trouveIndiceDepSegmentPlusLong() const;
    std::int32_t SegmentIntersectePortionPoly(const t_vect2& p_A, const t_vect2& p_uA,
                                              std::int32_t p_indiceSegDeb, std::int32_t p_nbSeg,
                                              bool p_sauteFin, t_vect2& p_inter) const;
    bool trouvePtDistantPt(const t_vect2& p_PtRef, float p_R, t_vect2& pv_point) const;

    bool PointIsOnPolygone(const t_vect2& p_point, float p_seuil, std::int32_t& p_idSeg) const;
    bool PointIsOnPolygone(const t_vect2& p_point, float p_seuil) const;
    bool PointIsPolygoneNode(const t_vect2& p_point, float p_seuil, std::int32_t& p_idNode) const;
    float LongueurDiagonaleApprox() const;

    // ---- Line and polygon intersections ----

    // Every crossing of the line (p_point, p_dir), in segment order; both
    // lists are emptied first.
    void ToutesIntersectionsAvecDroite(const t_vect2& p_point, const t_vect2& p_dir,
                                       t_liste_indice& p_indices, t_liste_vect2& p_points) const;
    void IntersectionsExtremesAvecDroite(const t_vect2& p_point, const t_vect2& p_dir,
                                         t_intersection_poly_2d& p_res) const;
    void IntersectionsPlusProchesAvecDroite(const t_vect2& p_point, const t_vect2& p_dir,
                                            t_intersection_poly_2d& p_res) const;
    void IntersectionAvecDroite(const t_vect2& p_point, const t_vect2& p_dir,
                                t_intersection_poly_2d& p_res) const;
    void IntersectionAvecDroitePlusProches(const t_vect2& p_point, const t_vect2& p_dir,
                                           t_intersection_poly_2d& p_res) const;
    void IntersectionAvecSegmentDepuisIndice(const t_vect2& p_A, const t_vect2& p_B, float p_tolerance,
                                             std::int32_t p_indiceDepart, bool& pv_trouve, t_vect2& pv_point,
                                             std::int32_t& pv_indiceSeg) const;
    void IntersectionAvecSegment(const t_vect2& p_A, const t_vect2& p_B, bool& pv_trouve, t_vect2& pv_point,
                                 std::int32_t& pv_indiceSeg) const;
    // Appends the crossings of [p_A, p_B] from p_A towards p_B, at least
    // p_distance apart and from both ends.
    void ListeIntersectionsAvecSegment(const t_vect2& p_A, const t_vect2& p_B, float p_distance,
                                       float p_tolerance, t_liste_vect2& p_points) const;
    // Crossings of p_autre's segments with this polygon; null lists are
    // created, given lists emptied.
    void IntersectionsAvecPolygone(const t_polygone_2d& p_autre,
                                   std::unique_ptr<t_liste_indice>& p_indicesCeci,
                                   std::unique_ptr<t_liste_indice>& p_indicesAutre,
                                   std::unique_ptr<t_liste_vect2>& p_points) const;

    // ---- Douglas-Peucker reduction (polygon_douglas_peucker.cpp) ----

    // Fills p_dest with the kept points, in order, and p_listIndices (when
    // given) with their indices: the ends, the inner corners turning more
    // than p_cornerAngle (with p_keepCorners), the inner points flagged in
    // p_pointsForces (indices it has), and the points the Douglas-Peucker
    // flagging keeps at p_seuilDistance. Returns the kept count, but 0 below
    // three points, where every point is copied. p_dest may be this polygon.
    std::int32_t simplifier_douglas_peucker(t_polygone_2d& p_dest, bool p_keepCorners,
                                            t_liste_entiers* p_listIndices,
                                            const t_liste_Boolean* p_pointsForces, float p_cornerAngle,
                                            float p_seuilDistance) const;
    // The same in place, without forced points.
    void OptimiserNombrePtsMethodeDouglasPeuckers(float p_seuilDistance,
                                                  float p_seuilAngleCornerIfKeepCorners, bool p_keepCorners,
                                                  t_liste_indice* p_listeIndicesPointsConserves);

    // ---- Joining (polygon_joining.cpp) ----

    // Joins p_polyToAdd when one of its ends touches one of ours (squared
    // distance below the larger squared end-to-end span / 1e8; tested first
    // to first, last to first, first to last, last to last), without
    // repeating the shared point. False, nothing changed, when no end touches.
    bool AjouterPolySiJointif(const t_polygone_2d& p_polyToAdd);
    // Appends the points p_ajouterDebut ? 0 : 1 .. p_ajouterFin ? n - 1 : n - 2
    // of p_polyToAdd, in increasing or decreasing order. Always true.
    bool AjouterPoly(const t_polygone_2d& p_polyToAdd, bool p_ajouterDebut, bool p_ajouterFin,
                     bool p_sensCroissant);
    // Moves the polyline by a similarity so that its first point lands on
    // p_Start and its last on p_End; coincident ends are only translated.
    void AccrochePolyOuvertSurPoints(const t_vect2& p_Start, const t_vect2& p_End);

    // ---- Distance statistics (polygon_distances.cpp) ----

    // Smallest distance from a point of p_polytoTest to this polygon's
    // segments; 1e10 when p_polytoTest is empty.
    float DistanceMinPtsPoly(const t_polygone_2d& p_polytoTest) const;
    // Largest and mean distance between consecutive points; 0 below 2 points.
    float DistPointsMax() const;
    float DistPointsMoy() const;

    // ---- Symmetry and non-dimensional profiles (polygon_symmetry.cpp) ----

    // Every point has a mirror (x, -y) among the points within p_seuil on
    // both axes, each point serving once (a point on the axis may mirror
    // itself). An empty polygon is symmetric.
    bool CheckSymetrieAxeX(float p_seuil) const;
    // p_poly's point i is the mirror of our point i, for every i.
    bool CheckSymetrieAxeXAutrePoly(const t_polygone_2d& p_poly, float p_seuil) const;
    // Rebuilds a closed polygon symmetric about the x axis from its part
    // above the axis; false, unchanged, unless it crosses the axis twice.
    bool SymetriseAxeX(float p_seuil);
    // Chord coordinates of point p_indice: x along the chord p_Deb -> p_Fin,
    // y across it (positive on the left), both in chord lengths; (0, 0) with
    // at most one point or a chord not above 1e-8.
    t_vect2 PosAdim(std::int32_t p_indice, const t_vect2& p_Deb, const t_vect2& p_Fin) const;
    // Every point in chord coordinates of the polygon's own ends.
    void SetAdim();
    // Point n - 1 - i mirrors point i about x = 0.5, within p_eps.
    bool checkSymetryPolyAdim(float p_eps) const;
    // Keeps the points with x <= 0.5 and completes them by their mirrors
    // about x = 0.5, a last point on the axis occurring once.
    void SymetrisePolyAdim();
    // Mirrors every point about the axis through p_PtAxe along the unit
    // vector p_axeNorme.
    void symetrieAxe(const t_vect2& p_PtAxe, const t_vect2& p_axeNorme);
    // Reverses the points when the turning sense differs from p_sensTrigo.
    void SetSensRotation(bool p_sensTrigo);

    // ---- Projection on a model polyline (polygon_model_projection.cpp) ----

    // Moves the points strictly between p_idStart and p_idEnd onto the model's
    // range p_idStartModele .. p_idEndModele: along the normal of the model's
    // chord (mode 1) or to the nearest model point (mode 0); a negative mode
    // picks 1 for a model range deeper than 5 % of its chord. A sharp corner
    // of the model is first matched with the nearest corner here and both
    // halves are projected on their own. A pass that fails or folds a point
    // back is repeated from the original points, nine passes at most.
    // Indices are checked; nothing happens unless both ranges run forwards.
    void ProjetePolySurModele(std::int32_t p_idStart, std::int32_t p_idEnd, const t_polygone_2d& p_polyModele,
                              std::int32_t p_idStartModele, std::int32_t p_idEndModele,
                              std::int32_t p_modeProjection);

    // ---- Convex hull and bijectivity (polygon_hulls.cpp) ----

    // The convex hull of the points, counter-clockwise, starting at the point
    // of greatest y (smallest x among ties) and closed with a copy of it;
    // empty below two points. This polygon's points are left reordered:
    // that point first, then by direction from it.
    std::unique_ptr<t_polygone_2d> enveloppeGraham();
    std::unique_ptr<t_polygone_2d> enveloppeGraham_mod();
    // Every inner point lies between the perpendiculars to the chord at its
    // ends (bounds included); true below 3 points.
    bool estBijectif() const;

    // ---- Queries and edits: closure, ranges, start point, positions, sides, frames
    //      (polygon_2d_queries.cpp) ----

    // True below 2 points, else when the ends are closer than p_seuil.
    bool IsFerme(float p_seuil) const;
    // True when the backward walk from p_i1 to p_i2 is strictly longer than
    // the forward one, or when either index is negative or both are equal.
    bool SensParcoursPlusCourtIsIndicesCroissant(std::int32_t p_i1, std::int32_t p_i2) const;
    // Index range test on a closed polygon, walking forward (p_sensParcours)
    // or backward from p_i1 to p_i2.
    static bool IsEntreIndice(std::int32_t p_indice, std::int32_t p_i1, std::int32_t p_i2,
                              bool p_sensParcours);
    // Inner point farthest from the chord line; 0 when none is off it.
    std::int32_t iPointCreuxMax() const;
    std::int32_t iPointYMax() const;
    // Last point - first point; (1, 0) below 2 points.
    t_vect2 VectCorde() const;
    t_vect2 VectCordeNorme() const;
    // Length along the longest extent and width across it.
    void GetDimensionsMax(float& pv_dim1, float& pv_dim2) const;
    // Rotates a closed polygon (stored closed) to start at p_indice.
    void StartPolyFermeAtIndice(std::int32_t p_indice);
    // Rotates a closed polygon to start at a vertex turning at least pi/6
    // (or the sharpest one met).
    void StartOnCorner();
    float PositionLongueurDevPoint(const t_vect2& p_point) const;
    // Point at developed abscissa p_pos (before the first point when
    // negative, the last point beyond the end).
    t_vect2 PointaAbs(float p_pos, std::int32_t& p_indicePointAvt) const;
    // Signed area between the polyline and the x axis.
    float SurfaceOrigine() const;
    // Point where the area under the polyline reaches p_Surf, continuing from
    // segment p_indicePtAvt with p_SurfAv accumulated before it; both are
    // updated so that successive calls continue.
    t_vect2 PointASurf(float p_Surf, std::int32_t& p_indicePtAvt, float& p_SurfAv) const;
    std::int32_t trouveIndicePtDistantPt(std::int32_t p_indiceStart, const t_vect2& p_pointRef,
                                         float p_distMin, bool p_sens) const;
    t_vect2 trouvePtDistantPtEnLongueurDev(std::int32_t p_indiceStart, float p_dist, bool p_polyOuvert,
                                           bool p_sens, bool& p_polyTropCourt) const;
    std::int32_t trouveIndicePtDistantPtEnLongueurDev(std::int32_t p_indiceStart, float p_distMin,
                                                      bool p_sens) const;
    // Splits the polygon into its sides at its corners (turns above
    // p_seuilAngleDeg); each side is appended to p_poly_cotes and, when
    // p_liste_indices is given, the indices of its points to that list.
    void RetrouveCotesPoly(t_liste_polygone_2d& p_poly_cotes, std::int32_t p_nbCote, float p_seuilAngleDeg,
                           bool p_advancedDetection, t_liste_liste_indice* p_liste_indices) const;
    // The segment most nearly parallel to p_dir.
    std::int32_t IndiceCoteParallele(const t_vect2& p_dir) const;
    // Widens pv_cadre to include this polygon.
    void UpdateCadre(t_cadre& pv_cadre) const;

    // ---- Editing toolkit: clean-up (polygon_2d_cleanup.cpp) ----

    // Replaces each run of nearly straight vertices (turn below
    // min(p_seuilAngleRd, largest turn / 50)) by one segment and rebuilds the
    // sharp corners where the runs' lines meet.
    void retirerPlats(float p_seuilAngleRd);
    // Removes vertices where the outline doubles back (spike angle below
    // p_angleRadMin); true when a point was removed.
    bool retirerPointes(float p_angleRadMin, bool p_conservePointesNaturelles);
    void retirerPointesPolyOuvert(float p_angleRadMin);
    void retirerPointesDoublePolyOuvert(float p_angleRadMin);
    // The same two repairs keeping the number and order of points.
    void retirerPointesSansSupprimerPoints(float p_angleRadMin);
    void retirerPointesSansSupprimerPointsV2(float p_angleRadMin);
    void retirerBouclesSansSupprimerPoints();
    // Vertical smoothing of zig-zags whose neighbours are closer than 0.2.
    void RetirerBruitPolyAdimMethodeMZ();
    void RetirerEscaliersPolyFerme(std::int32_t p_idDeb, std::int32_t p_idFin, float p_seuilAngle,
                                   float p_distanceMax);
    bool QuickTestPolyBijectif() const;

    // ---- Editing toolkit: discretisation and reduction
    //      (polygon_2d_discretisation.cpp). A step, maximum length or section
    //      count that is not positive leaves the polyline unchanged. ----

    void discretiser(float p_longueur_max);
    void discretiserAngle(float p_angleMax);
    void discretiserSansTenirCompteDesCoinsParPas(float p_pas);
    void discretiserSansTenirCompteDesCoins(std::int32_t p_nbSecs);
    void discretiserEnConservantCoins(float p_longueur_max, float p_seuilAngleCoinRd);
    void discretiserSansTenirCompteDesCoinsMethodeLoiRepartitionLDev(const t_liste_reels& p_loi);
    void discretiserSansTenirCompteDesCoinsMethodeRayonCourbure(std::int32_t p_nbSecs);
    void discretiserSansTenirCompteDesCoinsMethodeFleche(std::int32_t p_nbSecs,
                                                         bool p_calculFlechesRelatives);
    // p_liste_angle (may be null) loses its entries in step with the points;
    // p_UsePtDistanceCriteria has no effect.
    void OptimiserNombrePts(float p_seuilDistance, float p_seuilAngle, t_liste_reels* p_liste_angle,
                            bool p_UsePtDistanceCriteria);
    void reduireNbPointsEnRetirantPointsAvecVariationAngleMin(std::int32_t p_nb);

    // ---- Editing toolkit: smoothing, corners, rotation sense
    //      (polygon_2d_smoothing.cpp, polygon_2d_corners.cpp) ----

    void Lisser(float p_coefSplineLissage, bool p_extremitesFixes,
                bool p_projectionSelonVerticaleSiPolyAdimHoriz);
    // Does nothing.
    void LisserMethode2(float p_coefLissage, bool p_extremitesFixes);
    // Outputs may be null; given ones are emptied first.
    void RechercherCoinsPoly(t_polygone_2d* p_coins, t_liste_indice* p_liste_indice_coins,
                             float p_seuilAngulaire, bool p_contourFerme, bool p_doublonsPossibles,
                             t_liste_reels* p_liste_angles) const;
    // p_StopSiRencontreIndiceListe may be null.
    std::int32_t FindPositionPointAnguleuxPlusProche(
        std::int32_t p_idIni, float p_angleSeuilRd, float p_SeuilDistanceMax, std::int32_t p_NbIncrAv,
        std::int32_t p_NbIncrAp, bool p_SensEnSeRapprochant, bool p_testAvant, bool p_testApres,
        std::int32_t p_StopSiRencontreIndice, const t_liste_indice* p_StopSiRencontreIndiceListe,
        bool p_testSiRencontreIndice, bool p_stopSiDistanceMaxAtteinte) const;
    std::int32_t FindPositionPointAnguleuxPlusProche_methode_comparative(
        std::int32_t p_idIni, float p_angleSeuilRd, float p_SeuilDistanceMax, std::int32_t p_NbIncr,
        bool p_SensEnSeRapprochant, bool p_testAvant, bool p_testApres, float p_angleSeuilMinRd) const;
    static bool TestLimitPosition(std::int32_t p_indice, float p_angleSeuilRd, float p_angleAuPointRd,
                                  float& pv_angleMaxRd, std::int32_t& pv_idfound);
    void FillPolyDerivee(t_polygone_2d& p_polyDerivee, std::int32_t p_methode,
                         std::int32_t p_indexPtTransition) const;
    bool SensRotationIsTrigo() const;

    // ---- Editing toolkit: limiting and prolonging to a contour
    //      (polygon_2d_contour_limits.cpp) ----

    void prolongerLegerement();
    void racourcirLegerement(float p_distMax);
    // Lengthens (p_distance > 0) or cuts back the chosen ends.
    void prolongerDe(float p_distance, bool p_start, bool p_end);
    void ProlongerJusquAuContour(bool p_debut, const t_polygone_2d& p_contour, bool p_useInterExtremes);
    void ProlongerJusquAuContour(const t_polygone_2d& p_contour, bool p_useInterExtremes);
    // Prolongs both ends and cuts the polyline where it meets the outline;
    // p_ip1 and p_ip2 receive the outline indices where it starts and ends.
    void LimiterAuContour(const t_polygone_2d& p_contour, std::int32_t& p_ip1, std::int32_t& p_ip2,
                          bool p_intersectionsExtremes, bool p_prolongerDebutPolyEnConservantCourbure,
                          bool p_prolongerFinPolyEnConservantCourbure, bool p_supprimeAnciennesExtremites);
    void LimiterAuContourSansProlonger(const t_polygone_2d& p_contour, float p_seuil, bool p_debut,
                                       bool p_fin);
    // Appends the inside pieces to p_listePoly and, when both 3D arguments are
    // given, the matching pieces of p_poly3DCorresp to p_listePoly3D.
    void LimiterAuContourEtRetournerListePolyAInterieur(const t_polygone_2d& p_contour, float p_seuil,
                                                        t_liste_polygone_2d& p_listePoly,
                                                        const t_polygone_3d* p_poly3DCorresp,
                                                        t_liste_polygone_3d* p_listePoly3D) const;
    void RetirerPointsTropProchesLimites(float p_facteurLgCorde);
    void RetirerPointsTropProchesLimitesMethode2(float p_facteur);
    void RecupererPolyRecouvrement(float p_dist, bool p_onLeft, t_polygone_2d* p_destPoly) const;

    // ---- Editing toolkit: tangents, perpendiculars, bisectors, turning
    //      angles (polygon_2d_tangents.cpp) ----

    t_vect2 GetTangenteLocale(std::int32_t p_idPoint, bool p_sauteFin, bool p_polyFerme) const;
    t_vect2 GetTangenteAp(std::int32_t p_idPoint) const;
    t_vect2 GetTangenteExtremite(bool p_debut) const;
    t_vect2 TrouveTgteAtIndice(std::int32_t p_indice, float p_seuil) const;
    t_vect2 GetPerpLocale(std::int32_t p_idPoint, bool p_polyFerme, bool p_CalcPerpUsingAftPt) const;
    t_vect2 GetPerpLocalePolyFerme(std::int32_t p_idPoint, bool p_perpAv) const;
    t_vect2 GetVecteurBissectriceExterieur(std::int32_t p_idPoint) const;
    t_vect2 GetVecteurBissectricePolyOuvert(std::int32_t p_idPoint) const;
    float AngleAuPointMax(std::int32_t& p_idPt, std::int32_t p_idStart, std::int32_t p_idEnd,
                          bool p_polyFerme, bool p_sauteDoublonsExt, const t_vect2& p_bissectrice,
                          float p_seuilBissectriceRad) const;
    float AngleAuPointMax(std::int32_t& p_idPt, std::int32_t p_idStart, std::int32_t p_idEnd,
                          bool p_polyFerme, bool p_sauteDoublonsExt) const;
    float AngleAuPointMax(bool p_polyFerme) const;
    float GetChgtAngle(float& pv_min, float& pv_max) const;
    float GetChgtAngle() const;
    float GetAngleRotationTotal(const t_vect2& p_centre) const;

    // Empties the polygon, then takes (x, y) of every point.
    void CopyFromPoly3D(const t_polygone_3d& p_poly3D);

    // ---- Union, resampling, loops, thick outline and margins
    //      (polygon_2d_union.cpp, polygon_2d_loops.cpp,
    //      polygon_2d_thick_outline.cpp, polygon_2d_mitred_margin.cpp,
    //      polygon_2d_rounded_margin.cpp) ----

    // Outline of the union of two closed polygons whose outlines cross;
    // null with fewer than two crossings; an empty polygon when every point
    // of this one but the last lies inside the other.
    std::unique_ptr<t_polygone_2d> sommePoly(const t_polygone_2d& p_poly2) const;
    // True when a segment of each polygon lies on one line with the other
    // and they overlap along a piece of edge (a touch at one point is not).
    bool polygoneEstAdjacent(const t_polygone_2d& p_poly2) const;
    // Outline of the union of two closed polygons touching along edges;
    // null when they are not closed, share no edge, or the walk fails.
    std::unique_ptr<t_polygone_2d> sommePolyAdjacents(const t_polygone_2d& p_poly2) const;
    // One point per chord fraction (increasing), at the chord abscissa
    // C * fraction measured on the chord line; clamped to the polyline
    // unless p_ExtendOutOfCurve. Needs two points.
    void ReEchantillonerSuivantCorde(const t_liste_reels& p_repartition, bool p_ExtendOutOfCurve);
    // Cuts the loops out of a closed polygon, keeping the part that holds
    // the point p_indicePtValideDeDepart; each loop becomes its crossing.
    void RetirerBoucles(std::int32_t p_indicePtValideDeDepart);
    // Closed contour around an open polyline at p_epaisseur / 2 on each
    // side (GrowApprox: at p_dist): first point, one side, last point, the
    // other side back, first point.
    std::unique_ptr<t_polygone_2d> CalcContourPolyOuvertAvecEpaisseur(float p_epaisseur) const;
    std::unique_ptr<t_polygone_2d> GrowApprox(float p_dist) const;
    // Unit end tangents, each rotated by half the angle between its end
    // chord and the circle through the three end points; the end tangent
    // points back into the polyline.
    void CalculateExtremityTangentsWithCurvatureContinuity(t_vect2& pv_TgteStart, t_vect2& pv_TgteEnd) const;
    // Margin outlines at |p_marge| outside (inside when p_interieur):
    // mitred (polygon_2d_mitred_margin.cpp) and rounded
    // (polygon_2d_rounded_margin.cpp).
    std::unique_ptr<t_polygone_2d> get_polygone_marge(float p_marge, bool p_interieur,
                                                      bool p_polyFerme) const;
    std::unique_ptr<t_polygone_2d> get_polygone_marge2(float p_marge, bool p_interieur, bool p_polyFerme,
                                                       bool p_optimiserPolySource, bool p_optimiserPolyMarge,
                                                       float p_optimisationDistance,
                                                       float p_optimisationAngle, float p_precisionDistPtArc,
                                                       float p_precisionAngulaireArc) const;

private:
    std::unique_ptr<t_polygone_2d> enveloppe_convexe();
    // StartOnCorner step: makes p_k the best vertex when it turns more.
    void evaluer_coin_depart(std::int32_t p_k, float& pv_bestAngle, std::int32_t& pv_best) const;
    t_vect2 calculer_centre_interieur() const;
    t_vect2 barycentre_des_points(const std::vector<t_vect2>& p_points) const;
    float longueur_segment(std::int32_t p_i) const;
    // PointaRel past the last point: the last point, extended along the last
    // segment with a length when asked.
    t_vect2 point_apres_la_fin(double p_cible, float p_longueurDevPoly, std::int32_t& p_indicePointAvt,
                               bool p_prolongeFin) const;

    // The cached measures other than the frame. They live apart and are made
    // at the first measure asked for, so that the many polygons that are only
    // stored and drawn (a study holds several per tool) carry no room for them.
    struct Mesures {
        t_vect2 f_Barycentre{0.0f, 0.0f};
        t_vect2 f_BaryIntegrale{0.0f, 0.0f};
        t_vect2 f_centreInterieur{0.0f, 0.0f};
        float f_surface = 0.0f;
        float f_integrale = 0.0f;
        bool f_Barycentre_ok = false;
        bool f_BaryIntegrale_ok = false;
        bool f_surface_ok = false;
        bool f_integrale_ok = false;
        bool f_centreInterieur_ok = false;
    };
    Mesures& mesures() const;

    static constexpr float kCritereTriNeuf = 0.0f;
    mutable t_cadre f_cadre{};
    mutable bool f_cadre_ok = false;
    float f_critereTri = kCritereTriNeuf;
    mutable std::unique_ptr<Mesures> f_mesures;  // null: no measure computed
    std::unique_ptr<t_liste_reels> f_longueursDevAuxPoints;
};

// IntersectionAvecDroite of p_poly.
void IntersectionDroitePolygone2d(const t_polygone_2d& p_poly, const t_vect2& p_point, const t_vect2& p_dir,
                                  t_intersection_poly_2d& p_res);
// Nearest point of the polygon's segments and the start index of its segment;
// p_point itself with index -1 when the polygon has fewer than two points.
t_vect2 point_le_plus_proche_polygone_2d_indice(const t_vect2& p_point, const t_polygone_2d& p_poly,
                                                std::int32_t& p_indice);
t_vect2 point_le_plus_proche_polygone_2d(const t_vect2& p_point, const t_polygone_2d& p_poly);
