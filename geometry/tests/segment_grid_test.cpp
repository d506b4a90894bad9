// The grid of segment frames: past its entry bound it files boxes by blocks
// of cells and still visits what the cells would, in the same order; its
// entries stay within the bound on tangled outlines; and its users (the
// mitred and rounded margins, the union) give the same outlines bit for bit
// with blocks as with plain cells, and finish on tangled outlines that once
// overflowed the grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "geometry/polygon_2d.h"
#include "geometry/segment_grid.h"
#include "testsupport/tangled_outlines.h"
#include "testsupport/wavy_outline.h"

namespace {

using tv::SegmentBox;
using tv::SegmentGrid;
using tv::SegmentGridEntryBound;
using tv::test::DiagonalZigzag;
using tv::test::RandomSquareOutline;
using tv::test::SpikedStar;
using tv::test::WavyOutline;

constexpr std::size_t kPlainCells = std::numeric_limits<std::size_t>::max();  // a bound never reached

std::vector<SegmentBox> SegmentFrames(const t_polygone_2d& p) {
    std::vector<SegmentBox> boxes;
    for (std::int32_t i = 0; i + 1 < p.Count(); ++i) {
        const t_vect2 a = p[i], b = p[i + 1];
        boxes.push_back({std::min<double>(a[0], b[0]), std::min<double>(a[1], b[1]),
                         std::max<double>(a[0], b[0]), std::max<double>(a[1], b[1])});
    }
    return boxes;
}

bool Finite(const SegmentBox& b) {
    return std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) && std::isfinite(b.maxY);
}

bool Meet(const SegmentBox& a, const SegmentBox& b) {
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

// Query boxes over a window of about 1000 units: random ones from a fifth
// of a unit to a fifth of the window a side, some across its edges, one
// beside it, one not finite and the window itself.
std::vector<SegmentBox> Queries(const SegmentBox& window, int count) {
    std::mt19937 generator(5);
    std::vector<SegmentBox> queries;
    const double l = window.maxX - window.minX, h = window.maxY - window.minY;
    for (int k = 0; k < count; ++k) {
        const double side = 0.1 * std::pow(2.0, static_cast<double>(generator() % 11));
        const double x = window.minX - 0.1 * l + 1.2 * l * (generator() % 10000) / 10000.0;
        const double y = window.minY - 0.1 * h + 1.2 * h * (generator() % 10000) / 10000.0;
        queries.push_back({x - side, y - side, x + side, y + side});
    }
    queries.push_back({window.maxX + 1.0, window.minY, window.maxX + 2.0, window.maxY});
    queries.push_back({std::nan(""), 0.0, 1.0, 1.0});
    queries.push_back(window);
    return queries;
}

// Each query's visits, in order.
std::vector<std::vector<std::int32_t>> Visits(SegmentGrid& grid, const std::vector<SegmentBox>& queries) {
    std::vector<std::vector<std::int32_t>> visits;
    for (const SegmentBox& q : queries) {
        visits.emplace_back();
        grid.forEach(q, [&](std::int32_t i) { visits.back().push_back(i); });
    }
    return visits;
}

// Every finite box meeting the part of the query within the window is
// visited, once; no other box than a finite one meeting the window is.
void ExpectCompleteVisits(const std::vector<SegmentBox>& boxes, const SegmentBox& window,
                          const SegmentBox& query, const std::vector<std::int32_t>& visits) {
    const SegmentBox q{std::max(query.minX, window.minX), std::max(query.minY, window.minY),
                       std::min(query.maxX, window.maxX), std::min(query.maxY, window.maxY)};
    std::vector<int> times(boxes.size(), 0);
    for (const std::int32_t i : visits) {
        ASSERT_GE(i, 0);
        ASSERT_LT(static_cast<std::size_t>(i), boxes.size());
        ++times[static_cast<std::size_t>(i)];
    }
    const bool empty = !Finite(q) || q.minX > q.maxX || q.minY > q.maxY;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const bool inside = Finite(boxes[i]) && Meet(boxes[i], window);
        const int expected = inside && !empty && Meet(boxes[i], q) ? 1 : 0;
        // Boxes that only may meet it are visited at most once.
        if (times[i] != expected && (times[i] > 1 || expected == 1 || !inside)) {
            ADD_FAILURE() << "box " << i << " visited " << times[i] << " times";
            return;
        }
    }
}

SegmentBox FrameOf(const std::vector<SegmentBox>& boxes) {
    SegmentBox f{1e300, 1e300, -1e300, -1e300};
    for (const SegmentBox& b : boxes)
        if (Finite(b))
            f = {std::min(f.minX, b.minX), std::min(f.minY, b.minY), std::max(f.maxX, b.maxX),
                 std::max(f.maxY, b.maxY)};
    return f;
}

}  // namespace

TEST(SegmentGrid, BlocksVisitWhatTheCellsVisitInTheSameOrder) {
    struct Case {
        const char* name;
        std::vector<SegmentBox> boxes;
        SegmentBox window;
    };
    std::vector<Case> cases;
    cases.push_back({"random square", SegmentFrames(RandomSquareOutline(3000)), {}});
    cases.push_back({"diagonal zigzag", SegmentFrames(DiagonalZigzag(2000)), {}});
    cases.push_back({"wavy outline", SegmentFrames(WavyOutline(3000, 2.0)), {}});
    // Frames that are not finite, and a window that leaves some frames out.
    std::vector<SegmentBox> mixed = SegmentFrames(RandomSquareOutline(1500, 3));
    for (std::size_t i = 0; i < mixed.size(); i += 97) mixed[i].maxX = std::nan("");
    for (std::size_t i = 50; i < mixed.size(); i += 101) mixed[i].minY = -HUGE_VAL;
    cases.push_back({"frames not finite, window inside", mixed, {200.0, 300.0, 800.0, 700.0}});
    for (Case& c : cases)
        if (c.window.maxX == 0.0) c.window = FrameOf(c.boxes);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SegmentBox> queries = Queries(c.window, 200);
        std::size_t cellEntries = 0;
        std::vector<std::vector<std::int32_t>> expected;
        {
            SegmentGrid grid(c.boxes, c.window, 1.0, kPlainCells);
            ASSERT_EQ(grid.blockSide(), 1);
            cellEntries = grid.entryCount();
            expected = Visits(grid, queries);
            // Twice: the marks of a query do not hide a box from the next.
            EXPECT_EQ(Visits(grid, queries), expected);
        }
        for (std::size_t q = 0; q < queries.size(); ++q)
            ExpectCompleteVisits(c.boxes, c.window, queries[q], expected[q]);
        // Down to one block holding every box in the window.
        for (const std::size_t b : {cellEntries / 3, c.boxes.size() + 1, std::size_t{1}}) {
            SCOPED_TRACE(b);
            SegmentGrid grid(c.boxes, c.window, 1.0, b);
            EXPECT_GT(grid.blockSide(), 1);
            EXPECT_LE(grid.entryCount(), std::max(b, c.boxes.size()));
            EXPECT_EQ(Visits(grid, queries), expected);
        }
    }
}

// A bound set for a thread reaches the grids built on it, unless a grid is
// given its own, and leaves those of other threads alone.
TEST(SegmentGrid, EntryBoundSetForAThreadStaysOnIt) {
    std::vector<SegmentBox> boxes;  // a row of small boxes: plain cells under the production bound
    for (int i = 0; i < 100; ++i) boxes.push_back({i * 1.0, 0.0, i + 0.5, 0.5});
    const SegmentBox window = FrameOf(boxes);
    ASSERT_EQ(SegmentGrid(boxes, window).blockSide(), 1);
    const SegmentGridEntryBound bound(1);
    EXPECT_GT(SegmentGrid(boxes, window).blockSide(), 1);
    EXPECT_EQ(SegmentGrid(boxes, window, 1.0, kPlainCells).blockSide(), 1);
    std::int32_t otherThread = 0;
    std::thread([&] { otherThread = SegmentGrid(boxes, window).blockSide(); }).join();
    EXPECT_EQ(otherThread, 1);
}

TEST(SegmentGrid, TangledOutlineOf200kPointsStaysWithinTheEntryBound) {
    // Plain cells would take about 4.4 billion entries here.
    const std::vector<SegmentBox> boxes = SegmentFrames(RandomSquareOutline(200000));
    const SegmentBox window = FrameOf(boxes);
    SegmentGrid grid(boxes, window);
    EXPECT_GT(grid.blockSide(), 1);
    EXPECT_LE(grid.entryCount(), SegmentGrid::EntryBound(boxes.size()));
    const std::vector<SegmentBox> queries = Queries(window, 12);
    const std::vector<std::vector<std::int32_t>> visits = Visits(grid, queries);
    for (std::size_t q = 0; q < queries.size(); ++q)
        ExpectCompleteVisits(boxes, window, queries[q], visits[q]);
}

namespace {

// The exact bits of an outline (a missing one is empty).
std::vector<std::uint32_t> Bits(const std::unique_ptr<t_polygone_2d>& p) {
    std::vector<std::uint32_t> bits;
    if (!p) return bits;
    bits.push_back(static_cast<std::uint32_t>(p->Count()) + 1);
    for (std::int32_t i = 0; i < p->Count(); ++i) {
        bits.push_back(std::bit_cast<std::uint32_t>((*p)[i][0]));
        bits.push_back(std::bit_cast<std::uint32_t>((*p)[i][1]));
    }
    return bits;
}

t_polygone_2d Square(float x0, float y0, float side) {
    t_polygone_2d p;
    for (const t_vect2& v : {t_vect2{x0, y0}, t_vect2{x0 + side, y0}, t_vect2{x0 + side, y0 + side},
                             t_vect2{x0, y0 + side}, t_vect2{x0, y0}})
        p.Ajouter(v);
    return p;
}

struct Use {
    const char* name;
    std::function<std::unique_ptr<t_polygone_2d>(const t_polygone_2d&, const t_polygone_2d&)> f;
};

// The grid's users: the mitred margin outside and inside, the rounded one,
// and the union of the outline with a second one (over whose segments the
// union lays its grid) both ways round.
std::vector<Use> Users() {
    return {
        {"mitred outside", [](const t_polygone_2d& a,
                              const t_polygone_2d&) { return a.get_polygone_marge(5.0f, false, true); }},
        {"mitred inside",
         [](const t_polygone_2d& a, const t_polygone_2d&) { return a.get_polygone_marge(5.0f, true, true); }},
        {"rounded",
         [](const t_polygone_2d& a, const t_polygone_2d&) {
             return a.get_polygone_marge2(5.0f, false, true, false, false, 0, 0, 0.5f, 0.1f);
         }},
        {"union", [](const t_polygone_2d& a, const t_polygone_2d& b) { return a.sommePoly(b); }},
        {"union reversed", [](const t_polygone_2d& a, const t_polygone_2d& b) { return b.sommePoly(a); }},
    };
}

}  // namespace

TEST(SegmentGridUsers, SameOutlinesWithBlocksAsWithCells) {
    struct Case {
        const char* name;
        t_polygone_2d a, b;
    };
    const std::vector<Case> cases = {
        {"random square and a square", RandomSquareOutline(1000), Square(250.0f, 250.0f, 600.0f)},
        {"two random squares", RandomSquareOutline(400), RandomSquareOutline(300, 4)},
        {"zigzag and a square", DiagonalZigzag(1200), Square(400.0f, -100.0f, 300.0f)},
        {"spiked star and a wavy outline", SpikedStar(1500), WavyOutline(1500, 2.0, 300.0)},
        {"two wavy outlines", WavyOutline(1500, 2.0, 0.0, 15.0), WavyOutline(1000, 2.0, 600.0)},
    };
    for (const Case& c : cases)
        for (const Use& u : Users()) {
            SCOPED_TRACE(std::string(c.name) + ", " + u.name);
            std::vector<std::uint32_t> withCells;
            {
                const SegmentGridEntryBound bound(kPlainCells);
                withCells = Bits(u.f(c.a, c.b));
            }
            for (const std::size_t b : {std::size_t{2000}, std::size_t{1}}) {
                const SegmentGridEntryBound bound(b);
                EXPECT_EQ(Bits(u.f(c.a, c.b)), withCells) << "entry bound " << b;
            }
        }
}

namespace {

// The random square with a lead-in in the clear beside it: the start search
// of a margin refuses the first edge (a short one, far left of the square)
// only through a segment half the ring away, then lays its grid over the
// whole tangle and starts on the next edge. The other segments of the
// lead-in keep more than the margin of 5 from the first two edges' disks.
t_polygone_2d RandomSquareWithLeadIn(int n) {
    const t_polygone_2d square = RandomSquareOutline(n);
    t_polygone_2d p;
    for (const t_vect2& v :
         {t_vect2{-500, 0}, t_vect2{-500, 10}, t_vect2{-500, 20}, t_vect2{-500, 2000}, t_vect2{1500, 2000}})
        p.Ajouter(v);
    for (int i = 0; i < n; ++i) {
        if (i == n / 2)
            for (const t_vect2& v :
                 {t_vect2{-600, -1000}, t_vect2{-600, 5}, t_vect2{-400, 5}, t_vect2{-400, -1000}})
                p.Ajouter(v);
        p.Ajouter(square[i]);
    }
    p.Ajouter({1500, -1000});
    p.Ajouter({-1000, -500});
    p.Ajouter(p[0]);
    return p;
}

}  // namespace

// The faults these catch are the grid's: its entry count wrapped (a heap
// overflow under the sanitizers) or its memory ran out.
TEST(SegmentGridUsers, UnionsRunToTheEndOverTangles) {
    // Plain cells would take 4.4 billion entries over the random square
    // (their count wrapped past 2^32) and 64 million over the zigzag.
    const t_polygone_2d square = Square(250.0f, 250.0f, 600.0f);
    for (const t_polygone_2d& tangle : {RandomSquareOutline(200000), DiagonalZigzag(8000)})
        for (const Use& u : Users())
            if (std::string(u.name).rfind("union", 0) == 0) {
                SCOPED_TRACE(std::string(u.name) + ", " + std::to_string(tangle.Count()) + " points");
                u.f(tangle, square);
            }
}

TEST(SegmentGridUsers, MarginsOfATangleOf200kPoints) {
    // Plain cells would take 600 million entries (2.4 GB). A margin of the
    // bare random square is not run here: its start search refuses edge
    // after edge, each through a query meeting a ninth of the segments,
    // minutes under the sanitizers.
    const t_polygone_2d leadIn = RandomSquareWithLeadIn(200000);
    for (const Use& u : Users())
        if (std::string(u.name).rfind("union", 0) != 0) {
            SCOPED_TRACE(u.name);
            const std::unique_ptr<t_polygone_2d> r = u.f(leadIn, leadIn);
            ASSERT_NE(r, nullptr);
            EXPECT_GE(r->Count(), 4);
        }
}
