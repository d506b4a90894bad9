#include "geometry/segment_grid.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

bool finite(const SegmentBox& b) {
    return std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) && std::isfinite(b.maxY);
}

// Entries a box may take on average before cells are gathered into blocks,
// and the entries every grid may take whatever its number of boxes.
constexpr std::size_t kEntriesPerBox = 16;
constexpr std::size_t kLeastEntryBound = std::size_t{1} << 16;

}  // namespace

std::size_t SegmentGrid::EntryBound(std::size_t boxes) {
    return std::max(kEntriesPerBox * boxes, kLeastEntryBound);
}

SegmentGrid::SegmentGrid(const std::vector<SegmentBox>& boxes, const SegmentBox& window, double cellsPerBox,
                         std::size_t entryBound)
    : f_window(window) {
    if (!finite(window) || window.maxX < window.minX || window.maxY < window.minY) return;
    const double w = std::max(window.maxX - window.minX, 1e-300);
    const double h = std::max(window.maxY - window.minY, 1e-300);
    // Square cells, about cellsPerBox cells per box, at most 2048 a side.
    const double wantedCount = std::max(1.0, static_cast<double>(boxes.size()) * cellsPerBox);
    const double side = std::sqrt(w * h / wantedCount);
    // (A window too wide for a double gives inf / inf: one cell.)
    const auto span = [](double v) {
        return v > 1.0 ? static_cast<std::int32_t>(std::min(std::ceil(v), 2048.0)) : 1;
    };
    f_nx = side > 0.0 ? span(w / side) : 1;
    f_ny = side > 0.0 ? span(h / side) : 1;
    f_invW = f_nx / w;
    f_invH = f_ny / h;

    // Boxes left out keep an empty range (x1 < x0).
    std::vector<CellRange> ranges(boxes.size(), CellRange{0, 0, -1, -1});
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        CellRange& r = ranges[i];
        if (!cells(boxes[i], r.x0, r.y0, r.x1, r.y1)) r = CellRange{0, 0, -1, -1};
    }
    // Blocks of 1, 2, 4... cells a side, up to one block over the grid.
    const std::size_t bound = entryBound != 0                      ? entryBound
                              : detail::segmentGridEntryBound != 0 ? detail::segmentGridEntryBound
                                                                   : EntryBound(boxes.size());
    std::int32_t block = 1;
    for (; block < std::max(f_nx, f_ny); block *= 2) {
        std::uint64_t entries = 0;  // at most 2^31 boxes of 2^22 cells each
        for (const CellRange& r : ranges)
            if (r.x0 <= r.x1)
                entries += static_cast<std::uint64_t>(r.x1 / block - r.x0 / block + 1) *
                           static_cast<std::uint64_t>(r.y1 / block - r.y0 / block + 1);
        if (entries <= bound) break;
    }
    fileBoxes(ranges, block);
    if (block == 1)
        f_visitedBy.assign(boxes.size(), 0);
    else
        f_ranges = std::move(ranges);
}

void SegmentGrid::fileBoxes(const std::vector<CellRange>& ranges, std::int32_t block) {
    f_block = block;
    f_blocksPerRow = (f_nx + block - 1) / block;
    const std::int32_t blockRows = (f_ny + block - 1) / block;
    const std::size_t blockCount =
        static_cast<std::size_t>(f_blocksPerRow) * static_cast<std::size_t>(blockRows);
    // Calls put(b) for every block b that box i's cells meet.
    const auto forEachBlock = [&](std::size_t i, auto&& put) {
        const CellRange& r = ranges[i];
        if (r.x1 < r.x0) return;
        for (std::int32_t y = r.y0 / block; y <= r.y1 / block; ++y)
            for (std::int32_t x = r.x0 / block; x <= r.x1 / block; ++x)
                put(static_cast<std::size_t>(y) * static_cast<std::size_t>(f_blocksPerRow) +
                    static_cast<std::size_t>(x));
    };
    f_start.assign(blockCount + 1, 0);
    for (std::size_t i = 0; i < ranges.size(); ++i) forEachBlock(i, [&](std::size_t b) { ++f_start[b + 1]; });
    for (std::size_t b = 0; b < blockCount; ++b) f_start[b + 1] += f_start[b];
    f_entries.resize(f_start[blockCount]);
    std::vector<std::size_t> next(f_start.begin(), f_start.end() - 1);
    for (std::size_t i = 0; i < ranges.size(); ++i)
        forEachBlock(i, [&](std::size_t b) { f_entries[next[b]++] = static_cast<std::int32_t>(i); });
}

void SegmentGrid::clearMarks() {
    std::fill(f_visitedBy.begin(), f_visitedBy.end(), 0u);
    f_query = 1;
}

const std::vector<std::int32_t>& SegmentGrid::boxesMetByBlocks(std::int32_t x0, std::int32_t y0,
                                                               std::int32_t x1, std::int32_t y1) {
    // Walking the query's cells row after row, a box is first met in the
    // first cell of the rectangle its cells share with the query's. It is
    // taken in the block holding that cell, where the boxes are listed in
    // increasing order: ordering the boxes found by that cell alone, keeping
    // the order in which they were found, gives the order of the visits.
    const auto width = static_cast<std::uint64_t>(x1 - x0 + 1);
    const std::uint64_t cellCount = width * static_cast<std::uint64_t>(y1 - y0 + 1);
    f_keys.clear();  // cell among the query's, then box index
    for (std::int32_t by = y0 / f_block; by <= y1 / f_block; ++by)
        for (std::int32_t bx = x0 / f_block; bx <= x1 / f_block; ++bx) {
            const std::size_t b = static_cast<std::size_t>(by) * static_cast<std::size_t>(f_blocksPerRow) +
                                  static_cast<std::size_t>(bx);
            // A box and the query both meeting the block, their first common
            // cell is in it unless it lies left of or above the block.
            const std::int32_t left = bx * f_block, top = by * f_block;
            for (std::size_t k = f_start[b]; k < f_start[b + 1]; ++k) {
                const std::int32_t i = f_entries[k];
                const CellRange& r = f_ranges[static_cast<std::size_t>(i)];
                if (r.x1 < x0 || r.x0 > x1 || r.y1 < y0 || r.y0 > y1) continue;
                const std::int32_t cx = std::max<std::int32_t>(x0, r.x0),
                                   cy = std::max<std::int32_t>(y0, r.y0);
                if (cx < left || cy < top) continue;
                const std::uint64_t c =
                    static_cast<std::uint64_t>(cy - y0) * width + static_cast<std::uint64_t>(cx - x0);
                f_keys.push_back(c << 32 | static_cast<std::uint32_t>(i));
            }
        }
    f_found.resize(f_keys.size());
    if (cellCount <= 4 * f_keys.size()) {
        // Counting by cell, in the order found.
        f_counts.assign(static_cast<std::size_t>(cellCount) + 1, 0);
        for (const std::uint64_t key : f_keys) ++f_counts[static_cast<std::size_t>(key >> 32) + 1];
        for (std::size_t c = 1; c < f_counts.size(); ++c) f_counts[c] += f_counts[c - 1];
        for (const std::uint64_t key : f_keys)
            f_found[f_counts[static_cast<std::size_t>(key >> 32)]++] =
                static_cast<std::int32_t>(key & 0xffffffffu);
    } else {
        std::sort(f_keys.begin(), f_keys.end());
        for (std::size_t k = 0; k < f_keys.size(); ++k)
            f_found[k] = static_cast<std::int32_t>(f_keys[k] & 0xffffffffu);
    }
    return f_found;
}

bool SegmentGrid::cells(const SegmentBox& b, std::int32_t& x0, std::int32_t& y0, std::int32_t& x1,
                        std::int32_t& y1) const {
    if (f_nx == 0 || !finite(b)) return false;
    if (b.maxX < f_window.minX || b.minX > f_window.maxX || b.maxY < f_window.minY || b.minY > f_window.maxY)
        return false;
    const auto cell = [](double v, double origin, double inv, std::int32_t n) {
        return static_cast<std::int32_t>(std::clamp(std::floor((v - origin) * inv), 0.0, n - 1.0));
    };
    x0 = cell(b.minX, f_window.minX, f_invW, f_nx);
    x1 = cell(b.maxX, f_window.minX, f_invW, f_nx);
    y0 = cell(b.minY, f_window.minY, f_invH, f_ny);
    y1 = cell(b.maxY, f_window.minY, f_invH, f_ny);
    return true;
}

}  // namespace tv
