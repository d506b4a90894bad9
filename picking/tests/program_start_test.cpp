// The program's start-up and shutdown offscreen: the background picture
// and no dialog on a first start, every window setting stored at close and
// restored at the next start, the placements stored before the
// configuration is saved, the command-line photograph (rendered once, at
// the first paint), and the look of the main window after start.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QToolBar>

#include "picking/qt/main_window.h"
#include "picking/qt/online_window.h"
#include "picking/qt/program_main.h"
#include "picking/qt/shell_window.h"
#include "picking/shell_constants.h"
#include "picking/tests/main_window_access.h"
#include "picking/tests/window_test_support.h"
#include "platform/bmp_codec.h"
#include "platform/jpeg_codec.h"
#include "view/qt/graphic_editor_widget.h"

namespace tv {
namespace {

// Looks up the settings key joined to the section with a backslash. It returns "<no key>" or "<no
// value>" instead of failing, so a failed expectation shows which level was missing.
std::string StoredText(RegistryHive& hive, const std::string& section, const std::string& name) {
    const RegistryKey* key =
        hive.Root().Descend(SplitRegistryPath(std::string(kTWPickingSettingsKey) + "\\" + section), false);
    if (key == nullptr) return "<no key>";
    const RegistryValue* v = key->FindValue(name);
    return v == nullptr ? "<no value>" : v->text;
}

// Each program is built inside its own block. Closing the window and leaving the block store the
// settings, so the hive and the configuration file can be checked after the block ends.
TEST(ProgramStart, FirstStartShowsTheBackgroundAndAsksNothing) {
    test::WindowEnvironment env;
    {
        // The argument list is empty, so no photograph is opened and the view keeps the
        // background.
        TervaneVisionProgram program(env.Services(), {});
        TFormTWPicking* main = program.MainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        EXPECT_EQ(main->windowTitle().toStdString(), "Tervane-Vision - Quendal - v1.3");
        EXPECT_EQ(program.Shell()->windowTitle().toStdString(), "Tervane-Vision");
        EXPECT_FALSE(program.Shell()->isVisible());
        EXPECT_FALSE(program.Online()->isVisible());
        // A width of 800 is the background picture's width. Later tests use the same number to
        // tell the background from a loaded photograph.
        const GraphicEditorModel& view = test::Ui(main).GraphicEditor32Picture->Model();
        EXPECT_TRUE(view.UseBitmapFond);
        EXPECT_EQ(view.BitmapFond().Image().width(), 800);
        EXPECT_FALSE(view.UseLogoFond);  // no photograph yet
        EXPECT_TRUE(test::Ui(main).TBXItemWeb->isVisible());
        EXPECT_EQ(test::Ui(main).TBXItemWeb->text().toStdString(), "www.quendal.com");
        EXPECT_FALSE(test::Ui(main).TBXItemNewVersionAvailable->isVisible());
        EXPECT_FALSE(test::Ui(main).TBXItemExportJSON->isVisible());
        EXPECT_TRUE(test::Ui(main).ToolbarAbout->isVisible());
        // The splash is still held by the shell at this point; the golden-picture test removes it
        // with KillSplash before taking its picture.
        EXPECT_NE(program.Shell()->f_FormSplash, nullptr);  // the start-up splash
        // These are the global parameters used when no GlobalParameters.xml has been read. A file
        // that is read replaces them, and a malformed one leaves the list empty.
        EXPECT_EQ(main->Document().f_listeGlobaleParameters, (std::vector<std::string>{"TWS", "TWA", "BS"}));
        EXPECT_TRUE(std::filesystem::is_directory(env.Documents() / "ZIDeduri"));
        // Closing the main window is what writes the window settings and placements checked after
        // the block.
        main->close();
    }
    EXPECT_TRUE(env.prompter.messages.empty());
    // The window's settings, under their sections and names.
    EXPECT_EQ(StoredText(*env.hive, "Controls", "StripeWidth"), "1500");
    EXPECT_EQ(StoredText(*env.hive, "DefaultColors", "UnassignedProfile"), "3507475");
    EXPECT_EQ(StoredText(*env.hive, "DeckView", "value"), "1");
    EXPECT_EQ(StoredText(*env.hive, "ToolWindowVerticalEvolution", "ScaleTilt"), "0");
    // "Export as" is never cut: the stored width is at least the default.
    EXPECT_GE(std::stoi(StoredText(*env.hive, "ListViewProperties", "Col_2_width")), 56);
    // The placements reached the saved configuration file.
    const std::string saved = test::ReadFileBytes(env.software->DocumentsSettingsPath());
    EXPECT_NE(saved.find("confFormTWPicking"), std::string::npos);
    EXPECT_NE(saved.find("confFormTWO"), std::string::npos);
}

TEST(ProgramStart, FloatingToolWindowsStayOffTheDisplayUntilShown) {
    test::WindowEnvironment env;
    TervaneVisionProgram program(env.Services(), {});
    TFormTWPicking* main = program.MainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    const QList<QDockWidget*> docks = main->findChildren<QDockWidget*>();
    // At least three tool windows must exist, so an empty loop cannot pass by default.
    ASSERT_GE(docks.size(), 3);
    for (QDockWidget* dock : docks) {
        SCOPED_TRACE(dock->windowTitle().toStdString());
        EXPECT_TRUE(dock->isFloating());
        EXPECT_FALSE(dock->isVisible());
        // Not even briefly put on the display at start-up.
        EXPECT_FALSE(dock->testAttribute(Qt::WA_WState_Created));
    }
    // Shown later, a tool window still floats as a window of its own.
    QDockWidget* evolution = test::Ui(main).TBXToolWindowVerticalEvolution;
    evolution->show();
    EXPECT_TRUE(evolution->isWindow());
    EXPECT_TRUE(evolution->isVisible());
    main->close();
}

TEST(ProgramStart, SecondStartRestoresWhatTheFirstStored) {
    test::WindowEnvironment env;
    tv::TWPickingSettings changed;
    QRect placement;
    {
        TervaneVisionProgram program(env.Services(), {});
        TFormTWPicking* main = program.MainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        // Index 1 of the view combo is stored as TopView = 1 and comes back as deckView false.
        test::Ui(main).ComboViewPoint->setCurrentIndex(1);
        test::Ui(main).ComboTack->setCurrentIndex(1);
        test::Ui(main).TBXItemAutoscaleOnMouseRelease->setChecked(true);
        test::Ui(main).TBXItemNaturalSpline->setChecked(true);
        main->Document().f_SplineMode = 1;
        // A width of 2.5 is stored as the text "2500", and the default of 1.5 as "1500".
        main->Picking().Controller().SetStripeWidth(2.5f);
        test::Ui(main).EditSailsFile->setText(QStringLiteral("/boats/SailsFile.xml"));
        test::Ui(main).TBXColorItems[1]->setData(255);
        main->setGeometry(40, 50, 700, 500);
        // The geometry the window actually took is kept, not the requested one, so the comparison
        // after restart does not depend on any adjustment by the window system.
        placement = main->geometry();
        // These settings are captured before closing so that values never set here, such as the
        // panel widths, can be compared after the restart.
        changed = main->CurrentSettings();
        main->close();
    }
    EXPECT_EQ(StoredText(*env.hive, "Controls", "StripeWidth"), "2500");
    EXPECT_EQ(StoredText(*env.hive, "TopView", "value"), "1");
    // The second program reads the same hive and settings file the first one wrote.
    env.Restart();
    {
        TervaneVisionProgram program(env.Services(), {});
        TFormTWPicking* main = program.MainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        const tv::TWPickingSettings restored = main->CurrentSettings();
        EXPECT_EQ(restored.deckView, false);
        EXPECT_EQ(restored.starboardTackPicture, false);
        EXPECT_TRUE(restored.autoscaleOnMouseRelease);
        EXPECT_EQ(restored.splineMode, 1);
        EXPECT_TRUE(test::Ui(main).TBXItemNaturalSpline->isChecked());
        EXPECT_FLOAT_EQ(restored.stripeWidth, 2.5f);
        EXPECT_EQ(restored.sailsFile, "/boats/SailsFile.xml");
        EXPECT_EQ(restored.colorProfile, 255);
        EXPECT_EQ(restored.panelToolsWidth, changed.panelToolsWidth);
        EXPECT_EQ(restored.commentsHeight, changed.commentsHeight);
        EXPECT_EQ(main->geometry(), placement);
        main->close();
    }
}

TEST(ProgramStart, AMainWindowStoredOffEveryScreenComesBack) {
    test::WindowEnvironment env;
    // The main-window slot is given coordinates far outside any screen; the constructor must move
    // the window back onto the display.
    env.software->f_configuration.f_config.confWindows.confFormTWPicking =
        t_configWindow{true, 800, 600, -5000, 9000, 0};
    // The slot as a previous run stored it, read through the configuration.
    env.software->f_visionEdition = true;
    // The folder of the settings file is created first, because the save writes the file into it.
    std::filesystem::create_directories(
        std::filesystem::path(env.software->DocumentsSettingsPath()).parent_path());
    env.software->f_configuration.SaveConfigTervane2004(shell::kRegistryRoot, true,
                                                        env.software->DocumentsSettingsPath());
    env.Restart();
    TervaneVisionProgram program(env.Services(), {});
    const QRect r = program.MainWindow()->geometry();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The top-left corner may lie up to 4 pixels outside the available area on each side. For a
    // 1920 x 1080 area at the origin, x may be anywhere from -4 to 1923.
    EXPECT_TRUE(screen.adjusted(-4, -4, 4, 4).contains(r.topLeft())) << r.x() << "," << r.y();
    program.MainWindow()->close();
}

// A plain green photograph of the given size, written as a PNG at p_path.
std::filesystem::path WriteGreenPhotograph(const std::filesystem::path& p_path, int p_width, int p_height) {
    QImage image(p_width, p_height, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    // QImage chooses PNG from the file suffix; the result of the save is not checked.
    image.save(QString::fromStdString(p_path.string()));
    return p_path;
}

TEST(ProgramStart, CommandLinePhotographIsOpenedOrReported) {
    test::WindowEnvironment env;
    const std::filesystem::path photo = WriteGreenPhotograph(env.temp.path() / "sail.png", 64, 48);
    {
        // The photograph's path is the first command-line argument, which the program opens while
        // it starts.
        TervaneVisionProgram program(env.Services(), {QString::fromStdString(photo.string())});
        TFormTWPicking* main = program.MainWindow();
        EXPECT_EQ(main->Document().f_imageFileName, photo.string());
        EXPECT_EQ(main->windowTitle().toStdString(), "Tervane-Vision - Quendal - v1.3 / " + photo.string());
        // A width of 64 shows the document holds the photograph and not the 800-pixel background.
        EXPECT_EQ(main->Document().f_Bitmap->Width(), 64);
        EXPECT_TRUE(test::Ui(main).GraphicEditor32Picture->Model().UseLogoFond);
        main->close();
    }
    EXPECT_TRUE(env.prompter.messages.empty());

    // A photograph that does not load is told with its file and the reason.
    WriteJpegFile(env.temp.path() / "whole.jpg", Bitmap32(64, 48, MakeColor32(10, 200, 30)), 90);
    // The whole JPEG's bytes are kept so the "cut" case can write only its first half.
    const std::string jpeg = test::ReadFileBytes(env.temp.path() / "whole.jpg");
    std::vector<uint8_t> zeroWide = EncodeBmp(Bitmap32());
    // The empty Bitmap32 encodes a width of 0. In a BMP file the info header starts at byte 14, so
    // byte 22 is the low byte of the height field, and the file now claims 0 x 37 pixels.
    zeroWide[22] = 37;  // the height
    struct Case {
        const char* file;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"broken.jpg", "not a picture", "unknown picture format (not BMP, JPEG or PNG)"},
        {"cut.jpg", jpeg.substr(0, jpeg.size() / 2), "cannot decode JPEG: JPEG data truncated"},
        {"zero_wide.bmp", std::string(zeroWide.begin(), zeroWide.end()), "picture of 0 x 37 pixels"},
    };
    // Each broken file gets a new program, so every case starts from the same first-start state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path broken = env.temp.path() / c.file;
        test::WriteFileBytes(broken, c.bytes);
        // The prompter's messages are cleared so the size check counts only the messages from this
        // case.
        env.prompter.messages.clear();
        TervaneVisionProgram program(env.Services(),
                                     {QString::fromStdString(broken.string()), QStringLiteral("x")});
        TFormTWPicking* main = program.MainWindow();
        ASSERT_EQ(env.prompter.messages.size(), 1u);
        EXPECT_EQ(env.prompter.messages[0].text,
                  "Error during file loading\n\"" + broken.string() + "\"\n" + c.reason);
        EXPECT_TRUE(main->Document().f_imageFileName.empty());  // the window stays as it was
        EXPECT_EQ(main->windowTitle().toStdString(), "Tervane-Vision - Quendal - v1.3");
        // ...with the background, as after a start without a photograph.
        EXPECT_EQ(main->Document().f_Bitmap->Width(), 800);
        EXPECT_EQ(test::Ui(main).GraphicEditor32Picture->Model().BitmapFond().Width(), 800);
        main->close();
    }
    {
        // A first argument that is no file is ignored silently.
        env.prompter.messages.clear();
        // A missing file as first argument gives neither a message nor a file name.
        TervaneVisionProgram program(env.Services(), {QStringLiteral("/no/such/sail.jpg")});
        EXPECT_TRUE(program.MainWindow()->Document().f_imageFileName.empty());
        program.MainWindow()->close();
    }
    EXPECT_TRUE(env.prompter.messages.empty());
}

// Runs the message loop while a message is up, as a modal box does, and
// notes the width of the picture the main window's view holds then.
class LoopingPrompter : public test::ScriptedPrompter {
public:
    // Pending events are processed first, as a modal box's loop would, so anything queued before
    // the message runs now. Then, for each main window among the top-level windows, the width of
    // its view's background is recorded. The base prompter then records and answers the message.
    ModalResult Message(const MessageRequest& request) override {
        QCoreApplication::processEvents();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* main = dynamic_cast<TFormTWPicking*>(window))
                widths.push_back(test::Ui(main).GraphicEditor32Picture->Model().BitmapFond().Width());
        }
        return ScriptedPrompter::Message(request);
    }
    // This holds one entry per message for each main window that was open at that moment.
    std::vector<int> widths;
};

TEST(ProgramStart, AMessageWhileTheCommandLinePhotographLoadsHasTheBackgroundUnderIt) {
    test::WindowEnvironment env;
    LoopingPrompter prompter;
    WindowServices services = env.Services();
    // Only the prompter is replaced; every other service still comes from the environment.
    services.prompter = &prompter;
    const std::filesystem::path broken = env.temp.path() / "broken.jpg";
    test::WriteFileBytes(broken, "not a picture");
    TervaneVisionProgram program(services, {QString::fromStdString(broken.string())});
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text.rfind("Error during file loading\n", 0), 0u);
    // The single entry of 800 shows the background was already set in the view when the load error
    // was shown.
    EXPECT_EQ(prompter.widths, (std::vector<int>{800}));
    program.MainWindow()->close();
}

TEST(ProgramStart, CommandLinePhotographIsRenderedOnceAtTheFirstPaint) {
    test::WindowEnvironment env;
    const std::filesystem::path photo = WriteGreenPhotograph(env.temp.path() / "sail.png", 640, 480);
    TervaneVisionProgram program(env.Services(), {QString::fromStdString(photo.string())});
    TFormTWPicking* main = program.MainWindow();
    TGraphicEditor32* view = test::Ui(main).GraphicEditor32Picture;
    // The logo, the showing of the window and the photograph each asked
    // for a render (the background, replaced by the photograph, was never
    // drawn); none is done before a paint.
    EXPECT_EQ(view->Model().RenderCount(), 0);
    EXPECT_TRUE(view->Model().RenderPending());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    // Processing events lets the first paint run, and the pending render is done during it.
    QCoreApplication::processEvents();
    // Three render requests end in exactly one render.
    EXPECT_EQ(view->Model().RenderCount(), 1);
    const QImage shown = view->grab().toImage();
    // The centre pixel has the photograph's green, so the render drew the photograph and not the
    // background.
    const QColor centre = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    EXPECT_EQ(centre, QColor(10, 200, 30));
    main->close();
}

TEST(ProgramStart, GlobalParametersAreReadAndAMalformedFileIsReported) {
    test::WindowEnvironment env;
    std::filesystem::create_directories(env.Documents() / "ZIDeduri");
    // Both Param names are read, and their order in the file is kept.
    test::WriteFileBytes(
        env.Documents() / "ZIDeduri" / "GlobalParameters.xml",
        "<Tervane-Vision><Param ParameterName=\"Heel\"/><Param ParameterName=\"TWS\"/></Tervane-Vision>");
    {
        TervaneVisionProgram program(env.Services(), {});
        EXPECT_EQ(program.MainWindow()->Document().f_listeGlobaleParameters,
                  (std::vector<std::string>{"Heel", "TWS"}));
        program.MainWindow()->close();
    }
    EXPECT_TRUE(env.prompter.messages.empty());
    // The file is cut off inside a tag, so it cannot be parsed.
    test::WriteFileBytes(env.Documents() / "ZIDeduri" / "GlobalParameters.xml", "<Tervane-Vision><Param");
    env.Restart();
    {
        TervaneVisionProgram program(env.Services(), {});
        // After the parse error the list is empty, not the defaults a first start gets.
        EXPECT_TRUE(program.MainWindow()->Document().f_listeGlobaleParameters.empty());
        program.MainWindow()->close();
    }
    // Exactly one message is shown, and it names the file.
    ASSERT_EQ(env.prompter.messages.size(), 1u);
    EXPECT_NE(env.prompter.messages[0].text.find("GlobalParameters.xml"), std::string::npos);
    // The malformed file is left as it was, not rewritten.
    EXPECT_EQ(test::ReadFileBytes(env.Documents() / "ZIDeduri" / "GlobalParameters.xml"),
              "<Tervane-Vision><Param");
}

TEST(ProgramStart, MainWindowLooksAsItShould) {
    test::WindowEnvironment env;
    TervaneVisionProgram program(env.Services(), {});
    TFormTWPicking* main = program.MainWindow();
    // The splash is removed so it cannot show in the compared picture.
    program.Shell()->KillSplash();
    // The size is fixed so the grabbed picture has the golden picture's dimensions.
    main->setGeometry(100, 100, 760, 480);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    // The short wait lets paints still queued after exposure finish before the grab.
    QTest::qWait(50);
    // Antialiased text may differ slightly between font builds: 24 per channel,
    // and at most 1% of the pixels beyond that.
    const QImage picture = main->grab().toImage();
    // The last argument allows 1% of the pixels to differ by more than 24 per channel. At 760 x
    // 480 that is 364800 / 100 = 3648 pixels.
    EXPECT_TRUE(test::MatchesGoldenPicture(picture, "main_window_start", 24,
                                           picture.width() * picture.height() / 100));
    main->close();
}

}  // namespace
}  // namespace tv
