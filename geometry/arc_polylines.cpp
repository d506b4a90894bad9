/*
 * Turns circular arcs, full circles, bulged polyline segments and elliptic arcs into 3D polylines
 * of about one segment per degree. ArcSegmentCount sets the point count for every shape. The bulge
 * form derives a centre and hands the arc to CalcPolyArc3D, which rotates the start point about
 * the normalised axis step by step.
 */
#include "geometry/arc_polylines.h"

#include <cmath>

#include "foundation/vector_geometry.h"

namespace {

// This is about one degree in radians. A full turn of kTwoPi gives 360.006 steps, hence 360
// segments.
constexpr double kRadiansPerSegment = 0.017453;
constexpr float kTwoPi = 6.2831855f;  // 2 pi as stored in single precision

}  // namespace

int tv::ArcSegmentCount(double p_sweep) {
    const double steps = p_sweep / kRadiansPerSegment;
    // A sweep beyond a few turns only comes from damaged input; it is capped
    // so that a bad file cannot ask for billions of points.
    if (!std::isfinite(steps) || steps > 3600.0) return steps > 3600.0 ? 3600 : 4;
    const int n = static_cast<int>(std::nearbyint(steps));
    return n <= 1 ? 4 : n;
}

std::unique_ptr<t_polygone_3d> CalcPolyArc3D(const t_vect3& p_centre, const t_vect3& p_debut,
                                             const t_vect3& p_fin, const t_vect3& p_axe) {
    t_vect3 axe = p_axe;
    normaliser_3d(axe);
    const t_vect3 s = vecteur_3d(p_centre, p_debut);
    const t_vect3 e = vecteur_3d(p_centre, p_fin);
    float a = angle_signe_3d(s, e, axe);
    if (!std::isfinite(a)) a = 0.0f;
    // Negative angles are lifted into [0, 2 pi) so the arc always turns positively about the axis.
    if (a < 0.0f) a = a + kTwoPi;
    // A zero angle, including one from a non-finite result, still gives 4 segments. Its inner
    // points are then rotations by 0, so they all sit on p_debut.
    const int n = tv::ArcSegmentCount(a);
    auto poly = std::make_unique<t_polygone_3d>();
    poly->reserver(n + 1);
    poly->ajouter(p_debut);
    for (int k = 1; k < n; ++k)
        poly->ajouter(rotation_autour_axe_3d(p_centre, axe, p_debut, static_cast<float>(double(k) * a / n)));
    poly->ajouter(p_fin);
    return poly;
}

std::unique_ptr<t_polygone_3d> CalcPolyCercle3D(const t_vect3& p_centre, const t_vect3& p_point,
                                                const t_vect3& p_axe) {
    t_vect3 axe = p_axe;
    normaliser_3d(axe);
    const int n = tv::ArcSegmentCount(kTwoPi);
    auto poly = std::make_unique<t_polygone_3d>();
    poly->reserver(n + 1);
    poly->ajouter(p_point);
    for (int k = 1; k < n; ++k)
        poly->ajouter(
            rotation_autour_axe_3d(p_centre, axe, p_point, static_cast<float>(double(k) * kTwoPi / n)));
    poly->ajouter(p_point);
    return poly;
}

std::unique_ptr<t_polygone_3d> CalcPolyArc3DBulge(const t_vect3& p_first, const t_vect3& p_second,
                                                  const t_vect3& p_axe, float p_bulge) {
    if (p_bulge == 0.0f || !std::isfinite(p_bulge)) {
        auto poly = std::make_unique<t_polygone_3d>();
        poly->ajouter(p_first);
        poly->ajouter(p_second);
        return poly;
    }
    t_vect3 axe = p_axe;
    normaliser_3d(axe);
    // A bulge is the tangent of a quarter of the included angle, so half is half that angle. For
    // example, a bulge of 1 gives half = pi/2, r = d/2 and h near 0: a semicircle about the
    // chord's midpoint.
    const double half = 2.0 * std::atan(double(p_bulge));
    const double d = distance_3d(p_first, p_second);
    const double r = std::fabs((d / 2.0) / std::sin(half));
    // h is signed. For a bulge above 1, cos(half) is negative and the centre moves to the far side
    // of the chord, giving the major arc.
    const double h = std::cos(half) * r;
    t_vect3 u = vecteur_3d(p_first, p_second);
    normaliser_3d(u);
    const t_vect3 w = produit_vectoriel_3d_ordonne(u, axe, p_bulge > 0.0f);
    t_vect3 centre;
    for (int c = 0; c < 3; ++c)
        centre[c] = static_cast<float>(double(p_first[c]) + d / 2.0 * u[c] + h * w[c]);
    if (p_bulge > 0.0f) return CalcPolyArc3D(centre, p_first, p_second, axe);
    // A negative bulge turns the other way, so the arc is built positively from p_second and
    // reversed to start at p_first.
    auto poly = CalcPolyArc3D(centre, p_second, p_first, axe);
    poly->inverser();
    return poly;
}

std::unique_ptr<t_polygone_3d> CalcPolyEllipse3D(const t_vect3& p_centre, const t_vect3& p_majorAxisEnd,
                                                 const t_vect3& p_normale, float p_ratio, float p_startAngle,
                                                 float p_endAngle) {
    t_vect3 u = vecteur_3d(p_centre, p_majorAxisEnd);
    const double m = normaliser_3d(u);
    t_vect3 nrm = p_normale;
    normaliser_3d(nrm);
    t_vect3 w = produit_vectoriel_3d(nrm, u);
    normaliser_3d(w);
    double sweep = double(p_endAngle) - double(p_startAngle);
    // For a start of 3 and an end of 1, fmod(-2, 2 pi) + 2 pi gives 4.283.
    if (sweep < 0.0) sweep = std::fmod(sweep, double(kTwoPi)) + kTwoPi;
    if (sweep > kTwoPi) sweep = kTwoPi;
    const int n = tv::ArcSegmentCount(sweep);
    auto poly = std::make_unique<t_polygone_3d>();
    // A non-finite sweep or start yields an empty polyline, checked after the count.
    if (!std::isfinite(sweep) || !std::isfinite(p_startAngle)) return poly;
    poly->reserver(n + 1);
    const double mw = m * double(p_ratio);
    for (int k = 0; k <= n; ++k) {
        // Each parameter is rounded to single precision before cos and sin. The last point is
        // computed, not copied.
        const double angle = double(static_cast<float>(p_startAngle + k * sweep / n));
        const double cu = std::cos(angle) * m, sw = std::sin(angle) * mw;
        poly->ajouter({static_cast<float>(p_centre[0] + cu * u[0] + sw * w[0]),
                       static_cast<float>(p_centre[1] + cu * u[1] + sw * w[1]),
                       static_cast<float>(p_centre[2] + cu * u[2] + sw * w[2])});
    }
    return poly;
}
