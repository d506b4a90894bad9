/*
 * Builds the affine maps between an element's picture pixels and world coordinates, and uses them
 * to send a world point back to picture pixels. The forward map scales by the element's scales,
 * then, unless Bitmap32Puce is set, turns about the scaled picture centre, then moves to the
 * element's position. The inverse map undoes those steps in reverse order. AppliquerMatriceAffine
 * multiplies a row vector (x, y, w) by a QTransform, and ReelToPixelBitmap calls it with w = 1.
 */
#include "view/picture_transform.h"

#include <cmath>
#include <numbers>

namespace tv {

// Maps each of the four corners and keeps their extremes, so a turned picture gets its
// axis-aligned bounding box.
QRectF AffineTransformation::TransformedBounds() const {
    const QPointF corners[4] = {source.topLeft(), QPointF(source.right(), source.top()), source.bottomRight(),
                                QPointF(source.left(), source.bottom())};
    // The zeros are overwritten by the first corner, so the origin never leaks into the bounds.
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        const QPointF p = matrix.map(corners[i]);
        if (i == 0 || p.x() < minX) minX = p.x();
        if (i == 0 || p.y() < minY) minY = p.y();
        if (i == 0 || p.x() > maxX) maxX = p.x();
        if (i == 0 || p.y() > maxY) maxY = p.y();
    }
    return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

}  // namespace tv

namespace {

QRectF SourceRect(const t_GraphicElement& e) {
    const int w = e.Bitmap32 ? e.Bitmap32->Width() : 0;
    const int h = e.Bitmap32 ? e.Bitmap32->Height() : 0;
    // A 10 by 5 picture gives (0, 0)-(9, 4); an element without a picture gives (0, 0)-(-1, -1).
    return QRectF(QPointF(0, 0), QPointF(w - 1, h - 1));
}

// Turn about c by a degrees clockwise in world axes (y up).
QTransform RotationAbout(double cx, double cy, double aDeg) {
    // With row vectors, (x, y) maps to (x c + y s, y c - x s): at 90 degrees (1, 0) goes to (0,
    // -1), a clockwise turn with y up.
    const double a = aDeg * std::numbers::pi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return QTransform::fromTranslate(-cx, -cy) * QTransform(c, -s, s, c, 0, 0) *
           QTransform::fromTranslate(cx, cy);
}

}  // namespace

tv::AffineTransformation PreparerTransformationBitmap(const t_GraphicElement& p_element) {
    tv::AffineTransformation t;
    t.source = SourceRect(p_element);
    const double w = p_element.Bitmap32 ? p_element.Bitmap32->Width() : 0;
    const double h = p_element.Bitmap32 ? p_element.Bitmap32->Height() : 0;
    QTransform m = QTransform::fromScale(p_element.BitmapScaleX, p_element.BitmapScaleY);
    // The centre is scaled because the turn follows the scale: width 10 at scale 2 turns about x =
    // 10.
    if (!p_element.Bitmap32Puce)
        m = m * RotationAbout(w / 2 * p_element.BitmapScaleX, h / 2 * p_element.BitmapScaleY,
                              p_element.BitmapRotation);
    m = m * QTransform::fromTranslate(p_element.BitmapPosX, p_element.BitmapPosY);
    t.matrix = m;
    return t;
}

tv::AffineTransformation PreparerTransformationInverseBitmap(const t_GraphicElement& p_element) {
    tv::AffineTransformation t;
    t.source = SourceRect(p_element);
    const double w = p_element.Bitmap32 ? p_element.Bitmap32->Width() : 0;
    const double h = p_element.Bitmap32 ? p_element.Bitmap32->Height() : 0;
    // The same centre is used with the angle negated, and reciprocal scales come last.
    QTransform m = QTransform::fromTranslate(-p_element.BitmapPosX, -p_element.BitmapPosY);
    if (!p_element.Bitmap32Puce)
        m = m * RotationAbout(w / 2 * p_element.BitmapScaleX, h / 2 * p_element.BitmapScaleY,
                              -p_element.BitmapRotation);
    m = m * QTransform::fromScale(1.0 / p_element.BitmapScaleX, 1.0 / p_element.BitmapScaleY);
    t.matrix = m;
    return t;
}

t_vect3 AppliquerMatriceAffine(const QTransform& M, const t_vect3& v) {
    const double x = v[0], y = v[1], w = v[2];
    return {static_cast<float>(x * M.m11() + y * M.m21() + w * M.m31()),
            static_cast<float>(x * M.m12() + y * M.m22() + w * M.m32()),
            static_cast<float>(x * M.m13() + y * M.m23() + w * M.m33())};
}

t_vect2 ReelToPixelBitmap(const t_GraphicElement& p_element, const t_vect2& p_point) {
    // The inverse map is rebuilt on every call.
    const t_vect3 r = AppliquerMatriceAffine(PreparerTransformationInverseBitmap(p_element).matrix,
                                             {p_point[0], p_point[1], 1.0f});
    return {r[0], r[1]};
}
