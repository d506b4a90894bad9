// The rounded margin of a t_polygone_2d (get_polygone_marge2): the path of
// the centre of a disk of radius |marge| rolling along the outline on one side
// without crossing it. It walks a working copy with its own contact test,
// rounds open corners with arcs (or keeps them sharp), and can simplify the
// source and the result. It works on copies: the source is never changed.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "foundation/circles_spheres.h"
#include "foundation/intersections.h"
#include "foundation/vector_geometry.h"
#include "foundation/vector_kit.h"
#include "geometry/angle_sign.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_2d_margin_parts.h"
#include "geometry/polygon_2d_math.h"
#include "geometry/segment_grid.h"
#include "geometry/segment_runs.h"

using namespace tv::poly2d;
using namespace tv::margins;

namespace {

bool IsFinitePoint(const t_vect2& v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]);
}

// The frame of the band swept by the disk of radius r along an edge, its
// centre running from Ps to Pe (N: the normal of length r), widened by r:
// segments that do not meet it cannot touch the disk.
tv::SegmentBox RoundedBandBox(const D2& Ps, const D2& Pe, const D2& N, double r) {
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (const D2& q : {Ps + N, Pe + N, Pe - N, Ps - N}) {
        minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    }
    const double marge = r * 1.001 + 1e-6;
    return {minX - marge, minY - marge, maxX + marge, maxY + marge};
}

// |d - c| or a little more, without a square root.
double LengthUpperBound(const D2& c, const D2& d) {
    return std::fabs(d.x - c.x) + std::fabs(d.y - c.y);
}

// rotation_autour_point_2d(centre, P, angle). The first point of an arc
// turns by a zero angle, whose cosine is 1 and whose sine is the angle
// itself (of either sign): for a finite offset from the centre, those are
// taken as they are and the same steps follow inline, without the call to
// the sine and cosine.
t_vect2 TourneAutour(const t_vect2& centre, const t_vect2& P, float angle) {
    if (angle == 0.0f) {
        const t_vect2 v{static_cast<float>(double(P[0]) - centre[0]),
                        static_cast<float>(double(P[1]) - centre[1])};
        if (std::isfinite(v[0]) && std::isfinite(v[1])) {
            const double c = 1.0, s = angle;
            const t_vect2 tourne{static_cast<float>(c * v[0] - s * v[1]),
                                 static_cast<float>(s * v[0] + c * v[1])};
            return {static_cast<float>(double(centre[0]) + tourne[0]),
                    static_cast<float>(double(centre[1]) + tourne[1])};
        }
    }
    return rotation_autour_point_2d(centre, P, angle);
}

// What the contact tests of one edge [A, B] share, computed once per edge:
// the band swept by the disk from offset s, its frame widened by r, its
// polygon, and the edge's own frame.
struct RoundedEdgeBand {
    D2 a, b, U, N, P0, Ps, Pe;
    double L = 0.0, r = 0.0, s = 0.0;
    bool S = false;
    tv::SegmentBox boite{};
    bool repere = false;    // the edge's frame is usable (non-zero finite length)
    D2 n{};                 // unit normal towards the margin side
    double grand = 0.0;     // the edge's largest coordinate, for the rounding allowance
    double inverseR = 0.0;  // 1 / r (+infinity for a zero radius)
    // What every contact test of the edge reads: the centre's path in single
    // precision (start, direction, start to end), the radius as a float, the
    // travel range from the start offset to the end, and whether the frame
    // and the offset are usable for the crossings' reach test.
    t_vect2 depart{}, direction{}, trajet{};
    float rayon = 0.0f;
    double debut = 0.0, fin = 0.0;
    bool portee = false;
    // The crossing of the path's line with a circle of radius `rayon`: the
    // direction's squared length, twice and four times it, and the radius
    // squared, all in double from the single-precision values.
    double direction2 = 0.0, deuxDirection2 = 0.0, quatreDirection2 = 0.0, rayon2 = 0.0;
    t_vect2 fin32{};  // the path's end in single precision

    RoundedEdgeBand(const t_vect2& A, const t_vect2& B, bool p_S, double p_r, double p_s)
        : r(p_r), s(p_s), S(p_S) {
        a = d2(A), b = d2(B);
        L = norm(b - a);
        U = unit(b - a);
        N = perp(U, S) * r;
        P0 = a + N, Ps = a + N + U * s, Pe = b + N;
        boite = RoundedBandBox(Ps, Pe, N, r);
        repere = L > 0.0 && std::isfinite(L);
        n = perp(U, S);
        grand = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
        depart = f2(Ps), direction = f2(U), trajet = f2(Pe - Ps);
        rayon = static_cast<float>(r);
        inverseR = 1.0 / r;
        debut = std::min(s, L), fin = std::max(s, L);
        portee = repere && std::isfinite(s);
        direction2 = double(direction[0]) * direction[0] + double(direction[1]) * direction[1];
        deuxDirection2 = 2.0 * direction2;
        quatreDirection2 = 4.0 * direction2;
        rayon2 = double(rayon) * rayon;
        fin32 = f2(Pe);
    }

    // The two points where the path's line (from depart along direction)
    // crosses the circle of radius `rayon` about C, in single precision as
    // intersection_droite_cercle_2d gives them (the same steps, with the
    // edge's share taken once); false when it misses the circle.
    bool coupe_cercle(const t_vect2& C, t_vect2& I1, t_vect2& I2) const {
        const double wx = double(depart[0]) - C[0], wy = double(depart[1]) - C[1];
        const double b = 2.0 * (wx * direction[0] + wy * direction[1]);
        const double disc = b * b - quatreDirection2 * (wx * wx + wy * wy - rayon2);
        if (!(disc >= 0.0)) return false;
        const double racine = std::sqrt(disc);
        const float t1 = static_cast<float>((-b - racine) / deuxDirection2),
                    t2 = static_cast<float>((racine - b) / deuxDirection2);
        I1 = {static_cast<float>(depart[0] + double(t1) * direction[0]),
              static_cast<float>(depart[1] + double(t1) * direction[1])};
        I2 = {static_cast<float>(depart[0] + double(t2) * direction[0]),
              static_cast<float>(depart[1] + double(t2) * direction[1])};
        return true;
    }

    // Whether [C, D] cuts the disk of radius `rayon` about the path's end
    // (in single precision, as segment_coupe_cercle_2d with no margin gives
    // it: the same steps, inline).
    bool coupe_disque_fin(const t_vect2& C, const t_vect2& D) const {
        const t_vect2& M = fin32;
        t_vect2 pied = C;
        if (!(C == D)) {
            const t_vect2 cd{static_cast<float>(double(D[0]) - C[0]),
                             static_cast<float>(double(D[1]) - C[1])};
            const double k = (double(cd[0]) * (double(M[0]) - C[0]) + double(cd[1]) * (double(M[1]) - C[1])) /
                             (double(cd[0]) * cd[0] + double(cd[1]) * cd[1]);
            pied = {static_cast<float>(C[0] + cd[0] * k), static_cast<float>(C[1] + cd[1] * k)};
        }
        const auto distance_carre = [](const t_vect2& a, const t_vect2& b) {
            const double dx = double(b[0]) - a[0], dy = double(b[1]) - a[1];
            return dx * dx + dy * dy;
        };
        if (!(rayon > double(static_cast<float>(std::sqrt(distance_carre(M, pied)))))) return false;
        const t_vect2 versC{static_cast<float>(double(C[0]) - pied[0]),
                            static_cast<float>(double(C[1]) - pied[1])},
            versD{static_cast<float>(double(D[0]) - pied[0]), static_cast<float>(double(D[1]) - pied[1])};
        if (static_cast<float>(double(versC[0]) * versD[0] + double(versC[1]) * versD[1]) < 0.0f) return true;
        return double(static_cast<float>(distance_carre(M, C))) <= rayon2 ||
               double(static_cast<float>(distance_carre(M, D))) <= rayon2;
    }

    // The band's polygon, written on the first call for this edge (most
    // edges test no contact against it): one polygon per thread, rewritten
    // in place, so no allocation.
    t_polygone_2d& polygone() const {
        thread_local t_polygone_2d bande;
        if (!polygoneEcrit) {
            std::int32_t k = 0;
            for (const D2& q : {Ps + N, Pe + N, Pe - N, Ps - N, Ps + N}) bande.set_element(k++, f2(q));
            polygoneEcrit = true;
        }
        return bande;
    }
    mutable bool polygoneEcrit = false;

    // False for a segment [c, d] away from the band's widened frame: no
    // contact is taken with it (it can meet neither the band nor the disk at
    // the edge's end).
    bool dans_cadre(const D2& c, const D2& d) const {
        return !(std::max(c.x, d.x) < boite.minX || std::min(c.x, d.x) > boite.maxX ||
                 std::max(c.y, d.y) < boite.minY || std::min(c.y, d.y) > boite.maxY);
    }

    // The allowance e for rounding of the contacts contact_marge_segment2
    // finds with a segment of length at most l whose coordinates are at most
    // g in size (see hors_portee). Not a number when the edge's frame is not.
    double jeu(double g, double l) const {
        return 1e-6 * (std::max(grand, g) + r + std::fabs(s) + L + l) + 1e-6;
    }

    // How far from the path a segment giving a contact can lie, for the
    // half-allowance h (see hors_portee): sqrt(r^2 + (1.2h)^2) - r is at most
    // 1.2h, and at most 0.72h^2 / r.
    double portee_jeu(double h) const { return r + h + std::min(h, h * h * inverseR); }

    // h for every segment of the outline (coordinates at most g in size,
    // lengths at most l), and its reach, taken once per edge: the bounds
    // below use them for each segment, a larger allowance than the
    // segment's own, so a lower bound.
    void prendre_jeu_tout(double g, double l) {
        hTout = 0.5 * jeu(g, l);
        porteeTout = portee_jeu(hTout);
    }
    double hTout = std::numeric_limits<double>::quiet_NaN(), porteeTout = hTout;

    // Whether no contact contact_marge_segment2 can find with a segment whose
    // points all lie in u in [uMin, uMax], v in [vMin, vMax] (the edge's
    // frame: u along U from A, v towards the margin side), their coordinates
    // at most g in size and its length at most l, could have a travel at or
    // below `seuil`. Only for finite bounds and a usable frame with a finite
    // start offset.
    //
    // Every contact found has its centre X (a single-precision point: a
    // crossing of the centre's path with a side line of the segment, or of
    // that path with the circle of radius r about an end) within 0.6h of
    // where exact arithmetic puts it, X*, h = jeu(g, l) / 2. The steps in
    // single precision (the path's start and direction, the side line's
    // start and direction, the crossing's parameters and the crossing itself)
    // each move X by at most 2^-24 times the coordinates or the lengths they
    // hold, the steps in double precision (the parameters from exact products
    // of single-precision values) far less: X stays within 3e-7 times the
    // largest coordinate plus r, |s|, the edge's length L and the segment's
    // length l of X*, and h is 5e-7 times that sum plus 5e-7. X* lies on the
    // path's line, at r from an end of the segment or from the segment's
    // line, its foot on that line within 1.2h of the segment (those steps
    // moved X along the side line by no more); X was taken between the
    // path's ends. So X and X* lie within 0.6h of the path [Ps, Pe], v_X
    // lies within h of r, u_X is at least min(s, L) - h, and a point P of the
    // segment lies within 0.6h + sqrt(r^2 + (1.2h)^2) of X and of a point of
    // the path, which is at most portee(h) = r + h + min(h, h^2 / r). The
    // travel |X - P0| is at least u_X, so at least u_P - sqrt(portee(h)^2 -
    // dv^2), dv the least gap |v_P - v_X| allows, less another 2h kept for
    // the rounding of the frame. A segment beyond the disk's reach on either
    // side of the path, or behind its start, gives none.
    bool hors_portee(double uMin, double uMax, double vMin, double vMax, double g, double l,
                     double seuil) const {
        const double h = 0.5 * jeu(g, l);
        const double R = portee_jeu(h);
        const double dv = std::max({0.0, vMin - (r + h), (r - h) - vMax});
        if (dv > R || uMax < std::min(s, L) - R - 2 * h) return true;
        const double x = uMin - 2 * h - seuil;
        return x > 0.0 && x * x > R * R - dv * dv;
    }

    // For a segment with finite end points at pc and pd in the edge's frame
    // (see dans_repere): a travel below which no contact with it is found
    // (see hors_portee, h taken for the whole outline), or +infinity when
    // it gives none: beyond the disk's reach or behind its start, farther
    // than portee(h) from the path (the frame of its end points is, and the
    // path runs along u in that frame), or nearer than r - 3h to every point
    // of the path (the farthest points of two segments are end points), so
    // that no point of it comes within h of the distance r from a point
    // within h of the path.
    double parcours_plancher(const D2& pc, const D2& pd) const {
        constexpr double kJamais = std::numeric_limits<double>::infinity();
        const double h = hTout, R = porteeTout;
        const double uMin = std::min(pc.x, pd.x), uMax = std::max(pc.x, pd.x);
        const double vMin = std::min(pc.y, pd.y), vMax = std::max(pc.y, pd.y);
        const double dv = std::max({0.0, vMin - (r + h), (r - h) - vMax});
        const double debut = std::min(s, L), fin = std::max(s, L);
        if (dv > R || uMax < debut - R - 2 * h) return kJamais;
        const double du = std::max({0.0, debut - uMax, uMin - fin}),
                     dvTrajet = std::max({0.0, vMin - r, r - vMax});
        if (du * du + dvTrajet * dvTrajet > R * R * (1.0 + 1e-9)) return kJamais;
        const double dedans = r - 3 * h;
        if (dedans > 0.0) {
            const auto d2max = [&](const D2& p) {
                const D2 a{p.x - s, p.y - r}, b{p.x - L, p.y - r};
                return std::max(dot(a, a), dot(b, b));
            };
            if (std::max(d2max(pc), d2max(pd)) < dedans * dedans * (1.0 - 1e-9)) return kJamais;
        }
        return uMin - 2 * h - std::sqrt(R * R - dv * dv);
    }

    // A point's place in the edge's frame: u along U from A, v towards the
    // margin side.
    D2 dans_repere(const D2& p) const { return {dot(p - a, U), dot(p - a, n)}; }

    // Whether parcours_plancher surely gives every segment whose finite end
    // points lie in u >= uMin, v in [vMin, vMax] (the edge's frame) a bound
    // above `seuil`: the same bound, compared without the square root, with
    // room for the rounding of both.
    bool plancher_au_dela(double uMin, double vMin, double vMax, double seuil) const {
        const double H = hTout, R = porteeTout;
        const double dv = std::max({0.0, vMin - (r + H), (r - H) - vMax});
        const double jeu =
            1e-9 * (std::fabs(uMin) + std::fabs(vMin) + std::fabs(vMax) + R + std::fabs(seuil));
        if (dv > R + jeu) return true;
        const double x = uMin - 2 * H - seuil - jeu;
        return x > 0.0 && x * x > (R * R - dv * dv) * (1.0 + 1e-9) + 1e-9 * R * R;
    }

    // hors_portee for every segment lying in the finite frame b.
    bool cadre_hors_portee(const tv::SegmentBox& b, double seuil) const {
        const D2 centre{0.5 * (b.minX + b.maxX), 0.5 * (b.minY + b.maxY)};
        const double hx = 0.5 * (b.maxX - b.minX), hy = 0.5 * (b.maxY - b.minY);
        const double u = dot(centre - a, U), v = dot(centre - a, n);
        const double eu = hx * std::fabs(U.x) + hy * std::fabs(U.y),
                     ev = hx * std::fabs(n.x) + hy * std::fabs(n.y);
        const double g =
            std::max({std::fabs(b.minX), std::fabs(b.minY), std::fabs(b.maxX), std::fabs(b.maxY)});
        return hors_portee(u - eu, u + eu, v - ev, v + ev, g, 2 * (hx + hy), seuil);
    }
};

// Whether [C, D] meets the band swept by the disk along the edge or the
// disk at the edge's end, or lies inside the band: a contact is only taken
// on such a segment. The disk at the end is tested first: a segment the
// sliding disk touches before the end mostly cuts it, and the band's
// polygon is then neither written nor searched.
bool ReachesBand(const RoundedEdgeBand& w, const t_vect2& C, const t_vect2& D) {
    if (w.coupe_disque_fin(C, D)) return true;
    t_polygone_2d& bande = w.polygone();
    bool trouve = false;
    t_vect2 I{};
    std::int32_t seg = -1;
    bande.IntersectionAvecSegmentDepuisIndice(C, D, 0.0f, 0, trouve, I, seg);
    return trouve || bande.est_interieur(C) || bande.est_interieur(D);
}

// The first contact of the disk sliding along the edge with [C, D], before
// the edge's end; the caller takes it only when atteint_bande holds too
// (tested last, as it costs most and matters only for a contact kept).
Contact contact_marge_segment2(const RoundedEdgeBand& w, const t_vect2& C, const t_vect2& D) {
    Contact res;
    const D2 c = d2(C), d = d2(D);
    if (!w.dans_cadre(c, d)) return res;
    const double r = w.r;
    const D2 P0 = w.P0, Ps = w.Ps, Pe = w.Pe;

    double meilleur = w.L;
    // The position is only worked out for a contact nearer than the one held.
    const auto candidat = [&](const D2& X, int genre, const auto& position) {
        const double u = norm(X - P0);
        if (u < meilleur) {
            meilleur = u;
            res.found = true;
            res.kind = genre;
            res.position = position();
        }
    };
    // Whether the segment [p, q] of the edge's frame comes within rayon + e
    // of the path (see RoundedEdgeBand::hors_portee): a crossing with the circle of
    // radius r about an end, or with a side line, lies within e/2 of the path
    // and within r + e/2 of that end, or e/2 of that line. Each crossing
    // farther is passed over without being computed; always true without a
    // usable frame.
    const D2 pc = w.dans_repere(c), pd = w.dans_repere(d);
    const double e = w.jeu(std::max({std::fabs(c.x), std::fabs(c.y), std::fabs(d.x), std::fabs(d.y)}),
                           LengthUpperBound(c, d));
    const auto pres_du_trajet = [&](const D2& p, const D2& q, double rayon) {
        if (!w.portee) return true;
        const double du = std::max({0.0, w.debut - std::max(p.x, q.x), std::min(p.x, q.x) - w.fin});
        const double dv = std::max({0.0, std::min(p.y, q.y) - r, r - std::max(p.y, q.y)});
        const double limite = rayon + e;
        return !(du * du + dv * dv > limite * limite * (1.0 + 1e-9));
    };
    const D2 cd = d - c;
    const double longueur = norm(cd);
    for (const int genre : {2, 3}) {
        t_vect2 I1{}, I2{};
        const t_vect2& centre = genre == 2 ? C : D;
        const D2& p = genre == 2 ? pc : pd;
        if (pres_du_trajet(p, p, r) && w.coupe_cercle(centre, I1, I2)) {
            for (const t_vect2& I : {I1, I2}) {
                const D2 X = d2(I);
                if (dot(Ps - X, Pe - X) <= 0) candidat(X, genre, [&] { return genre == 2 ? 0.0 : longueur; });
            }
        }
    }
    // The side lines, at r on either side of the segment: their crossings
    // with the path [depart, depart + trajet], in single precision as
    // intersection_segments_vecteurs_2d gives them (the same steps, with
    // what both sides share taken once). Near-parallel lines go through
    // that function itself.
    const D2 W = longueur > 0.0 ? cd * (1.0 / longueur) : cd;  // unit(d - c)
    const D2 Nw = perp(W, true) * r;
    const D2 nw{dot(Nw, w.U), dot(Nw, w.n)};  // Nw in the edge's frame
    const t_vect2 D1 = f2(cd);
    const t_vect2& D2v = w.trajet;
    const double croise = double(D1[0]) * D2v[1] - double(D1[1]) * D2v[0];
    const bool parallele = !(std::fabs(croise) > tv::geom::kParallel);
    for (const double cote : {1.0, -1.0}) {
        if (!pres_du_trajet(pc + nw * cote, pd + nw * cote, 0.0)) continue;
        const t_vect2 P = f2(c + Nw * cote);
        t_vect2 I{};
        if (parallele) {
            if (!intersection_segments_vecteurs_2d(P, D1, w.depart, D2v, I)) continue;
        } else {
            const t_vect2 v{static_cast<float>(double(w.depart[0]) - P[0]),
                            static_cast<float>(double(w.depart[1]) - P[1])};
            const float sp = static_cast<float>((double(v[0]) * D2v[1] - double(v[1]) * D2v[0]) / croise);
            const float tp = static_cast<float>((double(v[0]) * D1[1] - double(v[1]) * D1[0]) / croise);
            if (!(sp >= 0.0f && sp <= 1.0f && tp >= 0.0f && tp <= 1.0f)) continue;
            I = {static_cast<float>(P[0] + double(sp) * D1[0]),
                 static_cast<float>(P[1] + double(sp) * D1[1])};
        }
        const D2 X = d2(I);
        candidat(X, 1, [&] { return dot(X - c, W); });
    }
    res.travel = meilleur;
    return res;
}

struct RoundedMarginWalk {
    t_polygone_2d Q;
    t_polygone_2d* resultat = nullptr;
    double d = 0.0;
    bool S = false;
    bool ferme = false;
    float precisionDist = 0.0f;
    float precisionAngle = 0.0f;

    void ajouter(const D2& p) { resultat->Ajouter(f2(p)); }
    // Point k of Q, which the callers keep within the list.
    D2 point(std::int32_t k) const { return d2(Q.points()[static_cast<std::size_t>(k)]); }

    // The margin disk at the middle of an edge touching no other segment;
    // that middle becomes a point of Q. -1 when there is none.
    //
    // The disk of edge i is tested against the segments joining each point
    // of the ring (from i + 2 round to i) to the last one before it that is
    // not equal to it. When consecutive points are all distinct (and the
    // last point is distinct from the first or is the same value), those are
    // the segments [j, j + 1] but segment i, and the closing segment from
    // the last point to the first when that is distinct or i is 0. After a
    // first edge is refused, the disks of the next edges are then tested
    // only against the segments a grid of their frames lists near the disk
    // (a segment refused by its frame cannot touch it) and those with a
    // coordinate that is not finite. On such rings the segments next to the
    // edge are tested first, nearest first: a disk is mostly refused by one
    // of them (on a jagged outline, by a spike one or two segments away),
    // and whether it is refused does not depend on the order of the tests.
    std::int32_t trouve_depart() {
        const std::int32_t n = Q.Count();
        if (n < 3) return -1;
        const float rayon = static_cast<float>(d);
        const std::vector<t_vect2>& q = Q.points();
        const auto touche = [&](const t_vect2& M, const t_vect2& Qa, const t_vect2& Qk) {
            return !FarFromDisk(M, rayon, Qa, Qk) && segment_coupe_cercle_2d(M, Qa, Qk, rayon, 0.0f);
        };
        // Built when a first edge is refused by a segment away from it, on
        // rings of distinct points.
        std::unique_ptr<tv::SegmentGrid> grille;
        std::vector<std::int32_t> nonFinis;
        double grand = 0.0;
        bool simple = true;
        for (std::int32_t j = 0; j + 1 < n && simple; ++j)
            simple =
                !SameWithinFloatTolerance(q[static_cast<std::size_t>(j) + 1], q[static_cast<std::size_t>(j)]);
        const t_vect2 &premier = q[0], &dernier = q[static_cast<std::size_t>(n) - 1];
        simple = simple && (!SameWithinFloatTolerance(premier, dernier) ||
                            std::memcmp(premier.data(), dernier.data(), sizeof(t_vect2)) == 0);
        constexpr std::int32_t kVoisins = 32;  // segments tested first on each side of the edge
        for (std::int32_t i = 0; i < n - 2; ++i) {
            const D2 e = point(i + 1) - point(i);
            if (IsShortVector(e)) continue;
            const t_vect2 M = f2((point(i) + point(i + 1)) * 0.5 + unit(perp(e, S)) * d);
            bool rejete = false;
            if (simple) {
                // Segments [j, j + 1], j from 0 to n - 2, taken round the ring.
                const std::int32_t m = n - 1, cote = std::min(kVoisins, (m - 1) / 2);
                for (std::int32_t pas = 1; pas <= 2 * cote + 1 && !rejete; ++pas) {
                    const std::int32_t k = (pas & 1) != 0 ? pas / 2 : -(pas / 2);  // 0, 1, -1, 2, -2, ...
                    const std::int32_t j = ((i + k) % m + m) % m;
                    rejete = j != i &&
                             touche(M, q[static_cast<std::size_t>(j)], q[static_cast<std::size_t>(j) + 1]);
                }
                if (rejete) continue;
            }
            const double portee = static_cast<double>(rayon) +
                                  1e-5 * std::max({grand, std::fabs(static_cast<double>(M[0])),
                                                   std::fabs(static_cast<double>(M[1]))}) +
                                  1e-6;
            const tv::SegmentBox autour{M[0] - portee, M[1] - portee, M[0] + portee, M[1] + portee};
            if (grille && IsFiniteBox(autour)) {
                grille->pourChaque(autour, [&](std::int32_t j) {
                    if (!rejete && j != i &&
                        touche(M, q[static_cast<std::size_t>(j)], q[static_cast<std::size_t>(j) + 1]))
                        rejete = true;
                });
                for (const std::int32_t j : nonFinis)
                    if (!rejete && j != i &&
                        touche(M, q[static_cast<std::size_t>(j)], q[static_cast<std::size_t>(j) + 1]))
                        rejete = true;
                if (!rejete &&
                    (i == 0 || !SameWithinFloatTolerance(q[0], q[static_cast<std::size_t>(n) - 1])) &&
                    touche(M, q[static_cast<std::size_t>(n) - 1], q[0]))
                    rejete = true;
            } else {
                std::int32_t avant = i + 1, k = i + 1;
                for (std::int32_t pas = 0; pas <= n; ++pas) {
                    k = k + 1 > n - 1 ? 0 : k + 1;
                    const t_vect2 &Qk = q[static_cast<std::size_t>(k)],
                                  &Qa = q[static_cast<std::size_t>(avant)];
                    if (k != i && SameWithinFloatTolerance(Qk, Qa)) continue;
                    if (touche(M, Qa, Qk)) {
                        rejete = true;
                        break;
                    }
                    if (k == i) break;
                    avant = k;
                }
            }
            if (!rejete) {
                Q.inserer(f2((d2(Q[i]) + d2(Q[i + 1])) * 0.5), i + 1);
                return i + 1;
            }
            if (!grille && simple) {
                grille = GridOfSegments(
                    n - 1, [&](std::int32_t j) -> const t_vect2& { return q[static_cast<std::size_t>(j)]; },
                    [&](std::int32_t j) -> const t_vect2& { return q[static_cast<std::size_t>(j) + 1]; },
                    nonFinis, grand);
            }
        }
        return -1;
    }

    // The methods that append points are kept out of line: what they give
    // for input that is not finite (the signs of not-a-number results, set
    // by the order of the operands) then does not depend on how the code
    // around their calls is compiled.
    [[gnu::noinline]] void ajouter_point_decale(std::int32_t k, bool avant, double x) {
        const D2 U = avant ? unit(point(k + 1) - point(k)) : unit(point(k) - point(k - 1));
        ajouter(point(k) + U * x + perp(U, S) * d);
    }

    void ajouter_arc(const D2& P, const D2& F, const D2& G, bool premier) {
        const D2 a = F - P, b = G - P;
        const double sigma = SignedAngle(a, b);
        const D2 fg = G - F;
        if (std::fabs(sigma) < 0.0175 && dot(fg, fg) < 1e-6) {
            ajouter(F + perp(a, !S) * std::tan(std::fabs(sigma) / 2));
            return;
        }
        if (precisionDist >= 0.0f) {
            // Segments from each usable precision; the coarser one decides.
            constexpr double kMaxSegments = 3600.0;
            double n = kMaxSegments;
            if (precisionDist > 0.0f)
                n = std::min(n, std::nearbyint(std::min(kMaxSegments, std::fabs(sigma) * d / precisionDist)));
            if (precisionAngle > 0.0f)
                n = std::min(n, std::nearbyint(std::min(kMaxSegments, std::fabs(sigma) / precisionAngle)));
            if (precisionDist == 0.0f && !(precisionAngle > 0.0f)) n = 1.0;
            const int segments = static_cast<int>(std::max(1.0, n));
            for (int i = premier ? 0 : 1; i <= segments; ++i)
                resultat->Ajouter(TourneAutour(f2(P), f2(F), static_cast<float>(i * sigma / segments)));
            return;
        }
        if (std::fabs(d) <= 1e-6) return;
        // Sharp corner: where the two tangents meet.
        t_vect2 X{};
        gx_intersection_droites_2d(f2(F), f2(perp(a, sigma > 0)), f2(G), f2(perp(b, sigma < 0)), X);
        if (premier) ajouter(F);
        if (IsFinitePoint(X)) resultat->Ajouter(X);
        ajouter(G);
    }

    // Q's next and previous points not equal to point k, as
    // PointSuivantNonConfondu and PointPrecedentNonConfondu give them with
    // the walk's closure: the neighbour itself when it lies inside the list
    // and is not within the search's coincidence distance of point k (the
    // first step of that search), the search otherwise.
    static constexpr double kConfondus2 = 1e-12;  // the searches' squared coincidence distance
    t_vect2 suivant_non_confondu(std::int32_t k) const {
        const std::vector<t_vect2>& q = Q.points();
        const std::int32_t dernier = ferme ? Q.Count() - 2 : Q.Count() - 1;
        if (k >= 0 && k < dernier) {
            const std::size_t i = static_cast<std::size_t>(k);
            if (tv::dist2(q[i + 1], q[i]) >= kConfondus2) return q[i + 1];
        }
        return Q.PointSuivantNonConfondu(k, ferme, ferme);
    }
    t_vect2 precedent_non_confondu(std::int32_t k) const {
        const std::vector<t_vect2>& q = Q.points();
        if (k > 0 && k < Q.Count()) {
            const std::size_t i = static_cast<std::size_t>(k);
            if (tv::dist2(q[i - 1], q[i]) >= kConfondus2) return q[i - 1];
        }
        return Q.PointPrecedentNonConfondu(k, ferme, ferme);
    }

    [[gnu::noinline]] void ajouter_coin(std::int32_t k, bool premier) {
        const D2 P = point(k);
        const D2 E = d2(precedent_non_confondu(k));
        const D2 F = d2(suivant_non_confondu(k));
        const D2 u = P - E, v = F - P;
        // An open corner takes an arc and needs only the angle's sign; a
        // closed one, the angle itself.
        const int sens = tv::SignedAngleSign(f2(u), f2(v));
        const D2 N1 = unit(perp(u, S)) * d, N2 = unit(perp(v, S)) * d;
        if ((S && sens < 0) || (!S && sens > 0))
            ajouter_arc(P, P + N1, P + N2, premier);
        else
            ajouter(P - unit(u) * (d * std::tan(std::fabs(SignedAngle(u, v)) / 2)) + N1);
    }

    [[gnu::noinline]] void raccorder_cote(std::int32_t k, const t_vect2& L) {
        const D2 P = point(k);
        const D2 F = d2(suivant_non_confondu(k));
        ajouter_arc(P, d2(L), P + unit(perp(F - P, S)) * d, false);
    }
};

// Deals the candidates of an edge (travel bounds, segment indices) into as
// many buckets as there are candidates, by their bounds: a bucket holds a
// range of bounds that lies wholly below the next bucket's (the bucket of a
// bound is a rounded affine map of it, which rounding keeps monotonic), and
// bounds of minus infinity go to the first. Within a bucket the order is left
// as it was. False, with the candidates untouched, for bounds that are not
// finite but minus infinity, all equal, or crowding a bucket beyond
// kPanierPlein. On an outline several times denser than its noise the
// candidates come in no order of their bounds, and a few hundred of them
// take a comparison sort longer than the contact tests it orders.
constexpr std::uint32_t kPanierPlein = 32;
template <class Candidat>
bool trier_par_paniers(std::vector<Candidat>& c, std::vector<Candidat>& tampon,
                       std::vector<std::uint32_t>& paniers) {
    constexpr double kMoinsInfini = -std::numeric_limits<double>::infinity();
    double bas = std::numeric_limits<double>::infinity(), haut = -bas;
    for (const Candidat& x : c) {
        if (x.plancher == kMoinsInfini) continue;
        if (!std::isfinite(x.plancher)) return false;
        bas = std::min(bas, x.plancher), haut = std::max(haut, x.plancher);
    }
    if (!(haut > bas)) return false;
    const std::size_t n = c.size();
    const double echelle = static_cast<double>(n) / (haut - bas);
    if (!std::isfinite(echelle)) return false;
    const double dernier = static_cast<double>(n - 1);
    const auto panier = [&](double p) -> std::size_t {
        if (p == kMoinsInfini) return 0;
        const double t = (p - bas) * echelle;
        return t < dernier ? static_cast<std::size_t>(t) : n - 1;
    };
    paniers.assign(n + 1, 0);
    for (const Candidat& x : c) ++paniers[panier(x.plancher) + 1];
    // A crowded bucket would leave the insertion sort many moves.
    if (*std::max_element(paniers.begin(), paniers.end()) > kPanierPlein) return false;
    for (std::size_t k = 1; k <= n; ++k) paniers[k] += paniers[k - 1];
    tampon.resize(n);
    for (const Candidat& x : c) tampon[paniers[panier(x.plancher)]++] = x;
    c.swap(tampon);
    return true;
}

}  // namespace

std::unique_ptr<t_polygone_2d> t_polygone_2d::get_polygone_marge2(
    float p_marge, bool p_interieur, bool p_polyFerme, bool p_optimiserPolySource, bool p_optimiserPolyMarge,
    float p_optimisationDistance, float p_optimisationAngle, float p_precisionDistPtArc,
    float p_precisionAngulaireArc) const {
    auto resultat = std::make_unique<t_polygone_2d>();
    if (Count() == 0) return resultat;
    RoundedMarginWalk w;
    w.resultat = resultat.get();
    w.d = std::fabs(static_cast<double>(p_marge));
    const bool T = p_polyFerme ? SensRotationIsTrigo() : true;
    w.S = T ? p_interieur : !p_interieur;
    w.ferme = p_polyFerme;
    w.precisionDist = p_precisionDistPtArc;
    w.precisionAngle = p_precisionAngulaireArc;

    // Room for the start point inserted and the closing point moved.
    w.Q.reserver(Count() + 2);
    w.Q.transfererFrom(*this);
    if (p_optimiserPolySource)
        w.Q.OptimiserNombrePtsMethodeDouglasPeuckers(p_optimisationDistance, p_optimisationAngle, false,
                                                     nullptr);
    else
        w.Q.retirer_doublons(kFloatTolerance);
    if (w.Q.Count() < 2) return resultat;
    if (p_polyFerme) {
        const std::int32_t k = w.trouve_depart();
        if (k >= 0) w.Q.StartPolyFermeAtIndice(k);
    }

    double s = 0.0;
    const std::int32_t n = w.Q.Count();
    // Room for about two points per vertex (its offset and one point of an
    // arc), so that long outlines do not copy the result as it grows.
    resultat->reserver(2 * n + 8);
    w.ajouter_point_decale(0, true, 0.0);

    // The contact search of an edge looks at the later segments through the
    // hierarchy of runs of consecutive segments (tv::SegmentRuns). A run is
    // passed over whole when its frame misses the band's widened frame (then
    // each of its segments fails that same test in contact_marge_segment2),
    // or when the bound of its chord widened by its gap from the chord
    // (RoundedEdgeBand::plancher_au_dela) or of its frame (RoundedEdgeBand::hors_portee) shows
    // that none of its segments can give a contact before the edge's end.
    // Runs holding a coordinate that is not finite are never passed over.
    // The segments kept are then tested nearest travel bound first; the
    // contact taken is the one a walk in index order keeping only strictly
    // nearer contacts would take (the first of equal travels wins).
    const std::vector<t_vect2>& q = w.Q.points();
    // One hierarchy per thread, kept between calls up to kRunsGardes leaves
    // so that a call neither allocates nor touches fresh pages.
    constexpr std::int32_t kRunsGardes = std::int32_t{1} << 17;
    thread_local tv::SegmentRuns partagee;
    tv::SegmentRuns locale;
    tv::SegmentRuns& runs = n - 1 <= kRunsGardes ? partagee : locale;
    runs.build(q);
    const std::int32_t feuilles = runs.leaves();
    using Cadre = tv::SegmentRuns::Frame;
    const auto cadre_segment = [&](std::int32_t j) { return runs.segmentFrame(j); };
    const auto frameIsFinite = [](const Cadre& b) { return tv::SegmentRuns::isFinite(b); };
    const double grandTout = runs.largestCoordinate(), longueurTout = runs.longestSegment();
    const auto hors = [](const Cadre& b, const tv::SegmentBox& f) {
        return b.maxX < f.minX || b.minX > f.maxX || b.maxY < f.minY || b.minY > f.maxY;
    };
    struct Noeud {
        std::int32_t k, debut, taille;  // node, first segment, number of segments
    };
    Noeud pile[72];  // a depth-first walk keeps one pending node per level, two at the deepest
    struct Candidat {
        double plancher;
        std::int32_t j;
    };
    std::vector<Candidat> candidats, ranges;  // ranges: the candidates dealt into buckets
    std::vector<std::uint32_t> paniers;       // the buckets' counts, then their starts

    // A contact with a segment far ahead leaves the stretch of the ring
    // between the edge and that segment behind the walk: a bay the disk
    // bridges (outside) or a cape it cannot enter (inside). The part the walk
    // keeps, from that segment on round the ring's closing point back to the
    // edge, then holds the whole outline or the free start disk, so that its
    // area is at least half the disk's, or half the outline's when that is
    // less. A contact keeping less is not one the walk round the outline can
    // meet: the arc rolled over a corner has no contact test and can leave
    // the disk across a segment just behind the start, whose far side the
    // slide then takes as a contact, and the walk would close on a loop of a
    // few points there. Such a contact is passed over; every other contact is
    // taken as before. balayee[k] is twice the signed area swept about Q(0)
    // by the ring up to Q(k); with a coordinate that is not a number no
    // contact is passed over.
    thread_local std::vector<double> balayee;
    double aireTout = 0.0, aireMin = 0.0;
    const D2 origine = d2(q[0]);
    const auto produit = [&](std::int32_t a, std::int32_t b) {
        const D2 u = d2(q[static_cast<std::size_t>(a)]) - origine,
                 v = d2(q[static_cast<std::size_t>(b)]) - origine;
        return u.x * v.y - u.y * v.x;
    };
    if (p_polyFerme) {
        balayee.assign(static_cast<std::size_t>(n), 0.0);
        for (std::int32_t k = 0; k + 1 < n; ++k)
            balayee[static_cast<std::size_t>(k) + 1] =
                balayee[static_cast<std::size_t>(k)] + produit(k, k + 1);
        aireTout = 0.5 * (balayee[static_cast<std::size_t>(n) - 1] + produit(n - 1, 0));
        aireMin = 0.5 * std::min(kPi * w.d * w.d, std::fabs(aireTout));
    }
    // Whether a contact from edge i that carries the walk on to Q(t) keeps
    // too small a part of the ring.
    const auto referme = [&](std::int32_t i, std::int32_t t) {
        if (!p_polyFerme || !(aireMin > 0.0)) return false;
        const double saute = 0.5 * (balayee[static_cast<std::size_t>(t)] -
                                    balayee[static_cast<std::size_t>(i) + 1] + produit(t, i + 1));
        return std::fabs(aireTout - saute) < aireMin;
    };

    for (std::int32_t i = 0;;) {
        const t_vect2 A = q[static_cast<std::size_t>(i)], B = q[static_cast<std::size_t>(i) + 1];
        double meilleur = 1e10, position = 0.0;
        std::int32_t meilleurIdx = -1;
        const std::int32_t dernier = n - 2 + (i > 0 ? 1 : 0);
        RoundedEdgeBand contacts(A, B, w.S, w.d, s);
        contacts.prendre_jeu_tout(grandTout, longueurTout);
        // Frames can only rule segments out against a finite band; the travel
        // bound needs a usable frame as well.
        const bool cadre = IsFiniteBox(contacts.boite);
        const bool borne = cadre && contacts.repere && std::isfinite(contacts.s);
        // The segments that may give a contact before the edge's end, with a
        // travel below which theirs cannot lie.
        candidats.clear();
        // pc and pd: the segment's end points in the edge's frame, fini
        // whether they are finite. True when the segment's bound surely lies
        // beyond the edge's end. Kept inline: it runs for every segment the
        // search reaches.
        const auto retenir = [&](std::int32_t j, const D2& pc, const D2& pd, bool fini)
            __attribute__((always_inline)) {
            const t_vect2 &C = q[static_cast<std::size_t>(j)], &D = q[static_cast<std::size_t>(j) + 1];
            if (j == i + 1 && tv::SignedAngleIsPositive(vecteur_2d(A, B), vecteur_2d(C, D)) != w.S)
                return false;
            double plancher = -std::numeric_limits<double>::infinity();
            if (borne && fini) {
                plancher = contacts.parcours_plancher(pc, pd);
                if (plancher > contacts.L) return true;
                if (std::isnan(plancher)) plancher = -std::numeric_limits<double>::infinity();
            }
            candidats.push_back({plancher, j});
            return false;
        };
        // The segments right after the edge are walked in order while their
        // frames meet the band's (most contacts lie there, and the walk reads
        // consecutive frames instead of descending the hierarchy for each);
        // the hierarchy covers the rest from the first one whose frame misses.
        // The walk has no length limit: on dense outlines the band holds
        // hundreds of segments after the edge, which the walk passes over in
        // runs of growing length where a descent from the root would test
        // every level.
        // A whole run of the hierarchy is passed over in one test when the
        // bound of its chord's frame widened by the run's gap from its chord
        // surely lies beyond too; runs are tried once a segment was passed
        // over (the segments right after the edge are mostly in reach). The
        // first run tried is the longest that starts there, up to four times
        // the last one passed over (four after a segment was kept): the runs
        // passed over grow and shrink gradually along the outline, and the
        // longer ones would mostly be tried in vain.
        std::int32_t j0 = i + 1;
        D2 avant = contacts.dans_repere(d2(q[static_cast<std::size_t>(j0)]));
        bool parRuns = false;
        constexpr std::int32_t kCroissance = 4;
        std::int64_t plafond = std::numeric_limits<std::int64_t>::max();
        for (const std::int32_t fin = dernier; j0 < fin;) {
            if (parRuns) {
                std::int32_t taille = j0 & -j0;  // the longest run of the hierarchy starting at j0
                while (taille > fin - j0 || taille > plafond) taille /= 2;
                enum class Issue { Aucune, Passe, Hors } issue = Issue::Aucune;
                for (; taille >= 2; taille /= 2) {
                    // The node of the run: taille is a power of two.
                    const std::size_t k = static_cast<std::size_t>(feuilles + j0) >>
                                          std::countr_zero(static_cast<std::uint32_t>(taille));
                    // A frame missing the band's ends the walk as a segment's does.
                    if (runs.finite(k) && hors(runs.frame(k), contacts.boite)) {
                        issue = Issue::Hors;
                        break;
                    }
                    const double ecart = runs.chordGap(k);
                    if (std::isnan(ecart)) continue;
                    const D2 bout = contacts.dans_repere(d2(q[static_cast<std::size_t>(j0 + taille)]));
                    if (contacts.plancher_au_dela(std::min(avant.x, bout.x) - ecart,
                                                  std::min(avant.y, bout.y) - ecart,
                                                  std::max(avant.y, bout.y) + ecart, contacts.L)) {
                        avant = bout;
                        issue = Issue::Passe;
                        plafond = std::int64_t{kCroissance} * taille;
                        break;
                    }
                }
                if (issue != Issue::Aucune) j0 += taille;
                if (issue == Issue::Hors) break;
                if (issue == Issue::Passe) continue;
                plafond = kCroissance;
            }
            const std::int32_t j = j0++;
            const Cadre b = cadre_segment(j);
            const bool segmentFini = frameIsFinite(b);
            const D2 pc = avant;
            avant = contacts.dans_repere(d2(q[static_cast<std::size_t>(j) + 1]));
            if (cadre && segmentFini && hors(b, contacts.boite)) break;
            parRuns = retenir(j, pc, avant, segmentFini);
        }
        // Whether the run of `taille` segments from `debut` under node k is
        // passed over whole.
        const auto retenir_segment = [&](std::int32_t j) {
            retenir(j, contacts.dans_repere(d2(q[static_cast<std::size_t>(j)])),
                    contacts.dans_repere(d2(q[static_cast<std::size_t>(j) + 1])),
                    frameIsFinite(cadre_segment(j)));
        };
        const auto ecarte = [&](std::size_t k, std::int32_t debut, std::int32_t taille)
            __attribute__((always_inline)) {
            if (debut >= dernier) return true;
            if (taille == 1) {
                const Cadre b = cadre_segment(debut);
                return cadre && frameIsFinite(b) && hors(b, contacts.boite);
            }
            if (!cadre || !runs.finite(k)) return false;
            if (hors(runs.frame(k), contacts.boite)) return true;
            if (!borne) return false;
            const double ecart = runs.chordGap(k);
            if (ecart <= 0.25 * contacts.r) {
                // The run lies within its gap of its chord (a gap wider than
                // a quarter of the disk's radius seldom rules the run out).
                const D2 P = contacts.dans_repere(d2(q[static_cast<std::size_t>(debut)])),
                         Q = contacts.dans_repere(d2(q[static_cast<std::size_t>(debut + taille)]));
                if (contacts.plancher_au_dela(std::min(P.x, Q.x) - ecart, std::min(P.y, Q.y) - ecart,
                                              std::max(P.y, Q.y) + ecart, contacts.L))
                    return true;
            }
            const Cadre& b = runs.frame(k);
            return contacts.cadre_hors_portee({b.minX, b.minY, b.maxX, b.maxY}, contacts.L);
        };
        std::size_t premier = static_cast<std::size_t>(feuilles + j0);
        std::size_t fin = 2 * static_cast<std::size_t>(feuilles);  // one past the level's last node
        for (std::int32_t taille = 1; premier < fin;) {
            // Up to the next level where the range starts at a right child
            // (an odd node): that child is the range's next run.
            const int monte = std::countr_zero(premier);
            premier >>= monte, fin >>= monte, taille <<= monte;
            if (premier >= fin) break;
            const std::int32_t debut =
                static_cast<std::int32_t>(premier * static_cast<std::size_t>(taille)) - feuilles;
            if (debut >= dernier) break;  // and so does every later run
            const std::size_t racine = premier++;
            if (ecarte(racine, debut, taille)) continue;
            if (taille == 1) {
                retenir_segment(debut);
                continue;
            }
            std::int32_t haut = 0;
            pile[haut++] = {static_cast<std::int32_t>(racine), debut, taille};
            while (haut > 0) {
                const Noeud x = pile[--haut];
                const std::int32_t moitie = x.taille / 2;
                for (const Noeud y :
                     {Noeud{2 * x.k, x.debut, moitie}, Noeud{2 * x.k + 1, x.debut + moitie, moitie}}) {
                    if (ecarte(static_cast<std::size_t>(y.k), y.debut, moitie)) continue;
                    if (moitie == 1)
                        retenir_segment(y.debut);
                    else
                        pile[haut++] = y;
                }
            }
        }
        // The contact kept has the least travel, and of equal travels the
        // lowest index: which one that is does not depend on the order of the
        // tests, and a held contact rules out every candidate whose bound
        // lies beyond its travel. The segment right after the edge, when it
        // is a candidate (the first one kept), is tested first: on smooth
        // outlines its contact is mostly the one kept, and the candidates it
        // rules out are then dropped before the sort. The others follow
        // nearest bound first.
        std::int32_t meilleurJ = -1;
        const auto tester = [&](std::int32_t j) {
            const t_vect2 &C = q[static_cast<std::size_t>(j)], &D = q[static_cast<std::size_t>(j) + 1];
            const Contact k = contact_marge_segment2(contacts, C, D);
            if (k.found &&
                (k.travel < meilleur || (k.travel == meilleur && meilleurJ >= 0 && j < meilleurJ)) &&
                ReachesBand(contacts, C, D) && !referme(i, k.kind == 3 ? j + 1 : j)) {
                meilleur = k.travel;
                position = k.kind == 3 ? 0.0 : k.position;
                meilleurIdx = k.kind == 3 ? j + 1 : j;
                meilleurJ = j;
            }
        };
        if (!candidats.empty() && candidats.front().j == i + 1) {
            tester(i + 1);
            const double seuil = std::min(meilleur, contacts.L);
            std::size_t garde = 0;
            for (std::size_t a = 1; a < candidats.size(); ++a)
                if (!(candidats[a].plancher > seuil)) candidats[garde++] = candidats[a];
            candidats.resize(garde);
        }
        // Their indices differ, so the order is total: an insertion sort of
        // the few candidates an edge mostly has gives std::sort's order.
        const auto avant_candidat = [](const Candidat& x, const Candidat& y) {
            return x.plancher < y.plancher || (x.plancher == y.plancher && x.j < y.j);
        };
        const auto trier_par_insertion = [&] {
            for (std::size_t a = 1; a < candidats.size(); ++a) {
                const Candidat x = candidats[a];
                std::size_t b = a;
                for (; b > 0 && avant_candidat(x, candidats[b - 1]); --b) candidats[b] = candidats[b - 1];
                candidats[b] = x;
            }
        };
        if (candidats.size() <= 16) {
            trier_par_insertion();
        } else if (!trier_par_paniers(candidats, ranges, paniers)) {
            std::sort(candidats.begin(), candidats.end(), avant_candidat);
        } else {
            // Each bucket holds a range of bounds below the next bucket's:
            // the insertion sort only orders each bucket's few candidates.
            trier_par_insertion();
        }
        for (const Candidat& x : candidats) {
            if (x.plancher > std::min(meilleur, contacts.L)) break;
            tester(x.j);
        }
        std::int32_t suivant = i + 1;
        if (meilleurIdx < 0) {
            w.ajouter_coin(i + 1, true);
            s = 0.0;
        } else {
            w.ajouter_point_decale(i, true, meilleur);
            if (position < 1e-5) w.raccorder_cote(meilleurIdx, resultat->dernier());
            s = position;
            suivant = meilleurIdx;
        }
        if (suivant >= n - 2) break;
        i = suivant;
    }
    if (!p_polyFerme) w.ajouter_point_decale(n - 1, false, 0.0);

    if (p_optimiserPolyMarge)
        resultat->OptimiserNombrePtsMethodeDouglasPeuckers(p_optimisationDistance, p_optimisationAngle, false,
                                                           nullptr);
    else
        resultat->retirer_doublons(kFloatTolerance);
    if (p_polyFerme) resultat->fermer(-1.0f);
    return resultat;
}
