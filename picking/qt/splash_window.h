#pragma once
// TFormSplashZIDeduri: the splash shown at start-up (closed after two
// seconds or on a click) and, shown modally, the About box.

#include <QWidget>
#include <functional>

class QLabel;
class QTimer;

class TFormSplashZIDeduri : public QWidget {
public:
    explicit TFormSplashZIDeduri(QWidget* centreOn = nullptr);
    ~TFormSplashZIDeduri() override;

    // Starts the close timer and shows the window at once.
    void ShowSplash();
    // Shows the window modally (without blocking); a click closes it and it
    // frees itself when closed.
    void ShowAbout();
    // Stops the timer, closes the window and frees it (later, from the
    // event loop).
    void CloseSplash();
    void TimerCloseTimer();

    QLabel* LabelVersion = nullptr;
    QLabel* LabelDate = nullptr;
    QTimer* TimerClose = nullptr;
    // Called from the destruction.
    std::function<void()> f_OnDestroySplash;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool about_ = false;
};
