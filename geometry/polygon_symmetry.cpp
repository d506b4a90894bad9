// Symmetry of planar polygons: about the x axis, of a non-dimensional
// profile about the middle of its chord, mirroring about any axis, and the
// turning sense.

#include <cmath>
#include <vector>

#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d.h"

namespace {

// A square tolerance: each coordinate must differ by strictly less than p_seuil.
bool Within(const t_vect2& a, const t_vect2& b, float p_seuil) {
    return std::fabs(a[0] - b[0]) < p_seuil && std::fabs(a[1] - b[1]) < p_seuil;
}

}  // namespace

// Pairs each point with its mirror (x, -y), so for example (0,1) pairs with (0,-1) and (2,0) is
// its own. An empty polygon counts as symmetric. The cost is quadratic in the point count.
bool t_polygone_2d::CheckSymetrieAxeX(float p_seuil) const {
    // Every point must find its own mirror partner in the pool; a point on
    // the axis may be its own.
    std::vector<std::int32_t> pool(f_points.size());
    for (std::size_t i = 0; i < pool.size(); ++i) pool[i] = std::int32_t(i);
    while (!pool.empty()) {
        const t_vect2 p = f_points[std::size_t(pool.front())];
        const t_vect2 mirror{p[0], -p[1]};
        std::size_t match = pool.size();
        for (std::size_t m = 0; m < pool.size(); ++m)
            if (Within(f_points[std::size_t(pool[m])], mirror, p_seuil)) {
                match = m;
                break;
            }
        if (match == pool.size()) return false;
        // The match is erased before the front, so when match is above 0 the front still sits at
        // index 0.
        pool.erase(pool.begin() + std::ptrdiff_t(match));
        if (match != 0) pool.erase(pool.begin());
    }
    return true;
}

bool t_polygone_2d::CheckSymetrieAxeXAutrePoly(const t_polygone_2d& p_poly, float p_seuil) const {
    if (Count() != p_poly.Count()) return false;
    for (std::size_t i = 0; i < f_points.size(); ++i)
        if (!Within({f_points[i][0], -f_points[i][1]}, p_poly.f_points[i], p_seuil)) return false;
    return true;
}

// Cuts the outline at its two extreme crossings of the x axis and keeps the half reached by
// leaving the first crossing upward. That half is closed with its mirror image. It fails only when
// the axis does not cross the outline exactly twice.
bool t_polygone_2d::SymetriseAxeX(float p_seuil) {
    t_intersection_poly_2d cut;
    IntersectionsExtremesAvecDroite({0.0f, 0.0f}, {1.0f, 0.0f}, cut);
    if (cut.nb != 2) return false;
    // Crossings are snapped onto y = 0 so that they mirror onto themselves.
    const t_vect2 X[2] = {{cut.Pt1[0], 0.0f}, {cut.Pt2[0], 0.0f}};
    for (const t_vect2& x : X) {
        // Insert the crossing on its segment, then clear the points around it.
        std::int32_t inserted = trouveIndiceDepSegmentPlusProche(x) + 1;
        std::vector<t_vect2> pts;
        pts.reserve(f_points.size() + 1);
        // Runs to Count() inclusive so the crossing can go after the last point.
        for (std::int32_t i = 0; i <= Count(); ++i) {
            if (i == inserted) pts.push_back(x);
            if (i < Count()) pts.push_back(f_points[std::size_t(i)]);
        }
        std::vector<t_vect2> kept;
        kept.reserve(pts.size());
        std::int32_t newIndex = -1;
        for (std::int32_t i = 0; i < std::int32_t(pts.size()); ++i) {
            // Original points within p_seuil of the crossing are dropped; the inserted point is
            // kept.
            if (i != inserted && Within(pts[std::size_t(i)], x, p_seuil)) continue;
            if (i == inserted) newIndex = std::int32_t(kept.size());
            kept.push_back(pts[std::size_t(i)]);
        }
        inserted = newIndex;
        f_points = std::move(kept);
        invalider();
    }
    // Start at the first crossing, leaving it upwards.
    StartPolyFermeAtIndice(trouveIndicePointPlusProche(X[0]));
    if (Count() > 1 && f_points[1][1] < 0.0f) inverser();
    const std::int32_t end = trouveIndicePointPlusProche(X[1]);
    // Keeps the points from the first crossing through the one nearest the second.
    f_points.resize(std::size_t(end + 1));
    invalider();
    retirer_doublons_consecutif(2.0f * p_seuil, false, false);
    if (Count() == 0) return true;
    // Ends are set exactly on the crossings after duplicate removal may have shifted them.
    f_points.front() = X[0];
    f_points.back() = X[1];
    const std::int32_t n = Count();
    f_points.reserve(std::size_t(2 * n));
    // Mirrors the points n-2 down to 0, so the far crossing is not repeated; A,B,C,D becomes
    // A,B,C,D,C',B',A', with A' equal to A.
    for (std::int32_t i = n - 2; i >= 0; --i)
        f_points.push_back({f_points[std::size_t(i)][0], -f_points[std::size_t(i)][1]});
    invalider();
    return true;
}

// Maps onto the chord Deb->Fin scaled to unit length: Deb goes to (0,0) and Fin to (1,0). With Deb
// (0,0), Fin (2,0), the point (1,1) maps to (0.5, 0.5). A chord shorter than 1e-8 gives (0,0).
t_vect2 t_polygone_2d::PosAdim(std::int32_t p_indice, const t_vect2& p_Deb, const t_vect2& p_Fin) const {
    verifier_indice(p_indice);
    const double cx = double(p_Fin[0]) - p_Deb[0], cy = double(p_Fin[1]) - p_Deb[1];
    const double L = std::sqrt(cx * cx + cy * cy);
    if (Count() <= 1 || !(L > 1e-8)) return {0.0f, 0.0f};
    const double ux = cx / L, uy = cy / L;
    const double vx = double(f_points[std::size_t(p_indice)][0]) - p_Deb[0];
    const double vy = double(f_points[std::size_t(p_indice)][1]) - p_Deb[1];
    return {float((ux * vx + uy * vy) / L), float((ux * vy - uy * vx) / L)};
}

// Applies the same mapping with the polygon's first and last points as the chord. If they
// coincide, interior points spread evenly along x at i/(n-1).
void t_polygone_2d::SetAdim() {
    const std::int32_t n = Count();
    if (n == 0) return;
    if (n == 1) {
        f_points[0] = {0.0f, 0.0f};
        invalider();
        return;
    }
    const t_vect2 F = f_points.front(), E = f_points.back();
    const double cx = double(E[0]) - F[0], cy = double(E[1]) - F[1];
    const double L = std::sqrt(cx * cx + cy * cy);
    for (std::int32_t i = 1; i < n - 1; ++i) {
        t_vect2& p = f_points[std::size_t(i)];
        if (L > 1e-8) {
            const double ux = cx / L, uy = cy / L;
            const double vx = double(p[0]) - F[0], vy = double(p[1]) - F[1];
            p = {float((ux * vx + uy * vy) / L), float((ux * vy - uy * vx) / L)};
        } else {
            p = {float(double(i) / double(n - 1)), 0.0f};
        }
    }
    f_points.front() = {0.0f, 0.0f};
    f_points.back() = {1.0f, 0.0f};
    invalider();
}

// Point i must mirror point n-1-i about x = 0.5 with equal y; an empty polygon passes.
bool t_polygone_2d::checkSymetryPolyAdim(float p_eps) const {
    const std::int32_t n = Count();
    for (std::int32_t i = 0; i <= (n + 1) / 2 - 1; ++i) {
        const t_vect2& a = f_points[std::size_t(i)];
        const t_vect2& b = f_points[std::size_t(n - 1 - i)];
        if (std::fabs(a[0] - (1.0f - b[0])) > p_eps || std::fabs(a[1] - b[1]) > p_eps) return false;
    }
    // For odd counts, the middle point must also lie near x = 0.5.
    if (n % 2 == 1 && std::fabs(f_points[std::size_t((n - 1) / 2)][0] - 0.5f) > p_eps) return false;
    return true;
}

// Keeps the points with x at most 0.5 in order, then appends their mirrors about x = 0.5 in
// reverse. For example, (0,0), (0.25,0.1), (0.5,0.2) gains (0.75,0.1) and (1,0).
void t_polygone_2d::SymetrisePolyAdim() {
    std::vector<t_vect2> half;
    half.reserve(f_points.size());
    for (const t_vect2& p : f_points)
        if (!(p[0] > 0.5f)) half.push_back(p);
    std::vector<t_vect2> out = half;
    // A last kept point on the axis is its own mirror and occurs once.
    std::int32_t from = std::int32_t(half.size()) - 1;
    if (from >= 0 && std::fabs(half.back()[0] - 0.5f) < 1e-5f) --from;
    for (std::int32_t i = from; i >= 0; --i)
        out.push_back({1.0f - half[std::size_t(i)][0], half[std::size_t(i)][1]});
    f_points = std::move(out);
    invalider();
}

// Keeps each point's component along the axis and negates the component across it. The sign of the
// perpendicular cancels out, and the axis must be unit length.
void t_polygone_2d::symetrieAxe(const t_vect2& p_PtAxe, const t_vect2& p_axeNorme) {
    const t_vect2 n = perpendiculaire_2d(p_axeNorme, true);
    for (t_vect2& p : f_points) {
        const double dx = double(p[0]) - p_PtAxe[0], dy = double(p[1]) - p_PtAxe[1];
        const double along = dx * p_axeNorme[0] + dy * p_axeNorme[1];
        const double across = dx * n[0] + dy * n[1];
        p = {float(p_PtAxe[0] + along * p_axeNorme[0] - across * n[0]),
             float(p_PtAxe[1] + along * p_axeNorme[1] - across * n[1])};
    }
    invalider();
}

// Reverses the point order only when the current sense differs from the one requested.
void t_polygone_2d::SetSensRotation(bool p_sensTrigo) {
    if (SensRotationIsTrigo() != p_sensTrigo) inverser();
}
