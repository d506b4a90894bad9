#pragma once
// The affine map that places an element's picture in the world: picture
// pixels (u, v) scaled by the element's scales, turned about the scaled
// centre (clockwise in world axes, none for a bullet symbol) and moved to
// its position. The matrix acts on row vectors (x, y, 1): a point maps to
// (x m11 + y m21 + m31, x m12 + y m22 + m32), as QTransform does.

#include <QRectF>
#include <QTransform>

#include "foundation/value_types.h"
#include "view/graphic_element.h"

namespace tv {

struct AffineTransformation {
    QTransform matrix;
    QRectF source;  // (0, 0)-(W-1, H-1) of the picture
    // Bounds of the source rectangle's corners mapped through the matrix.
    QRectF TransformedBounds() const;
};

}  // namespace tv

// Picture pixels to world coordinates for the element's picture.
tv::AffineTransformation PreparerTransformationBitmap(const t_GraphicElement& p_element);
// World coordinates to picture pixels.
tv::AffineTransformation PreparerTransformationInverseBitmap(const t_GraphicElement& p_element);
t_vect2 ReelToPixelBitmap(const t_GraphicElement& p_element, const t_vect2& p_point);
t_vect3 AppliquerMatriceAffine(const QTransform& M, const t_vect3& v);
