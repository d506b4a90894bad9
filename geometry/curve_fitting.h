#pragma once
// Curve fitting container: replaces a path of many points by a short chain of
// cubic Bezier curves that follows it within a tolerance. Each span is fitted
// by least squares on chord-length parameters with its end tangents fixed,
// improved by Newton re-parameterisation, and split at the worst point when
// the error stays too large. Works in double precision on its own point types.

#include <array>
#include <cstdint>
#include <vector>

struct TPointD {
    double X = 0.0;
    double Y = 0.0;
    friend bool operator==(const TPointD&, const TPointD&) = default;
};
using TPathD = std::vector<TPointD>;
using TPathsD = std::vector<TPathD>;

class TFitCurveContainer {
public:
    // The Bezier points of the fit: 4 for the first cubic, 3 more for each
    // further one (each starts at the previous one's end); empty when the
    // path is too short. The tolerance is used within [1, 10]; with
    // doHardBreakCheck the path is also cut at sharp joints; without
    // doBreakCurve every span becomes exactly one cubic; pMaxIter (at least 4)
    // bounds the re-parameterisation steps.
    TPathD FitCurve(const TPathD& path, bool closed, double tolerance, double minSegLength,
                    bool doHardBreakCheck, bool doBreakCurve, std::int32_t pMaxIter);

    // One node of the ring: a point, its outgoing segment and its neighbours.
    struct TPt {
        TPointD pt;
        TPointD vec;  // next node's pt - pt
        double len = 0.0;
        std::int32_t next = 0;
        std::int32_t prev = 0;
    };

private:
    using Cubic = std::array<TPointD, 4>;

    std::int32_t appendNode(const TPointD& p);
    void clearNodes();
    std::int32_t countNodes(std::int32_t first, std::int32_t last) const;
    TPointD startTangent(std::int32_t p) const;
    TPointD endTangent(std::int32_t q) const;
    TPointD centreTangent(std::int32_t p) const;
    std::vector<double> chordParameters(std::int32_t first, std::int32_t n) const;
    Cubic solveCubic(std::int32_t first, std::int32_t last, const TPointD& T1, const TPointD& T2,
                     const std::vector<double>& u) const;
    std::vector<double> refineParameters(std::int32_t first, std::int32_t n, const std::vector<double>& u,
                                         const Cubic& B) const;
    double maxSquaredError(std::int32_t first, std::int32_t last, const Cubic& B,
                           const std::vector<double>& u, std::int32_t& S) const;
    void fitSpan(std::int32_t first, std::int32_t last, std::int32_t maxIter, bool breakCurve, TPointD T1,
                 TPointD T2);
    bool isSharpJoint(std::int32_t p, double x) const;
    bool turnsClockwise(std::int32_t a, std::int32_t b, std::int32_t c) const;
    void appendCubic(const Cubic& B);

    std::vector<TPt> ppts;  // the ring; node 0 is the first, empty when cleared
    TPathD solution;
    double tolSqrd = 1.0;
};

// One fitted path per input path that is not skipped (empty, or enclosing an
// area not above tolerance^2 when taken as a closed polygon), in input order.
TPathsD FitCurvePaths(const TPathsD& paths, bool closed, double tolerance, double minSegLength,
                      bool doHardBreakCheck, bool doBreakCurve, std::int32_t pMaxIter);
// FitCurvePaths of the one-path list: its first entry, or an empty path.
TPathD FitCurvePath(const TPathD& path, bool closed, double tolerance, double minSegLength,
                    bool doHardBreakCheck, bool doBreakCurve, std::int32_t pMaxIter);
