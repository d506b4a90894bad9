#pragma once
// t_Spline: the section spline of a stripe. A spline is filled with the
// picked points (luff end first, leech end last) and read through a parameter
// t running from 0 at the first point to 1 at the last. SplineCreux_a_t gives
// the depth of the fitted curve relative to its chord: distance from the
// chord line over the chord length, positive on the counter-clockwise side of
// the chord direction (y up).
//
// Two implementations: T_Spolaire (spline_polar.h) and T_NaturalSpline2d
// (spline_natural_2d.h). Section values: section_values.h.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/value_types.h"

class t_liste_vect2;
class t_polygone_2d;

class t_Spline {
public:
    t_Spline() = default;
    t_Spline(const t_Spline&) = delete;
    t_Spline& operator=(const t_Spline&) = delete;
    virtual ~t_Spline() = default;

    // Chord length: distance from pole 0 to the last pole; 0 without poles.
    virtual float Lc() const;
    virtual bool EstOk() const = 0;
    virtual void RemplirAvec(const t_liste_vect2& p_listePoints) = 0;
    virtual t_vect2 SplinePoint_a(float p_t) const = 0;
    virtual void vider() = 0;
    // Stored point idPoint in picture coordinates; (0, 0) without poles.
    // Raises EListError for an index outside 0 .. nbPoles - 1.
    virtual t_vect2 ListePoints(std::int32_t idPoint) const = 0;
    // Number of poles, -1 when the spline holds no pole list.
    virtual std::int32_t nbPoles() const = 0;
    virtual std::unique_ptr<t_Spline> GetCopie() const = 0;
    virtual float SplineCreux_a_t(float p_t) const = 0;
    // Copies the state of a spline of the same class; anything else is ignored.
    virtual void TransfererFrom(const t_Spline& p_source) = 0;

    // Developed length: 30 chords of the curve from the first pole; 0 when
    // the spline is not ready.
    float LDev() const;
    // p_nbPoints points at i / (p_nbPoints - 1). One point gives the point at
    // t = 0, zero or fewer give an empty polygon.
    std::unique_ptr<t_polygone_2d> PolyCourbe(std::int32_t p_nbPoints) const;
    // Empties p_poly (virtual vider), then appends the points of PolyCourbe.
    void FillPolyCourbe(std::int32_t p_nbPoints, t_liste_vect2& p_poly) const;

    // Section values by the polyline route: the curve sampled at
    // p_precisionSpline + 1 points (101 when p_precisionSpline <= 0), then
    // measured with method 0. A spline that is not ready gives zeros and
    // false.
    bool SortirValeur(float& pv_Front, float& pv_Draft, float& pv_Camber, float& pv_Back, float& pv_EntryDeg,
                      float& pv_ExitDeg, float& pv_camber50, std::int32_t p_precisionSpline) const;
    // Section values from the relative depth on 1001 parameters. The draft is
    // returned as a chord fraction (the projection of the camber point on the
    // chord), whatever the spline's own parameter. False when not ready.
    bool SortirValeurPrecise(float& pv_Front, float& pv_Draft, float& pv_Camber, float& pv_Back,
                             float& pv_Entry, float& pv_Exit, float& pv_camber50) const;

    // PolyCourbe(100) as an R12 POLYLINE.
    void EcrireDansFichierDXF(const std::string& p_nomFichier) const;

protected:
    // Chord fraction of the curve point at parameter p_t (projection on the
    // chord from the first pole to the last, over the chord length); 0 for a
    // zero chord. T_Spolaire, whose parameter is the chord fraction, returns p_t.
    virtual float PositionCorde_a_t(float p_t) const;
    // A parameter whose curve point lies at chord fraction p_pos: the first
    // crossing of the 1001 sampled chord fractions, interpolated linearly;
    // the identity for T_Spolaire.
    virtual float Parametre_a_PositionCorde(float p_pos) const;

public:
    // Number of sample intervals of SortirValeur when the caller passes <= 0,
    // and of SortirValeurPrecise.
    static constexpr std::int32_t precision_spline_defaut = 100;
    static constexpr std::int32_t precision_spline_precise = 1000;
};
