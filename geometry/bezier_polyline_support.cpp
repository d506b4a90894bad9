#include "geometry/bezier_polyline_support.h"

#include <cmath>
#include <utility>
#include <vector>

#include "foundation/vector_geometry.h"

namespace tv::bezier_support {

namespace {

constexpr double kCoincident2 = 1e-12;

double Dist2(const t_vect2& a, const t_vect2& b) {
    const double dx = double(a[0]) - b[0], dy = double(a[1]) - b[1];
    return dx * dx + dy * dy;
}

}  // namespace

t_vect2 EndTangent(const t_polygone_2d& p_poly, bool p_debut) {
    if (p_poly.Count() < 2) return {0.0f, 0.0f};
    if (p_debut) return vecteur_2d(p_poly[0], p_poly.PointSuivantNonConfondu(0, false, false));
    const std::int32_t last = p_poly.Count() - 1;
    return vecteur_2d(p_poly[last], p_poly.PointPrecedentNonConfondu(last, false, false));
}

std::int32_t SimplifyDouglasPeucker(const t_polygone_2d& p_source, t_polygone_2d& p_dest,
                                    const t_liste_Boolean* p_forced, float p_seuilDistance) {
    p_dest.vider();
    const std::vector<t_vect2>& P = p_source.points();
    const std::int32_t n = p_source.Count();
    if (n < 3) {
        p_dest.transfererFrom(p_source);
        return 0;
    }
    std::vector<char> garder(static_cast<std::size_t>(n), 0);
    garder.front() = garder.back() = 1;
    if (p_forced) {
        for (std::int32_t i = 1; i < n - 1 && i < p_forced->Count(); ++i)
            if (p_forced->get_valeur(i)) garder[static_cast<std::size_t>(i)] = 1;
    }
    const double seuil2 = double(p_seuilDistance) * p_seuilDistance;
    // Explicit stack of index ranges: long polylines must not exhaust the call stack.
    std::vector<std::pair<std::int32_t, std::int32_t>> pile{{0, n - 1}};
    while (!pile.empty()) {
        const auto [s, e] = pile.back();
        pile.pop_back();
        if (s + 1 >= e) continue;
        const t_vect2 A = P[static_cast<std::size_t>(s)], B = P[static_cast<std::size_t>(e)];
        const double abx = double(B[0]) - A[0], aby = double(B[1]) - A[1];
        const double L2 = abx * abx + aby * aby;
        double dmax = 0.0;
        std::int32_t m = -1;
        for (std::int32_t k = s + 1; k < e; ++k) {
            const t_vect2 Q = P[static_cast<std::size_t>(k)];
            const double t = (double(Q[0]) - A[0]) * abx + (double(Q[1]) - A[1]) * aby;
            double px, py;
            if (t <= 0.0) {
                px = A[0], py = A[1];
            } else if (t > L2) {
                px = B[0], py = B[1];
            } else {
                px = A[0] + t / L2 * abx, py = A[1] + t / L2 * aby;
            }
            const double d2 = (Q[0] - px) * (Q[0] - px) + (Q[1] - py) * (Q[1] - py);
            if (d2 > dmax) {
                dmax = d2;
                m = k;
            }
        }
        if (m >= 0 && dmax > seuil2) {
            garder[static_cast<std::size_t>(m)] = 1;
            pile.push_back({m, e});
            pile.push_back({s, m});
        }
    }
    std::int32_t nb = 0;
    for (std::int32_t i = 0; i < n; ++i)
        if (garder[static_cast<std::size_t>(i)]) {
            p_dest.Ajouter(P[static_cast<std::size_t>(i)]);
            ++nb;
        }
    return nb;
}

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
            if (Dist2(point(q), ref) >= kCoincident2) return q;
        }
        return q;
    };
    while (j + 1 < orig.size()) {
        const auto i = static_cast<std::int32_t>(garde.size());
        const t_vect2 P = point(i);
        const double angle = angle_au_point_2d(point(distinct(i, false)), P, point(distinct(i, true)));
        if (std::fabs(angle) < seuil && Dist2(point(precedent(i)), point(suivant(i))) < d2) {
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
