// Chaining polylines end to end, stretching an open polyline onto two end
// points, and finding the polygon of a list that holds a point. The points
// are always copied from the added polyline, which stays with its owner.

#include <cmath>
#include <vector>

#include "foundation/boolean_list.h"
#include "foundation/single_precision.h"
#include "foundation/vector_geometry.h"
#include "geometry/cadre_operations.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_lists.h"

namespace {

using tv::dist2;

double Span2(const std::vector<t_vect2>& pts) {
    return pts.empty() ? 0.0 : dist2(pts.front(), pts.back());
}

}  // namespace

bool t_polygone_2d::AjouterPolySiJointif(const t_polygone_2d& p_polyToAdd) {
    const std::vector<t_vect2> add = p_polyToAdd.points();  // a copy: p_polyToAdd may be this polygon
    if (add.empty()) return true;
    if (f_points.empty()) {
        f_points = add;
        invalider();
        return true;
    }
    // A squared tolerance: one ten-thousandth of the larger end-to-end span.
    const double tol = std::fmax(Span2(f_points), Span2(add)) / 1e8;
    const std::size_t n = add.size();
    std::vector<t_vect2> out;
    out.reserve(f_points.size() + n);
    if (dist2(add.front(), f_points.front()) < tol) {
        for (std::size_t k = n; k-- > 1;) out.push_back(add[k]);
        out.insert(out.end(), f_points.begin(), f_points.end());
    } else if (dist2(add.back(), f_points.front()) < tol) {
        out.assign(add.begin(), add.end() - 1);
        out.insert(out.end(), f_points.begin(), f_points.end());
    } else if (dist2(add.front(), f_points.back()) < tol) {
        out = f_points;
        out.insert(out.end(), add.begin() + 1, add.end());
    } else if (dist2(add.back(), f_points.back()) < tol) {
        out = f_points;
        for (std::size_t k = n - 1; k-- > 0;) out.push_back(add[k]);
    } else {
        return false;
    }
    f_points = std::move(out);
    invalider();
    return true;
}

bool t_polygone_2d::AjouterPoly(const t_polygone_2d& p_polyToAdd, bool p_ajouterDebut, bool p_ajouterFin,
                                bool p_sensCroissant) {
    const std::vector<t_vect2> add = p_polyToAdd.points();
    const std::int32_t lo = p_ajouterDebut ? 0 : 1;
    const std::int32_t hi = static_cast<std::int32_t>(add.size()) - (p_ajouterFin ? 1 : 2);
    if (lo > hi) return true;
    f_points.reserve(f_points.size() + std::size_t(hi - lo + 1));
    if (p_sensCroissant)
        for (std::int32_t k = lo; k <= hi; ++k) f_points.push_back(add[std::size_t(k)]);
    else
        for (std::int32_t k = hi; k >= lo; --k) f_points.push_back(add[std::size_t(k)]);
    invalider();
    return true;
}

void t_polygone_2d::AccrochePolyOuvertSurPoints(const t_vect2& p_Start, const t_vect2& p_End) {
    const std::size_t n = f_points.size();
    if (n == 0) return;
    if (n <= 2) {
        f_points.front() = p_Start;
        if (n == 2) f_points.back() = p_End;
        invalider();
        return;
    }
    const double chord = std::sqrt(dist2(f_points.front(), f_points.back()));
    const t_vect2 cible = vecteur_2d(p_Start, p_End);
    // A similarity: scale about the origin, turn about the first point so
    // that the chord points at p_End, then move the first point on p_Start.
    // Coincident ends give no chord to scale or turn: they only move.
    if (chord > 0.0) {
        const float s = static_cast<float>(std::sqrt(dist2(p_Start, p_End)) / chord);
        Scale({s, s});
        const t_vect2 O = f_points.front();
        Rotate(O, angle_signe_2d(vecteur_2d(O, f_points.back()), cible));
    }
    Translate(vecteur_2d(f_points.front(), p_Start));
}

bool t_polygone_3d::AjouterPoly(const t_polygone_3d& p_polyToAdd, bool p_auDebut) {
    const std::vector<t_vect3> add = p_polyToAdd.points();
    if (p_auDebut)
        f_points.insert(f_points.begin(), add.begin(), add.end());
    else
        f_points.insert(f_points.end(), add.begin(), add.end());
    invalider();
    return true;
}

bool t_liste_polygone_2d::est_interieur2(const t_vect2& p_M, std::int32_t& p_idPoly,
                                         const t_liste_Boolean* p_listePolyToTest) const {
    p_idPoly = -1;
    for (std::int32_t i = 0; i < Count(); ++i) {
        const t_polygone_2d* poly = f_items[std::size_t(i)].get();
        if (!poly || poly->Count() == 0) continue;
        if (p_listePolyToTest && !p_listePolyToTest->get_valeur(i)) continue;
        if (est_dans_cadre(poly->cadre(false), p_M) && poly->est_interieur(p_M)) {
            p_idPoly = i;
            return true;
        }
    }
    return false;
}

bool t_liste_polygone_2d::est_interieur(const t_vect2& p_M, const t_liste_Boolean* p_listePolyToTest) const {
    std::int32_t id = -1;
    return est_interieur2(p_M, id, p_listePolyToTest);
}
