// The main window's study controls: the rows of the 3D panel that the load
// road fills (camera, profiles mode, sail category and ID, default tilt),
// the data files loaded beside the photograph, the window-level setters
// (tack, viewpoint, camera, spline mode, tack margin, colours), the copy of
// a study into the controls, the parameters grid and the export names.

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

std::string Trim(const std::string& p_text) {
    const auto first = p_text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = p_text.find_last_not_of(" \t\r\n");
    return p_text.substr(first, last - first + 1);
}

std::string LowerTrimmed(const std::string& p_text) {
    std::string text = Trim(p_text);
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

QAction* FindAction(QWidget* p_window, const QString& p_text) {
    for (QAction* action : p_window->findChildren<QAction*>()) {
        if (action->text() == p_text) return action;
    }
    return nullptr;
}

// Holds f_interfaceConnected False for a scope.
class Disconnected {
public:
    explicit Disconnected(bool& p_flag) : flag_(p_flag), saved_(p_flag) { flag_ = false; }
    ~Disconnected() { flag_ = saved_; }
    Disconnected(const Disconnected&) = delete;
    Disconnected& operator=(const Disconnected&) = delete;

private:
    bool& flag_;
    bool saved_;
};

// Calls back when the user opens a combo box's list (click or Alt+key).
class OpeningFilter : public QObject {
public:
    OpeningFilter(QObject* p_parent, std::function<void()> p_opening)
        : QObject(p_parent), opening_(std::move(p_opening)) {}

protected:
    bool eventFilter(QObject* p_watched, QEvent* p_event) override {
        if (p_event->type() == QEvent::MouseButtonPress ||
            (p_event->type() == QEvent::KeyPress &&
             static_cast<QKeyEvent*>(p_event)->modifiers().testFlag(Qt::AltModifier))) {
            opening_();
        }
        return QObject::eventFilter(p_watched, p_event);
    }

private:
    std::function<void()> opening_;
};

}  // namespace

void TFormTWPicking::CreateLoadingControls() {
    f_TWVProject = std::make_unique<t_TWVProject>();
    f_TWVProjectIni = std::make_unique<t_TWVProject>();
    f_TWPicking3DSettings = std::make_unique<t_TWPicking3DSettings>();
    f_SailConfigLibrary = std::make_unique<t_SailConfigLibrary>();

    ButtonLoad3DSettings = new QPushButton(QStringLiteral("Load files"), TBXAlignmentPanel3DSettingsFiles);
    ButtonLoad3DSettings->setObjectName(QStringLiteral("ButtonLoad3DSettings"));
    if (auto* files = qobject_cast<QFormLayout*>(TBXAlignmentPanel3DSettingsFiles->layout()))
        files->addRow(QString(), ButtonLoad3DSettings);
    TBXAlignmentPanel3DConfig = new QWidget(TBXAlignmentPanel3DSettings);
    TBXAlignmentPanel3DConfig->setObjectName(QStringLiteral("TBXAlignmentPanel3DConfig"));
    auto* config = new QFormLayout(TBXAlignmentPanel3DConfig);
    config->setContentsMargins(0, 0, 0, 0);
    ComboBoxCamera = new QComboBox(TBXAlignmentPanel3DConfig);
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

    TBXItemShowCalibrationMarks = FindAction(this, QStringLiteral("Show calibration marks"));
    TBXItemLabelBackgroundTransparent = FindAction(this, QStringLiteral("Label background transparent"));
    TBXItemLoad3DSettings = FindAction(this, QStringLiteral("Load 3D settings and data files"));
    TBXItem3DModeSwitch = new QAction(QStringLiteral("3D mode"), this);
    TBXItem3DModeSwitch->setCheckable(true);
    if (auto* menu = TBXItem3DMode->menu()) {
        const QList<QAction*> items = menu->actions();
        menu->insertAction(items.isEmpty() ? nullptr : items.front(), TBXItem3DModeSwitch);
    }
    ConnectLoadingControls();
}

void TFormTWPicking::ConnectLoadingControls() {
    connect(TBXItemLoadImage, &QAction::triggered, this, [this] { TBXItemLoadImageClick(); });
    connect(TBXItemLoadStudy, &QAction::triggered, this, [this] { TBXItemLoadStudyClick(); });
    connect(TBXItemSaveStudy, &QAction::triggered, this, [this] { TBXItemSaveStudyClick(); });
    auto* paste = new QShortcut(QKeySequence::Paste, this);
    connect(paste, &QShortcut::activated, this, [this] { LoadImageOrAddLayer(nullptr, true, {}); });
    // The sail IDs follow the category: refilled each time the list opens.
    ComboBoxSailID->installEventFilter(new OpeningFilter(ComboBoxSailID, [this] { FillSailIDCombo(); }));
    connect(ButtonLoad3DSettings, &QPushButton::clicked, this, [this] { ButtonLoad3DSettingsClick(); });
    if (TBXItemLoad3DSettings != nullptr)
        connect(TBXItemLoad3DSettings, &QAction::triggered, this, [this] { ButtonLoad3DSettingsClick(); });
    connect(TBXItemShow3DSettingsFiles, &QAction::toggled, this,
            [this](bool on) { TBXAlignmentPanel3DSettingsFiles->setVisible(on); });
    connect(TBXItem3DModeSwitch, &QAction::triggered, this, [this](bool on) {
        TBXAlignmentPanel3DSettings->setVisible(on);
        TBXItemExport3DData->setVisible(on);
        TBXItemExportJSON->setVisible(on);
        RefreshDisplay(false);
        CheckFilesInImageFolder(f_imageFileName);
    });

    const auto refreshing = [this](auto change) {
        return [this, change](int index) {
            if (!f_interfaceConnected) return;
            change(index);
            RefreshDisplay(false);
        };
    };
    connect(ComboTack, qOverload<int>(&QComboBox::currentIndexChanged), this,
            refreshing([this](int index) { SetTack(index == 0); }));
    connect(ComboViewPoint, qOverload<int>(&QComboBox::currentIndexChanged), this,
            refreshing([this](int index) { SetViewPoint(index == 0); }));
    connect(ComboBoxCamera, qOverload<int>(&QComboBox::currentIndexChanged), this,
            refreshing([this](int index) { SetCamera(index); }));
    connect(ComboBoxProfilesMode, qOverload<int>(&QComboBox::currentIndexChanged), this,
            refreshing([this](int index) { f_TWVProject->f_Profiles3DMode = index; }));
    connect(ComboBoxSailCategory, qOverload<int>(&QComboBox::currentIndexChanged), this,
            refreshing([this](int) {
                f_TWVProject->f_SailCategory = ComboBoxSailCategory->currentText().toStdString();
            }));
    connect(ComboBoxSailID, qOverload<int>(&QComboBox::currentIndexChanged), this, refreshing([this](int) {
                f_TWVProject->f_SailID = ComboBoxSailID->currentText().toStdString();
            }));
    connect(TBXItemPolarSpline, &QAction::triggered, this, refreshing([this](int) { SetSplineMode(0); }));
    connect(TBXItemNaturalSpline, &QAction::triggered, this, refreshing([this](int) { SetSplineMode(1); }));
    connect(TBXItemRemoveTackMargin, &QAction::triggered, this,
            refreshing([this](int on) { SetRemoveTackMargin(on != 0); }));

    ValueListEditorParameters->setEditTriggers(QAbstractItemView::AllEditTriggers);
    connect(ValueListEditorParameters, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (!f_interfaceConnected || column != 1) return;
        std::vector<tv::ParameterRow> rows;
        for (int r = 0; r < ValueListEditorParameters->rowCount(); ++r) {
            const QTableWidgetItem* key = ValueListEditorParameters->item(r, 0);
            const QTableWidgetItem* value = ValueListEditorParameters->item(r, 1);
            rows.push_back({key ? key->text().toStdString() : std::string(),
                            value ? value->text().toStdString() : std::string()});
        }
        const tv::ParameterRow& edited = rows.at(static_cast<std::size_t>(row));
        const tv::StudyParameters parameters = tv::StudyParametersFromGrid(rows, edited.key, edited.value);
        f_TWVProject->f_GlobalParameters = parameters.names;
        f_TWVProject->f_GlobalParametersValues = parameters.values;
    });
}

bool TFormTWPicking::IsProfileMode3d() const {
    return TBXAlignmentPanel3DSettings != nullptr && !TBXAlignmentPanel3DSettings->isHidden() &&
           ComboBoxCamera->currentIndex() >= 0 && ComboBoxProfilesMode->currentIndex() >= 0;
}

// ---- data files ----

void TFormTWPicking::ButtonLoad3DSettingsClick() {
    std::string comment;
    Load3DSettingsAndDataFiles(comment);
    if (!comment.empty()) {
        f_TWVProject->f_Comments = tv::SplitCommentLines(comment);
        MemoComments->setPlainText(QString::fromStdString(comment));
    }
    FillParametersGrid();
    ApplySailStripeHeights();
    RefreshDisplay(false);
    CheckFilesInImageFolder(f_imageFileName);
}

void TFormTWPicking::ApplySailStripeHeights() {
    if (!IsProfileMode3d()) return;
    const std::vector<std::string> skipped = tv::ApplySelectedSailStripeHeights(
        *f_SailConfigLibrary, *f_TWPicking3DSettings, ComboBoxSailID->currentText().toStdString(),
        ComboBoxSailCategory->currentText().toStdString(), f_TWVProject->f_liste_profil);
    for (const std::string& id : skipped)
        ShowError("The height of stripe \"" + id +
                  "\" cannot be computed: the sail's margins leave no luff between its anchors.");
}

void TFormTWPicking::Load3DSettingsAndDataFiles(std::string& pv_comment) {
    pv_comment.clear();
    if (const std::optional<int> camera = tv::CameraFromPhotographName(f_imageFileName)) SetCamera(*camera);
    f_TWPicking3DSettings->f_MastRotationRad = 0.0f;
    const bool quiet = !reportMissingDataFiles_;
    const std::string boatFile = EditBoatFile->text().trimmed().toStdString();
    const std::string sailsFile = EditSailsFile->text().trimmed().toStdString();
    try {
        if (quiet && boatFile.empty()) {
            f_TWPicking3DSettings->Vider();
        } else {
            f_TWPicking3DSettings->LoadFromBoatFile(boatFile);
        }
    } catch (const std::exception& e) {
        ShowError(e.what());
    }

    const bool photograph = !f_imageFileName.empty() && std::filesystem::is_regular_file(f_imageFileName);
    tv::StudyParameters parameters{f_TWVProject->f_GlobalParameters, f_TWVProject->f_GlobalParametersValues};
    const tv::PhotographDataFiles files = tv::LoadPhotographDataFiles(
        photograph ? f_imageFileName : std::string(), f_listeGlobaleParameters, parameters);
    for (const std::string& message : files.messages) ShowError(message);
    f_TWPicking3DSettings->f_MastRotationRad = files.mastRotationRad;
    if (files.starboardTack) SetTack(*files.starboardTack);
    f_TWVProject->f_GlobalParameters = parameters.names;
    f_TWVProject->f_GlobalParametersValues = parameters.values;

    FillSailCategoryCombo();
    try {
        if (quiet && sailsFile.empty()) {
            f_SailConfigLibrary->vider();
        } else {
            f_SailConfigLibrary->LoadFromXMLFile(sailsFile);
        }
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
    FillSailIDCombo();
    pv_comment = files.comment;
    if (!pv_comment.empty()) MemoComments->setPlainText(QString::fromStdString(pv_comment));
}

// ---- setters ----

void TFormTWPicking::SetTack(bool p_starboard) {
    Disconnected hold(f_interfaceConnected);
    if (f_TWVProject) f_TWVProject->f_Tack = p_starboard ? 0 : 1;
    ComboTack->setCurrentIndex(p_starboard ? 0 : 1);
}

void TFormTWPicking::SetViewPoint(bool p_fromDeck) {
    Disconnected hold(f_interfaceConnected);
    if (f_TWVProject) f_TWVProject->f_ViewPointMode = p_fromDeck ? 0 : 1;
    ComboViewPoint->setCurrentIndex(p_fromDeck ? 0 : 1);
}

void TFormTWPicking::SetCamera(int p_index) {
    Disconnected hold(f_interfaceConnected);
    if (f_TWVProject) f_TWVProject->f_IdCam = p_index;
    ComboBoxCamera->setCurrentIndex(p_index);
}

void TFormTWPicking::SetSplineMode(int p_mode) {
    Disconnected hold(f_interfaceConnected);
    f_SplineMode = p_mode;
    if (p_mode == 0) TBXItemPolarSpline->setChecked(true);
    if (p_mode == 1) TBXItemNaturalSpline->setChecked(true);
    ApplySplineModeToProject();
}

void TFormTWPicking::ApplySplineModeToProject() {
    if (!f_TWVProject) return;
    for (t_outilMesureList* list : {&f_TWVProject->f_liste_outils, &f_TWVProject->f_liste_profil}) {
        for (std::int32_t i = 0; i < list->Count(); ++i) (*list)[i]->SetSplineMode(f_SplineMode);
    }
}

void TFormTWPicking::SetRemoveTackMargin(bool p_remove) {
    Disconnected hold(f_interfaceConnected);
    f_RemoveTackMarginForLuffSagCalculation = p_remove;
    TBXItemRemoveTackMargin->setChecked(p_remove);
}

tv::StudyColours TFormTWPicking::CurrentColours() const {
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

void TFormTWPicking::ApplyColorsToProject(t_TWVProject& p_project) const {
    tv::ApplyColorsToProject(CurrentColours(), p_project);
}

// ---- the study into the controls ----

void TFormTWPicking::ProjectToInterface(bool p_onlyComments) {
    Disconnected hold(f_interfaceConnected);
    t_TWVProject& study = *f_TWVProject;
    if (!p_onlyComments) {
        MergeProjectExportNames();
        MergeProjectParameters();
        SetTack(study.f_Tack == 0);
        SetViewPoint(study.f_ViewPointMode == 0);
        if (study.f_IdCam >= 0 && study.f_IdCam < ComboBoxCamera->count()) SetCamera(study.f_IdCam);
        if (study.f_Profiles3DMode >= 0 && study.f_Profiles3DMode < ComboBoxProfilesMode->count())
            ComboBoxProfilesMode->setCurrentIndex(study.f_Profiles3DMode);
        const double tiltDeg = static_cast<double>(study.f_Profiles3DModeDefaultTiltRd) * 180.0 / M_PI;
        EditProfilesModeDefaultTiltRd->setText(
            std::fabs(study.f_Profiles3DModeDefaultTiltRd) <= 1e-6f
                ? QString()
                : QString::fromStdString(formater_reel(tiltDeg, 2, true, 0, 0.0f, 0.0f, false, false)));
        ComboBoxSailCategory->setCurrentIndex(
            ComboBoxSailCategory->findText(QString::fromStdString(study.f_SailCategory)));
        FillSailIDCombo();
        ComboBoxSailID->setCurrentIndex(ComboBoxSailID->findText(QString::fromStdString(study.f_SailID)));
    }
    std::string comments;
    for (std::size_t i = 0; i < study.f_Comments.size(); ++i) {
        if (i > 0) comments += "\n";
        comments += study.f_Comments[i];
    }
    MemoComments->setPlainText(QString::fromStdString(comments));
    FillParametersGrid();
}

void TFormTWPicking::FillSailCategoryCombo() {
    const QSignalBlocker block(ComboBoxSailCategory);
    const QString noted = ComboBoxSailCategory->currentText();
    ComboBoxSailCategory->clear();
    for (const std::string& category : f_TWPicking3DSettings->f_listeSailCat)
        ComboBoxSailCategory->addItem(QString::fromStdString(category));
    ComboBoxSailCategory->setCurrentIndex(ComboBoxSailCategory->findText(noted));
}

void TFormTWPicking::FillSailIDCombo() {
    const QSignalBlocker block(ComboBoxSailID);
    const QString noted = ComboBoxSailID->currentText();
    const std::string category = LowerTrimmed(ComboBoxSailCategory->currentText().toStdString());
    ComboBoxSailID->clear();
    for (std::int32_t i = 0; i < f_SailConfigLibrary->Count(); ++i) {
        const t_SailConfigData& sail = (*f_SailConfigLibrary)[i];
        if (!category.empty() && LowerTrimmed(sail.f_SailCategory) != category) continue;
        ComboBoxSailID->addItem(QString::fromStdString(sail.f_Identificateur));
    }
    ComboBoxSailID->setCurrentIndex(ComboBoxSailID->findText(noted));
}

void TFormTWPicking::FillParametersGrid() {
    Disconnected hold(f_interfaceConnected);
    const tv::StudyParameters study{f_TWVProject->f_GlobalParameters, f_TWVProject->f_GlobalParametersValues};
    const std::vector<tv::ParameterRow> rows = tv::ParametersGridRows(f_listeGlobaleParameters, study);
    ValueListEditorParameters->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        auto* key = new QTableWidgetItem(QString::fromStdString(rows[static_cast<std::size_t>(r)].key));
        key->setFlags(key->flags() & ~Qt::ItemIsEditable);
        ValueListEditorParameters->setItem(r, 0, key);
        ValueListEditorParameters->setItem(
            r, 1, new QTableWidgetItem(QString::fromStdString(rows[static_cast<std::size_t>(r)].value)));
    }
}

// ---- export names and parameters ----

void TFormTWPicking::CollectExportNames() {
    tv::MergeExportNames(*f_TWVProject, f_listeGlobaleNomsExport, false);
}

void TFormTWPicking::MergeProjectExportNames() {
    tv::MergeExportNames(*f_TWVProject, f_listeGlobaleNomsExport, true);
}

void TFormTWPicking::MergeProjectParameters() {
    if (!tv::MergeParameterNames(*f_TWVProject, f_listeGlobaleParameters)) return;
    // A file that could not be read is not replaced by a list that lacks its names.
    if (!f_globalParametersReadError.empty()) return;
    const auto& documents = services_.software->f_configuration.environment().documentsFolder;
    try {
        tv::SaveGlobalParameters(documents ? documents() : dossier_special(tv::kFolderDocuments),
                                 f_applicationFolder, f_listeGlobaleParameters);
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
}
