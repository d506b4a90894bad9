/*
 * Natural cubic curve in 3D, offered through t_courbe. Both RemplirAvec overloads go through fit,
 * which calls the shared solver and then drops the curve's cached samples, so later reads see the
 * new shape. Point_a is the evaluator, and FillPolyCourbe2d samples it evenly, keeping only x and
 * y.
 */
#include "geometry/spline_natural_3d.h"

#include "foundation/liste_vect2.h"
#include "foundation/liste_vect3.h"

T_NaturalSpline3d::T_NaturalSpline3d(BoundaryNaturalSplineType eType)
    : t_courbe({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}), f_boundaryType(eType) {}

void T_NaturalSpline3d::fit(const std::vector<t_vect3>& p_points) {
    tv::fit_natural_spline<3>(p_points, static_cast<tv::NaturalSplineBoundary>(f_boundaryType), f_coefs);
    // An empty input clears the coefficients, so EstOk becomes false.
    f_isOk = !f_coefs.A.empty();
    // Samples read before the fill describe the former shape.
    invalider_courbe();
}

void T_NaturalSpline3d::RemplirAvec(const t_liste_vect3& p_listePoints) {
    fit(p_listePoints.points());
}

void T_NaturalSpline3d::RemplirAvec(const t_liste_vect2& p_listePoints) {
    std::vector<t_vect3> points;
    points.reserve(p_listePoints.points().size());
    for (const t_vect2& p : p_listePoints.points()) points.push_back({p[0], p[1], 0.0f});
    fit(points);
}

t_vect3 T_NaturalSpline3d::Point_a(float p_t) const {
    const std::vector<t_vect3>& A = f_coefs.A;
    // Two open points are joined by a straight line evaluated at any t, so a t outside [0, 1]
    // extrapolates: A0 (0,0,0) and A1 (2,0,0) at t = 1.5 give (3,0,0).
    if (A.size() == 2 && f_boundaryType != BT_CLOSED) {
        t_vect3 p{};
        for (std::size_t k = 0; k < 3; ++k)
            p[k] = static_cast<float>(A[0][k] +
                                      static_cast<double>(p_t) * (static_cast<double>(A[1][k]) - A[0][k]));
        return p;
    }
    return tv::evaluate_natural_spline<3>(f_coefs, p_t);
}

void T_NaturalSpline3d::FillPolyCourbe2d(std::int32_t p_nbPoints, t_liste_vect2& p_poly) const {
    p_poly.vider();
    if (p_nbPoints <= 0) return;
    if (p_nbPoints == 1) {
        const t_vect3 p = Point_a(0.0f);
        p_poly.Ajouter({p[0], p[1]});
        return;
    }
    for (std::int32_t i = 0; i < p_nbPoints; ++i) {
        // The divisor p_nbPoints - 1 puts the last sample at t = 1; the one-point case above keeps
        // it from being zero.
        const t_vect3 p = Point_a(static_cast<float>(static_cast<double>(i) / (p_nbPoints - 1)));
        p_poly.Ajouter({p[0], p[1]});
    }
}
