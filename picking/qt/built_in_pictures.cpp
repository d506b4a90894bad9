// Drawing the built-in background and logo pictures and the stripe order
// pictures.

#include "picking/qt/built_in_pictures.h"

#include <algorithm>

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tv {

namespace {

// The bitmap's own pixels as a QImage to paint on, without a copy: ARGB32,
// the layout Bitmap32 holds.
QImage WrapForPainting(Bitmap32& bitmap) {
    // The QImage writes straight into the bitmap's buffer and owns nothing, so the bitmap must
    // outlive every painter on it. The row length is widened to qsizetype before the times 4, so a
    // wide bitmap's byte count does not overflow int.
    return QImage(reinterpret_cast<uchar*>(bitmap.Bits()), bitmap.Width(), bitmap.Height(),
                  static_cast<qsizetype>(bitmap.Width()) * 4, QImage::Format_ARGB32);
}

Bitmap32 DrawBackground(int w, int h, QColor top, QColor bottom, bool withTitle) {
    // Every pixel is covered by the opaque sky first.
    Bitmap32 bitmap;
    bitmap.SetSizeForOverwrite(w, h);
    QImage image = WrapForPainting(bitmap);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, top);
    sky.setColorAt(1, bottom);
    p.fillRect(0, 0, w, h, sky);
    QPainterPath sail;
    // The sail hangs on a mast at 30 % of the width. For 800 x 600 it runs from (240, 528) up to
    // (240, 60), then curves through the control point (496, 270) down to the foot at (592, 528).
    sail.moveTo(w * 0.30, h * 0.88);
    sail.lineTo(w * 0.30, h * 0.10);
    sail.quadTo(w * 0.62, h * 0.45, w * 0.74, h * 0.88);
    sail.closeSubpath();
    p.fillPath(sail, QColor(250, 250, 245));
    p.setPen(QPen(QColor(40, 40, 40), std::max(1, h / 150)));
    // Three battens, each rising 3 % of the height to its right end and shorter the higher it is.
    // For 800 x 600, i = 1 gives y = 414 and right = 504, and i = 3 gives y = 186 and right = 328.
    // The pen is h / 150 wide, 4 pixels here, never under 1.
    for (int i = 1; i <= 3; ++i) {
        const double y = h * (0.88 - 0.19 * i);
        const double right = w * (0.30 + 0.11 * (4 - i));
        p.drawLine(QPointF(w * 0.30, y), QPointF(right, y - h * 0.03));
    }
    if (withTitle) {
        QFont font(QStringLiteral("DejaVu Sans"));
        // A twelfth of the height, at least 10 pixels: 50 pixels for 600. The text box is the
        // bottom tenth, from y = 540 to 600.
        font.setPixelSize(std::max(10, h / 12));
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(255, 255, 255));
        p.drawText(QRect(0, static_cast<int>(h * 0.90), w, h / 10), Qt::AlignCenter,
                   QStringLiteral("Tervane-Vision"));
    }
    p.end();
    return bitmap;
}

Bitmap32 DrawLogo(int w, int h) {
    Bitmap32 bitmap(w, h);  // transparent
    QImage image = WrapForPainting(bitmap);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    // Half the height: 24 pixels for the 240 x 48 logo, 12 for 120 x 24. The pen's alpha of 200
    // leaves the text slightly see-through.
    font.setPixelSize(h / 2);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(255, 255, 255, 200));
    p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, QStringLiteral("Tervane-Vision"));
    p.end();
    return bitmap;
}

// Two bands, the upper one in `above`, inside a dark frame: the stripe
// edge the tracker follows is the line between them.
QImage DrawBands(QColor above, QColor under) {
    constexpr int kSide = 14;
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    // A QImage made from a size has unset pixels, so the margin outside the frame must be cleared.
    image.fill(Qt::transparent);
    QPainter p(&image);
    // The bands fill the 10 x 10 square from (2, 2): five rows of the upper colour, then five of
    // the lower. The frame is drawn one pixel further out.
    const QRect inside(2, 2, kSide - 4, kSide - 4);
    p.fillRect(inside.x(), inside.y(), inside.width(), inside.height() / 2, above);
    p.fillRect(inside.x(), inside.y() + inside.height() / 2, inside.width(), inside.height() / 2, under);
    p.setPen(QColor(90, 90, 90));
    p.drawRect(inside.adjusted(-1, -1, 0, 0));
    p.end();
    return image;
}

}  // namespace

QImage DrawStripeOrderPicture(int imageIndex) {
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    switch (imageIndex) {
        case 17:
            return DrawBands(black, white);
        case 18:
            return DrawBands(white, black);
        default:
            return QImage();
    }
}

Bitmap32 DrawBuiltInPicture(int index) {
    switch (index) {
        // Indices 0 and 1 are the 800 x 600 titled backgrounds, 2 an untitled 400 x 300 one, 3 and
        // 4 the logo at two sizes, 5 a pale 400 x 134 strip.
        case 0:
            return DrawBackground(800, 600, QColor(70, 130, 180), QColor(10, 40, 80), true);
        case 1:
            return DrawBackground(800, 600, QColor(200, 200, 200), QColor(90, 90, 90), true);
        case 2:
            return DrawBackground(400, 300, QColor(70, 130, 180), QColor(10, 40, 80), false);
        case 3:
            return DrawLogo(240, 48);
        case 4:
            return DrawLogo(120, 24);
        case 5:
            return DrawBackground(400, 134, QColor(255, 255, 255), QColor(160, 190, 220), false);
        default:
            return Bitmap32();
    }
}

}  // namespace tv
