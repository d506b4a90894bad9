/*
 * Implements the view test helpers: a process-wide offscreen QApplication, channel-wise colour
 * distance and blending, an assertion for near colours, and golden-picture comparison. On a
 * mismatch the comparison reports the worst pixel and saves the actual picture; in update mode it
 * rewrites the golden instead. ColourNear and MatchesGolden both rest on ChannelDistance, so their
 * tolerances count levels of a single channel, alpha included.
 */
#include "view/tests/view_test_support.h"

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/png_codec.h"
#include "testsupport/temp_dir.h"

namespace tv::test {

void EnsureGuiApplication() {
    // Kept for the whole run: destroying it during exit would outlive the
    // platform plugin.
    static QApplication* app = nullptr;
    // Returns when any Qt application object already exists, so one created elsewhere in the test
    // binary is reused.
    if (app || QCoreApplication::instance()) return;
    // The final 0 keeps a platform already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt keeps references to argc and argv for the application's whole life, so both are static.
    static int argc = 1;
    static char name[] = "tv_view_tests";
    static char* argv[] = {name, nullptr};
    app = new QApplication(argc, argv);
}

int ChannelDistance(Color32 a, Color32 b) {
    return std::max({std::abs(int(RedOf(a)) - int(RedOf(b))), std::abs(int(GreenOf(a)) - int(GreenOf(b))),
                     std::abs(int(BlueOf(a)) - int(BlueOf(b))), std::abs(int(AlphaOf(a)) - int(AlphaOf(b)))});
}

Color32 Blend(Color32 src, Color32 dst, int a) {
    const auto mix = [&](int s, int d) {
        // Rounds the weighted mean to the nearest level. For example, 0 over 255 at a = 150 gives
        // 255*105/255 = 105.
        return static_cast<uint8_t>(std::lround((s * a + d * (255 - a)) / 255.0));
    };
    return MakeColor32(mix(RedOf(src), RedOf(dst)), mix(GreenOf(src), GreenOf(dst)),
                       mix(BlueOf(src), BlueOf(dst)), 255);
}

testing::AssertionResult ColourNear(Color32 actual, Color32 expected, int tolerance) {
    if (ChannelDistance(actual, expected) <= tolerance) return testing::AssertionSuccess();
    char buf[96];
    // The colours print as eight hex digits each, which fits in the 96-byte buffer.
    std::snprintf(buf, sizeof buf, "colour %08X, expected %08X within %d", actual, expected, tolerance);
    return testing::AssertionFailure() << buf;
}

testing::AssertionResult MatchesGolden(const Bitmap32& actual, const std::string& name, int tolerance) {
    const std::filesystem::path golden = TestDataDir() / "view" / (name + ".png");
    const char* update = std::getenv("TV_UPDATE_GOLDEN");
    // Only the exact value "1" turns on update mode, which writes the golden and always succeeds.
    if (update && std::string(update) == "1") {
        WritePngFile(golden, actual);
        return testing::AssertionSuccess();
    }
    std::string why;
    if (!std::filesystem::exists(golden)) {
        why = "golden picture missing";
    } else {
        const Bitmap32 expected = ReadPngFile(golden);
        if (expected.Width() != actual.Width() || expected.Height() != actual.Height()) {
            why = "size differs";
        } else {
            int worst = 0, wx = 0, wy = 0;
            for (int y = 0; y < actual.Height(); ++y) {
                for (int x = 0; x < actual.Width(); ++x) {
                    const int d = ChannelDistance(actual.Pixel(x, y), expected.Pixel(x, y));
                    // The strict comparison keeps the first pixel, in row order, that reaches the
                    // largest difference.
                    if (d > worst) {
                        worst = d;
                        wx = x;
                        wy = y;
                    }
                }
            }
            if (worst <= tolerance) return testing::AssertionSuccess();
            why = "channel difference " + std::to_string(worst) + " at (" + std::to_string(wx) + ", " +
                  std::to_string(wy) + ")";
        }
    }
    // For each kind of failure the actual picture goes to view_actual under the working directory,
    // which is created if needed.
    const std::filesystem::path out = std::filesystem::current_path() / "view_actual";
    std::filesystem::create_directories(out);
    WritePngFile(out / (name + ".png"), actual);
    return testing::AssertionFailure()
           << name << ": " << why << "; actual picture written to " << (out / (name + ".png")).string();
}

}  // namespace tv::test

// Fontconfig keeps its caches until the process ends and never frees them;
// the leak checker of the sanitizer builds is told so.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    // Suppresses leak reports whose stack passes through libfontconfig.
    return "leak:libfontconfig\n";
}
