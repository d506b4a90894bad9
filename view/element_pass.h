#pragma once
// What the drawing of one element needs from the pass: the target, its size
// and frame, the render rectangle, and point placement (canvas pixels as
// given, or world points, polar ones first turned to x, y, to canvas).
// Internal to the view's rendering.

#include <functional>
#include <memory>

#include "view/drawing_primitives.h"
#include "view/graphic_editor_model.h"
#include "view/polygon32.h"

namespace tv {

struct ElementPass {
    const GraphicEditorModel& view;
    DrawTarget target;
    int width;
    int height;
    t_cadrage& cadrage;
    // The render rectangle with its tolerance.
    t_vect2 clipMin;
    t_vect2 clipMax;

    t_vect2 Place(const t_GraphicElement& e, const t_vect2& p) const;
    t_vect2 ToCanvas(const t_vect2& world) const {
        return view.ReelToCanvasCadrage(world, width, height, cadrage);
    }
    // A symbol of size s at p can show: its box meets the render rectangle.
    bool SymbolVisible(const t_vect2& p, double s) const;
};

// Builds the runs of a polyline on a bitmap: segments are clipped to the
// render rectangle (grown by a margin), consecutive visible segments form
// one polygon, and a segment wholly outside (or with an undefined end)
// closes the run, which is handed to the drawing function.
class RunBuilder {
public:
    RunBuilder(const ElementPass& pass, bool p_antialias, double p_margin,
               std::function<void(Polygon32&)> p_draw);
    ~RunBuilder();
    void Segment(t_vect2 a, t_vect2 b);
    void Close();

private:
    const ElementPass& pass_;
    bool antialias_;
    t_vect2 min_;
    t_vect2 max_;
    std::function<void(Polygon32&)> draw_;
    std::unique_ptr<Polygon32> run_;
};

// Draws a run as the curves and point lists do (alpha, dashes, width and
// contrasting edge of the element), then restores the target's pen colour.
void TracerPolygoneCourant(const ElementPass& pass, const t_GraphicElement& e, Polygon32& run);
// Line width in pixels of an element's runs.
double RunWidth(const ElementPass& pass, const t_GraphicElement& e);

// The parts of one element, in the pass's order.
void DrawBitmapElement(const ElementPass& pass, const t_GraphicElement& e);
void DrawSplineElement(const ElementPass& pass, const t_GraphicElement& e);
void DrawCurveElement(const ElementPass& pass, const t_GraphicElement& e);
void DrawPointList(const ElementPass& pass, const t_GraphicElement& e);
void DrawCentreElement(const ElementPass& pass, const t_GraphicElement& e);
void DrawTitleElement(const ElementPass& pass, const t_GraphicElement& e);

// Sets the pen of a part: CouleurCourbe (and its width on a canvas).
void PartPen(const ElementPass& pass, const t_GraphicElement& e);
// DessinerPoint on the pass's target, skipped when wholly outside.
void DessinerMarqueur(const ElementPass& pass, const t_vect2& p, t_FormePoint forme, Color32 outline,
                      Color32 fill, int alpha, double size);

}  // namespace tv
