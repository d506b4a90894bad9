#include "geometry/segment_grid.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

bool finie(const SegmentBox& b) {
    return std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) && std::isfinite(b.maxY);
}

}  // namespace

SegmentGrid::SegmentGrid(const std::vector<SegmentBox>& boxes, const SegmentBox& window, double cellsPerBox)
    : f_fenetre(window), f_vu(boxes.size(), 0) {
    if (!finie(window) || window.maxX < window.minX || window.maxY < window.minY) return;
    const double w = std::max(window.maxX - window.minX, 1e-300);
    const double h = std::max(window.maxY - window.minY, 1e-300);
    // Square cells, about cellsPerBox cells per box, at most 2048 a side.
    const double nbVoulu = std::max(1.0, static_cast<double>(boxes.size()) * cellsPerBox);
    const double cote = std::sqrt(w * h / nbVoulu);
    const auto taille = [](double v) {
        return static_cast<std::int32_t>(std::clamp(std::ceil(v), 1.0, 2048.0));
    };
    f_nx = cote > 0.0 ? taille(w / cote) : 1;
    f_ny = cote > 0.0 ? taille(h / cote) : 1;
    f_invW = f_nx / w;
    f_invH = f_ny / h;

    const std::size_t nbCellules = static_cast<std::size_t>(f_nx) * static_cast<std::size_t>(f_ny);
    f_debut.assign(nbCellules + 1, 0);
    std::int32_t x0, y0, x1, y1;
    for (const SegmentBox& b : boxes) {
        if (!cellules(b, x0, y0, x1, y1)) continue;
        for (std::int32_t y = y0; y <= y1; ++y)
            for (std::int32_t x = x0; x <= x1; ++x)
                ++f_debut[static_cast<std::size_t>(y) * static_cast<std::size_t>(f_nx) +
                          static_cast<std::size_t>(x) + 1];
    }
    for (std::size_t c = 0; c < nbCellules; ++c) f_debut[c + 1] += f_debut[c];
    f_entrees.resize(f_debut[nbCellules]);
    std::vector<std::uint32_t> rempli(f_debut.begin(), f_debut.end() - 1);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (!cellules(boxes[i], x0, y0, x1, y1)) continue;
        for (std::int32_t y = y0; y <= y1; ++y)
            for (std::int32_t x = x0; x <= x1; ++x)
                f_entrees[rempli[static_cast<std::size_t>(y) * static_cast<std::size_t>(f_nx) +
                                 static_cast<std::size_t>(x)]++] = static_cast<std::int32_t>(i);
    }
}

bool SegmentGrid::cellules(const SegmentBox& b, std::int32_t& x0, std::int32_t& y0, std::int32_t& x1,
                           std::int32_t& y1) const {
    if (f_nx == 0 || !finie(b)) return false;
    if (b.maxX < f_fenetre.minX || b.minX > f_fenetre.maxX || b.maxY < f_fenetre.minY ||
        b.minY > f_fenetre.maxY)
        return false;
    const auto cellule = [](double v, double origine, double inv, std::int32_t n) {
        return static_cast<std::int32_t>(std::clamp(std::floor((v - origine) * inv), 0.0, n - 1.0));
    };
    x0 = cellule(b.minX, f_fenetre.minX, f_invW, f_nx);
    x1 = cellule(b.maxX, f_fenetre.minX, f_invW, f_nx);
    y0 = cellule(b.minY, f_fenetre.minY, f_invH, f_ny);
    y1 = cellule(b.maxY, f_fenetre.minY, f_invH, f_ny);
    return true;
}

}  // namespace tv
