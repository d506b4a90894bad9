// Planar polygon on 1e5-point polylines: nearest segment, point at a chord
// position and point at a fraction of the developed length, each set against
// a plain loop over the same points; and the developed-length table (cache
// hit) against measuring the segments again.
#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <vector>

#include "geometry/polygon_2d.h"

namespace {

constexpr int kPoints = 100000;
constexpr int kQueries = 200;

// Traces y = 50 sin(t) with x = 100t, for t from 0 to 99.999. At i = 1000, t = 1, which gives the
// point (100, about 42.07). Reserving first avoids growing the list while it is filled.
void remplir(t_polygone_2d& p) {
    p.reserver(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        const float t = static_cast<float>(i) * 0.001f;
        p.Ajouter({t * 100.0f, std::sin(t) * 50.0f});
    }
}

// (i * 37) % 10000 spreads the queries over the x range in a non-monotone order. y stays within
// [-48, 48]; i = 5 gives (185, -43).
std::vector<t_vect2> queries() {
    std::vector<t_vect2> q;
    for (int i = 0; i < kQueries; ++i)
        q.push_back({static_cast<float>((i * 37) % 10000), static_cast<float>(i % 97) - 48});
    return q;
}

void BM_Polygon2dNearestSegment(benchmark::State& state) {
    t_polygone_2d p;
    remplir(p);
    const auto q = queries();
    for (auto _ : state) {
        long somme = 0;
        for (const t_vect2& m : q) somme += p.trouveIndiceDepSegmentPlusProche(m);
        benchmark::DoNotOptimize(somme);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_Polygon2dNearestSegment)->Unit(benchmark::kMillisecond);

// Peer: clamped projection on every segment, written as a bare loop.
void BM_Polygon2dNearestSegmentPlainLoop(benchmark::State& state) {
    t_polygone_2d p;
    remplir(p);
    const std::vector<t_vect2>& pts = p.points();
    const auto q = queries();
    for (auto _ : state) {
        long somme = 0;
        for (const t_vect2& m : q) {
            double best = std::numeric_limits<double>::infinity();
            long index = -1;
            // Segment i joins point i to point i + 1, so 1e5 points give 99999 segments.
            for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
                const double ax = pts[i][0], ay = pts[i][1];
                const double dx = pts[i + 1][0] - ax, dy = pts[i + 1][1] - ay;
                const double l2 = dx * dx + dy * dy;
                // A zero-length segment falls back to t = 0, its start point, which avoids
                // dividing by zero.
                double t = l2 > 0 ? ((m[0] - ax) * dx + (m[1] - ay) * dy) / l2 : 0.0;
                // Clamping to [0, 1] measures the distance to the segment, not to its infinite
                // line; a query past the end of a segment uses its end point.
                t = t < 0 ? 0 : (t > 1 ? 1 : t);
                const double ex = ax + t * dx - m[0], ey = ay + t * dy - m[1];
                const double d = ex * ex + ey * ey;
                // A strict < keeps the lowest index when two segments are equally near.
                if (d < best) {
                    best = d;
                    index = static_cast<long>(i);
                }
            }
            somme += index;
        }
        benchmark::DoNotOptimize(somme);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_Polygon2dNearestSegmentPlainLoop)->Unit(benchmark::kMillisecond);

void BM_Polygon2dPointaPos(benchmark::State& state) {
    t_polygone_2d p;
    remplir(p);
    for (auto _ : state) {
        float somme = 0;
        // Positions run from 0 to 0.995 in steps of 1/200.
        for (int i = 0; i < kQueries; ++i) somme += p.PointaPos(static_cast<float>(i) / kQueries, true)[1];
        benchmark::DoNotOptimize(somme);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_Polygon2dPointaPos)->Unit(benchmark::kMillisecond);

// Peer: the same walk along the chord as a bare loop.
void BM_Polygon2dPointaPosPlainLoop(benchmark::State& state) {
    t_polygone_2d p;
    remplir(p);
    const std::vector<t_vect2>& pts = p.points();
    for (auto _ : state) {
        float somme = 0;
        // The chord runs from the first point to the last. A query at fraction f lies at distance
        // f * L along the chord's unit vector (ux, uy).
        const double ux0 = pts.back()[0] - pts[0][0], uy0 = pts.back()[1] - pts[0][1];
        const double L = std::sqrt(ux0 * ux0 + uy0 * uy0), ux = ux0 / L, uy = uy0 / L;
        for (int i = 0; i < kQueries; ++i) {
            const double q = static_cast<double>(i) / kQueries * L;
            double prec = 0;
            std::size_t k = 1;
            double a = (pts[1][0] - pts[0][0]) * ux + (pts[1][1] - pts[0][1]) * uy;
            // Walks forward until point k projects beyond q, keeping the previous projection in
            // prec, or stops at the last point. At fraction 0, q = 0 and point 1 already projects
            // past it, so k stays 1 and t = 0.
            while (!(a > q) && k + 1 < pts.size()) {
                prec = a;
                ++k;
                a = (pts[k][0] - pts[0][0]) * ux + (pts[k][1] - pts[0][1]) * uy;
            }
            // t is where q falls between the projections of points k - 1 and k. The returned y is
            // interpolated linearly with that t.
            const double t = (q - prec) / (a - prec);
            somme += static_cast<float>(pts[k - 1][1] + t * (pts[k][1] - pts[k - 1][1]));
        }
        benchmark::DoNotOptimize(somme);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_Polygon2dPointaPosPlainLoop)->Unit(benchmark::kMillisecond);

// Point at a fraction of the developed length, with the table (cache hit)
// and without it (every segment measured again).
void BM_Polygon2dPointaRel(benchmark::State& state) {
    t_polygone_2d p;
    remplir(p);
    const bool table = state.range(0) != 0;
    // The table is built before timing. L is taken once outside the loop, so the loop times only
    // PointaRel.
    if (table) p.CalculerLongueursDevAuxPoints();
    const float L = p.longueur_dev();
    for (auto _ : state) {
        float somme = 0;
        for (int i = 0; i < kQueries; ++i)
            somme += p.PointaRel(static_cast<float>(i) / kQueries, L, false)[1];
        benchmark::DoNotOptimize(somme);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
    state.SetLabel(table ? "developed-length table" : "segments measured");
}
BENCHMARK(BM_Polygon2dPointaRel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Polygon2dDevelopedLength(benchmark::State& state) {
    t_polygone_2d p;
    remplir(p);
    const bool table = state.range(0) != 0;
    // With argument 1 the developed-length table exists before timing; with argument 0 it is never
    // built.
    if (table) p.CalculerLongueursDevAuxPoints();
    for (auto _ : state) benchmark::DoNotOptimize(p.longueur_dev());
    state.SetLabel(table ? "cache hit" : "recomputed");
}
// No unit is set, so results appear in the default unit, nanoseconds.
BENCHMARK(BM_Polygon2dDevelopedLength)->Arg(0)->Arg(1);

}  // namespace
