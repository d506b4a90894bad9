#pragma once
// The sample set, written into a test's folder, and the main window opened
// on its photograph as the README's run command opens it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <memory>

#include "picking/qt/main_window.h"
#include "picking/qt/program_main.h"
#include "picking/tests/main_window_access.h"
#include "picking/tests/window_test_support.h"
#include "tools/sample/sample_files.h"
#include "tools/sample/sample_scene.h"
#include "view/qt/graphic_editor_widget.h"

namespace tv::sample {

struct OpenedSample {
    SampleScene scene;
    std::filesystem::path photo;
    std::unique_ptr<tv::TervaneVisionProgram> program;
};

// Writes the set made with the options into <temporary>/sample and starts
// the program on its photograph, answering the question whether to load the
// associated boat and sails files (Yes by default).
inline OpenedSample OpenSample(tv::test::WindowEnvironment& env, const SampleOptions& options,
                               tv::ModalResult associatedFiles = tv::ModalResult::Yes) {
    OpenedSample opened;
    opened.scene = BuildScene(options);
    const std::filesystem::path folder = env.temp.path() / "sample";
    WriteSampleSet(opened.scene, folder);
    opened.photo = folder / "sail.jpg";
    env.prompter.messageAnswers = {associatedFiles};
    opened.program = std::make_unique<tv::TervaneVisionProgram>(
        env.Services(), QStringList{QString::fromStdString(opened.photo.string())});
    return opened;
}

// The set at 800 x 600.
inline OpenedSample OpenSmallSample(tv::test::WindowEnvironment& env,
                                    tv::ModalResult associatedFiles = tv::ModalResult::Yes) {
    SampleOptions options;
    options.width = 800;
    options.height = 600;
    return OpenSample(env, options, associatedFiles);
}

// The small sample opened in the main window as the user sees it, for a
// test that drives the window with real events; closed without saving
// (a test that closes the window itself sets main to null).
struct SampleMainWindow {
    tv::test::WindowEnvironment env;
    OpenedSample opened;
    TFormTWPicking* main = nullptr;

    explicit SampleMainWindow(tv::ModalResult associatedFiles = tv::ModalResult::Yes) {
        opened = OpenSmallSample(env, associatedFiles);
        main = opened.program->MainWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main));
        env.prompter.messages.clear();
    }
    ~SampleMainWindow() {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        if (main != nullptr) {
            env.prompter.messageAnswers = {tv::ModalResult::No};  // close without saving
            main->close();
        }
    }
    SampleMainWindow(const SampleMainWindow&) = delete;
    SampleMainWindow& operator=(const SampleMainWindow&) = delete;

    tv::test::MainWindowTestAccess Ui() const { return tv::test::Ui(main); }
    TGraphicEditor32* View() const { return Ui().GraphicEditor32Picture; }
    t_TWVProject& Study() const { return main->Study(); }
    // A place of the photograph on the view.
    QPoint Canvas(const t_vect2& w) const {
        const t_vect2 c = View()->Model().ReelToCanvas(w);
        return {static_cast<int>(std::lround(c[0])), static_cast<int>(std::lround(c[1]))};
    }
};

}  // namespace tv::sample
