// The main window's export commands and tool windows, driven through their
// actions with scripted answers.

#include "picking/qt/picking_exports.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

#include "picking/global_parameters.h"
#include "picking/measurement_tool_list.h"
#include "picking/qt/filters_toolbox.h"
#include "picking/qt/json_export_dialog.h"
#include "picking/qt/main_window.h"
#include "picking/study_project.h"
#include "picking/tests/main_window_access.h"
#include "picking/tests/window_test_support.h"
#include "platform/bmp_codec.h"
#include "platform/jpeg_codec.h"
#include "view/qt/graphic_editor_widget.h"

namespace tv {
namespace {

// The text is split on CRLF, and a final CRLF adds no empty line. For example, "a\r\nb\r\n" gives
// {"a","b"}, "a\r\n\r\nb" gives {"a","","b"}, and empty text gives no lines.
std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        // When no CRLF is left, end is the text size, so start moves past the size and the loop
        // ends.
        start = end + 2;
    }
    return lines;
}

// Each test gets a shown, resized window and waits until it is exposed, so the graphic editor has
// a picture with a real height for the HTML snapshot and the JPEG comparison.
struct PickingExports : testing::Test {
    test::WindowEnvironment env;
    std::unique_ptr<TFormTWPicking> window;

    void SetUp() override {
        window = std::make_unique<TFormTWPicking>(env.Services());
        // The application folder names the subfolder of Documents that holds the Temp report and
        // the saved parameters list.
        window->Document().f_applicationFolder = "Tervane";
        window->show();
        window->resize(1100, 720);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QTest::qWait(50);  // the view draws its picture from the event loop
    }
    TPickingExports& Exports() { return *test::Ui(window).Exports; }
};

// With no photograph, the report goes to Documents/Tervane/Temp/HTMLExport.htm. Its title span is
// empty, the folder in brackets is only "/", and the image path is relative to the report. The
// browser receives a file URL that must resolve back to this same path.
TEST_F(PickingExports, HtmlWithoutPhotographGoesToTheTempFolderAndOpensInTheBrowser) {
    test::Ui(window).TBXItemExportHtml->trigger();
    const std::filesystem::path report = env.Documents() / "Tervane" / "Temp" / "HTMLExport.htm";
    ASSERT_TRUE(std::filesystem::exists(report));
    const std::vector<std::string> lines = CrLfLines(test::ReadFileBytes(report));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], "<span style=\"font-size:16px;text-decoration:underline;\"></span><br />");
    EXPECT_EQ(lines[2], "<span style=\"font-size:10px;\">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;(/) </span><br />");
    EXPECT_EQ(lines[3],
              "<img src=\"HTMLExport_HTMLElems/HTMLExport.bmp\" alt=\"\" style=\"border:none\"></div>");
    ASSERT_EQ(env.desktop.opened.size(), 1u);
    EXPECT_EQ(QUrl(QString::fromStdString(env.desktop.opened[0])).toLocalFile().toStdString(),
              report.string());

    // The view's picture is cleared opaque: the snapshot keeps its full height.
    const Bitmap32& view = test::Ui(window).GraphicEditor32Picture->Model().Bitmap();
    const Bitmap32 snapshot = ReadBmpFile(report.parent_path() / "HTMLExport_HTMLElems" / "HTMLExport.bmp");
    EXPECT_GT(view.Height(), 0);
    EXPECT_EQ(snapshot.Height(), view.Height());
    EXPECT_EQ(snapshot.Width(), view.Width());
}

// The study and the measurements list come from the sources hooks rather than from the window's
// own state, so the report's content is fully scripted here.
TEST_F(PickingExports, HtmlBesideThePhotographWithTheStudyAndTheMeasurementsList) {
    const std::filesystem::path photo = env.temp / "Boat 1.jpg";
    test::WriteFileBytes(photo, "jpeg");
    window->Document().f_imageFileName = photo.string();
    window->Document().f_listeGlobaleParameters = {"TWS"};
    t_TWVProject study;
    study.f_GlobalParameters = {"TWS"};
    study.f_GlobalParametersValues = {"<12>"};
    // The hook captures the local study by reference, so it is valid only while this test runs.
    Exports().sources.study = [&] { return &study; };
    // The measurements list's lines: a heading, then a value with its unit.
    Exports().sources.measurements = [] {
        std::vector<MeasurementListItem> items(2);
        items[0].heading = true;
        items[0].caption = "Profile stripe 1";
        items[1].caption = "Camber";
        items[1].valueText = "12.3 %";
        return items;
    };

    ASSERT_TRUE(Exports().ExportHTML(false, HtmlReportFileName(photo.string())));
    const std::string text = test::ReadFileBytes(env.temp / "Boat 1.htm");
    EXPECT_NE(text.find(">Boat 1.jpg</span>"), std::string::npos);
    // The photograph's folder is shown in brackets with a trailing separator, which the appended
    // empty path component reproduces.
    EXPECT_NE(text.find("(" + (env.temp.path() / "").string() + ") "), std::string::npos);
    // In the img src the space is percent-encoded, while the folder and file on disk keep the
    // plain space, as the last check shows.
    EXPECT_NE(text.find("<img src=\"Boat%201_HTMLElems/Boat%201.bmp\""), std::string::npos);
    // The study's value "<12>" has to appear HTML-escaped in its cell.
    EXPECT_NE(text.find("<td align=\"right\">&lt;12&gt;</td>"), std::string::npos);
    EXPECT_NE(text.find("color:red;text-decoration:underline;\">Profile stripe 1</td></tr>"),
              std::string::npos);
    // The value text "12.3 %" is split at the space into a right-aligned number cell and a
    // left-aligned unit cell.
    EXPECT_NE(text.find("<td>Camber</td>\r\n<td align=\"right\">12.3</td>\r\n<td align=\"left\">%</td>"),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(env.temp / "Boat 1_HTMLElems" / "Boat 1.bmp"));
}

// The picture drawn from an empty model is 300 by 200 and fully opaque. The JPEG action must then
// write the window's own picture with the same size, and it is checked on white areas only.
TEST_F(PickingExports, JpegIsTheWorldsFirstThreeHundredByTwoHundredOnWhite) {
    const Bitmap32 empty = RenderJpegExportPicture(GraphicEditorModel());
    ASSERT_EQ(empty.Width(), 300);
    ASSERT_EQ(empty.Height(), 200);
    // Every pixel opaque; what the grid and frame leave uncovered is white.
    int white = 0;
    for (std::size_t i = 0; i < empty.PixelCount(); ++i) {
        // The alpha is the top byte of each pixel, and 0xFF means opaque.
        ASSERT_EQ(empty.Bits()[i] >> 24, 0xFFu) << i;
        if (empty.Bits()[i] == 0xFFFFFFFFu) ++white;
    }
    // More than half, that is 30000 of the 60000 pixels, must be pure white.
    EXPECT_GT(white, 300 * 200 / 2);

    const std::filesystem::path photo = env.temp / "p.jpg";
    // Only the name is set and no file is created: the photograph's folder is used just as the
    // folder the dialog proposes.
    window->Document().f_imageFileName = photo.string();
    env.prompter.fileAnswers = {(env.temp / "merged.jpeg").string()};
    test::Ui(window).TBXItemExportJPEG->trigger();
    ASSERT_EQ(env.prompter.files.size(), 1u);
    EXPECT_EQ(env.prompter.files[0].fileName, "MergeExport.jpg");
    EXPECT_EQ(env.prompter.files[0].folder, env.temp.path().string());
    // The answer merged.jpeg is written as merged.jpg, so any extension given is replaced by .jpg.
    const Bitmap32 written = ReadJpegFile(env.temp / "merged.jpg");
    ASSERT_EQ(written.Width(), 300);
    ASSERT_EQ(written.Height(), 200);
    const Bitmap32 drawn = RenderJpegExportPicture(test::Ui(window).GraphicEditor32Picture->Model());
    int checked = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            // Only white pixels of the drawn picture are sampled, and sampling stops after 51 of
            // them.
            if (drawn.At(x, y) != 0xFFFFFFFFu || checked > 50) continue;
            // A white area away from any line keeps JPEG's errors small.
            bool plain = true;
            // A 7 by 7 window around the pixel must be white in the drawn picture, clipped at the
            // picture's edges.
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    const int u = x + dx, v = y + dy;
                    if (u >= 0 && u < 300 && v >= 0 && v < 200 && drawn.At(u, v) != 0xFFFFFFFFu)
                        plain = false;
                }
            if (!plain) continue;
            ++checked;
            const Color32 c = written.At(x, y);
            // Each colour channel may drift down to 245 from 255 after JPEG compression, with red
            // in bits 16 to 23, green in bits 8 to 15 and blue in bits 0 to 7.
            EXPECT_GE((c >> 16) & 0xFF, 245u);
            EXPECT_GE((c >> 8) & 0xFF, 245u);
            EXPECT_GE(c & 0xFF, 245u);
        }
    EXPECT_GT(checked, 0);

    // Cancelled: nothing written.
    test::Ui(window).TBXItemExportJPEG->trigger();
    EXPECT_EQ(env.prompter.files.size(), 2u);
    EXPECT_TRUE(env.prompter.messages.empty());
}

// Each export is run without what it reads: the 3D data export has no 3D settings, the JSON export
// has a photograph folder with no CSV log, and the curve export has no selected profile.
TEST_F(PickingExports, ExportsWithoutTheirSourcesSaySo) {
    test::Ui(window).TBXItemExport3DData->trigger();
    ASSERT_EQ(env.prompter.messages.size(), 1u);
    EXPECT_NE(env.prompter.messages[0].text.find("no DXF file was written"), std::string::npos);

    window->Document().f_imageFileName = (env.temp / "p.jpg").string();
    test::Ui(window).TBXItemExportJSON->trigger();
    ASSERT_EQ(env.prompter.messages.size(), 2u);
    EXPECT_EQ(env.prompter.messages[1].text,
              "Error! File not found: " + (env.temp.path() / "*.csv").string());

    // The curve export does nothing without a selected profile.
    Exports().TBXItemExportCurveToDXFClick();
    EXPECT_TRUE(env.prompter.files.empty());
}

TEST_F(PickingExports, JsonExportBuildsTheSailFromTheProfilesAndOpensTheEditor) {
    const std::filesystem::path photo = env.temp / "MAINPORT_0001.jpg";
    test::WriteFileBytes(photo, "jpeg");
    // The JSON file name comes from the log's time row: 13/03/2025 14:22:05.0 becomes
    // 20250313_142205.json.
    test::WriteFileBytes(env.temp / "log.csv",
                         "Name,Value\r\ntime,13/03/2025 14:22:05.0\r\nMainsailCamber25Port,8\r\n");
    window->Document().f_imageFileName = photo.string();
    t_outilMesureList profiles;
    auto profile = std::make_unique<t_outilMesure>();
    profile->f_typeOutil = t_outilMesure::type_profil;
    profile->f_hauteur = 0.4f;
    profile->f_NomOutil = "37.5";
    // The profile gets a value of 1.5 under each name in kExportedValueNames3D.
    for (const char* name : kExportedValueNames3D) profile->AjouterValeur(name, "", 1.5f, true, "", 0, false);
    profiles.ajouter(std::move(profile));
    Exports().sources.json = [&] {
        JsonExportSources s;
        s.choice = {"Jib", "J1", "Starboard tack", "JIB CAM"};
        s.profiles = &profiles;
        s.comments = "line 1\r\nline 2";
        return std::optional<JsonExportSources>(s);
    };
    std::vector<std::string> titles;
    // The hook ignores the offered IDs, records each title it is asked with, and answers M7 every
    // time.
    Exports().pickSailId = [&](const std::vector<std::string>&, const std::string& title) {
        titles.push_back(title);
        return std::optional<std::string>("M7");
    };
    // The dialog is cast to the JSON editor without a check, so this hook only fits the JSON
    // export. It adds the sail data and then accepts.
    Exports().runDialog = [](QDialog& d) {
        auto& editor = static_cast<TFormTWVJSONExport&>(d);
        editor.ButtonAddSailDataClick();
        return static_cast<int>(QDialog::Accepted);
    };
    test::Ui(window).TBXItemExportJSON->trigger();
    EXPECT_EQ(titles, std::vector<std::string>{"Select Smart-Batten sail ID for: Main"});
    const std::string json = test::ReadFileBytes(env.temp / "20250313_142205.json");
    EXPECT_NE(json.find("\"M7\""), std::string::npos);
    EXPECT_NE(json.find("\"JIB CAM\""), std::string::npos);
    EXPECT_NE(json.find("37.5"), std::string::npos);
    // The C++ literal looks for two backslashes before the n where the comments' CRLF was.
    EXPECT_NE(json.find("line 1\\\\nline 2"), std::string::npos);
}

// Each "=" typed in the memo is stored as "_", so "TWS = 12" becomes "TWS _ 12". The list is saved
// under Documents and shown in the grid, with each value taken from the study: row 1 (BS) shows 7.
TEST_F(PickingExports, ParametersListEditedThroughTheSetupMenuIsSavedAndShown) {
    t_TWVProject& study = *window->Document().f_TWVProject;
    study.f_GlobalParameters = {"BS"};
    study.f_GlobalParametersValues = {"7"};
    Exports().runDialog = [](QDialog& d) {
        // The dialog is cast to the parameters form without a check, so this hook fits only that
        // command.
        static_cast<TFormZIDeduriParameters&>(d).MemoParameters->setPlainText(QStringLiteral("TWS = 12\nBS"));
        return static_cast<int>(QDialog::Accepted);
    };
    test::Ui(window).TBXItemParametersList->trigger();
    EXPECT_EQ(window->Document().f_listeGlobaleParameters, (std::vector<std::string>{"TWS _ 12", "BS"}));
    EXPECT_EQ(LoadGlobalParameters(env.Documents(), "Tervane"), (std::vector<std::string>{"TWS _ 12", "BS"}));
    QTableWidget* grid = test::Ui(window).ValueListEditorParameters;
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 0)->text().toStdString(), "TWS _ 12");
    EXPECT_EQ(grid->item(1, 1)->text().toStdString(), "7");

    // Clearing a value removes the parameter from the study.
    grid->item(1, 1)->setText(QString());
    // BS was the study's only parameter, so clearing its cell leaves the study with none.
    EXPECT_TRUE(study.f_GlobalParameters.empty());
}

TEST_F(PickingExports, FilterImageAndManageVariablesOpenTheirWindows) {
    // Both bitmaps are 8 by 8 opaque grey, so the filter has a picture without any photograph
    // being loaded.
    window->Document().f_LoadedBitmap = std::make_shared<Bitmap32>(8, 8, 0xFF808080u);
    window->Document().f_Bitmap = std::make_shared<Bitmap32>(8, 8, 0xFF808080u);
    // The history is seeded with the load entry at index 0, so the first filter makes it two
    // entries.
    window->Document().bitmapHistory.PushBitmapHistoryAt(*window->Document().f_Bitmap, 0,
                                                         "Load image: p.jpg");
    int refreshes = 0;
    // The refresh hook counts calls and ignores its argument; one test filter must refresh exactly
    // once.
    Exports().sources.refresh = [&](bool) { ++refreshes; };
    test::Ui(window).TBXItemFilterImage->trigger();
    TFiltersToolbox* toolbox = test::Ui(window).TBXToolWindowFilters;
    EXPECT_TRUE(toolbox->isVisible());
    toolbox->TBXItemTestFilter->trigger();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(window->Document().bitmapHistory.Count(), 2);

    window->Document().f_listeGlobaleNomsExport = {"Camber25"};
    test::Ui(window).TBXItemManageVariables->trigger();
    EXPECT_TRUE(test::Ui(window).TBXToolWindowManageVariable->isVisible());
}

}  // namespace
}  // namespace tv
