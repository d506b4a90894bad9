// Helpers of the window tests.

#include <gtest/gtest.h>

#include "picking/tests/window_test_support.h"

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "config/quendal_registry_ini_file.h"
#include "picking/qt/main_window.h"
#include "picking/qt/program_main.h"
#include "picking/study_project.h"
#include "picking/tests/main_window_access.h"
#include "view/qt/graphic_editor_widget.h"

namespace tv::test {

// Creates the single QApplication of the test process on the offscreen platform, unless some
// application already exists; later calls return at once.
void EnsureQtApplication() {
    // Kept for the whole run: destroying it during exit would outlive the
    // platform plugin.
    static QApplication* app = nullptr;
    if (app || QCoreApplication::instance()) return;
    // Set before the application is built, overwriting any value already in the environment, so no
    // display is needed.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps references to argc and argv for its whole life, so they are static.
    static int argc = 1;
    static char name[] = "tv_picking_tests";
    static char* argv[] = {name, nullptr};
    app = new QApplication(argc, argv);
}

// The hive must exist before Restart builds the settings object on it, and SetSiteAddress writes
// through that same hive.
WindowEnvironment::WindowEnvironment() {
    EnsureQtApplication();
    std::filesystem::create_directories(temp.path() / "documents");
    std::filesystem::create_directories(temp.path() / "program");
    hive = std::make_shared<RegistryHive>(temp.path() / "registry.txt");
    Restart();
    // Nobody listens on port 9 of the loopback: the version check fails at once.
    SetSiteAddress("http://127.0.0.1:9/");
}

// A settings object built again on the same hive and folders sees what the previous one wrote.
void WindowEnvironment::Restart() {
    ConfigEnvironment env;
    env.executableFolder = (temp.path() / "program").string() + "/";
    // The documents path is copied into the lambda once, when Restart runs.
    env.documentsFolder = [docs = Documents().string()] { return docs; };
    // Messages go through the scripted prompter.
    env.showMessage = [this](const std::string& text) { ShowMessage(prompter, text); };
    // Reports are dropped.
    env.report = [](const std::string&) {};
    env.registry = hive;
    software = std::make_unique<t_TervaneSoftware>(env);
}

// Pointers to this environment's members, so they stay valid only while the environment lives; the
// software pointer is valid only until the next Restart replaces that object.
WindowServices WindowEnvironment::Services() {
    return WindowServices{&prompter, &desktop, software.get(), hive};
}

// Writes the address under the shell settings key of the shared hive, so every later settings
// object on that hive reads it.
void WindowEnvironment::SetSiteAddress(const std::string& address) {
    t_QuendalRegistryIniFile store(kShellSettingsKey, hive);
    store.OpenKey(kShellSettingsKey, true);
    store.WriteString(kSiteAddressSection, kSiteAddressValue, address);
    store.CloseKey();
}

testing::AssertionResult MatchesGoldenPicture(const QImage& actualImage, const std::string& name,
                                              int tolerance, int maxOffPixels) {
    const std::filesystem::path golden = TestDataDir() / "picking" / (name + ".png");
    // Both pictures are compared as ARGB32, so pixel() returns comparable values whatever format
    // the grab had.
    const QImage actual = actualImage.convertToFormat(QImage::Format_ARGB32);
    const char* update = std::getenv("TV_UPDATE_GOLDEN");
    const bool missing = !std::filesystem::exists(golden);
    // Only the exact value 1 counts as an update request.
    if (missing || (update != nullptr && std::string(update) == "1")) {
        std::filesystem::create_directories(golden.parent_path());
        actual.save(QString::fromStdString(golden.string()));
        // A missing golden is written and still fails, so a first run never passes unseen; an
        // explicit update succeeds.
        if (missing) return testing::AssertionFailure() << "golden written: " << golden;
        return testing::AssertionSuccess();
    }
    const QImage expected =
        QImage(QString::fromStdString(golden.string())).convertToFormat(QImage::Format_ARGB32);
    // Different sizes fail before any pixel is read.
    if (expected.size() != actual.size()) {
        return testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height()
                                           << " instead of " << expected.width() << "x" << expected.height();
    }
    int off = 0;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y);
            const QRgb e = expected.pixel(x, y);
            // The largest difference over the four channels, alpha included: a pixel off by 10 in
            // red and 30 in blue counts as 30.
            const int d = std::max({std::abs(qRed(a) - qRed(e)), std::abs(qGreen(a) - qGreen(e)),
                                    std::abs(qBlue(a) - qBlue(e)), std::abs(qAlpha(a) - qAlpha(e))});
            if (d > tolerance) ++off;
        }
    }
    // On failure the actual picture is saved in the system temp folder as <name>_actual.png.
    if (off > maxOffPixels) {
        const std::filesystem::path out = std::filesystem::temp_directory_path() / (name + "_actual.png");
        actual.save(QString::fromStdString(out.string()));
        return testing::AssertionFailure()
               << off << " pixels differ by more than " << tolerance << " (actual in " << out << ")";
    }
    return testing::AssertionSuccess();
}

// Processes pending events first, so the grab shows the view's latest painting, and returns RGB32
// for comparison with the pixels read later.
QImage PaintPictureView(TFormTWPicking& p_window) {
    QApplication::processEvents();
    return Ui(p_window).GraphicEditor32Picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Differences are absolute per channel: 0x102030 against 0x0F2535 gives max(1, 5, 5) = 5.
int ChannelDistance(QRgb a, QRgb b) {
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

testing::AssertionResult PaintsTheDocumentPicture(TFormTWPicking& p_window, const QImage& p_before,
                                                  int* pv_changed) {
    const QImage painted = PaintPictureView(p_window);
    GraphicEditorModel& model = Ui(p_window).GraphicEditor32Picture->Model();

    // The picture alone, with the elements drawn over it hidden for a moment,
    // against the document's pixels wherever they are nearly uniform around
    // the place (the view smooths what it scales).
    t_liste_GraphicElement& elements = model.ListeElements();
    // Every element is copied and stored back with Dessiner false; the copies restore them after
    // the bare painting.
    std::vector<t_GraphicElement> kept;
    for (std::int32_t i = 0; i < elements.Count(); ++i) {
        kept.push_back(elements.get_element(i));
        t_GraphicElement hidden = kept.back();
        hidden.Dessiner = false;
        elements.set_element(i, hidden);
    }
    // Redraws the model so the hidden elements are absent from the next grab.
    model.Retracer(false);
    const QImage bare = PaintPictureView(p_window);
    // The elements come back before the fresh painting below, so that painting is comparable with
    // the first one, which showed them.
    for (std::int32_t i = 0; i < elements.Count(); ++i)
        elements.set_element(i, kept[static_cast<std::size_t>(i)]);

    // Dereferences the document's bitmap, so a document must have one.
    const Bitmap32& picture = *p_window.Document().f_Bitmap;
    constexpr int kAround = 3;
    constexpr int kNearlyUniform = 2;
    int compared = 0, changed = 0;
    std::string failure;
    // Samples the canvas every 23 pixels, 4 pixels in from each edge, and stops at the first
    // mismatch; a canvas 200 pixels wide gives x = 4, 27, ..., 188.
    for (int cy = 4; cy < bare.height() - 4 && failure.empty(); cy += 23)
        for (int cx = 4; cx < bare.width() - 4 && failure.empty(); cx += 23) {
            // Converts a canvas point to picture coordinates, where y grows upward, hence the
            // flip. With a picture 100 high, world y 10.2 gives row floor(89.8) = 89.
            const t_vect2 world = model.CanvasToReel({float(cx), float(cy)});
            const int px = static_cast<int>(std::floor(world[0]));
            const int py = static_cast<int>(std::floor(float(picture.Height()) - world[1]));
            // Skips places whose 7 by 7 neighbourhood would leave the picture.
            if (px < kAround || py < kAround || px >= picture.Width() - kAround ||
                py >= picture.Height() - kAround)
                continue;
            const Color32 centre = picture.Pixel(px, py);
            // Compares only where every pixel of that square is within 2 of the centre on each
            // colour channel, so the view's smoothing leaves the colour nearly as it is.
            bool uniform = true;
            for (int dy = -kAround; dy <= kAround && uniform; ++dy)
                for (int dx = -kAround; dx <= kAround && uniform; ++dx)
                    uniform = ChannelDistance(picture.Pixel(px + dx, py + dy), centre) <= kNearlyUniform;
            if (!uniform) continue;
            ++compared;
            const QRgb shown = bare.pixel(cx, cy);
            // The view may differ from the picture by up to 5 per channel.
            if (ChannelDistance(shown, centre) > kNearlyUniform + 3) {
                std::ostringstream text;
                text << "canvas " << cx << ", " << cy << " shows " << std::hex << shown
                     << " where picture pixel " << std::dec << px << ", " << py << " is " << std::hex
                     << centre;
                failure = text.str();
            }
            // A place counts as changed when its painting moved by more than 5 on some channel
            // since p_before; this also runs for the place that just failed.
            if (!p_before.isNull() && ChannelDistance(shown, p_before.pixel(cx, cy)) > kNearlyUniform + 3)
                ++changed;
        }

    // What the user saw against a view handed the document's picture anew.
    model.SetBitmapFond(p_window.Document().f_Bitmap);
    model.Retracer(false);
    const QImage fresh = PaintPictureView(p_window);
    if (!failure.empty()) return testing::AssertionFailure() << failure;
    // The first painting must equal the fresh one exactly, pixel for pixel.
    if (painted != fresh)
        return testing::AssertionFailure() << "the view paints another picture than the document's";
    // pv_changed is written even when too few places were compared.
    if (pv_changed) *pv_changed = changed;
    // Fewer than 20 uniform places fail the check even when none of them mismatched.
    if (compared < 20)
        return testing::AssertionFailure() << "only " << compared << " uniform places to compare";
    return testing::AssertionSuccess() << compared << " places compared";
}

// Keys are the addresses of profiles, tools and layers; each entry is a flat list of floats.
Geometry GeometryOf(const t_TWVProject& study) {
    Geometry g;
    // Appends each point as x, then y.
    const auto add = [](std::vector<float>& v, const t_polygone_2d& poly) {
        for (std::int32_t i = 0; i < poly.Count(); ++i) v.insert(v.end(), {poly[i][0], poly[i][1]});
    };
    for (std::int32_t i = 0; i < study.f_liste_profil.Count(); ++i)
        add(g[study.f_liste_profil[i]], study.f_liste_profil[i]->f_poly);
    for (std::int32_t i = 0; i < study.f_liste_outils.Count(); ++i) {
        const t_outilMesure* tool = study.f_liste_outils[i];
        // A tool's reference points come first in its list, followed by its measured points.
        add(g[tool], tool->f_PolyRef);
        add(g[tool], tool->f_PolyMesure);
    }
    for (std::int32_t i = 0; i < study.f_LayerBitmapList.Count(); ++i) {
        const t_LayerBitmap* l = study.f_LayerBitmapList.get_LayerBitmap(i);
        // A layer's entry is five floats: its x and y translation, its angle, and its x and y
        // scale.
        g[l] = {l->f_translation[0], l->f_translation[1], l->f_angle, l->f_scaleX, l->f_scaleY};
    }
    return g;
}

}  // namespace tv::test

// Fontconfig keeps its caches until the process ends and never frees them;
// the leak checker of the sanitizer builds is told so.
extern "C" const char* __lsan_default_suppressions();
// The leak sanitizer calls this and reads one suppression per line, so leaks traced through
// libfontconfig are not reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}
