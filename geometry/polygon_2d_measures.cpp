// Data model, caches and whole-polygon measures of t_polygone_2d.
#include <cmath>
#include <typeinfo>

#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_2d_math.h"

namespace {

using tv::poly2d::Distance;
using tv::poly2d::F;

// Area centroid of the fan of signed triangles (origin, Pi, Pi+1).
t_vect2 area_centroid(const std::vector<t_vect2>& p) {
    // Empty gives the origin, one point gives itself, two points give their midpoint; three or
    // more take the fan sum below.
    const std::size_t n = p.size();
    if (n == 0) return {0.0f, 0.0f};
    if (n == 1) return p[0];
    if (n == 2)
        return {F((static_cast<double>(p[0][0]) + p[1][0]) / 2),
                F((static_cast<double>(p[0][1]) + p[1][1]) / 2)};
    // The running sums are rounded to float after each triangle. For the closed unit square
    // (0,0),(1,0),(1,1),(0,1),(0,0), the triangles give areas 0, 0.5, 0.5, 0, gx = gy = 0.5 and
    // area = 1, so the centroid is (0.5, 0.5).
    float gx = 0.0f, gy = 0.0f, area = 0.0f;
    // Only consecutive pairs are taken, with no edge from the last point back to the first, so the
    // ring must repeat its first point to be closed.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double a =
            (static_cast<double>(p[i][0]) * p[i + 1][1] - static_cast<double>(p[i + 1][0]) * p[i][1]) / 2;
        // A triangle with one corner at the origin has its centroid at (Pi + Pi+1) / 3, which is
        // 2/3 of the edge's midpoint.
        const double cx = 0.6666667f * ((static_cast<double>(p[i][0]) + p[i + 1][0]) / 2);
        const double cy = 0.6666667f * ((static_cast<double>(p[i][1]) + p[i + 1][1]) / 2);
        gx = F(gx + a * cx);
        gy = F(gy + a * cy);
        area = F(area + a);
    }
    // A fan of near-zero total area, such as collinear points, gives the first point instead of a
    // division by almost nothing.
    if (std::fabs(area) > 1e-20)
        return {F(static_cast<double>(gx) / area), F(static_cast<double>(gy) / area)};
    return p[0];
}

// Polar angle in (-pi, pi].
double SignedPolarAngle(double dx, double dy) {
    const double a = std::atan2(dy, dx);
    // atan2 can return -pi, for example for (-1, -0); that value is folded to pi so the range
    // stays (-pi, pi].
    return a <= -tv::geom::kPi ? tv::geom::kPi : a;
}

}  // namespace

// The cumulative lengths are copied deeply, so the copy and the source never share that list.
t_polygone_2d::t_polygone_2d(const t_polygone_2d& p_source)
    : t_liste_vect2(p_source), f_critereTri(p_source.f_critereTri) {
    if (p_source.f_longueursDevAuxPoints)
        f_longueursDevAuxPoints = std::make_unique<t_liste_reels>(*p_source.f_longueursDevAuxPoints);
}

t_polygone_2d::Mesures& t_polygone_2d::mesures() const {
    // The measures block is allocated on first use, so a polygon that is never measured carries
    // none.
    if (!f_mesures) f_mesures = std::make_unique<Mesures>();
    return *f_mesures;
}

void t_polygone_2d::invalider() {
    t_liste_vect2::invalider();
    // The block stays for the next measures; only its values are dropped.
    if (f_mesures) *f_mesures = Mesures{};
    f_cadre_ok = false;
    // Dropping the cumulative lengths sends longueur_dev and longueur_segment back to the points.
    f_longueursDevAuxPoints.reset();
}

void t_polygone_2d::vider() {
    invalider();
    t_liste_vect2::vider();
}

void t_polygone_2d::transfererFrom(const t_liste_vect2& p_source) {
    // Without this early return, clearing f_points would also empty the source.
    if (&p_source == this) return;
    // A study copies four polygons per tool: the usual source, a polygon
    // itself, is recognised without the general cast.
    const auto* source = typeid(p_source) == typeid(t_polygone_2d)
                             ? static_cast<const t_polygone_2d*>(&p_source)
                             : dynamic_cast<const t_polygone_2d*>(&p_source);
    // The direct copy is only taken when the target is exactly t_polygone_2d; a derived target
    // goes through the base class transfer.
    if (source != nullptr && typeid(*this) == typeid(t_polygone_2d)) {
        // Emptying through vider would only drop, point by point, caches
        // that are all set from the source below: the points are replaced
        // directly, leaving the list as vider and the copy would.
        f_points.clear();
        f_points.reserve(source->f_points.size());
        f_points.insert(f_points.end(), source->f_points.begin(), source->f_points.end());
    } else {
        t_liste_vect2::transfererFrom(p_source);
    }
    // A source that is not a polygon has no caches to take over.
    if (source == nullptr) return;
    if (source->f_mesures)
        mesures() = *source->f_mesures;
    else if (f_mesures)
        *f_mesures = Mesures{};
    f_cadre = source->f_cadre;
    f_cadre_ok = source->f_cadre_ok;
    f_critereTri = source->f_critereTri;
    // The target's list is dropped first, so a source without cumulative lengths leaves the target
    // without any.
    f_longueursDevAuxPoints.reset();
    if (source->f_longueursDevAuxPoints)
        f_longueursDevAuxPoints = std::make_unique<t_liste_reels>(*source->f_longueursDevAuxPoints);
}

float t_polygone_2d::surface() const {
    Mesures& m = mesures();
    if (!m.f_surface_ok) {
        float s = 0.0f;
        // The shoelace sum runs over consecutive pairs only, without wrapping to the first point,
        // and its absolute value hides the orientation. For the closed unit square the sum is 2,
        // so the area is 1.
        for (std::size_t i = 0; i + 1 < f_points.size(); ++i) {
            const t_vect2& a = f_points[i];
            const t_vect2& b = f_points[i + 1];
            s = F(s + (static_cast<double>(a[0]) * b[1] - static_cast<double>(b[0]) * a[1]));
        }
        m.f_surface = F(std::fabs(static_cast<double>(s) / 2));
        m.f_surface_ok = true;
    }
    return m.f_surface;
}

float t_polygone_2d::integrale() const {
    Mesures& m = mesures();
    if (!m.f_integrale_ok) {
        float s = 0.0f;
        for (std::size_t i = 0; i + 1 < f_points.size(); ++i) {
            const t_vect2& a = f_points[i];
            const t_vect2& b = f_points[i + 1];
            // The trapezoid sum gives the area between the polyline and the x axis. For
            // (0,1),(2,1) it is (2 - 0)(1 + 1) / 2 = 2.
            s = F(s + (static_cast<double>(b[0]) - a[0]) * (static_cast<double>(a[1]) + b[1]));
        }
        m.f_integrale = F(std::fabs(static_cast<double>(s) / 2));
        m.f_integrale_ok = true;
    }
    return m.f_integrale;
}

t_vect2 t_polygone_2d::barycentre_des_points(const std::vector<t_vect2>& p_points) const {
    return area_centroid(p_points);
}

t_vect2 t_polygone_2d::BaryCentre() const {
    Mesures& m = mesures();
    if (!m.f_Barycentre_ok) {
        m.f_Barycentre = barycentre_des_points(f_points);
        m.f_Barycentre_ok = true;
    }
    return m.f_Barycentre;
}

t_vect2 t_polygone_2d::BaryIntegrale() const {
    Mesures& m = mesures();
    if (!m.f_BaryIntegrale_ok) {
        // The polyline closed back along the x axis.
        std::vector<t_vect2> closed(f_points);
        closed.reserve(2 * f_points.size());
        // The x-axis projections are appended from the last point to the first, so the region
        // closes back along the axis. The form i-- > 0 visits index 0 without unsigned
        // wrap-around.
        for (std::size_t i = f_points.size(); i-- > 0;) closed.push_back({f_points[i][0], 0.0f});
        m.f_BaryIntegrale = barycentre_des_points(closed);
        m.f_BaryIntegrale_ok = true;
    }
    return m.f_BaryIntegrale;
}

// BaryPoints is the plain mean of the points; it is not cached.
t_vect2 t_polygone_2d::BaryPoints() const {
    if (f_points.empty()) return {0.0f, 0.0f};
    double sx = 0.0, sy = 0.0;
    for (const t_vect2& p : f_points) {
        sx += p[0];
        sy += p[1];
    }
    const double n = static_cast<double>(f_points.size());
    return {F(sx / n), F(sy / n)};
}

t_vect2 t_polygone_2d::CentreInterieur() const {
    Mesures& m = mesures();
    if (!m.f_centreInterieur_ok) {
        m.f_centreInterieur = calculer_centre_interieur();
        m.f_centreInterieur_ok = true;
    }
    return m.f_centreInterieur;
}

t_cadre t_polygone_2d::cadre(bool p_recalc) const {
    // p_recalc forces a rebuild even when the cached frame is marked valid.
    if (p_recalc || !f_cadre_ok) {
        t_cadre c{};
        // An empty polygon keeps the value-initialised frame.
        if (!f_points.empty()) {
            c.minX = c.MaxX = f_points[0][0];
            c.minY = c.MaxY = f_points[0][1];
            for (const t_vect2& p : f_points) {
                if (p[0] < c.minX) c.minX = p[0];
                if (p[0] > c.MaxX) c.MaxX = p[0];
                if (p[1] < c.minY) c.minY = p[1];
                if (p[1] > c.MaxY) c.MaxY = p[1];
            }
        }
        c.largeur = c.MaxX - c.minX;
        c.hauteur = c.MaxY - c.minY;
        f_cadre = c;
        f_cadre_ok = true;
    }
    return f_cadre;
}

float t_polygone_2d::longueur_corde() const {
    if (f_points.empty()) return 0.0f;
    return F(Distance(f_points.front(), f_points.back()));
}

float t_polygone_2d::longueur_dev() const {
    if (f_longueursDevAuxPoints) {
        // The last cumulative entry is the total length.
        if (f_points.empty() || f_longueursDevAuxPoints->IsEmpty()) return 0.0f;
        return f_longueursDevAuxPoints->At(f_longueursDevAuxPoints->Count() - 1);
    }
    float s = 0.0f;
    for (std::size_t i = 0; i + 1 < f_points.size(); ++i) s = F(s + Distance(f_points[i], f_points[i + 1]));
    return s;
}

float t_polygone_2d::longueur_segment(std::int32_t p_i) const {
    const auto i = static_cast<std::size_t>(p_i);
    // The cumulative list is used only when it has one entry per point. p_i must lie between 0 and
    // Count() - 2, because entry p_i + 1, or point i + 1, is read.
    if (f_longueursDevAuxPoints && f_longueursDevAuxPoints->Count() == Count())
        return F(static_cast<double>(f_longueursDevAuxPoints->At(p_i + 1)) -
                 f_longueursDevAuxPoints->At(p_i));
    return F(Distance(f_points[i], f_points[i + 1]));
}

float t_polygone_2d::longueur_dev_entre(std::int32_t p_idStart, std::int32_t p_idEnd) const {
    verifier_indice(p_idStart);
    verifier_indice(p_idEnd);
    if (p_idStart == p_idEnd) return 0.0f;
    const std::int32_t n = Count();
    float s = 0.0f;
    // The walk wraps from the last index to 0. With 5 points, start 3 and end 1, it sums the
    // segments 3→4, 4→0 and 0→1.
    for (std::int32_t i = p_idStart; i != p_idEnd;) {
        const std::int32_t j = i + 1 > n - 1 ? 0 : i + 1;
        s = F(s + Distance(f_points[static_cast<std::size_t>(i)], f_points[static_cast<std::size_t>(j)]));
        i = j;
    }
    return s;
}

float t_polygone_2d::longueurMinSegmentsAdjacentsNonNuls(std::int32_t p_indicePoint) const {
    verifier_indice(p_indicePoint);
    const t_vect2& p = f_points[static_cast<std::size_t>(p_indicePoint)];
    const double before = Distance(p, PointPrecedentNonConfondu(p_indicePoint, true, true));
    const double after = Distance(p, PointSuivantNonConfondu(p_indicePoint, true, true));
    return F(std::fmin(before, after));
}

// An existing list is emptied and reused. Entry i holds the length from point 0 to point i; for
// (0,0),(3,4),(3,5) the entries are 0, 5, 6.
void t_polygone_2d::CalculerLongueursDevAuxPoints() {
    if (f_longueursDevAuxPoints)
        f_longueursDevAuxPoints->vider();
    else
        f_longueursDevAuxPoints = std::make_unique<t_liste_reels>();
    if (f_points.empty()) return;
    f_longueursDevAuxPoints->Reserve(Count());
    float s = 0.0f;
    f_longueursDevAuxPoints->Ajouter(s);
    for (std::size_t i = 1; i < f_points.size(); ++i) {
        s = F(s + Distance(f_points[i - 1], f_points[i]));
        f_longueursDevAuxPoints->Ajouter(s);
    }
}

void t_polygone_2d::ViderLongueursDevAuxPoints() {
    f_longueursDevAuxPoints.reset();
}

t_vect2 t_polygone_2d::DirectionPrincipale(const t_vect2& p_PtRef) const {
    const std::size_t n = f_points.size();
    // With no points the direction defaults to the x axis.
    if (n == 0) return {1.0f, 0.0f};
    double theta = 0.0;
    // With one or two points, the direction runs from p_PtRef to the first point; with three, it
    // follows the first segment.
    if (n <= 2) {
        theta = SignedPolarAngle(static_cast<double>(f_points[0][0]) - p_PtRef[0],
                                 static_cast<double>(f_points[0][1]) - p_PtRef[1]);
    } else if (n == 3) {
        theta = SignedPolarAngle(static_cast<double>(f_points[1][0]) - f_points[0][0],
                                 static_cast<double>(f_points[1][1]) - f_points[0][1]);
    } else {
        // Otherwise theta is a running mean of the angles from p_PtRef to each triangle's
        // centroid, weighted by the triangle's area.
        double weight = 0.0;
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const t_vect2& a = f_points[i];
            const t_vect2& b = f_points[i + 1];
            const double cx = (static_cast<double>(p_PtRef[0]) + a[0] + b[0]) / 3;
            const double cy = (static_cast<double>(p_PtRef[1]) + a[1] + b[1]) / 3;
            // Heron's formula from the three sides.
            const double l1 = Distance(p_PtRef, a), l2 = Distance(a, b), l3 = Distance(b, p_PtRef);
            const double sp = (l1 + l2 + l3) / 2;
            const double product = sp * (sp - l1) * (sp - l2) * (sp - l3);
            const double area = product > 0.0 ? std::sqrt(product) : 0.0;
            // phi is folded to within pi/2 of the current theta, because a direction and its
            // opposite describe the same axis; averaging them unfolded would cancel out.
            double phi = SignedPolarAngle(cx - p_PtRef[0], cy - p_PtRef[1]);
            while (phi - theta > tv::geom::kPi / 2) phi -= tv::geom::kPi;
            while (phi - theta < -tv::geom::kPi / 2) phi += tv::geom::kPi;
            // Triangles of almost no area are skipped, so that a first weight of zero is never
            // divided by.
            if (area > 1e-8) {
                theta = (theta * weight + phi * area) / (weight + area);
                weight += area;
            }
        }
    }
    return {F(std::cos(theta)), F(std::sin(theta))};
}

t_vect2 t_polygone_2d::CalcAndReturnBaryPolyline() const {
    if (f_points.empty()) return {0.0f, 0.0f};
    if (f_points.size() == 1) return f_points[0];
    double sx = 0.0, sy = 0.0, total = 0.0;
    for (std::size_t i = 0; i + 1 < f_points.size(); ++i) {
        // Each segment's midpoint is weighted by the segment's length.
        const double l = Distance(f_points[i], f_points[i + 1]);
        sx += (static_cast<double>(f_points[i][0]) + f_points[i + 1][0]) / 2 * l;
        sy += (static_cast<double>(f_points[i][1]) + f_points[i + 1][1]) / 2 * l;
        total += l;
    }
    // When every segment has zero length, the result is the origin rather than a division by zero.
    if (total == 0.0) return {0.0f, 0.0f};
    return {F(sx / total), F(sy / total)};
}

t_vect2 t_polygone_2d::CalcAndReturnDirMoyennePolyline() const {
    if (f_points.size() < 2) return {0.0f, 0.0f};
    double total = 0.0;
    // Dividing the chord by the path length gives a unit vector only for a straight polyline. For
    // (0,0),(3,4),(6,0) the total is 10 and the result is (0.6, 0).
    for (std::size_t i = 0; i + 1 < f_points.size(); ++i) total += Distance(f_points[i], f_points[i + 1]);
    if (total == 0.0) return {0.0f, 0.0f};
    // The sum of the segment vectors is the chord.
    return {F((static_cast<double>(f_points.back()[0]) - f_points.front()[0]) / total),
            F((static_cast<double>(f_points.back()[1]) - f_points.front()[1]) / total)};
}
