// The main window's loading road offscreen, with scripted answers: a
// photograph with its boat, sails, CSV and study files; saving on close with
// the photograph's time; dropped files; corrupt pictures and damaged
// studies leaving the window as it was; the clipboard; the study commands.

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QUrl>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>

#include "picking/measurement_tool.h"
#include "picking/qt/main_window.h"
#include "picking/study_file.h"
#include "picking/study_lines.h"
#include "picking/tests/main_window_access.h"
#include "picking/tests/study_fixture.h"
#include "picking/tests/window_test_support.h"
#include "platform/bmp_codec.h"
#include "platform/png_codec.h"
#include "testsupport/temp_dir.h"
#include "view/qt/graphic_editor_widget.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::WriteFileBytes;

// The test data folder, looked up once at program start and shared by every test here.
const fs::path kTestData = tv::test::TestDataDir();

// Joins every message the prompter has shown, each in brackets, so a failed count assertion prints
// what was actually asked.
std::string Texts(const test::ScriptedPrompter& p) {
    std::string all;
    for (const MessageRequest& m : p.messages) all += "[" + m.text + "] ";
    return all;
}

// Writes the quadrant test picture as a JPEG carrying the given EXIF orientation. Orientation 1
// leaves it upright; 6 makes the window turn it a quarter turn clockwise, as the first test
// checks.
void WriteJpeg(const fs::path& file, int width, int height, uint16_t orientation) {
    const std::vector<uint8_t> jpeg =
        test::JpegWithOrientation(test::QuadrantPicture(width, height), orientation);
    WriteFileBytes(file, std::string(jpeg.begin(), jpeg.end()));
}

// A profile tool with three points, height 0.25 and spline mode 0. The tests tell which study the
// window holds by its name.
std::unique_ptr<t_outilMesure> Profile(const std::string& name) {
    auto o = std::make_unique<t_outilMesure>();
    o->f_typeOutil = t_outilMesure::type_profil;
    o->f_NomOutil = name;
    o->f_hauteur = 0.25f;
    for (const t_vect2 p : {t_vect2{2, 5}, t_vect2{8, 7}, t_vect2{15, 5}}) o->f_poly.Ajouter(p);
    o->SetSplineMode(0);
    return o;
}

// A photograph turned by EXIF orientation 6, the text boat file, the sails
// file, one CSV file and a scrambled study storing orientation 6.
fs::path MakeFixtureFolder(const fs::path& dir) {
    // 40 x 20 pixels before the turn, so the loaded picture is 20 x 40.
    const fs::path photo = dir / "sail.jpg";
    WriteJpeg(photo, 40, 20, 6);
    // A text boat file. Loading with the associated files accepted converts it to BoatFile.xml and
    // keeps the original, renamed old_BoatFile.txt.
    fs::copy_file(kTestData / "picking/loading/BoatFile.txt", dir / "BoatFile.txt");
    fs::copy_file(kTestData / "picking/sails.xml", dir / "SailsFile.xml");
    fs::copy_file(kTestData / "picking/situation.csv", dir / "situation.csv");
    t_TWVProject study;
    // The study stores the same orientation, so loading it keeps the picture turned.
    study.f_BackgroundImageOrientation = 6;
    study.f_liste_profil.ajouter(Profile("S1"));
    study.f_SailCategory = "Main";
    study.f_SailID = "MAIN-01";
    study.f_Tack = 1;
    study.f_Comments = {"light air"};
    study.f_GlobalParameters = {"TWS"};
    study.f_GlobalParametersValues = {"12"};
    // Written as sail.twvk beside sail.jpg, because the window finds a photograph's study by the
    // photograph's base name.
    SaveStudyFile(dir / "sail.twvk", study, 0);
    return photo;
}

// One window under test together with its environment. Close and Open let a test reopen a fresh
// window on the same temporary folder.
struct LoadingWindow {
    test::WindowEnvironment env;
    std::unique_ptr<TFormTWPicking> w;
    // The window asks through env.prompter, or through the one given.
    test::ScriptedPrompter* prompter = nullptr;
    // Opens at once, so each test starts with a ready window.
    explicit LoadingWindow(test::ScriptedPrompter* p_prompter = nullptr) : prompter(p_prompter) { Open(); }
    void Open() {
        WindowServices services = env.Services();
        // When a prompter is given, the window's questions and file dialogs go to it, and
        // env.prompter records nothing.
        if (prompter != nullptr) services.prompter = prompter;
        w = std::make_unique<TFormTWPicking>(services);
        // The final 77 reaches the study as its privacy tag, which the save-on-close test reads
        // back after reopening.
        w->SetPickingMode(false, "Tervane", "TW", false, "", 0, -1, -1, true, true, 77);
    }
    // close() runs the window's close handling, which may ask about saving. reset then destroys
    // the window, so Open builds a new one.
    void Close() {
        w->close();
        w.reset();
    }
    fs::path Dir() const { return env.temp.path(); }
};

TEST(MainWindowLoading, PhotographWithItsBoatSailsCsvAndStudy) {
    LoadingWindow t;
    const fs::path photo = MakeFixtureFolder(t.Dir());
    // The only answer queued, so a second question would find none.
    t.env.prompter.messageAnswers = {ModalResult::Yes};  // load the associated files
    t.w->LoadImage(photo.string(), true, false);

    // Exactly one question, the associated files: no spline question and no error.
    ASSERT_EQ(t.env.prompter.messages.size(), 1u) << Texts(t.env.prompter);
    const MessageRequest& question = t.env.prompter.messages[0];
    // The question names BoatFile.xml although the folder holds BoatFile.txt; the name given is
    // that of the converted file.
    EXPECT_EQ(question.text, "Load associated boat and sails file?\r\n(" +
                                 (t.Dir() / "BoatFile.xml").string() + ")\r\n(" +
                                 (t.Dir() / "SailsFile.xml").string() + ")");
    EXPECT_EQ(question.type, MessageType::Confirmation);

    // The picture turned a quarter turn clockwise.
    const Bitmap32& shown = *t.w->Document().f_Bitmap;  // read only: writing would unshare it
    // Orientation 6 swaps width and height: 40 x 20 becomes 20 x 40.
    ASSERT_EQ(shown.Width(), 20);
    ASSERT_EQ(shown.Height(), 40);
    // After the turn, the corner pixel comes from the quadrant the test expects to be green.
    EXPECT_GT(GreenOf(shown.Pixel(1, 1)), 150);
    EXPECT_LT(RedOf(shown.Pixel(1, 1)), 100);
    EXPECT_EQ(t.w->Study().f_BackgroundImageOrientation, 6);
    // The pristine copy, which is the study as loaded, holds the orientation too, so nothing
    // counts as changed.
    EXPECT_EQ(t.w->PristineStudy().f_BackgroundImageOrientation, 6);

    // The text boat file converted, the old one kept.
    EXPECT_TRUE(fs::exists(t.Dir() / "BoatFile.xml"));
    EXPECT_TRUE(fs::exists(t.Dir() / "old_BoatFile.txt"));
    EXPECT_FALSE(fs::exists(t.Dir() / "BoatFile.txt"));
    EXPECT_EQ(test::Ui(t.w).EditBoatFile->text().toStdString(), (t.Dir() / "BoatFile.xml").string());
    EXPECT_EQ(test::Ui(t.w).EditSailsFile->text().toStdString(), (t.Dir() / "SailsFile.xml").string());
    EXPECT_EQ(test::Ui(t.w).EditCSVFile->text().toStdString(), (t.Dir() / "situation.csv").string());

    // The study and the controls it fills.
    EXPECT_EQ(t.w->Study().f_liste_profil.Count(), 1);
    // The study matches its pristine copy: there is no unsaved change right after loading.
    EXPECT_TRUE(t.w->Study().IsSimilar(t.w->PristineStudy(), false));
    EXPECT_EQ(test::Ui(t.w).ComboBoxSailCategory->count(), 2);
    EXPECT_EQ(test::Ui(t.w).ComboBoxSailCategory->currentText().toStdString(), "Main");
    EXPECT_EQ(test::Ui(t.w).ComboBoxSailID->currentText().toStdString(), "MAIN-01");
    EXPECT_EQ(test::Ui(t.w).ComboTack->currentIndex(), 1);
    EXPECT_EQ(test::Ui(t.w).MemoComments->toPlainText().toStdString(), "light air");
    // Three rows, one per global parameter; row 0 shows the study's TWS value, 12.
    ASSERT_EQ(test::Ui(t.w).ValueListEditorParameters->rowCount(), 3);
    EXPECT_EQ(test::Ui(t.w).ValueListEditorParameters->item(0, 0)->text().toStdString(), "TWS");
    EXPECT_EQ(test::Ui(t.w).ValueListEditorParameters->item(0, 1)->text().toStdString(), "12");
    // The title joins the window's base caption and the photograph's path.
    EXPECT_EQ(t.w->windowTitle().toStdString(), "TW / " + photo.string());

    // The display: autoscaled to at least 300 x 300, the profile's elements.
    const GraphicEditorModel& view = test::Ui(t.w).GraphicEditor32Picture->Model();
    // The 20 x 40 picture is autoscaled up to the 300 x 300 minimum.
    EXPECT_EQ(view.maxXmaxY, (t_vect2{300.0f, 300.0f}));
    bool spline = false;
    // Looks for the profile's spline among all displayed elements by its tag.
    for (std::int32_t i = 0; i < view.ListeElements().Count(); ++i)
        spline = spline || view.ListeElements().Ref(i).Tag1 == kTagProfileSpline;
    EXPECT_TRUE(spline);
    // One history entry: the loaded photograph.
    EXPECT_EQ(t.w->Document().bitmapHistory.Count(), 1);

    // One photograph shared by the view, the loaded copy and the history,
    // also after a refresh.
    t.w->RefreshDisplay(false);
    // Read through a const reference so Bits() cannot unshare the pixels. Four equal addresses
    // show there is one buffer.
    const Color32* pixels = std::as_const(*t.w->Document().f_Bitmap).Bits();
    EXPECT_EQ(std::as_const(*t.w->Document().f_LoadedBitmap).Bits(), pixels);
    EXPECT_EQ(t.w->Document().bitmapHistory.Entry(0).Bits(), pixels);
    EXPECT_EQ(view.BitmapFond().Bitmap().Bits(), pixels);

    // Closing unchanged asks nothing.
    t.Close();
    // Still only the loading question: the unchanged study needs no save question.
    EXPECT_EQ(t.env.prompter.messages.size(), 1u) << Texts(t.env.prompter);
}

TEST(MainWindowLoading, SavedOnCloseWithThePhotographsTimeAndReopenedTheSame) {
    LoadingWindow t;
    const fs::path photo = MakeFixtureFolder(t.Dir());
    // Forty days back, cut to whole seconds; the saved studies must carry this same time.
    const auto stamp = std::chrono::time_point_cast<std::chrono::seconds>(fs::file_time_type::clock::now() -
                                                                          std::chrono::hours(24 * 40));
    fs::last_write_time(photo, stamp);
    // No leaves the boat, sails and CSV files unloaded, so only the study is read.
    t.env.prompter.messageAnswers = {ModalResult::No};  // not the associated files
    t.w->LoadImage(photo.string(), true, false);
    // The study file as it was before closing, to show that closing rewrote it.
    const std::string before = ReadFileBytes(t.Dir() / "sail.twvk");

    // Moving one point makes the study differ from its pristine copy, so closing asks to save.
    t.w->Study().f_liste_profil[0]->f_poly.set_element(1, {9.5f, 8.25f});
    t.w->RefreshDisplay(false);
    t.env.prompter.messageAnswers = {ModalResult::Yes};  // "Save"
    t.Close();
    // Two questions: the associated files when loading, and saving when closing.
    ASSERT_EQ(t.env.prompter.messages.size(), 2u) << Texts(t.env.prompter);
    const MessageRequest& save = t.env.prompter.messages[1];
    EXPECT_EQ(save.text, "Closing image... Do you want to save the associated measurements?");
    EXPECT_EQ(save.captions, (std::vector<std::string>{"Save", "Close without saving"}));
    EXPECT_EQ(save.widths, (std::vector<int>{80, 150}));
    EXPECT_NE(ReadFileBytes(t.Dir() / "sail.twvk"), before);
    // Both the scrambled and the plain file end up stamped with the photograph's time, within 2
    // ms.
    for (const char* name : {"sail.twvk", "sail.twv"}) {
        EXPECT_LE(std::chrono::abs(fs::last_write_time(t.Dir() / name) - fs::last_write_time(photo)),
                  std::chrono::milliseconds(2))
            << name;
    }

    t.env.prompter.messages.clear();
    // A fresh window on the same folder reads back what closing saved.
    t.Open();
    t.env.prompter.messageAnswers = {ModalResult::No};
    t.w->LoadImage(photo.string(), true, false);
    ASSERT_EQ(t.w->Study().f_liste_profil.Count(), 1);
    EXPECT_EQ(t.w->Study().f_liste_profil[0]->f_poly[1], (t_vect2{9.5f, 8.25f}));
    EXPECT_EQ(t.w->Study().f_BackgroundImageOrientation, 6);
    // 77 came from SetPickingMode in Open and was stored with the study.
    EXPECT_EQ(t.w->Study().f_PrivacyTag, 77);
    t.Close();
    // Only the loading question: the reread study is unchanged.
    EXPECT_EQ(t.env.prompter.messages.size(), 1u) << Texts(t.env.prompter);
}

TEST(MainWindowLoading, DroppedPicturesAskReplaceOrAddEachAndSkipOtherFiles) {
    LoadingWindow t;
    WritePngFile(t.Dir() / "first.png", test::QuadrantPicture(30, 30));
    WriteJpeg(t.Dir() / "b.jpg", 10, 10, 1);
    WriteJpeg(t.Dir() / "c.jpg", 12, 10, 1);
    WriteFileBytes(t.Dir() / "notes.txt", "hello");
    // A PNG with no study or data files beside it loads without any question.
    t.w->LoadImage((t.Dir() / "first.png").string(), true, false);
    EXPECT_TRUE(t.env.prompter.messages.empty()) << Texts(t.env.prompter);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString((t.Dir() / "b.jpg").string())),
                  QUrl::fromLocalFile(QString::fromStdString((t.Dir() / "notes.txt").string())),
                  QUrl::fromLocalFile(QString::fromStdString((t.Dir() / "c.jpg").string()))});
    // Drops b.jpg, notes.txt and c.jpg, in that order.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // One No for each picture. notes.txt is skipped without a question, so no third answer is
    // needed.
    t.env.prompter.messageAnswers = {ModalResult::No, ModalResult::No};  // "Add" twice
    // Delivered as the window's own event: the application routes drops only
    // during a real drag.
    static_cast<QObject*>(t.w.get())->event(&drop);

    // Exactly two questions, one per picture; the text file caused none.
    ASSERT_EQ(t.env.prompter.messages.size(), 2u) << Texts(t.env.prompter);
    for (const MessageRequest& m : t.env.prompter.messages) {
        EXPECT_EQ(m.text, "Replace the reference image or add this image as a superimposed layer?");
        EXPECT_EQ(m.captions, (std::vector<std::string>{"Replace", "Add"}));
        EXPECT_EQ(m.widths, (std::vector<int>{100, 80}));
    }
    // Both pictures are added as layers in drop order, c.jpg second, and the reference picture
    // stays first.png.
    ASSERT_EQ(t.w->Study().f_LayerBitmapList.Count(), 2);
    EXPECT_EQ(t.w->Study().f_LayerBitmapList.get_LayerBitmap(1)->f_filename, (t.Dir() / "c.jpg").string());
    EXPECT_EQ(t.w->Document().f_imageFileName, (t.Dir() / "first.png").string());

    // "Replace" loads the dropped photograph instead.
    // Replace; do not save the study with its layers; delete them.
    t.env.prompter.messages.clear();
    // Yes replaces, No declines saving the study with its two layers, and Yes deletes the current
    // profiles and tools.
    t.env.prompter.messageAnswers = {ModalResult::Yes, ModalResult::No, ModalResult::Yes};
    // DropFiles takes the paths directly, the same road the drop event leads to.
    t.w->DropFiles({(t.Dir() / "b.jpg").string()});
    ASSERT_EQ(t.env.prompter.messages.size(), 3u) << Texts(t.env.prompter);
    EXPECT_EQ(t.env.prompter.messages[1].text,
              "Closing image... Do you want to save the associated measurements?");
    EXPECT_EQ(t.env.prompter.messages[2].text, "Delete all the current profiles/tools?");
    // Declining the save leaves no study file for first.png.
    EXPECT_FALSE(fs::exists(t.Dir() / "first.twv"));
    EXPECT_EQ(t.w->Document().f_imageFileName, (t.Dir() / "b.jpg").string());
    // Replacing clears the layers.
    EXPECT_EQ(t.w->Study().f_LayerBitmapList.Count(), 0);
}

// A prompter that damages a picture file while the replace-or-add question
// is up: the picture was read whole, and its second reading, for the
// layer, fails.
class DamagingPrompter : public test::ScriptedPrompter {
public:
    // Writes the damage bytes into the target once, at the first replace-or-add question, then
    // answers as scripted. Resetting damage stops later questions from writing again.
    ModalResult Message(const MessageRequest& request) override {
        if (damage &&
            request.text == "Replace the reference image or add this image as a superimposed layer?") {
            WriteFileBytes(target, *damage);
            damage.reset();
        }
        return ScriptedPrompter::Message(request);
    }
    // The file to damage and the bytes to put in it; an empty optional means nothing is left to
    // damage.
    fs::path target;
    std::optional<std::string> damage;
};

// Pictures that do not load, on each road that takes a picture file: the
// user is told which file and why, and the window keeps its picture and
// study. The menu tells the reader's message; dropped files and the picture
// of a loaded study the fixed text with the file and the reason below it.
TEST(MainWindowLoading, APictureThatDoesNotLoadIsToldWithItsFileAndReasonAndChangesNothing) {
    DamagingPrompter prompter;
    LoadingWindow t(&prompter);
    const fs::path photo = MakeFixtureFolder(t.Dir());
    // Only the associated files question comes up on this first load, and it is answered No.
    prompter.messageAnswers = {ModalResult::No};
    t.w->LoadImage(photo.string(), true, false);
    // The good JPEG bytes. They are halved for the truncated case and rewritten before each add,
    // so the first reading succeeds.
    const std::string jpeg = ReadFileBytes(photo);
    // Another photograph's study, whose picture is the file tried.
    const fs::path other = t.Dir() / "other";
    fs::create_directories(other);
    {
        t_TWVProject study;
        study.f_liste_profil.ajouter(Profile("S2"));
        // Saved as mast.twvk, so the study load later looks for mast.jpg beside it.
        SaveStudyFile(other / "mast.twvk", study, 0);
    }

    // An empty bitmap encoded as BMP, then given a height, so the file claims 0 x 37 pixels.
    std::vector<uint8_t> zeroWide = EncodeBmp(Bitmap32());
    zeroWide[22] = 37;  // the height

    struct Case {
        const char* file;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"cut.jpg", jpeg.substr(0, jpeg.size() / 2), "cannot decode JPEG: JPEG data truncated"},
        {"notes.png", "not a picture", "unknown picture format (not BMP, JPEG or PNG)"},
        {"empty.bmp", "", "empty file (0 bytes)"},
        {"zero_wide.bmp", std::string(zeroWide.begin(), zeroWide.end()), "picture of 0 x 37 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path file = t.Dir() / c.file;
        WriteFileBytes(file, c.bytes);
        // The menu road shows the reader's message after the path and a colon.
        const std::string fromMenu = file.string() + ": " + c.reason;
        // Drops and study pictures show the fixed heading, the quoted path and the reason, each on
        // its own line.
        const auto fixedText = [&c](const fs::path& p_file) {
            return "Error during file loading\n\"" + p_file.string() + "\"\n" + c.reason;
        };
        // Identities, not contents: an unchanged window keeps the very same bitmap and study
        // objects.
        const tv::Bitmap32* picture = t.w->Document().f_Bitmap.get();
        const t_TWVProject* study = &t.w->Study();
        const QString title = t.w->windowTitle();
        const auto expectUnchanged = [&] {
            EXPECT_EQ(t.w->Document().f_Bitmap.get(), picture);
            EXPECT_EQ(t.w->Document().f_imageFileName, photo.string());
            EXPECT_EQ(t.w->windowTitle(), title);
            EXPECT_EQ(&t.w->Study(), study);
            EXPECT_EQ(t.w->Study().f_LayerBitmapList.Count(), 0);
        };

        // "Load image", then the same file dropped.
        prompter.messages.clear();
        prompter.files.clear();
        // The one file answer feeds the menu's dialog; the drop that follows asks for no file.
        prompter.fileAnswers = {file.string()};
        test::Ui(t.w).TBXItemLoadImage->trigger();
        t.w->DropFiles({file.string()});
        ASSERT_EQ(prompter.files.size(), 1u);
        EXPECT_EQ(prompter.files[0].title, "Load sail picture");
        EXPECT_EQ(prompter.files[0].filter, "Image (*.bmp *.jpg *.jpeg *.png)");
        // Two errors and no replace-or-add question, because the bad file fails at its first
        // reading, before any question is asked.
        ASSERT_EQ(prompter.messages.size(), 2u) << prompter.Texts();
        EXPECT_EQ(prompter.messages[0].text, fromMenu);
        EXPECT_EQ(prompter.messages[1].text, fixedText(file));
        expectUnchanged();

        // "Add" of a picture that goes bad before the layer reads it, from
        // the menu and dropped.
        for (const bool dropped : {false, true}) {
            SCOPED_TRACE(dropped ? "added, dropped" : "added from the menu");
            // Restores the good picture so it reads whole up to the question, where the prompter
            // damages it.
            WriteFileBytes(file, jpeg);
            prompter.target = file;
            prompter.damage = c.bytes;
            prompter.messages.clear();
            // No adds the picture as a layer, and the layer's reading then meets the damaged
            // bytes.
            prompter.messageAnswers = {ModalResult::No};  // "Add"
            prompter.fileAnswers = {file.string()};
            if (dropped) {
                t.w->DropFiles({file.string()});
            } else {
                test::Ui(t.w).TBXItemLoadImage->trigger();
            }
            // The replace-or-add question, then the error.
            ASSERT_EQ(prompter.messages.size(), 2u) << prompter.Texts();
            EXPECT_EQ(prompter.messages[1].text, dropped ? fixedText(file) : fromMenu);
            expectUnchanged();
        }

        // "Load" (study): the study is read, its picture is not.
        const fs::path mast = other / "mast.jpg";
        // The study's picture, mast.jpg beside mast.twvk, gets the bad bytes.
        WriteFileBytes(mast, c.bytes);
        prompter.messages.clear();
        prompter.fileAnswers = {(other / "mast.twvk").string()};
        prompter.messageAnswers = {ModalResult::Yes};  // load the picture
        test::Ui(t.w).TBXItemLoadStudy->trigger();
        ASSERT_EQ(prompter.messages.size(), 2u) << prompter.Texts();
        EXPECT_EQ(prompter.messages[0].text, "Do you want to load the associated picture?");
        // The second message names mast.jpg in the fixed text: the study was read but its picture
        // failed.
        EXPECT_EQ(prompter.messages[1].text, fixedText(mast));
        EXPECT_EQ(t.w->Document().f_Bitmap.get(), picture);
        EXPECT_EQ(t.w->Document().f_imageFileName, photo.string());
        // The study is now the other one, S2, while the photograph stayed.
        ASSERT_EQ(t.w->Study().f_liste_profil.Count(), 1);
        EXPECT_EQ(t.w->Study().f_liste_profil[0]->f_NomOutil, "S2");
    }

    // A picture that does not load first of all: the window keeps its empty
    // state.
    LoadingWindow fresh;
    // cut.jpg still holds the truncated bytes left by the damaged add of its case.
    const fs::path cut = t.Dir() / "cut.jpg";
    // Called directly, the load throws instead of reporting through the prompter.
    EXPECT_THROW(fresh.w->LoadImage(cut.string(), true, false), std::exception);
    EXPECT_TRUE(fresh.w->Document().f_imageFileName.empty());
    // The title stays the bare caption, since nothing was loaded.
    EXPECT_EQ(fresh.w->windowTitle().toStdString(), "TW");
}

TEST(MainWindowLoading, DamagedStudyIsReportedThePhotographOpensAndTheFileStays) {
    LoadingWindow t;
    const fs::path photo = MakeFixtureFolder(t.Dir());
    const std::string bytes = ReadFileBytes(t.Dir() / "sail.twvk");
    // Drops the last 20 bytes, so the scrambled study no longer reads.
    const std::string cut = bytes.substr(0, bytes.size() - 20);
    WriteFileBytes(t.Dir() / "sail.twvk", cut);

    t.env.prompter.messageAnswers = {ModalResult::No};
    t.w->LoadImage(photo.string(), true, false);
    // The associated files question, then the load error.
    ASSERT_EQ(t.env.prompter.messages.size(), 2u) << Texts(t.env.prompter);
    EXPECT_EQ(t.env.prompter.messages[1].text, "Error: invalid file!");
    EXPECT_EQ(t.w->Document().f_imageFileName, photo.string());
    EXPECT_EQ(t.w->Document().f_Bitmap->Width(),
              40);  // nothing stored: EXIF is not read again, stays upright
    // The damaged study leaves an empty study, not a partial one.
    EXPECT_TRUE(t.w->Study().IsEmpty());
    // The cleared study with the situation file's values is the study as
    // loaded: closing asks nothing, and the file stays as it is.
    t.Close();
    EXPECT_EQ(t.env.prompter.messages.size(), 2u) << Texts(t.env.prompter);
    // Closing does not rewrite the damaged file.
    EXPECT_EQ(ReadFileBytes(t.Dir() / "sail.twvk"), cut);
}

TEST(MainWindowLoading, ClipboardWithoutPictureStopsAndAPastedPictureBecomesALayer) {
    LoadingWindow t;
    // An empty clipboard makes the first paste fail.
    QGuiApplication::clipboard()->clear();
    t.w->LoadImageOrAddLayer(nullptr, true, {});
    ASSERT_EQ(t.env.prompter.messages.size(), 1u);
    EXPECT_EQ(t.env.prompter.messages[0].text, "Error loading picture from clipboard!");
    // The counter advances even though the paste failed.
    EXPECT_EQ(t.w->Document().f_idClipboardImport, 1);
    EXPECT_TRUE(t.w->Document().f_imageFileName.empty());

    QImage image(30, 10, QImage::Format_ARGB32);
    image.fill(QColor(200, 10, 10));
    QGuiApplication::clipboard()->setImage(image);
    t.w->LoadImageOrAddLayer(nullptr, true, {});
    // The picture is named from the counter before it advances: Clipboard1, after which the
    // counter becomes 2.
    EXPECT_EQ(t.w->Document().f_imageFileName, "Clipboard1");
    EXPECT_EQ(t.w->Document().f_Bitmap->Width(), 30);
    EXPECT_EQ(RedOf(t.w->Document().f_Bitmap->Pixel(0, 0)), 200);

    t.env.prompter.messages.clear();
    // No makes this paste a layer instead of a replacement picture.
    t.env.prompter.messageAnswers = {ModalResult::No};  // "Add"
    t.w->LoadImageOrAddLayer(nullptr, true, {});
    ASSERT_EQ(t.env.prompter.messages.size(), 1u) << Texts(t.env.prompter);
    ASSERT_EQ(t.w->Study().f_LayerBitmapList.Count(), 1);
    EXPECT_EQ(t.w->Study().f_LayerBitmapList.get_LayerBitmap(0)->f_filename, "Clipboard2");
    // The layer is named Clipboard2 and the counter is now 3: one step per paste, whether it
    // failed or not.
    EXPECT_EQ(t.w->Document().f_idClipboardImport, 3);
    // A pasted picture has no study file: closing asks nothing.
    t.Close();
    // Still only the replace-or-add question.
    EXPECT_EQ(t.env.prompter.messages.size(), 1u) << Texts(t.env.prompter);
}

TEST(MainWindowLoading, SplineModeQuestionAndLoadStudyCommand) {
    LoadingWindow t;
    const fs::path photo = MakeFixtureFolder(t.Dir());
    {
        t_TWVProject study;
        // Spline mode 1 differs from the window's setting, which raises the spline question on
        // loading.
        auto p = Profile("S1");
        p->SetSplineMode(1);
        study.f_liste_profil.ajouter(std::move(p));
        SaveStudyFile(t.Dir() / "sail.twvk", study, 0);
    }
    // No to the associated files; Yes picks the first caption, "Update software settings".
    t.env.prompter.messageAnswers = {ModalResult::No, ModalResult::Yes};  // files no; update the software
    t.w->LoadImage(photo.string(), true, false);
    ASSERT_EQ(t.env.prompter.messages.size(), 2u) << Texts(t.env.prompter);
    const MessageRequest& spline = t.env.prompter.messages[1];
    EXPECT_EQ(spline.captions,
              (std::vector<std::string>{"Update software settings", "Update project profiles",
                                        "Do not change anything"}));
    EXPECT_EQ(spline.widths, (std::vector<int>{150, 150, 150}));
    // The software took the study's spline mode, 1, and checks the natural spline item.
    EXPECT_EQ(t.w->Document().f_SplineMode, 1);
    EXPECT_TRUE(test::Ui(t.w).TBXItemNaturalSpline->isChecked());

    // "Load": the study of another photograph, without its picture; closing
    // saves it to its own file, never over the shown photograph's study.
    const fs::path other = t.Dir() / "other";
    fs::create_directories(other);
    WriteJpeg(other / "mast.jpg", 16, 16, 1);
    {
        t_TWVProject study;
        study.f_liste_profil.ajouter(Profile("S2"));
        study.f_liste_profil.ajouter(Profile("S3"));
        SaveStudyFile(other / "mast.twvk", study, 0);
    }
    // The shown photograph's study, to show that closing leaves it alone.
    const std::string shownStudy = ReadFileBytes(t.Dir() / "sail.twvk");
    t.env.prompter.messages.clear();
    t.env.prompter.fileAnswers = {(other / "mast.twvk").string()};
    // Yes answers the spline question, which the other study raises again; No declines its
    // picture.
    t.env.prompter.messageAnswers = {ModalResult::Yes, ModalResult::No};  // spline question; not the picture
    test::Ui(t.w).TBXItemLoadStudy->trigger();
    ASSERT_EQ(t.env.prompter.files.size(), 1u);
    EXPECT_EQ(t.env.prompter.files[0].title, "Select study file");
    EXPECT_EQ(t.w->Study().f_liste_profil.Count(), 2);
    ASSERT_FALSE(t.env.prompter.messages.empty());
    EXPECT_EQ(t.env.prompter.messages.back().text, "Do you want to load the associated picture?");

    // Changing the loaded study so closing asks to save.
    t.w->Study().f_liste_profil[0]->f_poly.set_element(0, {1.0f, 1.0f});
    t.env.prompter.messageAnswers = {ModalResult::Yes};  // "Save"
    t.Close();
    // The shown photograph's study is unchanged byte for byte.
    EXPECT_EQ(ReadFileBytes(t.Dir() / "sail.twvk"), shownStudy);
    t_TWVProject saved;
    std::int32_t genColor = 0;
    // The change went to the loaded study's own folder, as mast.twv.
    LoadStudyFile(other / "mast.twv", saved, genColor);
    EXPECT_EQ(saved.f_liste_profil.Count(), 2);
}

// Save writes "<name>.twvk" (and "<name>.twv" with plain files on) while
// the dialog shows "<name>.twv": the dialog's own question is off, and each
// existing file that will be replaced is asked about by its name. No to one
// of them writes nothing.
TEST(MainWindowLoading, SaveAsksAboutEachStudyFileItReplaces) {
    // For each case: whether the plain file is written, the files present beforehand, the files
    // asked about in order, the single answer given to every question, and the files expected to
    // be rewritten.
    struct Case {
        const char* name;
        bool plain;
        std::vector<std::string> existing;
        std::vector<std::string> asked;
        ModalResult answer;
        std::vector<std::string> replaced;
    };
    const Case cases[] = {
        {"scrambled only, both exist",
         false,
         {"sail.twv", "sail.twvk"},
         {"sail.twvk"},
         ModalResult::Yes,
         {"sail.twvk"}},
        {"scrambled only, it exists", false, {"sail.twvk"}, {"sail.twvk"}, ModalResult::Yes, {"sail.twvk"}},
        {"scrambled only, refused", false, {"sail.twvk"}, {"sail.twvk"}, ModalResult::No, {}},
        {"plain too, both exist",
         true,
         {"sail.twv", "sail.twvk"},
         {"sail.twvk", "sail.twv"},
         ModalResult::Yes,
         {"sail.twvk", "sail.twv"}},
        {"plain too, only the plain exists",
         true,
         {"sail.twv"},
         {"sail.twv"},
         ModalResult::Yes,
         {"sail.twvk", "sail.twv"}},
        {"nothing there", false, {}, {}, ModalResult::Yes, {"sail.twvk"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadingWindow t;
        WriteJpeg(t.Dir() / "sail.jpg", 16, 16, 1);
        t.w->LoadImage((t.Dir() / "sail.jpg").string(), true, false);
        // f_SaveTextFile adds the plain .twv file alongside the scrambled .twvk.
        t.w->Document().f_SaveTextFile = c.plain;
        t.w->Document().f_SaveCompressedFile = true;
        t.w->Study().f_liste_profil.ajouter(Profile("S1"));
        // Sound studies: a file that does not read is kept, and asked about
        // otherwise.
        std::map<std::string, std::string> oldBytes;
        // Earlier studies that read back correctly; their bytes are kept to check which files were
        // left alone.
        for (const std::string& name : c.existing) oldBytes[name] = test::WriteEarlierStudy(t.Dir() / name);

        t.env.prompter.messages.clear();
        t.env.prompter.fileAnswers = {(t.Dir() / "sail.twv").string()};
        // As many answers as questions expected, all the same.
        t.env.prompter.messageAnswers = std::deque<ModalResult>(c.asked.size(), c.answer);
        test::Ui(t.w).TBXItemSaveStudy->trigger();
        ASSERT_EQ(t.env.prompter.files.size(), 1u);
        EXPECT_EQ(t.env.prompter.files[0].fileName, "sail.twv");
        // The dialog's own overwrite question is off, since it would name only sail.twv.
        EXPECT_FALSE(t.env.prompter.files[0].confirmOverwrite);
        // Refused at the first question: no second one.
        const std::size_t questions =
            c.answer == ModalResult::Yes ? c.asked.size() : std::min<std::size_t>(1, c.asked.size());
        ASSERT_EQ(t.env.prompter.messages.size(), questions) << Texts(t.env.prompter);
        for (std::size_t i = 0; i < t.env.prompter.messages.size(); ++i)
            EXPECT_EQ(t.env.prompter.messages[i].text,
                      "\"" + c.asked[i] + "\" already exists.\nDo you want to replace it?");
        // Each of the two files is either rewritten with the one-profile study, left unchanged
        // byte for byte, or absent.
        for (const char* name : {"sail.twv", "sail.twvk"}) {
            const bool existed = std::find(c.existing.begin(), c.existing.end(), name) != c.existing.end();
            const bool replaced = std::find(c.replaced.begin(), c.replaced.end(), name) != c.replaced.end();
            if (replaced) {
                t_TWVProject saved;
                std::int32_t genColor = 0;
                LoadStudyFile(t.Dir() / name, saved, genColor);
                EXPECT_EQ(saved.f_liste_profil.Count(), 1) << name;
            } else if (existed) {
                EXPECT_EQ(ReadFileBytes(t.Dir() / name), oldBytes[name]) << name;
            } else {
                EXPECT_FALSE(fs::exists(t.Dir() / name)) << name;
            }
        }
    }
}

// A study tagged by a later program is refused: the message, and nothing
// of the window changes. The study shown stays, Save proposes the
// photograph's study, and the refused file is never written.
TEST(MainWindowLoading, ARefusedStudyChangesNeitherTheWindowNorTheFile) {
    LoadingWindow t;
    const fs::path photo = MakeFixtureFolder(t.Dir());
    t.env.prompter.messageAnswers = {ModalResult::No};  // not the associated files
    t.w->LoadImage(photo.string(), true, false);
    ASSERT_EQ(t.w->Study().f_liste_profil.Count(), 1);

    const fs::path later = t.Dir() / "later";
    fs::create_directories(later);
    WriteJpeg(later / "later.jpg", 16, 16, 1);
    t_TWVProject newer;
    newer.f_liste_profil.ajouter(Profile("N1"));
    // The study as text, with its version tag replaced by a larger number so the reader refuses
    // it.
    std::string text = StudyText(newer, 0);
    const std::size_t tag = text.find(std::string(kStudyVersion));
    ASSERT_NE(tag, std::string::npos);
    text.replace(tag, kStudyVersion.size(), "99999999");
    std::map<std::string, std::string> refusedFiles;
    for (const char* name : {"later.twv", "later.twvk"}) {
        SCOPED_TRACE(name);
        // The plain file gets the text as it is.
        if (std::string(name) == "later.twv") {
            WriteFileBytes(later / name, text);
        } else {
            // The scrambled file is written from the text's CRLF-separated lines through
            // WriteStudyFile.
            t_liste_lignes lines;
            for (std::size_t at = 0; at < text.size();) {
                const std::size_t end = text.find("\r\n", at);
                lines.push_back(text.substr(at, end - at));
                at = end + 2;
            }
            WriteStudyFile(later / name, lines);
        }
        const std::string refused = ReadFileBytes(later / name);
        refusedFiles[name] = refused;

        t.env.prompter.messages.clear();
        t.env.prompter.fileAnswers = {(later / name).string()};
        // One Yes is queued: had the window asked about the picture, it would have loaded
        // later.jpg. The single message shows it never asked.
        t.env.prompter.messageAnswers = {ModalResult::Yes};  // a picture question would load later.jpg
        test::Ui(t.w).TBXItemLoadStudy->trigger();
        ASSERT_EQ(t.env.prompter.messages.size(), 1u) << Texts(t.env.prompter);
        // The refusal is the only message.
        EXPECT_EQ(t.env.prompter.messages[0].text, kStudyErrorTooOld);
        EXPECT_EQ(t.w->Document().f_imageFileName, photo.string());
        ASSERT_EQ(t.w->Study().f_liste_profil.Count(), 1);
        EXPECT_EQ(t.w->Study().f_liste_profil[0]->f_NomOutil, "S1");
        // The study file base stays the photograph's, so Save and close still target sail.
        EXPECT_EQ(t.w->Document().studyFileBase, (t.Dir() / "sail").string());

        t.env.prompter.files.clear();
        // nullopt cancels the save dialog after its proposed name is recorded.
        t.env.prompter.fileAnswers = {std::nullopt};
        test::Ui(t.w).TBXItemSaveStudy->trigger();
        ASSERT_EQ(t.env.prompter.files.size(), 1u);
        EXPECT_EQ(t.env.prompter.files[0].fileName, "sail.twv");
        // Neither the refusal nor the cancelled save touched the refused file.
        EXPECT_EQ(ReadFileBytes(later / name), refused);
    }
    t.w->Study().f_liste_profil[0]->f_poly.set_element(0, {1.0f, 2.0f});
    t.env.prompter.messages.clear();
    t.env.prompter.messageAnswers = {ModalResult::Yes};  // "Save"
    // Closing saves the changed study to sail.twvk, not to the refused files.
    t.Close();
    ASSERT_EQ(t.env.prompter.messages.size(), 1u) << Texts(t.env.prompter);
    t_TWVProject saved;
    std::int32_t genColor = 0;
    LoadStudyFile(t.Dir() / "sail.twvk", saved, genColor);
    ASSERT_EQ(saved.f_liste_profil.Count(), 1);
    EXPECT_EQ(saved.f_liste_profil[0]->f_poly[0], (t_vect2{1.0f, 2.0f}));
    // Both refused files still hold their exact bytes.
    for (const auto& [name, bytes] : refusedFiles) EXPECT_EQ(ReadFileBytes(later / name), bytes) << name;
}

// A study cut inside a profile's block is no success: after the load the
// window says so, with the file's name and the profiles read, and keeps
// them; by the load command and beside a photograph alike.
TEST(MainWindowLoading, AStudyCutShortIsReportedAndWhatWasReadKept) {
    LoadingWindow t;
    WriteJpeg(t.Dir() / "sail.jpg", 16, 16, 1);
    t_TWVProject study;
    for (const char* name : {"P1", "P2", "P3", "P4", "P5"}) study.f_liste_profil.ajouter(Profile(name));
    const std::string text = StudyText(study, 0);
    // Cut inside the fourth profile's block, after its points.
    std::size_t at = 0;
    // Each search starts one past the previous match, so after four searches the cut falls at the
    // fourth profile's "#hauteur".
    for (int i = 0; i < 4; ++i) at = text.find("#hauteur", at + 1);
    ASSERT_NE(at, std::string::npos);
    const std::string cut = text.substr(0, at);
    // Written as the plain sail.twv beside the photograph.
    WriteFileBytes(t.Dir() / "sail.twv", cut);

    t.env.prompter.messageAnswers = {ModalResult::No};
    t.w->LoadImage((t.Dir() / "sail.jpg").string(), true, false);
    const std::int32_t read = t.w->Study().f_liste_profil.Count();
    // At least the three whole profiles were read, and never all five.
    EXPECT_GE(read, 3);
    EXPECT_LT(read, 5);
    // The message gives the file in quotes and counts the profiles that were read.
    const std::string expected = "Error during file loading\n\"" + (t.Dir() / "sail.twv").string() +
                                 "\" ends early: " + std::to_string(read) + " profiles were read.";
    ASSERT_EQ(t.env.prompter.messages.size(), 1u) << Texts(t.env.prompter);
    EXPECT_EQ(t.env.prompter.messages[0].text, expected);
    EXPECT_EQ(t.w->Study().f_liste_profil[2]->f_NomOutil, "P3");

    t.env.prompter.messages.clear();
    // Loading the same file by the command gives the same message and the same profiles.
    t.env.prompter.fileAnswers = {(t.Dir() / "sail.twv").string()};
    t.env.prompter.messageAnswers = {ModalResult::No};  // not the picture
    test::Ui(t.w).TBXItemLoadStudy->trigger();
    ASSERT_GE(t.env.prompter.messages.size(), 1u) << Texts(t.env.prompter);
    EXPECT_EQ(t.env.prompter.messages[0].text, expected);
    EXPECT_EQ(t.w->Study().f_liste_profil.Count(), read);
    // The study file base points at sail, the file that was loaded.
    EXPECT_EQ(t.w->Document().studyFileBase, (t.Dir() / "sail").string());
    // The cut file is not rewritten.
    EXPECT_EQ(ReadFileBytes(t.Dir() / "sail.twv"), cut);
    t.env.prompter.messages.clear();
    // Closing asks nothing, because what was read counts as the loaded state.
    t.w->close();
    EXPECT_TRUE(t.env.prompter.messages.empty()) << Texts(t.env.prompter);
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

TEST(MainWindowStudyControls, DataFilesBesideTheCameraNamedPhotograph) {
    LoadingWindow t;
    // Named with a camera token and saved as PNG, with the situation CSV beside it but no study.
    const fs::path photo = t.Dir() / "race_mainstbd_01.png";
    WritePngFile(photo, test::QuadrantPicture(32, 24));
    // The CSV supplies TWS 14.25, TWA -35.5 and BS.
    fs::copy_file(kTestData / "picking/situation.csv", t.Dir() / "situation.csv");
    t.w->LoadImage(photo.string(), true, false);
    EXPECT_EQ(test::Ui(t.w).ComboBoxCamera->currentIndex(), 1);  // "MAINSTBD" in the name
    EXPECT_EQ(t.w->Study().f_IdCam, 1);
    EXPECT_EQ(test::Ui(t.w).ComboTack->currentIndex(), 1);  // TWA -35.5: port tack
    EXPECT_EQ(t.w->Study().f_Tack, 1);
    // Only a JPEG carries an orientation; -1 marks none.
    EXPECT_EQ(t.w->Study().f_BackgroundImageOrientation, -1);  // not a JPEG: not turned
    ASSERT_EQ(test::Ui(t.w).ValueListEditorParameters->rowCount(), 3);
    EXPECT_EQ(test::Ui(t.w).ValueListEditorParameters->item(0, 1)->text().toStdString(), "14.25");
    EXPECT_EQ(test::Ui(t.w).ValueListEditorParameters->item(1, 1)->text().toStdString(), "-35.5");

    // Editing a value in the grid rebuilds the study's parameters.
    test::Ui(t.w).ValueListEditorParameters->item(2, 1)->setText(QStringLiteral(" 6.5 "));
    EXPECT_EQ(t.w->Study().f_GlobalParameters, (std::vector<std::string>{"TWS", "TWA", "BS"}));
    EXPECT_EQ(t.w->Study().f_GlobalParametersValues, (std::vector<std::string>{"14.25", "-35.5", "6.5"}));
    // An empty value removes its parameter from the study's list.
    test::Ui(t.w).ValueListEditorParameters->item(0, 1)->setText(QString());
    EXPECT_EQ(t.w->Study().f_GlobalParameters, (std::vector<std::string>{"TWA", "BS"}));

    // Changing the tack while the window fills its controls changes nothing.
    test::Ui(t.w).f_interfaceConnected = false;
    test::Ui(t.w).ComboTack->setCurrentIndex(0);
    EXPECT_EQ(t.w->Study().f_Tack, 1);
    test::Ui(t.w).f_interfaceConnected = true;
    // Back on: setting 1 and then 0 makes the last call a real change that reaches the study.
    test::Ui(t.w).ComboTack->setCurrentIndex(1);
    test::Ui(t.w).ComboTack->setCurrentIndex(0);
    EXPECT_EQ(t.w->Study().f_Tack, 0);
}

TEST(MainWindowStudyControls, FilesOutsideTheFolderAreListedIn3D) {
    LoadingWindow t;
    const fs::path photo = t.Dir() / "sail.png";
    WritePngFile(photo, test::QuadrantPicture(32, 24));
    t.w->LoadImage(photo.string(), true, false);
    // In 2D mode, a folder without boat or sails files raises no message.
    EXPECT_TRUE(t.env.prompter.messages.empty()) << Texts(t.env.prompter);  // 2D: nothing said

    // The empty boat file path is shown in red.
    const QColor red = test::Ui(t.w).EditBoatFile->palette().color(QPalette::Text);
    EXPECT_EQ(red, QColor(Qt::red));
    // A CSV path inside the image folder; the 3D check lists only the boat and sails files.
    test::Ui(t.w).EditCSVFile->setText(QString::fromStdString((t.Dir() / "x.csv").string()));
    test::Ui(t.w).TBXItem3DMode->trigger();
    EXPECT_TRUE(t.w->IsProfileMode3d());
    ASSERT_EQ(t.env.prompter.messages.size(), 1u) << Texts(t.env.prompter);
    EXPECT_EQ(t.env.prompter.messages[0].text,
              "Invalid file(s) or file(s) not located in image folder:\r\n  - Boat file\r\n  - Sails file");
    EXPECT_NE(test::Ui(t.w).EditCSVFile->palette().color(QPalette::Text), QColor(Qt::red));
    // The JSON export shows in 3D, unless the offscreen window itself is hidden.
    EXPECT_TRUE(test::Ui(t.w).TBXItemExportJSON->isVisible() || !t.w->isVisible());
    // Triggering the item again leaves 3D mode.
    test::Ui(t.w).TBXItem3DMode->trigger();
    EXPECT_FALSE(t.w->IsProfileMode3d());
}

TEST(MainWindowStudyControls, ExportNamesAndParametersOfALoadedStudy) {
    LoadingWindow t;
    const fs::path photo = t.Dir() / "sail.png";
    WritePngFile(photo, test::QuadrantPicture(32, 24));
    {
        t_TWVProject study;
        auto p = Profile("S1");
        // Updating the tools gives the profile its list of export names.
        p->MajOutils(t_AnalyseOutilEntrees{});  // the values the export names go with
        ASSERT_GE(p->f_listeNomExport.size(), 2u);
        // Spaces around an export name are trimmed in the window's global list.
        p->f_listeNomExport[0] = " camber_s1 ";
        p->f_listeNomExport[1] = "draft_s1";
        study.f_liste_profil.ajouter(std::move(p));
        study.f_GlobalParameters = {"Wind"};
        study.f_GlobalParametersValues = {"fresh"};
        SaveStudyFile(t.Dir() / "sail.twv", study, 0);
    }
    t.w->LoadImage(photo.string(), true, false);
    EXPECT_NE(std::find(t.w->Document().f_listeGlobaleNomsExport.begin(),
                        t.w->Document().f_listeGlobaleNomsExport.end(), "camber_s1"),
              t.w->Document().f_listeGlobaleNomsExport.end());
    // The study's Wind parameter joins the standard TWS, TWA and BS.
    EXPECT_EQ(t.w->Document().f_listeGlobaleParameters,
              (std::vector<std::string>{"TWS", "TWA", "BS", "Wind"}));
    // The enlarged list is written for the next run.
    EXPECT_NE(ReadFileBytes(t.env.Documents() / "Tervane" / "GlobalParameters.xml").find("Wind"),
              std::string::npos);
    // Four rows, the fourth showing the study's value.
    ASSERT_EQ(test::Ui(t.w).ValueListEditorParameters->rowCount(), 4);
    EXPECT_EQ(test::Ui(t.w).ValueListEditorParameters->item(3, 1)->text().toStdString(), "fresh");
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

TEST(MainWindowLoading, StudyLoadedWithoutAnyPhotographIsStillSavedOnClose) {
    LoadingWindow t;
    WriteJpeg(t.Dir() / "mast.jpg", 16, 16, 1);
    {
        t_TWVProject study;
        study.f_liste_profil.ajouter(Profile("S2"));
        SaveStudyFile(t.Dir() / "mast.twvk", study, 0);
    }
    // The study is chosen with no photograph loaded.
    t.env.prompter.fileAnswers = {(t.Dir() / "mast.twvk").string()};
    t.env.prompter.messageAnswers = {ModalResult::No};  // not the picture
    test::Ui(t.w).TBXItemLoadStudy->trigger();
    ASSERT_EQ(t.w->Study().f_liste_profil.Count(), 1);
    // Declining the picture question leaves no image name.
    EXPECT_TRUE(t.w->Document().f_imageFileName.empty());

    t.w->Study().f_liste_profil[0]->f_poly.set_element(0, {3.0f, 4.0f});
    t.env.prompter.messageAnswers = {ModalResult::Yes};  // "Save"
    t.Close();
    // The picture question and the save question.
    ASSERT_EQ(t.env.prompter.messages.size(), 2u) << Texts(t.env.prompter);
    t_TWVProject saved;
    std::int32_t genColor = 0;
    // Closing saved to the study's own file even with no photograph shown.
    LoadStudyFile(t.Dir() / "mast.twvk", saved, genColor);
    ASSERT_EQ(saved.f_liste_profil.Count(), 1);
    EXPECT_EQ(saved.f_liste_profil[0]->f_poly[0], (t_vect2{3.0f, 4.0f}));
}

}  // namespace
}  // namespace tv
