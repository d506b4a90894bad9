/*
 * Routes each primitive to whichever of the two targets is set, and does nothing when neither is.
 * Circles and point symbols are built from the move-to and line-to pair. On a bitmap, the round
 * and diamond symbols are filled and edged as 32-bit polygons.
 */
#include "view/drawing_primitives.h"

#include <cmath>
#include <numbers>

#include "view/polygon32.h"
#include "view/raster_colour.h"

namespace tv {

void DeplacerVers(DrawTarget target, double x, double y, bool p_antialias, bool p_pattern) {
    if (target.canvas) {
        target.canvas->MoveTo(x, y);
    } else if (target.bitmap) {
        // The float move keeps the subpixel start that the stippled and antialiased lines draw
        // from.
        if (p_pattern || p_antialias)
            target.bitmap->MoveToF(x, y);
        else
            target.bitmap->MoveTo(x, y);
    }
}

void LigneVers(DrawTarget target, double x, double y, bool p_antialias, bool p_pattern) {
    if (target.canvas) {
        target.canvas->LineTo(x, y);
    } else if (target.bitmap) {
        if (p_pattern)
            target.bitmap->LineToFSP(x, y);
        else if (p_antialias)
            target.bitmap->LineToFS(x, y);
        else
            target.bitmap->LineToS(x, y);
    }
}

void DessinerCercle(DrawTarget target, double cx, double cy, double r, bool p_antialias, bool p_pattern) {
    constexpr int kSegments = 250;
    // i runs to kSegments inclusive, so 251 points are drawn. The last, at angle 2π, lands on the
    // first and closes the circle.
    for (int i = 0; i <= kSegments; ++i) {
        const double a = 2.0 * std::numbers::pi * i / kSegments;
        const double x = cx + r * std::cos(a);
        const double y = cy + r * std::sin(a);
        if (i == 0)
            DeplacerVers(target, x, y, p_antialias, p_pattern);
        else
            LigneVers(target, x, y, p_antialias, p_pattern);
    }
}

void DessinerPoint(DrawTarget target, double x, double y, double s, t_FormePoint p_forme, Color32 p_outline,
                   Color32 p_fill, int p_alpha) {
    // A canvas takes both colours, a bitmap only the outline as its pen colour, because bitmap
    // fills get their colour at the fill call. With no target nothing is drawn.
    if (target.canvas) {
        target.canvas->brush_color = p_fill;
        target.canvas->pen_color = p_outline;
    } else if (target.bitmap) {
        target.bitmap->SetPenColor(p_outline);
    } else {
        return;
    }
    switch (p_forme) {
        case FP_Croix:
            // The cross is drawn with antialiased lines in the outline colour only; the fill and
            // p_alpha play no part.
            DeplacerVers(target, x, y - s, true, false);
            LigneVers(target, x, y + s, true, false);
            DeplacerVers(target, x - s, y, true, false);
            LigneVers(target, x + s, y, true, false);
            break;
        case FP_Rond:
            if (target.canvas) {
                // The plus one offsets Ellipse's exclusive right and bottom: x = 10 and s = 3 give
                // 7 to 14, that is pixels 7 to 13, seven wide.
                target.canvas->Ellipse(
                    static_cast<int>(std::lrint(x - s)), static_cast<int>(std::lrint(y - s)),
                    static_cast<int>(std::lrint(x + s + 1)), static_cast<int>(std::lrint(y + s + 1)));
            } else {
                // A 16-gon from (x, y + s) round through (x - s, y), (x, y - s)
                // and (x + s, y), with the four-digit factors of 22.5 degrees.
                static constexpr double kSin[17] = {0,       -0.3827, -0.7071, -0.9239, -1,     -0.9239,
                                                    -0.7071, -0.3827, 0,       0.3827,  0.7071, 0.9239,
                                                    1,       0.9239,  0.7071,  0.3827,  0};
                static constexpr double kCos[17] = {1,       0.9239,  0.7071, 0.3827,  0,       -0.3827,
                                                    -0.7071, -0.9239, -1,     -0.9239, -0.7071, -0.3827,
                                                    0,       0.3827,  0.7071, 0.9239,  1};
                // Seventeen points, the last equal to the first. The fill takes p_alpha, while the
                // edge is always opaque.
                auto poly = CreerPolygone32();
                poly->Closed = true;
                for (int i = 0; i < 17; ++i) poly->Add(x + kSin[i] * s, y + kCos[i] * s);
                poly->DrawFill(*target.bitmap, WithAlpha(p_fill, p_alpha));
                poly->DrawEdge(*target.bitmap, WithAlpha(p_outline, 255));
            }
            break;
        case FP_Diamond:
            if (target.canvas) {
                // On a canvas the diamond is only outlined, since Polyline never sets a brush.
                target.canvas->Polyline({{x - s, y}, {x, y + s}, {x + s, y}, {x, y - s}, {x - s, y}});
            } else {
                auto poly = CreerPolygone32();
                for (const auto& [px, py] :
                     {std::pair{x - s, y}, {x, y + s}, {x + s, y}, {x, y - s}, {x - s, y}})
                    poly->Add(px, py);
                poly->DrawFill(*target.bitmap, WithAlpha(p_fill, p_alpha));
                poly->DrawEdge(*target.bitmap, WithAlpha(p_outline, 255));
            }
            break;
    }
}

}  // namespace tv
