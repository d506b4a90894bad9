// Clean-up of traced outlines held in a t_polygone_2d: runs of nearly
// collinear points, spikes, small loops, zig-zag noise and stair steps. The
// removals build the new point vector and replace the old one once.
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/intersections.h"
#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_2d_math.h"

using tv::poly2d::Difference;
using tv::poly2d::dist2;
using tv::poly2d::F;
using tv::poly2d::Midpoint;

namespace {

using tv::geom::kPi;

// An angle brought into -pi..pi by whole turns.
double normaliser_angle_pi(double a) {
    if (!std::isfinite(a)) return a;
    while (a > kPi) a -= 2 * kPi;
    while (a < -kPi) a += 2 * kPi;
    return a;
}

// Spike angle at B: near 0 when the outline doubles back at B.
float SpikeAngle(const t_vect2& A, const t_vect2& B, const t_vect2& C) {
    return angle_signe_2d(Difference(A, B), Difference(C, B));
}

// True when |SpikeAngle(A, B, C)| is at least a right angle, read without
// the arc tangent: both arms are non-zero (a zero arm gives angle 0) and
// point into opposite half-planes (negative dot product).
bool IsOpenSpike(const t_vect2& A, const t_vect2& B, const t_vect2& C) {
    const t_vect2 u = Difference(A, B), v = Difference(C, B);
    using tv::poly2d::IsZeroVector;
    return !IsZeroVector(u) && !IsZeroVector(v) && double(u[0]) * v[0] + double(u[1]) * v[1] < 0.0;
}

// A polyline being walked while points are dropped: the points kept so far
// (`kept`), the vertex under test, and the input not reached yet. Dropping
// the vertex and stepping back never moves the input.
class WalkWithRemoval {
public:
    explicit WalkWithRemoval(const std::vector<t_vect2>& p_input) : input(p_input) {
        kept.push_back(input[0]);
        current = input[1];
        nextInput = 2;
    }
    std::size_t size() const { return kept.size() + 1 + (input.size() - nextInput); }
    bool currentIsLast() const { return nextInput == input.size(); }
    // |AngleAuPoint| of the vertex under test (no wrap, nearest non-coincident neighbours).
    float currentAngle() const {
        t_vect2 a = current, c = current;
        for (std::size_t k = kept.size(); k-- > 0;)
            if (dist2(kept[k], current) >= tv::poly2d::kCoincidentSquared) {
                a = kept[k];
                break;
            }
        for (std::size_t k = nextInput; k < input.size(); ++k)
            if (dist2(input[k], current) >= tv::poly2d::kCoincidentSquared) {
                c = input[k];
                break;
            }
        return std::fabs(angle_au_point_2d(a, current, c));
    }
    // |AngleAuPoint| of the next input point, with the vertex under test before it.
    float nextAngle() const {
        const t_vect2 P = input[nextInput];
        t_vect2 a = P, c = P;
        if (dist2(current, P) >= tv::poly2d::kCoincidentSquared) {
            a = current;
        } else {
            for (std::size_t k = kept.size(); k-- > 0;)
                if (dist2(kept[k], P) >= tv::poly2d::kCoincidentSquared) {
                    a = kept[k];
                    break;
                }
        }
        for (std::size_t k = nextInput + 1; k < input.size(); ++k)
            if (dist2(input[k], P) >= tv::poly2d::kCoincidentSquared) {
                c = input[k];
                break;
            }
        return std::fabs(angle_au_point_2d(a, P, c));
    }
    void keep() {
        kept.push_back(current);
        current = input[nextInput++];
    }
    // Drops the vertex under test; the previous kept vertex (never the
    // first point) is tested again when asked.
    void dropCurrent(bool stepBack) {
        if (stepBack && kept.size() > 1) {
            current = kept.back();
            kept.pop_back();
        } else {
            current = input[nextInput++];
        }
    }
    void dropNext() { ++nextInput; }
    bool nextIsInner() const { return nextInput + 1 < input.size(); }
    std::vector<t_vect2> result() {
        kept.push_back(current);
        kept.insert(kept.end(), input.begin() + static_cast<std::ptrdiff_t>(nextInput), input.end());
        return std::move(kept);
    }

private:
    const std::vector<t_vect2>& input;
    std::vector<t_vect2> kept;
    t_vect2 current{};
    std::size_t nextInput = 0;
};

}  // namespace

void t_polygone_2d::retirerPlats(float p_seuilAngleRd) {
    const std::int32_t n = Count();
    if (n < 3) return;
    std::vector<float> angles(static_cast<std::size_t>(n), 0.0f);
    float maxi = 0.0f;
    for (std::int32_t i = 1; i <= n - 2; ++i) {
        angles[static_cast<std::size_t>(i)] = std::fabs(AngleAuPoint(i, false, false));
        maxi = std::max(maxi, angles[static_cast<std::size_t>(i)]);
    }
    const float threshold = std::min(p_seuilAngleRd, F(maxi / 50.0));

    // Segment j joins points j and j + 1; flat vertices give both their
    // segments the number of the current run.
    std::vector<std::int32_t> group(static_cast<std::size_t>(n - 1), -1);
    std::int32_t g = 0;
    for (std::int32_t i = 1; i <= n - 2; ++i) {
        if (angles[static_cast<std::size_t>(i)] < threshold)
            group[static_cast<std::size_t>(i - 1)] = group[static_cast<std::size_t>(i)] = g;
        else
            ++g;
    }

    // Pieces: a run of flat segments becomes its two end indices, every other
    // point a piece of its own.
    std::vector<std::vector<std::int32_t>> pieces;
    bool open = false;
    for (std::int32_t k = 0; k < n; ++k) {
        const std::int32_t r = k < n - 1 ? group[static_cast<std::size_t>(k)] : -1;
        const std::int32_t before = k > 0 ? group[static_cast<std::size_t>(k - 1)] : -1;
        if (r == -1 || (before >= 0 && r != before)) {
            if (!open) pieces.emplace_back();
            pieces.back().push_back(k);
            open = false;
        }
        if (r >= 0 && r != before) {
            pieces.push_back({k});
            open = true;
        }
    }

    const auto P = [&](std::int32_t k) { return f_points[static_cast<std::size_t>(k)]; };
    std::vector<t_vect2> outcome;
    for (std::size_t m = 0; m < pieces.size(); ++m) {
        const auto& piece = pieces[m];
        if (piece.size() == 1) {
            outcome.push_back(P(piece[0]));
            continue;
        }
        if (m == 0 || pieces[m - 1].size() == 1) outcome.push_back(P(piece[0]));
        if (m + 1 < pieces.size() && pieces[m + 1].size() == 2) {
            const auto& following = pieces[m + 1];
            if (piece[1] == following[0]) {
                outcome.push_back(P(piece[1]));
                continue;
            }
            // The sharp corner where the two runs' lines meet.
            const t_vect2 d1 = Difference(P(piece[1]), P(piece[0]));
            const t_vect2 d2 = Difference(P(following[1]), P(following[0]));
            t_vect2 I{};
            if (std::fabs(angle_signe_2d(d1, d2)) < 1e-10f ||
                !intersection_droites_vecteurs_2d(P(piece[1]), d1, P(following[0]), d2, I))
                I = Midpoint(P(piece[1]), P(following[0]));
            outcome.push_back(I);
        } else {
            outcome.push_back(P(piece[1]));
        }
    }
    f_points.swap(outcome);
    invalider();
}

bool t_polygone_2d::retirerPointes(float p_angleRadMin, bool p_conservePointesNaturelles) {
    const std::int32_t n = Count();
    if (n <= 2) return false;
    std::vector<std::int32_t> tips;
    t_vect2 A = f_points[0];
    for (std::int32_t i = 1; i <= n - 2; ++i) {
        const t_vect2 B = f_points[static_cast<std::size_t>(i)];
        const t_vect2& C = f_points[static_cast<std::size_t>(i + 1)];
        // Most points are far from a spike: their angle is not computed.
        if (!(p_angleRadMin <= 1.5f && IsOpenSpike(A, B, C)) &&
            std::fabs(SpikeAngle(A, B, C)) < p_angleRadMin)
            tips.push_back(i);
        else
            A = B;
    }
    if (tips.empty()) return false;
    const bool closed = IsFerme(1e-8f);

    if (!p_conservePointesNaturelles) {
        // The kept points move down over the spikes (listed in increasing
        // order), in place: no second copy of the outline is made.
        std::size_t written = static_cast<std::size_t>(tips.front());
        std::size_t next = 0;
        for (std::size_t read = written; read < static_cast<std::size_t>(n); ++read) {
            if (next < tips.size() && static_cast<std::size_t>(tips[next]) == read) {
                ++next;
                continue;
            }
            f_points[written++] = f_points[read];
        }
        f_points.resize(written);
        invalider();
        return true;
    }

    // A spike that is the outline's own tip (farther from the far side than
    // its neighbours, and turning like the outline around it) is kept. Each
    // check sees the outline with the later spikes already removed.
    bool retireUn = false;
    for (auto it = tips.rbegin(); it != tips.rend(); ++it) {
        const std::int32_t i = *it;
        const t_vect2 Pi = f_points[static_cast<std::size_t>(i)];
        bool natural = false;
        const std::int32_t iF = trouveIndicePointPlusLoin(Pi);
        if (iF >= 0) {
            const t_vect2 Fp = f_points[static_cast<std::size_t>(iF)];
            const std::int32_t iA = IndicePointPrecedentNonConfondu(i, closed, closed);
            const std::int32_t iC = IndicePointSuivantNonConfondu(i, closed, closed);
            const t_vect2 Ap = f_points[static_cast<std::size_t>(iA)],
                          Cp = f_points[static_cast<std::size_t>(iC)];
            if (dist2(Pi, Fp) > dist2(Ap, Fp) && dist2(Pi, Fp) > dist2(Cp, Fp)) {
                const double h = SpikeAngle(Ap, Pi, Cp);
                const t_vect2 E = PointPrecedentNonConfondu(iA, closed, closed);
                const t_vect2 G = PointSuivantNonConfondu(iC, closed, closed);
                const double l = angle_signe_2d(Difference(E, Ap), Difference(G, Cp));
                natural = std::fabs(h - l) < kPi / 4;
            }
        }
        if (natural) continue;
        f_points.erase(f_points.begin() + i);
        invalider();
        retireUn = true;
    }
    return retireUn;
}

void t_polygone_2d::retirerPointesPolyOuvert(float p_angleRadMin) {
    if (f_points.size() < 3) return;
    const std::vector<t_vect2> item = f_points;
    WalkWithRemoval walk(item);
    while (!walk.currentIsLast() && walk.size() > 2) {
        if (std::fabs(walk.currentAngle() - kPi) < p_angleRadMin)
            walk.dropCurrent(true);
        else
            walk.keep();
    }
    f_points = walk.result();
    invalider();
}

void t_polygone_2d::retirerPointesDoublePolyOuvert(float p_angleRadMin) {
    if (f_points.size() < 3) return;
    const std::vector<t_vect2> item = f_points;
    WalkWithRemoval walk(item);
    while (!walk.currentIsLast() && walk.size() > 2) {
        // Two reversals in a row: the second vertex goes (never the last
        // point) and the first is tested again.
        if (walk.nextIsInner() && std::fabs(walk.currentAngle() - kPi) < p_angleRadMin &&
            std::fabs(walk.nextAngle() - kPi) < p_angleRadMin) {
            walk.dropNext();
            continue;
        }
        walk.keep();
    }
    f_points = walk.result();
    invalider();
}

void t_polygone_2d::retirerPointesSansSupprimerPoints(float p_angleRadMin) {
    const std::int32_t n = Count();
    if (n < 4) return;
    const bool closed = dist2(f_points.front(), f_points.back()) < 1e-15;
    // Each move straightens the vertex; the bound only guards against
    // a walk that keeps stepping back on degenerate input.
    const std::int64_t pasMax = 20 * static_cast<std::int64_t>(n);
    std::int32_t i = 0;
    for (std::int64_t pas = 0; i < n && pas < pasMax; ++pas) {
        const t_vect2 prec = PointPrecedentNonConfondu(i, true, true);
        const t_vect2 suiv = PointSuivantNonConfondu(i, true, true);
        if (std::fabs(SpikeAngle(prec, f_points[static_cast<std::size_t>(i)], suiv)) < p_angleRadMin) {
            f_points[static_cast<std::size_t>(i)] = Midpoint(prec, suiv);
            i = std::max(0, i - 1);
        } else {
            ++i;
        }
    }
    if (closed) f_points.back() = f_points.front();
    invalider();
}

void t_polygone_2d::retirerPointesSansSupprimerPointsV2(float p_angleRadMin) {
    const std::int32_t n = Count();
    if (n < 4) return;
    const bool closed = dist2(f_points.front(), f_points.back()) < 1e-15;
    const auto P = [&](std::int32_t k) { return f_points[static_cast<std::size_t>(k)]; };
    // Moves every point after p_de up to and including p_a onto I.
    const auto collapseOnto = [&](std::int32_t p_de, std::int32_t p_a, const t_vect2& I) {
        std::int32_t k = p_de;
        for (std::int32_t pas = 0; pas < n && k != p_a; ++pas) {
            k = IndiceSuivant(k, true, true);
            f_points[static_cast<std::size_t>(k)] = I;
        }
        invalider();
    };
    const std::int64_t pasMax = 20 * static_cast<std::int64_t>(n);
    std::int32_t i = 0;
    for (std::int64_t pas = 0; i < n && pas < pasMax; ++pas) {
        const std::int32_t ip = IndicePointPrecedentNonConfondu(i, true, true);
        const std::int32_t is = IndicePointSuivantNonConfondu(i, true, true);
        if (!(std::fabs(SpikeAngle(P(ip), P(i), P(is))) < p_angleRadMin)) {
            ++i;
            continue;
        }
        // The first real corners behind and ahead of the spike.
        std::int32_t f = ip, k = 0;
        while (std::fabs(AngleAuPoint(f, closed, true)) < kPi / 4 && f != i && k < 8) {
            f = IndicePointPrecedentNonConfondu(f, true, true);
            ++k;
        }
        std::int32_t g = is, l = 0;
        while (std::fabs(AngleAuPoint(g, closed, true)) < kPi / 4 && g != i && l < 8) {
            g = IndicePointSuivantNonConfondu(g, true, true);
            ++l;
        }
        const double d1 = std::sqrt(dist2(P(i), P(f)));
        const double d2 = std::sqrt(dist2(P(i), P(g)));
        std::int32_t following = i + 1;
        if (k < 8 && d2 > d1) {
            // The shorter flank behind: cut along the segment arriving at f.
            t_vect2 u = Difference(P(f), PointPrecedentNonConfondu(f, true, true));
            normaliser_2d(u);
            t_vect2 I{};
            const std::int32_t m =
                SegmentIntersectePortionPoly(P(f), {F(u[0] * d1), F(u[1] * d1)}, i, 7, true, I);
            if (m >= 0) {
                collapseOnto(f, m, I);
                following = m + 1;
            }
        } else if (l < 8 && d2 < d1) {
            t_vect2 u = Difference(P(g), PointSuivantNonConfondu(g, true, true));
            normaliser_2d(u);
            t_vect2 I{};
            const std::int32_t a = SegmentIntersectePortionPoly(P(g), {F(u[0] * d2), F(u[1] * d2)},
                                                                IndiceDistantIncr(i, -6, true), 7, true, I);
            if (a >= 0) {
                collapseOnto(a, g, I);
                following = g + 1;
            }
        }
        i = following;
    }
    if (closed) f_points.back() = f_points.front();
    invalider();
}

void t_polygone_2d::retirerBouclesSansSupprimerPoints() {
    const std::int32_t n = Count();
    if (n < 4) return;
    const auto P = [&](std::int32_t k) { return f_points[static_cast<std::size_t>(k)]; };
    const auto coupe = [&](std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, t_vect2& I) {
        return intersection_segments_vecteurs_2d(P(a), Difference(P(b), P(a)), P(c), Difference(P(d), P(c)),
                                                 I);
    };
    // The anchor: the longest segment crossed by no segment but its neighbours.
    std::vector<std::int32_t> perLength;
    for (std::int32_t i = 0; i + 1 < n; ++i) perLength.push_back(i);
    std::stable_sort(perLength.begin(), perLength.end(), [&](std::int32_t a, std::int32_t b) {
        return dist2(P(a), P(a + 1)) > dist2(P(b), P(b + 1));
    });
    std::int32_t anchor = -1;
    for (const std::int32_t i : perLength) {
        if (dist2(P(i), P(i + 1)) <= 0.0) break;
        bool free = true;
        for (std::int32_t j = 0; j + 1 < n && free; ++j) {
            if (j == i || j == i - 1 || j == i + 1) continue;
            t_vect2 I{};
            free = !coupe(i, i + 1, j, j + 1, I);
        }
        if (free) {
            anchor = i;
            break;
        }
    }
    if (anchor < 0) return;

    std::int32_t p = IndicePointSuivantNonConfondu(anchor, true, true);
    for (std::int32_t pas = 0; pas < n && p != anchor && IndiceSuivant(p, true, true) != anchor; ++pas) {
        const std::int32_t q = IndicePointSuivantNonConfondu(p, true, true);
        std::int32_t j = IndiceSuivant(q, true, true);
        for (std::int32_t tour = 0; tour < n && j != anchor; ++tour) {
            const std::int32_t jSuiv = IndiceSuivant(j, true, true);
            t_vect2 I{};
            if (jSuiv != j && coupe(p, q, j, jSuiv, I)) {
                // The loop between p and j collapses onto the crossing.
                std::int32_t k = p;
                for (std::int32_t m = 0; m < n && k != j; ++m) {
                    k = IndiceSuivant(k, true, true);
                    f_points[static_cast<std::size_t>(k)] = I;
                }
                break;
            }
            j = jSuiv;
        }
        p = IndiceSuivant(p, true, true);
    }
    invalider();
}

void t_polygone_2d::RetirerBruitPolyAdimMethodeMZ() {
    const std::int32_t n = Count();
    if (n < 3) return;
    std::vector<double> a(static_cast<std::size_t>(n), 0.0);
    for (std::int32_t i = 1; i <= n - 2; ++i)
        a[static_cast<std::size_t>(i)] = normaliser_angle_pi(AngleAuPoint(i, false, false));
    a[0] = -a[1];
    a[static_cast<std::size_t>(n - 1)] = -a[static_cast<std::size_t>(n - 2)];
    const auto P = [&](std::int32_t k) { return f_points[static_cast<std::size_t>(k)]; };
    const auto opposes = [&](std::int32_t i, std::int32_t j) {
        return a[static_cast<std::size_t>(i)] * a[static_cast<std::size_t>(j)] < 0.0;
    };
    // Where the vertical through P(i) crosses the line P(i - 1) P(i + 1).
    const auto on_chord = [](const std::vector<t_vect2>& pts, std::int32_t i, t_vect2& I) {
        const t_vect2 A = pts[static_cast<std::size_t>(i - 1)], B = pts[static_cast<std::size_t>(i + 1)];
        const t_vect2 M = pts[static_cast<std::size_t>(i)];
        if (!(dist2(A, B) < 0.04)) return false;
        return intersection_droites_2d(M, {M[0], F(static_cast<double>(M[1]) + 1.0)}, A, B, I);
    };
    std::vector<t_vect2> outcome{P(0)};
    for (std::int32_t i = 1; i <= n - 2; ++i) {
        t_vect2 I{};
        if (opposes(i, i - 1) && opposes(i, i + 1) && on_chord(f_points, i, I))
            outcome.push_back(Midpoint(I, P(i)));
        else
            outcome.push_back(P(i));
    }
    outcome.push_back(P(n - 1));
    if (n > 4) {
        t_vect2 I{};
        if (opposes(1, 2) && on_chord(outcome, 1, I)) outcome[1] = I;
        if (opposes(n - 2, n - 3) && on_chord(outcome, n - 2, I))
            outcome[static_cast<std::size_t>(n - 2)] = I;
    }
    f_points.swap(outcome);
    invalider();
}

void t_polygone_2d::RetirerEscaliersPolyFerme(std::int32_t p_idDeb, std::int32_t p_idFin, float p_seuilAngle,
                                              float p_distanceMax) {
    verifier_indice(p_idDeb);
    verifier_indice(p_idFin);
    std::int32_t n = Count();
    if (p_idDeb == n - 1) p_idDeb = 0;
    if (p_idFin == n - 1) p_idFin = 0;
    if (n < 3 || NbPointsEntreIndices(p_idDeb, p_idFin, false) < 2) return;
    const auto after = [&](std::int32_t k) { return k + 1 > n - 2 ? 0 : k + 1; };
    std::int32_t a = after(p_idDeb);
    std::int32_t c = after(a);
    // Each merge removes a point and each other step advances: 4 n steps
    // cover every turn the walk can take.
    for (std::int64_t pas = 0, pasMax = 4 * static_cast<std::int64_t>(n) + 8;
         c != p_idFin && pas < pasMax && n > 3; ++pas) {
        const float alphaA = AngleAuPoint(a, true, true);
        const float alphaC = AngleAuPoint(c, true, true);
        const bool walker = std::fabs(alphaA) > p_seuilAngle && std::fabs(alphaC) > p_seuilAngle &&
                            static_cast<double>(alphaA) * alphaC < 0.0 &&
                            std::sqrt(dist2(f_points[static_cast<std::size_t>(a)],
                                            f_points[static_cast<std::size_t>(c)])) < p_distanceMax;
        if (walker) {
            f_points[static_cast<std::size_t>(a)] =
                Midpoint(f_points[static_cast<std::size_t>(a)], f_points[static_cast<std::size_t>(c)]);
            if (a == 0) f_points.back() = f_points.front();
            f_points.erase(f_points.begin() + c);
            --n;
            if (c == 0) f_points.back() = f_points.front();
            if (p_idFin > c) --p_idFin;
            if (p_idDeb > c) --p_idDeb;
            if (a > c) --a;
            if (p_idDeb < p_idFin) {
                if (p_idDeb + 1 < a) --a;
            } else if (a > 0) {
                --a;
            } else if (p_idDeb < n - 2) {
                a = n - 2;
            }
        } else {
            ++a;
        }
        if (a >= n - 1) a = 0;
        c = after(a);
    }
    invalider();
}

bool t_polygone_2d::QuickTestPolyBijectif() const {
    const std::int32_t n = Count();
    if (n <= 2) return true;
    const t_vect2 A = f_points.front(), B = f_points.back();
    const auto pass = [&](std::int32_t k) {
        const t_vect2 M = f_points[static_cast<std::size_t>(k)];
        return produit_scalaire_2d(Difference(M, A), Difference(B, A)) >= 0.0f &&
               produit_scalaire_2d(Difference(M, B), Difference(A, B)) >= 0.0f;
    };
    if (!pass(static_cast<std::int32_t>(std::nearbyint((n - 1) / 2.0)))) return false;
    if (n > 3 && (!pass(1) || !pass(n - 2))) return false;
    return true;
}
