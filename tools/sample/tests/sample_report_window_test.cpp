// What the 3D measurement tells beside the values, on the bundled sample in
// the 3D mode: a boat file whose camera was calibrated on another picture
// size, or whose camera cannot be used, is told in the status bar at once,
// beside the picking hint; the line goes when the boat file is mended and
// "Load files" reads it again, and when the 3D mode is left. Without a boat
// file the line says so, and a line that looks like markup shows as typed.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "picking/boat_settings.h"
#include "picking/qt/main_window.h"
#include "picking/tests/main_window_access.h"
#include "picking/tests/window_test_support.h"
#include "testsupport/message_catcher.h"
#include "tools/sample/sample_files.h"
#include "tools/sample/tests/sample_window_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tv::sample;

// The boat file beside the photograph written again from the sample's
// scene, spoilt by the given change, then read with a click on "Load files".
void LoadBoatFile(SampleMainWindow& w, const std::function<void(t_TWPicking3DSettings&)>& spoil) {
    auto ui = w.Ui();
    const fs::path boatFile = ui.EditBoatFile->text().toStdString();
    ASSERT_TRUE(fs::is_regular_file(boatFile));
    t_TWPicking3DSettings boat;
    FillBoatSettings(w.opened.scene, boat);
    if (spoil) spoil(boat);
    boat.SaveToXMLBoatFile(boatFile);
    QPushButton* load = ui.ButtonLoad3DSettings;
    QTest::mouseClick(w.main->windowHandle(), Qt::LeftButton, {}, load->mapTo(w.main, load->rect().center()));
    QApplication::processEvents();
}

// A tip's text as Qt shows it: as markup when it looks like markup.
QString AsShown(const QString& tip, Qt::TextFormat format = Qt::AutoText) {
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(tip))) return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

// The tip Qt shows on a hover over the widget's middle; null when none.
const QLabel* HoverTip(QWidget* widget) {
    QHelpEvent hover(QEvent::ToolTip, widget->rect().center(), widget->mapToGlobal(widget->rect().center()));
    QApplication::sendEvent(widget, &hover);
    QApplication::processEvents();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->inherits("QTipLabel")) return qobject_cast<const QLabel*>(top);
    return nullptr;
}

// Whether the shown text holds the lines in order, each on lines of its own,
// a long one broken only at blanks.
bool ShowsLinesBrokenAtBlanks(const QString& shown, const QStringList& lines) {
    const QStringList pieces = shown.split(QLatin1Char('\n'));
    qsizetype k = 0;
    for (const QString& line : lines) {
        if (k == pieces.size()) return false;
        QString joined = pieces[k++];
        while (joined.size() < line.size() && k < pieces.size()) joined += QLatin1Char(' ') + pieces[k++];
        if (joined != line) return false;
    }
    return k == pieces.size();
}

TEST(SampleReportWindow, AMisfitCameraIsToldInTheStatusBarUntilItIsMended) {
    struct Case {
        const char* name;
        std::function<void(t_TWPicking3DSettingsCam&)> spoil;
        const char* told;
        bool measured3D;
    };
    const Case cases[] = {
        {"the camera calibrated on a picture of another size",
         [](t_TWPicking3DSettingsCam& cam) {
             // The same camera, on a picture twice as large each way.
             cam.f_ImageWidth = 1600;
             cam.f_ImageHeight = 1200;
             for (t_vect2* pixel : {&cam.f_RefPtA_Image, &cam.f_RefPtB_Image})
                 *pixel = {2.0f * (*pixel)[0], 2.0f * (*pixel)[1]};
         },
         "Warning: the photograph is 800 x 600 pixels but camera \"MainCam\" was calibrated on 1600 x 1200 "
         "pixels: the 3D values may be wrong.",
         true},
        {"a camera that cannot be used",
         [](t_TWPicking3DSettingsCam& cam) { cam.f_RefPtB_Image = cam.f_RefPtA_Image; },
         "No 3D values: camera \"MainCam\" is unusable: the two reference points have the same pixel "
         "position.",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleMainWindow w;  // Yes: the associated boat and sails files
        TFormTWPicking* main = w.main;
        auto ui = w.Ui();
        QLabel* panel = ui.StatusBarPanel1;
        const auto loadBoatFile = [&](bool spoilt) {
            LoadBoatFile(w, [&](t_TWPicking3DSettings& boat) {
                if (spoilt) c.spoil(*boat.f_CamSettingsList.at(0));
            });
        };
        // The line shown in the status bar, to the right of the picking
        // hint, whole as far as the window is wide.
        const auto told = [&] {
            if (!panel->isVisible() || !panel->text().contains(QString::fromStdString(c.told))) return false;
            const QRect place(panel->mapTo(main, QPoint(0, 0)), panel->size());
            EXPECT_TRUE(main->statusBar()->geometry().contains(place.center()));
            EXPECT_GE(place.left(),
                      ui.StatusBarPanel0->mapTo(main, QPoint(0, 0)).x() + ui.StatusBarPanel0->width());
            EXPECT_GE(place.width(), 300);
            EXPECT_TRUE(AsShown(panel->toolTip())
                            .replace(QLatin1Char('\n'), QLatin1Char(' '))
                            .contains(QString::fromStdString(c.told)));
            return true;
        };

        ui.TBXItem3DMode->trigger();
        loadBoatFile(false);
        ASSERT_TRUE(main->MeasurementReport().measured3D);
        EXPECT_FALSE(told());
        const QString hint = ui.StatusBarPanel0->text();
        const int leastWidth = main->statusBar()->minimumSizeHint().width();

        loadBoatFile(true);
        EXPECT_EQ(main->MeasurementReport().measured3D, c.measured3D);
        EXPECT_TRUE(told()) << panel->text().toStdString();
        EXPECT_EQ(ui.StatusBarPanel0->text(), hint);  // the hint keeps its panel
        // However long the line, the status bar asks the window for no more
        // width than the room between two panels.
        EXPECT_LT(main->statusBar()->minimumSizeHint().width(), leastWidth + 20);

        loadBoatFile(false);
        EXPECT_TRUE(main->MeasurementReport().measured3D);
        EXPECT_FALSE(told()) << panel->text().toStdString();

        // Spoilt again, then out of the 3D mode: nothing measured in 3D,
        // nothing told about it.
        loadBoatFile(true);
        EXPECT_TRUE(told());
        ui.TBXItem3DMode->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(main->IsProfileMode3d());
        EXPECT_FALSE(panel->isVisible());
    }
}

// Without a boat file read, the 3D mode's line says that none is loaded
// rather than that it lacks a camera: none named, or the one named moved
// away (its "Load files" told as invalid).
TEST(SampleReportWindow, WithNoBoatFileReadTheLineSaysThatNoneIsLoaded) {
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "the boat file named moved away" : "no boat file named");
        // The associated boat and sails files loaded only when named.
        SampleMainWindow w(named ? tv::ModalResult::Yes : tv::ModalResult::No);
        auto ui = w.Ui();
        ui.TBXItem3DMode->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(w.main->IsProfileMode3d());
        if (named) {
            ASSERT_TRUE(w.main->MeasurementReport().measured3D);
            const fs::path boatFile = ui.EditBoatFile->text().toStdString();
            fs::rename(boatFile, fs::path(boatFile).concat(".moved"));
            QPushButton* load = ui.ButtonLoad3DSettings;
            tv::test::MessageCatcher told;
            QTest::mouseClick(w.main->windowHandle(), Qt::LeftButton, {},
                              load->mapTo(w.main, load->rect().center()));
            QApplication::processEvents();
            EXPECT_EQ(ui.EditBoatFile->text().toStdString(), boatFile.string());
            ASSERT_EQ(told.shown.size(), 1u);
            EXPECT_EQ(told.shown[0].rfind("Error: Invalid boat file!", 0), 0u) << told.shown[0];
        } else {
            ASSERT_TRUE(ui.EditBoatFile->text().isEmpty());
        }
        EXPECT_FALSE(w.main->MeasurementReport().measured3D);
        EXPECT_TRUE(ui.StatusBarPanel1->isVisible());
        EXPECT_EQ(ui.StatusBarPanel1->text().toStdString(), "No 3D values: no boat file is loaded.");
    }
}

// A line whose text looks like markup (a camera comment "<b>Top</b>") shows
// as typed in the panel and in its tip, each line of the report on a line
// of its own.
TEST(SampleReportWindow, ALineThatLooksLikeMarkupIsShownAsTyped) {
    SampleMainWindow w;  // Yes: the associated boat and sails files
    auto ui = w.Ui();
    ui.TBXItem3DMode->trigger();
    QApplication::processEvents();
    // Two lines: the camera calibrated on a larger picture, and no sail
    // category.
    LoadBoatFile(w, [](t_TWPicking3DSettings& boat) {
        t_TWPicking3DSettingsCam& cam = *boat.f_CamSettingsList.at(0);
        cam.f_comment = "<b>Top</b>";
        cam.f_ImageWidth = 1600;
        cam.f_ImageHeight = 1200;
        for (t_vect2* pixel : {&cam.f_RefPtA_Image, &cam.f_RefPtB_Image})
            *pixel = {2.0f * (*pixel)[0], 2.0f * (*pixel)[1]};
        boat.f_listeSailCat.clear();
        boat.f_listeSailType.Clear();
        boat.f_listeSailTackAncPos.vider();
        boat.f_listeSailHeadAncPos.vider();
    });
    const std::vector<std::string>& lines = w.main->MeasurementReport().status;
    ASSERT_GE(lines.size(), 2u);
    ASSERT_NE(lines[0].find("camera \"<b>Top</b>\""), std::string::npos) << lines[0];
    QStringList expected;
    for (const std::string& line : lines) expected.append(QString::fromStdString(line));

    QLabel* panel = ui.StatusBarPanel1;
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->textFormat(), Qt::PlainText);
    EXPECT_TRUE(panel->text().startsWith(expected[0]));

    // The tip as Qt shows it, from a hover over the panel.
    const QLabel* tip = HoverTip(panel);
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(ShowsLinesBrokenAtBlanks(AsShown(tip->text(), tip->textFormat()), expected))
        << AsShown(tip->text(), tip->textFormat()).toStdString();
    QToolTip::hideText();
}

// A line longer than the screen is wide (a long camera name) goes on over
// further lines of the tip, broken at blanks: the tip fits the screen.
TEST(SampleReportWindow, ALineLongerThanTheScreenWrapsAtBlanksInTheTip) {
    SampleMainWindow w;  // Yes: the associated boat and sails files
    auto ui = w.Ui();
    ui.TBXItem3DMode->trigger();
    QApplication::processEvents();
    std::string camera;
    for (int i = 0; i < 30; ++i) camera += "masthead camera " + std::to_string(i) + " ";
    camera += "end";
    LoadBoatFile(w, [&camera](t_TWPicking3DSettings& boat) {
        t_TWPicking3DSettingsCam& cam = *boat.f_CamSettingsList.at(0);
        cam.f_comment = camera;
        cam.f_ImageWidth = 1600;
        cam.f_ImageHeight = 1200;
        for (t_vect2* pixel : {&cam.f_RefPtA_Image, &cam.f_RefPtB_Image})
            *pixel = {2.0f * (*pixel)[0], 2.0f * (*pixel)[1]};
    });
    QStringList expected;
    for (const std::string& line : w.main->MeasurementReport().status)
        expected.append(QString::fromStdString(line));
    ASSERT_FALSE(expected.isEmpty());
    ASSERT_NE(expected[0].indexOf(QString::fromStdString(camera)), -1);

    QLabel* panel = ui.StatusBarPanel1;
    ASSERT_TRUE(panel->isVisible());
    const QRect screen = panel->screen()->availableGeometry();
    ASSERT_GT(QFontMetrics(QToolTip::font()).horizontalAdvance(expected[0]), screen.width());
    const QLabel* tip = HoverTip(panel);
    ASSERT_NE(tip, nullptr);
    const QString shown = AsShown(tip->text(), tip->textFormat());
    EXPECT_TRUE(ShowsLinesBrokenAtBlanks(shown, expected)) << shown.toStdString();
    EXPECT_GT(shown.count(QLatin1Char('\n')), expected.size());
    EXPECT_LE(tip->width(), screen.width());
    QToolTip::hideText();
}

}  // namespace
