// Margin outlines and unions of closed outlines of 100 to 10,000 vertices,
// beside Clipper's offset and union of the same outlines.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/wavy_outline.h"
#include "foundation/intersections.h"
#include "geometry/polygon_2d.h"

#ifdef TV_HAVE_CLIPPER
#include <clipper.hpp>
#endif

namespace {

// A noisy tracked outline: its noise is a fair part of the vertex spacing.
t_polygone_2d NoisyOutline(int n, double dx = 0.0) {
    // dx shifts the outline. The union benchmarks pass 600 for their second outline.
    return tv::bench::WavyOutline(n, 2.0, dx);
}

// Number of pairs of non-adjacent crossing segments of a closed outline
// (quadratic: used on results only, outside the timing).
int SelfCrossings(const t_polygone_2d& p) {
    int n = 0;
    // Counts Count() - 1 segments, each from point i to point i + 1. j starts at i + 2, so
    // neighbouring segments, which share a vertex, are never tested.
    const int m = p.Count() - 1;
    for (int i = 0; i < m; ++i)
        for (int j = i + 2; j < m; ++j) {
            // Segments 0 and m - 1 meet at the closing vertex, so they are skipped too. For a
            // closed square of 5 points, m = 4 and only the pairs (0, 2) and (1, 3) are tested.
            if (i == 0 && j == m - 1) continue;
            t_vect2 I{};
            const t_vect2 a = p[i], b = p[i + 1], c = p[j], d = p[j + 1];
            // The intersection routine takes a start point and a direction vector for each
            // segment, hence the coordinate differences.
            if (intersection_segments_vecteurs_2d(a, {b[0] - a[0], b[1] - a[1]}, c,
                                                  {d[0] - c[0], d[1] - c[1]}, I))
                ++n;
        }
    return n;
}

#ifdef TV_HAVE_CLIPPER
// Our margin's area over Clipper's offset area of the same outline.
double AreaOverClipper(const t_polygone_2d& p, const t_polygone_2d& margin, bool rounded) {
    const ClipperLib::Path c = tv::bench::ClipperPath(p);
    // A mitre limit of 1e6 keeps mitres even at sharp corners. The arc tolerance of 500 applies to
    // round joins.
    ClipperLib::ClipperOffset o(1e6, 500.0);
    o.AddPath(c, rounded ? ClipperLib::jtRound : ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths r;
    // Clipper works on integer coordinates. A delta of 5000 and the area divided by 1e6 correspond
    // to coordinates 1000 times the outline's, so the ratio compares areas in the outline's own
    // units for its 5-unit margin.
    o.Execute(r, 5000.0);
    double area = 0.0;
    // ClipperLib::Area is signed by orientation, so summing over the result paths subtracts any
    // holes.
    for (const auto& x : r) area += ClipperLib::Area(x);
    return margin.surface() / (area / 1e6);
}
#endif

void BM_NoisyMitredMargin(benchmark::State& state) {
    const t_polygone_2d p = NoisyOutline(static_cast<int>(state.range(0)));
    std::int32_t points = 0;
    for (auto _ : state) {
        auto m = p.get_polygone_marge(5.0f, false, true);
        points = m->Count();
        benchmark::DoNotOptimize(m);
    }
    state.counters["points"] = points;
    const auto m = p.get_polygone_marge(5.0f, false, true);
    // The margin is recomputed outside the timing for the checks. The self-crossing count is
    // quadratic, so it runs only up to 1000 input vertices: a 1000-point margin already tests
    // about 500,000 pairs.
    if (state.range(0) <= 1000) state.counters["self_crossings"] = SelfCrossings(*m);
#ifdef TV_HAVE_CLIPPER
    state.counters["area_vs_clipper"] = AreaOverClipper(p, *m, false);
#endif
}
BENCHMARK(BM_NoisyMitredMargin)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_NoisyRoundedMargin(benchmark::State& state) {
    const t_polygone_2d p = NoisyOutline(static_cast<int>(state.range(0)));
    std::int32_t points = 0;
    for (auto _ : state) {
        auto m = p.get_polygone_marge2(5.0f, false, true, false, false, 0, 0, 0.5f, 0.1f);
        points = m->Count();
        benchmark::DoNotOptimize(m);
    }
    state.counters["points"] = points;
    const auto m = p.get_polygone_marge2(5.0f, false, true, false, false, 0, 0, 0.5f, 0.1f);
    if (state.range(0) <= 1000) state.counters["self_crossings"] = SelfCrossings(*m);
#ifdef TV_HAVE_CLIPPER
    state.counters["area_vs_clipper"] = AreaOverClipper(p, *m, true);
#endif
}
BENCHMARK(BM_NoisyRoundedMargin)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_NoisyUnion(benchmark::State& state) {
    const t_polygone_2d a = NoisyOutline(static_cast<int>(state.range(0)));
    const t_polygone_2d b = NoisyOutline(static_cast<int>(state.range(0)), 600.0);
    // The union is only timed. Its result is discarded and no counter is reported.
    for (auto _ : state) benchmark::DoNotOptimize(a.sommePoly(b));
}
BENCHMARK(BM_NoisyUnion)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

#ifdef TV_HAVE_CLIPPER
void BM_ClipperOffsetMitre(benchmark::State& state) {
    const ClipperLib::Path c = tv::bench::ClipperPath(NoisyOutline(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        // A mitre limit of 1e6 lets mitres stand even at very sharp corners of the noisy outline.
        ClipperLib::ClipperOffset o(1e6);
        o.AddPath(c, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        ClipperLib::Paths r;
        o.Execute(r, 5000.0);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ClipperOffsetMitre)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ClipperOffsetRound(benchmark::State& state) {
    const ClipperLib::Path c = tv::bench::ClipperPath(NoisyOutline(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        // With round joins the mitre limit plays no part. The arc tolerance of 500 sets how finely
        // the arcs are cut, the same as in AreaOverClipper.
        ClipperLib::ClipperOffset o(2.0, 500.0);
        o.AddPath(c, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        ClipperLib::Paths r;
        o.Execute(r, 5000.0);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ClipperOffsetRound)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ClipperUnion(benchmark::State& state) {
    const ClipperLib::Path a = tv::bench::ClipperPath(NoisyOutline(static_cast<int>(state.range(0))));
    const ClipperLib::Path b = tv::bench::ClipperPath(NoisyOutline(static_cast<int>(state.range(0)), 600.0));
    for (auto _ : state) {
        ClipperLib::Clipper c;
        c.AddPath(a, ClipperLib::ptSubject, true);
        c.AddPath(b, ClipperLib::ptClip, true);
        ClipperLib::Paths r;
        // ClipperLib's Execute, given no fill types, uses even-odd filling for both subject and
        // clip.
        c.Execute(ClipperLib::ctUnion, r);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ClipperUnion)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
