#pragma once
// SegmentGrid: a uniform grid over the bounding boxes of a set of segments,
// to find the segments whose boxes may meet a query box without testing
// every pair. Boxes with a coordinate that is not finite are left out.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tv {

struct SegmentBox {
    double minX, minY, maxX, maxY;
};

namespace detail {
// The entry bound of the grids built on this thread; 0: SegmentGrid::EntryBound.
inline thread_local std::size_t segmentGridEntryBound = 0;
}  // namespace detail

class SegmentGrid {
public:
    // Builds the grid over the given boxes (at most INT32_MAX of them),
    // restricted to the window (boxes outside it are left out); about
    // `cellsPerBox` cells per box.
    //
    // A box is entered in every cell its frame covers, so boxes that are
    // long beside the cells (self-crossing outlines, zigzags) would take
    // entries in the square of their number. Past EntryBound entries, the
    // cells are gathered into square blocks, the smallest (2, 4, 8... cells
    // a side, at worst one block over the grid) that keep the entries
    // within the bound, and a query puts the boxes it finds in the order the
    // cells would visit them: the visits are the same, and memory stays
    // linear in the boxes. An `entryBound` of 0 takes the thread's
    // SegmentGridEntryBound when one is set, else EntryBound.
    SegmentGrid(const std::vector<SegmentBox>& boxes, const SegmentBox& window, double cellsPerBox = 1.0,
                std::size_t entryBound = 0);

    // The most entries (box, cell or block) a grid of `boxes` boxes stores.
    static std::size_t EntryBound(std::size_t boxes);

    // Cells a side of the blocks the entries are filed by (1 when every
    // cell keeps its own list), and the (box, block) entries stored.
    std::int32_t blockSide() const { return f_block; }
    std::size_t entryCount() const { return f_entries.size(); }

    // Calls visit(i) once for every box i stored in the cells the query box
    // covers (a superset of the boxes that meet it), in increasing order of i
    // within each cell; a box met in several cells is visited once.
    template <class Visit>
    void forEach(const SegmentBox& query, Visit&& visit) {
        std::int32_t x0, y0, x1, y1;
        if (!cells(query, x0, y0, x1, y1)) return;
        if (f_block > 1) {
            for (const std::int32_t i : boxesMetByBlocks(x0, y0, x1, y1)) visit(i);
            return;
        }
        if (++f_query == 0) clearMarks();
        for (std::int32_t y = y0; y <= y1; ++y)
            for (std::int32_t x = x0; x <= x1; ++x) {
                const std::size_t c = static_cast<std::size_t>(y) * static_cast<std::size_t>(f_nx) +
                                      static_cast<std::size_t>(x);
                for (std::size_t k = f_start[c]; k < f_start[c + 1]; ++k) {
                    const std::int32_t i = f_entries[k];
                    if (f_visitedBy[static_cast<std::size_t>(i)] == f_query) continue;
                    f_visitedBy[static_cast<std::size_t>(i)] = f_query;
                    visit(i);
                }
            }
    }

private:
    struct CellRange {
        std::int32_t x0, y0, x1, y1;
    };

    // The cell range the box covers, clipped to the grid; false when it
    // misses the grid or is not finite.
    bool cells(const SegmentBox& b, std::int32_t& x0, std::int32_t& y0, std::int32_t& x1,
               std::int32_t& y1) const;
    // After 2^32 queries the marks start again from a clean slate.
    void clearMarks();
    // Files each box in every block of `block` cells a side that its cells meet.
    void fileBoxes(const std::vector<CellRange>& ranges, std::int32_t block);
    // The boxes whose cells meet the query's cells, in the order of the
    // visits the cells would make.
    const std::vector<std::int32_t>& boxesMetByBlocks(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                                      std::int32_t y1);

    SegmentBox f_window{};
    std::int32_t f_nx = 0, f_ny = 0;
    double f_invW = 0.0, f_invH = 0.0;
    std::int32_t f_block = 1;                // cells a side of a block
    std::int32_t f_blocksPerRow = 0;         // blocks in a row
    std::vector<std::size_t> f_start;        // start of each block's entries (one more than blocks)
    std::vector<std::int32_t> f_entries;     // box indices, block after block
    std::vector<CellRange> f_ranges;         // each box's cells, when blocks are wider than a cell
    std::vector<std::uint32_t> f_visitedBy;  // last query that visited each box, when blocks are cells
    std::uint32_t f_query = 0;               // number of the current query, when blocks are cells
    // Work lists of a query by blocks: the boxes found with their cells,
    // the count of boxes by cell, the boxes in the order of the visits.
    std::vector<std::uint64_t> f_keys;
    std::vector<std::size_t> f_counts;
    std::vector<std::int32_t> f_found;
};

// Sets the entry bound of the grids built on the calling thread while it
// lives, down to those its callees build (tests run the grid's users, whose
// signatures carry no grid settings, with coarse blocks and with plain
// cells). Grids on other threads and grids built before keep theirs.
class SegmentGridEntryBound {
public:
    explicit SegmentGridEntryBound(std::size_t bound) : was_(detail::segmentGridEntryBound) {
        detail::segmentGridEntryBound = bound;
    }
    ~SegmentGridEntryBound() { detail::segmentGridEntryBound = was_; }
    SegmentGridEntryBound(const SegmentGridEntryBound&) = delete;
    SegmentGridEntryBound& operator=(const SegmentGridEntryBound&) = delete;

private:
    std::size_t was_;
};

}  // namespace tv
