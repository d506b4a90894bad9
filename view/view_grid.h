#pragma once
// The grid layer of the view: Cartesian grid lines at a round step with
// graduation labels, axes, border and inner frame; or the polar grid (rays
// every 10 degrees with angle labels, circles of round radii with labels).

#include <string>

#include "view/drawing_primitives.h"
#include "view/graphic_editor_model.h"

namespace tv {

// Grid colour, $FFF0F0 (red 240, green 240, blue 255).
inline constexpr TColor kGridColour = 0xFFF0F0;

// Decimals of the labels of a span: 0 above 10, 1 above 1, 2 above 0.1, else 3.
int GridDecimals(double span);
// Round step of about a tenth of |span|: mantissa 0.5, 1, 2 or 5 (polar: 1
// or 5) times a power of ten.
double GridStep(double span, bool polaire);
// A graduation label: fixed-point with d decimals ("." separator),
// right-aligned on at least 3 characters, followed by the unit.
std::string TickText(double value, int decimals, const std::string& unit);

void DessinerGrilleCartesienne(const GraphicEditorModel& view, DrawTarget target, int p_width, int p_height,
                               t_cadrage& p_cadrage);
void DessinerGrillePolaire(const GraphicEditorModel& view, DrawTarget target, int p_width, int p_height,
                           t_cadrage& p_cadrage);

}  // namespace tv
