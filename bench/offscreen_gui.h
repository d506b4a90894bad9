#pragma once
// The Qt application the picture and text benchmarks need (fonts, painting),
// on the offscreen platform: made once, by whichever benchmark runs first.

#include <QGuiApplication>

namespace tv::bench {

inline void EnsureOffscreenGuiApplication() {
    static int argc = 1;
    static char name[] = "tv_bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

}  // namespace tv::bench
