// The geometry kernel beside its peers, in one program on the same input:
// margins (rounded and mitred) and union of two outlines against GEOS and
// Clipper, natural spline fitting and evaluation against a plain
// tridiagonal solve and a direct cubic evaluation. Each comparison times our
// operation and the peer alternately and reports both and their ratio
// (ours / peer; below 1 is faster than the peer). The margins run on four
// outline shapes from 1,000 to 128,000 vertices, alone (for their growth
// with size) and against GEOS; the rest at three sizes.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/wavy_outline.h"
#include "foundation/processor_features.h"
#include "geometry/polygon_2d.h"
#include "geometry/spline_natural_solver.h"

#ifdef TV_HAVE_CLIPPER
#include <clipper.hpp>
#endif
#ifdef TV_HAVE_GEOS
#include <geos_c.h>
#endif

namespace {

// A dense tracked outline: its noise stays small beside the wave.
t_polygone_2d TrackedOutline(int n, double dx = 0.0) {
    return tv::bench::WavyOutline(n, 0.02, dx);
}

#ifdef TV_HAVE_GEOS
struct Geos {
    GEOSContextHandle_t h = GEOS_init_r();
    ~Geos() { GEOS_finish_r(h); }
    GEOSGeometry* Polygon(const t_polygone_2d& p) const {
        const auto n = static_cast<unsigned>(p.Count());
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, n, 2);
        for (unsigned i = 0; i < n; ++i)
            GEOSCoordSeq_setXY_r(h, s, i, p[static_cast<std::int32_t>(i)][0],
                                 p[static_cast<std::int32_t>(i)][1]);
        return GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, s), nullptr, 0);
    }
    double Area(const GEOSGeometry* x) const {
        double a = 0.0;
        GEOSArea_r(h, x, &a);
        return a;
    }
};
#endif

// The outlines of the margin benchmarks, so that a change cannot be tuned to
// one of them, all about 1,000 units across with a margin of 5 units outside:
// - one-wave: 500 + 40 sin(7a) with a noise of +-0.02 (the dense tracked
//   outline above; from 32,000 vertices on the noise is a fair part of the
//   vertex spacing and the outline turns jagged);
// - two-wave: 500 + 40 sin(7a) + 15 sin(61a), smooth (its hollows are
//   narrower than the margin's disk);
// - noisy: 500 + 40 sin(7a) with a noise of +-2 (several times the vertex
//   spacing from 1,000 vertices on);
// - one-wave smooth: 500 + 40 sin(7a) without noise.
enum class Shape { OneWave, TwoWave, Noisy, OneWaveSmooth };
const char* const kShapeNames[] = {"one-wave", "two-wave", "noisy", "one-wave-smooth"};

t_polygone_2d ShapeOutline(std::int64_t shape, int n) {
    switch (static_cast<Shape>(shape)) {
        case Shape::TwoWave:
            return tv::bench::WavyOutline(n, 0.0, 0.0, 15.0);
        case Shape::Noisy:
            return tv::bench::WavyOutline(n, 2.0);
        case Shape::OneWaveSmooth:
            return tv::bench::WavyOutline(n, 0.0);
        default:
            return TrackedOutline(n);
    }
}

bool IsSmooth(std::int64_t shape) {
    return shape == static_cast<std::int64_t>(Shape::TwoWave) ||
           shape == static_cast<std::int64_t>(Shape::OneWaveSmooth);
}

// Every shape from 8,000 to 128,000 vertices, for the growth of our time
// alone (and 1,000 for reference).
void ShapesAndSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"shape", "n"});
    for (const int shape : {0, 1, 2, 3})
        for (const int n : {1000, 8000, 10000, 16000, 32000, 64000, 128000}) b->Args({shape, n});
    b->Unit(benchmark::kMillisecond);
}

// The same against GEOS, up to 32,000 vertices on the jagged and noisy
// outlines, where GEOS takes from seconds to minutes per margin beyond.
// The heap as the previous side left it (Heap::AsLeft).
void ShapesAndSizesAgainstPeer(benchmark::internal::Benchmark* b) {
    b->ArgNames({"shape", "n"});
    for (const int shape : {0, 1, 2, 3})
        for (const int n : {1000, 8000, 10000, 16000, 32000, 64000, 128000})
            if (n <= 32000 || IsSmooth(shape)) b->Args({shape, n});
    b->Unit(benchmark::kMillisecond);
}

// ---- Rounded and mitred margins alone, for their growth with size ----
void BM_RoundedMargin(benchmark::State& state) {
    const t_polygone_2d p = ShapeOutline(state.range(0), static_cast<int>(state.range(1)));
    state.SetLabel(kShapeNames[state.range(0)]);
    std::int32_t points = 0;
    for (auto _ : state) {
        auto m = p.get_polygone_marge2(5.0f, false, true, false, false, 0, 0, 0.5f, 0.1f);
        points = m->Count();
        benchmark::DoNotOptimize(m);
    }
    state.counters["points"] = points;
}
BENCHMARK(BM_RoundedMargin)->Apply(ShapesAndSizes);

void BM_MitredMargin(benchmark::State& state) {
    const t_polygone_2d p = ShapeOutline(state.range(0), static_cast<int>(state.range(1)));
    state.SetLabel(kShapeNames[state.range(0)]);
    std::int32_t points = 0;
    for (auto _ : state) {
        auto m = p.get_polygone_marge(5.0f, false, true);
        points = m->Count();
        benchmark::DoNotOptimize(m);
    }
    state.counters["points"] = points;
}
BENCHMARK(BM_MitredMargin)->Apply(ShapesAndSizes);

#ifdef TV_HAVE_GEOS
// ---- Rounded margin (get_polygone_marge2) against GEOS buffer ----
// Margin 5 outside, arcs of at most 0.5 units or 0.1 radians against GEOS's
// round buffer of 16 segments per quarter circle; area_vs_peer is our
// margin's area over GEOS's.
void BM_RoundedMarginVsGeos(benchmark::State& state) {
    const t_polygone_2d p = ShapeOutline(state.range(0), static_cast<int>(state.range(1)));
    state.SetLabel(kShapeNames[state.range(0)]);
    Geos g;
    GEOSGeometry* gp = g.Polygon(p);
    tv::bench::RunAgainstPeer(
        state,
        [&] {
            benchmark::DoNotOptimize(
                p.get_polygone_marge2(5.0f, false, true, false, false, 0, 0, 0.5f, 0.1f));
        },
        [&] {
            GEOSGeometry* r = GEOSBuffer_r(g.h, gp, 5.0, 16);
            benchmark::DoNotOptimize(r);
            GEOSGeom_destroy_r(g.h, r);
        });
    const auto margin = p.get_polygone_marge2(5.0f, false, true, false, false, 0, 0, 0.5f, 0.1f);
    GEOSGeometry* r = GEOSBuffer_r(g.h, gp, 5.0, 16);
    state.counters["area_vs_peer"] = margin->surface() / g.Area(r);
    GEOSGeom_destroy_r(g.h, r);
    GEOSGeom_destroy_r(g.h, gp);
}
BENCHMARK(BM_RoundedMarginVsGeos)->Apply(ShapesAndSizesAgainstPeer);

// ---- Mitred margin (get_polygone_marge) against GEOS buffer ----
// Margin 5 outside against GEOS's mitred buffer (mitre limit 10).
void MitredMarginVsGeos(benchmark::State& state) {
    const t_polygone_2d p = ShapeOutline(state.range(0), static_cast<int>(state.range(1)));
    state.SetLabel(kShapeNames[state.range(0)]);
    Geos g;
    GEOSGeometry* gp = g.Polygon(p);
    const auto mitred = [&] {
        return GEOSBufferWithStyle_r(g.h, gp, 5.0, 8, GEOSBUF_CAP_FLAT, GEOSBUF_JOIN_MITRE, 10.0);
    };
    tv::bench::RunAgainstPeer(
        state, [&] { benchmark::DoNotOptimize(p.get_polygone_marge(5.0f, false, true)); },
        [&] {
            GEOSGeometry* r = mitred();
            benchmark::DoNotOptimize(r);
            GEOSGeom_destroy_r(g.h, r);
        });
    GEOSGeometry* r = mitred();
    state.counters["area_vs_peer"] = p.get_polygone_marge(5.0f, false, true)->surface() / g.Area(r);
    GEOSGeom_destroy_r(g.h, r);
    GEOSGeom_destroy_r(g.h, gp);
}
void BM_MitredMarginVsGeos(benchmark::State& state) {
    MitredMarginVsGeos(state);
}
BENCHMARK(BM_MitredMarginVsGeos)->Apply(ShapesAndSizesAgainstPeer);

#if defined(__x86_64__)
// The same with AVX2 turned off, so that the margin's searches ask their
// bounds of two segments or runs at a time instead of four: on the
// one-wave, two-wave and noisy outlines at 10,000 and 32,000 vertices.
void BM_MitredMarginVsGeosWithoutAvx2(benchmark::State& state) {
    const tv::Avx2TurnedOff twoLanes;
    MitredMarginVsGeos(state);
}
BENCHMARK(BM_MitredMarginVsGeosWithoutAvx2)
    ->ArgNames({"shape", "n"})
    ->ArgsProduct({{0, 1, 2}, {10000, 32000}})
    ->Unit(benchmark::kMillisecond);
#endif

// ---- Union (sommePoly) against GEOS ----
void BM_UnionVsGeos(benchmark::State& state) {
    const t_polygone_2d a = TrackedOutline(static_cast<int>(state.range(0)));
    const t_polygone_2d b = TrackedOutline(static_cast<int>(state.range(0)), 600.0);
    Geos g;
    GEOSGeometry* ga = g.Polygon(a);
    GEOSGeometry* gb = g.Polygon(b);
    tv::bench::RunAgainstPeer(
        state, [&] { benchmark::DoNotOptimize(a.sommePoly(b)); },
        [&] {
            GEOSGeometry* r = GEOSUnion_r(g.h, ga, gb);
            benchmark::DoNotOptimize(r);
            GEOSGeom_destroy_r(g.h, r);
        });
    GEOSGeom_destroy_r(g.h, ga);
    GEOSGeom_destroy_r(g.h, gb);
}
BENCHMARK(BM_UnionVsGeos)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
#endif

#ifdef TV_HAVE_CLIPPER
// ---- Margins and union against Clipper ----
void BM_RoundedMarginVsClipper(benchmark::State& state) {
    const t_polygone_2d p = TrackedOutline(static_cast<int>(state.range(0)));
    const ClipperLib::Path c = tv::bench::ClipperPath(p);
    tv::bench::RunAgainstPeer(
        state,
        [&] {
            benchmark::DoNotOptimize(
                p.get_polygone_marge2(5.0f, false, true, false, false, 0, 0, 0.5f, 0.1f));
        },
        [&] {
            ClipperLib::ClipperOffset o(2.0, 500.0);
            o.AddPath(c, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
            ClipperLib::Paths r;
            o.Execute(r, 5000.0);
            benchmark::DoNotOptimize(r);
        });
}
BENCHMARK(BM_RoundedMarginVsClipper)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)

    ->Unit(benchmark::kMillisecond);

void BM_MitredMarginVsClipper(benchmark::State& state) {
    const t_polygone_2d p = TrackedOutline(static_cast<int>(state.range(0)));
    const ClipperLib::Path c = tv::bench::ClipperPath(p);
    tv::bench::RunAgainstPeer(
        state, [&] { benchmark::DoNotOptimize(p.get_polygone_marge(5.0f, false, true)); },
        [&] {
            ClipperLib::ClipperOffset o(10.0);
            o.AddPath(c, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
            ClipperLib::Paths r;
            o.Execute(r, 5000.0);
            benchmark::DoNotOptimize(r);
        });
}
BENCHMARK(BM_MitredMarginVsClipper)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)

    ->Unit(benchmark::kMillisecond);

void BM_UnionVsClipper(benchmark::State& state) {
    const t_polygone_2d a = TrackedOutline(static_cast<int>(state.range(0)));
    const t_polygone_2d b = TrackedOutline(static_cast<int>(state.range(0)), 600.0);
    const ClipperLib::Path ca = tv::bench::ClipperPath(a), cb = tv::bench::ClipperPath(b);
    tv::bench::RunAgainstPeer(
        state, [&] { benchmark::DoNotOptimize(a.sommePoly(b)); },
        [&] {
            ClipperLib::Clipper c;
            c.AddPath(ca, ClipperLib::ptSubject, true);
            c.AddPath(cb, ClipperLib::ptClip, true);
            ClipperLib::Paths r;
            c.Execute(ClipperLib::ctUnion, r);
            benchmark::DoNotOptimize(r);
        });
}
BENCHMARK(BM_UnionVsClipper)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)

    ->Unit(benchmark::kMillisecond);
#endif

// ---- Natural spline: fit and evaluation against a direct solve ----

std::vector<std::array<float, 2>> SplinePoints(std::int64_t n) {
    std::vector<std::array<float, 2>> p(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(n - 1);
        p[static_cast<std::size_t>(i)] = {static_cast<float>(1000.0 * x),
                                          static_cast<float>(400.0 * std::sin(9.0 * x) * x * (1.2 - x))};
    }
    return p;
}

// The plain natural spline on even parameters: one tridiagonal (Thomas)
// solve per coordinate, into preallocated arrays.
struct PlainSpline {
    std::vector<double> a[2], b[2], c[2], d[2], cp, dp;
    void fit(const std::vector<std::array<float, 2>>& p) {
        const std::size_t n = p.size(), m = n - 1;
        const double h = 1.0 / static_cast<double>(m);
        cp.resize(n);
        dp.resize(n);
        for (int k = 0; k < 2; ++k) {
            a[k].resize(n);
            b[k].resize(m);
            c[k].resize(n);
            d[k].resize(m);
            for (std::size_t i = 0; i < n; ++i) a[k][i] = p[i][static_cast<std::size_t>(k)];
            cp[0] = 0.0;
            dp[0] = 0.0;
            for (std::size_t i = 1; i < m; ++i) {
                const double r = 3.0 * (a[k][i + 1] - 2.0 * a[k][i] + a[k][i - 1]) / (h * h);
                const double l = 4.0 - cp[i - 1];
                cp[i] = 1.0 / l;
                dp[i] = (r - dp[i - 1]) / l;
            }
            c[k][m] = 0.0;
            for (std::size_t i = m; i-- > 1;) c[k][i] = dp[i] - cp[i] * c[k][i + 1];
            c[k][0] = 0.0;
            for (std::size_t i = 0; i < m; ++i) {
                b[k][i] = (a[k][i + 1] - a[k][i]) / h - h * (c[k][i + 1] + 2.0 * c[k][i]) / 3.0;
                d[k][i] = (c[k][i + 1] - c[k][i]) / (3.0 * h);
            }
        }
    }
    std::array<float, 2> point(float t) const {
        const std::size_t m = b[0].size();
        const double x = std::clamp(static_cast<double>(t), 0.0, 1.0) * static_cast<double>(m);
        const std::size_t i = std::min(static_cast<std::size_t>(x), m - 1);
        const double dt = (x - static_cast<double>(i)) / static_cast<double>(m);
        std::array<float, 2> r{};
        for (int k = 0; k < 2; ++k)
            r[static_cast<std::size_t>(k)] =
                static_cast<float>(((d[k][i] * dt + c[k][i]) * dt + b[k][i]) * dt + a[k][i]);
        return r;
    }
};

void BM_NaturalSplineFit(benchmark::State& state) {
    const auto p = SplinePoints(state.range(0));
    tv::NaturalSplineCoefs<2> coefs;
    PlainSpline plain;
    tv::bench::RunAgainstPeer(
        state,
        [&] {
            tv::fit_natural_spline<2>(p, tv::NaturalSplineBoundary::Free, coefs);
            benchmark::DoNotOptimize(coefs.C.data());
        },
        [&] {
            plain.fit(p);
            benchmark::DoNotOptimize(plain.c[0].data());
        });
}
BENCHMARK(BM_NaturalSplineFit)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);

// 1,000 evaluations spread over the parameter, on splines of 1e3 to 1e5
// points: the cost should not grow with the spline.
void BM_NaturalSplineEvaluation(benchmark::State& state) {
    const auto p = SplinePoints(state.range(0));
    tv::NaturalSplineCoefs<2> coefs;
    tv::fit_natural_spline<2>(p, tv::NaturalSplineBoundary::Free, coefs);
    PlainSpline plain;
    plain.fit(p);
    constexpr int kPoints = 1000;
    tv::bench::RunAgainstPeer(
        state,
        [&] {
            for (int i = 0; i < kPoints; ++i)
                benchmark::DoNotOptimize(
                    tv::evaluate_natural_spline<2>(coefs, static_cast<float>(i) / kPoints));
        },
        [&] {
            for (int i = 0; i < kPoints; ++i)
                benchmark::DoNotOptimize(plain.point(static_cast<float>(i) / kPoints));
        });
}
BENCHMARK(BM_NaturalSplineEvaluation)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)

    ->Unit(benchmark::kMicrosecond);

}  // namespace
