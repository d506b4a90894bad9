#pragma once
// The sample set, written into a test's folder, and the main window opened
// on its photograph as the README's run command opens it.

#include <filesystem>
#include <memory>

#include "picking/qt/main_window.h"
#include "picking/qt/program_main.h"
#include "picking/tests/window_test_support.h"
#include "tools/sample/sample_files.h"
#include "tools/sample/sample_scene.h"

namespace tv::sample {

struct OpenedSample {
    SampleScene scene;
    std::filesystem::path photo;
    std::unique_ptr<tv::TervaneVisionProgram> program;
};

// Writes the set made with the options into <temporary>/sample and starts
// the program on its photograph, answering Yes to loading the associated
// boat and sails files.
inline OpenedSample OpenSample(tv::test::WindowEnvironment& env, const SampleOptions& options) {
    OpenedSample opened;
    opened.scene = BuildScene(options);
    const std::filesystem::path folder = env.temp.path() / "sample";
    WriteSampleSet(opened.scene, folder);
    opened.photo = folder / "sail.jpg";
    env.prompter.messageAnswers = {tv::ModalResult::Yes};
    opened.program = std::make_unique<tv::TervaneVisionProgram>(
        env.Services(), QStringList{QString::fromStdString(opened.photo.string())});
    return opened;
}

// The set at 800 x 600.
inline OpenedSample OpenSmallSample(tv::test::WindowEnvironment& env) {
    SampleOptions options;
    options.width = 800;
    options.height = 600;
    return OpenSample(env, options);
}

}  // namespace tv::sample
