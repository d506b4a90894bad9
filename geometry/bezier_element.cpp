/*
 * Implements one cubic Bezier link: four control points, a straight-segment flag, a sampling
 * precision and four densities, with evaluation, distance and parameter queries, editing, and a
 * binary record. Every edit of points, flag or order goes through invalider_element, which bumps
 * the revision and clears the matrix and polygon flags. The const readers then rebuild on demand:
 * matrice() feeds coordonnees(), which feeds the sample polygons, the parameter searches and
 * distanceP. Straight elements keep their handles on the chord through set_point_controle, and
 * both stream methods share one field order.
 */
#include "geometry/bezier_element.h"

#include <cmath>
#include <utility>

#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/real_list.h"
#include "foundation/single_precision.h"
#include "foundation/vector_geometry.h"

namespace {

// Largest sampling precision a stream may hold.
constexpr std::int32_t kMaxReadPrecision = 1000000;

using tv::F;

// Accepts only 0 to 3, the four control points; any other index throws before the array is
// touched.
void check_index_point(std::int32_t p_indice) {
    if (p_indice < 0 || p_indice > 3) throw EListError::OutOfBounds(p_indice);
}

// Distance from P to the segment AB by the element's rule: the nearer end
// outside the segment's span, the distance to the line inside it; never above
// 1e10. A zero-length segment gives the distance to its point.
float distance_segment(const t_vect2& A, const t_vect2& B, const t_vect2& P) {
    t_vect2 u = vecteur_2d(A, B);
    const float length = normaliser_2d(u);
    float d;
    if (length == 0.0f) {
        d = distance_2d(P, A);
    } else {
        // s is the length of AP projected on the unit direction u, so 0 <= s <= length means P
        // projects inside the segment; A=(0,0), B=(4,0), P=(5,1) gives s=5 > 4 and the distance to
        // B, sqrt(2).
        const float s = produit_scalaire_2d(vecteur_2d(A, P), u);
        if (s < 0.0f || s > length) {
            d = std::fmin(distance_2d(P, A), distance_2d(P, B));
        } else {
            d = distance_point_droite_2d(A, B, P);
        }
    }
    // Results are capped at 1e10, the same value distanceP starts from.
    return d < 1e10f ? d : 1e10f;
}

}  // namespace

// f_revision is not copied, so the copy starts at revision 0, and its mutable caches start
// invalid.
t_element_bezier::t_element_bezier(const t_element_bezier& p_source)
    : f_P(p_source.f_P),
      f_precision(p_source.f_precision),
      f_segment(p_source.f_segment),
      f_DensiteP0Av(p_source.f_DensiteP0Av),
      f_DensiteP0Ap(p_source.f_DensiteP0Ap),
      f_DensiteP3Av(p_source.f_DensiteP3Av),
      f_DensiteP3Ap(p_source.f_DensiteP3Ap) {}

void t_element_bezier::transferer(const t_element_bezier& p_source) {
    // Self-transfer returns early, leaving revision and caches as they are.
    if (&p_source == this) return;
    f_P = p_source.f_P;
    f_precision = p_source.f_precision;
    f_segment = p_source.f_segment;
    f_DensiteP0Av = p_source.f_DensiteP0Av;
    f_DensiteP0Ap = p_source.f_DensiteP0Ap;
    f_DensiteP3Av = p_source.f_DensiteP3Av;
    f_DensiteP3Ap = p_source.f_DensiteP3Ap;
    // Invalidated after the copy because the cached matrix and polygons belong to the old points.
    invalider_element();
}

// Bumping f_revision lets a path detect stale polygons; clearing the three flags makes matrice(),
// GetPolygone() and GetPolygone_precis() recompute at their next call.
void t_element_bezier::invalider_element() {
    ++f_revision;
    f_element_calcule_ok = false;
    f_Polygone_ok = false;
    f_Polygone_precis_ok = false;
}

t_vect2 t_element_bezier::get_point_controle(std::int32_t p_indice) const {
    check_index_point(p_indice);
    return f_P[static_cast<std::size_t>(p_indice)];
}

void t_element_bezier::set_point_controle(std::int32_t p_indice, const t_vect2& p_position) {
    check_index_point(p_indice);
    if (f_segment) {
        // On a straight element the handles are derived, so writes to 1 or 2 are dropped without
        // invalidating anything.
        if (p_indice == 1 || p_indice == 2) return;
        f_P[static_cast<std::size_t>(p_indice)] = p_position;
        // Both handles go to the chord's midpoint: P0=(0,0) and P3=(4,2) give P1=P2=(2,1).
        f_P[1] = milieu_2d(f_P[0], f_P[3]);
        f_P[2] = f_P[1];
    } else {
        f_P[static_cast<std::size_t>(p_indice)] = p_position;
    }
    invalider_element();
}

t_vect2 t_element_bezier::get_centre() const {
    // Accumulated in double; the centre is the plain mean of the four control points, not a point
    // of the curve.
    double x = 0.0, y = 0.0;
    for (const t_vect2& p : f_P) {
        x += p[0];
        y += p[1];
    }
    return {F(x / 4.0), F(y / 4.0)};
}

void t_element_bezier::redresse() {
    const double dx = double(f_P[3][0]) - f_P[0][0], dy = double(f_P[3][1]) - f_P[0][1];
    // Handles at the thirds make the parameter uniform along the chord: P0=(0,0), P3=(3,6) give
    // P1=(1,2), P2=(2,4).
    f_P[1] = {F(f_P[0][0] + dx / 3.0), F(f_P[0][1] + dy / 3.0)};
    f_P[2] = {F(f_P[0][0] + 2.0 * dx / 3.0), F(f_P[0][1] + 2.0 * dy / 3.0)};
    invalider_element();
}

void t_element_bezier::SetSegment(bool Value) {
    f_segment = Value;
    // Straightened whichever way the flag goes, so a segment's midpoint handles are replaced by
    // the thirds too.
    redresse();
}

void t_element_bezier::set_precision(std::int32_t p_precision) {
    // Only the polygons depend on the precision, so the power-basis matrix stays valid here.
    f_precision = p_precision;
    ++f_revision;
    f_Polygone_ok = false;
    f_Polygone_precis_ok = false;
}

void t_element_bezier::calculer_matrice() const {
    // Rows give a=-P0+3P1-3P2+P3, b=3P0-6P1+3P2, c=3P1-3P0, d=P0; at t=1 their sum is P3, at t=0
    // only d=P0 remains.
    static constexpr double M[4][4] = {{-1, 3, -3, 1}, {3, -6, 3, 0}, {-3, 3, 0, 0}, {1, 0, 0, 0}};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 2; ++k) {
            double s = 0.0;
            for (int j = 0; j < 4; ++j)
                s += M[r][j] * f_P[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)];
            f_matrice_bezier[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] = F(s);
        }
    // Set once the matrix is filled; only invalider_element clears it again.
    f_element_calcule_ok = true;
}

const t_matrice_bezier& t_element_bezier::matrice() const {
    if (!f_element_calcule_ok) calculer_matrice();
    return f_matrice_bezier;
}

t_vect2 t_element_bezier::coordonnees(float p_param) const {
    const t_matrice_bezier& m = matrice();
    const double t = p_param;
    t_vect2 r;
    for (std::size_t k = 0; k < 2; ++k)
        r[k] = F(((double(m[0][k]) * t + m[1][k]) * t + m[2][k]) * t + m[3][k]);
    return r;
}

std::unique_ptr<t_polygone_2d> t_element_bezier::echantillonner(bool p_twoPointsIfSegment) const {
    auto poly = std::make_unique<t_polygone_2d>();
    // The two-point form serves GetPolygone only; the precise polygon always samples the curve.
    if (p_twoPointsIfSegment && f_segment) {
        poly->Ajouter(f_P[0]);
        poly->Ajouter(f_P[3]);
        return poly;
    }
    if (f_precision >= 0) poly->reserver(f_precision + 1);
    // precision + 1 evenly spaced parameters, ends included: precision 50 gives t = 0, 0.02, ...,
    // 1. A negative precision yields an empty polygon.
    for (std::int32_t k = 0; k <= f_precision; ++k) poly->Ajouter(coordonnees(F(double(k) / f_precision)));
    return poly;
}

const t_polygone_2d& t_element_bezier::GetPolygone() const {
    // Also rebuilt when the pointer is empty, so the returned reference always refers to a polygon
    // owned by the element.
    if (!f_Polygone_ok || !f_Polygone) {
        f_Polygone = echantillonner(true);
        f_Polygone_ok = true;
    }
    return *f_Polygone;
}

const t_polygone_2d& t_element_bezier::GetPolygone_precis() const {
    if (!f_Polygone_precis_ok || !f_Polygone_precis) {
        f_Polygone_precis = echantillonner(false);
        f_Polygone_precis_ok = true;
    }
    return *f_Polygone_precis;
}

float t_element_bezier::temps_correspondant(const t_vect2& p_point) const {
    double best = 1e10;
    std::int32_t kBest = 0;
    for (std::int32_t k = 0; k <= f_precision; ++k) {
        const double d = distance_2d(p_point, coordonnees(F(double(k) / f_precision)));
        // Strict comparison keeps the first of equally near samples.
        if (d < best) {
            best = d;
            kBest = k;
        }
    }
    // With precision 0 or below there is no step to scale kBest by, so the parameter is 0.
    if (f_precision <= 0) return 0.0f;
    return F(double(kBest) / f_precision);
}

float t_element_bezier::temps_correspondant_precis(const t_vect2& p_point) const {
    if (f_precision < 1) return 0.0f;
    t_polygone_2d samples;
    t_liste_reels time;
    samples.reserver(f_precision + 1);
    for (std::int32_t k = 0; k <= f_precision; ++k) {
        const float t = F(double(k) / f_precision);
        samples.Ajouter(coordonnees(t));
        time.Ajouter(t);
    }
    // Index of the first point of the nearest sample chord; an index outside the sample range
    // gives 0.
    const std::int32_t i = samples.trouveIndiceDepSegmentPlusProche(p_point);
    if (i < 0 || i + 1 >= samples.Count()) return 0.0f;
    const t_vect2 A = samples[i], B = samples[i + 1];
    const float tA = time[i], tB = time[i + 1];
    t_vect2 u = vecteur_2d(A, B);
    const float L = normaliser_2d(u);
    if (L == 0.0f) return tA;
    const double s = produit_scalaire_2d(vecteur_2d(A, p_point), u);
    // The projected fraction s/L of the chord is mapped linearly between the two times: tA=0.2,
    // tB=0.22 and s/L=0.5 give 0.21; s beyond the chord extrapolates.
    return F(tA + (double(tB) - tA) * (s / L));
}

void t_element_bezier::inverser() {
    // Swapping ends and handles traverses the same curve backwards, so parameter t becomes 1 - t.
    std::swap(f_P[0], f_P[3]);
    std::swap(f_P[1], f_P[2]);
    // Each end's densities move with that end to its new position, Av with Av and Ap with Ap.
    std::swap(f_DensiteP0Av, f_DensiteP3Av);
    std::swap(f_DensiteP0Ap, f_DensiteP3Ap);
    invalider_element();
}

float t_element_bezier::distanceP(const t_vect2& p_point) const {
    // A straight element is measured against its chord alone.
    if (f_segment) return distance_segment(f_P[0], f_P[3], p_point);
    float best = 1e10f;
    t_vect2 a = coordonnees(0.0f);
    // Always precision_defaut_bezier chords whatever f_precision is, so the distance does not
    // change with the sampling precision.
    for (std::int32_t k = 0; k < precision_defaut_bezier; ++k) {
        const t_vect2 b = coordonnees(F(double(k + 1) / precision_defaut_bezier));
        best = std::fmin(best, distance_segment(a, b, p_point));
        a = b;
    }
    return best;
}

float t_element_bezier::distanceCorde() const {
    return distance_2d(f_P[0], f_P[1]);
}

bool t_element_bezier::estRectiligne() const {
    if (f_segment) return true;
    const t_vect2 u = vecteur_2d(f_P[0], f_P[3]);
    // Cross products of each handle with the unnormalised chord, so the 0.001 tolerance scales
    // with both lengths; a zero-length chord gives 0 and counts as straight.
    return std::fabs(produit_vectoriel_2d(vecteur_2d(f_P[0], f_P[1]), u)) < 0.001f &&
           std::fabs(produit_vectoriel_2d(vecteur_2d(f_P[0], f_P[2]), u)) < 0.001f;
}

bool t_element_bezier::estRectiligneEtHorizontal() const {
    const double dx = double(f_P[3][0]) - f_P[0][0], dy = double(f_P[3][1]) - f_P[0][1];
    // A vertical or null chord counts only when its height is null too, that is when P0 and P3
    // coincide.
    if (std::fabs(dx) < 1e-8) return std::fabs(dy) < 1e-8;
    // Slope test: dx=100 and dy=0.005 give 5e-5, which counts as horizontal.
    return std::fabs(dy / dx) < 1e-4;
}

bool t_element_bezier::IsPoint(float p_seuilCarre) const {
    // Only a straight element can be a point; squared distances avoid a square root, so the
    // threshold is squared as well.
    return f_segment && distance_carre_2d(f_P[0], f_P[3]) < p_seuilCarre;
}

bool t_element_bezier::IsSimilar(const t_element_bezier& p_source, float p_seuilDist) const {
    // Straight and curved elements never match, even on equal points.
    if (f_segment != p_source.f_segment) return false;
    for (std::size_t i = 0; i < 4; ++i)
        if (!egaux_2d(f_P[i], p_source.f_P[i], p_seuilDist)) return false;
    return true;
}

void t_element_bezier::Symetrise(bool p_refIsFirstTangent) {
    if (p_refIsFirstTangent) {
        const t_vect2 c = vecteur_2d(f_P[0], f_P[3]), h = vecteur_2d(f_P[0], f_P[1]);
        // Rotating h by -2 theta, theta being its signed angle from the chord, mirrors it across
        // the chord line; subtracting it from P3 then places the mirrored handle at the other end.
        const float theta = angle_signe_2d(c, h);
        const t_vect2 hp = rotation_2d(h, F(-2.0 * theta));
        // On a straight element set_point_controle ignores index 2 (and index 1 below), so nothing
        // changes.
        set_point_controle(2, vecteur_2d(hp, f_P[3]));
    } else {
        const t_vect2 c = vecteur_2d(f_P[3], f_P[0]), h = vecteur_2d(f_P[3], f_P[2]);
        const float theta = angle_signe_2d(c, h);
        const t_vect2 hp = rotation_2d(h, F(-2.0 * theta));
        set_point_controle(1, vecteur_2d(hp, f_P[0]));
    }
}

void t_element_bezier::ecrire_sur_stream(tv::Stream& p_stream, const t_chaine8&, t_ReelTypeEnum) const {
    // The record is assembled in memory and written in one call; its field order must match
    // Lire_Stream.
    tv::MemoryStream buffer;
    for (const t_vect2& p : f_P) {
        ecrire_reel_stream(buffer, rtExtended, p[0]);
        ecrire_reel_stream(buffer, rtExtended, p[1]);
    }
    ecrire_entier_stream(buffer, f_precision);
    ecrire_booleen_stream(buffer, f_segment);
    // Densities go in P0Av, P0Ap, P3Av, P3Ap order.
    for (float d : {f_DensiteP0Av, f_DensiteP0Ap, f_DensiteP3Av, f_DensiteP3Ap})
        ecrire_reel_stream(buffer, rtExtended, d);
    p_stream.WriteBuffer(buffer.Bytes().data(), buffer.Bytes().size());
}

void t_element_bezier::Lire_Stream(tv::Stream& p_stream, const t_chaine8&, t_ReelTypeEnum) {
    t_4_points P;
    for (t_vect2& p : P) {
        p[0] = lire_reel_stream(p_stream, rtExtended);
        p[1] = lire_reel_stream(p_stream, rtExtended);
    }
    const std::int32_t precision = lire_entier_stream(p_stream);
    // Sampling allocates precision + 1 points: a corrupt count must not reach it.
    if (precision > kMaxReadPrecision) {
        // Position minus 4 points back at the start of the four-byte precision just read, for the
        // error report.
        const auto at = static_cast<std::uint64_t>(p_stream.Position() - 4);
        throw EReadError("Bezier element precision out of range", p_stream.Name(), std::nullopt, at);
    }
    const bool segment = lire_booleen_stream(p_stream);
    float densities[4];
    for (float& d : densities) d = lire_reel_stream(p_stream, rtExtended);
    // Fields are committed only after every read has succeeded, so a throwing stream leaves the
    // element unchanged.
    f_P = P;
    f_precision = precision;
    f_segment = segment;
    f_DensiteP0Av = densities[0];
    f_DensiteP0Ap = densities[1];
    f_DensiteP3Av = densities[2];
    f_DensiteP3Ap = densities[3];
    invalider_element();
}
