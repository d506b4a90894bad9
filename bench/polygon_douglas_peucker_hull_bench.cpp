// Douglas-Peucker reduction and convex hull of 1e6-point planar inputs, set
// beside Boost.Geometry's simplify and convex_hull on the same points when
// its headers are installed (Debian libboost-dev). The ratio is ours / Boost.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "geometry/polygon_2d.h"

#if __has_include(<boost/geometry.hpp>)
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_point.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
// Defined only when the Boost.Geometry header is found, so the two Boost benchmarks below are
// built and registered only on such systems.
#define TV_HAVE_BOOST_GEOMETRY 1
#endif

namespace {

constexpr int kPoints = 1000000;
// One tolerance shared by our reduction and by Boost's simplify, so both reduce the same walk with
// the same distance.
constexpr float kThreshold = 5.0f;

// A random walk drifting along x: a noisy polyline for the reduction.
std::vector<t_vect2> Walk() {
    // The fixed seed gives every run, and both reductions, the identical walk. Each step moves x
    // by 1 plus normal noise of deviation 0.2, and moves y by a unit normal step. The point is
    // stored before it moves, so the walk starts at (0, 0).
    std::mt19937 rng(12345);
    std::normal_distribution<float> step(0.0f, 1.0f);
    std::vector<t_vect2> pts;
    pts.reserve(kPoints);
    t_vect2 p{0, 0};
    for (int i = 0; i < kPoints; ++i) {
        pts.push_back(p);
        p = {p[0] + 1.0f + 0.2f * step(rng), p[1] + step(rng)};
    }
    return pts;
}

// Points spread over a disk-like blob: the hull input.
std::vector<t_vect2> Cloud() {
    // Each coordinate is an independent normal draw of deviation 300, so about two thirds of the
    // values on each axis lie within ±300 of the origin.
    std::mt19937 rng(7);
    std::normal_distribution<float> c(0.0f, 300.0f);
    std::vector<t_vect2> pts;
    pts.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) pts.push_back({c(rng), c(rng)});
    return pts;
}

t_polygone_2d ToPolygon(const std::vector<t_vect2>& pts) {
    t_polygone_2d p;
    p.reserver(std::int32_t(pts.size()));
    for (const t_vect2& v : pts) p.Ajouter(v);
    return p;
}

void BM_DouglasPeucker1e6(benchmark::State& state) {
    // The source is built once, outside the loop. dest is new in each iteration, so its growth is
    // timed and no result carries over between iterations.
    const t_polygone_2d src = ToPolygon(Walk());
    int kept = 0;
    for (auto _ : state) {
        t_polygone_2d dest;
        kept = src.simplifier_douglas_peucker(dest, false, nullptr, nullptr, 0, kThreshold);
        benchmark::DoNotOptimize(kept);
    }
    // Taken from the last iteration. Every iteration reduces the same source, so any iteration
    // would give the same count.
    state.counters["kept"] = kept;
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_DouglasPeucker1e6)->Unit(benchmark::kMillisecond);

void BM_ConvexHull1e6(benchmark::State& state) {
    const std::vector<t_vect2> pts = Cloud();
    int vertices = 0;
    for (auto _ : state) {
        state.PauseTiming();
        t_polygone_2d p = ToPolygon(pts);  // the hull reorders its source
        state.ResumeTiming();
        vertices = p.enveloppeGraham()->Count();
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["vertices"] = vertices;
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_ConvexHull1e6)->Unit(benchmark::kMillisecond);

#ifdef TV_HAVE_BOOST_GEOMETRY
namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;

void BM_BoostSimplify1e6(benchmark::State& state) {
    bg::model::linestring<BPoint> line;
    // Boost points are doubles, converted from the same float walk, and built before the timed
    // loop.
    for (const t_vect2& v : Walk()) line.push_back(BPoint(v[0], v[1]));
    std::size_t kept = 0;
    for (auto _ : state) {
        bg::model::linestring<BPoint> out;
        bg::simplify(line, out, kThreshold);
        kept = out.size();
        benchmark::DoNotOptimize(kept);
    }
    state.counters["kept"] = double(kept);
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_BoostSimplify1e6)->Unit(benchmark::kMillisecond);

void BM_BoostConvexHull1e6(benchmark::State& state) {
    bg::model::multi_point<BPoint> mp;
    for (const t_vect2& v : Cloud()) mp.push_back(BPoint(v[0], v[1]));
    std::size_t vertices = 0;
    for (auto _ : state) {
        bg::model::polygon<BPoint> hull;
        bg::convex_hull(mp, hull);
        // Boost's default polygon is closed, so the outer ring repeats its first point and this
        // count is one more than the number of distinct hull corners.
        vertices = hull.outer().size();
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["vertices"] = double(vertices);
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_BoostConvexHull1e6)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
