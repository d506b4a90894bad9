// The program as the run command starts it: in a process of its own, its
// version module beside it, on the sample set's photograph, left alone with
// the first question open. It stays up past every timer it starts, the
// version check's deadline (30 s after the request) above all.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <filesystem>

#include "config/quendal_registry_ini_file.h"
#include "picking/qt/program_main.h"
#include "picking/tests/version_servers.h"
#include "picking/tests/window_test_support.h"
#include "platform/registry_hive.h"
#include "testsupport/temp_dir.h"
#include "tools/sample/sample_files.h"
#include "tools/sample/sample_scene.h"

namespace {

namespace fs = std::filesystem;

TEST(InstalledProgram, StaysUpPastEveryTimerItStarts) {
    tv::test::EnsureQtApplication();
    const QString program = QDir(QCoreApplication::applicationDirPath())
                                .filePath(QStringLiteral(TV_PROGRAM_FOLDER "/tervane-vision"));
    ASSERT_TRUE(fs::exists(program.toStdString())) << program.toStdString();
    ASSERT_TRUE(fs::exists(fs::path(program.toStdString()).parent_path() / "libtv_version_fetch.so"));

    tv::test::TempDir home;
    const fs::path sample = home.path() / "sample";
    tv::sample::WriteSampleSet(tv::sample::BuildScene(tv::sample::SampleOptions{}), sample);
    // The user's settings point the version check at a loopback server that
    // answers at once.
    tv::test::VersionServer site(
        tv::test::VersionServer::Kind::Page,
        tv::test::VersionServer::TitlePage("Tervane-Vision Online 13 / March / 2025"));
    const fs::path config = home.path() / ".config";
    {
        auto hive = std::make_shared<tv::RegistryHive>(config / "tervane-vision" / "registry.txt");
        t_QuendalRegistryIniFile store(tv::kShellSettingsKey, hive);
        store.OpenKey(tv::kShellSettingsKey, true);
        store.WriteString(tv::kSiteAddressSection, tv::kSiteAddressValue, site.Address());
        store.CloseKey();
        hive->Flush();
    }

    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.path().string()));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(config.string()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(program, {QString::fromStdString((sample / "sail.jpg").string())});
    ASSERT_TRUE(run.waitForStarted(10000));
    // Past the request (at most 3 s after the start), its 30 s deadline, and
    // a slow start under the sanitizers.
    const bool ended = run.waitForFinished(42000);
    const std::string output = run.readAll().toStdString();
    if (!ended) {
        run.kill();
        run.waitForFinished(10000);
    }
    EXPECT_FALSE(ended) << "exit " << run.exitCode() << ", " << run.exitStatus() << "\n" << output;
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
    EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
    // The check ran: the module was found beside the program.
    EXPECT_EQ(site.Requests().size(), 1u);
}

}  // namespace
