// Cutting a closed Bezier path by a straight line: in place keeping one side,
// into two overlapping copies, or along a segment into two closed pieces.
// Elements are split exactly at the crossings, so every remaining element
// lies wholly on one side and is kept or dropped by its centre.
//
// The tolerances below are for unit-scale drawings; they grow with the
// frame's diagonal when coordinates are pixels or millimetres, where a single
// precision coordinate cannot resolve 1e-5.
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/intersections.h"
#include "foundation/single_precision.h"
#include "foundation/vector_geometry.h"
#include "geometry/bezier_path.h"
#include "geometry/polygon_2d_math.h"

namespace {

using tv::F;

// The scale of a polygon's tolerances (FrameScale of its frame); 1 without points.
double PolygonScale(const t_polygone_2d& p_poly) {
    if (p_poly.Count() == 0) return 1.0;
    return tv::poly2d::FrameScale(p_poly.cadre(true));
}

// a and b equal within tol on both axes (strictly).
bool WithinTolerance(const t_vect2& a, const t_vect2& b, double tol) {
    return coordonnees_egales_2d(a[0], a[1], b[0], b[1], F(tol));
}

// A straight element from a to b.
std::unique_ptr<t_element_bezier> StraightElement(const t_vect2& a, const t_vect2& b) {
    auto e = std::make_unique<t_element_bezier>();
    e->SetSegment(true);
    e->set_point_controle(0, a);
    e->set_point_controle(3, b);
    return e;
}

}  // namespace

// Places a junction exactly on X unless one is already there.
void t_bezier::placer_jonction(const t_vect2& p_point) {
    const double scale = PolygonScale(GetPolygone());
    if (WithinTolerance(get_point_controle(1), p_point, 1e-6 * scale)) return;
    for (std::int32_t j = 0; j < Count(); ++j)
        if (WithinTolerance(get_point_controle(j * 10), p_point, 1e-5 * scale)) return;
    const std::int32_t code = diviser(temps_correspondant(p_point));
    set_point_controle(code, p_point);
}

// Drops the elements whose centre is not strictly on the kept side (left:
// negative signed distance, right: positive).
void t_bezier::garder_cote(const t_vect2& A, const t_vect2& D, bool p_keepLeft) {
    std::vector<std::unique_ptr<t_element_bezier>> kept;
    kept.reserve(f_elements.size());
    for (auto& e : f_elements) {
        const float s = distance_signee_point_droite_2d(e->get_centre(), A, D);
        if (p_keepLeft ? s < 0.0f : s > 0.0f) kept.push_back(std::move(e));
    }
    f_elements = std::move(kept);
    invalider_courbe();
}

// Joins every gap between consecutive elements (the last and the first
// included) with a straight element.
void t_bezier::fermer_trous(t_liste_vect2* p_liste) {
    if (f_elements.empty()) return;
    const double threshold = 1e-6 * PolygonScale(GetPolygone());
    std::vector<std::unique_ptr<t_element_bezier>> text;
    text.reserve(f_elements.size() * 2);
    t_vect2 previousEnd = dernier().get_point_controle(3);
    for (auto& e : f_elements) {
        const t_vect2 from = e->get_point_controle(0);
        if (distance_2d(previousEnd, from) > threshold) {
            text.push_back(StraightElement(previousEnd, from));
            if (p_liste) {
                p_liste->Ajouter(previousEnd);
                p_liste->Ajouter(from);
            }
        }
        previousEnd = e->get_point_controle(3);
        text.push_back(std::move(e));
    }
    f_elements = std::move(text);
    invalider_courbe();
}

bool t_bezier::DecoupeSelonDroite(const t_vect2& p1, const t_vect2& p2, bool p_recupere_gauche) {
    return DecoupeSelonDroiteEtRetourneSegmentsDecoupe(p1, p2, p_recupere_gauche, nullptr);
}

bool t_bezier::DecoupeSelonDroiteEtRetourneSegmentsDecoupe(const t_vect2& p1, const t_vect2& p2,
                                                           bool p_recupere_gauche,
                                                           t_liste_vect2* p_listePointsSegmentsDecoupes) {
    const t_polygone_2d Q(GetPolygone());
    const double scale = PolygonScale(Q);
    std::vector<t_vect2> C;
    for (std::int32_t i = 0; i + 1 < Q.Count(); ++i)
        if (std::fabs(distance_signee_point_droite_2d(Q[i], p1, p2)) < 1e-5 * scale) C.push_back(Q[i]);
    t_liste_indice indices;
    t_liste_vect2 crossings;
    Q.ToutesIntersectionsAvecDroite(p1, vecteur_2d(p1, p2), indices, crossings);
    for (const t_vect2& X : crossings.points()) {
        const bool known = std::any_of(C.begin(), C.end(),
                                       [&](const t_vect2& c) { return egaux_2d(c, X, F(1e-5 * scale)); });
        if (!known) C.push_back(X);
    }
    if (C.size() > 1) {
        // Along the line: selection sort on the abscissa along C0 -> C1, the first of equals first.
        const t_vect2 C0 = C[0];
        t_vect2 dir = vecteur_2d(C[0], C[1]);
        normaliser_2d(dir);
        std::vector<double> key;
        for (const t_vect2& P : C) key.push_back(produit_scalaire_2d(vecteur_2d(C0, P), dir));
        for (std::size_t i = 0; i + 1 < C.size(); ++i) {
            std::size_t m = i;
            for (std::size_t j = i + 1; j < C.size(); ++j)
                if (key[j] < key[m]) m = j;
            if (m != i) {
                const t_vect2 c = C[m];
                const double k = key[m];
                C.erase(C.begin() + static_cast<std::ptrdiff_t>(m));
                key.erase(key.begin() + static_cast<std::ptrdiff_t>(m));
                C.insert(C.begin() + static_cast<std::ptrdiff_t>(i), c);
                key.insert(key.begin() + static_cast<std::ptrdiff_t>(i), k);
            }
        }
    }
    bool coupe = false;
    for (std::size_t k = 0; k + 1 < C.size(); ++k) {
        const t_vect2 m = milieu_2d(C[k], C[k + 1]);
        t_vect2 e = perpendiculaire_2d(vecteur_2d(C[k], C[k + 1]), true);
        normaliser_2d(e);
        e = {F(e[0] * 1e-4 * scale), F(e[1] * 1e-4 * scale)};
        if (Q.est_interieur(somme_2d(m, e)) && Q.est_interieur(vecteur_2d(e, m))) {
            placer_jonction(C[k]);
            placer_jonction(C[k + 1]);
            garder_cote(p1, p2, p_recupere_gauche);
            fermer_trous(p_listePointsSegmentsDecoupes);
            coupe = true;
            break;
        }
    }
    invalider_courbe();
    return coupe;
}

bool t_bezier::decouper_copie(t_bezier& p_copy, const t_vect2& A, const t_vect2& D, bool p_keepRight,
                              t_paths_extraits* p_traces) const {
    t_intersection_poly_2d result;
    GetPolygone().IntersectionAvecDroite(A, vecteur_2d(A, D), result);
    if (!result.ok) return false;
    if (p_traces) {
        auto trace = std::make_unique<t_bezier>();
        trace->ajoute(StraightElement(result.Pt1, result.Pt2));
        p_traces->push_back(std::move(trace));
    }
    p_copy.placer_jonction(result.Pt1);
    p_copy.placer_jonction(result.Pt2);
    p_copy.garder_cote(A, D, !p_keepRight);
    p_copy.fermer_trous(nullptr);
    return true;
}

void t_bezier::DecoupeAvecRecou(const t_vect2& p1, const t_vect2& p2, t_paths_extraits& liste_bezier_extraite,
                                float p_Recouvrement, t_paths_extraits& p_liste_traces_recouvrement) const {
    t_vect2 n = perpendiculaire_2d(vecteur_2d(p1, p2), true);
    normaliser_2d(n);
    n = {F(n[0] * (p_Recouvrement / 2.0)), F(n[1] * (p_Recouvrement / 2.0))};
    auto X = std::make_unique<t_bezier>(*this, false);
    auto Y = std::make_unique<t_bezier>(*this, false);
    decouper_copie(*Y, somme_2d(p1, n), somme_2d(p2, n), true, nullptr);
    liste_bezier_extraite.push_back(std::move(Y));
    if (decouper_copie(*X, vecteur_2d(n, p1), vecteur_2d(n, p2), false, &p_liste_traces_recouvrement))
        liste_bezier_extraite.push_back(std::move(X));
}

std::string t_bezier::Decoupe(const t_vect2& p1, const t_vect2& p2, t_paths_extraits& liste_bezier_extraite,
                              float p_Recouvrement, t_paths_extraits& p_liste_traces_recouvrement) {
    if (p_Recouvrement > 1e-6f) {
        DecoupeAvecRecou(p1, p2, liste_bezier_extraite, p_Recouvrement, p_liste_traces_recouvrement);
        return {};
    }
    const t_polygone_2d Q(GetPolygone());
    const double scale = PolygonScale(Q);
    auto onEnd = [&](const t_vect2& P) {
        return WithinTolerance(P, p1, 1e-6 * scale) || WithinTolerance(P, p2, 1e-6 * scale);
    };
    std::vector<t_vect2> X;
    for (std::int32_t k = 1; k < Q.Count(); ++k) {
        const t_vect2 A = Q[k - 1], B = Q[k];
        t_vect2 I{0, 0};
        if (onEnd(A)) {
            X.push_back(A);
        } else if (!onEnd(B) && intersection_segments_2d(p1, p2, A, B, I)) {
            X.push_back(I);
        }
    }
    if (X.empty() || X.size() % 2 != 0) return {};
    // All junctions are placed before any is numbered: a later split would
    // shift the numbers of junctions found before it.
    for (const t_vect2& P : X) placer_jonction(P);
    std::vector<std::int32_t> junctions;
    for (const t_vect2& P : X) {
        std::int32_t j = -1;
        if (WithinTolerance(P, get_point_controle(1), 1e-6 * scale)) {
            j = 0;
        } else {
            for (std::int32_t i = 0; i < Count() && j < 0; ++i)
                if (WithinTolerance(P, get_point_controle(i * 10), 1e-5 * scale)) j = i;
        }
        junctions.push_back(j < 0 ? 0 : j);
    }
    if (X.size() != 2 || junctions[0] == junctions[1]) return {};
    auto piece = [&](std::int32_t de, std::int32_t a) {
        auto b = std::make_unique<t_bezier>();
        for (std::int32_t i = de; i != a; i = (i + 1) % Count())
            b->ajoute(std::make_unique<t_element_bezier>(element(i)));
        auto closing = std::make_unique<t_element_bezier>();
        closing->set_point_controle(0, b->get_point_controle(1));
        closing->set_point_controle(3, b->get_point_controle(0));
        closing->redresse();
        closing->SetSegment(true);
        b->ajoute(std::move(closing));
        return b;
    };
    liste_bezier_extraite.push_back(piece(junctions[0], junctions[1]));
    liste_bezier_extraite.push_back(piece(junctions[1], junctions[0]));
    return {};
}
