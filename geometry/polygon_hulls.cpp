// Convex hull of a planar point set by Graham's scan, and the test that every
// inner point of a polyline projects inside its chord.
//
// The pivot is the point of greatest y, the smallest x among ties, so every
// other point lies below it or level on its right; the points are then
// ordered by direction from the pivot with an exact cross-product comparison
// (nearer first on one ray), and the scan drops every point that does not
// turn left, including at the first two hull points. The hull is therefore
// the true convex hull without collinear points, counter-clockwise with y
// up, starting at the pivot and closed with a copy of it.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/single_precision.h"
#include "geometry/polygon_2d.h"

namespace {

double Cross(const t_vect2& O, const t_vect2& a, const t_vect2& b) {
    return (double(a[0]) - O[0]) * (double(b[1]) - O[1]) - (double(a[1]) - O[1]) * (double(b[0]) - O[0]);
}

using tv::dist2;

// Pivot first, then the others by increasing direction angle from it.
void SortAroundPivot(std::vector<t_vect2>& pts) {
    auto pivot = std::min_element(pts.begin(), pts.end(), [](const t_vect2& a, const t_vect2& b) {
        return a[1] > b[1] || (a[1] == b[1] && a[0] < b[0]);
    });
    std::iter_swap(pts.begin(), pivot);
    const t_vect2 O = pts.front();
    std::sort(pts.begin() + 1, pts.end(), [&O](const t_vect2& a, const t_vect2& b) {
        const double c = Cross(O, a, b);
        if (c != 0.0) return c > 0.0;
        return dist2(O, a) < dist2(O, b);
    });
}

}  // namespace

std::unique_ptr<t_polygone_2d> t_polygone_2d::enveloppe_convexe() {
    auto hull = std::make_unique<t_polygone_2d>();
    if (f_points.size() < 2) return hull;
    SortAroundPivot(f_points);
    invalider();
    std::vector<t_vect2> h;
    h.reserve(f_points.size() + 1);
    for (const t_vect2& C : f_points) {
        while (h.size() >= 2 && Cross(h[h.size() - 2], h.back(), C) <= 0.0) h.pop_back();
        h.push_back(C);
    }
    h.push_back(h.front());
    for (const t_vect2& p : h) hull->Ajouter(p);
    return hull;
}

std::unique_ptr<t_polygone_2d> t_polygone_2d::enveloppeGraham() {
    return enveloppe_convexe();
}

std::unique_ptr<t_polygone_2d> t_polygone_2d::enveloppeGraham_mod() {
    return enveloppe_convexe();
}

bool t_polygone_2d::estBijectif() const {
    const std::size_t n = f_points.size();
    if (n < 3) return true;
    const t_vect2 A = f_points.front(), B = f_points.back();
    const double abx = double(B[0]) - A[0], aby = double(B[1]) - A[1];
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const t_vect2& P = f_points[i];
        const double fromA = (double(P[0]) - A[0]) * abx + (double(P[1]) - A[1]) * aby;
        const double fromB = -((double(P[0]) - B[0]) * abx + (double(P[1]) - B[1]) * aby);
        if (fromA < 0.0 || fromB < 0.0) return false;
    }
    return true;
}
