// Fitting a cubic element to a polyline, three ways, and appending a fitted
// element to a path.
#include "geometry/bezier_fitting.h"

#include <cmath>
#include <vector>

#include "foundation/boolean_list.h"
#include "foundation/single_precision.h"
#include "foundation/vector_geometry.h"
#include "geometry/bezier_path.h"
#include "geometry/bezier_polyline_support.h"
#include "geometry/curve_fitting.h"
#include "geometry/polygon_2d_math.h"

namespace {

using tv::F;

using tv::poly2d::d2;
using tv::poly2d::D2;

// The same polyline with every point on the first one: no length to fit.
bool HasNoLength(const t_polygone_2d& p_poly) {
    // Exact comparison with the first point; callers check Count() first, since front() needs a
    // point.
    for (const t_vect2& p : p_poly.points())
        if (p != p_poly.points().front()) return false;
    return true;
}

// A polyline of coincident points fits the degenerate element on that point.
void DegenerateElement(const t_polygone_2d& p_poly, t_element_bezier& E) {
    const t_vect2 P = p_poly.premier();
    // All four at P; on a straight element indices 1 and 2 are ignored, but its handles then sit
    // at the midpoint of P and P, which is P.
    for (std::int32_t k = 0; k < 4; ++k) E.set_point_controle(k, P);
}

// Flags for the reduction: the first two and the last two points are kept.
t_liste_Boolean EndFlags(std::int32_t n) {
    t_liste_Boolean flags;
    // n=5 gives true, true, false, true, true; for n up to 4 every point is kept.
    for (std::int32_t i = 0; i < n; ++i) flags.ajouter(i < 2 || i >= n - 2);
    return flags;
}

}  // namespace

std::array<double, 4> BernsteinWeights(double t) {
    const double s = 1.0 - t;
    // The four weights sum to 1; t=0.5 gives 0.125, 0.375, 0.375, 0.125.
    return {s * s * s, 3 * t * s * s, 3 * t * t * s, t * t * t};
}

void parametres_corde(const t_polygone_2d& p_poly, std::int32_t a, std::int32_t c, t_liste_reels& p_liste) {
    p_liste.vider();
    // An inverted range leaves the list empty.
    if (c < a) return;
    std::vector<double> cumulative{0.0};
    for (std::int32_t i = a + 1; i <= c; ++i)
        cumulative.push_back(cumulative.back() + distance_2d(p_poly[i - 1], p_poly[i]));
    const double total = cumulative.back();
    for (double v : cumulative) p_liste.Ajouter(total > 0.0 ? F(v / total) : 0.0f);
}

t_vect2 point_de_casteljau(std::int32_t d, const std::array<t_vect2, 4>& p_points, float t) {
    std::array<D2, 4> p{};
    for (std::size_t i = 0; i < 4; ++i) p[i] = d2(p_points[i]);
    const double u = t;
    // d rounds of linear interpolation done in place; after round i the first d-i+1 entries hold
    // the next level, and p[0] ends as the point. Only p_points[0..d] are read.
    for (std::int32_t i = 1; i <= d; ++i)
        for (std::int32_t j = 0; j <= d - i; ++j) {
            const auto k = static_cast<std::size_t>(j);
            p[k] = {(1 - u) * p[k].x + u * p[k + 1].x, (1 - u) * p[k].y + u * p[k + 1].y};
        }
    return {F(p[0].x), F(p[0].y)};
}

float newton_raphson_point(const t_element_bezier& p_element, const t_vect2& P, float u) {
    const t_4_points& Q = p_element.points();
    std::array<t_vect2, 4> D{}, S{};
    for (std::size_t i = 0; i < 3; ++i)
        D[i] = {F(3.0 * (double(Q[i + 1][0]) - Q[i][0])), F(3.0 * (double(Q[i + 1][1]) - Q[i][1]))};
    for (std::size_t i = 0; i < 2; ++i)
        S[i] = {F(2.0 * (double(D[i + 1][0]) - D[i][0])), F(2.0 * (double(D[i + 1][1]) - D[i][1]))};
    const t_vect2 B = point_de_casteljau(3, Q, u), B1 = point_de_casteljau(2, D, u),
                  B2 = point_de_casteljau(1, S, u);
    const double ex = double(B[0]) - P[0], ey = double(B[1]) - P[1];
    const double num = ex * B1[0] + ey * B1[1];
    // Newton step on f(u)=(B-P)·B', whose derivative is |B'|^2+(B-P)·B''. The new u is not clamped
    // to [0, 1].
    const double den = double(B1[0]) * B1[0] + double(B1[1]) * B1[1] + ex * B2[0] + ey * B2[1];
    if (den == 0.0) return u;
    return F(u - num / den);
}

t_liste_reels reparametrer(const t_polygone_2d& p_poly, const t_element_bezier& p_element,
                           const t_liste_reels& p_previous) {
    t_liste_reels r;
    r.Reserve(p_poly.Count());
    for (std::int32_t k = 0; k < p_poly.Count(); ++k)
        r.Ajouter(newton_raphson_point(p_element, p_poly[k], p_previous[k]));
    return r;
}

void generer_bezier(const t_polygone_2d& p_poly, const t_liste_reels& u, const t_vect2& T1, const t_vect2& T2,
                    t_element_bezier& p_element) {
    const std::int32_t n = p_poly.Count();
    const t_vect2 Fp = p_poly.premier(), L = p_poly.dernier();
    t_vect2 t1 = T1, t2 = T2;
    normaliser_2d(t1);
    normaliser_2d(t2);
    double C00 = 0, C01 = 0, C11 = 0, X0 = 0, X1 = 0;
    for (std::int32_t k = 0; k < n; ++k) {
        const auto b = BernsteinWeights(u[k]);
        // A0 and A1 are the columns for the two unknown handle lengths: each unit tangent times B1
        // or B2.
        const D2 A0{t1[0] * b[1], t1[1] * b[1]}, A1{t2[0] * b[2], t2[1] * b[2]};
        C00 += A0.x * A0.x + A0.y * A0.y;
        C01 += A0.x * A1.x + A0.y * A1.y;
        C11 += A1.x * A1.x + A1.y * A1.y;
        const t_vect2 W = p_poly[k];
        // Residual of the point once the curve with zero-length handles, ends only, is subtracted.
        const D2 tmp{W[0] - (b[0] + b[1]) * Fp[0] - (b[2] + b[3]) * L[0],
                     W[1] - (b[0] + b[1]) * Fp[1] - (b[2] + b[3]) * L[1]};
        X0 += A0.x * tmp.x + A0.y * tmp.y;
        X1 += A1.x * tmp.x + A1.y * tmp.y;
    }
    // Solves the 2x2 normal equations by Cramer's rule; a singular system leaves both lengths at
    // 0.
    const double det = C00 * C11 - C01 * C01;
    double al = 0.0, ar = 0.0;
    if (det != 0.0) {
        al = (C11 * X0 - C01 * X1) / det;
        ar = (C00 * X1 - C01 * X0) / det;
    }
    const double segLen = distance_2d(Fp, L);
    const double eps = 1e-6 * segLen;
    // A length below a millionth of the chord, or negative, sets both handles to a third of it: a
    // chord of 9 gives 3 each. With coincident ends eps is 0 and zero lengths stay.
    if (al < eps || ar < eps) al = ar = segLen / 3.0;
    p_element.set_point_controle(0, Fp);
    p_element.set_point_controle(3, L);
    // Handles run along t1 from the start and along t2 from the end, so T2 must point back into
    // the curve. On a straight element these two calls are ignored.
    p_element.set_point_controle(1, {F(Fp[0] + t1[0] * al), F(Fp[1] + t1[1] * al)});
    p_element.set_point_controle(2, {F(L[0] + t2[0] * ar), F(L[1] + t2[1] * ar)});
}

t_4_points ajuster_poles_moindres_carres(const t_polygone_2d& p_poly, const t_liste_reels& u) {
    const std::int32_t n = p_poly.Count();
    const t_vect2 P0 = p_poly.premier(), P3 = p_poly.dernier();
    double C11 = 0, C22 = 0, C12 = 0;
    D2 R1, R2;
    // Only inner points contribute, the ends being fixed; with two points or fewer every sum is
    // zero and the singular case below applies.
    for (std::int32_t k = 1; k < n - 1; ++k) {
        const auto b = BernsteinWeights(u[k]);
        C11 += b[1] * b[1];
        C22 += b[2] * b[2];
        C12 += b[1] * b[2];
        const t_vect2 W = p_poly[k];
        const D2 D{W[0] - b[0] * P0[0] - b[3] * P3[0], W[1] - b[0] * P0[1] - b[3] * P3[1]};
        R1 = {R1.x + b[1] * D.x, R1.y + b[1] * D.y};
        R2 = {R2.x + b[2] * D.x, R2.y + b[2] * D.y};
    }
    const double det = C11 * C22 - C12 * C12;
    if (det == 0.0) return {P0, P0, P3, P3};
    const t_vect2 P1{F((C22 * R1.x - C12 * R2.x) / det), F((C22 * R1.y - C12 * R2.y) / det)};
    const t_vect2 P2{F((C11 * R2.x - C12 * R1.x) / det), F((C11 * R2.y - C12 * R1.y) / det)};
    return {P0, P1, P2, P3};
}

// ---- The three methods ----

void t_element_bezier::FitPoly(const t_polygone_2d& p_poly, std::int32_t p_nbIterations) {
    if (p_poly.Count() == 0) return;
    if (HasNoLength(p_poly)) {
        DegenerateElement(p_poly, *this);
        return;
    }
    t_liste_reels u;
    // Chord-length parameters seed the first fit; each iteration then moves them by one Newton
    // step and refits with the same end tangents.
    parametres_corde(p_poly, 0, p_poly.Count() - 1, u);
    const t_vect2 T1 = p_poly.GetTangenteExtremite(true);
    const t_vect2 T2 = p_poly.GetTangenteExtremite(false);
    generer_bezier(p_poly, u, T1, T2, *this);
    for (std::int32_t k = 0; k < p_nbIterations; ++k) {
        t_liste_reels u2 = reparametrer(p_poly, *this, u);
        generer_bezier(p_poly, u2, T1, T2, *this);
        u = std::move(u2);
    }
}

void t_element_bezier::FitPolyMethod2(const t_polygone_2d& p_poly, std::int32_t p_nbIterations) {
    // Reduction tolerance of 1/500 of the developed length; EndFlags keeps the two points at each
    // end through the Douglas-Peucker pass.
    const float pas = p_poly.longueur_dev() / 500.0f;
    const t_liste_Boolean flags = EndFlags(p_poly.Count());
    t_polygone_2d R;
    p_poly.simplifier_douglas_peucker(R, false, nullptr, &flags, 0.0f, pas);
    TPathD path;
    path.reserve(R.points().size());
    // Coordinates are scaled by 1e6 for the fitting and back on output; minLength, 1/10000 of the
    // length, is in the same scaled units.
    for (const t_vect2& p : R.points()) path.push_back({double(p[0]) * 1e6, double(p[1]) * 1e6});
    const double minLength = double(R.longueur_dev()) * 1e6 / 10000.0;
    const TPathD fit = FitCurvePath(path, R.IsFerme(1e-8f), 1.0, minLength, false, false, p_nbIterations);
    if (fit.size() < 4) return;  // nothing fitted (too short, or no enclosed area): unchanged
    // Only the first four points of the result, one cubic, are used.
    for (std::int32_t k = 0; k < 4; ++k) {
        const TPointD& q = fit[static_cast<std::size_t>(k)];
        set_point_controle(k, {F(q.X / 1e6), F(q.Y / 1e6)});
    }
}

void t_element_bezier::FitPolyMethod3(const t_polygone_2d& p_poly, std::int32_t p_nbLoopPower,
                                      std::int32_t p_nbSubLoop, bool p_simplifyPolyBefore,
                                      bool p_constrainFirstTangentHoriz, bool p_constrainLastTangentHoriz) {
    if (p_poly.Count() == 0) return;
    if (HasNoLength(p_poly)) {
        DegenerateElement(p_poly, *this);
        return;
    }
    t_polygone_2d reduced;
    if (p_simplifyPolyBefore) {
        const t_liste_Boolean flags = EndFlags(p_poly.Count());
        p_poly.simplifier_douglas_peucker(reduced, false, nullptr, &flags, 0.0f,
                                          p_poly.longueur_dev() / 10000.0f);
    }
    // V refers to the reduced copy when simplifying, otherwise to the caller's polyline.
    const t_polygone_2d& V = p_simplifyPolyBefore ? reduced : p_poly;

    double S = 0.0;  // kept from one pass to the next, as a pass of no iteration leaves it
    auto ajuster_par_puissance = [&](std::int32_t M, double puissance, bool contraintes) {
        t_liste_reels u;
        for (std::int32_t r = 0; r < M; ++r) {
            if (r == 0) {
                t_liste_reels chord;
                parametres_corde(V, 0, V.Count() - 1, chord);
                for (float c : chord) {
                    // Warps the chord parameters while keeping 0 and 1 fixed: c=0.5 gives 0.5^1.4,
                    // about 0.38, at power 1.4 and 1-0.5^1.4, about 0.62, at power 0.6.
                    const double w = puissance < 1.0 ? 1.0 - std::pow(1.0 - c, 2.0 - puissance)
                                                     : std::pow(double(c), puissance);
                    u.Ajouter(F(w));
                }
            } else {
                // Later rounds refine the previous parameters by one Newton step against the
                // element just fitted.
                u = reparametrer(V, *this, u);
            }
            t_4_points P = ajuster_poles_moindres_carres(V, u);
            // Each horizontal constraint copies its end's y into the adjacent handle, and only in
            // the final pass.
            if (contraintes && p_constrainFirstTangentHoriz) P[1][1] = P[0][1];
            if (contraintes && p_constrainLastTangentHoriz) P[2][1] = P[3][1];
            for (std::int32_t k = 0; k < 4; ++k) set_point_controle(k, P[static_cast<std::size_t>(k)]);
            if (r == M - 1) {
                S = 0.0;
                // Score: the sum of distances from each point to the curve at its own parameter,
                // taken after the last round.
                for (std::int32_t k = 0; k < V.Count(); ++k) S += distance_2d(V[k], coordonnees(u[k]));
            }
        }
    };

    // Candidate passes use half the rounds, rounded to nearest even: 5 gives 2, 7 gives 4, 100
    // gives 50.
    const auto half = static_cast<std::int32_t>(std::nearbyint(p_nbSubLoop / 2.0));  // halves to even
    double best = 1e10, bestPower = 0.0;
    for (std::int32_t i = 0; i < p_nbLoopPower; ++i) {
        // A single candidate is power 1 (the range formula would divide by zero).
        const double puissance = p_nbLoopPower > 1 ? 0.6 + 0.8 * i / (p_nbLoopPower - 1.0) : 1.0;
        ajuster_par_puissance(half, puissance, false);
        // Strict comparison keeps the first of equal scores.
        if (S < best) {
            best = S;
            bestPower = puissance;
        }
    }
    // The element ends on this final fit, with all rounds and the constraints, not on the best
    // candidate's own result.
    if (p_nbLoopPower >= 1) ajuster_par_puissance(p_nbSubLoop, bestPower, true);
}

void t_bezier::FitPoly(const t_polygone_2d& p_poly) {
    // Appends a default element and fits it in place with 100 powers, 100 rounds, reduction first
    // and free tangents; an empty polyline leaves the new element at the origin.
    ajoute(std::make_unique<t_element_bezier>());
    dernier().FitPolyMethod3(p_poly, 100, 100, true, false, false);
    // The path's curve caches are cleared since the element was edited through dernier().
    invalider_courbe();
}
