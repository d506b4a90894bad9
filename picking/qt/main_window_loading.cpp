// The main window's road for photographs and studies: the load command
// (menu, clipboard, dropped files, command line), the photograph with its
// boat, sails, CSV and study files, the study load and save commands, the
// unsaved-changes question and the display refresh.

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPalette>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "config/tervane_software.h"
#include "picking/boat_settings.h"
#include "picking/layer_bitmap.h"
#include "picking/measurement_tool.h"
#include "picking/prompter.h"
#include "picking/qt/main_window.h"
#include "picking/sails_file.h"
#include "picking/situation_file_editing.h"
#include "picking/study_project.h"
#include "platform/exif_orientation.h"
#include "platform/picture_reader.h"
#include "view/qt/graphic_editor_widget.h"

namespace fs = std::filesystem;

namespace {

bool FileExists(const std::string& p_file) {
    std::error_code ec;
    return !p_file.empty() && fs::is_regular_file(fs::path(p_file), ec);
}

std::string WithoutExtension(const std::string& p_file) {
    return fs::path(p_file).replace_extension().string();
}

// The clipboard's picture as a 32-bit picture; empty when it holds none.
tv::Bitmap32 ClipboardPicture() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    if (data == nullptr || !data->hasImage()) return {};
    const QImage image = clipboard->image().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) return {};
    tv::Bitmap32 picture(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const tv::Color32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) picture.Pixel(x, y) = row[x];
    }
    return picture;
}

}  // namespace

void TFormTWPicking::ShowError(const std::string& p_text) {
    if (!reportMissingDataFiles_) {
        // Each message once per photograph load.
        if (std::find(loadMessages_.begin(), loadMessages_.end(), p_text) != loadMessages_.end()) return;
        loadMessages_.push_back(p_text);
    }
    tv::ShowMessage(*services_.prompter, p_text);
}

void TFormTWPicking::ClearSelection() {
    Pick().f_selectionPermanente = t_selectionGraphicEditor{};
    Pick().f_indiceSelectedProfile = -1;
}

// ---- the load command ----

void TFormTWPicking::TBXItemLoadImageClick() {
    LoadImageOrAddLayer(TBXItemLoadImage, false, {});
}

void TFormTWPicking::LoadImageOrAddLayer(QAction* p_item, bool p_fromClipboard,
                                         const std::string& p_fileName) {
    (void)p_item;
    for (const auto& hook : OnEndPickingAsked) hook();
    const bool connected = f_interfaceConnected;
    f_interfaceConnected = false;
    ClearSelection();
    struct Restore {
        TFormTWPicking* w;
        bool connected;
        ~Restore() { w->f_interfaceConnected = connected; }
    } restore{this, connected};

    // The picture is decoded before anything of the window changes.
    std::string name;
    tv::Bitmap32 picture;
    if (p_fromClipboard) {
        picture = ClipboardPicture();
        if (picture.Empty()) {
            ShowError(tv::kClipboardError);
            return;
        }
        name = std::string(tv::kClipboardName) + std::to_string(f_idClipboardImport);
    } else {
        name = p_fileName;
        if (name.empty()) {
            tv::PreparedFileDialog prepared(*services_.software);
            tv::FileRequest request;
            request.title = "Load sail picture";
            request.filter = "Image (*.bmp *.jpg *.jpeg *.png)";
            request.folder = services_.software->f_configuration.ExtractLastTWPickingFilePath();
            const std::optional<std::string> chosen = services_.prompter->AskFileName(request);
            if (!chosen || !FileExists(*chosen)) return;
            name = *chosen;
        }
        if (!FileExists(name)) return;
        try {
            picture = tv::ReadPictureFile(name);
        } catch (const std::exception&) {
            ShowError(tv::kFileLoadingError);
            return;
        }
    }

    bool replace = true;
    if (!f_imageFileName.empty()) {
        replace = tv::message_dialogue_boutons(
                      *services_.prompter, tv::kReplaceOrAddQuestion, tv::MessageType::Confirmation,
                      {tv::MessageButton::Yes, tv::MessageButton::No}, {"Replace", "Add"}, {100, 80},
                      tv::ModalResult::None, "") == tv::ModalResult::Yes;
    }
    if (p_fromClipboard) ++f_idClipboardImport;

    if (replace) {
        if (!p_fromClipboard) services_.software->f_configuration.SaveLastTWPickingFileName(name);
        AskToSaveStudy();
        LoadDecodedImage(name, std::move(picture), true, p_fromClipboard);
        return;
    }

    std::unique_ptr<t_LayerBitmap> layer;
    if (p_fromClipboard) {
        layer = tv::CreateLayerFromPicture(std::move(picture), name);
    } else {
        try {
            layer = tv::CreateLayerFromFile(name);
        } catch (const std::exception&) {
            ShowError(tv::kFileLoadingError);
            return;
        }
    }
    f_TWVProject->f_LayerBitmapList.ajouter(std::move(layer));
    RefreshDisplay(false);
}

void TFormTWPicking::DropFiles(const std::vector<std::string>& p_paths) {
    std::vector<fs::path> paths(p_paths.begin(), p_paths.end());
    for (const fs::path& file : tv::DroppedPictureFiles(paths)) {
        try {
            LoadImageOrAddLayer(nullptr, false, file.string());
        } catch (const std::exception&) {
            ShowError(tv::kFileLoadingError);
        }
    }
}

void TFormTWPicking::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TFormTWPicking::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
    }
    event->acceptProposedAction();
    DropFiles(paths);
}

// ---- the photograph and its files ----

void TFormTWPicking::LoadImage(const std::string& p_filename, bool p_LoadAssociatedTWV,
                               bool p_fromClipboard) {
    if (p_fromClipboard) {
        tv::Bitmap32 picture = ClipboardPicture();
        if (picture.Empty()) {
            ShowError(tv::kClipboardError);
            return;
        }
        LoadDecodedImage(p_filename, std::move(picture), p_LoadAssociatedTWV, true);
        return;
    }
    if (!FileExists(p_filename)) {
        CheckFilesInImageFolder({});
        return;
    }
    // The picture is read whole before anything of the window changes; a
    // picture that does not decode raises its error.
    LoadDecodedImage(p_filename, tv::ReadPictureFile(p_filename), p_LoadAssociatedTWV, false);
}

void TFormTWPicking::ApplyAssociatedFiles(const std::string& p_photograph, std::string& pv_comment) {
    const fs::path folder = fs::path(p_photograph).parent_path();
    try {
        tv::ConvertTextBoatFile(folder);
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
    const fs::path boat = folder / tv::kBoatFileXml;
    const fs::path sails = folder / tv::kSailsFileXml;
    const std::string question = tv::AssociatedFilesQuestion(boat, sails);
    if (!question.empty() &&
        tv::message_dialogue_boutons(*services_.prompter, question, tv::MessageType::Confirmation,
                                     {tv::MessageButton::Yes, tv::MessageButton::No}, {}, {},
                                     tv::ModalResult::None, "") == tv::ModalResult::Yes) {
        EditBoatFile->setText(FileExists(boat.string()) ? QString::fromStdString(boat.string()) : QString());
        EditSailsFile->setText(FileExists(sails.string()) ? QString::fromStdString(sails.string())
                                                          : QString());
    }
    EditCSVFile->setText(QString::fromStdString(tv::FindSituationCSVFile(folder.string())));
    Load3DSettingsAndDataFiles(pv_comment);
}

void TFormTWPicking::LoadDecodedImage(const std::string& p_filename, tv::Bitmap32 p_picture,
                                      bool p_LoadAssociatedTWV, bool p_fromClipboard) {
    ClearSelection();
    f_imageFileName = p_filename;
    setWindowTitle(QString::fromStdString(f_Caption + " / " + f_imageFileName));
    f_studyFileBase = p_fromClipboard ? std::string() : WithoutExtension(p_filename);

    struct Quiet {
        TFormTWPicking* w;
        ~Quiet() {
            w->reportMissingDataFiles_ = true;
            w->loadMessages_.clear();
        }
    } quiet{this};
    reportMissingDataFiles_ = false;
    loadMessages_.clear();
    std::string comment;
    if (!p_fromClipboard) ApplyAssociatedFiles(p_filename, comment);

    const fs::path studyFile = p_fromClipboard ? fs::path() : tv::StudyFileForPhotograph(p_filename);
    if (p_LoadAssociatedTWV) {
        if (!studyFile.empty()) {
            // Read into fresh objects and taken as one: a damaged file never
            // leaves half of itself over the previous study.
            tv::ReadStudy read = tv::ReadStudyFiles(studyFile, CurrentColours());
            f_TWVProject = std::move(read.working);
            f_TWVProjectIni = std::move(read.pristine);
            if (!read.error.empty()) ShowError(read.error);
            if (read.endedEarly)
                ShowError(tv::StudyEndedEarlyMessage(studyFile, f_TWVProject->f_liste_profil.Count()));
            t_outilMesureList& profiles = f_TWVProject->f_liste_profil;
            if (profiles.Count() > 0 && profiles[0]->f_splineMode != f_SplineMode) {
                const int profileMode = profiles[0]->f_splineMode;
                const tv::ModalResult answer = tv::message_dialogue_boutons(
                    *services_.prompter, tv::SplineModeQuestion(profileMode, f_SplineMode),
                    tv::MessageType::Confirmation,
                    {tv::MessageButton::Yes, tv::MessageButton::No, tv::MessageButton::Cancel},
                    {"Update software settings", "Update project profiles", "Do not change anything"},
                    {150, 150, 150}, tv::ModalResult::None, "");
                if (answer == tv::ModalResult::Yes) {
                    SetSplineMode(profileMode);
                } else if (answer == tv::ModalResult::No) {
                    ApplySplineModeToProject();
                }
            }
            if (!comment.empty()) f_TWVProject->f_Comments = tv::SplitCommentLines(comment);
            ProjectToInterface(false);
        } else {
            bool clear = f_TWVProject->IsEmpty();
            if (!clear) {
                clear = tv::message_dialogue_boutons(*services_.prompter, tv::kDeleteProfilesQuestion,
                                                     tv::MessageType::Confirmation,
                                                     {tv::MessageButton::Yes, tv::MessageButton::No}, {}, {},
                                                     tv::ModalResult::None, "") == tv::ModalResult::Yes;
            }
            if (clear) {
                f_TWVProject->vider();
                f_TWVProjectIni->vider();
                ClearSelection();
            }
            if (!p_fromClipboard) {
                comment.clear();
                Load3DSettingsAndDataFiles(comment);
            }
            if (!comment.empty()) f_TWVProject->f_Comments = tv::SplitCommentLines(comment);
            ProjectToInterface(true);
        }
    }
    const fs::path folder = p_fromClipboard ? fs::path() : fs::path(p_filename).parent_path();
    f_TWVProject->f_LayerBitmapList.f_photoFolder = folder;
    f_TWVProjectIni->f_LayerBitmapList.f_photoFolder = folder;
    if (!p_fromClipboard) services_.software->f_configuration.SaveLastTWPickingFileName(p_filename);

    std::int32_t orientation = f_TWVProject->f_BackgroundImageOrientation;
    if (!p_fromClipboard && orientation < 0 && IsJPEGFileName(p_filename)) {
        orientation = tv::ReadExifOrientation(p_filename);
    }
    tv::OrientPhotograph(p_picture, orientation, f_TWVProject->f_BackgroundImageFlipVsX,
                         f_TWVProject->f_BackgroundImageFlipVsY);
    f_TWVProject->f_BackgroundImageOrientation = orientation;
    f_TWVProjectIni->f_BackgroundImageOrientation = orientation;

    // One picture shared by the view, the loaded copy and the history's
    // first entry until one of them is changed.
    f_Bitmap = std::make_shared<tv::Bitmap32>(std::move(p_picture));
    f_LoadedBitmap = std::make_shared<tv::Bitmap32>(f_Bitmap->SharePixels());
    f_BitmapHistory.PushBitmapHistoryAt(*f_Bitmap, 0, tv::LoadImageActionName(p_filename));
    RefreshDisplay(true);
    CheckFilesInImageFolder(f_imageFileName);
}

void TFormTWPicking::CheckFilesInImageFolder(const std::string& p_photograph) {
    QLineEdit* edits[3] = {EditBoatFile, EditSailsFile, EditCSVFile};
    bool ok[3] = {};
    for (int i = 0; i < 3; ++i) {
        ok[i] = tv::IsFileInImageFolder(p_photograph, edits[i]->text().trimmed().toStdString());
        QPalette palette = edits[i]->palette();
        if (ok[i]) {
            palette = QPalette();
        } else {
            palette.setColor(QPalette::Text, Qt::red);
            palette.setColor(QPalette::Base, Qt::yellow);
        }
        edits[i]->setPalette(palette);
    }
    if (IsProfileMode3d()) {
        const std::string message = tv::InvalidFilesMessage(ok[0], ok[1], ok[2]);
        if (!message.empty()) ShowError(message);
    }
}

// ---- study load and save ----

void TFormTWPicking::TBXItemLoadStudyClick() {
    ClearSelection();
    tv::PreparedFileDialog prepared(*services_.software);
    tv::FileRequest request;
    request.title = "Select study file";
    request.filter = "*.twvk (*.twvk)";
    request.folder = services_.software->f_configuration.ExtractLastTWPickingFilePath();
    const std::optional<std::string> chosen = services_.prompter->AskFileName(request);
    if (!chosen || !FileExists(*chosen)) return;
    AskToSaveStudy();
    services_.software->f_configuration.SaveLastTWPickingFileName(*chosen);
    tv::ReadStudy read = tv::ReadStudyFiles(*chosen, CurrentColours());
    if (!read.error.empty()) {
        // A refused or unreadable study changes nothing: the window keeps
        // its study and the file that study is saved to.
        ShowError(read.error);
        return;
    }
    f_TWVProject = std::move(read.working);
    f_TWVProjectIni = std::move(read.pristine);
    f_studyFileBase = WithoutExtension(*chosen);
    if (read.endedEarly) ShowError(tv::StudyEndedEarlyMessage(*chosen, f_TWVProject->f_liste_profil.Count()));

    const fs::path picture = tv::PictureForStudyFile(*chosen);
    if (!picture.empty() && tv::message_dialogue_boutons(
                                *services_.prompter, tv::kLoadPictureQuestion, tv::MessageType::Confirmation,
                                {tv::MessageButton::Yes, tv::MessageButton::No, tv::MessageButton::Cancel},
                                {}, {}, tv::ModalResult::None, "") == tv::ModalResult::Yes) {
        try {
            LoadImage(picture.string(), false, false);
        } catch (const std::exception&) {
            ShowError(tv::kFileLoadingError);
        }
        f_studyFileBase = WithoutExtension(*chosen);
    }
    ProjectToInterface(false);
    RefreshDisplay(true);
}

void TFormTWPicking::TBXItemSaveStudyClick() {
    tv::PreparedFileDialog prepared(*services_.software);
    tv::FileRequest request;
    request.save = true;
    request.title = "Save study";
    request.filter = "*.twv;*.twvk (*.twv *.twvk)";
    request.folder = services_.software->f_configuration.ExtractLastTWPickingFilePath();
    const std::string base = f_studyFileBase.empty() ? WithoutExtension(f_imageFileName) : f_studyFileBase;
    request.fileName = fs::path(base + ".twv").filename().string();
    // The dialog would ask about the ".twv" it shows, which may not be the
    // file written: each file that will be replaced is asked about below.
    request.confirmOverwrite = false;
    const std::optional<std::string> chosen = services_.prompter->AskFileName(request);
    if (!chosen) return;
    const std::string twv = fs::path(*chosen).replace_extension(".twv").string();
    for (const fs::path& file : tv::StudyFilesWritten(twv, f_SaveTextFile, f_SaveCompressedFile)) {
        if (!FileExists(file.string())) continue;
        if (tv::message_dialogue_boutons(*services_.prompter, tv::ReplaceStudyFileQuestion(file),
                                         tv::MessageType::Confirmation,
                                         {tv::MessageButton::Yes, tv::MessageButton::No}, {}, {},
                                         tv::ModalResult::None, "") != tv::ModalResult::Yes)
            return;
    }
    services_.software->f_configuration.SaveLastTWPickingFileName(twv);
    try {
        SaveStudy(twv, true, f_SaveTextFile, f_SaveCompressedFile);
        f_studyFileBase = WithoutExtension(twv);
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
}

void TFormTWPicking::SaveStudy(const std::string& p_twv, bool p_reloadPristine, bool p_plain,
                               bool p_scrambled) {
    // The study files take the time of their photograph, when it has a file.
    std::string photograph;
    if (FileExists(f_imageFileName) && WithoutExtension(f_imageFileName) == WithoutExtension(p_twv)) {
        photograph = f_imageFileName;
    } else {
        photograph = tv::PictureForStudyFile(p_twv).string();
    }
    f_TWVProject->f_PrivacyTag = f_PrivacyTag;
    const std::string text = tv::SaveStudyFiles(*f_TWVProject, p_twv, TBXColorItems[0]->data().toInt(),
                                                p_plain, p_scrambled, photograph);
    if (p_reloadPristine) {
        auto pristine = std::make_unique<t_TWVProject>();
        ApplyColorsToProject(*pristine);
        pristine->f_LayerBitmapList.f_photoFolder = f_TWVProject->f_LayerBitmapList.f_photoFolder;
        std::int32_t genColor = 0;
        std::string error;
        try {
            pristine->LoadStudyFromText(text, genColor, error);
            f_TWVProjectIni = std::move(pristine);
        } catch (const std::exception&) {
            // A layer picture gone since: the pristine copy stays as it was.
        }
    }
    f_TWVFileSaved = true;
}

void TFormTWPicking::AskToSaveStudy() {
    // A study belongs to its own file: a pasted picture has none.
    if (f_studyFileBase.empty()) return;
    if (!FileExists(f_imageFileName) && !FileExists(f_studyFileBase + ".twv") &&
        !FileExists(f_studyFileBase + ".twvk"))
        return;
    if (f_TWVProject->IsSimilar(*f_TWVProjectIni, false)) return;
    const tv::ModalResult answer = tv::message_dialogue_boutons(
        *services_.prompter, tv::kSaveOnCloseQuestion, tv::MessageType::Confirmation,
        {tv::MessageButton::Yes, tv::MessageButton::No}, {"Save", "Close without saving"}, {80, 150},
        tv::ModalResult::None, "");
    if (answer != tv::ModalResult::Yes) return;
    try {
        SaveStudy(f_studyFileBase + ".twv", true, f_SaveTextFile, f_SaveCompressedFile);
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
}

// ---- display refresh ----

void TFormTWPicking::RefreshDisplay(bool p_autoscale) {
    const bool mode3d = IsProfileMode3d();
    t_TWVProject& study = *f_TWVProject;
    tv::MeasurementUpdateInputs inputs;
    inputs.outils = &study.f_liste_outils;
    inputs.profils = &study.f_liste_profil;
    inputs.indexProfileTwistRef = study.f_indexProfileTwistRef;
    inputs.twistRefDeg = study.f_twistRefDeg;
    inputs.settings = mode3d ? f_TWPicking3DSettings.get() : nullptr;
    inputs.library = mode3d ? f_SailConfigLibrary.get() : nullptr;
    inputs.idCamera = ComboBoxCamera->currentIndex();
    if (inputs.idCamera >= 0 && inputs.idCamera < ComboBoxCamera->count())
        inputs.cameraCaption = ComboBoxCamera->itemText(inputs.idCamera).toStdString();
    inputs.profilesMode = ComboBoxProfilesMode->currentIndex();
    inputs.sailCategory = ComboBoxSailCategory->currentText().toStdString();
    inputs.sailID = ComboBoxSailID->currentText().toStdString();
    inputs.starboardTack = ComboTack->currentIndex() == 0;
    inputs.viewPointFromDeck = ComboViewPoint->currentIndex() == 0;
    inputs.removeTackMarginForLuffSag = f_RemoveTackMarginForLuffSagCalculation;
    inputs.pictureWidth = f_Bitmap->Width();
    inputs.pictureHeight = f_Bitmap->Height();
    f_measurementReport = UpdateMeasurements(inputs, f_sags);

    tv::GraphicEditorModel& view = GraphicEditor32Picture->Model();
    // The pictures are shared with the view, never copied here.
    if (f_BitmapLogoFondOk && f_BitmapLogoFond) tv::ShowLogoPicture(view, f_BitmapLogoFond);
    view.UseLogoFond = f_BitmapLogoFondOk && !f_imageFileName.empty();
    tv::ShowBackgroundPicture(view, f_Bitmap);
    view.UseBitmapFond = true;
    view.BitmapFond_decX = 0.0f;
    view.BitmapFond_decY = 0.0f;
    view.BitmapFond_scaleX = 1.0f;
    view.BitmapFond_scaleY = 1.0f;
    view.BitmapFond_angleDeg = 0.0f;
    const float w = static_cast<float>(f_Bitmap->Width());
    const float h = static_cast<float>(f_Bitmap->Height());
    if (p_autoscale) {
        view.minXminY = {0.0f, 0.0f};
        view.maxXmaxY = {std::max(w, 300.0f), std::max(h, 300.0f)};
    }

    tv::DisplayInputs display;
    display.study = &study;
    display.pictureWidth = f_Bitmap->Width();
    display.pictureHeight = f_Bitmap->Height();
    tv::PickController& pick = Pick();
    display.pointSize = static_cast<float>(pick.f_PointSize);
    display.stripeWidth = pick.f_StripeWidth;
    display.selectionTag1 = pick.f_selectionPermanente.GraphicElement.Tag1;
    display.selectionTag2 = pick.f_selectionPermanente.GraphicElement.Tag2;
    display.mode3d = mode3d;
    display.settings = f_TWPicking3DSettings.get();
    display.idCam = ComboBoxCamera->currentIndex();
    display.showCalibrationMarks = TBXItemShowCalibrationMarks->isChecked();
    display.positioningPoints = pick.f_PickMode == 1 ? &pick.f_listePointsPourPositionnementBitmap : nullptr;
    tv::BuildDisplayElements(display, f_displayOutlines, view.ListeElements());

    for (const auto& hook : OnDisplayRefreshed) hook();
    view.Retracer(true);
    GraphicEditor32Picture->update();
}
