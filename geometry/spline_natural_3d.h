#pragma once
// T_NaturalSpline3d: a piecewise-cubic curve through ordered 3D points, the
// parameter spread evenly over them, offered as a curve (sampled polygons,
// DXF). Free, clamped or closed (periodic, see spline_natural_solver.h)
// boundaries. A fill drops the curve's cached samples.

#include <cstdint>

#include "geometry/courbe.h"
#include "geometry/spline_natural_solver.h"

class t_liste_vect2;
class t_liste_vect3;

enum BoundaryNaturalSplineType : std::uint8_t { BT_FREE = 0, BT_CLAMPED = 1, BT_CLOSED = 2 };

class T_NaturalSpline3d : public t_courbe {
public:
    explicit T_NaturalSpline3d(BoundaryNaturalSplineType eType);
    ~T_NaturalSpline3d() override = default;

    // An empty list empties the spline (EstOk false).
    void RemplirAvec(const t_liste_vect3& p_listePoints);
    // The same with z = 0.
    void RemplirAvec(const t_liste_vect2& p_listePoints);
    bool EstOk() const { return f_isOk; }
    // (0, 0, 0) without points; the point with one; the straight line
    // (extrapolated) with two; the cubic segments clamped to [0, 1] above.
    t_vect3 Point_a(float p_t) const override;
    void FillPolyCourbe2d(std::int32_t p_nbPoints, t_liste_vect2& p_poly) const;

    BoundaryNaturalSplineType boundaryType() const { return f_boundaryType; }
    const tv::NaturalSplineCoefs<3>& coefficients() const { return f_coefs; }

private:
    void fit(const std::vector<t_vect3>& p_points);

    BoundaryNaturalSplineType f_boundaryType;
    bool f_isOk = false;
    tv::NaturalSplineCoefs<3> f_coefs;
};
