// The photograph and study workflow without a window: a scripted prompter
// answers its questions, and the document, the panel's choices and the
// outcome are checked. A photograph with its study; a picture that does
// not decode, an empty clipboard, a refused or cut study changing nothing
// they should not; Replace or Add; the spline mode question; the unsaved
// changes question; Save asking about each file it replaces.

#include "picking/photograph_workflow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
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
        const char* message;
    };
    const Case cases[] = {{"undecodable file", false, kFileLoadingError},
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

    // "Replace": the other picture is the photograph.
    t.prompter.messages.clear();
    t.prompter.messageAnswers = {ModalResult::Yes};
    outcome = LoadImageOrAddLayer(t.doc, t.panel, t.Context(), fromFile(other));
    EXPECT_TRUE(outcome.photographLoaded);
    EXPECT_EQ(t.doc.f_imageFileName, other);
    EXPECT_EQ(t.doc.studyFileBase, (t.Dir() / "other").string());
    EXPECT_EQ(t.doc.f_Bitmap->Width(), 8);

    // A pasted picture is named by its number and has no study file.
    LoadSource pasted;
    pasted.fromClipboard = true;
    pasted.clipboardPicture = test::QuadrantPicture(6, 4);
    t.prompter.messageAnswers = {ModalResult::Yes};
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

// A study file refused as a later version's, unreadable or cut short is
// kept, alone or as the ".twv" beside a sound ".twvk": closing asks nothing
// while the study is unchanged. After a change, "Save" on close writes no
// file that would replace the kept file or be read in its place, and tells
// why; rewriting the sound ".twvk" that was read is allowed. "Save" writes
// where the user says, asking before it replaces a file and before it
// writes a new one that would be read in place of the kept file. Nothing
// else is ever left in the folder.
TEST(PhotographWorkflow, ADamagedStudyFileIsNeitherReplacedNorShadowedOnClose) {
    t_TWVProject five;
    for (const char* name : {"P1", "P2", "P3", "P4", "P5"}) five.f_liste_profil.ajouter(Profile(name));
    const std::string whole = StudyText(five, 0);
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) at = whole.find("#hauteur", at + 1);
    ASSERT_NE(at, std::string::npos);
    t_TWVProject sound;
    sound.f_liste_profil.ajouter(Profile("K1"));

    struct Kind {
        const char* name;
        StudyReadFailure failure;
        std::string text;       // the study's text, written in the file's form
        std::string bytes;      // else the file's bytes as they are
        std::int32_t profiles;  // read from the file alone
    };
    const Kind kinds[] = {
        {"later version", StudyReadFailure::LaterVersion, WithLaterVersion(whole), "", 0},
        {"unreadable", StudyReadFailure::Unreadable, "", "not a study", 0},
        {"cut short", StudyReadFailure::CutShort, whole.substr(0, at), "", 4},
    };
    enum class Layout { ScrambledAlone, PlainAlone, PlainBesideSoundScrambled };
    const Layout layouts[] = {Layout::ScrambledAlone, Layout::PlainAlone, Layout::PlainBesideSoundScrambled};
    for (const Kind& kind : kinds) {
        for (const Layout layout : layouts) {
            for (const bool plainToo : {false, true}) {
                SCOPED_TRACE(std::string(kind.name) + ", layout " + std::to_string(static_cast<int>(layout)) +
                             (plainToo ? ", both forms saved" : ", scrambled saved"));
                Workbench t;
                t.doc.f_SaveTextFile = plainToo;
                t.doc.f_SaveCompressedFile = true;
                const fs::path kept = t.Dir() / (layout == Layout::ScrambledAlone ? "sail.twvk" : "sail.twv");
                if (kind.bytes.empty()) {
                    WriteStudyText(kept, kind.text);
                } else {
                    WriteFileBytes(kept, kind.bytes);
                }
                if (layout == Layout::PlainBesideSoundScrambled)
                    SaveStudyFile(t.Dir() / "sail.twvk", sound, 0);
                const std::string keptBytes = ReadFileBytes(kept);
                const std::vector<fs::path> written = StudyFilesWritten(t.Dir() / "sail.twv", plainToo, true);

                t.LoadPhotograph();
                // The sound ".twvk" is read, and nothing is told of the
                // ".twv" beside it, which is not read.
                if (layout == Layout::PlainBesideSoundScrambled) {
                    EXPECT_TRUE(t.prompter.messages.empty()) << t.prompter.Texts();
                    ASSERT_EQ(t.doc.Study().f_liste_profil.Count(), 1);
                } else {
                    ASSERT_EQ(t.prompter.messages.size(), 1u) << t.prompter.Texts();
                    EXPECT_EQ(t.doc.Study().f_liste_profil.Count(), kind.profiles);
                }
                EXPECT_EQ(t.doc.protectedStudyFile, kept.string());
                EXPECT_EQ(t.doc.protectedStudyFailure, kind.failure);

                // The folder as it is now: every name in it, and the study
                // files' bytes.
                std::vector<std::string> names = test::NamesIn(t.Dir());
                std::map<fs::path, std::string> studyFiles;
                const auto remember = [&] {
                    names = test::NamesIn(t.Dir());
                    studyFiles.clear();
                    for (const char* name : {"sail.twv", "sail.twvk"})
                        if (fs::exists(t.Dir() / name))
                            studyFiles[t.Dir() / name] = ReadFileBytes(t.Dir() / name);
                };
                const auto expectFolderAsRemembered = [&] {
                    EXPECT_EQ(test::NamesIn(t.Dir()), names);
                    for (const auto& [file, bytes] : studyFiles) {
                        if (fs::exists(file)) {
                            EXPECT_EQ(ReadFileBytes(file), bytes) << file;
                        }
                    }
                };
                remember();

                // Unchanged: nothing asked, nothing written.
                t.prompter.messages.clear();
                t.prompter.messageAnswers = {ModalResult::Yes};
                EXPECT_TRUE(AskToSaveStudy(t.doc, t.Context()));
                EXPECT_TRUE(t.prompter.messages.empty()) << t.prompter.Texts();
                t.prompter.messageAnswers.clear();
                expectFolderAsRemembered();

                // Changed, then "Save" on close. Only the sound ".twvk" may
                // be written, being there already: a save to it hides
                // nothing that was not hidden.
                t.doc.Study().f_liste_profil.ajouter(Profile("New"));
                std::int32_t profiles = t.doc.Study().f_liste_profil.Count();
                const bool savedOnClose = layout == Layout::PlainBesideSoundScrambled && !plainToo;
                t.prompter.messageAnswers = {ModalResult::Yes};
                EXPECT_EQ(AskToSaveStudy(t.doc, t.Context()), savedOnClose);
                ASSERT_EQ(t.prompter.messages.size(), savedOnClose ? 1u : 2u) << t.prompter.Texts();
                EXPECT_EQ(t.prompter.messages[0].text, kSaveOnCloseQuestion);
                if (savedOnClose) {
                    EXPECT_EQ(ProfilesIn(t.Dir() / "sail.twvk"), profiles);
                    EXPECT_TRUE(t.doc.Study().IsSimilar(t.doc.PristineStudy(), false));
                    EXPECT_EQ(test::NamesIn(t.Dir()), names);
                    EXPECT_EQ(ReadFileBytes(kept), keptBytes);
                    remember();
                    // Changed again for the steps below.
                    t.doc.Study().f_liste_profil.ajouter(Profile("Newer"));
                    ++profiles;
                } else {
                    // The study stays, with why nothing was written.
                    EXPECT_EQ(t.prompter.messages[1].text, ProtectedStudyFileMessage(kept, kind.failure));
                    EXPECT_EQ(t.doc.Study().f_liste_profil.Count(), profiles);
                    EXPECT_FALSE(t.doc.Study().IsSimilar(t.doc.PristineStudy(), false));
                    expectFolderAsRemembered();
                }
                // "Close without saving" closes.
                t.prompter.messages.clear();
                t.prompter.messageAnswers = {ModalResult::No};
                EXPECT_TRUE(AskToSaveStudy(t.doc, t.Context()));
                expectFolderAsRemembered();

                // "Save" under another name asks nothing and writes there.
                t.prompter.messages.clear();
                t.prompter.fileAnswers = {(t.Dir() / "other.twv").string()};
                SaveStudyCommand(t.doc, t.Context());
                EXPECT_TRUE(t.prompter.messages.empty()) << t.prompter.Texts();
                EXPECT_EQ(ProfilesIn(t.Dir() / "other.twvk"), profiles);
                names.push_back("other.twvk");
                if (plainToo) names.push_back("other.twv");
                std::sort(names.begin(), names.end());
                expectFolderAsRemembered();

                // "Save" under the photograph's name asks before each file it
                // replaces, and before a new file read in place of the kept
                // one while the kept one stays. No to the first question
                // writes nothing; Yes to all writes them.
                const bool replacesKept = std::find(written.begin(), written.end(), kept) != written.end();
                std::vector<std::string> asked;
                for (const fs::path& file : written) {
                    if (fs::exists(file)) {
                        asked.push_back(ReplaceStudyFileQuestion(file));
                    } else if (!replacesKept && file == t.Dir() / "sail.twvk") {
                        asked.push_back(ReadInPlaceOfKeptFileQuestion(file, kept, kind.failure));
                    }
                }
                ASSERT_FALSE(asked.empty());
                t.prompter.messages.clear();
                t.prompter.fileAnswers = {(t.Dir() / "sail.twv").string()};
                t.prompter.messageAnswers = {ModalResult::No};
                SaveStudyCommand(t.doc, t.Context());
                ASSERT_EQ(t.prompter.messages.size(), 1u) << t.prompter.Texts();
                EXPECT_EQ(t.prompter.messages[0].text, asked[0]);
                expectFolderAsRemembered();

                t.prompter.messages.clear();
                t.prompter.fileAnswers = {(t.Dir() / "sail.twv").string()};
                t.prompter.messageAnswers = {ModalResult::Yes, ModalResult::Yes};
                SaveStudyCommand(t.doc, t.Context());
                std::vector<std::string> told;
                for (const MessageRequest& m : t.prompter.messages) told.push_back(m.text);
                EXPECT_EQ(told, asked);
                for (const fs::path& file : written) EXPECT_EQ(ProfilesIn(file), profiles) << file;
                for (const fs::path& file : written) names.push_back(file.filename().string());
                std::sort(names.begin(), names.end());
                names.erase(std::unique(names.begin(), names.end()), names.end());
                EXPECT_EQ(test::NamesIn(t.Dir()), names);
                if (replacesKept) {
                    // Written over by the user's choice: nothing is kept any more.
                    EXPECT_TRUE(t.doc.protectedStudyFile.empty());
                    continue;
                }
                // Only hidden, the kept file stays kept, with its bytes; the
                // ".twvk" read in its place is the user's own from now on,
                // and "Save" on close writes it.
                EXPECT_EQ(t.doc.protectedStudyFile, kept.string());
                EXPECT_EQ(ReadFileBytes(kept), keptBytes);
                t.doc.Study().f_liste_profil.ajouter(Profile("Last"));
                t.prompter.messages.clear();
                t.prompter.messageAnswers = {ModalResult::Yes};
                EXPECT_TRUE(AskToSaveStudy(t.doc, t.Context()));
                EXPECT_EQ(t.prompter.messages.size(), 1u) << t.prompter.Texts();
                EXPECT_EQ(ProfilesIn(t.Dir() / "sail.twvk"), profiles + 1);
                EXPECT_EQ(ReadFileBytes(kept), keptBytes);
                EXPECT_EQ(test::NamesIn(t.Dir()), names);
            }
        }
    }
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
    const fs::path photo = t.LoadPhotograph();
    WriteJpeg(t.Dir() / "other.jpg", 8, 8, 1);
    t_TWVProject other;
    other.f_liste_profil.ajouter(Profile("O1"));
    SaveStudyFile(t.Dir() / "other.twvk", other, 0);
    t.doc.Study().f_liste_profil.ajouter(Profile("S1"));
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
        for (const std::string& name : c.existing) WriteFileBytes(t.Dir() / name, "old");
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
                EXPECT_EQ(ReadFileBytes(t.Dir() / name), "old") << name;
        }
    }
}

}  // namespace
}  // namespace tv
