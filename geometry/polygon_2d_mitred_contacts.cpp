// The exact steps of the mitred margin: its contact tests and the walk's
// own steps (see polygon_2d_mitred_contacts.h).
#include "geometry/polygon_2d_mitred_contacts.h"

#include <cstring>
#include <memory>

#include "foundation/circles_spheres.h"
#include "foundation/intersections.h"
#include "foundation/vector_kit.h"
#include "geometry/segment_grid.h"

namespace tv::margins {

namespace {

// The foot of P on the line through Q along dir.
D2 ProjectOntoLine(const D2& P, const D2& Q, const D2& dir) {
    const D2 u = unit(dir);
    return Q + u * dot(P - Q, u);
}

// Brings an angle into [-pi, pi].
double WrapAngle(double a) {
    if (a > 2 * kPi) a -= 2 * kPi;
    if (a < -2 * kPi) a += 2 * kPi;
    if (a > kPi) a -= 2 * kPi;
    if (a < -kPi) a += 2 * kPi;
    return a;
}

// A closed outline's frame diagonal, at least 1: scales the tiny probes that
// are meant for unit-sized figures to picture or millimetre coordinates.
// Unlike FrameScale it takes the exact differences of the coordinates, not a
// frame's single-precision sides, which this margin's results were built with.
double PointsFrameScale(const std::vector<t_vect2>& p) {
    if (p.empty()) return 1.0;
    double minX = p[0][0], maxX = minX, minY = p[0][1], maxY = minY;
    for (const t_vect2& v : p) {
        minX = std::min<double>(minX, v[0]);
        maxX = std::max<double>(maxX, v[0]);
        minY = std::min<double>(minY, v[1]);
        maxY = std::max<double>(maxY, v[1]);
    }
    return std::max(1.0, std::hypot(maxX - minX, maxY - minY));
}

// Crossings of the line through P along V with the strip's polygon, as
// t_polygone_2d::IntersectionAvecDroite finds them: true with the two
// crossings when there are at least two (the extreme ones when more).
bool StripCrossings(const t_vect2 (&corners)[5], const t_vect2& P, const t_vect2& V, D2& X1, D2& X2) {
    const double mx = P[0], my = P[1], dx = V[0], dy = V[1];
    const auto crossOf = [](double ax, double ay, double bx, double by) { return ax * by - ay * bx; };
    // Each corner's side of the line, taken once for the two sides meeting
    // there (the polygon is closed: its last corner is its first).
    double side[5];
    for (std::size_t i = 0; i < 4; ++i) side[i] = crossOf(corners[i][0] - mx, corners[i][1] - my, dx, dy);
    side[4] = side[0];
    t_vect2 points[4];
    std::int32_t count = 0;
    for (std::size_t i = 1; i < 5; ++i) {
        t_vect2 crossing{};
        if (SegmentLineCrossing(corners[i - 1], corners[i], side[i - 1], side[i], mx, my, dx, dy, crossing))
            points[count++] = crossing;
    }
    if (count < 2) return false;
    if (count == 2) {
        X1 = d2(points[0]), X2 = d2(points[1]);
        return true;
    }
    // More than two (a strip flattened by rounding): the polygon's own
    // ordering along the line picks the extreme ones.
    t_polygone_2d strip;
    for (const t_vect2& q : corners) strip.Ajouter(q);
    t_intersection_poly_2d crossings;
    strip.IntersectionAvecDroite(P, V, crossings);
    if (crossings.nb < 2) return false;
    X1 = d2(crossings.Pt1), X2 = d2(crossings.Pt2);
    return true;
}

// How far the angle between two unit directions, as angle_signe_2d finds it
// for their single-precision copies, may lie from the angle between them in
// exact terms: rounding each direction to single precision turns it by at
// most 6e-8 radians, and the angle itself is rounded to single precision
// (half a unit of 2.4e-7 below pi); 1e-6 is four times their sum.
constexpr double kAngleSlack = 1e-6;

// tan and sin of a small angle.
struct SmallAngle {
    double tangent = 0.0, sine = 0.0;
};

// tan(x) and sin(x) for 0 < x <= 0.1 by their series, within 1e-14 of
// their values relatively: the first term left out of tan's is below
// 4e-15 x (the later ones fall by a factor x^2 / 2 at least), sin's below
// 2e-22 x, and the rounding of the sums is a few units of 1e-16.
inline SmallAngle SmallAngleSeries(double x) {
    // The polynomials in x^2 by pairs of terms, whose sums are independent.
    const double z = x * x, z2 = z * z;
    const double t =
        (1.0 / 3 + z * (2.0 / 15)) + z2 * ((17.0 / 315 + z * (62.0 / 2835)) + z2 * (1382.0 / 155925));
    const double s =
        (1.0 / 6 - z * (1.0 / 120)) + z2 * ((1.0 / 5040 - z * (1.0 / 362880)) + z2 * (1.0 / 39916800));
    SmallAngle p;
    p.tangent = x + x * z * t;
    p.sine = x - x * z * s;
    return p;
}

// The signed angle from a to b, as angle_signe_2d gives it for the stored
// points (SignedAngle), with atan's value taken from its series where the
// vectors lie within a tenth of a radian of one line and the series settles
// the single-precision result. For the angles that mostly are: between a
// segment and the edge it is tested against, and at the outline's corners;
// elsewhere the test before atan would cost more than it spares.
//
// Why it is the same value: the dot and cross products, and so x = c / d,
// are the same numbers as angle_signe_2d's. For |x| <= 0.1 the series up to
// x^15 is within 6e-18 |x| of atan(x), its rounding within a few units of
// 1e-16 |x|, and libm's atan within one unit of rounding of it: both lie in
// [lo, hi], of width 2e-15 |x|. Where x is 0, atan is x itself, as both
// ends are. The sign of libm's value, which picks the side kPi is moved to
// when d < 0, is that of both ends; moving by kPi and rounding to single
// precision are monotone, so when both ends round to the same float, so
// does libm's value.
double SignedAngleBySeries(const D2& a, const D2& b) {
    const t_vect2 fa = f2(a), fb = f2(b);
    using tv::geom::kZeroComponent;
    if ((std::fabs(fa[0]) < kZeroComponent && std::fabs(fa[1]) < kZeroComponent) ||
        (std::fabs(fb[0]) < kZeroComponent && std::fabs(fb[1]) < kZeroComponent))
        return 0.0;
    const double d = double(fa[0]) * fb[0] + double(fa[1]) * fb[1];
    const double c = double(fa[0]) * fb[1] - double(fa[1]) * fb[0];
    // (Asked before dividing, for the angles left to atan; the series holds
    // as well a rounding beyond 0.1.)
    if (d == 0.0 || !(std::fabs(c) <= 0.1 * std::fabs(d))) return SignedAngle(a, b);
    const double x = c / d;
    const double z = x * x, z2 = z * z, z4 = z2 * z2;
    const double p = ((1.0 / 3 - z * (1.0 / 5)) + z2 * (1.0 / 7 - z * (1.0 / 9))) +
                     z4 * ((1.0 / 11 - z * (1.0 / 13)) + z2 * (1.0 / 15));
    const double series = x - x * z * p;
    const double slack = 1e-15 * std::fabs(x);
    double lo = series - slack, hi = series + slack;
    if (d < 0.0) {
        if (lo > 0.0) {
            lo -= kPi;
            hi -= kPi;
        } else if (hi < 0.0 || x == 0.0) {
            lo += kPi;
            hi += kPi;
        } else {
            return SignedAngle(a, b);
        }
    }
    const float low = static_cast<float>(lo);
    if (low != static_cast<float>(hi)) return SignedAngle(a, b);
    return low;
}

// Bounds low <= high on m / tan(y) as it is computed with libm's tan, for y
// within a tenth of a radian of 0, pi / 2, pi or 3 pi / 2 (but 1e-9), from
// the series at the distance e to that point: tan(y) is tan(e) or -1 /
// tan(e) by the point (so that the quotient is -m tan(e) near pi / 2 and
// 3 pi / 2, where the margin's smooth corners lie). e is taken exactly from y
// and the double nearest the point, which misses it by at most 6.3e-16 (at
// 3 pi / 2, whose double is itself rounded): tan(e) then lies within 1e-13
// + 1e-15 / |e| of the series' value, relatively (its relative change is at
// most 1.01 times e's on that range), and libm's tan and the division are
// within a unit of rounding each. False elsewhere.
bool TangentQuotientBounds(double y, double m, double& low, double& high) {
    double e = 0.0;
    bool inverted = false;
    if (std::fabs(y) <= 0.1) {
        e = y;
    } else if (const double e1 = y - kPi / 2; std::fabs(e1) <= 0.1) {
        e = e1;
        inverted = true;
    } else if (const double e2 = y - kPi; std::fabs(e2) <= 0.1) {
        e = e2;
    } else if (const double e3 = y - 1.5 * kPi; std::fabs(e3) <= 0.1) {
        e = e3;
        inverted = true;
    } else {
        return false;
    }
    const double size = std::fabs(e);
    if (!(size >= 1e-9)) return false;
    const double t = std::copysign(SmallAngleSeries(size).tangent, e);
    const double value = inverted ? -m * t : m / t;
    const double slack = (1e-13 + 1e-15 / size + 1e-15) * std::fabs(value);
    low = value - slack;
    high = value + slack;
    return std::isfinite(low) && std::isfinite(high);
}

// The stored point f2(p + nrm m + a k), reflected about p when `reflected`,
// for k = m / tan(y) as libm gives it, when it is settled without libm's
// tan: true with it in q when both bounds of TangentQuotientBounds give the
// same point (every step is monotone in k, and a point with a coordinate
// that is not a number never compares equal). Out of line, so that its
// caller's own computation of the point is compiled as before, down to the
// signs of its results that are not numbers.
[[gnu::noinline]] bool CornerWithoutTangent(const D2& p, const D2& nrm, const D2& a, double m, double y,
                                            bool reflected, t_vect2& q) {
    double low = 0.0, high = 0.0;
    if (!TangentQuotientBounds(y, m, low, high)) return false;
    const auto stored = [&](double k) {
        D2 point = p + nrm * m + a * k;
        if (reflected) point = p + (p - point);
        return f2(point);
    };
    q = stored(low);
    return q == stored(high);
}

}  // namespace

Contact contact_marge_segment(const SlideStrip& strip, const t_vect2& C, const t_vect2& D, const D2& p_V,
                              double p_l, bool p_endCorrection, double p_threshold) {
    Contact result;
    const double r = strip.r, s = strip.s, L = strip.L;
    const D2 a = strip.a, c = d2(C), d = d2(D);
    const D2 U = strip.U, N = strip.N, O = strip.O;
    const D2 V = p_V;
    if (IsShortVector(V)) return result;
    D2 X1, X2;
    if (!StripCrossings(strip.corners, C, f2(V), X1, X2)) return result;
    const double e1 = dot(c - X1, V), e2 = dot(d - X1, V), e3 = dot(c - X2, V), e4 = dot(d - X2, V);
    if ((e1 > 0 && e2 > 0 && e3 > 0 && e4 > 0) || (e1 < 0 && e2 < 0 && e3 < 0 && e4 < 0)) return result;

    double t = 0.0;
    const t_vect2 fU = f2(U), fV = f2(V), fW = f2(-V);
    const bool parallel = SameWithinFloatTolerance(fU, fV) || SameWithinFloatTolerance(fU, fW);
    if (parallel) {
        const D2 Pc = ProjectOntoLine(c, O, U), Pd = ProjectOntoLine(d, O, U);
        const bool fromC = Pd.x > Pc.x;
        const double h = fromC ? norm(Pc - c) : norm(Pd - d);
        const D2 F = fromC ? Pc : Pd;
        const double k = std::min(h / r, 1.0);
        t = s + norm(O - F) - r * std::cos(std::asin(k));
    } else {
        // Where the centre's line meets the line through C and D, as
        // intersection_droite_segment_2d(f2(O), C, D, f2(U), ...) finds it
        // (the same operations), without the position along [C, D] it also
        // gives: only whether the lines are parallel is asked of it.
        const t_vect2 P0 = f2(O), dir = f2(U);
        const t_vect2 fcd{tv::F(double(D[0]) - C[0]), tv::F(double(D[1]) - C[1])};
        const double den = double(dir[0]) * fcd[1] - double(dir[1]) * fcd[0];
        if (den == 0.0) return result;
        const t_vect2 cp{tv::F(double(P0[0]) - C[0]), tv::F(double(P0[1]) - C[1])};
        const float sp = tv::F((double(fcd[0]) * cp[1] - double(fcd[1]) * cp[0]) / den);
        const t_vect2 Xf{tv::F(P0[0] + double(sp) * dir[0]), tv::F(P0[1] + double(sp) * dir[1])};
        const D2 X = d2(Xf);
        // The travel is toCrossing - r / sin(alpha), then only grows. alpha, the
        // angle the test takes in single precision, lies within kAngleSlack of
        // the exact angle between U and V, whose sine is |cross(U, V)| and
        // cosine dot(U, V) (both unit within a few units of rounding), and
        // sine is 1-Lipschitz: so sin(alpha) >= sineLow, and the travel is at
        // least toCrossing - r / sineLow (with room for rounding). Beyond the
        // threshold, the contact is of no use: neither angle is needed.
        const double toCrossing = s + norm(O - X);
        const double sineLow = std::fabs(cross(U, V)) * (1.0 - 1e-12) - kAngleSlack - 1e-15;
        if (sineLow > 0.0) {
            const double q = r / sineLow;
            if (toCrossing - q * (1.0 + 1e-12) - 1e-12 * (std::fabs(toCrossing) + q + 1.0) > p_threshold)
                return result;
        }
        const double alpha = std::fabs(SignedAngleBySeries(V, U));
        // Close to 0 or to pi, tan(alpha) and sin(alpha) are known within
        // seriesSlack of their values, relatively, from the series at alpha or
        // at kPi - alpha (exact for alpha near pi; kPi misses pi by 1.3e-16).
        // libm's are within a few units of rounding of them.
        SmallAngle series{};
        double seriesSlack = -1.0;  // none when negative
        const double beta = kPi - alpha;
        if (alpha >= 1e-6 && alpha <= 0.1) {
            series = SmallAngleSeries(alpha);
            seriesSlack = 1e-13;
        } else if (beta >= 1e-6 && beta <= 0.1) {
            series = SmallAngleSeries(beta);
            series.tangent = -series.tangent;
            seriesSlack = 1e-13 + 2e-16 / beta;
        }
        if (seriesSlack > 0.0) {
            const double q = r / series.sine;
            if (toCrossing - q * (1.0 + seriesSlack + 1e-12) - 1e-12 * (std::fabs(toCrossing) + q + 1.0) >
                p_threshold)
                return result;
        }
        t = toCrossing - r / std::sin(alpha);
        const D2 Ct = a + U * t + N * r;
        // The tangent point Tg = X - V r / tan(alpha) only chooses the end R
        // the contact settles on, through the sign of e = dot(d - c, Tg - c)
        // and whether p_l < |Tg - c|. Both are first settled without tan,
        // from r / tan(alpha) within qSlack of qMiddle: the series' value, or
        // else r cot of the exact angle, r dot / |cross| (cot varies by at
        // most kAngleSlack / sineLow^2 over alpha's range); with room for the
        // rounding of every step. tan is taken only when one is too close to
        // call.
        const D2 cd = d - c, Xc = X - c;
        int end = -1;  // 0: no end, 1: c, 2: d; -1 when not settled
        if (seriesSlack > 0.0 || sineLow > 0.0) {
            double qMiddle = 0.0, qSlack = 0.0;
            if (seriesSlack > 0.0) {
                qMiddle = r / series.tangent;
                qSlack = (seriesSlack + 1e-12) * std::fabs(qMiddle);
            } else {
                qMiddle = r * dot(U, V) / std::fabs(cross(U, V));
                qSlack = r * (kAngleSlack + 1e-15) / (sineLow * sineLow) + 1e-12 * std::fabs(qMiddle);
            }
            const double qHigh = std::fabs(qMiddle) + qSlack;
            const double magnitude = std::fabs(X.x) + std::fabs(X.y) + std::fabs(c.x) + std::fabs(c.y) +
                                     (std::fabs(V.x) + std::fabs(V.y)) * qHigh;
            const double eRounding = 1e-13 * (std::fabs(cd.x) + std::fabs(cd.y)) * magnitude;
            const D2 Tc{Xc.x - V.x * qMiddle, Xc.y - V.y * qMiddle};
            const double eMiddle = dot(cd, Tc);
            const double eSlack =
                (std::fabs(cd.x * V.x) + std::fabs(cd.y * V.y)) * qSlack * (1.0 + 1e-9) + 2 * eRounding;
            if (eMiddle < -eSlack) {
                end = 1;
            } else if (eMiddle > eSlack) {
                const double lTc = norm(Tc);
                const double lSlack = (std::fabs(V.x) + std::fabs(V.y)) * qSlack * (1.0 + 1e-9) +
                                      1e-13 * magnitude + 1e-12 * lTc;
                if (p_l < lTc - lSlack)
                    end = 2;
                else if (p_l > lTc + lSlack)
                    end = 0;
            }
        }
        if (end < 0) {
            const D2 Tg = X - V * (r / std::tan(alpha));
            const double e = dot(d - c, Tg - c);
            end = 0;
            if (e < 0)
                end = 1;
            else if (e > 0 && p_l < norm(Tg - c))
                end = 2;
        }
        const D2* R = end == 1 ? &c : end == 2 ? &d : nullptr;
        if (R && p_endCorrection) {
            const D2 F = ProjectOntoLine(*R, Ct, U);
            const double k = std::min(norm(*R - F) / r, 1.0);
            t += norm(Ct + U * (r * std::cos(std::asin(k))) - F);
        }
    }
    if (!std::isfinite(t) || t < 0 || t > L || t < s) return result;
    const D2 centre = a + N * r + U * t;
    result.found = true;
    result.travel = t;
    result.position = dot(centre - c, V);
    return result;
}

double SegmentDistance(const D2& a, const D2& b, const D2& c, const D2& d) {
    // Squared distances from an end point to the other segment; the least
    // one's root is the least of the roots (a rounded root never decreases).
    const auto to_segment = [](const D2& p, const D2& e, const D2& f) {
        const D2 ef = f - e;
        const double l2 = dot(ef, ef);
        const double k = l2 > 0.0 ? std::clamp(dot(p - e, ef) / l2, 0.0, 1.0) : 0.0;
        const D2 x = p - (e + ef * k);
        return dot(x, x);
    };
    const double o1 = cross(b - a, c - a), o2 = cross(b - a, d - a);
    const double o3 = cross(d - c, a - c), o4 = cross(d - c, b - c);
    if (((o1 < 0 && o2 > 0) || (o1 > 0 && o2 < 0)) && ((o3 < 0 && o4 > 0) || (o3 > 0 && o4 < 0))) return 0.0;
    return std::sqrt(
        std::min({to_segment(a, c, d), to_segment(b, c, d), to_segment(c, a, b), to_segment(d, a, b)}));
}

RollArc::RollArc(const t_vect2& p_T0, const t_vect2& p_T1, const t_vect2& p_T2, const D2& inDirection,
                 const D2& outDirection, double p_r, bool p_sigma)
    : T0(p_T0), T1(p_T1), T2(p_T2), r(p_r), sigma(p_sigma) {
    t0 = d2(T0), t1 = d2(T1), t2 = d2(T2);
    uIn = inDirection;
    uOut = outDirection;
    X0 = t1 + perp(uIn, !sigma) * r;
    X1 = t1 + perp(uOut, !sigma) * r;
    // Where the angle between the edges is below a right angle and not
    // vanishing, its sign is that of the cross product and its size at
    // most the tangent's (as angle_signe_2d finds it): q itself is only
    // computed when a contact test needs it.
    double qMax = 0.0;
    const t_vect2 fa = f2(uIn), fb = f2(uOut);
    const auto nearly_null = [](const t_vect2& v) {
        return std::fabs(v[0]) < tv::geom::kZeroComponent && std::fabs(v[1]) < tv::geom::kZeroComponent;
    };
    const double dotProduct = double(fa[0]) * fb[0] + double(fa[1]) * fb[1];
    const double crossProduct = double(fa[0]) * fb[1] - double(fa[1]) * fb[0];
    if (!nearly_null(fa) && !nearly_null(fb) && dotProduct > 0.0 &&
        std::fabs(crossProduct) > 1e-30 * dotProduct) {
        turnsTowardsMargin = sigma ? crossProduct > 0 : crossProduct < 0;
        qMax = std::fabs(crossProduct) / dotProduct * (1.0 + 1e-6);
    } else {
        turnsTowardsMargin = sigma ? angle_q() > 0 : angle_q() < 0;
        qMax = std::fabs(angle_q());
    }
    // A roll that accepts no contact is searched for none.
    if (!turnsTowardsMargin) return;
    // An arc of at most 2 radians lies within its sagitta, r (1 - cos(q/2))
    // <= r q^2 / 8, of its chord.
    bounded = qMax <= 2.0 && std::isfinite(X0.x) && std::isfinite(X0.y) && std::isfinite(X1.x) &&
              std::isfinite(X1.y);
    reach = r + r * qMax * qMax / 8;
    middle = (X0 + X1) * 0.5;
    halfChord = 0.5 * norm(X1 - X0);
}

double RollArc::angle_q() const {
    if (!qKnown) {
        q = WrapAngle(SignedAngle(uIn, uOut));
        qKnown = true;
    }
    return q;
}

Contact contact_arrondi_sommet(const RollArc& roll, const t_vect2& C, const t_vect2& D) {
    Contact result;
    const t_vect2& T1 = roll.T1;
    const double r = roll.r;
    const bool sigma = roll.sigma;
    const float rf = static_cast<float>(r);
    if (!segment_coupe_cercle_2d(T1, C, D, 2 * rf, 0.001f)) return result;
    const D2 t0 = roll.t0, t1 = roll.t1, c = d2(C), d = d2(D);
    const D2 uIn = roll.uIn;
    if (segment_coupe_cercle_2d(f2(roll.X0), C, D, rf, 0.001f)) return result;
    const D2 F = ProjectOntoLine(t1, c, d - c);
    const double h = norm(F - t1);
    const D2 w = unit(F - t1);
    const double beta = std::acos(std::clamp((h - r) / r, -1.0, 1.0));

    bool accepted = false;
    D2 best{};
    bool onSide = false;
    const double q = roll.angle_q();
    const auto keep_rounded_contact = [&](const D2& X, bool side) {
        const D2 z = unit(perp(X - t1, sigma));
        const double p = WrapAngle(SignedAngle(uIn, z));
        if ((!sigma && q < p && p <= 0) || (sigma && 0 <= p && p < q)) {
            accepted = true;
            best = X;
            onSide = side;
        }
    };
    const D2 start = t1 + w * r;
    for (const double turn : {beta, -beta}) {
        const D2 X = d2(rotation_autour_point_2d(T1, f2(start), static_cast<float>(turn)));
        const D2 Y = ProjectOntoLine(X, c, d - c);
        if (dot(c - Y, d - Y) < 0) keep_rounded_contact(X, true);
    }
    const double lc = norm(c - t1);
    if (lc <= 2 * r) {
        const D2 X3 =
            (t1 + c) * 0.5 + unit(perp(c - t1, !sigma)) * std::sqrt(std::max(0.0, r * r - lc * lc / 4));
        keep_rounded_contact(X3, false);
    }
    if (!accepted) return result;
    result.found = true;
    result.travel = -SignedAngle(unit(perp(t0 - t1, sigma)), unit(best - t1));
    result.position = onSide ? norm(ProjectOntoLine(best, c, d - c) - c) : 0.0;
    return result;
}

// The probe is kept in double precision: rounded to a stored point, it would
// fall back onto the edge of a small outline far from the origin (its offset,
// 1e-5 of the frame's diagonal, is below the spacing of floats there), and
// the side it reports would be the edge's own, not the interior's.
bool MitredMarginWalk::interior_on_left(const t_polygone_2d& source) const {
    const double probe = 1e-5 * PointsFrameScale(P);
    for (std::int32_t i = 0; i < n() - 2; ++i) {
        const D2 e = d2(P[static_cast<std::size_t>(i) + 1]) - d2(P[static_cast<std::size_t>(i)]);
        if (IsShortVector(e)) continue;
        const D2 M = (d2(P[static_cast<std::size_t>(i)]) + d2(P[static_cast<std::size_t>(i) + 1])) * 0.5 +
                     unit(perp(e, true)) * probe;
        return InsideRing(source.points(), M.x, M.y);
    }
    return false;
}

// The disk of edge i is tested against the segments joining each point of
// the ring (from i + 2 round to i - 1) to the last one before it that is not
// equal to it. When consecutive points are all distinct and the last point
// is distinct from the first or is the same value, those are the segments
// [j, j + 1] of the ring (round to the first point when the last is distinct
// from it) but segment i and the one ending at P(i). On such rings the
// segments next to the edge are tested first (a disk is mostly refused by
// one of them), then the others; once a disk has been refused by a segment
// away from its edge, only those a grid of their frames lists near the disk
// (a segment away from the disk by more than rounding cannot cut it) and
// those with a coordinate that is not finite. Whether a disk is refused does
// not depend on the order of the tests.
std::int32_t MitredMarginWalk::find_start() {
    const float radius = static_cast<float>(std::fabs(m));
    const std::int32_t count = n();
    const auto point = [&](std::int32_t j) -> const t_vect2& { return P[static_cast<std::size_t>(j)]; };
    const auto touches = [&](const t_vect2& M, const t_vect2& a, const t_vect2& b) {
        return !FarFromDisk(M, radius, a, b) && segment_coupe_cercle_2d(M, a, b, radius, 0.001f);
    };
    bool simple = count >= 3;
    for (std::int32_t j = 0; j + 1 < count && simple; ++j)
        simple = !SameWithinFloatTolerance(point(j + 1), point(j));
    const bool copy =
        count >= 1 && std::memcmp(point(0).data(), point(count - 1).data(), sizeof(t_vect2)) == 0;
    simple = simple && (copy || !SameWithinFloatTolerance(point(count - 1), point(0)));
    // Segment j of a simple ring, j from 0 to segments - 1.
    const std::int32_t segments = copy ? count - 1 : count;
    const auto segment_end = [&](std::int32_t j) -> const t_vect2& {
        return point(j + 1 < count ? j + 1 : 0);
    };
    std::unique_ptr<tv::SegmentGrid> grid;
    std::vector<std::int32_t> nonFinite;
    double largest = 0.0;
    constexpr std::int32_t kNeighbours = 32;  // segments tested first on each side of the edge
    for (std::int32_t i = 0; i < count - 2; ++i) {
        const D2 e = d2(point(i + 1)) - d2(point(i));
        if (IsShortVector(e)) continue;
        const t_vect2 M = f2((d2(point(i)) + d2(point(i + 1))) * 0.5 + unit(perp(e, S)) * std::fabs(m));
        bool refused = false;
        if (simple) {
            // The segment ending at P(i) is left out; with a copy of the
            // first point at the end, the ring's last segment ends there
            // and is tested for edge 0.
            const std::int32_t before = i > 0 ? i - 1 : (copy ? -1 : segments - 1);
            const auto test = [&](std::int32_t j) {
                return j != i && j != before && touches(M, point(j), segment_end(j));
            };
            const std::int32_t side = std::min(kNeighbours, (segments - 1) / 2);
            for (std::int32_t k = -side; k <= side && !refused; ++k)
                refused = test(((i + k) % segments + segments) % segments);
            if (refused) continue;
            if (grid) {
                // Wider than FarFromDisk's reach for any segment.
                const double reach = static_cast<double>(radius) +
                                     1e-5 * std::max({largest, std::fabs(static_cast<double>(M[0])),
                                                      std::fabs(static_cast<double>(M[1]))}) +
                                     1e-6;
                const tv::SegmentBox around{M[0] - reach, M[1] - reach, M[0] + reach, M[1] + reach};
                if (IsFiniteBox(around)) {
                    grid->forEach(around, [&](std::int32_t j) { refused = refused || test(j); });
                    for (const std::int32_t j : nonFinite) refused = refused || test(j);
                } else {
                    for (std::int32_t j = 0; j < segments && !refused; ++j) refused = test(j);
                }
            } else {
                for (std::int32_t j = 0; j < segments && !refused; ++j) refused = test(j);
                if (refused) {
                    grid = GridOfSegments(
                        segments, [&](std::int32_t j) -> const t_vect2& { return point(j); },
                        [&](std::int32_t j) -> const t_vect2& { return segment_end(j); }, nonFinite, largest);
                }
            }
        } else {
            std::int32_t before = i + 1, k = i + 1;
            for (std::int32_t step = 0; step <= count; ++step) {
                k = next(k);
                if (k == i) break;
                if (SameWithinFloatTolerance(point(k), point(before))) continue;
                if (touches(M, point(before), point(k))) {
                    refused = true;
                    break;
                }
                before = k;
            }
        }
        if (!refused) return insert_start(i);
    }
    return -1;
}

void MitredMarginWalk::take_directions(std::vector<D2>& p_directions, std::vector<double>& p_lengths) {
    directions = &p_directions;
    lengths = &p_lengths;
    for (std::int32_t j = 0; j < n(); ++j) {
        const D2 cd = d2(P[static_cast<std::size_t>(next(j))]) - d2(P[static_cast<std::size_t>(j)]);
        // unit(cd), on the length already taken.
        const double l = norm(cd);
        p_lengths[static_cast<std::size_t>(j)] = l;
        p_directions[static_cast<std::size_t>(j)] = l > 0.0 ? cd * (1.0 / l) : cd;
    }
}

t_vect2 MitredMarginWalk::corner_point(std::int32_t k) const {
    const std::vector<D2>& dirs = *directions;
    const t_vect2 Pk = P[static_cast<std::size_t>(k)];
    std::int32_t ie = k, jf = k;
    for (std::int32_t step = 0; step < n() && SameWithinFloatTolerance(P[static_cast<std::size_t>(ie)], Pk);
         ++step)
        ie = previous(ie);
    for (std::int32_t step = 0; step < n() && SameWithinFloatTolerance(P[static_cast<std::size_t>(jf)], Pk);
         ++step)
        jf = next(jf);
    const t_vect2 E = P[static_cast<std::size_t>(ie)], F = P[static_cast<std::size_t>(jf)];
    const D2 p = d2(Pk);
    // unit(E - p) is exactly the opposite of the edge's direction (a
    // direction that is not a number is recomputed: its sign would differ).
    const D2& before = dirs[static_cast<std::size_t>(ie)];
    const D2 a =
        next(ie) == k && std::isfinite(before.x) && std::isfinite(before.y) ? -before : unit(d2(E) - p);
    const D2 b = jf == next(k) ? dirs[static_cast<std::size_t>(k)] : unit(d2(F) - p);
    double theta = SignedAngleBySeries(a, b);
    if (theta < 0) theta = 2 * kPi - theta;
    // tan(theta) is exactly zero for theta zero only.
    if (theta == 0.0) return f2(p + unit(perp(a, !g)) * m);
    const bool h = point_a_droite_2d(E, F, Pk);
    const D2 nrm = unit(perp(a, !h));
    // Most points are settled without tan (see CornerWithoutTangent).
    t_vect2 q{};
    if (CornerWithoutTangent(p, nrm, a, m, theta / 2, h == g, q)) return q;
    D2 point = p + nrm * m + a * (m / std::tan(theta / 2));
    if (h == g) point = p + (p - point);
    return f2(point);
}

}  // namespace tv::margins
