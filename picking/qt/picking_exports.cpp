/*
 * Hangs the export, parameter and variable commands onto the picking window. The constructor
 * reuses menu actions it finds by text, adds those it lacks, creates the filters toolbox and the
 * variables window, and connects each action to a handler. Most handlers first store the edits
 * shown in the window. They then build a command from the window's document and the function
 * members in `sources`, and pass it with the prompter to a tv:: export function; without a
 * prompter they stop. ReadWindowState fills `sources` with lambdas that read the window when
 * called, so an export sees the state at its own moment.
 */
#include "picking/qt/picking_exports.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include "config/tervane_software.h"
#include "foundation/special_folders.h"
#include "picking/export_sources.h"
#include "picking/measurement_tool_list.h"
#include "picking/prompter.h"
#include "picking/qt/desktop_services.h"
#include "picking/qt/filters_toolbox.h"
#include "picking/qt/json_export_dialog.h"
#include "picking/qt/main_window.h"
#include "picking/qt/measurements_list.h"
#include "picking/spreadsheet_calc.h"
#include "picking/spreadsheet_export_command.h"
#include "picking/study_project.h"
#include "view/qt/graphic_editor_widget.h"
#include "view/raster_target.h"

namespace tv {

// Draws the editor's model into a 300x200 bitmap at scale 1 with no offset. The frame covers the
// whole bitmap, which starts filled with kBlankSnapshotPixel.
Bitmap32 RenderJpegExportPicture(const GraphicEditorModel& p_model) {
    Bitmap32 picture(300, 200, kBlankSnapshotPixel);
    t_cadrage frame;
    frame.CadreMinX = 0;
    frame.CadreMinY = 0;
    frame.CadreMaxX = 300;
    frame.CadreMaxY = 200;
    frame.echX = 1;
    frame.echY = 1;
    frame.decX = 0;
    frame.decY = 0;
    frame.cadreOk = true;
    {
        // The raster target lives only for the drawing; the pixels are altered after it has ended.
        RasterTarget target(picture, true);
        p_model.DessinerSurCanvasOuBitmap32(nullptr, &target, 300, 200, frame);
    }
    // A JPEG has no alpha: what nothing covered is white.
    for (std::size_t i = 0; i < picture.PixelCount(); ++i) picture.Bits()[i] |= 0xFF000000u;
    return picture;
}

}  // namespace tv

namespace {

// Returns the first action whose text matches exactly, '&' included; null when the menu is null or
// holds no such action.
QAction* FindAction(QMenu* menu, const QString& text) {
    if (menu == nullptr) return nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == text) return action;
    return nullptr;
}

}  // namespace

TPickingExports::TPickingExports(TFormTWPicking& p_window, tv::WindowServices p_services)
    : QObject(&p_window), window_(p_window), services_(p_services) {
    QMenu* setup = window_.TBXItemSetup->menu();
    QMenu* mode3d = window_.TBXItem3DMode->menu();

    TBXItemExportHtml = new QAction(QStringLiteral("Html export"), &window_);
    TBXItemExportHtml->setToolTip(QStringLiteral("HTML export"));
    // The HTML action goes into the main toolbar just before the JPEG action.
    window_.ToolbarMain->insertAction(window_.TBXItemExportJPEG, TBXItemExportHtml);

    // Reuses an action that is already in the menu and adds one only when it is missing, so the
    // menu never shows two entries with this text.
    TBXItemExport3DRebuildElements = FindAction(mode3d, QStringLiteral("Export 3D rebuild elements (debug)"));
    if (TBXItemExport3DRebuildElements == nullptr && mode3d != nullptr)
        TBXItemExport3DRebuildElements =
            mode3d->addAction(QStringLiteral("Export 3D rebuild elements (debug)"));
    TBXItemParametersList = FindAction(setup, QStringLiteral("Edit parameters list"));
    if (TBXItemParametersList == nullptr && setup != nullptr)
        TBXItemParametersList = setup->addAction(QStringLiteral("Edit parameters list"));
    // Without a setup menu, the variables action and the filter action stay null and their
    // connects below are skipped. Qt's insertAction and insertMenu append when the action to
    // insert before is null.
    if (setup != nullptr) {
        TBXItemManageVariables = new QAction(QStringLiteral("Manage variables"), &window_);
        setup->insertAction(TBXItemParametersList, TBXItemManageVariables);
        QMenu* advanced = new QMenu(QStringLiteral("Advanced"), setup);
        TBXItemFilterImage = advanced->addAction(QStringLiteral("Filter image"));
        setup->insertMenu(TBXItemParametersList, advanced);
    }
    TBXItemExportCurveToDXF = new QAction(QStringLiteral("Export curve to DXF"), &window_);

    // The toolbox works on the document's bitmaps and history. Its callback refreshes through
    // sources.refresh, honouring the autoscale-on-release check, and does nothing while refresh is
    // unset.
    TBXToolWindowFilters = new TFiltersToolbox(
        window_.Document().bitmapHistory, window_.Document().f_Bitmap, window_.Document().f_LoadedBitmap,
        [this] {
            if (sources.refresh) sources.refresh(window_.TBXItemAutoscaleOnMouseRelease->isChecked());
        },
        &window_);
    // The window edits the document's export names directly, through its reference.
    TBXToolWindowManageVariable =
        new TManageVariablesWindow(window_.Document().f_listeGlobaleNomsExport, &window_);
    // The history's controls follow every refresh, after the other panels'.
    window_.OnDisplayRefreshed.push_back([this] { TBXToolWindowFilters->UpdateBitmapHistoryControls(); });
    // Fills `sources` before any action is connected, so every handler finds its readers set.
    ReadWindowState();

    QObject::connect(TBXItemExportHtml, &QAction::triggered, this, [this] { TBXItemExportHtmlClick(); });
    // One routine for two actions: this one exports the stripes only, the debug action only the
    // rebuild elements.
    QObject::connect(window_.TBXItemExport3DData, &QAction::triggered, this,
                     [this] { Export3DDXF(true, false); });
    if (TBXItemExport3DRebuildElements != nullptr)
        QObject::connect(TBXItemExport3DRebuildElements, &QAction::triggered, this,
                         [this] { Export3DDXF(false, true); });
    QObject::connect(window_.TBXItemExportJPEG, &QAction::triggered, this,
                     [this] { TBXItemExportJPEGClick(); });
    QObject::connect(TBXItemExportCurveToDXF, &QAction::triggered, this,
                     [this] { TBXItemExportCurveToDXFClick(); });
    QObject::connect(window_.TBXItemExportJSON, &QAction::triggered, this, [this] { ExportJSON(); });
    QObject::connect(window_.TBXItemExcelOneSail, &QAction::triggered, this,
                     [this] { TBXItemExcelOneSailClick(); });
    if (TBXItemFilterImage != nullptr)
        QObject::connect(TBXItemFilterImage, &QAction::triggered, this,
                         [this] { TBXToolWindowFilters->OpenToolbox(); });
    if (TBXItemParametersList != nullptr)
        QObject::connect(TBXItemParametersList, &QAction::triggered, this,
                         [this] { TBXItemParametersListClick(); });
    // The speed button and the menu action share one handler.
    QObject::connect(window_.SpeedButtonEditParameters, &QToolButton::clicked, this,
                     [this] { TBXItemParametersListClick(); });
    if (TBXItemManageVariables != nullptr)
        QObject::connect(TBXItemManageVariables, &QAction::triggered, this,
                         [this] { TBXToolWindowManageVariable->ShowWindow(); });
}

TPickingExports::~TPickingExports() = default;

// Uses the documents folder from the configuration's environment when it provides one; otherwise
// the platform's special folder.
std::filesystem::path TPickingExports::Documents() const {
    if (services_.software != nullptr) {
        const auto& documents = services_.software->f_configuration.environment().documentsFolder;
        if (documents) return documents();
    }
    return dossier_special(tv::kFolderDocuments);
}

// The list's lines: a line without value is a heading; the value column
// holds the value and the unit column its unit.
std::vector<tv::MeasurementListItem> TPickingExports::MeasurementsFromList() const {
    std::vector<tv::MeasurementListItem> items;
    // The measurements list keeps its rows with their elements and export
    // names: read those rather than the texts of its columns.
    if (const TMeasurementsList* measurements = window_.MeasurementsList) {
        for (const tv::MeasurementRow& row : measurements->Rows()) {
            if (row.note) continue;  // what the user is told, no measurement
            tv::MeasurementListItem item;
            item.heading = row.IsHeader();
            item.caption = row.caption;
            // The first sub-item is the value and the second the export name; a row with fewer
            // leaves the defaults.
            if (!row.subItems.empty()) item.valueText = row.subItems[0];
            if (row.subItems.size() > 1) item.exportName = row.subItems[1];
            item.tool = row.element;
            items.push_back(std::move(item));
        }
        return items;
    }
    // Used only when the window has no measurements list: reads the column texts, and leaves the
    // tool unset and the export name empty. A line whose value and unit are both empty is a
    // heading; otherwise the unit follows a blank, so "12.5" and "m" give "12.5 m". The unit
    // column is read only when the list has more than two columns.
    const QTreeWidget* list = window_.ListViewProperties;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* line = list->topLevelItem(i);
        tv::MeasurementListItem item;
        item.caption = line->text(0).toStdString();
        const std::string value = line->text(1).toStdString();
        const std::string unit = list->columnCount() > 2 ? line->text(2).toStdString() : std::string();
        item.heading = value.empty() && unit.empty();
        item.valueText = unit.empty() ? value : value + " " + unit;
        items.push_back(std::move(item));
    }
    return items;
}

// Writes beside the photograph under the name derived from it, not in the temporary folder.
void TPickingExports::TBXItemExportHtmlClick() {
    window_.StoreShownEdits();
    ExportHTML(false, tv::HtmlReportFileName(window_.Document().f_imageFileName));
}

// Returns false without a prompter or when the report gives no path. The measurements come from
// sources when that reader is set, else from the list. The snapshot is a pointer to the editor's
// bitmap. On success the report opens as a local file URL when desktop services exist; true is
// returned either way.
bool TPickingExports::ExportHTML(bool p_useTempFolder, const std::string& p_fileName) {
    if (services_.prompter == nullptr) return false;
    tv::HtmlExportCommand command;
    command.photograph = window_.Document().f_imageFileName;
    command.useTempFolder = p_useTempFolder;
    command.fileName = p_fileName;
    command.documents = Documents();
    command.applicationFolder = window_.Document().f_applicationFolder;
    command.globalParameters = window_.Document().f_listeGlobaleParameters;
    command.study = sources.study ? sources.study() : nullptr;
    command.measurements = sources.measurements ? sources.measurements() : MeasurementsFromList();
    command.snapshot = &window_.GraphicEditor32Picture->Model().Bitmap();
    const std::optional<std::filesystem::path> report = tv::ExportHtmlReport(command, *services_.prompter);
    if (!report) return false;
    if (services_.desktop != nullptr)
        services_.desktop->OpenUrl(
            QUrl::fromLocalFile(QString::fromStdString(report->string())).toString().toStdString());
    return true;
}

// An unset dxf3D reader passes no sources. The written files are loaded back only when the import
// action is both visible and checked and a loader is set.
void TPickingExports::Export3DDXF(bool p_stripes, bool p_elems) {
    window_.StoreShownEdits();
    if (services_.prompter == nullptr) return;
    const std::optional<tv::Export3DDXFResult> result =
        tv::Export3DDXFFiles(sources.dxf3D ? sources.dxf3D() : std::nullopt,
                             window_.Document().f_imageFileName, p_stripes, p_elems, *services_.prompter);
    if (result && window_.TBXItemImportDXFInTervane->isVisible() &&
        window_.TBXItemImportDXFInTervane->isChecked() && sources.loadDxfFiles)
        sources.loadDxfFiles(*result);
}

void TPickingExports::TBXItemExportJPEGClick() {
    window_.StoreShownEdits();
    if (services_.prompter == nullptr) return;
    tv::PictureExportCommand command;
    command.software = services_.software;
    command.photograph = window_.Document().f_imageFileName;
    // The picture is rendered only when the export calls for it, from the model as it is at that
    // time.
    command.picture = [this] { return tv::RenderJpegExportPicture(window_.GraphicEditor32Picture->Model()); };
    tv::ExportJpegPicture(command, *services_.prompter);
}

void TPickingExports::TBXItemExportCurveToDXFClick() {
    window_.StoreShownEdits();
    if (services_.prompter == nullptr) return;
    // The profile is set only for an index inside the study's profile list. The -1 given by an
    // unset reader or a missing study leaves it empty.
    const t_TWVProject* study = sources.study ? sources.study() : nullptr;
    const int index = sources.selectedProfile ? sources.selectedProfile() : -1;
    tv::CurveExportCommand command;
    command.software = services_.software;
    command.photograph = window_.Document().f_imageFileName;
    if (study != nullptr && index >= 0 && index < study->f_liste_profil.Count())
        command.profile = study->f_liste_profil[index];
    tv::ExportCurveDxf(command, *services_.prompter);
}

void TPickingExports::ExportJSON() {
    window_.StoreShownEdits();
    if (services_.prompter == nullptr) return;
    std::optional<tv::JsonExportPreparation> prepared =
        tv::PrepareJsonExport(window_.Document().f_imageFileName, sources.json, *services_.prompter);
    if (!prepared) return;
    TFormTWVJSONExport dialog(*services_.prompter, &window_);
    TFormSelectSailID picker(&dialog);
    // An injected pickSailId wins. Otherwise the lambda asks through a picker owned by the export
    // dialog and returns its combo text, or nothing when cancelled. It holds the picker by
    // reference, so it is valid only while this function runs the dialog.
    const tv::SailIdPicker ask =
        pickSailId ? pickSailId
                   : tv::SailIdPicker([&picker](const std::vector<std::string>& ids,
                                                const std::string& title) -> std::optional<std::string> {
                         if (!picker.Execute(ids, title)) return std::nullopt;
                         return picker.ComboBoxList->currentText().toStdString();
                     });
    dialog.Prepare(prepared->start.jsonPath, prepared->start.csvPath, *prepared->start.situation,
                   prepared->entry.sail, prepared->library, prepared->sailID, prepared->sailCat,
                   prepared->comment, ask);
    runDialog(dialog);
}

// The notice is shown only when a read error was recorded. A cancelled editor saves nothing and
// leaves the grid alone. After OK, readAsDeclared is set only when there is a prompter and the
// save succeeds, while the grid is refilled whatever the save gave.
void TPickingExports::TBXItemParametersListClick() {
    const std::string notice =
        window_.Document().globalParametersReadError.empty()
            ? std::string()
            : tv::UnreadableParametersFileNotice(window_.Document().globalParametersReadError);
    if (!tv::EditGlobalParametersList(&window_, window_.Document().f_listeGlobaleParameters, runDialog,
                                      notice))
        return;
    // Once saved from the editor, the file holds the names as the list does.
    if (services_.prompter != nullptr &&
        tv::SaveEditedParametersList(Documents(), window_.Document().f_applicationFolder,
                                     window_.Document().f_listeGlobaleParameters,
                                     window_.Document().globalParametersReadError, *services_.prompter))
        window_.Document().globalParametersReadAsDeclared = true;
    window_.FillParametersGrid();
}

void TPickingExports::TBXItemExcelOneSailClick() {
    window_.StoreShownEdits();
    ExportExcel();
}

// False without a prompter; otherwise whatever the spreadsheet export returns.
bool TPickingExports::ExportExcel() {
    if (services_.prompter == nullptr) return false;
    tv::SpreadsheetExportCommand command;
    command.software = services_.software;
    command.photograph = window_.Document().f_imageFileName;
    command.study = sources.study ? sources.study() : nullptr;
    command.openCalcSpreadsheets = openCalcSpreadsheets;
    command.connectToCurrentCalcDocument = connectToCurrentCalcDocument;
    return tv::ExportStudyToSpreadsheet(command, *services_.prompter);
}

// Each reader captures the window by reference and reads it only when called. The study reader
// yields null while the document holds no project.
void TPickingExports::ReadWindowState() {
    TFormTWPicking& w = window_;
    sources.study = [&w] { return w.Document().f_TWVProject.get(); };
    openCalcSpreadsheets = tv::OpenCalcSpreadsheets;
    connectToCurrentCalcDocument = [] { return tv::ConnectToCalc("", true, ""); };
    sources.selectedProfile = [&w] { return w.Pick().SelectedProfileIndex(); };
    sources.refresh = [&w](bool autoscale) { w.RefreshDisplay(autoscale); };
    sources.dxf3D = [&w]() -> std::optional<tv::Dxf3DSources> {
        // The exports rebuild the stripes from the combos themselves: the
        // boat file's cameras are needed, not the 3D mode.
        if (!w.Document().f_TWPicking3DSettings || w.Document().f_TWPicking3DSettings->CamCount() == 0)
            return std::nullopt;
        tv::Dxf3DSources source;
        tv::Export3DDXFInputs& in = source.inputs;
        in.camera = w.ComboBoxCamera->currentText().toStdString();
        in.sailCategory = w.ComboBoxSailCategory->currentText().toStdString();
        in.sailID = w.ComboBoxSailID->currentText().toStdString();
        // The camera goes in both as its text and as its combo index.
        in.idCamera = w.ComboBoxCamera->currentIndex();
        in.profilesMode = w.ComboBoxProfilesMode->currentIndex();
        // Index 0 of the tack combo means starboard.
        in.starboardTack = w.ComboTack->currentIndex() == 0;
        in.removeTackMarginForLuffSag = w.f_RemoveTackMarginForLuffSagCalculation;
        in.profiles = &w.Document().f_TWVProject->f_liste_profil;
        in.settings = w.Document().f_TWPicking3DSettings.get();
        in.library = w.Document().f_SailConfigLibrary.get();
        // A pointer to the window's sags, read during the export itself.
        source.sags = &w.sags_;
        return source;
    };
    sources.json = [&w]() -> std::optional<tv::JsonExportSources> {
        tv::JsonExportSources source;
        source.choice.sailCat = w.ComboBoxSailCategory->currentText().toStdString();
        source.choice.sailID = w.ComboBoxSailID->currentText().toStdString();
        source.choice.tack = w.ComboTack->currentText().toStdString();
        source.choice.camera = w.ComboBoxCamera->currentText().toStdString();
        source.profiles = &w.Document().f_TWVProject->f_liste_profil;
        source.sags = tv::SagMeasurementsForExport(w.sags_);
        source.library = w.Document().f_SailConfigLibrary.get();
        // Line ends become CRLF, so "a\nb" is exported as "a\r\nb".
        source.comments =
            w.MemoComments->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString();
        // The JSON export records the profile mode, unlike the DXF reader, which needs only the
        // cameras.
        source.mode3d = w.IsProfileMode3d();
        return source;
    };
}
