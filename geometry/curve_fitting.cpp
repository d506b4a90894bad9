/*
 * Fits a chain of cubic Bezier curves to a polyline held as a ring of nodes in ppts. FitCurve
 * clamps the tolerance and drops points closer than minSegLength to the last kept one. It links
 * the rest into a ring in which each node stores its outgoing segment, then hands spans of that
 * ring to fitSpan, cutting at sharp joints when asked. fitSpan fits one cubic by least squares
 * with its end tangents fixed, refines the parameters by Newton steps, and splits at the worst
 * node while the error stays too large. Each accepted cubic goes into solution, which FitCurve
 * moves out and resets, with the ring, before returning.
 */
#include "geometry/curve_fitting.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

TPointD Minus(const TPointD& a, const TPointD& b) {
    return {a.X - b.X, a.Y - b.Y};
}
TPointD Plus(const TPointD& a, const TPointD& b) {
    return {a.X + b.X, a.Y + b.Y};
}
TPointD Times(const TPointD& a, double k) {
    return {a.X * k, a.Y * k};
}
TPointD Oppose(const TPointD& a) {
    return {-a.X, -a.Y};
}
double Dot(const TPointD& a, const TPointD& b) {
    return a.X * b.X + a.Y * b.Y;
}
double Cross(const TPointD& a, const TPointD& b) {
    return a.X * b.Y - a.Y * b.X;
}
double Distance(const TPointD& a, const TPointD& b) {
    return std::hypot(a.X - b.X, a.Y - b.Y);
}

// The point at t of the degree-d curve with control points p[0..d] (copied).
template <std::size_t N>
TPointD DeCasteljauPoint(std::array<TPointD, N> p, double t) {
    // Each pass replaces p[j] by the blend of p[j] and p[j+1] at t, so after N-1 passes p[0] holds
    // the curve point; N is the degree plus one.
    for (std::size_t i = 1; i < N; ++i)
        for (std::size_t j = 0; j + i < N; ++j) p[j] = Plus(Times(p[j], 1.0 - t), Times(p[j + 1], t));
    return p[0];
}

// One Newton step towards the parameter of the curve point nearest to P.
double NewtonStep(const std::array<TPointD, 4>& B, const TPointD& P, double u) {
    // D are the control points of the first derivative (degree 2) and D2 those of the second
    // (degree 1), so Q1 is B'(u) and Q2 is B''(u).
    const std::array<TPointD, 3> D{Times(Minus(B[1], B[0]), 3.0), Times(Minus(B[2], B[1]), 3.0),
                                   Times(Minus(B[3], B[2]), 3.0)};
    const std::array<TPointD, 2> D2{Times(Minus(D[1], D[0]), 2.0), Times(Minus(D[2], D[1]), 2.0)};
    const TPointD Q = DeCasteljauPoint(B, u);
    const TPointD Q1 = DeCasteljauPoint(D, u);
    const TPointD Q2 = DeCasteljauPoint(D2, u);
    const TPointD gap = Minus(Q, P);
    // Newton on f(u) = (B(u)-P)·B'(u), whose derivative is B'·B' + (B-P)·B''; a zero denominator
    // leaves u unchanged.
    const double den = Dot(Q1, Q1) + Dot(gap, Q2);
    if (den == 0.0) return u;
    return u - Dot(gap, Q1) / den;
}

double Shoelace(const TPathD& path) {
    if (path.size() < 3) return 0.0;
    double a = 0.0;
    // j trails i and starts at the last point, so the closing edge from the last point to the
    // first is included; the result is signed by orientation.
    for (std::size_t i = 0, j = path.size() - 1; i < path.size(); j = i++)
        a += path[j].X * path[i].Y - path[i].X * path[j].Y;
    return a / 2.0;
}

}  // namespace

std::int32_t TFitCurveContainer::appendNode(const TPointD& p) {
    // The new node goes after the current last node (node 0's prev) and before node 0, keeping the
    // ring closed; a lone first node links to itself. Its len and vec stay zero until FitCurve
    // sets them.
    const auto k = static_cast<std::int32_t>(ppts.size());
    TPt n;
    n.pt = p;
    if (ppts.empty()) {
        n.next = n.prev = 0;
        ppts.push_back(n);
        return 0;
    }
    const std::int32_t lastOne = ppts.front().prev;
    n.prev = lastOne;
    n.next = 0;
    ppts.push_back(n);
    ppts[static_cast<std::size_t>(lastOne)].next = k;
    ppts.front().prev = k;
    return k;
}

void TFitCurveContainer::clearNodes() {
    ppts.clear();
}

// Counts the nodes from first to last inclusive along next; last must be reachable. Example: a
// span 2→5 over consecutive nodes visits 3 and 4, so n is 3 and 4 is returned. When first equals
// last the walk covers the whole ring and counts each node once.
std::int32_t TFitCurveContainer::countNodes(std::int32_t first, std::int32_t last) const {
    std::int32_t n = 1;
    for (std::int32_t p = ppts[static_cast<std::size_t>(first)].next; p != last;
         p = ppts[static_cast<std::size_t>(p)].next)
        ++n;
    return first == last ? n : n + 1;
}

// A zero-length segment yields its zero vector as it is rather than dividing by zero.
TPointD TFitCurveContainer::startTangent(std::int32_t p) const {
    const TPt& n = ppts[static_cast<std::size_t>(p)];
    return n.len == 0.0 ? n.vec : Times(n.vec, 1.0 / n.len);
}

// Points back along the segment entering q, the inward direction that solveCubic expects for T2.
TPointD TFitCurveContainer::endTangent(std::int32_t q) const {
    return Oppose(startTangent(ppts[static_cast<std::size_t>(q)].prev));
}

// The direction from the previous node to the next one, used as the tangent for a smooth pass
// through p; zero when the two neighbours coincide.
TPointD TFitCurveContainer::centreTangent(std::int32_t p) const {
    const TPt& n = ppts[static_cast<std::size_t>(p)];
    const TPointD v =
        Minus(ppts[static_cast<std::size_t>(n.next)].pt, ppts[static_cast<std::size_t>(n.prev)].pt);
    const double l = std::hypot(v.X, v.Y);
    return l == 0.0 ? v : Times(v, 1.0 / l);
}

bool TFitCurveContainer::turnsClockwise(std::int32_t a, std::int32_t b, std::int32_t c) const {
    const TPointD& A = ppts[static_cast<std::size_t>(a)].pt;
    const TPointD& B = ppts[static_cast<std::size_t>(b)].pt;
    const TPointD& C = ppts[static_cast<std::size_t>(c)].pt;
    // A negative cross product of the two successive edges means a clockwise turn at b; collinear
    // points count as not clockwise.
    return Cross(Minus(B, A), Minus(C, B)) < 0.0;
}

// Cumulative segment lengths from first, divided by the total so u[0] is 0 and u[n-1] is 1.
// Example: segments 1 and 3 give 0, 1, 4, then 0, 0.25, 1.
std::vector<double> TFitCurveContainer::chordParameters(std::int32_t first, std::int32_t n) const {
    std::vector<double> u(static_cast<std::size_t>(n), 0.0);
    std::int32_t p = first;
    for (std::size_t i = 1; i < u.size(); ++i) {
        u[i] = u[i - 1] + ppts[static_cast<std::size_t>(p)].len;
        p = ppts[static_cast<std::size_t>(p)].next;
    }
    const double total = u.back();
    for (std::size_t i = 1; i < u.size(); ++i) u[i] /= total;
    return u;
}

TFitCurveContainer::Cubic TFitCurveContainer::solveCubic(std::int32_t first, std::int32_t last,
                                                         const TPointD& T1, const TPointD& T2,
                                                         const std::vector<double>& u) const {
    // The curve is F(b0+b1) + T1·al·b1 + T2·ar·b2 + L(b2+b3); the loop accumulates the 2x2 normal
    // equations C·(al, ar) = X for the two handle lengths over every node of the span.
    const TPointD F = ppts[static_cast<std::size_t>(first)].pt, L = ppts[static_cast<std::size_t>(last)].pt;
    double C00 = 0, C01 = 0, C11 = 0, X0 = 0, X1 = 0;
    std::int32_t p = first;
    for (const double t : u) {
        const double s = 1.0 - t;
        const double b0 = s * s * s, b1 = 3 * t * s * s, b2 = 3 * t * t * s, b3 = t * t * t;
        const TPointD A0 = Times(T1, b1), A1 = Times(T2, b2);
        C00 += Dot(A0, A0);
        C01 += Dot(A0, A1);
        C11 += Dot(A1, A1);
        const TPointD tmp =
            Minus(ppts[static_cast<std::size_t>(p)].pt, Plus(Times(F, b0 + b1), Times(L, b2 + b3)));
        X0 += Dot(A0, tmp);
        X1 += Dot(A1, tmp);
        p = ppts[static_cast<std::size_t>(p)].next;
    }
    const double det = C00 * C11 - C01 * C01;
    double al = 0.0, ar = 0.0;
    // A singular system leaves both lengths at zero, which the eps rule below replaces.
    if (det != 0.0) {
        al = (C11 * X0 - C01 * X1) / det;
        ar = (C00 * X1 - C01 * X0) / det;
    }
    const double segLen = Distance(F, L);
    // A handle longer than twice the chord is zeroed, which the eps rule then turns into the
    // default. A negative or tiny handle also ends there, so both handles become a third of the
    // chord (a chord of 9 gives handles 3 long).
    if (al > 2 * segLen) {
        al = 0.0;
    } else if (ar > 2 * segLen) {
        ar = 0.0;
    }
    const double eps = 1e-6 * segLen;
    if (al < eps || ar < eps) al = ar = segLen / 3.0;
    // T2 points inward from L, so both inner control points are found by adding along the
    // tangents.
    return {F, Plus(F, Times(T1, al)), Plus(L, Times(T2, ar)), L};
}

// One Newton step per node from its current parameter; the new parameters are neither clamped to
// [0, 1] nor re-sorted.
std::vector<double> TFitCurveContainer::refineParameters(std::int32_t first, std::int32_t n,
                                                         const std::vector<double>& u, const Cubic& B) const {
    std::vector<double> r(static_cast<std::size_t>(n));
    std::int32_t p = first;
    for (std::size_t i = 0; i < r.size(); ++i) {
        r[i] = NewtonStep(B, ppts[static_cast<std::size_t>(p)].pt, u[i]);
        p = ppts[static_cast<std::size_t>(p)].next;
    }
    return r;
}

double TFitCurveContainer::maxSquaredError(std::int32_t first, std::int32_t last, const Cubic& B,
                                           const std::vector<double>& u, std::int32_t& S) const {
    double E = 0.0;
    // Only interior nodes are measured, since the end nodes are the curve's own end points. S
    // returns the worst node, which fitSpan uses as the split point.
    S = ppts[static_cast<std::size_t>(first)].next;
    std::size_t i = 1;
    for (std::int32_t p = S; p != last && i < u.size(); p = ppts[static_cast<std::size_t>(p)].next, ++i) {
        const TPointD d = Minus(DeCasteljauPoint(B, u[i]), ppts[static_cast<std::size_t>(p)].pt);
        const double d2 = Dot(d, d);
        if (d2 >= E) {  // a later node wins a tie
            E = d2;
            S = p;
        }
    }
    return E;
}

void TFitCurveContainer::appendCubic(const Cubic& B) {
    // Dropping B[0] for later cubics relies on spans being fitted in path order, so B[0] equals
    // the previous cubic's end.
    if (solution.empty()) {
        solution.assign(B.begin(), B.end());
    } else {
        solution.insert(solution.end(), B.begin() + 1, B.end());
    }
}

void TFitCurveContainer::fitSpan(std::int32_t first0, std::int32_t last0, std::int32_t maxIter,
                                 bool breakCurve, TPointD T10, TPointD T20) {
    // At least four refinement rounds whatever maxIter asks.
    const std::int32_t iterations = std::max(maxIter, 4);
    // Spans waiting to be fitted, the next one on top; splitting pushes the
    // right half first so the cubics come out in path order without recursion.
    std::vector<std::tuple<std::int32_t, std::int32_t, TPointD, TPointD>> pile{{first0, last0, T10, T20}};
    auto prev = [&](std::int32_t k) { return ppts[static_cast<std::size_t>(k)].prev; };
    auto next = [&](std::int32_t k) { return ppts[static_cast<std::size_t>(k)].next; };
    while (!pile.empty()) {
        auto [first, last, T1, T2] = pile.back();
        pile.pop_back();
        const std::int32_t n = countNodes(first, last);
        const TPointD& F = ppts[static_cast<std::size_t>(first)].pt;
        const TPointD& L = ppts[static_cast<std::size_t>(last)].pt;
        if (n == 2) {
            // Two nodes make a straight cubic whose inner points sit on its ends.
            appendCubic({F, F, L, L});
            continue;
        }
        if (n == 3) {
            // With one interior node, an end tangent is replaced by the centre tangent when the
            // turn at that end has the same sense as the turn across the span.
            const bool tour = turnsClockwise(first, next(first), last);
            if (turnsClockwise(prev(first), first, next(first)) == tour) T1 = centreTangent(first);
            if (turnsClockwise(prev(last), last, next(last)) == tour) T2 = Oppose(centreTangent(last));
        }
        std::vector<double> u = chordParameters(first, n);
        Cubic B = solveCubic(first, last, T1, T2, u);
        std::int32_t S = 0;
        double E = maxSquaredError(first, last, B, u, S);
        // A fit within tolerance on chord-length parameters is kept at once.
        if (E < tolSqrd) {
            appendCubic(B);
            continue;
        }
        bool done = false;
        // Refinement is tried only within four times the squared tolerance (twice the distance),
        // or always when splitting is off; each round starts from the previous round's parameters.
        if (E < 4 * tolSqrd || !breakCurve) {
            for (std::int32_t k = 0; k < iterations && !done; ++k) {
                std::vector<double> u2 = refineParameters(first, n, u, B);
                B = solveCubic(first, last, T1, T2, u2);
                E = maxSquaredError(first, last, B, u2, S);
                if (E < tolSqrd) {
                    appendCubic(B);
                    done = true;
                }
                u = std::move(u2);
            }
        }
        if (done) continue;
        // Without splitting, the last attempt is kept even though it misses the tolerance.
        if (!breakCurve) {
            appendCubic(B);
            continue;
        }
        // Split at S. When the turns at prev(S) and at S agree, both halves share the centre
        // tangent at S (opposed for the left half's end). Otherwise S is a corner and each half
        // takes its own segment's direction. The left half is pushed last, so it is fitted next.
        if (turnsClockwise(prev(prev(S)), prev(S), S) == turnsClockwise(prev(S), S, next(S))) {
            const TPointD c = centreTangent(S);
            pile.emplace_back(S, last, c, T2);
            pile.emplace_back(first, S, T1, Oppose(c));
        } else {
            pile.emplace_back(S, last, startTangent(S), T2);
            pile.emplace_back(first, S, T1, endTangent(S));
        }
    }
}

// a is the outgoing length and b the incoming one; by the law of cosines, cosTheta is the cosine
// of the angle at p between the two segments, -1 when the path runs straight through. Lengths
// differing more than fourfold are always sharp. Two long segments are sharp when |cos| < 0.7. A
// change of turn sense with both lengths above x is sharp. Otherwise the joint is sharp below
// about 101 degrees (cos > -0.2).
bool TFitCurveContainer::isSharpJoint(std::int32_t p, double x) const {
    const TPt& n = ppts[static_cast<std::size_t>(p)];
    const TPt& before = ppts[static_cast<std::size_t>(n.prev)];
    const double a = n.len, b = before.len;
    const double chord = Distance(before.pt, ppts[static_cast<std::size_t>(n.next)].pt);
    const double cosTheta = (b * b + a * a - chord * chord) / (2 * a * b);
    if (a > 4 * b || b > 4 * a) return true;
    if (b > 15 && a > 15) return 1.0 - std::fabs(cosTheta) > 0.3;
    const bool counterClockwise =
        Cross(Minus(n.pt, before.pt), Minus(ppts[static_cast<std::size_t>(n.next)].pt, n.pt)) > 0;
    if (turnsClockwise(before.prev, n.prev, p) == counterClockwise && b > x && a > x) return true;
    return cosTheta > -0.2;
}

TPathD TFitCurveContainer::FitCurve(const TPathD& path, bool closed, double tolerance, double minSegLength,
                                    bool doHardBreakCheck, bool doBreakCurve, std::int32_t pMaxIter) {
    clearNodes();
    solution.clear();
    double t = tolerance;
    // The negated test also sends NaN to 1; the tolerance ends in [1, 10] and is kept squared to
    // compare with squared distances.
    if (!(t >= 1.0)) t = 1.0;
    if (t > 10.0) t = 10.0;
    tolSqrd = t * t;
    if (path.empty()) return {};

    std::size_t last = path.size() - 1;
    // Trailing points that come back within minSegLength of the first point are dropped, so a
    // closed ring does not repeat node 0.
    if (closed)
        while (last >= 1 && Distance(path[last], path[0]) < minSegLength) --last;
    appendNode(path[0]);
    for (std::size_t i = 1; i <= last; ++i) {
        TPt& previous = ppts.back();
        const double d = Distance(previous.pt, path[i]);
        // A skipped point leaves the previous node's segment pointing to the next point that is
        // kept.
        if (d < minSegLength) continue;
        previous.len = d;
        previous.vec = Minus(path[i], previous.pt);
        appendNode(path[i]);
    }
    // The last node's segment closes the ring back to node 0, also for an open path, so every node
    // has a segment and a valid next and prev.
    TPt& lastOne = ppts.back();
    lastOne.len = Distance(lastOne.pt, ppts.front().pt);
    lastOne.vec = Minus(ppts.front().pt, lastOne.pt);
    // One node, or a closed ring of two, leaves nothing to fit.
    if (ppts.size() == 1 || (closed && ppts.size() == 2)) {
        clearNodes();
        return {};
    }

    // An open path runs from node 0 to its last node. A closed one, with the hard-break check,
    // starts at the first sharp joint (node 0 again if none) and is fitted all the way round, so p
    // equals stop.
    std::int32_t p = 0, stop = 0;
    if (!closed) {
        stop = static_cast<std::int32_t>(ppts.size()) - 1;
    } else {
        if (doHardBreakCheck) {
            while (!isSharpJoint(p, tolerance)) {
                p = ppts[static_cast<std::size_t>(p)].next;
                if (p == 0) break;
            }
        }
        stop = p;
    }
    // The last node of an open path is never a joint to cut at.
    for (std::int32_t q = ppts[static_cast<std::size_t>(p)].next; q != stop;
         q = ppts[static_cast<std::size_t>(q)].next) {
        // Each sharp joint ends one span and starts the next, with the segment directions at the
        // joint as end tangents, so the corner is kept.
        if (doHardBreakCheck && isSharpJoint(q, tolerance)) {
            fitSpan(p, q, pMaxIter, doBreakCurve, startTangent(p), endTangent(q));
            p = q;
        }
    }
    fitSpan(p, stop, pMaxIter, doBreakCurve, startTangent(p), endTangent(stop));
    // Both members are reset after the move so the same container can fit the next path.
    TPathD result = std::move(solution);
    solution.clear();
    clearNodes();
    return result;
}

TPathsD FitCurvePaths(const TPathsD& paths, bool closed, double tolerance, double minSegLength,
                      bool doHardBreakCheck, bool doBreakCurve, std::int32_t pMaxIter) {
    // One container serves every path since FitCurve resets its state each time; an empty fit of a
    // path that was not skipped is still pushed.
    TFitCurveContainer container;
    TPathsD result;
    for (const TPathD& path : paths) {
        if (path.empty() || std::fabs(Shoelace(path)) <= tolerance * tolerance) continue;
        result.push_back(container.FitCurve(path, closed, tolerance, minSegLength, doHardBreakCheck,
                                            doBreakCurve, pMaxIter));
    }
    return result;
}

TPathD FitCurvePath(const TPathD& path, bool closed, double tolerance, double minSegLength,
                    bool doHardBreakCheck, bool doBreakCurve, std::int32_t pMaxIter) {
    TPathsD r =
        FitCurvePaths({path}, closed, tolerance, minSegLength, doHardBreakCheck, doBreakCurve, pMaxIter);
    // Empty when the one path was skipped.
    return r.empty() ? TPathD{} : std::move(r.front());
}
