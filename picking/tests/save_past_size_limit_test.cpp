// A study save that writes past the process's file size limit, with the
// program's start-up step taken: the save fails and is told with the
// system's reason, the study file keeps its bytes, no temporary file is
// left, and the program lives on.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/tervane_software.h"
#include "picking/measurement_tool.h"
#include "picking/photograph_workflow.h"
#include "picking/picking_document.h"
#include "picking/study_file.h"
#include "picking/tests/scripted_prompter.h"
#include "picking/tests/study_fixture.h"
#include "platform/atomic_file.h"
#include "platform/registry_hive.h"
#include "testsupport/temp_dir.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

constexpr rlim_t kFileSizeLimit = 64 << 10;

// The child's exit codes besides 0 (the save failed and was told).
enum ChildExit { kSaved = 2, kNotTold = 3, kToldOtherwise = 4 };

TEST(SavePastSizeLimit, FailsAndIsToldAndTheProgramLivesOn) {
    test::TempDir temp;
    const fs::path folder = temp / "photos";
    fs::create_directories(folder);
    fs::create_directories(temp / "documents");
    ConfigEnvironment env;
    env.executableFolder = temp.path().string() + "/";
    env.documentsFolder = [docs = (temp / "documents").string()] { return docs; };
    env.showMessage = [](const std::string&) {};
    env.report = [](const std::string&) {};
    env.registry = std::make_shared<RegistryHive>(temp / "registry.txt");
    t_TervaneSoftware software(env);
    test::ScriptedPrompter prompter;

    // A changed study whose file exists: the save asked on close writes it.
    const fs::path twv = folder / "sail.twv";
    const std::string savedBytes = test::WriteEarlierStudy(twv);
    PickingDocument doc;
    doc.studyFileBase = (folder / "sail").string();
    doc.f_SaveTextFile = true;
    doc.f_SaveCompressedFile = false;
    for (int i = 0; i < 2000; ++i) {
        auto profile = std::make_unique<t_outilMesure>();
        profile->f_typeOutil = t_outilMesure::type_profil;
        profile->f_NomOutil = "P" + std::to_string(i);
        for (const t_vect2 p : {t_vect2{2, 5}, t_vect2{8, 7}, t_vect2{15, 5}}) profile->f_poly.Ajouter(p);
        doc.Study().f_liste_profil.ajouter(std::move(profile));
    }
    ASSERT_GT(StudyText(doc.Study(), 0).size(), kFileSizeLimit);

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The signal as the program finds it, then the program's own step.
        std::signal(SIGXFSZ, SIG_DFL);
        IgnoreFileSizeLimitSignal();
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = kFileSizeLimit;
        setrlimit(RLIMIT_FSIZE, &limit);
        prompter.messageAnswers = {ModalResult::Yes};  // "Save"
        if (AskToSaveStudy(doc, WorkflowContext{prompter, software, StudyColours{}, 0, true})) _exit(kSaved);
        if (prompter.messages.size() != 2) _exit(kNotTold);
        const std::string& told = prompter.messages[1].text;
        const bool named = told.find(twv.string()) != std::string::npos;
        const bool reason = told.find(std::strerror(EFBIG)) != std::string::npos;
        _exit(named && reason ? 0 : kToldOtherwise);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "2: saved, 3: not told, 4: told without the file or \"" << std::strerror(EFBIG) << "\"";
    EXPECT_EQ(test::ReadFileBytes(twv), savedBytes);
    std::vector<std::string> entries;
    for (const auto& e : fs::directory_iterator(folder)) entries.push_back(e.path().filename().string());
    EXPECT_EQ(entries, std::vector<std::string>{"sail.twv"});
}

}  // namespace
}  // namespace tv
