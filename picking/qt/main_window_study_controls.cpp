// The main window's study controls: the rows of the 3D panel that the load
// workflow fills (camera, profiles mode, sail category and ID, default
// tilt), the window-level setters (tack, viewpoint, camera, spline mode,
// tack margin, colours), the parameters grid and the export names.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "config/tervane_software.h"
#include "foundation/number_text.h"
#include "foundation/special_folders.h"
#include "picking/boat_settings.h"
#include "picking/global_parameters.h"
#include "picking/measurement_tool.h"
#include "picking/parameters_grid.h"
#include "picking/photograph_data_files.h"
#include "picking/prompter.h"
#include "picking/qt/main_window.h"
#include "picking/sails_file.h"
#include "picking/selected_sail_heights.h"
#include "picking/study_names.h"
#include "picking/study_project.h"

namespace {

// The first action of the window whose text matches exactly, or null; every caller checks for
// null.
QAction* FindAction(QWidget* p_window, const QString& p_text) {
    for (QAction* action : p_window->findChildren<QAction*>()) {
        if (action->text() == p_text) return action;
    }
    return nullptr;
}

// Calls back when the user opens a combo box's list (click or Alt+key).
class OpeningFilter : public QObject {
public:
    OpeningFilter(QObject* p_parent, std::function<void()> p_opening)
        : QObject(p_parent), opening_(std::move(p_opening)) {}

protected:
    bool eventFilter(QObject* p_watched, QEvent* p_event) override {
        // A mouse press, or any key pressed with Alt held, counts as opening, and the callback
        // runs before the combo handles the event.
        if (p_event->type() == QEvent::MouseButtonPress ||
            (p_event->type() == QEvent::KeyPress &&
             static_cast<QKeyEvent*>(p_event)->modifiers().testFlag(Qt::AltModifier))) {
            opening_();
        }
        // The base filter returns false, so the combo still gets the event and opens its list.
        return QObject::eventFilter(p_watched, p_event);
    }

private:
    std::function<void()> opening_;
};

}  // namespace

void TFormTWPicking::CreateLoadingControls() {
    // The button is added as the last row of the files form, only if that panel has a form layout.
    ButtonLoad3DSettings = new QPushButton(QStringLiteral("Load files"), TBXAlignmentPanel3DSettingsFiles);
    ButtonLoad3DSettings->setObjectName(QStringLiteral("ButtonLoad3DSettings"));
    if (auto* files = qobject_cast<QFormLayout*>(TBXAlignmentPanel3DSettingsFiles->layout()))
        files->addRow(QString(), ButtonLoad3DSettings);
    // The config panel is built here; CreatePanel3DControls later inserts the Calibrate row into
    // its form.
    TBXAlignmentPanel3DConfig = new QWidget(TBXAlignmentPanel3DSettings);
    TBXAlignmentPanel3DConfig->setObjectName(QStringLiteral("TBXAlignmentPanel3DConfig"));
    auto* config = new QFormLayout(TBXAlignmentPanel3DConfig);
    config->setContentsMargins(0, 0, 0, 0);
    ComboBoxCamera = new QComboBox(TBXAlignmentPanel3DConfig);
    // The entry order gives the camera index stored by SetCamera and passed to the calibration.
    ComboBoxCamera->addItems(
        {QStringLiteral("MAIN PORT CAM"), QStringLiteral("MAIN STBD CAM"), QStringLiteral("JIB CAM")});
    ComboBoxProfilesMode = new QComboBox(TBXAlignmentPanel3DConfig);
    ComboBoxProfilesMode->addItems({QStringLiteral("Horizontal"), QStringLiteral("Perp. to luff")});
    ComboBoxSailCategory = new QComboBox(TBXAlignmentPanel3DConfig);
    ComboBoxSailID = new QComboBox(TBXAlignmentPanel3DConfig);
    EditProfilesModeDefaultTiltRd = new QLineEdit(TBXAlignmentPanel3DConfig);
    EditProfilesModeDefaultTiltRd->setToolTip(QStringLiteral("Tilt angle (\u00B0)\nPress Enter to validate"));
    CheckBoxAutoTilt = new QCheckBox(QStringLiteral("Auto (a)"), TBXAlignmentPanel3DConfig);
    config->addRow(QStringLiteral("Camera"), ComboBoxCamera);
    config->addRow(QStringLiteral("Profiles"), ComboBoxProfilesMode);
    config->addRow(QStringLiteral("Sail cat."), ComboBoxSailCategory);
    config->addRow(QStringLiteral("Sail ID."), ComboBoxSailID);
    config->addRow(QStringLiteral("Tilt"), EditProfilesModeDefaultTiltRd);
    config->addRow(QString(), CheckBoxAutoTilt);
    if (TBXAlignmentPanel3DSettings->layout() != nullptr)
        TBXAlignmentPanel3DSettings->layout()->addWidget(TBXAlignmentPanel3DConfig);

    // Any action not found stays null: the load item is connected only when found, and a missing
    // transparency item counts as checked in CurrentColours.
    TBXItemShowCalibrationMarks = FindAction(this, QStringLiteral("Show calibration marks"));
    TBXItemLabelBackgroundTransparent = FindAction(this, QStringLiteral("Label background transparent"));
    TBXItemLoad3DSettings = FindAction(this, QStringLiteral("Load 3D settings and data files"));
    // Connections are made after every control above exists, since the handlers refer to them.
    ConnectLoadingControls();
}

void TFormTWPicking::ConnectLoadingControls() {
    connect(TBXItemLoadImage, &QAction::triggered, this, [this] { TBXItemLoadImageClick(); });
    connect(TBXItemLoadStudy, &QAction::triggered, this, [this] { TBXItemLoadStudyClick(); });
    connect(TBXItemSaveStudy, &QAction::triggered, this, [this] { TBXItemSaveStudyClick(); });
    auto* paste = new QShortcut(QKeySequence::Paste, this);
    // The platform paste shortcut loads an image from the clipboard path of LoadImageOrAddLayer.
    connect(paste, &QShortcut::activated, this, [this] { LoadImageOrAddLayer(nullptr, true, {}); });
    // The sail IDs follow the category: refilled each time the list opens.
    ComboBoxSailID->installEventFilter(new OpeningFilter(ComboBoxSailID, [this] { FillSailIDCombo(); }));
    connect(ButtonLoad3DSettings, &QPushButton::clicked, this, [this] { ButtonLoad3DSettingsClick(); });
    if (TBXItemLoad3DSettings != nullptr)
        connect(TBXItemLoad3DSettings, &QAction::triggered, this, [this] { ButtonLoad3DSettingsClick(); });
    connect(TBXItemShow3DSettingsFiles, &QAction::toggled, this,
            [this](bool on) { TBXAlignmentPanel3DSettingsFiles->setVisible(on); });
    // Turning 3D mode on or off shows or hides the 3D panel and both export items, then redraws
    // and checks the image folder's files.
    connect(TBXItem3DMode, &QAction::triggered, this, [this](bool on) {
        TBXAlignmentPanel3DSettings->setVisible(on);
        TBXItemExport3DData->setVisible(on);
        TBXItemExportJSON->setVisible(on);
        RefreshDisplay(false);
        CheckFilesInImageFolder(doc_.f_imageFileName);
    });

    // Each change is dropped while f_interfaceConnected is false; otherwise it is applied and the
    // display redrawn once.
    const auto refreshing = [this](auto change) {
        return [this, change](int index) {
            if (!f_interfaceConnected) return;
            change(index);
            RefreshDisplay(false);
        };
    };
    // Index 0 is starboard and 0 for the viewpoint is from deck; any other index is the other
    // choice.
    connect(ComboTack, qOverload<int>(&QComboBox::currentIndexChanged), this,
            refreshing([this](int index) { SetTack(index == 0); }));
    connect(ComboViewPoint, qOverload<int>(&QComboBox::currentIndexChanged), this,
            refreshing([this](int index) { SetViewPoint(index == 0); }));
    connect(ComboBoxCamera, qOverload<int>(&QComboBox::currentIndexChanged), this,
            refreshing([this](int index) { SetCamera(index); }));
    connect(ComboBoxProfilesMode, qOverload<int>(&QComboBox::currentIndexChanged), this,
            refreshing([this](int index) { doc_.Study().f_Profiles3DMode = index; }));
    connect(ComboBoxSailCategory, qOverload<int>(&QComboBox::currentIndexChanged), this,
            refreshing([this](int) {
                doc_.Study().f_SailCategory = ComboBoxSailCategory->currentText().toStdString();
            }));
    connect(ComboBoxSailID, qOverload<int>(&QComboBox::currentIndexChanged), this,
            refreshing([this](int) { doc_.Study().f_SailID = ComboBoxSailID->currentText().toStdString(); }));
    // triggered passes a bool, taken here as an int: checked gives 1, unchecked 0.
    connect(TBXItemPolarSpline, &QAction::triggered, this, refreshing([this](int) { SetSplineMode(0); }));
    connect(TBXItemNaturalSpline, &QAction::triggered, this, refreshing([this](int) { SetSplineMode(1); }));
    connect(TBXItemRemoveTackMargin, &QAction::triggered, this,
            refreshing([this](int on) { SetRemoveTackMargin(on != 0); }));

    ValueListEditorParameters->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Only the value column is handled, and only while connected; FillParametersGrid holds the
    // flag, so its own setItem calls are ignored.
    connect(ValueListEditorParameters, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (!f_interfaceConnected || column != 1) return;
        std::vector<tv::ParameterRow> rows;
        // The whole grid is read on each edit; a missing item gives an empty string.
        for (int r = 0; r < ValueListEditorParameters->rowCount(); ++r) {
            const QTableWidgetItem* key = ValueListEditorParameters->item(r, 0);
            const QTableWidgetItem* value = ValueListEditorParameters->item(r, 1);
            rows.push_back({key ? key->text().toStdString() : std::string(),
                            value ? value->text().toStdString() : std::string()});
        }
        // The edited row is passed again beside all rows, so that its key and value are known.
        const tv::ParameterRow& edited = rows.at(static_cast<std::size_t>(row));
        const tv::StudyParameters parameters = tv::StudyParametersFromGrid(rows, edited.key, edited.value);
        doc_.Study().f_GlobalParameters = parameters.names;
        doc_.Study().f_GlobalParametersValues = parameters.values;
    });
}

bool TFormTWPicking::IsProfileMode3d() const {
    // 3D profiles need the settings panel not hidden and a selection in both combos; isHidden does
    // not depend on the window itself being shown.
    return TBXAlignmentPanel3DSettings != nullptr && !TBXAlignmentPanel3DSettings->isHidden() &&
           ComboBoxCamera->currentIndex() >= 0 && ComboBoxProfilesMode->currentIndex() >= 0;
}

// ---- setters ----

void TFormTWPicking::SetTack(bool p_starboard) {
    // f_interfaceConnected is held for the scope, so the combo's index signal does not run the
    // handler that would call this setter again.
    Disconnected hold(f_interfaceConnected);
    // Starboard is stored as 0 and port as 1, the same as the combo index.
    doc_.Study().f_Tack = p_starboard ? 0 : 1;
    ComboTack->setCurrentIndex(p_starboard ? 0 : 1);
}

void TFormTWPicking::SetViewPoint(bool p_fromDeck) {
    Disconnected hold(f_interfaceConnected);
    doc_.Study().f_ViewPointMode = p_fromDeck ? 0 : 1;
    ComboViewPoint->setCurrentIndex(p_fromDeck ? 0 : 1);
}

void TFormTWPicking::SetCamera(int p_index) {
    Disconnected hold(f_interfaceConnected);
    doc_.Study().f_IdCam = p_index;
    ComboBoxCamera->setCurrentIndex(p_index);
}

void TFormTWPicking::SetSplineMode(int p_mode) {
    Disconnected hold(f_interfaceConnected);
    doc_.f_SplineMode = p_mode;
    // A mode other than 0 or 1 is stored but checks neither item.
    if (p_mode == 0) TBXItemPolarSpline->setChecked(true);
    if (p_mode == 1) TBXItemNaturalSpline->setChecked(true);
    ApplySplineModeToProject();
}

void TFormTWPicking::ApplySplineModeToProject() {
    for (t_outilMesureList* list : {&doc_.Study().f_liste_outils, &doc_.Study().f_liste_profil}) {
        // Every measuring tool and profile of the study takes the document's mode.
        for (std::int32_t i = 0; i < list->Count(); ++i) (*list)[i]->SetSplineMode(doc_.f_SplineMode);
    }
}

void TFormTWPicking::SetRemoveTackMargin(bool p_remove) {
    Disconnected hold(f_interfaceConnected);
    f_RemoveTackMarginForLuffSagCalculation = p_remove;
    TBXItemRemoveTackMargin->setChecked(p_remove);
}

tv::StudyColours TFormTWPicking::CurrentColours() const {
    // Items 0 to 5 give the six colours in the order set below; each item's data holds its colour
    // as an int.
    const auto colour = [this](int i) { return tv::CoulRGBOfTColor(TBXColorItems[i]->data().toInt()); };
    tv::StudyColours colours;
    colours.measurer = colour(0);
    colours.profile = colour(1);
    colours.profileWithError = colour(2);
    colours.selectedProfile = colour(3);
    colours.selectedProfileWithError = colour(4);
    colours.unassignedProfile = colour(5);
    colours.labelBackgroundTransparent =
        TBXItemLabelBackgroundTransparent == nullptr || TBXItemLabelBackgroundTransparent->isChecked();
    return colours;
}

void TFormTWPicking::FillSailIDCombo() {
    // Signals are blocked so that clearing and refilling do not fire currentIndexChanged and
    // overwrite the stored sail ID.
    const QSignalBlocker block(ComboBoxSailID);
    // The text is noted to be chosen again; when the new list lacks it, findText gives -1 and no
    // item is selected.
    const QString noted = ComboBoxSailID->currentText();
    ComboBoxSailID->clear();
    for (const std::string& id :
         tv::SailIDsOfCategory(*doc_.f_SailConfigLibrary, ComboBoxSailCategory->currentText().toStdString()))
        ComboBoxSailID->addItem(QString::fromStdString(id));
    ComboBoxSailID->setCurrentIndex(ComboBoxSailID->findText(noted));
}

void TFormTWPicking::FillParametersGrid() {
    // The grid's cellChanged handler is idle while this fills it.
    Disconnected hold(f_interfaceConnected);
    const tv::StudyParameters study{doc_.Study().f_GlobalParameters, doc_.Study().f_GlobalParametersValues};
    const std::vector<tv::ParameterRow> rows = tv::ParametersGridRows(doc_.f_listeGlobaleParameters, study);
    ValueListEditorParameters->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        auto* key = new QTableWidgetItem(QString::fromStdString(rows[static_cast<std::size_t>(r)].key));
        // Name cells are read-only, so only values can be edited.
        key->setFlags(key->flags() & ~Qt::ItemIsEditable);
        ValueListEditorParameters->setItem(r, 0, key);
        ValueListEditorParameters->setItem(
            r, 1, new QTableWidgetItem(QString::fromStdString(rows[static_cast<std::size_t>(r)].value)));
    }
}

// ---- export names and parameters ----

void TFormTWPicking::CollectExportNames() {
    tv::CollectExportNames(doc_.Study(), doc_.f_listeGlobaleNomsExport);
}
