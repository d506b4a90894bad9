// The thick outline of an open t_polygone_2d: the polyline offset by a
// distance on both sides along its local normals, closed round its ends.
#include <memory>
#include <vector>

#include "geometry/polygon_2d.h"
#include "geometry/polygon_2d_math.h"

using namespace tv::poly2d;

namespace {

std::unique_ptr<t_polygone_2d> ThickOutline(const t_polygone_2d& p, double h) {
    auto result = std::make_unique<t_polygone_2d>();
    const std::int32_t n = p.Count();
    if (n == 0) return result;
    std::vector<t_vect2> gauche(static_cast<std::size_t>(n)), line(gauche.size());
    for (std::int32_t i = 0; i < n; ++i) {
        const D2 N = unit(d2(p.GetPerpLocale(i, false, false)));
        gauche[i] = f2(d2(p[i]) + N * h);
        line[i] = f2(d2(p[i]) - N * h);
    }
    result->reserver(2 * n + 3);
    result->Ajouter(p[0]);
    for (const t_vect2& v : gauche) result->Ajouter(v);
    result->Ajouter(p[n - 1]);
    for (auto it = line.rbegin(); it != line.rend(); ++it) result->Ajouter(*it);
    result->Ajouter(p[0]);
    return result;
}

}  // namespace

std::unique_ptr<t_polygone_2d> t_polygone_2d::CalcContourPolyOuvertAvecEpaisseur(float p_epaisseur) const {
    return ThickOutline(*this, p_epaisseur / 2.0);
}

std::unique_ptr<t_polygone_2d> t_polygone_2d::GrowApprox(float p_dist) const {
    return ThickOutline(*this, p_dist);
}
