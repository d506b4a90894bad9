// Drawing the built-in background and logo pictures.

#include "picking/qt/built_in_pictures.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tv {

namespace {

std::shared_ptr<const Bitmap32> ToBitmap(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    auto bitmap = std::make_shared<Bitmap32>(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const Color32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) bitmap->Pixel(x, y) = line[x];
    }
    return bitmap;
}

// A stylised sail with draft stripes over a sea-blue gradient.
QImage DrawBackground(int w, int h, QColor top, QColor bottom, bool withTitle) {
    QImage image(w, h, QImage::Format_ARGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, top);
    sky.setColorAt(1, bottom);
    p.fillRect(0, 0, w, h, sky);
    QPainterPath sail;
    sail.moveTo(w * 0.30, h * 0.88);
    sail.lineTo(w * 0.30, h * 0.10);
    sail.quadTo(w * 0.62, h * 0.45, w * 0.74, h * 0.88);
    sail.closeSubpath();
    p.fillPath(sail, QColor(250, 250, 245));
    p.setPen(QPen(QColor(40, 40, 40), std::max(1, h / 150)));
    for (int i = 1; i <= 3; ++i) {
        const double y = h * (0.88 - 0.19 * i);
        const double right = w * (0.30 + 0.11 * (4 - i));
        p.drawLine(QPointF(w * 0.30, y), QPointF(right, y - h * 0.03));
    }
    if (withTitle) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(std::max(10, h / 12));
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(255, 255, 255));
        p.drawText(QRect(0, static_cast<int>(h * 0.90), w, h / 10), Qt::AlignCenter,
                   QStringLiteral("Tervane-Vision"));
    }
    return image;
}

QImage DrawLogo(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(h / 2);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(255, 255, 255, 200));
    p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, QStringLiteral("Tervane-Vision"));
    return image;
}

}  // namespace

const std::vector<std::shared_ptr<const Bitmap32>>& BuiltInPictures() {
    static const std::vector<std::shared_ptr<const Bitmap32>> pictures = [] {
        std::vector<std::shared_ptr<const Bitmap32>> list;
        list.push_back(ToBitmap(DrawBackground(800, 600, QColor(70, 130, 180), QColor(10, 40, 80), true)));
        list.push_back(ToBitmap(DrawBackground(800, 600, QColor(200, 200, 200), QColor(90, 90, 90), true)));
        list.push_back(ToBitmap(DrawBackground(400, 300, QColor(70, 130, 180), QColor(10, 40, 80), false)));
        list.push_back(ToBitmap(DrawLogo(240, 48)));
        list.push_back(ToBitmap(DrawLogo(120, 24)));
        list.push_back(
            ToBitmap(DrawBackground(400, 134, QColor(255, 255, 255), QColor(160, 190, 220), false)));
        return list;
    }();
    return pictures;
}

}  // namespace tv
