// Helpers of the window tests.

#include <gtest/gtest.h>

#include "picking/tests/window_test_support.h"

#include <QApplication>
#include <cstdlib>

#include "config/quendal_registry_ini_file.h"
#include "picking/qt/program_main.h"

namespace tv::test {

void EnsureQtApplication() {
    // Kept for the whole run: destroying it during exit would outlive the
    // platform plugin.
    static QApplication* app = nullptr;
    if (app || QCoreApplication::instance()) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "tv_picking_tests";
    static char* argv[] = {name, nullptr};
    app = new QApplication(argc, argv);
}

WindowEnvironment::WindowEnvironment() {
    EnsureQtApplication();
    std::filesystem::create_directories(temp.path() / "documents");
    std::filesystem::create_directories(temp.path() / "program");
    hive = std::make_shared<RegistryHive>(temp.path() / "registry.txt");
    Restart();
    // Nobody listens on port 9 of the loopback: the version check fails at once.
    SetSiteAddress("http://127.0.0.1:9/");
}

void WindowEnvironment::Restart() {
    ConfigEnvironment env;
    env.executableFolder = (temp.path() / "program").string() + "/";
    env.documentsFolder = [docs = Documents().string()] { return docs; };
    env.showMessage = [this](const std::string& text) { ShowMessage(prompter, text); };
    env.report = [](const std::string&) {};
    env.registry = hive;
    software = std::make_unique<t_TervaneSoftware>(env);
}

WindowServices WindowEnvironment::Services() {
    return WindowServices{&prompter, &desktop, software.get(), hive};
}

void WindowEnvironment::SetSiteAddress(const std::string& address) {
    t_QuendalRegistryIniFile store(kShellSettingsKey, hive);
    store.OpenKey(kShellSettingsKey, true);
    store.WriteString(kSiteAddressSection, kSiteAddressValue, address);
    store.CloseKey();
}

testing::AssertionResult MatchesGoldenPicture(const QImage& actualImage, const std::string& name,
                                              int tolerance, int maxOffPixels) {
    const std::filesystem::path golden = TestDataDir() / "picking" / (name + ".png");
    const QImage actual = actualImage.convertToFormat(QImage::Format_ARGB32);
    const char* update = std::getenv("TV_UPDATE_GOLDEN");
    const bool missing = !std::filesystem::exists(golden);
    if (missing || (update != nullptr && std::string(update) == "1")) {
        std::filesystem::create_directories(golden.parent_path());
        actual.save(QString::fromStdString(golden.string()));
        if (missing) return testing::AssertionFailure() << "golden written: " << golden;
        return testing::AssertionSuccess();
    }
    const QImage expected =
        QImage(QString::fromStdString(golden.string())).convertToFormat(QImage::Format_ARGB32);
    if (expected.size() != actual.size()) {
        return testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height()
                                           << " instead of " << expected.width() << "x" << expected.height();
    }
    int off = 0;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y);
            const QRgb e = expected.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(e)), std::abs(qGreen(a) - qGreen(e)),
                                    std::abs(qBlue(a) - qBlue(e)), std::abs(qAlpha(a) - qAlpha(e))});
            if (d > tolerance) ++off;
        }
    }
    if (off > maxOffPixels) {
        const std::filesystem::path out = std::filesystem::temp_directory_path() / (name + "_actual.png");
        actual.save(QString::fromStdString(out.string()));
        return testing::AssertionFailure()
               << off << " pixels differ by more than " << tolerance << " (actual in " << out << ")";
    }
    return testing::AssertionSuccess();
}

}  // namespace tv::test

// Fontconfig keeps its caches until the process ends and never frees them;
// the leak checker of the sanitizer builds is told so.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}
