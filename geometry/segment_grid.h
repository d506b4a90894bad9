#pragma once
// SegmentGrid: a uniform grid over the bounding boxes of a set of segments,
// to find the segments whose boxes may meet a query box without testing
// every pair. Boxes with a coordinate that is not finite are left out.

#include <cstdint>
#include <vector>

namespace tv {

struct SegmentBox {
    double minX, minY, maxX, maxY;
};

class SegmentGrid {
public:
    // Builds the grid over the given boxes, restricted to the window
    // (boxes outside it are left out); about `cellsPerBox` cells per box.
    SegmentGrid(const std::vector<SegmentBox>& boxes, const SegmentBox& window, double cellsPerBox = 1.0);

    // Calls visit(i) once for every box i stored in the cells the query box
    // covers (a superset of the boxes that meet it), in increasing order of i
    // within each cell; a box met in several cells is visited once.
    template <class Visit>
    void pourChaque(const SegmentBox& query, Visit&& visit) {
        std::int32_t x0, y0, x1, y1;
        if (!cellules(query, x0, y0, x1, y1)) return;
        ++f_passage;
        for (std::int32_t y = y0; y <= y1; ++y)
            for (std::int32_t x = x0; x <= x1; ++x) {
                const std::size_t c = static_cast<std::size_t>(y) * static_cast<std::size_t>(f_nx) +
                                      static_cast<std::size_t>(x);
                for (std::uint32_t k = f_debut[c]; k < f_debut[c + 1]; ++k) {
                    const std::int32_t i = f_entrees[k];
                    if (f_vu[static_cast<std::size_t>(i)] == f_passage) continue;
                    f_vu[static_cast<std::size_t>(i)] = f_passage;
                    visit(i);
                }
            }
    }

private:
    // The cell range the box covers, clipped to the grid; false when it
    // misses the grid or is not finite.
    bool cellules(const SegmentBox& b, std::int32_t& x0, std::int32_t& y0, std::int32_t& x1,
                  std::int32_t& y1) const;

    SegmentBox f_fenetre{};
    std::int32_t f_nx = 0, f_ny = 0;
    double f_invW = 0.0, f_invH = 0.0;
    std::vector<std::uint32_t> f_debut;   // start of each cell's entries (one more than cells)
    std::vector<std::int32_t> f_entrees;  // box indices, cell after cell
    std::vector<std::uint32_t> f_vu;      // last query that visited each box
    std::uint32_t f_passage = 0;
};

}  // namespace tv
