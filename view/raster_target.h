#pragma once
// The raster layer of the picture view: drawing on a Bitmap32 through a
// QPainter that works on the bitmap's own pixels (no copy).
//
// Pixel rule, followed by every primitive of the view and by the placement
// of pictures: pixel (i, j) covers the square [i, i+1) x [j, j+1) and its
// centre is (i + 0.5, j + 0.5) (QPainter's own rule). A picture drawn through
// an affine map covers [0, W) x [0, H) in its own pixel space.
//
// Compositing: the target is treated as opaque whatever its alpha, and every
// pixel keeps the alpha it had (a picture cleared to "white of zero alpha"
// and drawn on comes out as drawn over white). The target keeps the state
// that the view sets and reads later: pen colour, stipple pattern, stipple
// step and position, and the font (name, size, style, colour).
//
// Coordinates that are NaN, infinite or huge never reach an integer
// conversion: lines are clipped in floating point first, and a contour with a
// non-finite point is not drawn.

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QTransform>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap32.h"

namespace tv {

// Font styles as a set of bits, in the order of the system's font style set.
enum FontStyleBits : std::uint8_t {
    kFontBold = 1,
    kFontItalic = 2,
    kFontUnderline = 4,
    kFontStrikeOut = 8,
};

// The font a target draws and measures text with.
struct RasterFont {
    std::string name = "MS Sans Serif";
    int size = 8;  // points at 96 pixels per inch; a negative size is a pixel height
    std::uint8_t style = 0;
    Color32 color = 0xFF000000u;
};

// A QFont for the given font: "MS Sans Serif", "Verdana" and the other
// desktop fonts of the system map to the installed DejaVu Sans.
QFont MakeQFont(const RasterFont& font);
// True when text can be measured and drawn (a QGuiApplication exists).
bool TextEngineAvailable();

// QImage wrapping a Bitmap32's pixels for reading, without a copy: RGB32 when
// every pixel is opaque (the fast path of QPainter), ARGB32 otherwise.
QImage WrapForReading(const Bitmap32& bitmap, bool opaque);
bool IsOpaque(const Bitmap32& bitmap);

class RasterTarget {
public:
    // p_keepAlpha False states that every pixel is opaque (the caller has
    // just cleared the bitmap with an opaque colour), which spares the alpha
    // bookkeeping.
    explicit RasterTarget(Bitmap32& bitmap, bool p_keepAlpha = true);
    ~RasterTarget();
    RasterTarget(const RasterTarget&) = delete;
    RasterTarget& operator=(const RasterTarget&) = delete;

    Bitmap32& Bitmap() { return bitmap_; }
    int Width() const { return bitmap_.Width(); }
    int Height() const { return bitmap_.Height(); }
    QPainter& Painter() { return painter_; }

    // State kept on the target.
    Color32 PenColor() const { return pen_color_; }
    void SetPenColor(Color32 color) { pen_color_ = color; }
    // A new pattern restarts it at its first entry.
    void SetStipple(std::vector<Color32> pattern);
    const std::vector<Color32>& Stipple() const { return stipple_; }
    float StippleStep() const { return stipple_step_; }
    void SetStippleStep(float step) { stipple_step_ = step; }
    RasterFont& Font() { return font_; }
    const RasterFont& Font() const { return font_; }

    // Integer lines, not antialiased, in the pen colour: the coordinates are
    // rounded after clipping.
    void MoveTo(double x, double y);
    void LineToS(double x, double y);
    // Antialiased sub-pixel lines in the pen colour.
    void MoveToF(double x, double y);
    void LineToFS(double x, double y);
    // Stippled lines: the pattern advances by the stipple step per pixel;
    // runs of equal colours are drawn as one dash and transparent entries
    // leave gaps. The position in the pattern carries over from one line to
    // the next.
    void LineToFSP(double x, double y);

    // Fills the contours with the colour (non-zero or even-odd rule).
    void FillContours(const std::vector<QPolygonF>& contours, Color32 color, bool antialias, bool nonZero);
    // Draws the contours' lines, one pixel wide, closed or open.
    void StrokeContours(const std::vector<QPolygonF>& contours, Color32 color, bool antialias, bool closed);

    // Draws a picture through an affine map from its pixel space
    // ([0, W) x [0, H)) to the target, blended, bilinear when p_smooth.
    void DrawImage(const QImage& image, const QTransform& map, bool p_smooth);

    // Text in the target's font: width and height in pixels (0 without a
    // text engine).
    int TextWidth(const QString& text);
    int TextHeight(const QString& text);
    // One text line with its top-left corner at (x, y); antialiasing level
    // clamped to -1..4, 0 or below meaning none.
    void RenderText(double x, double y, const QString& text, int p_aaLevel, Color32 color);
    // The same line turned counter-clockwise on screen by p_angleDeg about
    // its top-left corner placed at (x, y), resampled bilinearly.
    void RenderTextAngle(double x, double y, const QString& text, int p_aaLevel, Color32 color,
                         double p_angleDeg);

private:
    void StrokeSegment(double x0, double y0, double x1, double y1, Color32 color, bool antialias);

    Bitmap32& bitmap_;
    QImage image_;
    QPainter painter_;
    std::vector<std::uint8_t> saved_alpha_;
    bool keep_alpha_ = false;

    Color32 pen_color_ = 0xFF000000u;
    std::vector<Color32> stipple_{0xFFFFFFFFu};
    float stipple_step_ = 1.0f;
    double stipple_counter_ = 0.0;
    RasterFont font_;
    double pos_x_ = 0.0;
    double pos_y_ = 0.0;
};

// Clips the segment to the rectangle [minX, maxX] x [minY, maxY] in floating
// point (Liang-Barsky); false when nothing of it lies inside or a coordinate
// is not finite. t0 and t1 give the kept part as fractions of the segment.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double minX, double minY, double maxX,
                 double maxY, double* t0 = nullptr, double* t1 = nullptr);

// Sutherland-Hodgman clipping of a closed contour to a rectangle, in
// floating point (the filled area inside the rectangle is kept).
QPolygonF ClipPolygonToRect(const QPolygonF& contour, double minX, double minY, double maxX, double maxY);

}  // namespace tv
