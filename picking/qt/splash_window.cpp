// The splash and About window.

#include "picking/qt/splash_window.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "picking/qt/built_in_pictures.h"
#include "picking/shell_constants.h"
#include "view/raster_target.h"

// Builds a top-level frameless window of 400 by 134 pixels, with the version and date labels in a
// white panel at its lower right. When given a window, it is centred on that window's geometry.
TFormSplashZIDeduri::TFormSplashZIDeduri(QWidget* centreOn)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setFixedSize(400, 134);
    auto* panel = new QFrame(this);
    panel->setGeometry(240, 71, 148, 34);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(white);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 1, 4, 1);
    layout->setSpacing(0);
    LabelVersion = new QLabel(panel);
    LabelDate = new QLabel(panel);
    layout->addWidget(LabelVersion);
    layout->addWidget(LabelDate);
    TimerClose = new QTimer(this);
    TimerClose->setInterval(tv::shell::kSplashMilliseconds);
    // A coarse timer may fire up to 5 % early; the splash stays its full two seconds.
    TimerClose->setTimerType(Qt::PreciseTimer);
    QObject::connect(TimerClose, &QTimer::timeout, this, [this] { TimerCloseTimer(); });
    if (centreOn != nullptr) {
        const QRect r = centreOn->geometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
}

// Tells the owner that the splash is gone. KillSplash clears this callback before it deletes the
// splash itself.
TFormSplashZIDeduri::~TFormSplashZIDeduri() {
    if (f_OnDestroySplash) f_OnDestroySplash();
}

void TFormSplashZIDeduri::ShowSplash() {
    TimerClose->start();
    show();
    // repaint draws at once instead of waiting for the event loop, which may still be busy with
    // start-up.
    repaint();
}

void TFormSplashZIDeduri::ShowAbout() {
    about_ = true;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    show();
}

void TFormSplashZIDeduri::CloseSplash() {
    TimerClose->stop();
    // The splash has no delete-on-close attribute, so deleteLater is what frees it, after the
    // current event. That runs the destructor and its callback.
    close();
    deleteLater();
}

void TFormSplashZIDeduri::TimerCloseTimer() {
    // The timer repeats, so it is still active when it first fires. CloseSplash stops it, so the
    // window is closed and freed only once.
    if (TimerClose->isActive()) CloseSplash();
}

void TFormSplashZIDeduri::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Drawn once for all the splash and About windows of the run.
    static const tv::Bitmap32 picture = tv::DrawBuiltInPicture(5);
    painter.drawImage(0, 0, tv::WrapForReading(picture, true));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(26);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(10, 40, 80));
    painter.drawText(QRect(12, 14, 376, 44), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Tervane-Vision"));
}

void TFormSplashZIDeduri::mousePressEvent(QMouseEvent*) {
    // A click closes the About box, or hides the splash until its timer frees it.
    if (about_) {
        close();
    } else {
        // The hidden splash stays alive: its timer keeps running and CloseSplash frees it later.
        hide();
    }
}
