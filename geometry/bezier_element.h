#pragma once
// t_element_bezier: one cubic Bezier segment, P0 (start), P1 (start handle),
// P2 (end handle), P3 (end), with a flag that makes it a straight segment,
// four end densities, a sampling precision, and lazily computed power-basis
// coefficients and sample polygons. Elements are the links of a Bezier path
// (t_bezier), which owns them.

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/stream.h"
#include "foundation/value_types.h"
#include "geometry/polygon_2d.h"

using t_4_points = std::array<t_vect2, 4>;
// Power-basis coefficients, rows a (t^3), b (t^2), c (t), d (constant), each (x, y).
using t_matrice_bezier = std::array<std::array<float, 2>, 4>;

// Default precision of a new element, chord count of distanceP, and the base
// of the path's parameter search.
inline constexpr std::int32_t precision_defaut_bezier = 50;

class t_element_bezier {
public:
    // All points at the origin, precision 50, curved, densities 0.
    t_element_bezier() = default;
    // copie: control points, segment flag, precision and densities; caches invalid.
    t_element_bezier(const t_element_bezier& p_source);
    t_element_bezier& operator=(const t_element_bezier&) = delete;  // use transferer
    ~t_element_bezier() = default;

    void transferer(const t_element_bezier& p_source);

    // Index 0 to 3 (EListError otherwise).
    t_vect2 get_point_controle(std::int32_t p_indice) const;
    // On a straight element only the ends (0 and 3) are accepted, and both
    // handles then go to the chord's midpoint; 1 and 2 are ignored.
    void set_point_controle(std::int32_t p_indice, const t_vect2& p_position);
    const t_4_points& points() const { return f_P; }

    t_vect2 get_centre() const;
    // Handles at the thirds of the chord.
    void redresse();
    bool Segment() const { return f_segment; }
    // Sets the flag and straightens the element in both cases (a curve made
    // from a segment starts straight).
    void SetSegment(bool Value);
    std::int32_t precision() const { return f_precision; }
    void set_precision(std::int32_t p_precision);

    float DensiteP0Av() const { return f_DensiteP0Av; }
    float DensiteP0Ap() const { return f_DensiteP0Ap; }
    float DensiteP3Av() const { return f_DensiteP3Av; }
    float DensiteP3Ap() const { return f_DensiteP3Ap; }
    void SetDensiteP0Av(float v) { f_DensiteP0Av = v; }
    void SetDensiteP0Ap(float v) { f_DensiteP0Ap = v; }
    void SetDensiteP3Av(float v) { f_DensiteP3Av = v; }
    void SetDensiteP3Ap(float v) { f_DensiteP3Ap = v; }

    // Point of parameter t (not clamped: outside [0, 1] extrapolates).
    t_vect2 coordonnees(float p_param) const;
    const t_matrice_bezier& matrice() const;

    // Sample polygons, owned by the element and replaced at the next read
    // after a change. A straight element's Polygone has its two ends only.
    const t_polygone_2d& GetPolygone() const;
    const t_polygone_2d& GetPolygone_precis() const;

    // Parameter of the nearest sample (first of equals).
    float temps_correspondant(const t_vect2& p_point) const;
    // Parameter of the nearest point, interpolated along the nearest sample
    // chord (not clamped to it). A zero-length chord gives its start time;
    // with no chord at all (precision below 1) the result is 0.
    float temps_correspondant_precis(const t_vect2& p_point) const;
    // Reverses the element, densities included.
    void inverser();
    float distanceP(const t_vect2& p_point) const;
    // Length of the start handle (P0 to P1), not of the chord.
    float distanceCorde() const;
    bool estRectiligne() const;
    // Tests the chord only; the handles may bulge.
    bool estRectiligneEtHorizontal() const;
    bool IsPoint(float p_seuilCarre) const;
    bool IsSimilar(const t_element_bezier& p_source, float p_seuilDist) const;
    // Mirrors one handle onto the other about the chord's perpendicular bisector.
    void Symetrise(bool p_refIsFirstTangent);

    // The 125-byte record: eight extended reals, the precision, the segment
    // flag, four extended densities (reals always extended).
    void ecrire_sur_stream(tv::Stream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
    // Reads the whole record before changing the element.
    void Lire_Stream(tv::Stream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

    // Fitting to a polyline (bezier_fitting.cpp).
    // Least squares of the handle lengths along the end tangents, then
    // p_nbIterations Newton re-parameterisations.
    void FitPoly(const t_polygone_2d& p_poly, std::int32_t p_nbIterations);
    // One cubic by the curve fitting container on a reduced copy; the element
    // is left unchanged when the container fits nothing.
    void FitPolyMethod2(const t_polygone_2d& p_poly, std::int32_t p_nbIterations);
    // Least squares of both inner points with a parameter warp chosen among
    // p_nbLoopPower powers from 0.6 to 1.4, optional horizontal end tangents.
    void FitPolyMethod3(const t_polygone_2d& p_poly, std::int32_t p_nbLoopPower, std::int32_t p_nbSubLoop,
                        bool p_simplifyPolyBefore, bool p_constrainFirstTangentHoriz,
                        bool p_constrainLastTangentHoriz);

    static constexpr std::size_t kRecordSize = 125;

    // Grows at every change of the element's points, flag or order, so that a
    // path can tell its cached polygons are stale after a direct edit.
    std::uint64_t revision() const { return f_revision; }

private:
    void invalider_element();
    void calculer_matrice() const;
    std::unique_ptr<t_polygone_2d> echantillonner(bool p_twoPointsIfSegment) const;

    t_4_points f_P{};
    mutable t_matrice_bezier f_matrice_bezier{};
    mutable bool f_element_calcule_ok = false;
    mutable std::unique_ptr<t_polygone_2d> f_Polygone_precis;
    mutable std::unique_ptr<t_polygone_2d> f_Polygone;
    mutable bool f_Polygone_precis_ok = false;
    mutable bool f_Polygone_ok = false;
    std::int32_t f_precision = precision_defaut_bezier;
    bool f_segment = false;
    float f_DensiteP0Av = 0.0f;
    float f_DensiteP0Ap = 0.0f;
    float f_DensiteP3Av = 0.0f;
    float f_DensiteP3Ap = 0.0f;
    std::uint64_t f_revision = 0;
};
