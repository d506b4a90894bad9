// The report tip of a long line (a camera comment of many thousand
// characters): broken at blanks at every refresh, in time that grows with
// the line's length.

#include <benchmark/benchmark.h>

#include <QFont>
#include <QFontMetrics>
#include <QStringList>

#include "bench/offscreen_gui.h"
#include "picking/qt/main_window_widgets.h"

namespace {

void BM_PlainTextTipOfALongLine(benchmark::State& state) {
    tv::bench::EnsureOffscreenGuiApplication();
    QString line = QStringLiteral("Camera 2: ");
    while (line.size() < state.range(0))
        line += QStringLiteral("mounted on the boom end, %1 deg ").arg(line.size());
    line.truncate(static_cast<qsizetype>(state.range(0)));
    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 9));
    const int width = 80 * metrics.averageCharWidth();
    for (auto _ : state) benchmark::DoNotOptimize(tv::PlainTextTip({line}, metrics, width));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PlainTextTipOfALongLine)
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
