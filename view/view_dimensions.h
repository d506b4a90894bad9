#pragma once
// Dimension annotations: extension lines, the dimension line offset from the
// measured points, an arrowhead at each end and the text (the measured
// length or a fixed text), drawn on a pass's target; or, for hit testing,
// only the outline of the text.

#include <string>

#include "geometry/polygon_2d.h"
#include "view/drawing_primitives.h"
#include "view/graphic_editor_model.h"

namespace tv {

// World geometry of a dimension: the ends A, B of the dimension line, the
// offset direction n, the text and its angle (degrees, counter-clockwise).
struct DimensionGeometry {
    t_vect2 A{};
    t_vect2 B{};
    t_vect2 n{};
    std::string texte;
    float angleDeg = 0.0f;
};
DimensionGeometry DimensionGeometryOf(const t_GraphicCotation& p_cotation);

// Draws the dimension when p_contour is null; otherwise draws nothing and
// fills p_contour with the five points of its text rectangle (canvas
// pixels).
void DessinerCotation(const GraphicEditorModel& view, const t_GraphicCotation& p_cotation, DrawTarget target,
                      int p_width, int p_height, t_cadrage& p_cadrage, t_polygone_2d* p_contour);
void DessinerCotations(const GraphicEditorModel& view, DrawTarget target, int p_width, int p_height,
                       t_cadrage& p_cadrage);

}  // namespace tv
