#pragma once
// The outline the geometry benchmarks work on, and its copy for Clipper.

#include <cmath>
#include <cstdint>

#include "geometry/polygon_2d.h"
#include "testsupport/wavy_outline.h"

#ifdef TV_HAVE_CLIPPER
#include <clipper.hpp>
#endif

namespace tv::bench {

using tv::test::WavyOutline;

#ifdef TV_HAVE_CLIPPER
// The closed outline as a Clipper path in thousandths of a unit, without the
// copy of its first point at the end.
inline ClipperLib::Path ClipperPath(const t_polygone_2d& p_outline) {
    ClipperLib::Path c;
    for (std::int32_t i = 0; i + 1 < p_outline.Count(); ++i)
        c.emplace_back(static_cast<ClipperLib::cInt>(std::llround(p_outline[i][0] * 1000.0)),
                       static_cast<ClipperLib::cInt>(std::llround(p_outline[i][1] * 1000.0)));
    return c;
}
#endif

}  // namespace tv::bench
