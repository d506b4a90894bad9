// "Camera settings finder" and the "Calibrate" command: dragging a point,
// "Ok" writing the boat file, "Cancel" leaving it untouched.

#include "picking/qt/calibration_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>

#include "foundation/user_message.h"
#include "picking/calibration_points.h"
#include "picking/tests/study_fixture.h"
#include "picking/tests/synthetic_camera.h"
#include "picking/tests/window_test_support.h"
#include "platform/png_codec.h"
#include "view/qt/graphic_editor_widget.h"

namespace tv {
namespace {

// A boat file with one camera calibrated on a 400 x 300 picture, and that
// picture (a gradient, so that a shown picture is not blank).
struct CalibrationFixture : ::testing::Test {
    // env provides the temporary folder and a prompter stub. The stub records file requests and
    // messages, and answers from the queues the test fills.
    test::WindowEnvironment env;
    t_TWPicking3DSettings settings;
    std::filesystem::path boatFile, picture;
    std::vector<std::string> modelMessages;

    void SetUp() override {
        const auto camera = test::SyntheticCamera::Make({-2, 0.5, -3}, 1.3, 0.4, 0.0, 500.0, 400, 300);
        // The camera is calibrated from two points that the synthetic camera places at pixels
        // (100, 220) and (330, 60) of its 400 x 300 image.
        settings.f_CamSettingsList.push_back(
            camera.Calibrated(camera.PointAt({100, 220}, 12), camera.PointAt({330, 60}, 9)));
        settings.AddSailCategory("Main", 0, {0, 1, 0}, {0, 16, 0});
        boatFile = env.temp / "BoatFile.xml";
        settings.SaveToXMLBoatFile(boatFile);
        picture = env.temp / "calibration.png";
        // An opaque gradient: red grows with x, green with y, and blue is fixed at 90. For
        // example, x = 200 gives red 127.
        Bitmap32 b(400, 300);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                b.SetAt(
                    x, y,
                    0xFF000000u | static_cast<Color32>((x * 255 / 400) << 16 | (y * 255 / 300) << 8 | 90));
        WritePngFile(picture, b);
        // TearDown removes the hook, so messages after the test do not reach a destroyed fixture.
        SetUserMessageHook([this](const std::string& text) { modelMessages.push_back(text); });
    }
    void TearDown() override { SetUserMessageHook(nullptr); }

    // Camera 0 of the fixture's settings, the boat file, and the temporary folder.
    CalibrationCommandInputs Inputs() { return {&settings, 0, boatFile.string(), env.temp.path().string()}; }
    // The answer is queued for the next file dialog. std::nullopt is a dialog closed without a
    // file, which makes the command return false.
    Prompter& Choose(std::optional<std::string> answer) {
        env.prompter.fileAnswers.push_back(answer);
        return env.prompter;
    }
    const std::vector<FileRequest>& requests() { return env.prompter.files; }
};

// The event is built by hand so that the left button is reported as held during the move. The view
// then treats the move as a drag.
void MoveWithLeftButton(QWidget* w, QPoint to) {
    QMouseEvent move(QEvent::MouseMove, QPointF(to), w->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

TEST_F(CalibrationFixture, DraggingPointTwoThenOkWritesItIntoTheBoatFile) {
    QWidget owner;
    TFormPositionnementCam& dialog = GetFormPositionnementCam(owner, env.prompter);
    // The same owner always gets back the same dialog.
    EXPECT_EQ(&dialog, &GetFormPositionnementCam(owner, env.prompter));  // kept between uses
    t_vect2 dropWorld{};
    // RunModal is replaced so that the test drives the dialog in place of the modal loop.
    dialog.RunModal = [&](TFormPositionnementCam& d) {
        d.show();
        d.resize(800, 600);
        QApplication::processEvents();
        EXPECT_EQ(d.windowTitle(), "Camera settings finder");
        TGraphicEditor32* view = d.GraphicEditor32PickPts;
        GraphicEditorModel& m = view->Model();
        const t_vect2 at = m.ReelToCanvas(d.f_Poly2d[1]);
        // The press lands 2 pixels to the right of point 2, so a near miss must still pick the
        // point.
        const QPoint press(static_cast<int>(std::lround(at[0])) + 2, static_cast<int>(std::lround(at[1])));
        const QPoint drop = press + QPoint(-40, 25);
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, press);
        MoveWithLeftButton(view, press + QPoint(-10, 5));
        MoveWithLeftButton(view, drop);
        // The world position of the drop is taken before release, to compare with the edit field
        // and with the saved file.
        dropWorld = m.CanvasToReel({static_cast<float>(drop.x()), static_cast<float>(drop.y())});
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, drop);
        // The 300 passed here is the image height, which CalibrationPointText is given along with
        // the dropped point.
        EXPECT_EQ(d.EditCoordPoint2->text().toStdString(), CalibrationPointText(dropWorld, 300.0f));
        d.TBXItemOK->trigger();
    };
    const t_vect2 pointA = settings.GetCamSettings(0).f_RefPtA_Image;
    ASSERT_TRUE(RunCalibrationCommand(dialog, Choose(picture.string()), Inputs()));
    // With no previous picture, no question is asked and the file dialog opens straight away.
    ASSERT_EQ(requests().size(), 1u);  // no previous picture: no question, straight to the file dialog
    EXPECT_EQ(requests()[0].title, "Select picture for calibration");
    EXPECT_EQ(requests()[0].filter, "Image file (*.jpg *.png)");
    EXPECT_TRUE(env.prompter.messages.empty() || env.prompter.messages.back().text == "Boat file updated!");
    ASSERT_FALSE(env.prompter.messages.empty());
    EXPECT_EQ(env.prompter.messages.back().text, "Boat file updated!");

    t_TWPicking3DSettings reread;
    reread.LoadFromBoatFile(boatFile.string());
    ASSERT_EQ(reread.CamCount(), 1);
    const t_TWPicking3DSettingsCam& cam = reread.GetCamSettings(0);
    EXPECT_NEAR(cam.f_RefPtB_Image[0], dropWorld[0], 0.05);  // the file keeps a tenth of a pixel
    // The file stores y as 300 minus the view's y, counting from the other edge of the
    // 300-pixel-high image.
    EXPECT_NEAR(cam.f_RefPtB_Image[1], 300.0f - dropWorld[1], 0.05);
    EXPECT_NEAR(cam.f_RefPtA_Image[0], pointA[0], 0.05);
    EXPECT_NEAR(cam.f_RefPtA_Image[1], pointA[1], 0.05);
    EXPECT_EQ(cam.f_imageFilenameForCalibration, picture.string());
}

// A previous picture is set, so the command first asks whether to reuse it.
TEST_F(CalibrationFixture, CancelAfterADragLeavesTheBoatFileByteIdentical) {
    const std::string before = test::ReadFileBytes(boatFile);
    settings.GetCamSettings(0).f_imageFilenameForCalibration = picture.string();
    const t_vect2 pointB = settings.GetCamSettings(0).f_RefPtB_Image;
    QWidget owner;
    TFormPositionnementCam& dialog = GetFormPositionnementCam(owner, env.prompter);
    dialog.RunModal = [&](TFormPositionnementCam& d) {
        d.show();
        d.resize(800, 600);
        QApplication::processEvents();
        TGraphicEditor32* view = d.GraphicEditor32PickPts;
        const t_vect2 at = view->Model().ReelToCanvas(d.f_Poly2d[1]);
        const QPoint press(static_cast<int>(at[0]), static_cast<int>(at[1]));
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, press);
        MoveWithLeftButton(view, press + QPoint(30, 30));
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, press + QPoint(30, 30));
        d.TBXItemCancel->trigger();
    };
    env.prompter.messageAnswers = {ModalResult::Yes};  // "Use previous"
    EXPECT_FALSE(RunCalibrationCommand(dialog, env.prompter, Inputs()));
    ASSERT_EQ(env.prompter.messages.size(), 1u);
    const MessageRequest& question = env.prompter.messages[0];
    EXPECT_EQ(question.text, "Use the image used for the previous calibration or select a new image?");
    EXPECT_EQ(question.captions, (std::vector<std::string>{"Use previous", "Select another image"}));
    EXPECT_EQ(question.widths, (std::vector<int>{120, 160}));
    EXPECT_TRUE(requests().empty());
    // Cancel writes nothing: the file keeps its bytes, and the in-memory point B keeps its value
    // even after the drag.
    EXPECT_EQ(test::ReadFileBytes(boatFile), before);
    EXPECT_EQ(settings.GetCamSettings(0).f_RefPtB_Image, pointB);
}

// A press 60 pixels below point 1 picks no point, so the drag moves neither point.
TEST_F(CalibrationFixture, PressAwayFromThePointsMovesNothing) {
    QWidget owner;
    TFormPositionnementCam& dialog = GetFormPositionnementCam(owner, env.prompter);
    dialog.RunModal = [&](TFormPositionnementCam& d) {
        d.show();
        d.resize(800, 600);
        QApplication::processEvents();
        TGraphicEditor32* view = d.GraphicEditor32PickPts;
        const t_vect2 p1 = d.f_Poly2d[0], p2 = d.f_Poly2d[1];
        const t_vect2 a = view->Model().ReelToCanvas(p1);
        // Well away from both points and from the line between them.
        const QPoint press(static_cast<int>(a[0]), static_cast<int>(a[1]) + 60);
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, press);
        MoveWithLeftButton(view, press + QPoint(20, 20));
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, press + QPoint(20, 20));
        EXPECT_EQ(d.f_Poly2d[0], p1);
        EXPECT_EQ(d.f_Poly2d[1], p2);
        // The wheel over the top panel does not zoom; over the view it does.
        const t_cadrage before = view->Model().Cadrage();
        // The wheel event is aimed at the coordinate edit field. The view's frame must not change.
        QWheelEvent wheel(QPointF(10, 10), d.EditCoordPoint1->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(d.EditCoordPoint1, &wheel);
        EXPECT_EQ(view->Model().Cadrage().CadreMaxX, before.CadreMaxX);
        d.TBXItemOK->trigger();
    };
    EXPECT_TRUE(RunCalibrationCommand(dialog, Choose(picture.string()), Inputs()));
}

// Camera index 1 is beyond the single camera. The command fails without a question, a file dialog
// or a message.
TEST_F(CalibrationFixture, MissingPictureSizeMismatchAndBadIndex) {
    QWidget owner;
    TFormPositionnementCam& dialog = GetFormPositionnementCam(owner, env.prompter);
    bool shown = false;
    dialog.RunModal = [&](TFormPositionnementCam& d) {
        shown = true;
        d.show();
        QApplication::processEvents();
        d.TBXItemCancel->trigger();
    };
    CalibrationCommandInputs beyond = Inputs();
    beyond.cameraIndex = 1;
    EXPECT_FALSE(RunCalibrationCommand(dialog, env.prompter, beyond));
    EXPECT_TRUE(requests().empty());
    EXPECT_TRUE(env.prompter.messages.empty());

    const std::string gone = (env.temp / "gone.png").string();
    // A picture that does not exist gives a message, and the dialog is never shown.
    EXPECT_FALSE(RunCalibrationCommand(dialog, Choose(gone), Inputs()));
    EXPECT_FALSE(shown);
    ASSERT_EQ(env.prompter.messages.size(), 1u);
    EXPECT_EQ(env.prompter.messages[0].text, "File not found: " + gone);

    // A picture of another size than the camera's: the status bar says so.
    const auto small = env.temp / "small.png";
    // A 200 x 150 picture against a 400 x 300 camera, so the status bar must name both sizes.
    WritePngFile(small, Bitmap32(200, 150, 0xFF808080u));
    dialog.RunModal = [&](TFormPositionnementCam& d) {
        d.show();
        QApplication::processEvents();
        const std::string status = d.StatusBar->currentMessage().toStdString();
        EXPECT_NE(status.find("200 x 150"), std::string::npos) << status;
        EXPECT_NE(status.find("400 x 300"), std::string::npos) << status;
        d.TBXItemCancel->trigger();
    };
    EXPECT_FALSE(RunCalibrationCommand(dialog, Choose(small.string()), Inputs()));
}

TEST_F(CalibrationFixture, PictureTurnedByItsExifOrientationAndUnusablePointsReported) {
    // Stored 300 x 400 with orientation 6: shown upright, 400 x 300, the
    // camera's size, so no size warning.
    const auto turned = env.temp / "turned.jpg";
    // The picture is stored 300 x 400 with EXIF orientation 6. It must be shown as 400 x 300, and
    // no size warning must appear.
    const std::vector<uint8_t> jpeg = test::JpegWithOrientation(test::QuadrantPicture(300, 400), 6);
    test::WriteFileBytes(turned, std::string(jpeg.begin(), jpeg.end()));
    QWidget owner;
    TFormPositionnementCam& dialog = GetFormPositionnementCam(owner, env.prompter);
    std::string status;
    dialog.RunModal = [&](TFormPositionnementCam& d) {
        d.show();
        QApplication::processEvents();
        EXPECT_EQ(d.f_Bitmap->Width(), 400);
        EXPECT_EQ(d.f_Bitmap->Height(), 300);
        EXPECT_TRUE(d.StatusBar->currentMessage().isEmpty()) << d.StatusBar->currentMessage().toStdString();
        // Point 2 dropped onto point 1: no camera solves from one direction.
        d.f_Poly2d.set_element(1, d.f_Poly2d[0]);
        d.MAJ(false);
        status = d.StatusBar->currentMessage().toStdString();
        d.TBXItemCancel->trigger();
    };
    EXPECT_FALSE(RunCalibrationCommand(dialog, Choose(turned.string()), Inputs()));
    EXPECT_NE(status.find("not usable"), std::string::npos) << status;
}

TEST_F(CalibrationFixture, WheelOverTheViewZoomsAboutThePointer) {
    QWidget owner;
    TFormPositionnementCam& dialog = GetFormPositionnementCam(owner, env.prompter);
    dialog.RunModal = [&](TFormPositionnementCam& d) {
        d.show();
        d.resize(800, 600);
        QApplication::processEvents();
        TGraphicEditor32* view = d.GraphicEditor32PickPts;
        // Zoom is measured as the width of the model's frame in X.
        const auto width = [&] {
            return view->Model().Cadrage().CadreMaxX - view->Model().Cadrage().CadreMinX;
        };
        const float before = width();
        const QPointF at(view->width() / 2.0, view->height() / 2.0);
        QWheelEvent down(at, view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &down);
        EXPECT_LT(width(), before);  // wheel down zooms in
        // The flag is set back to false afterwards, because the dialog object is kept between
        // uses.
        d.f_InvertMouseWheelZoom = true;
        const float zoomed = width();
        QApplication::sendEvent(view, &down);
        EXPECT_GT(width(), zoomed);  // inverted: wheel down zooms out
        d.f_InvertMouseWheelZoom = false;
        d.TBXItemCancel->trigger();
    };
    RunCalibrationCommand(dialog, Choose(picture.string()), Inputs());
}

TEST_F(CalibrationFixture, GoldenPicture) {
    QWidget owner;
    TFormPositionnementCam& dialog = GetFormPositionnementCam(owner, env.prompter);
    dialog.RunModal = [&](TFormPositionnementCam& d) {
        // A normal window state and a fixed 640 x 480 size keep the captured image the same size
        // on every run. MAJ(true) redraws before the capture.
        d.setWindowState(Qt::WindowNoState);
        d.show();
        d.resize(640, 480);
        QApplication::processEvents();
        d.MAJ(true);
        EXPECT_TRUE(test::MatchesGoldenPicture(d.grab().toImage(), "calibration_dialog", 24, 400));
        d.TBXItemCancel->trigger();
    };
    RunCalibrationCommand(dialog, Choose(picture.string()), Inputs());
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// The working folder for the length of a test.
struct WorkingFolder {
    // The folder in use at construction is saved before the change. The destructor restores it
    // even when an assertion ends the test early.
    std::filesystem::path previous = std::filesystem::current_path();
    explicit WorkingFolder(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() { std::filesystem::current_path(previous); }
};

// The boat file names its picture "calibration.png", beside it; the program
// runs from another folder.
TEST_F(CalibrationFixture, ARelativePictureNameIsTakenFromTheBoatFilesFolder) {
    // The picture is given by a bare name that is relative to the boat file.
    settings.GetCamSettings(0).f_imageFilenameForCalibration = "calibration.png";
    settings.SaveToXMLBoatFile(boatFile);
    // The test runs from another folder, so the name cannot be found relative to the working
    // folder.
    const WorkingFolder elsewhere(env.temp / "elsewhere");
    QWidget owner;
    TFormPositionnementCam& dialog = GetFormPositionnementCam(owner, env.prompter);
    std::string shown;
    dialog.RunModal = [&](TFormPositionnementCam& d) {
        // The dialog is not shown; it only records the path it resolved and then confirms.
        shown = d.f_PictureFilename;
        d.TBXItemOK->trigger();
    };
    env.prompter.messageAnswers = {ModalResult::Yes};  // "Use previous"
    ASSERT_TRUE(RunCalibrationCommand(dialog, env.prompter, Inputs()));
    ASSERT_FALSE(env.prompter.messages.empty());
    EXPECT_EQ(env.prompter.messages[0].text,
              "Use the image used for the previous calibration or select a new image?");
    EXPECT_TRUE(requests().empty());
    // The bare name resolves to the picture beside the boat file.
    EXPECT_EQ(std::filesystem::path(shown), picture);
    // The boat file keeps the name as it gave it.
    t_TWPicking3DSettings reread;
    reread.LoadFromBoatFile(boatFile.string());
    EXPECT_EQ(reread.GetCamSettings(0).f_imageFilenameForCalibration, "calibration.png");

    // "Select another image" opens the file dialog in the boat file's folder.
    env.prompter.messageAnswers = {ModalResult::No};
    // Choosing "Select another image" and then closing the file dialog returns false. The request
    // opens in the boat file's folder with the old name filled in.
    EXPECT_FALSE(RunCalibrationCommand(dialog, Choose(std::nullopt), Inputs()));
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(std::filesystem::path(requests()[0].folder), env.temp.path());
    EXPECT_EQ(requests()[0].fileName, "calibration.png");
}

// Names are trimmed and ".." is resolved. Absolute names stay as given, a blank name gives an
// empty path, and with no boat file the name is returned unchanged.
TEST(CalibrationPicturePath, RelativeNamesAreTakenFromTheBoatFilesFolder) {
    EXPECT_EQ(CalibrationPicturePath("sail.png", "/boats/b1/Boat.xml"), "/boats/b1/sail.png");
    EXPECT_EQ(CalibrationPicturePath(" pics/../sail.png ", "/boats/b1/Boat.xml"), "/boats/b1/sail.png");
    EXPECT_EQ(CalibrationPicturePath("/pictures/sail.png", "/boats/b1/Boat.xml"), "/pictures/sail.png");
    EXPECT_EQ(CalibrationPicturePath("  ", "/boats/b1/Boat.xml"), "");
    EXPECT_EQ(CalibrationPicturePath("sail.png", ""), "sail.png");
}

}  // namespace
}  // namespace tv
