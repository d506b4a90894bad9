// The main window's 3D panel buttons (select and edit buttons of the data
// file rows, "Calibrate"), the measurements list and the vertical-evolution
// chart.

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <filesystem>

#include "config/tervane_software.h"
#include "foundation/text_helpers.h"
#include "picking/prompter.h"
#include "picking/qt/calibration_dialog.h"
#include "picking/qt/desktop_services.h"
#include "picking/qt/main_window.h"
#include "picking/qt/measurements_list.h"
#include "picking/qt/vertical_evolution_chart.h"
#include "picking/sails_file.h"
#include "picking/study_project.h"

namespace {

// The edit of a form row followed by its buttons.
void AddButtonsToRow(QLineEdit* p_edit, std::initializer_list<QPushButton*> p_buttons) {
    // The edit's parent is taken as the form panel; when it has no form layout, or the edit is not
    // in it, row stays -1 and the edit and buttons go into a new line widget that no form row
    // takes.
    QWidget* panel = p_edit->parentWidget();
    auto* form = panel != nullptr ? qobject_cast<QFormLayout*>(panel->layout()) : nullptr;
    int row = -1;
    QFormLayout::ItemRole role{};
    if (form != nullptr) form->getWidgetPosition(p_edit, &row, &role);
    auto* line = new QWidget(panel);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // The edit leaves the form before the row layout takes it, so that its field cell is empty for
    // the line widget put there below.
    if (row >= 0) form->removeWidget(p_edit);
    layout->addWidget(p_edit, 1);
    for (QPushButton* b : p_buttons) {
        b->setParent(line);
        // Each button is kept as narrow as its text plus 12 pixels, at least 28: a text 40 pixels
        // wide gives 52, one of 10 pixels gives 28.
        b->setMaximumWidth(std::max(28, b->fontMetrics().horizontalAdvance(b->text()) + 12));
        layout->addWidget(b);
    }
    // Only the field cell is replaced, so the row's label stays.
    if (row >= 0) form->setWidget(row, QFormLayout::FieldRole, line);
}

// The button has no parent until a row layout or form takes it.
QPushButton* Button(const char* p_text, const char* p_name) {
    auto* b = new QPushButton(QString::fromUtf8(p_text));
    b->setObjectName(QString::fromUtf8(p_name));
    return b;
}

}  // namespace

void TFormTWPicking::CreatePanel3DControls() {
    BitBtnSelectBoatFile = Button("...", "BitBtnSelectBoatFile");
    BitBtnEditBoatFile = Button("Edit", "BitBtnEditBoatFile");
    BitBtnSelectSailsFile = Button("...", "BitBtnSelectSailsFile");
    BitBtnEditSailsFile = Button("Edit", "BitBtnEditSailsFile");
    BitBtnEditCSVFile = Button("Edit", "BitBtnEditCSVFile");
    // The edits must already sit in their form rows, since AddButtonsToRow finds each row through
    // its edit's position.
    AddButtonsToRow(EditBoatFile, {BitBtnSelectBoatFile, BitBtnEditBoatFile});
    AddButtonsToRow(EditSailsFile, {BitBtnSelectSailsFile, BitBtnEditSailsFile});
    AddButtonsToRow(EditCSVFile, {BitBtnEditCSVFile});
    // The CSV row only shows a name; its Edit button still opens the file named there.
    EditCSVFile->setReadOnly(true);
    EditCSVFile->setEnabled(false);
    // The flag picks the title and filter of the file dialog: true for the boat file, false for
    // the sails file.
    connect(BitBtnSelectBoatFile, &QPushButton::clicked, this,
            [this] { SelectDataFile(EditBoatFile, true); });
    connect(BitBtnSelectSailsFile, &QPushButton::clicked, this,
            [this] { SelectDataFile(EditSailsFile, false); });
    connect(BitBtnEditBoatFile, &QPushButton::clicked, this, [this] { OpenDataFile(EditBoatFile); });
    connect(BitBtnEditSailsFile, &QPushButton::clicked, this, [this] { OpenDataFile(EditSailsFile); });
    connect(BitBtnEditCSVFile, &QPushButton::clicked, this, [this] { OpenDataFile(EditCSVFile); });

    ButtonSelectCalibrationPoints = Button("Calibrate", "ButtonSelectCalibrationPoints");
    // TBXAlignmentPanel3DConfig is made in CreateLoadingControls, so that must run first;
    // Calibrate goes in as the third row, or last when there are fewer than two rows (6 rows:
    // index 2; 1 row: index 1).
    if (auto* config = qobject_cast<QFormLayout*>(TBXAlignmentPanel3DConfig->layout()))
        config->insertRow(std::min(2, config->rowCount()), QString(), ButtonSelectCalibrationPoints);
    connect(ButtonSelectCalibrationPoints, &QPushButton::clicked, this,
            [this] { ButtonSelectCalibrationPointsClick(); });

    // The measurements list takes the place of the plain list.
    MeasurementsList = new TMeasurementsList;
    // In a splitter the measurements list takes the old list's index; replaceWidget hands back the
    // old widget, deleted here.
    if (auto* splitter = qobject_cast<QSplitter*>(ListViewProperties->parentWidget())) {
        const int at = splitter->indexOf(ListViewProperties);
        delete splitter->replaceWidget(at, MeasurementsList);
        splitter->setStretchFactor(at, 1);  // it takes what the window gains
    } else {
        // Outside a splitter the old list is deleted and the new one is not placed by this code.
        delete ListViewProperties;
    }
    // Later code that reaches ListViewProperties reaches the measurements list.
    ListViewProperties = MeasurementsList;
    // Export names edited in the list go back to the document; FillMeasurementsList copies them
    // the other way.
    MeasurementsList->OnExportNameChanged = [this] {
        doc_.f_listeGlobaleNomsExport = MeasurementsList->f_listeGlobaleNomsExport;
    };

    // Both follow every display refresh.
    OnDisplayRefreshed.push_back([this] { RefreshPanel3DViews(); });

    // The chart fills the "Vertical evolution" tool window.
    VerticalEvolutionChart = new TVerticalEvolutionChart;
    // The old content is deleted only after the chart has taken its place.
    QWidget* old = TBXToolWindowVerticalEvolution->widget();
    TBXToolWindowVerticalEvolution->setWidget(VerticalEvolutionChart);
    delete old;
    // The window's own realign item is removed and deleted; from then on the pointer, like
    // TrackBarScaleTilt, names the chart's control.
    if (TBXItemRealignLuffCurves != nullptr) {
        TBXToolWindowVerticalEvolution->removeAction(TBXItemRealignLuffCurves);
        delete TBXItemRealignLuffCurves;
    }
    TBXItemRealignLuffCurves = VerticalEvolutionChart->TBXItemRealignLuffCurves;
    TrackBarScaleTilt = VerticalEvolutionChart->TrackBarScaleTilt;
    // Settings changes redraw only while f_interfaceConnected is true.
    VerticalEvolutionChart->OnSettingsChanged = [this] {
        if (f_interfaceConnected) DrawVerticalEvolution();
    };
    // The item is found by its text; when several match, the last one wins, and with none the
    // pointer keeps its value.
    for (QAction* action : findChildren<QAction*>()) {
        if (action->text() == QStringLiteral("Show vertical evolution"))
            TBXItemShowVerticalEvolution = action;
    }
    if (TBXItemShowVerticalEvolution != nullptr) {
        // The item toggles the floating window, then the chart is redrawn
        // (it draws only while shown).
        connect(TBXItemShowVerticalEvolution, &QAction::triggered, this, [this] {
            QDockWidget* tool = TBXToolWindowVerticalEvolution;
            tool->setFloating(true);
            // setVisible(isHidden()) flips the window: hidden becomes shown, shown becomes hidden.
            tool->setVisible(tool->isHidden());
            if (tool->isVisible()) tool->raise();
            DrawVerticalEvolution();
        });
    }
}

void TFormTWPicking::RefreshPanel3DViews() {
    // A refresh before CreatePanel3DControls has made these finds them null and does nothing.
    if (MeasurementsList != nullptr) FillMeasurementsList();
    if (VerticalEvolutionChart != nullptr) DrawVerticalEvolution();
}

void TFormTWPicking::ButtonSelectCalibrationPointsClick() {
    TFormPositionnementCam& dialog = GetFormPositionnementCam(*this, *services_.prompter);
    dialog.f_InvertMouseWheelZoom = services_.software->f_configuration.f_config.Misc.InvertMouseWheelZoom;
    tv::CalibrationCommandInputs inputs;
    inputs.settings = doc_.f_TWPicking3DSettings.get();
    inputs.cameraIndex = ComboBoxCamera->currentIndex();
    inputs.boatFile = EditBoatFile->text().toStdString();
    inputs.lastPickingFolder = services_.software->f_configuration.ExtractLastTWPickingFilePath();
    // All inputs are read first; an index outside 0 to CamCount()-1, such as -1 with no camera
    // chosen, returns without calibrating.
    if (inputs.cameraIndex < 0 || inputs.cameraIndex >= doc_.f_TWPicking3DSettings->CamCount()) return;
    tv::RunCalibrationCommand(dialog, *services_.prompter, inputs);
    // The display is redrawn after each calibration run.
    RefreshDisplay(false);
}

void TFormTWPicking::SelectDataFile(QLineEdit* p_edit, bool p_boat) {
    tv::FileRequest request;
    request.title = p_boat ? "Select boat file" : "Select sails file";
    request.filter = p_boat ? "Boat file (*.xml *.txt)" : "Sails file (*.xml)";
    // With a blank edit the dialog opens in the last picking folder, otherwise in the named file's
    // folder: "C:/a/b.xml" gives "C:/a".
    const std::string current = tv::TrimBlanks(p_edit->text().toStdString());
    request.folder = current.empty() ? services_.software->f_configuration.ExtractLastTWPickingFilePath()
                                     : std::filesystem::path(current).parent_path().string();
    // A cancelled dialog gives no value and leaves the edit as it was.
    if (const std::optional<std::string> chosen = services_.prompter->AskFileName(request))
        p_edit->setText(QString::fromStdString(*chosen));
}

void TFormTWPicking::OpenDataFile(const QLineEdit* p_edit) {
    const std::string file = tv::TrimBlanks(p_edit->text().toStdString());
    std::error_code ec;
    // The error_code form makes a missing or unreadable path give false rather than throw; nothing
    // opens without a desktop service.
    if (file.empty() || !std::filesystem::is_regular_file(file, ec) || services_.desktop == nullptr) return;
    services_.desktop->OpenUrl(file);
}

void TFormTWPicking::FillMeasurementsList() {
    // The document's export names go to the list before it is filled.
    MeasurementsList->f_listeGlobaleNomsExport = doc_.f_listeGlobaleNomsExport;
    MeasurementsList->FillMeasurementsList(doc_.f_TWVProject.get(), IsProfileMode3d(), &sags_);
}

void TFormTWPicking::DrawVerticalEvolution() {
    TVerticalEvolutionChart::Inputs inputs;
    inputs.profiles = &doc_.f_TWVProject->f_liste_profil;
    inputs.settings = doc_.f_TWPicking3DSettings.get();
    inputs.mode3d = IsProfileMode3d();
    // The chart is told whether its tool window is shown.
    inputs.shown = !TBXToolWindowVerticalEvolution->isHidden();
    VerticalEvolutionChart->DrawVerticalEvolution(inputs);
}

void TFormTWPicking::TBXItemToolRefLengthClick(int p_toolIndex) {
    t_outilMesure* tool = doc_.f_TWVProject->f_liste_outils[p_toolIndex];
    // A null tool at that index returns without asking; the display is redrawn only when a new
    // length was taken.
    if (tool == nullptr) return;
    if (tv::AskToolRefLength(*tool, *services_.prompter)) RefreshDisplay(false);
}
