#pragma once
// t_bezier: a Bezier path, an ordered owning list of cubic elements chained
// end to start (element i's P3 is element i + 1's P0, junction i + 1), with
// drawing attributes, a closed flag, a selection of control points and cached
// sample polygons.
//
// Control points are addressed by integer codes: 0 start, 1 end, 3 start
// handle, 4 end handle, 5 start alone, 8 end alone; for a junction i
// (1 <= i < Count) the code i*10 + s with s = 0 junction, 1 handle before,
// 2 handle after, 5 junction alone, 6 handle before alone, 7 handle after
// alone. Writing through a code keeps the chain and the handles coherent;
// the "alone" codes set one point only. Codes with i = Count name the end
// (the start again on a closed path); codes that name nothing read (0, 0)
// and write nothing. A junction code on an empty path, or with a negative or
// (when writing) too large junction index, raises EListError.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/integer_lists.h"
#include "foundation/liste_vect2.h"
#include "foundation/stream.h"
#include "foundation/value_types.h"
#include "geometry/bezier_element.h"
#include "geometry/polygon_2d.h"

class t_bezier;
// A list of new paths handed to the caller (the caller owns them).
using t_paths_extraits = std::vector<std::unique_ptr<t_bezier>>;

class t_bezier {
public:
    t_bezier() = default;
    // copie: the source's elements and attributes, its selection when asked.
    t_bezier(const t_bezier& p_source, bool p_copieSelection);
    t_bezier(const t_bezier&) = delete;
    t_bezier& operator=(const t_bezier&) = delete;
    t_bezier(t_bezier&&) noexcept = default;
    t_bezier& operator=(t_bezier&&) noexcept = default;
    ~t_bezier() = default;

    // Copies the source's element data (reusing, dropping or adding elements),
    // unless only properties are asked; then closed flag, layer, width and
    // colour; the selection when asked.
    void transferer(const t_bezier& p_source, bool p_transfertOnlyProperties, bool p_copieSelection);

    // ---- Elements ----
    std::int32_t Count() const { return static_cast<std::int32_t>(f_elements.size()); }
    // An index at or beyond the end gives the last element; null on an empty
    // path; a negative index raises EListError.
    t_element_bezier* get_element(std::int32_t p_indice) const;
    // Replaces the element at i (the replaced one is freed), or appends when i
    // is beyond the last.
    void set_element(std::int32_t i, std::unique_ptr<t_element_bezier> p_element);
    void ajoute(std::unique_ptr<t_element_bezier> p_element);
    void insere_au_debut(std::unique_ptr<t_element_bezier> p_element);
    // Inserts in front with its end moved onto the former start (an empty
    // path takes it straightened).
    void insere_au_debut_sans_modifier(std::unique_ptr<t_element_bezier> p_element);
    // Inserts a zero-length straightened link at the junction p_indice.
    void insere(std::int32_t p_indice, std::unique_ptr<t_element_bezier> p_element);
    void AjouteBezier(const t_bezier& p_bezier, bool p_SensInverse);
    void InsereBezierAuDebut(const t_bezier& p_bezier, bool p_SensInverse);
    // Straight elements between consecutive points of the polygon.
    void initialise_from_poly(const t_polygone_2d& p_source);
    void fermer();
    void ouvrir() { f_ferme = false; }
    // Moves the first element to the end p_idElem times.
    void StartBezierWithElem(std::int32_t p_idElem);

    // ---- Selection ----
    t_liste_indice& ind_pt_select() { return f_ind_pt_select; }
    const t_liste_indice& ind_pt_select() const { return f_ind_pt_select; }
    void vider_pt_select() { f_ind_pt_select.vider(); }
    void tout_select();
    bool tout_est_select() const;

    // ---- Points, parameters and queries ----
    t_vect2 get_point_controle(std::int32_t p_indice) const;
    void set_point_controle(std::int32_t p_indice, const t_vect2& p_position);
    void reconstruireElements();
    t_vect2 pointLePlusProche(const t_vect2& p_point) const;
    std::int32_t indicePointLePlusProche(const t_vect2& p_point) const;
    std::int32_t IndicePtPrecedent(std::int32_t p_indice, bool p_bezierFerme) const;
    std::int32_t IndicePtSuivant(std::int32_t p_indice, bool p_bezierFerme) const;
    void FillPolyWithControlPoints(t_polygone_2d& p_polyDest) const;
    void FindElementsAdjacentsAuPoint(std::int32_t p_idPtControle, t_element_bezier*& pv_elemAv,
                                      t_element_bezier*& pv_elemAp) const;
    // Path parameter t in [0, 1]: element floor(Count t), local Count t - k.
    t_vect2 coordonnees(float p_param) const;
    float temps_correspondant(const t_vect2& p_point) const;
    std::int32_t IndiceEtTempsElementCorrespondant(float p_param, float& p_tcorresp) const;
    // Splits the element under t by de Casteljau; returns the new junction's code.
    std::int32_t diviser(float p_param);
    void supprimer_point(std::int32_t p_indice);
    float distanceP(const t_vect2& p_point) const;
    bool EstInterieur(const t_vect2& p_point) const;
    // Geometric test: start and end closer than a thousandth of the frame.
    bool isFerme() const;
    // Depth at a chord fraction, positive to the left of the chord; 0 for a
    // zero-length chord.
    float Creux_at(float p_t) const;
    float AngleAuPoint(std::int32_t p_idPtControle, bool p_bezierClosed) const;
    float AngleTangentesAuPoint(std::int32_t p_idPtControle) const;
    bool IsPoint(float p_eps) const;
    bool IsSimilar(const t_bezier& p_source, float p_seuilDist) const;

    // ---- Measures and polygons ----
    const t_polygone_2d& GetPolygone() const;
    const t_polygone_2d& GetPolygone_precis() const;
    float GetLdev() const;
    float Getsurface() const;
    t_vect2 Getcentre() const;

    // ---- Attributes ----
    bool ferme() const { return f_ferme; }
    void set_ferme(bool p_closed) { f_ferme = p_closed; }
    const std::string& BezierLayerIdent() const { return f_BezierLayerIdent; }
    void SetBezierLayerIdent(const std::string& p_layer) { f_BezierLayerIdent = p_layer; }
    float Width() const { return f_width; }
    void SetWidth(float p_width) { f_width = p_width; }
    t_coulRGB Couleur() const { return f_couleur; }
    void SetCouleur(const t_coulRGB& p_couleur) { f_couleur = p_couleur; }
    std::int32_t precision() const { return f_precision; }
    void set_precision(std::int32_t p_precision) { f_precision = p_precision; }
    bool updateTangents() const { return f_updateTangents; }
    void SetUpdateTangents(bool p_value) { f_updateTangents = p_value; }

    // ---- Transforms (each point moved alone, no handle coupling) ----
    void Translation(float X, float Y);
    void Pivote(float p_Angle);
    void RotationAngleRefOrigine(float p_angle);
    void SymetrieAxeX(float p_y);
    void SymetrieAxeY(float p_x);
    // The upper-case 'X' scales x; any other character scales y. Scales the width.
    void ChangeEchelle(char p_Axe, float p_Coeff);
    void ChangeEchelleXY(float p_Coeff);
    void RotationHoriz(const t_vect2& p1, const t_vect2& p2);
    void Rotation3pts(const t_vect2& p1, const t_vect2& p2, const t_vect2& p3);
    void inverser();

    // ---- Stream: the tag, selection, precision, closed flag, layer block,
    // width (extended), colour, tangent flag, then the element records. A
    // layer over 255 bytes raises EShortStringConvertError before any byte is
    // written; a failed read leaves the path as it was.
    void ecrire_sur_stream(tv::Stream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
    void Lire_Stream(tv::Stream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

    // ---- Cutting by a line (bezier_cutting.cpp) ----
    bool DecoupeSelonDroite(const t_vect2& p1, const t_vect2& p2, bool p_recupere_gauche);
    bool DecoupeSelonDroiteEtRetourneSegmentsDecoupe(const t_vect2& p1, const t_vect2& p2,
                                                     bool p_recupere_gauche,
                                                     t_liste_vect2* p_listePointsSegmentsDecoupes);
    void DecoupeAvecRecou(const t_vect2& p1, const t_vect2& p2, t_paths_extraits& liste_bezier_extraite,
                          float p_Recouvrement, t_paths_extraits& p_liste_traces_recouvrement) const;
    std::string Decoupe(const t_vect2& p1, const t_vect2& p2, t_paths_extraits& liste_bezier_extraite,
                        float p_Recouvrement, t_paths_extraits& p_liste_traces_recouvrement);

    // ---- Fitting (bezier_fitting.cpp): appends one element fitted by the third method.
    void FitPoly(const t_polygone_2d& p_poly);

    // ---- Smoothing and simplifying (bezier_smoothing.cpp) ----
    void CalculateBezierTangents(float p_seuilAngleDegre);
    void CourbeToPoly();
    void simplifier(bool p_modeDouglasPeucker, float p_anglemin, float p_seuilDist);
    void SimplifierPortionsSegments(float p_distanceOptimisation);
    void OptimiserNombrePtsMethodeDouglasPeuckers(float p_optimisationDistance, float p_optimisationAngle,
                                                  t_liste_indice* p_listePropPoints);
    void SupprimerDoublons();
    void StartBezierOnCorner();

private:
    void invalider_courbe();
    t_element_bezier& element(std::int32_t p_indice) const;
    t_element_bezier& premier() const { return *f_elements.front(); }
    t_element_bezier& dernier() const { return *f_elements.back(); }
    void set_point_controle_jonction(std::int32_t p_junction, std::int32_t p_subCode,
                                     const t_vect2& p_position);
    std::unique_ptr<t_polygone_2d> calculer_polygone(bool p_precise) const;
    // Sum of the elements' revisions: it grows whenever an element held by
    // the path is edited directly through get_element.
    std::uint64_t revision_elements() const;
    // Applies a point function to every point, each alone (codes 5, 8, 3, 4,
    // then i*10 + 5, 6, 7).
    template <class Fonction>
    void transformer_points(Fonction p_fonction);
    // Cutting steps.
    void placer_jonction(const t_vect2& p_point);
    void garder_cote(const t_vect2& A, const t_vect2& D, bool p_keepLeft);
    void fermer_trous(t_liste_vect2* p_liste);
    bool decouper_copie(t_bezier& p_copy, const t_vect2& A, const t_vect2& D, bool p_keepRight,
                        t_paths_extraits* p_traces) const;
    // Smoothing step: the turn at junction j between the nearest non-degenerate elements.
    float angle_coin_jonction(std::int32_t p_junction) const;

    std::vector<std::unique_ptr<t_element_bezier>> f_elements;
    t_liste_indice f_ind_pt_select;
    mutable std::unique_ptr<t_polygone_2d> f_polygone_precis;
    mutable std::unique_ptr<t_polygone_2d> f_Polygone;
    mutable bool f_polygone_precis_ok = false;
    mutable bool f_Polygone_ok = false;
    mutable std::uint64_t f_revision_polygone = 0;
    mutable std::uint64_t f_revision_precis = 0;
    std::int32_t f_precision = 0;
    bool f_ferme = false;
    std::string f_BezierLayerIdent;
    float f_width = 0.0f;
    t_coulRGB f_couleur{100, 100, 100};
    bool f_updateTangents = true;
};
