// The export commands without a window: a scripted prompter chooses the
// files; each command is cancelled, writes, or is refused with its message.

#include "picking/export_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "geometry/dxf_model.h"
#include "geometry/polygon_lists.h"
#include "picking/global_parameters.h"
#include "picking/measurement_tool.h"
#include "picking/measurement_tool_list.h"
#include "picking/sags.h"
#include "picking/situation_export_entry.h"
#include "picking/study_project.h"
#include "picking/tests/scripted_prompter.h"
#include "picking/tests/stripe_3d_scene.h"
#include "platform/jpeg_codec.h"
#include "testsupport/temp_dir.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

// Fixture: each test gets a temporary folder and a scripted prompter that records every file
// request in `files` and every message in `messages`. A file request with no queued entry in
// `fileAnswers` acts as a cancel, as the first JPEG and curve calls show.
struct ExportCommands : testing::Test {
    test::TempDir temp;
    test::ScriptedPrompter prompter;

    // A path below a regular file: nothing can be written there.
    fs::path Unwritable() {
        // A regular file named "plain" is written first, so nothing can be created under the
        // returned path. The refused cases then expect the single message to name "plain" or its
        // full path.
        test::WriteFileBytes(temp / "plain", "x");
        return temp / "plain" / "below";
    }

    // Copies the message texts in the order they were shown, so a whole list can be compared with
    // one EXPECT_EQ.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const MessageRequest& m : prompter.messages) texts.push_back(m.text);
        return texts;
    }
};

// Reads a written DXF back and counts its 3D polylines. Only the polyline list is asked for; the
// other outputs are passed as null. A failed read is reported as a test failure, but the count is
// still returned.
std::size_t PolylinesIn(const fs::path& file) {
    t_fichierDxf2005 dxf;
    EXPECT_TRUE(dxf.LireDXFFromFile(file.string())) << file;
    t_liste_polygone_3d polylines;
    dxf.ExtraireListePolyLines3DEtListeFacettes(polylines, nullptr, nullptr, nullptr, nullptr, nullptr);
    return static_cast<std::size_t>(polylines.Count());
}

TEST_F(ExportCommands, HtmlReportWrittenOrRefusedWithTheWritersMessage) {
    t_TWVProject study;
    study.f_GlobalParameters = {"TWS"};
    study.f_GlobalParametersValues = {"12"};
    const Bitmap32 snapshot(8, 6, 0xFF00FF00u);
    HtmlExportCommand command;
    command.useTempFolder = true;
    command.fileName = "HTMLExport.htm";
    command.documents = temp.path();
    command.applicationFolder = "Tervane";
    command.globalParameters = {"TWS"};
    command.study = &study;
    // Two measurement rows, the first flagged true with an empty value and the second flagged
    // false with "12.3 %". The test only checks that "12.3" reaches the report.
    command.measurements = {{true, "Profile 1", "", "", nullptr}, {false, "Camber", "12.3 %", "", nullptr}};
    command.snapshot = &snapshot;

    const std::optional<fs::path> report = ExportHtmlReport(command, prompter);
    ASSERT_TRUE(report) << prompter.Texts();
    EXPECT_EQ(*report, temp / "Tervane" / "Temp" / "HTMLExport.htm");
    const std::string text = test::ReadFileBytes(*report);
    EXPECT_NE(text.find("<td>TWS</td>\r\n<td align=\"right\">12</td>"), std::string::npos);
    EXPECT_NE(text.find("12.3"), std::string::npos);
    EXPECT_TRUE(prompter.messages.empty());

    // Documents folder moved below the regular file: no report is returned, and exactly one
    // message names the "plain" path.
    command.documents = Unwritable();
    EXPECT_FALSE(ExportHtmlReport(command, prompter));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_NE(prompter.messages[0].text.find((temp / "plain").string()), std::string::npos)
        << prompter.messages[0].text;
}

// The base source has a camera, sail and settings from the stripe scene, an empty profile list and
// an empty sag list. Each refused case removes one of these, and every call takes the photograph's
// folder as its output folder.
TEST_F(ExportCommands, Dxf3DRefusedWithoutSourcesOrDataAndWrittenIntoThePhotographsFolder) {
    test::Scene scene;
    t_outilMesureList none;
    t_SagMeasurements sags;
    Dxf3DSources source;
    source.inputs.camera = "MAIN PORT CAM";
    source.inputs.sailCategory = "Main";
    source.inputs.sailID = "S1";
    source.inputs.idCamera = 0;
    source.inputs.profiles = &none;
    source.inputs.settings = &scene.settings;
    source.sags = &sags;
    const std::string photograph = (temp / "IMG_0001.jpg").string();
    const std::string notLoaded = "The 3D settings and data files are not loaded: no DXF file was written.";
    const std::string nothing = "No DXF file was written: there is no profile and no valid sag measurement.";

    Dxf3DSources withoutSags = source;
    withoutSags.sags = nullptr;
    Dxf3DSources withoutProfiles = source;
    withoutProfiles.inputs.profiles = nullptr;
    struct Case {
        const char* what;
        std::optional<Dxf3DSources> source;
        bool stripes;
        std::string message;
    };
    // Missing 3D sources and missing sags both give the not-loaded message. With no profiles and
    // stripes off, the command gives the nothing-to-write message instead.
    const Case refused[] = {
        {"no 3D settings", std::nullopt, true, notLoaded},
        {"no sags", withoutSags, true, notLoaded},
        {"nothing to write", withoutProfiles, false, nothing},
    };
    for (const Case& c : refused) {
        prompter.messages.clear();
        // Each refusal must return no result and leave exactly its one message, so the messages
        // are cleared before every case.
        EXPECT_FALSE(Export3DDXFFiles(c.source, photograph, c.stripes, true, prompter)) << c.what;
        EXPECT_EQ(Texts(), std::vector<std::string>{c.message}) << c.what;
    }

    prompter.messages.clear();
    // With every source present, one file is written in the photograph's folder. The profile list
    // is empty, so the file holds no polylines, and no message is shown.
    const std::optional<Export3DDXFResult> written =
        Export3DDXFFiles(source, photograph, true, false, prompter);
    ASSERT_TRUE(written) << prompter.Texts();
    ASSERT_EQ(written->files.size(), 1u);
    EXPECT_EQ(fs::path(written->files[0]).parent_path(), temp.path());
    EXPECT_EQ(PolylinesIn(written->files[0]), 0u);
    EXPECT_TRUE(prompter.messages.empty());

    // The photograph is placed below the regular file, so writing beside it fails. The prompter
    // was empty before, so the refusal leaves exactly one message naming "plain".
    EXPECT_FALSE(Export3DDXFFiles(source, (Unwritable() / "IMG_0001.jpg").string(), true, false, prompter));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_NE(prompter.messages[0].text.find("plain"), std::string::npos) << prompter.messages[0].text;
}

// `drawn` counts calls to the picture callback. The callback clones `picture` at each call, so
// reassigning `picture` later changes what the next export draws.
TEST_F(ExportCommands, JpegCancelledWrittenOrRefused) {
    int drawn = 0;
    Bitmap32 picture(30, 20, 0xFFFFFFFFu);
    PictureExportCommand command;
    command.photograph = (temp / "p.jpg").string();
    command.picture = [&] {
        ++drawn;
        return picture.Clone();
    };

    // Cancelled: nothing drawn, nothing said.
    EXPECT_FALSE(ExportJpegPicture(command, prompter));
    // The single request is a save dialog with the JPEG filter, opening in the photograph's folder
    // with "MergeExport.jpg" proposed. Because it was cancelled, the picture callback never ran.
    ASSERT_EQ(prompter.files.size(), 1u);
    EXPECT_TRUE(prompter.files[0].save);
    EXPECT_EQ(prompter.files[0].filter, "*.jpg (*.jpg)");
    EXPECT_EQ(prompter.files[0].folder, temp.path().string());
    EXPECT_EQ(prompter.files[0].fileName, "MergeExport.jpg");
    EXPECT_EQ(drawn, 0);

    // Written, its extension made ".jpg".
    prompter.fileAnswers = {(temp / "merged.jpeg").string()};
    // Reading the written file back at 30 x 20 shows that the drawn picture itself was encoded.
    EXPECT_TRUE(ExportJpegPicture(command, prompter));
    const Bitmap32 back = ReadJpegFile(temp / "merged.jpg");
    EXPECT_EQ(back.Width(), 30);
    EXPECT_EQ(back.Height(), 20);

    // Refused: an empty picture, and a folder that cannot be written.
    EXPECT_TRUE(prompter.messages.empty());
    // An empty bitmap is refused without creating the file. Messages are not cleared here, so the
    // two refusals leave two messages, in order: one naming "empty.jpg", then one naming "x.jpg".
    picture = Bitmap32();
    prompter.fileAnswers = {(temp / "empty.jpg").string()};
    EXPECT_FALSE(ExportJpegPicture(command, prompter));
    EXPECT_FALSE(fs::exists(temp / "empty.jpg"));
    picture = Bitmap32(4, 4, 0xFFFFFFFFu);
    prompter.fileAnswers = {(Unwritable() / "x.jpg").string()};
    EXPECT_FALSE(ExportJpegPicture(command, prompter));
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_NE(prompter.messages[0].text.find("empty.jpg"), std::string::npos) << prompter.messages[0].text;
    EXPECT_NE(prompter.messages[1].text.find("x.jpg"), std::string::npos) << prompter.messages[1].text;
}

TEST_F(ExportCommands, CurveCancelledWrittenOrRefused) {
    t_outilMesure profile;
    profile.f_typeOutil = t_outilMesure::type_profil;
    CurveExportCommand command;
    command.photograph = (temp / "p.jpg").string();

    // No profile selected: nothing asked.
    EXPECT_FALSE(ExportCurveDxf(command, prompter));
    // With no profile, the command returns before any file request, so `files` stays empty.
    EXPECT_TRUE(prompter.files.empty());

    command.profile = &profile;
    // With a profile but no queued answer, the request is cancelled after asking once: DXF filter,
    // the photograph's folder, and "curveExport.dxf" proposed.
    EXPECT_FALSE(ExportCurveDxf(command, prompter));
    ASSERT_EQ(prompter.files.size(), 1u);
    EXPECT_EQ(prompter.files[0].filter, "*.dxf (*.dxf)");
    EXPECT_EQ(prompter.files[0].folder, temp.path().string());
    EXPECT_EQ(prompter.files[0].fileName, "curveExport.dxf");
    EXPECT_TRUE(prompter.messages.empty());

    // The profile's `f_polySpline` is still empty, so even with a chosen file the command refuses
    // with its message and writes nothing.
    prompter.fileAnswers = {(temp / "curve.dxf").string()};
    EXPECT_FALSE(ExportCurveDxf(command, prompter));
    EXPECT_EQ(Texts(),
              std::vector<std::string>{"The selected profile has no curve: no DXF file was written."});
    EXPECT_FALSE(fs::exists(temp / "curve.dxf"));

    for (const t_vect2& p : {t_vect2{0, 0}, t_vect2{10.5f, 2.25f}, t_vect2{20, 0}})
        profile.f_polySpline.Ajouter(p);
    // Three spline points are now present. The ".txt" answer is written as "curve.dxf", holding
    // one polyline.
    prompter.fileAnswers = {(temp / "curve.txt").string()};
    EXPECT_TRUE(ExportCurveDxf(command, prompter));
    EXPECT_EQ(PolylinesIn(temp / "curve.dxf"), 1u);

    prompter.messages.clear();
    prompter.fileAnswers = {(Unwritable() / "curve.dxf").string()};
    EXPECT_FALSE(ExportCurveDxf(command, prompter));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_NE(prompter.messages[0].text.find("plain"), std::string::npos) << prompter.messages[0].text;
}

TEST_F(ExportCommands, JsonPreparationRefusedUntilItHasTheSituationTheSourcesAndThe3DMode) {
    // The photograph holds only placeholder bytes. Profile "37.5" gets every name in
    // kExportedValueNames3D with value 1.5; profile "70" gets none, so it is the one reported as
    // skipped.
    const fs::path photo = temp / "MAINPORT_0001.jpg";
    test::WriteFileBytes(photo, "jpeg");
    t_outilMesureList profiles;
    auto inside = std::make_unique<t_outilMesure>();
    inside->f_typeOutil = t_outilMesure::type_profil;
    inside->f_hauteur = 0.4f;
    inside->f_NomOutil = "37.5";
    for (const char* name : kExportedValueNames3D) inside->AjouterValeur(name, "", 1.5f, true, "", 0, false);
    profiles.ajouter(std::move(inside));
    auto invalid = std::make_unique<t_outilMesure>();
    invalid->f_typeOutil = t_outilMesure::type_profil;
    invalid->f_hauteur = 0.7f;
    invalid->f_NomOutil = "70";
    profiles.ajouter(std::move(invalid));
    JsonExportSources source;
    source.choice = {"Jib", "J1", "Starboard tack", "JIB CAM"};
    source.profiles = &profiles;
    source.comments = "line 1\nline 2";
    JsonExportSources mode2d = source;
    mode2d.mode3d = false;

    // No situation file beside the photograph: the window is not read.
    int reads = 0;
    // With no CSV beside the photograph, the command stops before reading the window: `reads`
    // stays 0, and the message shows the searched "*.csv" pattern in the photograph's folder.
    EXPECT_FALSE(PrepareJsonExport(
        photo.string(),
        [&] {
            ++reads;
            return std::optional(source);
        },
        prompter));
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(Texts(),
              std::vector<std::string>{"Error! File not found: " + (temp.path() / "*.csv").string()});

    test::WriteFileBytes(temp / "log.csv",
                         "Name,Value\r\ntime,13/03/2025 14:22:05.0\r\nMainsailCamber25Port,8\r\n");
    struct Case {
        const char* what;
        std::optional<JsonExportSources> source;
        std::string message;
    };
    // Once the CSV exists, missing 3D sources and 2D mode are each refused with their own single
    // message.
    const Case refused[] = {
        {"no 3D settings", std::nullopt,
         "The 3D settings and data files are not loaded: nothing was exported."},
        {"2D mode", mode2d, "Switch the 3D mode on first."},
    };
    for (const Case& c : refused) {
        prompter.messages.clear();
        EXPECT_FALSE(PrepareJsonExport(
            photo.string(), [&] { return c.source; }, prompter))
            << c.what;
        EXPECT_EQ(Texts(), std::vector<std::string>{c.message}) << c.what;
    }

    prompter.messages.clear();
    // Preparation succeeds but still shows one message listing the skipped profile "70". The paths
    // are beside the photograph, the situation is loaded, and the sail ID and category come from
    // the second and first entries of `choice`.
    const std::optional<JsonExportPreparation> prepared = PrepareJsonExport(
        photo.string(), [&] { return std::optional(source); }, prompter);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(Texts(),
              std::vector<std::string>{"These profiles have no valid 3D values and are not exported: 70"});
    EXPECT_EQ(prepared->start.csvPath, (temp / "log.csv").string());
    EXPECT_EQ(prepared->start.jsonPath, (temp / "20250313_142205.json").string());
    ASSERT_NE(prepared->start.situation, nullptr);
    EXPECT_EQ(prepared->entry.skippedProfiles, std::vector<std::string>{"70"});
    EXPECT_EQ(prepared->sailID, "J1");
    EXPECT_EQ(prepared->sailCat, "Jib");
    EXPECT_EQ(prepared->comment, CommentForExport("line 1\nline 2"));
}

// A successful save clears the carried read error and writes a list that LoadGlobalParameters
// reads back unchanged.
TEST_F(ExportCommands, EditedParametersListSavedOrRefusedKeepingTheReadError) {
    std::string readError = "Parameters.txt: unreadable";
    EXPECT_TRUE(SaveEditedParametersList(temp.path(), "Tervane", {"TWS", "BS"}, readError, prompter));
    EXPECT_EQ(LoadGlobalParameters(temp.path(), "Tervane"), (std::vector<std::string>{"TWS", "BS"}));
    EXPECT_TRUE(readError.empty());
    EXPECT_TRUE(prompter.messages.empty());

    readError = "Parameters.txt: unreadable";
    // A failed save leaves the read error as it was and adds one message naming "plain".
    EXPECT_FALSE(SaveEditedParametersList(Unwritable(), "Tervane", {"TWS"}, readError, prompter));
    EXPECT_EQ(readError, "Parameters.txt: unreadable");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_NE(prompter.messages[0].text.find("plain"), std::string::npos) << prompter.messages[0].text;
}

}  // namespace
}  // namespace tv
