// t_polygone_3d: the point at a chord abscissa, at a developed distance or at
// a fraction of the developed length, and fragments between indices or
// fractions.
#include <cmath>
#include <cstddef>

#include "geometry/polygon_3d.h"
#include "geometry/polygon_3d_math.h"

using namespace tv::poly3d;

namespace {

inline std::size_t at(std::int32_t i) {
    return static_cast<std::size_t>(i);
}

}  // namespace

// Abscissas are projections on the unit chord. The walk stops at the first
// point beyond the target, or at the last point (the last segment is then
// extended). Two bracketing points at the same abscissa give the later one.
t_vect3 t_polygone_3d::PointaPos(float p_pos, bool p_posRelative) const {
    const std::int32_t n = Count();
    if (n == 0) return vect3_nul;
    if (n == 1) return f_points.front();
    const D3 P0 = d3(f_points.front());
    const D3 chord = d3(f_points.back()) - P0;
    const D3 u = unit(chord);
    const double q = p_posRelative ? double(p_pos) * norm(chord) : double(p_pos);
    double before = 0.0;
    double ak = 0.0;
    std::int32_t k = 1;
    for (;; ++k) {
        ak = dot(d3(f_points[at(k)]) - P0, u);
        if (ak > q || k == n - 1) break;
        before = ak;
    }
    const double span = ak - before;
    if (span == 0.0) return f_points[at(k)];
    return lerp(f_points[at(k - 1)], f_points[at(k)], (q - before) / span);
}

t_vect3 t_polygone_3d::PointaDev(float p_distDev, std::int32_t& pv_idPtAv, bool p_limitMin,
                                 bool p_limitMax) const {
    pv_idPtAv = 0;
    const std::int32_t n = Count();
    if (n == 0) return vect3_nul;
    if (n == 1 || (p_distDev <= 0.0f && p_limitMin)) return f_points.front();
    const double target = p_distDev;
    double S = 0.0;
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        const t_vect3& A = f_points[at(i)];
        const t_vect3& B = f_points[at(i + 1)];
        const double e = dist(A, B);
        const bool reached = target <= S + e;
        if (reached || i + 1 == n - 1) {
            pv_idPtAv = i;
            if (!reached && p_limitMax) return B;
            return lerp(A, B, e > 0.0 ? (target - S) / e : 0.0);
        }
        S += e;
    }
    return f_points.back();  // not reached: the last segment returns
}

t_vect3 t_polygone_3d::PointaDev(float p_distDev, bool p_limitMin, bool p_limitMax) const {
    std::int32_t index = 0;
    return PointaDev(p_distDev, index, p_limitMin, p_limitMax);
}

// Needs two points; with fewer the result is the only point (index 0) or the
// origin (index -1).
t_vect3 t_polygone_3d::PointaRel(float p_pourcent, float p_longueurDevPoly, std::int32_t& p_indicePointAvt,
                                 bool p_prolongeFin) const {
    const std::int32_t n = Count();
    p_indicePointAvt = -1;
    if (n == 0) return vect3_nul;
    if (n == 1) {
        p_indicePointAvt = 0;
        return f_points.front();
    }
    const double T = double(p_longueurDevPoly) * p_pourcent;
    double S = 0.0;
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        const t_vect3& A = f_points[at(i)];
        const t_vect3& B = f_points[at(i + 1)];
        const double e = dist(A, B);
        if (T <= S + e) {
            p_indicePointAvt = i;
            return lerp(A, B, e > 1e-10 ? (T - S) / e : 1.0);
        }
        S += e;
    }
    // Beyond the end: the last point, or its extension along the last
    // segment that has a length. The caller's length sets the overshoot.
    p_indicePointAvt = n - 1;
    const t_vect3 last = f_points.back();
    if (p_prolongeFin) {
        for (std::int32_t i = n - 1; i >= 1; --i) {
            const D3 E = d3(f_points[at(i)]) - d3(f_points[at(i - 1)]);
            if (norm(E) > 1e-8) return f3(d3(last) + unit(E) * (T - double(p_longueurDevPoly)));
        }
    }
    return last;
}

t_vect3 t_polygone_3d::PointaRel(float p_pourcent, float p_longueurDevPoly, bool p_prolongeFin) const {
    std::int32_t index = -1;
    return PointaRel(p_pourcent, p_longueurDevPoly, index, p_prolongeFin);
}

// From p_indiceDeb to p_indiceFin included; when the end comes first the
// polyline is taken as closed and walked forward, skipping its repeated last
// point.
std::unique_ptr<t_polygone_3d> t_polygone_3d::fragment3d(std::int32_t p_indiceDeb,
                                                         std::int32_t p_indiceFin) const {
    verifier_indice(p_indiceDeb);
    verifier_indice(p_indiceFin);
    auto result = std::make_unique<t_polygone_3d>();
    const std::int32_t n = Count();
    if (p_indiceFin >= p_indiceDeb) {
        result->f_points.assign(f_points.begin() + p_indiceDeb, f_points.begin() + p_indiceFin + 1);
    } else {
        std::int32_t i = p_indiceDeb >= n - 1 ? 0 : p_indiceDeb;
        while (i != p_indiceFin) {
            result->f_points.push_back(f_points[at(i)]);
            i = i + 1 > n - 2 ? 0 : i + 1;
        }
        result->f_points.push_back(f_points[at(p_indiceFin)]);
    }
    return result;
}

std::unique_ptr<t_polygone_3d> t_polygone_3d::fragmentAvecSeuilAngle(std::int32_t p_indiceDeb,
                                                                     std::int32_t p_indiceFin,
                                                                     float p_seuilAngleRad) const {
    verifier_indice(p_indiceDeb);
    verifier_indice(p_indiceFin);
    const std::int32_t n = Count();
    // Moves an end to the nearest corner sharper than the threshold; back to
    // where it started when the whole closed polyline is smooth.
    auto widen = [&](std::int32_t from, bool backwards) {
        std::int32_t s = from == n - 1 ? 0 : from;
        for (std::int32_t steps = 0; std::fabs(AngleAuPoint(s, true, true)) <= p_seuilAngleRad; ++steps) {
            if (steps == n - 1) return from;
            s = backwards ? IndicePointPrecedentNonConfondu(s, true, true)
                          : IndicePointSuivantNonConfondu(s, true, true);
        }
        return s;
    };
    return fragment3d(widen(p_indiceDeb, true), widen(p_indiceFin, false));
}

std::unique_ptr<t_polygone_3d> t_polygone_3d::fragmentPourcentage(float l_pourcentDeb, float l_pourcentFin,
                                                                  float p_LDevPoly) const {
    if (Count() < 2) return std::make_unique<t_polygone_3d>(*this);
    std::int32_t a = 0;
    std::int32_t b = 0;
    const t_vect3 A = PointaRel(l_pourcentDeb, p_LDevPoly, a, false);
    const t_vect3 B = PointaRel(l_pourcentFin, p_LDevPoly, b, false);
    auto result = std::make_unique<t_polygone_3d>();
    result->f_points.push_back(A);
    for (std::int32_t k = a + 1; k <= b; ++k) {
        if (k == a + 1 && tv::geom::AreNear(f_points[at(k)], A)) continue;
        result->f_points.push_back(f_points[at(k)]);
    }
    if (!tv::geom::AreNear(f_points[at(b)], B)) result->f_points.push_back(B);
    return result;
}
