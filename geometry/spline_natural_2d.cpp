/*
 * Natural cubic section spline in the plane. RemplirAvec hands the points to the shared solver,
 * which keeps them as A together with the B, C and D coefficients, and every read goes through
 * those coefficients. The poles are the fitted points A, so the copy of the first point that a
 * closed fit appends counts as a pole. Two flags hold the state: f_listes is set by the first fill
 * with points and f_isOk by a completed fit, and vider clears the coefficients but neither flag.
 * The file also carries free 3D helpers that measure angles about a chord.
 */
#include "geometry/spline_natural_2d.h"

#include <cmath>

#include "foundation/errors.h"
#include "foundation/liste_vect2.h"
#include "foundation/vector_geometry.h"

T_NaturalSpline2d::T_NaturalSpline2d(BoundaryNaturalSplineType2 eType) : f_boundaryType(eType) {}

bool T_NaturalSpline2d::EstOk() const {
    // Both tests are needed because vider empties A while leaving f_isOk set.
    return f_isOk && !f_coefs.A.empty();
}

void T_NaturalSpline2d::vider() {
    f_coefs.clear();
}

void T_NaturalSpline2d::RemplirAvec(const t_liste_vect2& p_listePoints) {
    vider();
    // An empty list returns after vider with the flags unchanged, so a spline filled before
    // reports 0 poles rather than -1.
    if (p_listePoints.Count() < 1) return;
    tv::fit_natural_spline<2>(p_listePoints.points(), static_cast<tv::NaturalSplineBoundary>(f_boundaryType),
                              f_coefs);
    f_listes = true;
    f_isOk = true;
}

t_vect2 T_NaturalSpline2d::SplinePoint_a(float p_t) const {
    return tv::evaluate_natural_spline<2>(f_coefs, p_t);
}

t_vect2 T_NaturalSpline2d::ListePoints(std::int32_t idPoint) const {
    if (!f_listes) return {0.0f, 0.0f};
    // The bounds are those of A, which for a closed fit includes the appended first point.
    if (idPoint < 0 || idPoint >= static_cast<std::int32_t>(f_coefs.A.size()))
        throw EListError::OutOfBounds(idPoint);
    return f_coefs.A[static_cast<std::size_t>(idPoint)];
}

std::int32_t T_NaturalSpline2d::nbPoles() const {
    // -1 means the spline has never been filled; 0 means it was filled and then emptied.
    return f_listes ? static_cast<std::int32_t>(f_coefs.A.size()) : -1;
}

std::unique_ptr<t_Spline> T_NaturalSpline2d::GetCopie() const {
    // The boundary type goes through the constructor; TransfererFrom then copies the flags and
    // coefficients.
    auto copy = std::make_unique<T_NaturalSpline2d>(f_boundaryType);
    copy->TransfererFrom(*this);
    return copy;
}

void T_NaturalSpline2d::TransfererFrom(const t_Spline& p_source) {
    const auto* source = dynamic_cast<const T_NaturalSpline2d*>(&p_source);
    // A source of another class, or this spline itself, leaves the state unchanged.
    if (source == nullptr || source == this) return;
    f_boundaryType = source->f_boundaryType;
    f_isOk = source->f_isOk;
    f_listes = source->f_listes;
    f_coefs = source->f_coefs;
}

float T_NaturalSpline2d::SplineCreux_a_t(float p_t) const {
    if (f_coefs.A.size() < 2) return 0.0f;
    const t_vect2 p0 = f_coefs.A.front();
    t_vect2 u = vecteur_2d(p0, f_coefs.A.back());
    const float c = normaliser_2d(u);
    if (!(c > 0.0f)) return 0.0f;
    // With u a unit vector, the cross product is the signed distance of the point from the chord.
    // Chord (0,0)-(10,0) and point (5,1) give 1, divided by 10 gives 0.1.
    return static_cast<float>(
        static_cast<double>(produit_vectoriel_2d(u, vecteur_2d(p0, SplinePoint_a(p_t)))) / c);
}

void angles_autour_corde_3d(const t_vect3& A, const t_vect3& B, const t_vect3& C, const t_vect3& D,
                            const t_vect3& E, float& p_angle1, float& p_angle2) {
    // X, Y and N form a right-handed orthonormal frame: X runs along the chord and Y lies in the
    // plane ABC.
    t_vect3 X = vecteur_3d(A, B);
    normaliser_3d(X);
    t_vect3 V = vecteur_3d(A, C);
    normaliser_3d(V);
    t_vect3 N = produit_vectoriel_3d(X, V);
    normaliser_3d(N);
    t_vect3 Y = produit_vectoriel_3d(N, X);
    normaliser_3d(Y);
    const t_vect3 Q = projete_point_sur_plan_3d(E, X, D);
    p_angle1 = angle_signe_3d(Y, vecteur_3d(Q, E), X);
    // E is turned back by the first angle about the chord through B before the second angle is
    // measured about N.
    const t_vect3 Eprime = rotation_autour_axe_3d(B, X, E, -p_angle1);
    p_angle2 = angle_signe_3d(Y, vecteur_3d(B, Eprime), N);
}

float angle_autour_corde_3d(const t_vect3& P1, const t_vect3& P2, const t_vect3& P3, const t_vect3& P4,
                            const t_vect3& P5) {
    float angle1 = 0.0f, angle2 = 0.0f;
    // The arguments are reordered: P3 is the chord end and P2 the point that fixes the plane.
    angles_autour_corde_3d(P1, P3, P2, P4, P5, angle1, angle2);
    return angle1;
}
