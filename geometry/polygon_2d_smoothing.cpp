// Smoothing of a t_polygone_2d through a smoothing polar spline.
#include <cstddef>
#include <vector>

#include "foundation/intersections.h"
#include "foundation/liste_vect2.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_2d_math.h"
#include "geometry/spline_polar.h"

using tv::poly2d::F;

namespace {

constexpr int kPointsDePart = 11;  // points added beyond each end
constexpr int kSamples = 100;      // sample intervals of the spline

}  // namespace

void t_polygone_2d::Lisser(float p_coefSplineLissage, bool p_extremitesFixes,
                           bool p_projectionSelonVerticaleSiPolyAdimHoriz) {
    const std::size_t n = f_points.size();
    if (n < 5) return;
    // The spline is fitted on a copy lengthened along both end segments, so
    // that the ends are smoothed like the middle.
    t_liste_vect2 stretched;
    stretched.reserver(static_cast<std::int32_t>(n) + 2 * kPointsDePart);
    const auto extended = [](const t_vect2& bout, const t_vect2& neighbour, int k) {
        const double f = k / 8.0;
        return t_vect2{F(bout[0] + f * (static_cast<double>(bout[0]) - neighbour[0])),
                       F(bout[1] + f * (static_cast<double>(bout[1]) - neighbour[1]))};
    };
    for (int k = kPointsDePart; k >= 1; --k) stretched.Ajouter(extended(f_points[0], f_points[1], k));
    for (const t_vect2& p : f_points) stretched.Ajouter(p);
    for (int k = 1; k <= kPointsDePart; ++k) stretched.Ajouter(extended(f_points[n - 1], f_points[n - 2], k));

    T_Spolaire spline;
    spline.RemplirAvec(stretched);
    spline.SetRhoSpline(p_coefSplineLissage);
    t_liste_vect2 samples;
    for (int k = 0; k <= kSamples; ++k)
        samples.Ajouter(spline.SplinePoint_a(F(static_cast<double>(k) / kSamples)));
    const std::vector<t_vect2>& e = samples.points();

    const std::size_t from = p_extremitesFixes ? 1 : 0;
    const std::size_t end = p_extremitesFixes ? n - 1 : n;
    for (std::size_t i = from; i < end; ++i) {
        const t_vect2 P = f_points[i];
        if (!p_projectionSelonVerticaleSiPolyAdimHoriz) {
            f_points[i] = samples.CoordPointLePlusProcheProjete(P);
            continue;
        }
        // A non-dimensional polyline along x moves only vertically.
        std::size_t s = 0;
        while (s < e.size() && !(e[s][0] > P[0])) ++s;
        if (s == e.size()) continue;
        const std::size_t a = s == 0 ? 0 : s - 1, b = s == 0 ? 1 : s;
        t_vect2 I{};
        if (intersection_droites_2d(P, {P[0], F(static_cast<double>(P[1]) + 1.0)}, e[a], e[b], I))
            f_points[i] = I;
    }
    invalider();
}

void t_polygone_2d::LisserMethode2(float /*p_coefLissage*/, bool /*p_extremitesFixes*/) {}
