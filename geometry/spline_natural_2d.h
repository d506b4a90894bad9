#pragma once
// T_NaturalSpline2d: a piecewise-cubic section spline through every picked
// point, the parameter spread evenly over the points. Free ends (zero second
// derivative), clamped ends (end slopes = first and last chords) or closed
// (periodic; a closing segment runs from the last point back to the first
// when they differ).

#include <cstdint>
#include <memory>

#include "geometry/spline.h"
#include "geometry/spline_natural_solver.h"

enum BoundaryNaturalSplineType2 : std::uint8_t { BT2_FREE = 0, BT2_CLAMPED = 1, BT2_CLOSED = 2 };

class T_NaturalSpline2d : public t_Spline {
public:
    explicit T_NaturalSpline2d(BoundaryNaturalSplineType2 eType);
    ~T_NaturalSpline2d() override = default;

    // True after a fill with at least one point, while the spline holds points.
    bool EstOk() const override;
    void RemplirAvec(const t_liste_vect2& p_listePoints) override;
    t_vect2 SplinePoint_a(float p_t) const override;
    // Empties the lists (nbPoles 0 afterwards).
    void vider() override;
    t_vect2 ListePoints(std::int32_t idPoint) const override;
    std::int32_t nbPoles() const override;
    std::unique_ptr<t_Spline> GetCopie() const override;
    // 0 with fewer than two points or a zero chord (every closed spline).
    float SplineCreux_a_t(float p_t) const override;
    void TransfererFrom(const t_Spline& p_source) override;

    BoundaryNaturalSplineType2 boundaryType() const { return f_boundaryType; }
    std::int32_t segmentCount() const { return f_coefs.segments(); }
    const tv::NaturalSplineCoefs<2>& coefficients() const { return f_coefs; }

private:
    BoundaryNaturalSplineType2 f_boundaryType;
    bool f_isOk = false;
    bool f_listes = false;  // the lists exist (after the first fill)
    tv::NaturalSplineCoefs<2> f_coefs;
};

// Angles about the chord AB (radians). With the frame X = unit(B - A),
// N = unit(X x (C - A)), Y = unit(N x X) in the plane ABC: p_angle1 turns Y,
// about X, to the direction of E seen from the foot Q of D on the plane
// through E normal to X; p_angle2 is the angle about N from Y to E brought
// back by -p_angle1 about the chord through B.
void angles_autour_corde_3d(const t_vect3& A, const t_vect3& B, const t_vect3& C, const t_vect3& D,
                            const t_vect3& E, float& p_angle1, float& p_angle2);
// p_angle1 of angles_autour_corde_3d(P1, P3, P2, P4, P5).
float angle_autour_corde_3d(const t_vect3& P1, const t_vect3& P2, const t_vect3& P3, const t_vect3& P4,
                            const t_vect3& P5);
