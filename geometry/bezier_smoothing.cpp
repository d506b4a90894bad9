// Reshaping a whole Bezier path: smooth tangents at the junctions, turning
// the path into a polyline, reducing its number of elements, removing
// zero-length elements and starting a closed path at its sharpest corner.
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/single_precision.h"
#include "foundation/vector_geometry.h"
#include "geometry/bezier_path.h"
#include "geometry/bezier_polyline_support.h"

namespace {

using tv::F;

using tv::geom::kPi;

}  // namespace

void t_bezier::CalculateBezierTangents(float p_seuilAngleDegre) {
    // f_ferme is refreshed from isFerme() here, because it decides below whether the path ends are
    // corners.
    const bool saved = f_updateTangents;
    f_updateTangents = false;
    f_ferme = isFerme();
    const std::int32_t n = Count();
    if (n == 1) {
        // A single element simply becomes a straight segment.
        premier().SetSegment(true);
    } else if (n > 1) {
        const double threshold = double(p_seuilAngleDegre) / 180.0 * kPi;
        auto before = [&](std::int32_t i) -> t_element_bezier& {
            // Junctions run from 0 to n. Both 0 and n stand for the path's end point, whose
            // neighbours are the last and the first element, so a closed path wraps around.
            return (i == 0 || i == n) ? dernier() : element(i - 1);
        };
        auto after = [&](std::int32_t i) -> t_element_bezier& {
            return (i == 0 || i == n) ? premier() : element(i);
        };
        for (std::int32_t i = 0; i <= n; ++i) {
            const bool bout = i == 0 || i == n;
            const std::int32_t codeP = i == 0 ? 0 : (i == n ? 1 : i * 10);
            const std::int32_t codeBefore = bout ? 4 : i * 10 + 6;
            const std::int32_t codeAfter = bout ? 3 : i * 10 + 7;
            // Junction i is code i*10, with handles i*10+6 and i*10+7; the path ends are 0 and 1,
            // with handles 4 and 3. A and C are the neighbouring junctions, and for the ends they
            // are junctions n-1 and 1.
            const std::int32_t codeA = bout ? (n - 1) * 10 : (i == 1 ? 0 : (i - 1) * 10);
            const std::int32_t codeC = bout ? 10 : (i == n - 1 ? 1 : (i + 1) * 10);
            bool corner = std::fabs(AngleTangentesAuPoint(codeP)) >= threshold;
            if (!f_ferme && bout) corner = true;
            // These junctions keep their handles in this pass: corners at or above the threshold,
            // both ends of an open path, and any junction touching a straight element.
            if (corner || before(i).Segment() || after(i).Segment()) continue;
            const t_vect2 P = get_point_controle(codeP), A = get_point_controle(codeA),
                          C = get_point_controle(codeC);
            const double f = distance_2d(A, P), g = distance_2d(C, P);
            if (!(f + g > 0.0)) continue;  // both neighbours on the junction: no direction to take
            const double ax = P[0] + (double(A[0]) - P[0]) * 0.33333334,
                         ay = P[1] + (double(A[1]) - P[1]) * 0.33333334;
            const double cx = P[0] + (double(C[0]) - P[0]) * 0.33333334,
                         cy = P[1] + (double(C[1]) - P[1]) * 0.33333334;
            // a and c lie a third of the way towards A and C, and m splits a–c in the ratio f : g.
            // The handles are P + (a - m) and P + (c - m), parallel to a–c. Example: P = (0,0), A
            // = (-3,0), C = (0,3) give f = g = 3, a = (-1,0), c = (0,1), m = (-0.5,0.5), so the
            // handles are (-0.5,-0.5) and (0.5,0.5).
            const double mx = ax + (cx - ax) * f / (f + g), my = ay + (cy - ay) * f / (f + g);
            set_point_controle(codeBefore, {F(P[0] + (ax - mx)), F(P[1] + (ay - my))});
            set_point_controle(codeAfter, {F(P[0] + (cx - mx)), F(P[1] + (cy - my))});
        }
        if (!f_ferme) {
            // The main pass skips an open path's end handles; Symetrise sets them here on its
            // first and last curved elements.
            if (!premier().Segment()) premier().Symetrise(false);
            if (!dernier().Segment()) dernier().Symetrise(true);
        }
        for (std::int32_t i = 0; i <= n; ++i) {
            t_element_bezier& av = before(i);
            t_element_bezier& ap = after(i);
            // At a junction with exactly one straight side, Symetrise sets the curved neighbour's
            // handle. The flag is true for the element before the junction and false for the one
            // after.
            if (av.Segment() && !ap.Segment()) {
                ap.Symetrise(false);
            } else if (!av.Segment() && ap.Segment()) {
                av.Symetrise(true);
            }
        }
    }
    invalider_courbe();
    f_updateTangents = saved;
}

void t_bezier::CourbeToPoly() {
    t_polygone_2d T;
    for (std::int32_t i = 0; i < Count(); ++i) {
        const t_element_bezier& e = element(i);
        if (e.Segment()) {
            // A straight element adds only its start point. A curve adds 100 samples from t = 0 to
            // 0.99, thinned at 0.5 degree. The point at t = 1 comes from the next element's start,
            // or from the end point added after the last element.
            T.Ajouter(e.get_point_controle(0));
        } else {
            t_polygone_2d samples;
            samples.reserver(100);
            for (std::int32_t k = 0; k < 100; ++k) samples.Ajouter(e.coordonnees(F(k * 0.01)));
            tv::bezier_support::RemoveFlatVertices(samples, 0.5f);
            for (const t_vect2& p : samples.points()) T.Ajouter(p);
        }
        if (i == Count() - 1) T.Ajouter(e.get_point_controle(3));
    }
    initialise_from_poly(T);
}

void t_bezier::simplifier(bool p_modeDouglasPeucker, float p_anglemin, float p_seuilDist) {
    if (Count() < 2) return;
    if (p_modeDouglasPeucker) {
        SimplifierPortionsSegments(p_seuilDist);
        return;
    }
    // One pass: the element being extended absorbs its straight collinear
    // successors. After the first pair, a pair whose second element is the
    // path's last is not examined.
    const std::size_t N = f_elements.size();
    std::vector<std::unique_ptr<t_element_bezier>> result;
    result.reserve(N);
    std::unique_ptr<t_element_bezier> A = std::move(f_elements[0]);
    t_vect2 R{0, 0};
    bool merged = false;
    for (std::size_t j = 1; j < N; ++j) {
        std::unique_ptr<t_element_bezier>& B = f_elements[j];
        // Only j == N - 1 can meet this, and only when N > 2. With two elements the pair is still
        // examined; with five, the fifth element is never absorbed.
        if (j > 1 && j > N - 2) {
            result.push_back(std::move(A));
            A = std::move(B);
            continue;
        }
        const t_vect2 cA = vecteur_2d(A->get_point_controle(0), A->get_point_controle(3));
        const t_vect2 cB = vecteur_2d(B->get_point_controle(0), B->get_point_controle(3));
        if (!merged) R = cA;
        // Both elements must be straight. Both chords, and the chord R the run started with, must
        // be within p_anglemin, so a chain of small bends cannot drift far from the run's first
        // direction.
        if (std::fabs(angle_signe_2d(cA, cB)) < p_anglemin && std::fabs(angle_signe_2d(R, cB)) < p_anglemin &&
            A->Segment() && B->Segment()) {
            // A takes B's end point and second handle and B is freed, so the next pass compares
            // the lengthened A with the following element.
            A->set_point_controle(3, B->get_point_controle(3));
            A->set_point_controle(2, B->get_point_controle(2));
            B.reset();
            merged = true;
        } else {
            result.push_back(std::move(A));
            A = std::move(B);
            merged = false;
        }
    }
    result.push_back(std::move(A));
    f_elements = std::move(result);
    invalider_courbe();
}

void t_bezier::SimplifierPortionsSegments(float p_distanceOptimisation) {
    std::vector<std::unique_ptr<t_element_bezier>> result;
    result.reserve(f_elements.size());
    const auto N = static_cast<std::int32_t>(f_elements.size());
    std::int32_t i = 0;
    while (i < N) {
        // Curved elements, and straight ones not followed by another straight one, pass through
        // untouched.
        if (!f_elements[static_cast<std::size_t>(i)]->Segment()) {
            result.push_back(std::move(f_elements[static_cast<std::size_t>(i)]));
            ++i;
            continue;
        }
        std::int32_t j = i;
        while (j + 1 < N && f_elements[static_cast<std::size_t>(j + 1)]->Segment()) ++j;
        if (j == i) {
            result.push_back(std::move(f_elements[static_cast<std::size_t>(i)]));
            ++i;
            continue;
        }
        t_polygone_2d T;
        T.Ajouter(f_elements[static_cast<std::size_t>(i)]->get_point_controle(0));
        // A run of elements i to j gives j - i + 2 points: the run's start and each element's end.
        for (std::int32_t k = i; k <= j; ++k)
            T.Ajouter(f_elements[static_cast<std::size_t>(k)]->get_point_controle(3));
        t_polygone_2d kept;
        T.simplifier_douglas_peucker(kept, false, nullptr, nullptr, 0.0f, p_distanceOptimisation);
        const std::int32_t m = kept.Count();
        // Removing junctions i + 1 one by one keeps element i and the run's
        // last m - 2 elements; each then spans two consecutive kept points.
        std::vector<std::unique_ptr<t_element_bezier>> run;
        run.push_back(std::move(f_elements[static_cast<std::size_t>(i)]));
        // Example: a run from 2 to 6 (six points) reduced to m = 3 keeps elements 2 and 6,
        // spanning kept[0]–kept[1] and kept[1]–kept[2]. Elements 3 to 5 are freed along with the
        // old vector.
        for (std::int32_t k = j - m + 3; k <= j; ++k)
            run.push_back(std::move(f_elements[static_cast<std::size_t>(k)]));
        for (std::size_t k = 0; k < run.size(); ++k) {
            run[k]->set_point_controle(0, kept[static_cast<std::int32_t>(k)]);
            run[k]->set_point_controle(3, kept[static_cast<std::int32_t>(k) + 1]);
            run[k]->SetSegment(true);
            result.push_back(std::move(run[k]));
        }
        i = j + 1;
    }
    f_elements = std::move(result);
    invalider_courbe();
}

void t_bezier::OptimiserNombrePtsMethodeDouglasPeuckers(float p_optimisationDistance,
                                                        float /*p_optimisationAngle*/,
                                                        t_liste_indice* p_listePropPoints) {
    // The corner angle matters only when corners are kept, which this reduction never asks.
    const t_polygone_2d& source = GetPolygone();
    t_polygone_2d T;
    // With one property value per polygon point, the polygon is split into runs of equal values,
    // each reduced on its own; [1,1,1,2,2], for example, gives points 0–2 and 3–4. The list is
    // then rebuilt with one value per kept point. A list of any other size is ignored and left as
    // it is.
    if (p_listePropPoints && p_listePropPoints->Count() == source.Count()) {
        // The values are copied because the list is cleared and refilled while they are still
        // being read.
        const t_liste_indice values(*p_listePropPoints);
        p_listePropPoints->vider();
        std::int32_t from = 0;
        while (from < source.Count()) {
            std::int32_t end = from;
            while (end + 1 < source.Count() && values[end + 1] == values[from]) ++end;
            t_polygone_2d run, kept;
            for (std::int32_t k = from; k <= end; ++k) run.Ajouter(source[k]);
            run.simplifier_douglas_peucker(kept, false, nullptr, nullptr, 0.0f, p_optimisationDistance);
            for (const t_vect2& p : kept.points()) {
                T.Ajouter(p);
                p_listePropPoints->ajouter(values[from]);
            }
            from = end + 1;
        }
    } else {
        source.simplifier_douglas_peucker(T, false, nullptr, nullptr, 0.0f, p_optimisationDistance);
    }
    initialise_from_poly(T);
}

void t_bezier::SupprimerDoublons() {
    if (Count() < 2) return;
    // The tolerance grows with the developed length: 500 units give s = 0.005 and s2 = 0.000025 as
    // IsPoint's limit.
    const double s = GetPolygone().longueur_dev() / 100000.0;
    const float s2 = F(s * s);
    // Element i, while it is a point, takes the next element's end (and so
    // its span); the last element is never the one absorbing.
    std::vector<std::unique_ptr<t_element_bezier>> result;
    result.reserve(f_elements.size());
    std::size_t j = 0;
    while (j < f_elements.size()) {
        std::unique_ptr<t_element_bezier> cur = std::move(f_elements[j++]);
        while (j < f_elements.size() && cur->IsPoint(s2)) {
            cur->set_point_controle(3, f_elements[j]->get_point_controle(3));
            cur->set_point_controle(2, f_elements[j]->get_point_controle(2));
            f_elements[j++].reset();
        }
        result.push_back(std::move(cur));
    }
    f_elements = std::move(result);
    // A last element that is still a point is removed through the junction code of its start.
    if (Count() > 1 && dernier().IsPoint(s2)) supprimer_point((Count() - 1) * 10);
    invalider_courbe();
}

float t_bezier::angle_coin_jonction(std::int32_t p_junction) const {
    const std::int32_t n = Count();
    auto degenerate = [&](std::int32_t k) {
        const t_element_bezier& e = element(k);
        return distance_carre_2d(e.get_point_controle(0), e.get_point_controle(3)) < 1e-8f;
    };
    std::int32_t ap = p_junction;
    // Up to eight zero-length elements (squared chord under 1e-8) are skipped forwards on the
    // outgoing side and backwards on the incoming one, wrapping around the path.
    for (int pas = 0; pas < 8 && degenerate(ap); ++pas) ap = (ap + 1) % n;
    std::int32_t av = p_junction == 0 ? n - 1 : p_junction - 1;
    for (int pas = 0; pas < 8 && degenerate(av); ++pas) av = av == 0 ? n - 1 : av - 1;
    const t_element_bezier& after = element(ap);
    const t_element_bezier& before = element(av);
    const t_vect2 J = after.get_point_controle(0);
    const t_vect2 sortie = vecteur_2d(J, after.get_point_controle(after.Segment() ? 3 : 1));
    const t_vect2 item = vecteur_2d(before.get_point_controle(before.Segment() ? 0 : 2), J);
    // The directions come from the handles of curved elements and the chords of straight ones. The
    // result is 0 for a straight continuation and π/2 for a right-angle turn.
    return std::fabs(angle_signe_2d(item, sortie));
}

void t_bezier::StartBezierOnCorner() {
    const std::int32_t n = Count();
    const std::int32_t k = std::min(n / 2 + 1, n);
    float best = 0.0f;
    std::int32_t start = 0;
    auto evaluate = [&](std::int32_t j) {
        const float a = angle_coin_jonction(j);
        if (a > best) {
            best = a;
            start = j;
        }
    };
    // Junctions are tried in pairs from both ends inwards, up to n/2 + 1 pairs, stopping once a
    // corner of at least π/6 is found. With n = 6 the order is 0, 5, 1, 4, 2, 3, 3, 2. Only a
    // strictly larger angle wins, so ties keep the first one found and a path with no corner
    // starts at element 0.
    for (std::int32_t i = 0; i < k && best < F(kPi / 6.0); ++i) {
        evaluate(i);
        evaluate(n - 1 - i);
    }
    StartBezierWithElem(start);
}
