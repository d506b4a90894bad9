// The main window's commands for photographs and studies, shown: the load
// command (menu, clipboard, dropped files, command line), the study load and
// save commands, the unsaved-changes question and the display refresh. The
// workflow itself, with its questions, is the model's (photograph_workflow);
// here the controls are read before it and what it changed is shown after.

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <QToolTip>
#include <QUrl>
#include <algorithm>
#include <filesystem>

#include "picking/photograph_loading.h"
#include "picking/prompter.h"
#include "picking/qt/main_window.h"
#include "picking/qt/main_window_widgets.h"
#include "picking/qt/measurements_list.h"
#include "picking/study_project.h"
#include "view/qt/graphic_editor_widget.h"

namespace {

// The clipboard's picture as a 32-bit picture; empty when it holds none.
tv::Bitmap32 ClipboardPicture() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    // The picture comes back empty, as a default Bitmap32, in three cases: there is no clipboard,
    // it holds no data, or its data carries no picture.
    if (data == nullptr || !data->hasImage()) return {};
    const QImage image = clipboard->image().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) return {};
    tv::Bitmap32 picture(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        // Each ARGB32 pixel is read as one Color32, which needs the two to have the same size and
        // byte layout.
        const auto* row = reinterpret_cast<const tv::Color32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) picture.Pixel(x, y) = row[x];
    }
    return picture;
}

// Returns the combo's texts in index order, or an empty list for an empty combo.
std::vector<std::string> ItemsOf(const QComboBox* p_combo) {
    std::vector<std::string> items;
    for (int i = 0; i < p_combo->count(); ++i) items.push_back(p_combo->itemText(i).toStdString());
    return items;
}

// The combo's items, the given one chosen (none when no item has its text).
void ShowItems(QComboBox* p_combo, const std::vector<std::string>& p_items, const std::string& p_chosen) {
    // The blocker keeps clear() and the refill from firing the combo's change handlers. findText
    // gives -1 when no item matches, so a chosen "J2" missing from the items leaves nothing
    // selected.
    const QSignalBlocker block(p_combo);
    p_combo->clear();
    for (const std::string& item : p_items) p_combo->addItem(QString::fromStdString(item));
    p_combo->setCurrentIndex(p_combo->findText(QString::fromStdString(p_chosen)));
}

void ShowText(QLineEdit* p_edit, const std::string& p_text) {
    const QString text = QString::fromStdString(p_text);
    // An unchanged row is left alone, so its cursor and selection stay where they were.
    if (p_edit->text() != text) p_edit->setText(text);
}

}  // namespace

void TFormTWPicking::ClearSelection() {
    Pick().Deselect();
}

// ---- the controls around a workflow ----

tv::WorkflowContext TFormTWPicking::Context() const {
    // The measurer colour is read from the data of the first colour item, "Measurer".
    // f_interfaceConnected is copied as it stands now, so callers inside a Disconnected scope hand
    // the workflow false.
    return tv::WorkflowContext{*services_.prompter, *services_.software, CurrentColours(),
                               TBXColorItems[0]->data().toInt(), f_interfaceConnected};
}

tv::PanelChoices TFormTWPicking::ReadPanel() const {
    tv::PanelChoices panel;
    panel.boatFile = EditBoatFile->text().toStdString();
    panel.sailsFile = EditSailsFile->text().toStdString();
    panel.csvFile = EditCSVFile->text().toStdString();
    panel.camera = ComboBoxCamera->currentIndex();
    panel.cameraCount = ComboBoxCamera->count();
    panel.profilesMode = ComboBoxProfilesMode->currentIndex();
    panel.profilesModeCount = ComboBoxProfilesMode->count();
    // Index 0 of the tack combo means starboard and index 0 of the view point combo means from
    // deck. ShowPanel writes them back with the same mapping.
    panel.starboardTack = ComboTack->currentIndex() == 0;
    panel.viewPointFromDeck = ComboViewPoint->currentIndex() == 0;
    panel.defaultTilt = EditProfilesModeDefaultTiltRd->text().toStdString();
    panel.sailCategories = ItemsOf(ComboBoxSailCategory);
    panel.sailCategory = ComboBoxSailCategory->currentText().toStdString();
    panel.sailIDs = ItemsOf(ComboBoxSailID);
    panel.sailID = ComboBoxSailID->currentText().toStdString();
    panel.comments = MemoComments->toPlainText().toStdString();
    // Counts as not shown when the 3D panel was never built.
    panel.panel3dShown = TBXAlignmentPanel3DSettings != nullptr && !TBXAlignmentPanel3DSettings->isHidden();
    return panel;
}

void TFormTWPicking::ShowPanel(const tv::PanelChoices& p_panel) {
    // Filling the controls would otherwise run their change handlers. The flag comes back at the
    // end of the scope.
    Disconnected hold(f_interfaceConnected);
    ShowText(EditBoatFile, p_panel.boatFile);
    ShowText(EditSailsFile, p_panel.sailsFile);
    ShowText(EditCSVFile, p_panel.csvFile);
    ComboTack->setCurrentIndex(p_panel.starboardTack ? 0 : 1);
    ComboViewPoint->setCurrentIndex(p_panel.viewPointFromDeck ? 0 : 1);
    ComboBoxCamera->setCurrentIndex(p_panel.camera);
    ComboBoxProfilesMode->setCurrentIndex(p_panel.profilesMode);
    ShowText(EditProfilesModeDefaultTiltRd, p_panel.defaultTilt);
    ShowItems(ComboBoxSailCategory, p_panel.sailCategories, p_panel.sailCategory);
    ShowItems(ComboBoxSailID, p_panel.sailIDs, p_panel.sailID);
    const QString comments = QString::fromStdString(p_panel.comments);
    if (MemoComments->toPlainText() != comments) MemoComments->setPlainText(comments);
    // A spline mode other than 0 or 1 leaves both radio items as they were.
    if (doc_.f_SplineMode == 0) TBXItemPolarSpline->setChecked(true);
    if (doc_.f_SplineMode == 1) TBXItemNaturalSpline->setChecked(true);
    FillParametersGrid();
}

void TFormTWPicking::ShowDataFileRows(const std::array<bool, 3>& p_inImageFolder) {
    // Same order as ReadPanel and the outcome's array: boat, sails, CSV.
    QLineEdit* edits[3] = {EditBoatFile, EditSailsFile, EditCSVFile};
    for (int i = 0; i < 3; ++i) {
        QPalette palette = edits[i]->palette();
        if (p_inImageFolder[static_cast<std::size_t>(i)]) {
            // Rows in the folder go back to the default palette, which clears any red-on-yellow
            // left by an earlier check.
            palette = QPalette();
        } else {
            palette.setColor(QPalette::Text, Qt::red);
            palette.setColor(QPalette::Base, Qt::yellow);
        }
        edits[i]->setPalette(palette);
    }
}

void TFormTWPicking::ShowOutcome(const tv::PanelChoices& p_panel, const tv::WorkflowOutcome& p_outcome) {
    if (p_outcome.photographLoaded) {
        ClearSelection();
        // With the default caption and a photograph "mast.jpg", the title reads "TW Picking /
        // mast.jpg".
        setWindowTitle(QString::fromStdString(f_Caption + " / " + doc_.f_imageFileName));
    }
    if (p_outcome.changed) {
        // The panel is shown before the refresh because RefreshDisplay reads the camera, profiles,
        // sail and tack from the controls; in the other order it would draw with the old choices.
        ShowPanel(p_panel);
        RefreshDisplay(p_outcome.autoscale);
    }
    // Set only when the workflow checked the data file rows; otherwise their colours are kept.
    if (p_outcome.rowsInImageFolder) ShowDataFileRows(*p_outcome.rowsInImageFolder);
}

// ---- the load command ----

void TFormTWPicking::TBXItemLoadImageClick() {
    LoadImageOrAddLayer(TBXItemLoadImage, false, {});
}

void TFormTWPicking::LoadImageOrAddLayer(QAction* p_item, bool p_fromClipboard,
                                         const std::string& p_fileName) {
    (void)p_item;
    // Edits still open are stored first, so that a save question asked by the workflow covers what
    // the user typed.
    StoreShownEdits();
    for (const auto& hook : OnEndPickingAsked) hook();
    // Held through both the workflow and ShowOutcome, so no handler reacts to the controls being
    // refilled.
    Disconnected hold(f_interfaceConnected);
    ClearSelection();
    tv::LoadSource source;
    source.fromClipboard = p_fromClipboard;
    source.fileName = p_fileName;
    // The clipboard is read only for a clipboard load.
    if (p_fromClipboard) source.clipboardPicture = ClipboardPicture();
    tv::PanelChoices panel = ReadPanel();
    // The same panel object goes to the workflow and then to ShowOutcome, so whatever the workflow
    // leaves in it is what gets shown.
    ShowOutcome(panel, tv::LoadImageOrAddLayer(doc_, panel, Context(), std::move(source)));
}

void TFormTWPicking::DropFiles(const std::vector<std::string>& p_paths) {
    // When none of the dropped paths is a picture file, nothing happens: no edit is stored, no
    // hook runs and the selection stays.
    if (tv::DroppedPictureFiles({p_paths.begin(), p_paths.end()}).empty()) return;
    StoreShownEdits();
    for (const auto& hook : OnEndPickingAsked) hook();
    Disconnected hold(f_interfaceConnected);
    ClearSelection();
    tv::PanelChoices panel = ReadPanel();
    ShowOutcome(panel, tv::DropFiles(doc_, panel, Context(), p_paths));
}

void TFormTWPicking::dragEnterEvent(QDragEnterEvent* event) {
    // Any drag carrying URLs is accepted here; which paths are pictures is decided only on drop.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TFormTWPicking::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        // URLs that are not local files are skipped without a message.
        if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
    }
    event->acceptProposedAction();
    DropFiles(paths);
}

void TFormTWPicking::LoadImage(const std::string& p_filename, bool p_LoadAssociatedTWV,
                               bool p_fromClipboard) {
    // Unlike the load command, this runs no end-picking hooks, clears no selection here and leaves
    // the handlers connected while the workflow runs.
    StoreShownEdits();
    tv::Bitmap32 clipboard = p_fromClipboard ? ClipboardPicture() : tv::Bitmap32();
    tv::PanelChoices panel = ReadPanel();
    ShowOutcome(panel, tv::LoadImage(doc_, panel, Context(), p_filename, p_LoadAssociatedTWV, p_fromClipboard,
                                     std::move(clipboard)));
}

void TFormTWPicking::CheckFilesInImageFolder(const std::string& p_photograph) {
    // The workflow tells the user through the prompter, then the rows are coloured from its
    // answer.
    ShowDataFileRows(tv::CheckFilesInImageFolder(p_photograph, ReadPanel(), *services_.prompter));
}

// ---- study load and save ----

void TFormTWPicking::TBXItemLoadStudyClick() {
    StoreShownEdits();
    ClearSelection();
    tv::PanelChoices panel = ReadPanel();
    ShowOutcome(panel, tv::LoadStudyCommand(doc_, panel, Context()));
}

void TFormTWPicking::TBXItemSaveStudyClick() {
    StoreShownEdits();
    // Nothing is shown afterwards and the panel is not read; only the study is written.
    tv::SaveStudyCommand(doc_, Context());
}

bool TFormTWPicking::AskToSaveStudy() {
    // Gives back the workflow's answer, false when the save the user chose failed.
    return tv::AskToSaveStudy(doc_, Context());
}

void TFormTWPicking::StoreShownEdits() {
    // Each store as its own editor would make it: the export name as Enter
    // does (the list refilled), the grid's value as leaving its cell does.
    MeasurementsList->StoreOpenExportName();
    // Must come after the export name, in the same order as the window's own editors store them.
    parametersCells_->CommitOpenEditor();
}

void TFormTWPicking::ButtonLoad3DSettingsClick() {
    // Unlike the other commands, edits are not stored first and the handlers stay connected.
    tv::PanelChoices panel = ReadPanel();
    ShowOutcome(panel, tv::LoadDataFilesCommand(doc_, panel, Context()));
}

// ---- display refresh ----

void TFormTWPicking::ShowMeasurementReport() {
    // Beside the picking hint, in step with each refresh: a line goes when
    // its cause does. The panel's tip holds every line whole.
    if (StatusBarPanel1 == nullptr) return;
    QStringList lines;
    for (const std::string& line : measurementReport_.status) lines.append(QString::fromStdString(line));
    // Lines are joined with three blanks, so "A" and "B" show as "A   B".
    const QString text = lines.join(QStringLiteral("   "));
    if (StatusBarPanel1->text() != text) StatusBarPanel1->setText(text);
    // A line longer than a tip is wide (80 characters, and never more than
    // the screen) goes on over further lines of the tip, broken at blanks.
    const QFontMetrics tipMetrics(QToolTip::font());
    const QScreen* screen = StatusBarPanel1->screen();
    int tipWidth = 80 * tipMetrics.averageCharWidth();
    // With a 7-pixel average character the tip is 560 pixels wide; a screen with 600 pixels
    // available caps it at 540.
    if (screen != nullptr) tipWidth = std::min(tipWidth, screen->availableGeometry().width() * 9 / 10);
    const QString tip = lines.isEmpty() ? QString() : tv::PlainTextTip(lines, tipMetrics, tipWidth);
    if (StatusBarPanel1->toolTip() != tip) StatusBarPanel1->setToolTip(tip);
    // The tip and the text are both empty when there are no lines, and the panel is then hidden.
    StatusBarPanel1->setVisible(!lines.isEmpty());
}

void TFormTWPicking::RefreshDisplay(bool p_autoscale) {
    // Outside 3D, the settings and the sail library are passed as null, so only the 2D values are
    // measured.
    const bool mode3d = IsProfileMode3d();
    t_TWVProject& study = doc_.Study();
    tv::MeasurementUpdateInputs inputs;
    inputs.tools = &study.f_liste_outils;
    inputs.profileList = &study.f_liste_profil;
    inputs.indexProfileTwistRef = study.f_indexProfileTwistRef;
    inputs.twistRefDeg = study.f_twistRefDeg;
    inputs.settings = mode3d ? doc_.f_TWPicking3DSettings.get() : nullptr;
    inputs.library = mode3d ? doc_.f_SailConfigLibrary.get() : nullptr;
    inputs.idCamera = ComboBoxCamera->currentIndex();
    // A camera index of -1 or one out of range leaves the caption empty.
    if (inputs.idCamera >= 0 && inputs.idCamera < ComboBoxCamera->count())
        inputs.cameraCaption = ComboBoxCamera->itemText(inputs.idCamera).toStdString();
    inputs.profilesMode = ComboBoxProfilesMode->currentIndex();
    inputs.sailCategory = ComboBoxSailCategory->currentText().toStdString();
    inputs.sailID = ComboBoxSailID->currentText().toStdString();
    inputs.starboardTack = ComboTack->currentIndex() == 0;
    inputs.viewPointFromDeck = ComboViewPoint->currentIndex() == 0;
    inputs.removeTackMarginForLuffSag = f_RemoveTackMarginForLuffSagCalculation;
    // Requires a working picture: f_Bitmap is dereferenced without a check.
    const tv::Bitmap32& picture = *doc_.f_Bitmap;
    inputs.pictureWidth = picture.Width();
    inputs.pictureHeight = picture.Height();
    // sags_ is filled here and kept for the exports, which read what the last refresh measured.
    measurementReport_ = UpdateMeasurements(inputs, sags_);
    ShowMeasurementReport();

    tv::GraphicEditorModel& view = GraphicEditor32Picture->Model();
    // The pictures are shared with the view, never copied here.
    if (f_BitmapLogoFondOk && f_BitmapLogoFond) tv::ShowLogoPicture(view, f_BitmapLogoFond);
    // The logo is used only once a photograph has a file name.
    view.UseLogoFond = f_BitmapLogoFondOk && !doc_.f_imageFileName.empty();
    tv::ShowBackgroundPicture(view, doc_.f_Bitmap);
    // The background sits at the origin, unscaled and unrotated, so one picture pixel is one view
    // unit.
    view.UseBitmapFond = true;
    view.BitmapFond_decX = 0.0f;
    view.BitmapFond_decY = 0.0f;
    view.BitmapFond_scaleX = 1.0f;
    view.BitmapFond_scaleY = 1.0f;
    view.BitmapFond_angleDeg = 0.0f;
    const float w = static_cast<float>(picture.Width());
    const float h = static_cast<float>(picture.Height());
    if (p_autoscale) {
        view.minXminY = {0.0f, 0.0f};
        // A range of at least 300 units on each side: a 200×150 photograph gives a 300×300 view,
        // while a 4000×3000 one keeps its own size.
        view.maxXmaxY = {std::max(w, 300.0f), std::max(h, 300.0f)};
    }

    tv::DisplayInputs display;
    tv::PickController& pick = Pick();
    display.study = &study;
    display.pictureWidth = picture.Width();
    display.pictureHeight = picture.Height();
    display.pointSize = static_cast<float>(pick.PointSize());
    display.stripeWidth = pick.StripeWidth();
    // The tags of the permanent selection let the element builder pick out the selected profile or
    // element.
    display.selectionTag1 = pick.PermanentSelection().GraphicElement.Tag1;
    display.selectionTag2 = pick.PermanentSelection().GraphicElement.Tag2;
    display.mode3d = mode3d;
    display.settings = doc_.f_TWPicking3DSettings.get();
    display.idCam = ComboBoxCamera->currentIndex();
    display.showCalibrationMarks = TBXItemShowCalibrationMarks->isChecked();
    display.positioningPoints = pick.PositioningPointsShown();
    // The outlines and the view's element list are rebuilt together from the study and the pick
    // state.
    tv::BuildDisplayElements(display, displayOutlines_, view.ListeElements());

    // Hooks run after the elements are built and before the redraw, so panels see this refresh's
    // measurements.
    for (const auto& hook : OnDisplayRefreshed) hook();
    // Retracer rebuilds the drawing, and update() then schedules the widget's repaint.
    view.Retracer(true);
    GraphicEditor32Picture->update();
}
