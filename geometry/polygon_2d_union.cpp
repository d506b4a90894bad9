// Union of two closed planar polygons: outlines that cross (sommePoly) and
// outlines that touch along common edges (sommePolyAdjacents).
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/intersections.h"
#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_2d_math.h"

using namespace tv::poly2d;

namespace {

constexpr float kTolerance = 1e-5f;

bool egaux(const t_vect2& a, const t_vect2& b) {
    return egaux_2d(a, b, kTolerance);
}

bool vecteur_nul(const D2& v) {
    return std::fabs(v.x) < kTolerance && std::fabs(v.y) < kTolerance;
}

// Segment AB of one polygon and CD of the other lie on one line and share a
// piece of it (more than a single end point).
bool segments_adjacents(const t_vect2& A, const t_vect2& B, const t_vect2& C, const t_vect2& D) {
    const D2 ab = d2(B) - d2(A);
    const D2 cd = d2(D) - d2(C);
    if (vecteur_nul(ab) || vecteur_nul(cd)) return false;
    if (!droites_confondues_2d(A, f2(unit(ab)), C, f2(unit(cd)))) return false;
    const float d1 = distance_point_segment_2d(A, C, D);
    const float d2_ = distance_point_segment_2d(B, C, D);
    const float d3 = distance_point_segment_2d(C, A, B);
    const float d4 = distance_point_segment_2d(D, A, B);
    if (d1 > kTolerance && d2_ > kTolerance && d3 > kTolerance && d4 > kTolerance) return false;
    if (std::min(std::max(d1, d2_), std::max(d3, d4)) < kTolerance) return true;
    return !(egaux(A, C) || egaux(A, D) || egaux(B, C) || egaux(B, D));
}

// Next and previous index on a closed polygon of n points stored closed: the
// repeated last index is skipped.
std::int32_t avancer_indice_ferme(std::int32_t i, std::int32_t n) {
    return i >= n - 2 ? 0 : i + 1;
}
std::int32_t reculer_indice_ferme(std::int32_t i, std::int32_t n) {
    return i <= 0 ? n - 2 : i - 1;
}

std::int32_t premiere_position(const std::vector<std::int32_t>& liste, std::int32_t valeur) {
    const auto it = std::find(liste.begin(), liste.end(), valeur);
    return it == liste.end() ? -1 : static_cast<std::int32_t>(it - liste.begin());
}

bool est_ferme(const std::vector<t_vect2>& p) {
    return p.size() >= 2 && egaux(p.front(), p.back());
}

// Closes the outline through its first point and drops repeated points.
std::unique_ptr<t_polygone_2d> terminer_contour(std::vector<t_vect2> points) {
    auto resultat = std::make_unique<t_polygone_2d>();
    resultat->reserver(static_cast<std::int32_t>(points.size()) + 1);
    for (const t_vect2& p : points) resultat->Ajouter(p);
    if (!points.empty()) resultat->Ajouter(points.front());
    resultat->retirer_doublons(kTolerance);
    return resultat;
}

}  // namespace

bool t_polygone_2d::polygoneEstAdjacent(const t_polygone_2d& p_poly2) const {
    const std::vector<t_vect2>& p = f_points;
    const std::vector<t_vect2>& q = p_poly2.points();
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
        for (std::size_t j = 0; j + 1 < q.size(); ++j)
            if (segments_adjacents(p[i], p[i + 1], q[j], q[j + 1])) return true;
    return false;
}

std::unique_ptr<t_polygone_2d> t_polygone_2d::sommePolyAdjacents(const t_polygone_2d& p_poly2) const {
    const std::vector<t_vect2>& p = f_points;
    const std::vector<t_vect2>& q = p_poly2.points();
    if (!est_ferme(p) || !est_ferme(q) || p.size() < 3 || q.size() < 3) return nullptr;
    const auto n = static_cast<std::int32_t>(p.size());
    const auto m = static_cast<std::int32_t>(q.size());

    // The adjacent segment pairs, this polygon's segments in the outer loop.
    std::vector<std::int32_t> I, J;
    for (std::int32_t i = 0; i + 1 < n; ++i)
        for (std::int32_t j = 0; j + 1 < m; ++j)
            if (segments_adjacents(p[i], p[i + 1], q[j], q[j + 1])) {
                I.push_back(i);
                J.push_back(j);
            }
    if (I.empty()) return nullptr;

    // Start on a point of this polygon that is on no common segment.
    std::int32_t k = 0;
    while (k < n - 1 && (premiere_position(I, k) >= 0 || premiere_position(I, k - 1) >= 0)) ++k;
    if (k >= n - 1) return nullptr;

    std::vector<t_vect2> contour;
    bool surCeci = true;
    bool avant = true;  // direction of the walk on the other polygon
    std::int32_t i = k, j = 0;
    const std::int32_t pasMax = n + m + 10;
    std::int32_t pas = 0;
    do {
        if (++pas > pasMax) return nullptr;
        if (surCeci) {
            const std::int32_t a = premiere_position(I, i);
            contour.push_back(p[i]);
            if (a < 0) {
                i = avancer_indice_ferme(i, n);
                continue;
            }
            j = J[a];
            const t_vect2 &A = p[i], &B = p[i + 1], &C = q[j], &D = q[j + 1];
            if (distance_point_segment_2d(A, C, D) > kTolerance && distance_point_segment_2d(B, C, D) > kTolerance)
                avant = dist(A, C) > dist(A, D);  // CD lies inside AB
            else
                avant = dot(d2(B) - d2(A), d2(D) - d2(C)) < 0.0;
            // Leave the common segment on the other polygon.
            j = avant ? avancer_indice_ferme(j, m) : reculer_indice_ferme(j, m);
            surCeci = false;
        } else {
            const std::int32_t a = premiere_position(J, j);
            contour.push_back(avant ? q[j] : q[j + 1]);
            if (a < 0) {
                j = avant ? avancer_indice_ferme(j, m) : reculer_indice_ferme(j, m);
                continue;
            }
            i = avancer_indice_ferme(I[a], n);
            surCeci = true;
        }
    } while (!(surCeci && i == k));
    return terminer_contour(std::move(contour));
}

std::unique_ptr<t_polygone_2d> t_polygone_2d::sommePoly(const t_polygone_2d& p_poly2) const {
    const std::vector<t_vect2>& p = f_points;
    const std::vector<t_vect2>& q = p_poly2.points();
    const auto n = static_cast<std::int32_t>(p.size());
    const auto m = static_cast<std::int32_t>(q.size());
    if (n < 2 || m < 2) return nullptr;

    // Shift a copy of the other polygon towards this one, so that no vertex
    // lies exactly on the other outline. The shift is 1e-6 for unit-scale
    // outlines and grows with the size of the figure (picture pixels,
    // millimetres), where 1e-6 would vanish in single precision.
    t_cadre cadre = this->cadre(false);
    p_poly2.UpdateCadre(cadre);
    const double diagonale = std::hypot(static_cast<double>(cadre.MaxX) - cadre.minX,
                                        static_cast<double>(cadre.MaxY) - cadre.minY);
    const D2 decalage = unit(d2(BaryPoints()) - d2(p_poly2.BaryPoints())) * (1e-6 * std::max(1.0, diagonale));
    t_polygone_2d Q;
    Q.reserver(m);
    for (const t_vect2& v : q) Q.Ajouter(f2(d2(v) + decalage));

    std::unique_ptr<t_liste_indice> indicesQ, indicesCeci;
    std::unique_ptr<t_liste_vect2> croisements;
    Q.IntersectionsAvecPolygone(*this, indicesQ, indicesCeci, croisements);
    const std::int32_t nbCroisements = croisements->Count();
    if (nbCroisements < 2) return nullptr;
    std::vector<std::int32_t> L1(static_cast<std::size_t>(nbCroisements)), L2(L1.size());
    std::vector<t_vect2> V(L1.size());
    for (std::int32_t c = 0; c < nbCroisements; ++c) {
        L1[c] = indicesCeci->get_valeur(c);
        L2[c] = indicesQ->get_valeur(c);
        V[c] = croisements->get_element(c);
    }
    const std::int32_t dernier = nbCroisements - 1;

    // First point of this polygon outside the other one.
    std::int32_t r = 0;
    while (r < n - 1 && Q.est_interieur(p[r])) ++r;
    if (r >= n - 1) return std::make_unique<t_polygone_2d>();

    if (L1[0] == L1[dernier]) {
        const t_vect2& depart = p[L1[0]];
        if (dist(depart, Q[L2[dernier]]) > dist(depart, Q[L2[0]])) {
            std::reverse(L2.begin(), L2.end());
            std::reverse(V.begin(), V.end());
        }
    }
    const bool avant = est_interieur(Q[L2[0]]);

    // First crossing on a segment starting at r or later; when there is
    // none the walk from r wraps round to the first crossing.
    std::int32_t c = 0;
    while (c <= dernier && L1[c] < r) ++c;
    if (c > dernier) c = 0;

    std::vector<t_vect2> contour;
    contour.reserve(static_cast<std::size_t>(n + m + 4));
    // This polygon from r to the segment of crossing c.
    for (std::int32_t i = r, pas = 0; pas <= n; ++pas) {
        contour.push_back(p[i]);
        if (i == L1[c]) break;
        i = i + 1 < n ? i + 1 : 0;
    }
    contour.push_back(V[c]);
    // The other polygon between the first and the last crossings, on its
    // own (unshifted) points.
    if (avant) {
        for (std::int32_t j = L2[0], pas = 0; j != L2[dernier] && pas <= m; ++pas) {
            j = j + 1 < m ? j + 1 : 0;
            contour.push_back(q[j]);
        }
    } else {
        for (std::int32_t j = L2[0], pas = 0; pas <= m; ++pas) {
            contour.push_back(q[j]);
            j = j > 0 ? j - 1 : m - 1;
            if (j == L2[dernier]) break;
        }
    }
    contour.push_back(V[dernier]);
    // This polygon after the segment of the last crossing, back to r.
    for (std::int32_t i = L1[dernier], pas = 0; i != r && pas <= n; ++pas) {
        i = i + 1 < n ? i + 1 : 0;
        contour.push_back(p[i]);
    }
    return terminer_contour(std::move(contour));
}
