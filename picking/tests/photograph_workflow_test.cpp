// The photograph and study workflow without a window: a scripted prompter
// answers its questions, and the document, the panel's choices and the
// outcome are checked. A photograph with its study; a picture that does
// not decode, an empty clipboard, a refused or cut study changing nothing
// they should not; Replace or Add; the spline mode question; the unsaved
// changes question; Save asking about each file it replaces.

#include "picking/photograph_workflow.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <utility>

#include "config/tervane_software.h"
#include "picking/measurement_tool.h"
#include "picking/photograph_loading.h"
#include "picking/picking_document.h"
#include "picking/study_file.h"
#include "picking/study_lines.h"
#include "picking/study_project.h"
#include "picking/tests/scripted_prompter.h"
#include "picking/tests/study_fixture.h"
#include "platform/registry_hive.h"
#include "testsupport/message_catcher.h"
#include "testsupport/temp_dir.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::WriteFileBytes;

void WriteJpeg(const fs::path& file, int width, int height, uint16_t orientation) {
    const std::vector<uint8_t> jpeg =
        test::JpegWithOrientation(test::QuadrantPicture(width, height), orientation);
    WriteFileBytes(file, std::string(jpeg.begin(), jpeg.end()));
}

std::unique_ptr<t_outilMesure> Profile(const std::string& name, std::int32_t splineMode = 0) {
    auto o = std::make_unique<t_outilMesure>();
    o->f_typeOutil = t_outilMesure::type_profil;
    o->f_NomOutil = name;
    o->f_hauteur = 0.25f;
    for (const t_vect2 p : {t_vect2{2, 5}, t_vect2{8, 7}, t_vect2{15, 5}}) o->f_poly.Ajouter(p);
    o->SetSplineMode(splineMode);
    return o;
}

// The situation file beside a photograph: the port tack and the values of
// the three global parameters the workbenches know.
constexpr const char* kSituationCsv =
    "Name,Value\r\ntime,13/03/2025 14:22:05.0\r\nTWS,14.2\r\nTWA,-35.5\r\nBS,7.1\r\n";
const std::vector<std::string> kSituationParameters = {"TWS", "TWA", "BS"};
const std::vector<std::string> kSituationValues = {"14.2", "-35.5", "7.1"};

// A study's text with a later program's version tag.
std::string WithLaterVersion(std::string p_text) {
    const std::size_t tag = p_text.find(std::string(kStudyVersion));
    if (tag != std::string::npos) p_text.replace(tag, kStudyVersion.size(), "99999999");
    return p_text;
}

std::int32_t ProfilesIn(const fs::path& study) {
    t_TWVProject saved;
    std::int32_t genColor = 0;
    LoadStudyFile(study, saved, genColor);
    return saved.f_liste_profil.Count();
}

// A document, the panel's choices as a window would read them, and the
// configuration on a temporary settings tree: no window, no application.
struct Workbench {
    test::TempDir temp;
    test::ScriptedPrompter prompter;
    std::unique_ptr<t_TervaneSoftware> software;
    PickingDocument doc;
    PanelChoices panel;

    Workbench() {
        fs::create_directories(temp.path() / "documents");
        fs::create_directories(temp.path() / "program");
        ConfigEnvironment env;
        env.executableFolder = (temp.path() / "program").string() + "/";
        env.documentsFolder = [docs = (temp.path() / "documents").string()] { return docs; };
        env.showMessage = [this](const std::string& text) { ShowMessage(prompter, text); };
        env.report = [](const std::string&) {};
        env.registry = std::make_shared<RegistryHive>(temp.path() / "registry.txt");
        software = std::make_unique<t_TervaneSoftware>(env);
    }
    WorkflowContext Context() { return WorkflowContext{prompter, *software, StudyColours{}, 0, true}; }
    fs::path Dir() const { return temp.path(); }
    // A 16x16 photograph loaded with its study (when one is beside it).
    fs::path LoadPhotograph(const std::string& name = "sail.jpg") {
        const fs::path photo = Dir() / name;
        if (!fs::exists(photo)) WriteJpeg(photo, 16, 16, 1);
        LoadImage(doc, panel, Context(), photo.string(), true, false);
        return photo;
    }
    // The photograph loaded, its study changed (a profile "S1" added), and
    // beside it a picture "other.jpg" and a study "other.twvk" that could
    // replace them.
    fs::path LoadPhotographAndChangeItsStudy() {
        const fs::path photo = LoadPhotograph();
        WriteJpeg(Dir() / "other.jpg", 8, 8, 1);
        t_TWVProject other;
        other.f_liste_profil.ajouter(Profile("O1"));
        SaveStudyFile(Dir() / "other.twvk", other, 0);
        doc.Study().f_liste_profil.ajouter(Profile("S1"));
        return photo;
    }
};

TEST(PhotographWorkflow, APhotographBringsItsStudyTurnedAsTheStudySays) {
    Workbench t;
    WriteJpeg(t.Dir() / "sail.jpg", 40, 20, 1);
    t_TWVProject study;
    study.f_BackgroundImageOrientation = 6;
    study.f_liste_profil.ajouter(Profile("S1"));
    study.f_Tack = 1;
    study.f_IdCam = 2;
    study.f_Comments = {"light air", "gusts"};
    SaveStudyFile(t.Dir() / "sail.twvk", study, 0);

    const WorkflowOutcome outcome =
        LoadImage(t.doc, t.panel, t.Context(), (t.Dir() / "sail.jpg").string(), true, false);
    EXPECT_TRUE(outcome.changed);
    EXPECT_TRUE(outcome.photographLoaded);
    EXPECT_TRUE(outcome.autoscale);
    ASSERT_TRUE(outcome.rowsInImageFolder.has_value());
    EXPECT_TRUE(t.prompter.messages.empty()) << t.prompter.Texts();

    EXPECT_EQ(t.doc.f_imageFileName, (t.Dir() / "sail.jpg").string());
    EXPECT_EQ(t.doc.studyFileBase, (t.Dir() / "sail").string());
    ASSERT_EQ(t.doc.Study().f_liste_profil.Count(), 1);
    EXPECT_EQ(t.doc.Study().f_liste_profil[0]->f_NomOutil, "S1");
    EXPECT_TRUE(t.doc.Study().IsSimilar(t.doc.PristineStudy(), false));
    // Turned a quarter: 40x20 shows as 20x40; the history starts with it.
    EXPECT_EQ(t.doc.f_Bitmap->Width(), 20);
    EXPECT_EQ(t.doc.f_Bitmap->Height(), 40);
    EXPECT_EQ(t.doc.f_LoadedBitmap->Width(), 20);
    EXPECT_EQ(t.doc.Study().f_LayerBitmapList.f_photoFolder, t.Dir());
    // The panel shows the study's choices.
    EXPECT_FALSE(t.panel.starboardTack);
    EXPECT_EQ(t.panel.camera, 2);
    EXPECT_EQ(t.panel.comments, "light air\ngusts");
    // The folder is remembered for the next dialog.
    EXPECT_EQ(t.software->f_configuration.ExtractLastTWPickingFilePath(), t.Dir().string() + "/");
}

TEST(PhotographWorkflow, APictureThatDoesNotDecodeOrAnEmptyClipboardChangesNothing) {
    Workbench t;
    const fs::path photo = t.LoadPhotograph();
    t.doc.Study().f_liste_profil.ajouter(Profile("S1"));
    WriteFileBytes(t.Dir() / "broken.jpg", "not a picture");

    const std::string broken = (t.Dir() / "broken.jpg").string();
    struct Case {
        const char* name;
        bool fromClipboard;
        std::string message;
    };
    const Case cases[] = {{"undecodable file", false,
                           std::string(kFileLoadingError) + "\n\"" + broken +
                               "\"\nunknown picture format (not BMP, JPEG or PNG)"},
                          {"empty clipboard", true, kClipboardError}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.prompter.messages.clear();
        LoadSource source;
        source.fromClipboard = c.fromClipboard;
        if (!c.fromClipboard) source.fileName = broken;
        const WorkflowOutcome outcome = LoadImageOrAddLayer(t.doc, t.panel, t.Context(), std::move(source));
        ASSERT_EQ(t.prompter.messages.size(), 1u) << t.prompter.Texts();
        EXPECT_EQ(t.prompter.messages[0].text, c.message);
        EXPECT_FALSE(outcome.changed);
        EXPECT_EQ(t.doc.f_imageFileName, photo.string());
        EXPECT_EQ(t.doc.Study().f_liste_profil.Count(), 1);
        EXPECT_EQ(t.doc.f_idClipboardImport, 1);
    }
    // The command line's road raises the picture error before any change.
    EXPECT_ANY_THROW(LoadImage(t.doc, t.panel, t.Context(), broken, true, false));
    EXPECT_EQ(t.doc.f_imageFileName, photo.string());
}

TEST(PhotographWorkflow, ReplaceOrAddWhenAPhotographIsShown) {
    Workbench t;
    const fs::path photo = t.LoadPhotograph();
    WriteJpeg(t.Dir() / "other.jpg", 8, 8, 1);
    const std::string other = (t.Dir() / "other.jpg").string();
    const auto fromFile = [](const std::string& name) {
        LoadSource source;
        source.fileName = name;
        return source;
    };

    // "Add": the picture becomes a layer of the study, the photograph stays.
    t.prompter.messageAnswers = {ModalResult::No};
    WorkflowOutcome outcome = LoadImageOrAddLayer(t.doc, t.panel, t.Context(), fromFile(other));
    ASSERT_EQ(t.prompter.messages.size(), 1u) << t.prompter.Texts();
    EXPECT_EQ(t.prompter.messages[0].text, kReplaceOrAddQuestion);
    EXPECT_TRUE(outcome.changed);
    EXPECT_FALSE(outcome.photographLoaded);
    EXPECT_EQ(t.doc.f_imageFileName, photo.string());
    EXPECT_EQ(t.doc.Study().f_LayerBitmapList.Count(), 1);

    // "Replace": the other picture is the photograph, once the study the
    // layer changed is let go ("Close without saving").
    t.prompter.messages.clear();
    t.prompter.messageAnswers = {ModalResult::Yes, ModalResult::No};
    outcome = LoadImageOrAddLayer(t.doc, t.panel, t.Context(), fromFile(other));
    ASSERT_GE(t.prompter.messages.size(), 2u);
    EXPECT_EQ(t.prompter.messages[1].text, kSaveOnCloseQuestion);
    EXPECT_TRUE(outcome.photographLoaded);
    EXPECT_EQ(t.doc.f_imageFileName, other);
    EXPECT_EQ(t.doc.studyFileBase, (t.Dir() / "other").string());
    EXPECT_EQ(t.doc.f_Bitmap->Width(), 8);

    // A pasted picture is named by its number and has no study file.
    LoadSource pasted;
    pasted.fromClipboard = true;
    pasted.clipboardPicture = test::QuadrantPicture(6, 4);
    t.prompter.messageAnswers = {ModalResult::Yes, ModalResult::No};  // "Replace", "Close without saving"
    outcome = LoadImageOrAddLayer(t.doc, t.panel, t.Context(), std::move(pasted));
    EXPECT_TRUE(outcome.photographLoaded);
    EXPECT_EQ(t.doc.f_imageFileName, std::string(kClipboardName) + "1");
    EXPECT_TRUE(t.doc.studyFileBase.empty());
    EXPECT_EQ(t.doc.f_idClipboardImport, 2);
}

TEST(PhotographWorkflow, TheSplineModeQuestionsAnswers) {
    struct Case {
        ModalResult answer;
        std::int32_t windowMode;
        std::int32_t profileMode;
    };
    // The window draws polar splines, the study's profiles natural ones.
    const Case cases[] = {{ModalResult::Yes, 1, 1}, {ModalResult::No, 0, 0}, {ModalResult::Cancel, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        Workbench t;
        t_TWVProject study;
        study.f_liste_profil.ajouter(Profile("S1", 1));
        SaveStudyFile(t.Dir() / "sail.twvk", study, 0);
        t.prompter.messageAnswers = {c.answer};
        t.LoadPhotograph();
        ASSERT_EQ(t.prompter.messages.size(), 1u) << t.prompter.Texts();
        EXPECT_EQ(t.prompter.messages[0].text, SplineModeQuestion(1, 0));
        EXPECT_EQ(t.doc.f_SplineMode, c.windowMode);
        EXPECT_EQ(t.doc.Study().f_liste_profil[0]->f_splineMode, c.profileMode);
    }
}

// A study tagged by a later program is refused, one cut short is told and
// what was read kept; the refused file is never written.
TEST(PhotographWorkflow, LoadStudyCommandRefusedOrCutShort) {
    Workbench t;
    t_TWVProject shown;
    shown.f_liste_profil.ajouter(Profile("S1"));
    SaveStudyFile(t.Dir() / "sail.twvk", shown, 0);
    t.LoadPhotograph();
    ASSERT_EQ(t.doc.Study().f_liste_profil.Count(), 1);

    t_TWVProject newer;
    newer.f_liste_profil.ajouter(Profile("N1"));
    std::string text = StudyText(newer, 0);
    const std::size_t tag = text.find(std::string(kStudyVersion));
    ASSERT_NE(tag, std::string::npos);
    text.replace(tag, kStudyVersion.size(), "99999999");
    WriteFileBytes(t.Dir() / "later.twv", text);

    t.prompter.messages.clear();
    t.prompter.fileAnswers = {(t.Dir() / "later.twv").string()};
    WorkflowOutcome outcome = LoadStudyCommand(t.doc, t.panel, t.Context());
    ASSERT_EQ(t.prompter.messages.size(), 1u) << t.prompter.Texts();
    EXPECT_EQ(t.prompter.messages[0].text, kStudyErrorTooOld);
    EXPECT_FALSE(outcome.changed);
    ASSERT_EQ(t.doc.Study().f_liste_profil.Count(), 1);
    EXPECT_EQ(t.doc.Study().f_liste_profil[0]->f_NomOutil, "S1");
    EXPECT_EQ(t.doc.studyFileBase, (t.Dir() / "sail").string());
    EXPECT_EQ(ReadFileBytes(t.Dir() / "later.twv"), text);

    t_TWVProject five;
    for (const char* name : {"P1", "P2", "P3", "P4", "P5"}) five.f_liste_profil.ajouter(Profile(name));
    const std::string full = StudyText(five, 0);
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) at = full.find("#hauteur", at + 1);
    ASSERT_NE(at, std::string::npos);
    WriteFileBytes(t.Dir() / "cut.twv", full.substr(0, at));

    t.prompter.messages.clear();
    t.prompter.fileAnswers = {(t.Dir() / "cut.twv").string()};
    outcome = LoadStudyCommand(t.doc, t.panel, t.Context());
    EXPECT_TRUE(outcome.changed);
    const std::int32_t read = t.doc.Study().f_liste_profil.Count();
    EXPECT_GE(read, 3);
    EXPECT_LT(read, 5);
    ASSERT_EQ(t.prompter.messages.size(), 1u) << t.prompter.Texts();
    EXPECT_EQ(t.prompter.messages[0].text, StudyEndedEarlyMessage(t.Dir() / "cut.twv", read));
    EXPECT_EQ(t.doc.studyFileBase, (t.Dir() / "cut").string());
}

// A study file refused (a later version's) or unreadable leaves the study
// cleared, and the situation file beside the photograph gives it the tack
// and the parameters as it gives a photograph without a study. That study
// is the one loaded: closing asks nothing while it is unchanged.
TEST(PhotographWorkflow, ARefusedOrUnreadableStudyTakesTheDataFiles) {
    t_TWVProject newer;
    newer.f_liste_profil.ajouter(Profile("N1"));
    const std::string later = WithLaterVersion(StudyText(newer, 0));
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        const char* error;
    };
    const Case cases[] = {
        {"later version, plain", "sail.twv", later, kStudyErrorTooOld},
        {"later version, scrambled", "sail.twvk", "", kStudyErrorTooOld},
        {"unreadable", "sail.twv", "not a study", kStudyErrorInvalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workbench t;
        t.doc.f_listeGlobaleParameters = kSituationParameters;
        WriteFileBytes(t.Dir() / "situation.csv", kSituationCsv);
        if (c.bytes.empty()) {
            WriteStudyText(t.Dir() / c.file, later);
        } else {
            WriteFileBytes(t.Dir() / c.file, c.bytes);
        }

        t.LoadPhotograph();
        ASSERT_EQ(t.prompter.messages.size(), 1u) << t.prompter.Texts();
        EXPECT_EQ(t.prompter.messages[0].text, c.error);
        EXPECT_EQ(t.doc.Study().f_liste_profil.Count(), 0);
        EXPECT_EQ(t.doc.Study().f_Tack, 1);
        EXPECT_FALSE(t.panel.starboardTack);
        EXPECT_EQ(t.doc.Study().f_GlobalParameters, kSituationParameters);
        EXPECT_EQ(t.doc.Study().f_GlobalParametersValues, kSituationValues);

        t.prompter.messages.clear();
        EXPECT_TRUE(AskToSaveStudy(t.doc, t.Context()));
        EXPECT_TRUE(t.prompter.messages.empty()) << t.prompter.Texts();
    }
}

// A data file that cannot be read (a folder in its place, a file this user
// may not read) is told with its name and why; the photograph is loaded all
// the same, and the other data files are read.
TEST(PhotographWorkflow, ADataFileThatCannotBeReadIsToldByName) {
    enum class Made { Folder, Unreadable };
    struct Case {
        const char* what;
        const char* file;
        Made made;
        const char* reason;
    };
    const Case cases[] = {
        {"boat file, a folder", "boat.xml", Made::Folder, "Error: Invalid boat file!"},
        {"boat file, unreadable", "boat.xml", Made::Unreadable, "Permission denied"},
        {"sails file, a folder", "sails.xml", Made::Folder, "Error: Invalid sails file!"},
        {"sails file, unreadable", "sails.xml", Made::Unreadable, "Permission denied"},
        {"situation CSV file, unreadable", "situation.csv", Made::Unreadable, "Permission denied"},
        {"situation file, a folder", "20250313_142205.json", Made::Folder, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workbench t;
        t.doc.f_listeGlobaleParameters = kSituationParameters;
        const fs::path file = t.Dir() / c.file;
        t.panel.boatFile = (t.Dir() / "boat.xml").string();
        t.panel.sailsFile = (t.Dir() / "sails.xml").string();
        WriteFileBytes(t.Dir() / "boat.xml",
                       "<R><FileInformation><Version>5</Version></FileInformation></R>");
        WriteFileBytes(t.Dir() / "sails.xml", "<R/>");
        WriteFileBytes(t.Dir() / "situation.csv", kSituationCsv);
        std::optional<test::UnreadableFile> unreadable;
        if (c.made == Made::Folder) {
            fs::remove(file);
            fs::create_directory(file);
        } else {
            unreadable.emplace(file);
            if (!unreadable->Enforced()) continue;  // nothing here stops this process reading it
        }

        // The readers' own messages (a missing file) and the workflow's.
        test::MessageCatcher readers;
        const fs::path photo = t.LoadPhotograph();
        EXPECT_EQ(t.doc.f_imageFileName, photo.string());
        EXPECT_FALSE(t.doc.f_Bitmap->Empty());
        std::vector<std::string> told = readers.shown;
        for (const MessageRequest& m : t.prompter.messages) told.push_back(m.text);
        ASSERT_FALSE(told.empty());
        for (const std::string& m : told) {
            EXPECT_NE(m.find(file.string()), std::string::npos) << m;
            EXPECT_NE(m.find(c.reason), std::string::npos) << m;
        }
        if (std::string(c.file) != "situation.csv") {
            EXPECT_EQ(t.doc.Study().f_GlobalParametersValues, kSituationValues);
        }
    }
}

// The study files of a photograph are taken as the folder holds them when a
// save writes: a file whose reading fails (a later version's, random bytes,
// cut short) is kept as it is. Whatever way the study came (opening the
// photograph, "Load" of its ".twv" or of its ".twvk": what it told and the
// study it read are checked, and closing it unchanged asks and writes
// nothing) and whatever changed in the folder since, "Save" on close writes
// no file that would replace a kept file, be read in its place or be
// hidden behind it: it is refused and told, with what the save would do,
// the kept file and why, and the study stays. Toolbar "Save" asks once,
// naming the files and why; No writes nothing. Everything else saves as
// without a kept file. After each action the folder's listing and every
// file's bytes are checked.
TEST(PhotographWorkflow, KeptStudyFilesAreDecidedFromTheFolderWhenSaving) {
    // The files' bytes, made once: each row writes them without a sync.
    test::TempDir scratch;
    const auto inForm = [&scratch](const std::string& text, const char* extension) {
        const fs::path file = scratch / (std::string("study") + extension);
        WriteStudyText(file, text);
        return ReadFileBytes(file);
    };
    t_TWVProject five;
    for (const char* name : {"P1", "P2", "P3", "P4", "P5"}) five.f_liste_profil.ajouter(Profile(name));
    const std::string whole = StudyText(five, 0);
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) at = whole.find("#hauteur", at + 1);
    ASSERT_NE(at, std::string::npos);
    t_TWVProject sound;
    sound.f_liste_profil.ajouter(Profile("K1"));
    const std::string soundTwv = inForm(StudyText(sound, 0), ".twv");
    const std::string soundTwvk = inForm(StudyText(sound, 0), ".twvk");
    std::mt19937 random(20261215);
    std::string noise(400, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xFF);

    struct Kind {
        const char* name;
        StudyReadFailure failure;
        std::string twv;   // as a ".twv"
        std::string twvk;  // as a ".twvk"
        const char* why;
        // What opening the photograph tells of it (a file cut short: the
        // ended-early message), and the profiles the study then holds.
        const char* error;
        std::vector<std::string> profiles;
    };
    const Kind kinds[] = {
        {"later version",
         StudyReadFailure::LaterVersion,
         inForm(WithLaterVersion(whole), ".twv"),
         inForm(WithLaterVersion(whole), ".twvk"),
         "holds a study of a later version of the program",
         kStudyErrorTooOld,
         {}},
        {"random bytes",
         StudyReadFailure::Unreadable,
         noise,
         noise,
         "cannot be read",
         kStudyErrorInvalid,
         {}},
        {"cut short",
         StudyReadFailure::CutShort,
         inForm(whole.substr(0, at), ".twv"),
         inForm(whole.substr(0, at), ".twvk"),
         "was read only in part",
         nullptr,
         {"P1", "P2", "P3", "P4"}},
    };

    // The study files when the study comes; the last three change after it
    // came: the kept ".twvk" beside the sound ".twv" deleted, the kept
    // ".twv" replaced by a sound one, the folder of a kept ".twvk" renamed.
    enum class Layout {
        KeptTwv,
        KeptTwvk,
        KeptTwvSoundTwvk,
        SoundTwvKeptTwvk,
        KeptTwvkDeleted,
        KeptTwvMadeSound,
        FolderGone
    };
    enum class Forms { Plain, Scrambled, Both };
    enum class Way { OpenPhotograph, LoadTwv, LoadTwvk };
    // Save's No leaves the folder and the study as they were: its Yes
    // follows on the same study.
    enum class Action { CloseAndSave, SaveNoThenYes };
    const char* const formNames[] = {"plain", "scrambled", "both forms"};
    const char* const wayNames[] = {"opening the photograph", "Load of the .twv", "Load of the .twvk"};
    const char* const actionNames[] = {"close and Save", "Save, No then Yes"};

    struct Row {
        Layout layout;
        Forms forms;
        // What the close is refused with, the photograph's folder as "{D}"
        // and the kept file's reason as "@"; empty: saved.
        std::string refusal;
        // What Save under the same name asks, the kept file's reason as "@".
        std::vector<std::string> questions;
        // After Save's Yes, a later change is still refused on close.
        bool refusedAfterYes;
    };
    const std::string replaceTwv = "\"sail.twv\" already exists.\nDo you want to replace it?";
    const std::string replaceTwvk = "\"sail.twvk\" already exists.\nDo you want to replace it?";
    const std::string replaceKeptTwv = "\"sail.twv\" @ and is kept as it is.\nReplace it?";
    const std::string replaceKeptTwvk = "\"sail.twvk\" @ and is kept as it is.\nReplace it?";
    const std::string hidden =
        "\"sail.twv\" will be hidden behind \"sail.twvk\", which the photograph opens first "
        "and which @.\nSave anyway?";
    const std::string refuseTwv =
        "The study is not saved: \"{D}sail.twv\" @ and is kept as it is.\nSave the study under another name.";
    const std::string refuseTwvk =
        "The study is not saved: \"{D}sail.twvk\" @ and is kept as it is.\nSave the study under another "
        "name.";
    const std::string refuseHidden =
        "The study is not saved: \"{D}sail.twv\" would be hidden behind \"{D}sail.twvk\", which the "
        "photograph opens first.\n\"{D}sail.twvk\" @ and is kept as it is.\nSave the study under another "
        "name.";
    const Row rows[] = {
        {Layout::KeptTwv, Forms::Plain, refuseTwv, {replaceKeptTwv}, false},
        {Layout::KeptTwv,
         Forms::Scrambled,
         "The study is not saved: \"{D}sail.twvk\" would be read in place of \"{D}sail.twv\".\n"
         "\"{D}sail.twv\" @ and is kept as it is.\nSave the study under another name.",
         {"\"sail.twvk\" will be read in place of \"sail.twv\", which @.\nSave anyway?"},
         false},
        {Layout::KeptTwv, Forms::Both, refuseTwv, {replaceKeptTwv}, false},
        {Layout::KeptTwvk, Forms::Plain, refuseHidden, {hidden}, true},
        {Layout::KeptTwvk, Forms::Scrambled, refuseTwvk, {replaceKeptTwvk}, false},
        {Layout::KeptTwvk, Forms::Both, refuseTwvk, {replaceKeptTwvk}, false},
        {Layout::KeptTwvSoundTwvk, Forms::Plain, refuseTwv, {replaceKeptTwv}, false},
        {Layout::KeptTwvSoundTwvk, Forms::Scrambled, "", {replaceTwvk}, false},
        {Layout::KeptTwvSoundTwvk,
         Forms::Both,
         refuseTwv,
         {"\"sail.twvk\" already exists.\n\"sail.twv\" @ and is kept as it is.\nReplace them?"},
         false},
        {Layout::SoundTwvKeptTwvk,
         Forms::Plain,
         refuseHidden,
         {"\"sail.twv\" already exists.\n" + hidden},
         true},
        {Layout::SoundTwvKeptTwvk, Forms::Scrambled, refuseTwvk, {replaceKeptTwvk}, false},
        {Layout::SoundTwvKeptTwvk,
         Forms::Both,
         refuseTwvk,
         {"\"sail.twvk\" @ and is kept as it is.\n\"sail.twv\" already exists.\nReplace them?"},
         false},
        {Layout::KeptTwvkDeleted, Forms::Plain, "", {replaceTwv}, false},
        {Layout::KeptTwvkDeleted, Forms::Scrambled, "", {}, false},
        {Layout::KeptTwvkDeleted, Forms::Both, "", {replaceTwv}, false},
        {Layout::KeptTwvMadeSound, Forms::Plain, "", {replaceTwv}, false},
        {Layout::KeptTwvMadeSound, Forms::Scrambled, "", {}, false},
        {Layout::KeptTwvMadeSound, Forms::Both, "", {replaceTwv}, false},
        // The save fails as it does without a kept file.
        {Layout::FolderGone, Forms::Plain, "", {}, false},
        {Layout::FolderGone, Forms::Scrambled, "", {}, false},
        {Layout::FolderGone, Forms::Both, "", {}, false},
    };

    // One row: the study comes, the folder changes, the action. False when
    // the way brings no study: a "Load" of a file that is not there, or
    // that keeps nothing (refused).
    const auto walk = [&](const Kind& kind, const Row& row, Way way, Action action) {
        Workbench t;
        const fs::path folder = t.Dir() / "photos";
        fs::create_directories(folder);
        WriteJpeg(folder / "sail.jpg", 16, 16, 1);
        const fs::path twv = folder / "sail.twv";
        const fs::path twvk = folder / "sail.twvk";
        const bool keptTwv = row.layout == Layout::KeptTwv || row.layout == Layout::KeptTwvSoundTwvk ||
                             row.layout == Layout::KeptTwvMadeSound;
        const bool keptTwvk = row.layout == Layout::KeptTwvk || row.layout == Layout::SoundTwvKeptTwvk ||
                              row.layout == Layout::KeptTwvkDeleted || row.layout == Layout::FolderGone;
        if (keptTwv) WriteFileBytes(twv, kind.twv);
        if (keptTwvk) WriteFileBytes(twvk, kind.twvk);
        if (row.layout == Layout::KeptTwvSoundTwvk) WriteFileBytes(twvk, soundTwvk);
        if (row.layout == Layout::SoundTwvKeptTwvk || row.layout == Layout::KeptTwvkDeleted)
            WriteFileBytes(twv, soundTwv);
        t.doc.f_SaveTextFile = row.forms != Forms::Scrambled;
        t.doc.f_SaveCompressedFile = row.forms != Forms::Plain;

        if (way == Way::OpenPhotograph) {
            LoadImage(t.doc, t.panel, t.Context(), (folder / "sail.jpg").string(), true, false);
        } else {
            const fs::path file = way == Way::LoadTwv ? twv : twvk;
            const bool kept = way == Way::LoadTwv ? keptTwv : keptTwvk;
            if (!fs::exists(file) || (kept && kind.failure != StudyReadFailure::CutShort)) return false;
            t.prompter.fileAnswers = {file.string()};
            // Told it ends early, when it does; Yes to its picture.
            t.prompter.messageAnswers = {ModalResult::Yes};
            if (kept) t.prompter.messageAnswers.push_front(ModalResult::Ok);
            LoadStudyCommand(t.doc, t.panel, t.Context());
            EXPECT_EQ(t.doc.f_imageFileName, (folder / "sail.jpg").string());
        }
        EXPECT_EQ(t.doc.studyFileBase, (folder / "sail").string());

        // What the load told and read: the photograph opens its ".twvk"
        // before its ".twv"; a kept file is told (and "Load" asks about the
        // picture), a sound one gives its study.
        const fs::path read = way == Way::LoadTwv ? twv
                              : way == Way::LoadTwvk || keptTwvk || row.layout == Layout::KeptTwvSoundTwvk
                                  ? twvk
                                  : twv;
        const bool readKept = read == twv ? keptTwv : keptTwvk;
        std::vector<std::string> loadTexts;
        if (readKept)
            loadTexts.push_back(
                kind.error != nullptr
                    ? std::string(kind.error)
                    : StudyEndedEarlyMessage(read, static_cast<std::int32_t>(kind.profiles.size())));
        if (way != Way::OpenPhotograph) loadTexts.emplace_back(kLoadPictureQuestion);
        std::vector<std::string> loadTold;
        for (const MessageRequest& m : t.prompter.messages) loadTold.push_back(m.text);
        EXPECT_EQ(loadTold, loadTexts);
        std::vector<std::string> profilesRead;
        for (std::int32_t i = 0; i < t.doc.Study().f_liste_profil.Count(); ++i)
            profilesRead.push_back(t.doc.Study().f_liste_profil[i]->f_NomOutil);
        EXPECT_EQ(profilesRead, readKept ? kind.profiles : std::vector<std::string>{"K1"});

        // Unchanged: closing asks nothing and writes nothing.
        const auto folderBytes = [&folder] {
            std::map<std::string, std::string> bytes;
            for (const std::string& name : test::NamesIn(folder)) bytes[name] = ReadFileBytes(folder / name);
            return bytes;
        };
        const std::map<std::string, std::string> loaded = folderBytes();
        t.prompter.messages.clear();
        t.prompter.files.clear();
        t.prompter.messageAnswers = {ModalResult::Yes};
        EXPECT_TRUE(AskToSaveStudy(t.doc, t.Context()));
        EXPECT_TRUE(t.prompter.messages.empty()) << t.prompter.Texts();
        EXPECT_EQ(folderBytes(), loaded);
        t.prompter.messageAnswers.clear();

        // The folder changes behind the program's back.
        fs::path place = folder;
        if (row.layout == Layout::KeptTwvkDeleted) fs::remove(twvk);
        if (row.layout == Layout::KeptTwvMadeSound) WriteFileBytes(twv, soundTwv);
        if (row.layout == Layout::FolderGone) {
            place = t.Dir() / "photos-away";
            fs::rename(folder, place);
        }

        // Every file as it is now. After an action the folder holds these
        // and the files written, which hold the study; the others keep
        // their bytes.
        std::map<std::string, std::string> before;
        const auto remember = [&] {
            before.clear();
            for (const std::string& name : test::NamesIn(place)) before[name] = ReadFileBytes(place / name);
        };
        const auto expectFolder = [&](const std::vector<std::string>& p_written, std::int32_t p_profiles) {
            std::vector<std::string> names = p_written;
            for (const auto& [name, bytes] : before) names.push_back(name);
            std::sort(names.begin(), names.end());
            names.erase(std::unique(names.begin(), names.end()), names.end());
            EXPECT_EQ(test::NamesIn(place), names);
            for (const auto& [name, bytes] : before) {
                if (std::find(p_written.begin(), p_written.end(), name) != p_written.end()) continue;
                EXPECT_EQ(ReadFileBytes(place / name), bytes) << name;
            }
            for (const std::string& name : p_written) {
                if (!fs::exists(place / name)) continue;  // the listing tells
                EXPECT_EQ(ProfilesIn(place / name), p_profiles) << name;
            }
        };
        remember();
        std::vector<std::string> written;
        if (row.forms != Forms::Plain) written.emplace_back("sail.twvk");
        if (row.forms != Forms::Scrambled) written.emplace_back("sail.twv");
        const auto filled = [&](std::string text) {
            for (const auto& [key, value] :
                 {std::pair<std::string, std::string>{"{D}", folder.string() + "/"},
                  std::pair<std::string, std::string>{"@", kind.why}})
                for (std::size_t at = text.find(key); at != std::string::npos;
                     at = text.find(key, at + value.size()))
                    text.replace(at, key.size(), value);
            return text;
        };
        const std::string refusal = filled(row.refusal);
        std::vector<std::string> questions;
        for (const std::string& question : row.questions) questions.push_back(filled(question));
        const auto told = [&t] {
            std::vector<std::string> texts;
            for (const MessageRequest& m : t.prompter.messages) texts.push_back(m.text);
            t.prompter.messages.clear();
            return texts;
        };

        t.doc.Study().f_liste_profil.ajouter(Profile("New"));
        const std::int32_t profiles = t.doc.Study().f_liste_profil.Count();
        if (action == Action::CloseAndSave) {
            t.prompter.messageAnswers = {ModalResult::Yes};
            const bool closed = AskToSaveStudy(t.doc, t.Context());
            const std::vector<std::string> texts = told();
            EXPECT_EQ(closed, row.refusal.empty() && row.layout != Layout::FolderGone);
            if (row.layout == Layout::FolderGone) {
                // Told as any failed save: the file and "No such file or
                // directory".
                EXPECT_EQ(texts.size(), 2u);
                EXPECT_NE(texts.back().find((folder / written[0]).string()), std::string::npos)
                    << texts.back();
                EXPECT_NE(texts.back().find(std::strerror(ENOENT)), std::string::npos) << texts.back();
            } else if (!row.refusal.empty()) {
                EXPECT_EQ(texts, (std::vector<std::string>{kSaveOnCloseQuestion, refusal}));
            } else {
                EXPECT_EQ(texts, std::vector<std::string>{kSaveOnCloseQuestion});
                EXPECT_TRUE(t.doc.Study().IsSimilar(t.doc.PristineStudy(), false));
                expectFolder(written, profiles);
                return true;
            }
            // The window and the study stay; nothing is written.
            EXPECT_EQ(t.doc.Study().f_liste_profil.Count(), profiles);
            EXPECT_FALSE(t.doc.Study().IsSimilar(t.doc.PristineStudy(), false));
            expectFolder({}, 0);
            if (row.layout == Layout::FolderGone) return true;
            // The way out it gives: Save under another name asks nothing
            // and writes there.
            t.prompter.fileAnswers = {(folder / "other.twv").string()};
            SaveStudyCommand(t.doc, t.Context());
            EXPECT_EQ(told(), std::vector<std::string>{});
            std::vector<std::string> others;
            for (const std::string& name : written) others.push_back("other" + name.substr(4));
            expectFolder(others, profiles);
            return true;
        }

        // Save under the name it offers: No writes nothing.
        EXPECT_TRUE(t.prompter.files.empty());
        if (!questions.empty()) {
            t.prompter.fileAnswers = {twv.string()};
            t.prompter.messageAnswers = {ModalResult::No};
            SaveStudyCommand(t.doc, t.Context());
            EXPECT_EQ(told(), std::vector<std::string>{questions[0]});
            EXPECT_FALSE(t.doc.Study().IsSimilar(t.doc.PristineStudy(), false));
            expectFolder({}, 0);
        }
        // Yes writes the forms saved, or tells why it could not.
        t.prompter.files.clear();
        t.prompter.fileAnswers = {twv.string()};
        t.prompter.messageAnswers = {ModalResult::Yes, ModalResult::Yes};
        SaveStudyCommand(t.doc, t.Context());
        EXPECT_EQ(t.prompter.files.size(), 1u);
        EXPECT_EQ(t.prompter.files.at(0).fileName, "sail.twv");
        const std::vector<std::string> texts = told();
        if (row.layout == Layout::FolderGone) {
            EXPECT_EQ(texts.size(), 1u);
            EXPECT_NE(texts.back().find((folder / written[0]).string()), std::string::npos) << texts.back();
            EXPECT_NE(texts.back().find(std::strerror(ENOENT)), std::string::npos) << texts.back();
            EXPECT_FALSE(t.doc.Study().IsSimilar(t.doc.PristineStudy(), false));
            EXPECT_FALSE(fs::exists(folder));
            expectFolder({}, 0);
            return true;
        }
        EXPECT_EQ(texts, questions);
        EXPECT_TRUE(t.doc.Study().IsSimilar(t.doc.PristineStudy(), false));
        expectFolder(written, profiles);

        // A later change on close: saved, unless what Save wrote is still
        // hidden behind the kept file.
        remember();
        t.doc.Study().f_liste_profil.ajouter(Profile("Later"));
        t.prompter.messageAnswers = {ModalResult::Yes};
        EXPECT_EQ(AskToSaveStudy(t.doc, t.Context()), !row.refusedAfterYes);
        if (row.refusedAfterYes) {
            EXPECT_EQ(told(), (std::vector<std::string>{kSaveOnCloseQuestion, refusal}));
            expectFolder({}, 0);
        } else {
            EXPECT_EQ(told(), std::vector<std::string>{kSaveOnCloseQuestion});
            expectFolder(written, profiles + 1);
        }
        return true;
    };

    int walked = 0;
    for (const Kind& kind : kinds) {
        for (const Row& row : rows) {
            for (const Way way : {Way::OpenPhotograph, Way::LoadTwv, Way::LoadTwvk}) {
                for (const Action action : {Action::CloseAndSave, Action::SaveNoThenYes}) {
                    SCOPED_TRACE(
                        std::string(kind.name) + ", layout " + std::to_string(static_cast<int>(row.layout)) +
                        ", " + formNames[static_cast<int>(row.forms)] + ", " +
                        wayNames[static_cast<int>(way)] + ", " + actionNames[static_cast<int>(action)]);
                    if (walk(kind, row, way, action)) ++walked;
                }
            }
        }
    }
    // No row was skipped but a "Load" that brings no study: 3 kinds x 21
    // rows by opening the photograph, 27 and 21 rows by "Load", each with
    // both actions.
    EXPECT_EQ(walked, (63 + 27 + 21) * 2);
}

// A study file Save may not replace is never replaced, whoever runs the
// program: one its owner may not write (mode 000: it cannot be read either,
// and is kept), even when Save's question is answered Yes, and a link to a
// character device (made here; the system's null device is the case). The
// save fails with the file and why, nothing is written, and the study
// stays unsaved.
TEST(PhotographWorkflow, SaveNeverReplacesAStudyFileItMayNotReplace) {
    enum class Made { ModeNone, LinkToCharDevice };
    const struct {
        const char* name;
        Made made;
        bool asked;  // whether to replace a kept file
        const char* why;
    } cases[] = {
        {"mode 000", Made::ModeNone, true, "Permission denied"},
        {"link to a character device", Made::LinkToCharDevice, false, "not a regular file"},
    };
    std::string skipped;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Workbench t;
        t.doc.f_SaveTextFile = true;
        t.doc.f_SaveCompressedFile = false;
        t.LoadPhotograph();
        const fs::path twv = t.Dir() / "sail.twv";
        t_TWVProject kept;
        kept.f_liste_profil.ajouter(Profile("K1"));
        SaveStudyFile(twv, kept, 0);
        const std::string bytes = ReadFileBytes(twv);
        if (c.made == Made::LinkToCharDevice) {
            fs::remove(twv);
            if (mknod((t.Dir() / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
                skipped += std::string(" ") + c.name + ": devices cannot be made here.";
                continue;
            }
            fs::create_symlink("null", twv);
        }
        const std::vector<std::string> names = test::NamesIn(t.Dir());
        t.doc.Study().f_liste_profil.ajouter(Profile("New"));
        std::optional<test::UnreadableFile> unreadable;
        if (c.made == Made::ModeNone) {
            unreadable.emplace(twv);
            if (!unreadable->Enforced()) {
                skipped += std::string(" ") + c.name + ": nothing here stops this process reading the file.";
                continue;
            }
        }
        t.prompter.messages.clear();
        t.prompter.fileAnswers = {twv.string()};
        t.prompter.messageAnswers = {ModalResult::Yes};
        SaveStudyCommand(t.doc, t.Context());
        std::vector<std::string> told;
        for (const MessageRequest& m : t.prompter.messages) told.push_back(m.text);
        std::vector<std::string> expected = {"Cannot create file \"" + twv.string() + "\": " + c.why};
        if (c.asked)
            expected.insert(expected.begin(),
                            "\"sail.twv\" cannot be read and is kept as it is.\nReplace it?");
        EXPECT_EQ(told, expected);
        EXPECT_FALSE(t.doc.Study().IsSimilar(t.doc.PristineStudy(), false));
        EXPECT_EQ(test::NamesIn(t.Dir()), names);
        if (c.made == Made::ModeNone) {
            EXPECT_EQ(fs::status(twv).permissions(), fs::perms::none);
            unreadable.reset();
            EXPECT_EQ(ReadFileBytes(twv), bytes);
        } else {
            EXPECT_TRUE(fs::is_symlink(twv));
            EXPECT_TRUE(fs::is_character_file(twv));
        }
    }
    if (!skipped.empty()) GTEST_SKIP() << "rows not run:" << skipped;
}

// A study file cut short keeps what it gave; the situation file gives what
// its lines did not reach: the parameters it lacks, the tack.
TEST(PhotographWorkflow, ACutStudyTakesFromTheDataFilesWhatItDidNotReach) {
    t_TWVProject study;
    for (const char* name : {"P1", "P2", "P3"}) study.f_liste_profil.ajouter(Profile(name));
    study.f_Tack = 0;  // the situation file says port
    study.f_GlobalParameters = {"TWS", "Crew"};
    study.f_GlobalParametersValues = {"20", "6"};
    const std::string full = StudyText(study, 0);
    const auto before = [&full](const char* key, int nth = 1) {
        std::size_t at = std::string::npos;
        for (int i = 0; i < nth; ++i) at = full.find(key, at + 1);
        return full.substr(0, at);
    };
    struct Case {
        const char* name;
        std::string text;
        std::int32_t profiles;
        std::int32_t tack;
        std::vector<std::string> names;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        // The profile cut short counts among those read.
        {"inside the profiles", before("#hauteur", 3), 3, 1, kSituationParameters, kSituationValues},
        // The pairs read stay; the names they lack come from the situation.
        {"inside the parameters", before("Crew"), 3, 1, {"TWS", "TWA", "BS"}, {"20", "-35.5", "7.1"}},
        {"after the parameters", before("#PTag"), 3, 1, {"TWS", "Crew"}, {"20", "6"}},
        {"after the tack", before("#ViewPointMode"), 3, 0, {"TWS", "Crew"}, {"20", "6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workbench t;
        t.doc.f_listeGlobaleParameters = kSituationParameters;
        WriteFileBytes(t.Dir() / "situation.csv", kSituationCsv);
        WriteFileBytes(t.Dir() / "sail.twv", c.text);
        t.LoadPhotograph();
        ASSERT_EQ(t.prompter.messages.size(), 1u) << t.prompter.Texts();
        EXPECT_EQ(t.prompter.messages[0].text, StudyEndedEarlyMessage(t.Dir() / "sail.twv", c.profiles));
        EXPECT_EQ(t.doc.Study().f_liste_profil.Count(), c.profiles);
        EXPECT_EQ(t.doc.Study().f_Tack, c.tack);
        EXPECT_EQ(t.panel.starboardTack, c.tack == 0);
        EXPECT_EQ(t.doc.Study().f_GlobalParameters, c.names);
        EXPECT_EQ(t.doc.Study().f_GlobalParametersValues, c.values);
    }
}

// A save the user chose that fails is told with the file and the system's
// reason; the study stays as it was and nothing replaces it.
TEST(PhotographWorkflow, AFailedSaveKeepsTheStudyAndStopsTheLoad) {
    Workbench t;
    const fs::path photo = t.LoadPhotographAndChangeItsStudy();
    // The study file cannot be written: a folder stands in its place.
    fs::create_directory(t.Dir() / "sail.twv");
    const std::string reason = std::strerror(EISDIR);

    const auto expectUnchanged = [&] {
        EXPECT_EQ(t.doc.f_imageFileName, photo.string());
        ASSERT_EQ(t.doc.Study().f_liste_profil.Count(), 1);
        EXPECT_EQ(t.doc.Study().f_liste_profil[0]->f_NomOutil, "S1");
        EXPECT_FALSE(t.doc.Study().IsSimilar(t.doc.PristineStudy(), false));
        ASSERT_EQ(t.prompter.messages.size(), 2u) << t.prompter.Texts();
        EXPECT_EQ(t.prompter.messages[0].text, kSaveOnCloseQuestion);
        const std::string& told = t.prompter.messages[1].text;
        EXPECT_NE(told.find((t.Dir() / "sail.twv").string()), std::string::npos) << told;
        EXPECT_NE(told.find(reason), std::string::npos) << told;
        t.prompter.messages.clear();
    };

    t.prompter.messageAnswers = {ModalResult::Yes};  // "Save"
    EXPECT_FALSE(AskToSaveStudy(t.doc, t.Context()));
    expectUnchanged();

    LoadSource replace;
    replace.fileName = (t.Dir() / "other.jpg").string();
    t.prompter.messageAnswers = {ModalResult::Yes, ModalResult::Yes};  // "Replace", "Save"
    t.prompter.messages.clear();
    EXPECT_FALSE(LoadImageOrAddLayer(t.doc, t.panel, t.Context(), std::move(replace)).changed);
    ASSERT_GE(t.prompter.messages.size(), 1u);
    EXPECT_EQ(t.prompter.messages[0].text, kReplaceOrAddQuestion);
    t.prompter.messages.erase(t.prompter.messages.begin());
    expectUnchanged();

    t.prompter.fileAnswers = {(t.Dir() / "other.twvk").string()};
    t.prompter.messageAnswers = {ModalResult::Yes};  // "Save"
    EXPECT_FALSE(LoadStudyCommand(t.doc, t.panel, t.Context()).changed);
    expectUnchanged();

    // "Close without saving" lets the study go.
    t.prompter.messageAnswers = {ModalResult::No};
    EXPECT_TRUE(AskToSaveStudy(t.doc, t.Context()));
}

// The save question closed unanswered (Escape or its close box give
// Cancel) backs out of what asked it: the close, "Replace" and the study
// load leave the photograph and the changed study as they were, nothing
// written; asked again, "Close without saving" lets the study go.
TEST(PhotographWorkflow, TheSaveQuestionClosedUnansweredKeepsTheStudyAndStopsWhatAskedIt) {
    enum class Road { Close, Replace, LoadStudy };
    for (const Road road : {Road::Close, Road::Replace, Road::LoadStudy}) {
        SCOPED_TRACE(static_cast<int>(road));
        Workbench t;
        const fs::path photo = t.LoadPhotographAndChangeItsStudy();
        t.prompter.messages.clear();

        switch (road) {
            case Road::Close:
                t.prompter.messageAnswers = {ModalResult::Cancel};
                EXPECT_FALSE(AskToSaveStudy(t.doc, t.Context()));
                break;
            case Road::Replace: {
                LoadSource replace;
                replace.fileName = (t.Dir() / "other.jpg").string();
                t.prompter.messageAnswers = {ModalResult::Yes, ModalResult::Cancel};  // "Replace", Escape
                const WorkflowOutcome outcome =
                    LoadImageOrAddLayer(t.doc, t.panel, t.Context(), std::move(replace));
                EXPECT_FALSE(outcome.changed);
                EXPECT_FALSE(outcome.photographLoaded);
                ASSERT_FALSE(t.prompter.messages.empty());
                EXPECT_EQ(t.prompter.messages[0].text, kReplaceOrAddQuestion);
                t.prompter.messages.erase(t.prompter.messages.begin());
                break;
            }
            case Road::LoadStudy:
                t.prompter.fileAnswers = {(t.Dir() / "other.twvk").string()};
                t.prompter.messageAnswers = {ModalResult::Cancel};
                EXPECT_FALSE(LoadStudyCommand(t.doc, t.panel, t.Context()).changed);
                break;
        }
        ASSERT_EQ(t.prompter.messages.size(), 1u) << t.prompter.Texts();
        EXPECT_EQ(t.prompter.messages[0].text, kSaveOnCloseQuestion);
        EXPECT_EQ(t.doc.f_imageFileName, photo.string());
        EXPECT_EQ(t.doc.studyFileBase, (t.Dir() / "sail").string());
        EXPECT_EQ(t.doc.f_Bitmap->Width(), 16);
        ASSERT_EQ(t.doc.Study().f_liste_profil.Count(), 1);
        EXPECT_EQ(t.doc.Study().f_liste_profil[0]->f_NomOutil, "S1");
        EXPECT_FALSE(t.doc.Study().IsSimilar(t.doc.PristineStudy(), false));
        EXPECT_FALSE(fs::exists(t.Dir() / "sail.twv"));
        EXPECT_FALSE(fs::exists(t.Dir() / "sail.twvk"));

        // Asked again, the question is answered.
        t.prompter.messages.clear();
        t.prompter.messageAnswers = {ModalResult::No};  // "Close without saving"
        EXPECT_TRUE(AskToSaveStudy(t.doc, t.Context()));
        EXPECT_EQ(t.prompter.messages.size(), 1u) << t.prompter.Texts();
        EXPECT_FALSE(fs::exists(t.Dir() / "sail.twv"));
    }
}

// A picture of another folder, chosen with "Load image" or dropped with a
// second one, "Replace": backed out of at the unsaved-changes question, the
// photograph stays the last picture picked, so that the study's Save starts
// in its folder on its name, and the rest of the drop is neither asked
// about nor added. Answered, the load goes on and so does the drop.
TEST(PhotographWorkflow, APictureBackedOutOfIsNotRememberedAndEndsItsDrop) {
    struct Case {
        const char* name;
        bool drop;
        ModalResult answer;
    };
    const Case cases[] = {
        {"\"Load image\", the question closed unanswered", false, ModalResult::Cancel},
        {"two pictures dropped, the question closed unanswered", true, ModalResult::Cancel},
        {"\"Load image\", \"Close without saving\"", false, ModalResult::No},
        {"two pictures dropped, \"Close without saving\"", true, ModalResult::No},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workbench t;
        const fs::path photo = t.LoadPhotographAndChangeItsStudy();
        const std::string here = t.Dir().string() + "/";
        ASSERT_EQ(t.software->f_configuration.ExtractLastTWPickingFilePath(), here);
        const fs::path away = t.Dir() / "away";
        fs::create_directories(away);
        WriteJpeg(away / "photo2.jpg", 8, 8, 1);
        WriteJpeg(away / "photo3.jpg", 8, 8, 1);
        t.prompter.messages.clear();
        // "Replace", then the answer; any later question goes unanswered
        // (a second "Replace"/"Add" then reads as "Add").
        t.prompter.messageAnswers = {ModalResult::Yes, c.answer};
        if (c.drop) {
            DropFiles(t.doc, t.panel, t.Context(),
                      {(away / "photo2.jpg").string(), (away / "photo3.jpg").string()});
        } else {
            t.prompter.fileAnswers = {(away / "photo2.jpg").string()};
            LoadImageOrAddLayer(t.doc, t.panel, t.Context(), LoadSource{});
        }
        const auto asked = [&t](const char* text) {
            return std::count_if(t.prompter.messages.begin(), t.prompter.messages.end(),
                                 [text](const MessageRequest& m) { return m.text == text; });
        };
        EXPECT_EQ(asked(kSaveOnCloseQuestion), 1) << t.prompter.Texts();
        if (c.answer != ModalResult::Cancel) {
            EXPECT_EQ(t.doc.f_imageFileName, (away / "photo2.jpg").string());
            EXPECT_EQ(t.software->f_configuration.ExtractLastTWPickingFilePath(), away.string() + "/");
            EXPECT_EQ(asked(kReplaceOrAddQuestion), c.drop ? 2 : 1) << t.prompter.Texts();
            EXPECT_EQ(t.doc.Study().f_LayerBitmapList.Count(), c.drop ? 1 : 0);
            continue;
        }
        EXPECT_EQ(asked(kReplaceOrAddQuestion), 1) << t.prompter.Texts();
        EXPECT_EQ(t.prompter.messages.size(), 2u) << t.prompter.Texts();
        EXPECT_EQ(t.doc.f_imageFileName, photo.string());
        EXPECT_EQ(t.doc.Study().f_LayerBitmapList.Count(), 0);
        ASSERT_EQ(t.doc.Study().f_liste_profil.Count(), 1);
        EXPECT_EQ(t.software->f_configuration.ExtractLastTWPickingFilePath(), here);

        // The study's Save starts in the photograph's folder, on its name.
        t.prompter.files.clear();
        t.prompter.fileAnswers = {std::nullopt};
        SaveStudyCommand(t.doc, t.Context());
        ASSERT_EQ(t.prompter.files.size(), 1u);
        EXPECT_EQ(t.prompter.files[0].folder, here);
        EXPECT_EQ(t.prompter.files[0].fileName, "sail.twv");
    }
}

TEST(PhotographWorkflow, AChangedStudyIsAskedAboutAndSavedOnYes) {
    Workbench t;
    t.LoadPhotograph();
    // Unchanged: nothing asked.
    AskToSaveStudy(t.doc, t.Context());
    EXPECT_TRUE(t.prompter.messages.empty()) << t.prompter.Texts();

    t.doc.Study().f_liste_profil.ajouter(Profile("S1"));
    t.prompter.messageAnswers = {ModalResult::No};
    AskToSaveStudy(t.doc, t.Context());
    ASSERT_EQ(t.prompter.messages.size(), 1u);
    EXPECT_EQ(t.prompter.messages[0].text, kSaveOnCloseQuestion);
    EXPECT_FALSE(fs::exists(t.Dir() / "sail.twv"));

    t.prompter.messages.clear();
    t.prompter.messageAnswers = {ModalResult::Yes};
    AskToSaveStudy(t.doc, t.Context());
    ASSERT_EQ(t.prompter.messages.size(), 1u);
    EXPECT_EQ(ProfilesIn(t.Dir() / "sail.twv"), 1);
    EXPECT_TRUE(t.doc.f_TWVFileSaved);
    // What was saved is the pristine copy now: not asked again.
    t.prompter.messages.clear();
    AskToSaveStudy(t.doc, t.Context());
    EXPECT_TRUE(t.prompter.messages.empty()) << t.prompter.Texts();

    // A pasted picture's study has no file of its own: never asked.
    LoadSource pasted;
    pasted.fromClipboard = true;
    pasted.clipboardPicture = test::QuadrantPicture(6, 4);
    t.prompter.messageAnswers = {ModalResult::Yes};
    LoadImageOrAddLayer(t.doc, t.panel, t.Context(), std::move(pasted));
    t.doc.Study().f_liste_profil.ajouter(Profile("S2"));
    t.prompter.messages.clear();
    AskToSaveStudy(t.doc, t.Context());
    EXPECT_TRUE(t.prompter.messages.empty()) << t.prompter.Texts();
}

// A photograph without a study, loaded while the 3D boxes show the
// previous photograph's choices: the boxes keep them (the view measures
// with them), and the study takes them, so that closing asks nothing, and
// what is saved and read back shows the same boxes.
TEST(PhotographWorkflow, APhotographWithoutAStudyKeepsAndSavesThePanelsChoices) {
    Workbench t;
    // The boat file's sail categories are "Main" and "Jib".
    fs::copy_file(test::TestDataDir() / "picking" / "loading" / kBoatFileTxt, t.Dir() / kBoatFileTxt);
    fs::copy_file(test::TestDataDir() / "picking" / "sails.xml", t.Dir() / kSailsFileXml);
    t_TWVProject first;
    first.f_SailCategory = "Main";
    first.f_SailID = "MAIN-01";
    first.f_Tack = 1;
    first.f_ViewPointMode = 1;
    first.f_IdCam = 2;
    first.f_Profiles3DMode = 1;
    first.f_Profiles3DModeDefaultTiltRd = 5.0f * static_cast<float>(M_PI) / 180.0f;
    SaveStudyFile(t.Dir() / "first.twvk", first, 0);
    t.doc.f_SaveTextFile = false;
    t.doc.f_SaveCompressedFile = true;

    t.prompter.messageAnswers = {ModalResult::Yes};  // the boat and sails files
    t.LoadPhotograph("first.jpg");
    const PanelChoices shown = t.panel;
    ASSERT_EQ(shown.sailCategory, "Main");
    ASSERT_EQ(shown.sailID, "MAIN-01");
    ASSERT_FALSE(shown.starboardTack);
    ASSERT_EQ(shown.camera, 2);
    ASSERT_FALSE(shown.defaultTilt.empty());
    const auto expectShown = [&shown](const PanelChoices& p_panel) {
        EXPECT_EQ(p_panel.sailCategory, shown.sailCategory);
        EXPECT_EQ(p_panel.sailID, shown.sailID);
        EXPECT_EQ(p_panel.starboardTack, shown.starboardTack);
        EXPECT_EQ(p_panel.viewPointFromDeck, shown.viewPointFromDeck);
        EXPECT_EQ(p_panel.camera, shown.camera);
        EXPECT_EQ(p_panel.profilesMode, shown.profilesMode);
        EXPECT_EQ(p_panel.defaultTilt, shown.defaultTilt);
    };

    t.prompter.messages.clear();
    t.prompter.messageAnswers = {ModalResult::Yes};
    t.LoadPhotograph("second.jpg");
    expectShown(t.panel);
    for (const t_TWVProject* study : {&t.doc.Study(), &t.doc.PristineStudy()}) {
        EXPECT_EQ(study->f_SailCategory, "Main");
        EXPECT_EQ(study->f_SailID, "MAIN-01");
        EXPECT_EQ(study->f_Tack, 1);
        EXPECT_EQ(study->f_ViewPointMode, 1);
        EXPECT_EQ(study->f_IdCam, 2);
        EXPECT_EQ(study->f_Profiles3DMode, 1);
        EXPECT_NEAR(study->f_Profiles3DModeDefaultTiltRd, first.f_Profiles3DModeDefaultTiltRd, 1e-6f);
    }
    t.prompter.messages.clear();
    EXPECT_TRUE(AskToSaveStudy(t.doc, t.Context()));
    EXPECT_TRUE(t.prompter.messages.empty()) << t.prompter.Texts();

    // Measured and saved on close; read back into a panel that shows
    // nothing of it.
    t.doc.Study().f_liste_profil.ajouter(Profile("S1"));
    t.prompter.messageAnswers = {ModalResult::Yes};
    EXPECT_TRUE(AskToSaveStudy(t.doc, t.Context()));
    ASSERT_TRUE(fs::exists(t.Dir() / "second.twvk"));
    t.panel = PanelChoices{};
    t.prompter.messages.clear();
    t.prompter.messageAnswers = {ModalResult::Yes};
    t.LoadPhotograph("second.jpg");
    ASSERT_EQ(t.doc.Study().f_liste_profil.Count(), 1);
    expectShown(t.panel);
}

TEST(PhotographWorkflow, SaveAsksAboutEachFileItReplacesAndNoWritesNothing) {
    struct Case {
        const char* name;
        bool plain;
        std::vector<std::string> existing;
        std::vector<ModalResult> answers;
        std::size_t questions;
        bool written;
    };
    const Case cases[] = {
        {"nothing there", true, {}, {}, 0, true},
        {"both exist, both replaced",
         true,
         {"sail.twv", "sail.twvk"},
         {ModalResult::Yes, ModalResult::Yes},
         2,
         true},
        {"both exist, the first refused", true, {"sail.twv", "sail.twvk"}, {ModalResult::No}, 1, false},
        {"scrambled only: the plain one is not asked about", false, {"sail.twv"}, {}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workbench t;
        t.LoadPhotograph();
        t.doc.f_SaveTextFile = c.plain;
        t.doc.f_SaveCompressedFile = true;
        t.doc.Study().f_liste_profil.ajouter(Profile("S1"));
        // Sound studies: a file that does not read is kept, and asked about
        // otherwise.
        std::map<std::string, std::string> oldBytes;
        for (const std::string& name : c.existing) oldBytes[name] = test::WriteEarlierStudy(t.Dir() / name);
        t.prompter.fileAnswers = {(t.Dir() / "sail.twv").string()};
        t.prompter.messageAnswers = {c.answers.begin(), c.answers.end()};
        SaveStudyCommand(t.doc, t.Context());
        ASSERT_EQ(t.prompter.files.size(), 1u);
        EXPECT_TRUE(t.prompter.files[0].save);
        EXPECT_FALSE(t.prompter.files[0].confirmOverwrite);
        EXPECT_EQ(t.prompter.files[0].fileName, "sail.twv");
        EXPECT_EQ(t.prompter.messages.size(), c.questions) << t.prompter.Texts();
        EXPECT_EQ(t.doc.f_TWVFileSaved, c.written);
        if (c.written) {
            EXPECT_EQ(ProfilesIn(t.Dir() / "sail.twvk"), 1);
        } else {
            for (const std::string& name : c.existing)
                EXPECT_EQ(ReadFileBytes(t.Dir() / name), oldBytes[name]) << name;
        }
    }
}

}  // namespace
}  // namespace tv
