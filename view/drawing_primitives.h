#pragma once
// The small drawing primitives every layer of the view uses, on whichever
// target a pass draws: a vector canvas (metafile) or a raster bitmap.

#include "view/canvas_target.h"
#include "view/graphic_enums.h"
#include "view/raster_target.h"

namespace tv {

// Exactly one of the two is set during a pass.
struct DrawTarget {
    CanvasTarget* canvas = nullptr;
    RasterTarget* bitmap = nullptr;
};

// Move-to and line-to in canvas pixels. On a bitmap, by precedence: the
// pattern flag gives a stippled line, else the antialias flag an antialiased
// line, else an integer line; all in the bitmap's pen colour and clipped.
void DeplacerVers(DrawTarget target, double x, double y, bool p_antialias, bool p_pattern);
void LigneVers(DrawTarget target, double x, double y, bool p_antialias, bool p_pattern);
// A circle as 251 points joined by lines.
void DessinerCercle(DrawTarget target, double cx, double cy, double r, bool p_antialias, bool p_pattern);
// One point symbol of size s (pixels) at (x, y); colours are Color32, the
// fill drawn with alpha p_alpha (0..255) on a bitmap.
void DessinerPoint(DrawTarget target, double x, double y, double s, t_FormePoint p_forme, Color32 p_outline,
                   Color32 p_fill, int p_alpha);

}  // namespace tv
