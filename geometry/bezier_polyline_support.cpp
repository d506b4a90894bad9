#include "geometry/bezier_polyline_support.h"

#include <cmath>
#include <vector>

#include "foundation/single_precision.h"
#include "foundation/vector_geometry.h"

namespace tv::bezier_support {

namespace {

constexpr double kCoincident2 = 1e-12;

using tv::dist2;

}  // namespace

void RemoveFlatVertices(t_polygone_2d& p_poly, float p_seuilDegres) {
    const std::int32_t n = p_poly.Count();
    const double seuil = double(p_seuilDegres) / 180.0 * geom::kPi;
    if (n < 3 || !(seuil > 1e-6)) return;
    const t_cadre c = p_poly.cadre(true);
    const double d2 = (double(c.hauteur) * c.hauteur + double(c.largeur) * c.largeur) / 2500.0;
    const bool ferme = p_poly.IsFerme(1e-8f);
    const std::vector<t_vect2> orig = p_poly.points();

    // The polygon being thinned is the kept points followed by the points not
    // yet examined; vertex i is the first of those.
    std::vector<t_vect2> garde;
    garde.reserve(orig.size());
    garde.push_back(orig[0]);
    std::size_t j = 1;
    auto taille = [&] { return static_cast<std::int32_t>(garde.size() + (orig.size() - j)); };
    auto point = [&](std::int32_t k) {
        const auto uk = static_cast<std::size_t>(k);
        return uk < garde.size() ? garde[uk] : orig[j + uk - garde.size()];
    };
    // Neighbours with the end skipped when closed and wrapping (as the polygon's walk).
    auto suivant = [&](std::int32_t k) {
        const std::int32_t dernier = ferme ? taille() - 2 : taille() - 1;
        return k < dernier ? k + 1 : 0;
    };
    auto precedent = [&](std::int32_t k) {
        if (k > 0) return k - 1;
        const std::int32_t dernier = ferme ? taille() - 2 : taille() - 1;
        return dernier < 0 ? 0 : dernier;
    };
    auto distinct = [&](std::int32_t k, bool avant) {
        const t_vect2 ref = point(k);
        std::int32_t q = k;
        for (std::int32_t pas = 0; pas < taille(); ++pas) {
            const std::int32_t r = avant ? suivant(q) : precedent(q);
            if (r == q) return q;
            q = r;
            if (dist2(point(q), ref) >= kCoincident2) return q;
        }
        return q;
    };
    while (j + 1 < orig.size()) {
        const auto i = static_cast<std::int32_t>(garde.size());
        const t_vect2 P = point(i);
        const double angle = angle_au_point_2d(point(distinct(i, false)), P, point(distinct(i, true)));
        if (std::fabs(angle) < seuil && dist2(point(precedent(i)), point(suivant(i))) < d2) {
            ++j;  // vertex i removed; its successor becomes vertex i
        } else {
            garde.push_back(P);
            ++j;
        }
    }
    garde.push_back(orig.back());
    if (garde.size() == orig.size()) return;
    t_polygone_2d resultat;
    resultat.reserver(static_cast<std::int32_t>(garde.size()));
    for (const t_vect2& v : garde) resultat.Ajouter(v);
    p_poly.transfererFrom(resultat);
    p_poly.invalider();
}

}  // namespace tv::bezier_support
