// The main window's frame: creation, configuration, settings, placement,
// the view of the working picture, close and destruction.

#include "picking/qt/main_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "config/quendal_registry_ini_file.h"
#include "config/tervane_software.h"
#include "foundation/liste_vect2.h"
#include "foundation/special_folders.h"
#include "picking/find_stripe.h"
#include "picking/global_parameters.h"
#include "picking/prompter.h"
#include "picking/qt/built_in_pictures.h"
#include "picking/qt/desktop_services.h"
#include "picking/qt/main_window_widgets.h"
#include "picking/qt/measurements_list.h"
#include "picking/qt/picking_exports.h"
#include "picking/qt/window_placement_qt.h"
#include "picking/version_check.h"
#include "platform/picture_reader.h"
#include "platform/registry_hive.h"
#include "view/qt/graphic_editor_widget.h"

namespace {

QAction* AddCheck(QMenu* menu, const QString& text, bool checked = false) {
    QAction* a = menu->addAction(text);
    a->setCheckable(true);
    a->setChecked(checked);
    return a;
}

// A toolbar button that opens a menu: the toolbar's submenus.
QAction* AddSubmenu(QToolBar* bar, QMenu* menu) {
    QAction* a = menu->menuAction();
    bar->addAction(a);
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a))) {
        button->setPopupMode(QToolButton::InstantPopup);
    }
    return a;
}

// Calls back once, when the watched widget is first shown.
class FirstShowFilter : public QObject {
public:
    FirstShowFilter(QObject* p_parent, std::function<void()> p_shown)
        : QObject(p_parent), shown_(std::move(p_shown)) {}

protected:
    bool eventFilter(QObject* p_watched, QEvent* p_event) override {
        if (p_event->type() == QEvent::Show && shown_) {
            std::function<void()> shown = std::move(shown_);
            shown_ = nullptr;
            shown();
        }
        return QObject::eventFilter(p_watched, p_event);
    }

private:
    std::function<void()> shown_;
};

// Calls back when the watched widget's layout is to be done again (its
// controls changed).
class LayoutFilter : public QObject {
public:
    LayoutFilter(QObject* p_parent, std::function<void()> p_changed)
        : QObject(p_parent), changed_(std::move(p_changed)) {}

protected:
    bool eventFilter(QObject* p_watched, QEvent* p_event) override {
        if (p_event->type() == QEvent::LayoutRequest) changed_();
        return QObject::eventFilter(p_watched, p_event);
    }

private:
    std::function<void()> changed_;
};

// Splitter sizes mean something only once the splitter has been laid out.
bool LaidOut(const QSplitter* splitter) {
    if (!splitter->isVisible()) return false;
    const QList<int> sizes = splitter->sizes();
    return std::any_of(sizes.begin(), sizes.end(), [](int s) { return s > 0; });
}

}  // namespace

TFormTWPicking::TFormTWPicking(tv::WindowServices services) : QMainWindow(nullptr), services_(services) {
    setWindowTitle(QString::fromStdString(f_Caption));
    setGeometry(tv::PlacementFromSlot(*services_.software, "confFormTWPicking", QRect(300, 100, 1100, 720)));
    f_interfaceConnected = false;
    CreateActions();
    CreatePanels();
    CreateLoadingControls();
    CreatePanel3DControls();
    Exports = new TPickingExports(*this, services_);
    picking_ = std::make_unique<tv::PickingInteraction>(
        *this, *services_.prompter, services_.desktop,
        services_.software->f_configuration.f_config.Misc.InvertMouseWheelZoom);
    // The settings go to the controls and the picking machine built above.
    LoadRegistrySettings(RegistryKey());
    f_interfaceConnected = true;
    GraphicEditor32Picture->Model().minXminY = {0.0f, 0.0f};
    GraphicEditor32Picture->Model().maxXmaxY = {300.0f, 300.0f};
    TBXItemExportJPEG->setVisible(true);
    setAcceptDrops(true);
    // Context menu commands whose windows live beside the picking.
    picking_->OnRefLength = [this] {
        if (picking_->Controller().SelectedTool() == nullptr) return;
        TBXItemToolRefLengthClick(picking_->Controller().PermanentSelection().GraphicElement.Tag2);
    };
    picking_->OnExportCurveToDXF = [this] { Exports->TBXItemExportCurveToDXFClick(); };
    // A right click on an element's row opens the menu of that element,
    // which the list has selected.
    MeasurementsList->OnElementContextMenu = [this](const tv::MeasurementRow&, QPoint p_globalPos) {
        const QPoint at = MeasurementsList->mapFromGlobal(p_globalPos);
        picking_->PopupContextMenu(MeasurementsList, at.x(), at.y());
    };
    MeasurementsList->OnElementSelected = [this](const tv::MeasurementRow& p_row) {
        if (p_row.elementIndex >= 0) picking_->SelectElement(p_row.elementIsProfile, p_row.elementIndex);
    };
    // What Delete and the profile commands act on: the selected profile,
    // else the selected measurer tool.
    MeasurementsList->SelectedElement = [this]() -> const t_outilMesure* {
        if (picking_ == nullptr) return nullptr;
        const tv::PickController& pick = picking_->Controller();
        if (const t_outilMesure* profile = pick.SelectedProfile()) return profile;
        return pick.SelectedTool();
    };

    StatusBarPanel1 = new tv::ElidedLabel(this);
    StatusBarPanel1->setObjectName(QStringLiteral("StatusBarPanel1"));
    QPalette warning = StatusBarPanel1->palette();
    warning.setColor(QPalette::WindowText, QColor(0xA0, 0x00, 0x00));
    StatusBarPanel1->setPalette(warning);
    StatusBarPanel1->hide();
    // The picking hint keeps the width of its text, the report the rest.
    statusBar()->addWidget(StatusBarPanel1, 10);

    focusKeeper_ = new tv::FocusKeeper(this, GraphicEditor32Picture);
    qApp->installEventFilter(focusKeeper_);
    // Tab leaves the comments and the parameters grid as any other control.
    MemoComments->setTabChangesFocus(true);
    ValueListEditorParameters->setTabKeyNavigation(false);
    parametersCells_ = new tv::FormCellDelegate(ValueListEditorParameters);
    ValueListEditorParameters->setItemDelegate(parametersCells_);
    SetTabOrder();
    tv::KeepArrowKeysOnButtons(panelSplitter_);
}

void TFormTWPicking::SetTabOrder() {
    // A round: the picture, then the side panel from the top down, each row
    // from the left, then the picture again. Tab from the picture goes to
    // "View point", and from the last control of the panel to the picture,
    // where an arrow key changes nothing: no Tab lands from a control being
    // edited straight on a box whose arrow keys change the study.
    const std::vector<QWidget*> order = {GraphicEditor32Picture,
                                         ComboViewPoint,
                                         ComboTack,
                                         EditBoatFile,
                                         BitBtnSelectBoatFile,
                                         BitBtnEditBoatFile,
                                         EditSailsFile,
                                         BitBtnSelectSailsFile,
                                         BitBtnEditSailsFile,
                                         EditCSVFile,
                                         BitBtnEditCSVFile,
                                         ButtonLoad3DSettings,
                                         ComboBoxCamera,
                                         ComboBoxProfilesMode,
                                         ButtonSelectCalibrationPoints,
                                         ComboBoxSailCategory,
                                         ComboBoxSailID,
                                         EditProfilesModeDefaultTiltRd,
                                         CheckBoxAutoTilt,
                                         findChild<QSlider*>(QStringLiteral("TrackBarPictureTransparency")),
                                         MeasurementsList,
                                         MeasurementsList->ComboBoxExportAs,
                                         MemoComments,
                                         SpeedButtonEditParameters,
                                         ValueListEditorParameters};
    // Qt's focus chain in the same order, for what else follows it.
    QWidget* previous = nullptr;
    for (QWidget* control : order) {
        if (control == nullptr) continue;
        if (previous != nullptr) setTabOrder(previous, control);
        previous = control;
    }
    tabWalk_ = tv::TabWalk(order);
}

bool TFormTWPicking::focusNextPrevChild(bool next) {
    // Tab, Shift+Tab and the controls that hand the keyboard on go round
    // the walk. Qt's own chain goes on from the panel's last control to
    // whatever else the window holds, such as a docked tool window.
    if (QWidget* to = tabWalk_.Next(focusWidget(), next)) {
        to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        // The parameters grid opens its first value for typing (its last
        // one from Shift+Tab), and Tab goes on through its values.
        if (to == ValueListEditorParameters) parametersCells_->OpenEdgeValue(next);
        return true;
    }
    return QMainWindow::focusNextPrevChild(next);
}

TFormTWPicking::~TFormTWPicking() {
    qApp->removeEventFilter(focusKeeper_);
    setAcceptDrops(false);
    tv::StorePlacement(*services_.software, "confFormTWPicking", *this);
    SaveRegistrySettings(RegistryKey());
}

std::string TFormTWPicking::RegistryKey() const {
    return tv::kTWPickingSettingsKey;
}

void TFormTWPicking::LoadRegistrySettings(const std::string& p_key) {
    t_QuendalRegistryIniFile store(p_key,
                                   services_.registry ? services_.registry : tv::RegistryHive::CurrentUser());
    ApplySettings(tv::LoadTWPickingSettings(store, p_key));
}

void TFormTWPicking::SaveRegistrySettings(const std::string& p_key) const {
    t_QuendalRegistryIniFile store(p_key,
                                   services_.registry ? services_.registry : tv::RegistryHive::CurrentUser());
    tv::SaveTWPickingSettings(store, p_key, CurrentSettings());
}

void TFormTWPicking::CreateActions() {
    ToolbarMain = addToolBar(QStringLiteral("Main"));
    ToolbarMain->setObjectName(QStringLiteral("ToolbarMain"));
    ToolbarMain->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolbarMain->setMovable(false);
    TBXItemLoadImage = ToolbarMain->addAction(QStringLiteral("Load image"));
    TBXItemLoadStudy = ToolbarMain->addAction(QStringLiteral("Load"));
    TBXItemSaveStudy = ToolbarMain->addAction(QStringLiteral("Save"));
    ToolbarMain->addSeparator();
    auto* pickGroup = new QActionGroup(this);
    TBXItemSelect = ToolbarMain->addAction(QStringLiteral("Select"));
    TBXItemSelect->setCheckable(true);
    TBXItemSelect->setVisible(false);
    TBXItemNewProfile = ToolbarMain->addAction(QStringLiteral("New profile"));
    TBXItemNewProfile->setCheckable(true);
    TBXItemNewProfile->setToolTip(QStringLiteral("Digitize a new profile"));
    pickGroup->addAction(TBXItemSelect);
    pickGroup->addAction(TBXItemNewProfile);
    pickGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    ToolbarMain->addSeparator();

    auto* setup = new QMenu(QStringLiteral("Setup"), this);
    TBXItemAutoscaleOnMouseRelease = AddCheck(setup, QStringLiteral("Autoscale on Mouse-Release"));
    TBXItemSwapResults = AddCheck(setup, QStringLiteral("Swap results : invert tack"));
    TBXItemUpdateTwist = AddCheck(setup, QStringLiteral("Update twist"));
    TBXItemUpdateMould = setup->addAction(QStringLiteral("Update mould"));
    TBXItemImportDXFInTervane = AddCheck(setup, QStringLiteral("Import DXF in Tervane"));
    setup->addSeparator();
    auto* splineGroup = new QActionGroup(this);
    TBXItemPolarSpline = AddCheck(setup, QStringLiteral("Polar spline"), true);
    TBXItemNaturalSpline = AddCheck(setup, QStringLiteral("Natural spline"));
    splineGroup->addAction(TBXItemPolarSpline);
    splineGroup->addAction(TBXItemNaturalSpline);
    setup->addSeparator();
    QMenu* colors = setup->addMenu(QStringLiteral("Colors"));
    const char* colorNames[6] = {"Measurer",
                                 "Profile",
                                 "Profile with error",
                                 "Selected profile",
                                 "Selected profile with error",
                                 "Unassigned profile"};
    for (int i = 0; i < 6; ++i) TBXColorItems[i] = colors->addAction(QString::fromUtf8(colorNames[i]));
    AddCheck(colors, QStringLiteral("Label background transparent"), true);
    setup->addAction(QStringLiteral("Set point size..."));
    setup->addAction(QStringLiteral("Set stripe width..."));
    setup->addAction(QStringLiteral("Edit parameters list"));
    setup->addSeparator();
    setup->addAction(QStringLiteral("Help"));
    TBXItemSetup = AddSubmenu(ToolbarMain, setup);

    auto* mode3d = new QMenu(QStringLiteral("3D mode"), this);
    AddCheck(mode3d, QStringLiteral("Show calibration marks"), true);
    mode3d->addAction(QStringLiteral("Export 3D rebuild elements (debug)"));
    TBXItemRemoveTackMargin =
        AddCheck(mode3d, QStringLiteral("Remove tack margin for luff sag calculation"), true);
    TBXItemRemoveTackMargin->setVisible(false);
    mode3d->addAction(QStringLiteral("Load 3D settings and data files"));
    TBXItemShow3DSettingsFiles = AddCheck(mode3d, QStringLiteral("Show 3D settings and data files"), true);
    mode3d->addAction(QStringLiteral("Show vertical evolution"));
    // A split item: a click on it switches the mode (ticked while on), its
    // arrow opens the list.
    TBXItem3DMode = new QAction(QStringLiteral("3D mode"), this);
    TBXItem3DMode->setCheckable(true);
    TBXItem3DMode->setMenu(mode3d);
    ToolbarMain->addAction(TBXItem3DMode);
    if (auto* button = qobject_cast<QToolButton*>(ToolbarMain->widgetForAction(TBXItem3DMode)))
        button->setPopupMode(QToolButton::MenuButtonPopup);

    TBXItemExport3DData = ToolbarMain->addAction(QStringLiteral("DXF"));
    TBXItemExportJSON = ToolbarMain->addAction(QStringLiteral("JSON"));
    TBXItemExcelOneSail = ToolbarMain->addAction(QStringLiteral("Excel export"));
    TBXItemExportJPEG = ToolbarMain->addAction(QStringLiteral("Export jpeg (admin)"));
    TBXItemWeb = ToolbarMain->addAction(QStringLiteral("Web"));
    TBXItemWeb->setVisible(false);
    TBXItemNewVersionAvailable = ToolbarMain->addAction(QStringLiteral("New version available..."));
    TBXItemNewVersionAvailable->setVisible(false);

    ToolbarAbout = addToolBar(QStringLiteral("About"));
    ToolbarAbout->setObjectName(QStringLiteral("ToolbarAbout"));
    ToolbarAbout->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolbarAbout->setMovable(false);
    TBXItemAbout = ToolbarAbout->addAction(QStringLiteral("About"));

    addToolBarBreak();
    ToolbarNewProfile = addToolBar(QStringLiteral("New profile"));
    ToolbarNewProfile->setObjectName(QStringLiteral("ToolbarNewProfile"));
    ToolbarNewProfile->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolbarNewProfile->setMovable(false);
    auto* pointGroup = new QActionGroup(this);
    pointGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    TBXItemPickPoint1 = ToolbarNewProfile->addAction(QStringLiteral("Pick start"));
    TBXItemPickPoint1->setToolTip(
        QStringLiteral("Pick the starting point of the stripe/profile (Usually on the luff)"));
    TBXItemPickPoint2 = ToolbarNewProfile->addAction(QStringLiteral("Pick mid"));
    TBXItemPickPoint2->setToolTip(QStringLiteral("Pick an intermediate point on the stripe/profile"));
    TBXItemPickPoint3 = ToolbarNewProfile->addAction(QStringLiteral("Pick end"));
    TBXItemPickPoint3->setToolTip(
        QStringLiteral("Pick the ending point of the stripe/profile (Usually on the leech)"));
    for (QAction* a : {TBXItemPickPoint1, TBXItemPickPoint2, TBXItemPickPoint3}) {
        a->setCheckable(true);
        pointGroup->addAction(a);
    }
    auto* order = new QMenu(QStringLiteral("Stripes order (in the image)"), this);
    auto* orderGroup = new QActionGroup(this);
    TBXItemWhiteAboveBlackUnder = AddCheck(order, QStringLiteral("White above, black under"), true);
    TBXItemBlackAboveWhiteUnder = AddCheck(order, QStringLiteral("Black above, white under"));
    orderGroup->addAction(TBXItemWhiteAboveBlackUnder);
    orderGroup->addAction(TBXItemBlackAboveWhiteUnder);
    TBXSubmenuStripesOrder = AddSubmenu(ToolbarNewProfile, order);
    // The only button of the text-only toolbars with a picture: the order
    // chosen is seen without opening the menu. Shown at its own size, the
    // picture keeps the button as high as the toolbar's texts, so the
    // photograph's room stays as it was.
    ToolbarNewProfile->setIconSize(tv::DrawStripeOrderPicture(StripeOrderIconIndex(true)).size());
    if (auto* button = qobject_cast<QToolButton*>(ToolbarNewProfile->widgetForAction(TBXSubmenuStripesOrder)))
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (QAction* item : {TBXItemWhiteAboveBlackUnder, TBXItemBlackAboveWhiteUnder})
        QObject::connect(item, &QAction::triggered, this, [this] { UpdateStripeOrderIcon(); });
    UpdateStripeOrderIcon();
    ToolbarNewProfile->addAction(QStringLiteral("Find stripe"));
    ToolbarNewProfile->addAction(QStringLiteral("Cancel"));
    ToolbarNewProfile->setVisible(false);

    QObject::connect(TBXItemWeb, &QAction::triggered, this, [this] { TBXItemWebClick(); });
    QObject::connect(TBXItemNewVersionAvailable, &QAction::triggered, this, [this] {
        if (OnNewVersionClick) OnNewVersionClick();
    });
    QObject::connect(TBXItemAbout, &QAction::triggered, this, [this] {
        if (OnShowAboutAsked) OnShowAboutAsked();
    });
}

void TFormTWPicking::CreatePanels() {
    mainSplitter_ = new QSplitter(Qt::Horizontal, this);
    GraphicEditor32Picture = new TGraphicEditor32(mainSplitter_);
    GraphicEditor32Picture->setObjectName(QStringLiteral("GraphicEditor32Picture"));
    // The photograph is shown plain: no grid, axes or frame of the view.
    GraphicEditor32Picture->Model().SetCouleurFond(0xFF404040u);
    GraphicEditor32Picture->Model().SetRepereRelatif(false);
    GraphicEditor32Picture->Model().SetMarge(0);
    GraphicEditor32Picture->Model().SetDessinerLaGrille(false);
    GraphicEditor32Picture->Model().SetDessinerLesAxes(false);
    GraphicEditor32Picture->Model().SetDessinerUnCadre(false);
    // A measured photograph is never stretched: equal scales on both axes
    // whatever the view's size, through zoom and pan.
    GraphicEditor32Picture->Model().SetOrthonorme(true);

    panelSplitter_ = new QSplitter(Qt::Vertical, mainSplitter_);
    auto* tools = new QWidget(panelSplitter_);
    tools->setObjectName(QStringLiteral("TBXAlignmentPanelTools"));
    auto* form = new QFormLayout(tools);
    ComboViewPoint = new QComboBox(tools);
    ComboViewPoint->addItems({QStringLiteral("From deck"), QStringLiteral("From top")});
    ComboTack = new QComboBox(tools);
    ComboTack->addItems({QStringLiteral("Starboard tack"), QStringLiteral("Port tack")});
    form->addRow(QStringLiteral("View point"), ComboViewPoint);
    form->addRow(QStringLiteral("Tack"), ComboTack);
    // The 3D panel (hidden until the 3D mode): the data files panel above
    // the configuration panel that the loading controls fill.
    TBXAlignmentPanel3DSettings = new QWidget(tools);
    TBXAlignmentPanel3DSettings->setObjectName(QStringLiteral("TBXAlignmentPanel3DSettings"));
    auto* panel3d = new QVBoxLayout(TBXAlignmentPanel3DSettings);
    panel3d->setContentsMargins(0, 0, 0, 0);
    panel3d->setSpacing(10);
    TBXAlignmentPanel3DSettingsFiles = new QWidget(TBXAlignmentPanel3DSettings);
    TBXAlignmentPanel3DSettingsFiles->setObjectName(QStringLiteral("TBXAlignmentPanel3DSettingsFiles"));
    auto* files = new QFormLayout(TBXAlignmentPanel3DSettingsFiles);
    files->setContentsMargins(0, 0, 0, 0);
    EditBoatFile = new QLineEdit(TBXAlignmentPanel3DSettingsFiles);
    EditSailsFile = new QLineEdit(TBXAlignmentPanel3DSettingsFiles);
    EditCSVFile = new QLineEdit(TBXAlignmentPanel3DSettingsFiles);
    files->addRow(QStringLiteral("Boat file"), EditBoatFile);
    files->addRow(QStringLiteral("Sails file"), EditSailsFile);
    files->addRow(QStringLiteral("CSV file"), EditCSVFile);
    panel3d->addWidget(TBXAlignmentPanel3DSettingsFiles);
    form->addRow(TBXAlignmentPanel3DSettings);
    TBXAlignmentPanel3DSettings->hide();

    ListViewProperties = new QTreeWidget(panelSplitter_);
    ListViewProperties->setObjectName(QStringLiteral("ListViewProperties"));
    ListViewProperties->setHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Value"), QStringLiteral("Unit"), QStringLiteral("Tool")});
    ListViewProperties->setRootIsDecorated(false);

    commentsSplitter_ = new QSplitter(Qt::Vertical, panelSplitter_);
    commentsSplitter_->setObjectName(QStringLiteral("TBXAlignmentPanelCommentsAndParameters"));
    MemoComments = new QPlainTextEdit(commentsSplitter_);
    MemoComments->setObjectName(QStringLiteral("MemoComments"));
    // "Parameters" with the list editor's button beside it, the grid below.
    auto* parameters = new QWidget(commentsSplitter_);
    parameters->setObjectName(QStringLiteral("PanelParameters"));
    auto* parametersLayout = new QVBoxLayout(parameters);
    parametersLayout->setContentsMargins(0, 0, 0, 0);
    parametersLayout->setSpacing(2);
    auto* parametersTitle = new QHBoxLayout;
    LabelParameters = new QLabel(QStringLiteral("Parameters"), parameters);
    LabelParameters->setObjectName(QStringLiteral("LabelParameters"));
    SpeedButtonEditParameters = new QToolButton(parameters);
    SpeedButtonEditParameters->setObjectName(QStringLiteral("SpeedButtonEditParameters"));
    SpeedButtonEditParameters->setText(QStringLiteral("..."));
    SpeedButtonEditParameters->setToolTip(QStringLiteral("Edit parameters list"));
    parametersTitle->addWidget(LabelParameters);
    parametersTitle->addWidget(SpeedButtonEditParameters);
    parametersTitle->addStretch();
    parametersLayout->addLayout(parametersTitle);
    ValueListEditorParameters = new QTableWidget(0, 2, parameters);
    parametersLayout->addWidget(ValueListEditorParameters, 1);
    ValueListEditorParameters->setHorizontalHeaderLabels(
        {QStringLiteral("Parameter"), QStringLiteral("Value")});
    ValueListEditorParameters->verticalHeader()->setVisible(false);
    // However small the window, the measurements list above keeps its rows
    // in sight: the comments and the parameters give up room down to two
    // lines and one row.
    MemoComments->setMinimumHeight(2 * MemoComments->fontMetrics().lineSpacing() +
                                   2 * MemoComments->frameWidth() +
                                   static_cast<int>(2 * MemoComments->document()->documentMargin()));
    ValueListEditorParameters->setMinimumHeight(
        ValueListEditorParameters->horizontalHeader()->sizeHint().height() +
        ValueListEditorParameters->verticalHeader()->defaultSectionSize() +
        2 * ValueListEditorParameters->frameWidth());
    setCentralWidget(mainSplitter_);
    // However narrow the window, the photograph keeps room beside the whole
    // side panel: neither gives way to the other, and the window's least
    // width is their least widths together.
    GraphicEditor32Picture->setMinimumWidth(240);
    mainSplitter_->setChildrenCollapsible(false);
    mainSplitter_->setStretchFactor(0, 1);
    mainSplitter_->setStretchFactor(1, 0);
    // The measurements list takes what the window gains; the tools panel
    // above it keeps the height of its controls.
    panelSplitter_->setStretchFactor(0, 0);
    panelSplitter_->setStretchFactor(1, 1);
    panelSplitter_->setStretchFactor(2, 0);
    // Once the tools panel or the splitter has been laid out again (its
    // controls, or the list's visibility, changed), the room is shared anew.
    const auto fitLater = [this] { QTimer::singleShot(0, this, [this] { FitToolsPanel(); }); };
    tools->installEventFilter(new LayoutFilter(tools, fitLater));
    panelSplitter_->installEventFilter(new LayoutFilter(panelSplitter_, fitLater));
    commentsSplitter_->setStretchFactor(0, 0);
    commentsSplitter_->setStretchFactor(1, 1);

    TBXToolWindowVerticalEvolution = new QDockWidget(QStringLiteral("Vertical evolution"), this);
    TBXToolWindowVerticalEvolution->setObjectName(QStringLiteral("TBXToolWindowVerticalEvolution"));
    auto* evolution = new QWidget(TBXToolWindowVerticalEvolution);
    auto* evolutionLayout = new QVBoxLayout(evolution);
    TrackBarScaleTilt = new QSlider(Qt::Horizontal, evolution);
    TrackBarScaleTilt->setRange(-1000, 1000);
    TrackBarScaleTilt->setToolTip(QStringLiteral("Tilt curve scale"));
    evolutionLayout->addWidget(TrackBarScaleTilt);
    TBXToolWindowVerticalEvolution->setWidget(evolution);
    auto* evolutionMenu = new QMenu(this);
    TBXItemRealignLuffCurves = AddCheck(evolutionMenu, QStringLiteral("Realign luff curves"));
    TBXToolWindowVerticalEvolution->addAction(TBXItemRealignLuffCurves);
    addDockWidget(Qt::RightDockWidgetArea, TBXToolWindowVerticalEvolution);
    // Hidden first: a dock made floating while not hidden is shown at once
    // as a window of its own (created on the display, then taken down).
    TBXToolWindowVerticalEvolution->hide();
    TBXToolWindowVerticalEvolution->setFloating(true);
    // A hidden floating window placed now would be laid out again by Qt
    // before it is ever shown: it takes its stored placement when first
    // shown.
    TBXToolWindowVerticalEvolution->installEventFilter(
        new FirstShowFilter(TBXToolWindowVerticalEvolution, [this] {
            evolutionShown_ = true;
            TBXToolWindowVerticalEvolution->setGeometry(evolutionPlacement_);
        }));
}

void TFormTWPicking::UpdateStripeOrderIcon() {
    TBXSubmenuStripesOrder->setIcon(QIcon(QPixmap::fromImage(
        tv::DrawStripeOrderPicture(StripeOrderIconIndex(TBXItemWhiteAboveBlackUnder->isChecked())))));
}

void TFormTWPicking::ApplySettings(const tv::TWPickingSettings& s) {
    loaded_ = s;
    TBXItemAutoscaleOnMouseRelease->setChecked(s.autoscaleOnMouseRelease);
    TBXItemSwapResults->setChecked(s.swapResultsFromStarboardToPort);
    TBXItemUpdateTwist->setChecked(s.updateTwist);
    Pick().SetPointSize(s.pointSize);
    Pick().SetStripeWidth(s.stripeWidth);
    ComboViewPoint->setCurrentIndex(s.deckView ? 0 : 1);
    ComboTack->setCurrentIndex(s.starboardTackPicture ? 0 : 1);
    TBXItemWhiteAboveBlackUnder->setChecked(s.whiteAboveBlackUnder);
    TBXItemBlackAboveWhiteUnder->setChecked(s.blackAboveWhiteUnder);
    UpdateStripeOrderIcon();
    for (int i = 0; i < 2; ++i)
        ValueListEditorParameters->horizontalHeader()->resizeSection(i, s.parametersColumnWidths[i]);
    for (int i = 0; i < 4 && i < ListViewProperties->columnCount(); ++i) {
        ListViewProperties->setColumnWidth(i, s.propertiesColumnWidths[i]);
    }
    EditBoatFile->setText(QString::fromStdString(s.boatFile));
    EditSailsFile->setText(QString::fromStdString(s.sailsFile));
    doc_.f_SplineMode = s.splineMode;
    (s.splineMode == 1 ? TBXItemNaturalSpline : TBXItemPolarSpline)->setChecked(true);
    f_RemoveTackMarginForLuffSagCalculation = s.removeTackMarginForLuffSagCalculation;
    TBXItemRemoveTackMargin->setChecked(s.removeTackMarginForLuffSagCalculation);
    TBXItemImportDXFInTervane->setChecked(s.importDXFInTervane);
    const int colors[6] = {s.colorTool,
                           s.colorProfile,
                           s.colorProfileWithError,
                           s.colorSelectedProfile,
                           s.colorSelectedProfileWithError,
                           s.colorUnassignedProfile};
    for (int i = 0; i < 6; ++i) TBXColorItems[i]->setData(colors[i]);

    // The tool window floats where it was, kept on the main window's monitor.
    tv::TWPickingSettings placed = s;
    const QScreen* screen = QGuiApplication::screenAt(geometry().center());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QRect a = screen->availableGeometry();
        tv::KeepToolWindowOnScreen(
            placed, tv::WorkArea{a.left(), a.top(), a.left() + a.width(), a.top() + a.height()});
    }
    evolutionPlacement_ = QRect(placed.verticalEvolutionLeft, placed.verticalEvolutionTop,
                                placed.verticalEvolutionWidth, placed.verticalEvolutionHeight);
    TBXItemRealignLuffCurves->setChecked(s.realignLuffCurves);
    TrackBarScaleTilt->setValue(s.scaleTilt);
}

tv::TWPickingSettings TFormTWPicking::CurrentSettings() const {
    tv::TWPickingSettings s = loaded_;
    s.autoscaleOnMouseRelease = TBXItemAutoscaleOnMouseRelease->isChecked();
    s.swapResultsFromStarboardToPort = TBXItemSwapResults->isChecked();
    s.updateTwist = TBXItemUpdateTwist->isChecked();
    s.pointSize = Pick().PointSize();
    s.stripeWidth = Pick().StripeWidth();
    s.deckView = ComboViewPoint->currentIndex() == 0;
    s.starboardTackPicture = ComboTack->currentIndex() == 0;
    s.whiteAboveBlackUnder = TBXItemWhiteAboveBlackUnder->isChecked();
    s.blackAboveWhiteUnder = TBXItemBlackAboveWhiteUnder->isChecked();
    if (panelSizesApplied_ && LaidOut(mainSplitter_)) s.panelToolsWidth = mainSplitter_->sizes().value(1);
    if (panelSizesApplied_ && LaidOut(panelSplitter_))
        s.commentsAndParametersHeight = panelSplitter_->sizes().value(2);
    if (panelSizesApplied_ && LaidOut(commentsSplitter_))
        s.commentsHeight = commentsSplitter_->sizes().value(0);
    for (int i = 0; i < 2; ++i)
        s.parametersColumnWidths[i] = ValueListEditorParameters->horizontalHeader()->sectionSize(i);
    for (int i = 0; i < 4 && i < ListViewProperties->columnCount(); ++i) {
        s.propertiesColumnWidths[i] = ListViewProperties->columnWidth(i);
    }
    s.boatFile = EditBoatFile->text().toStdString();
    s.sailsFile = EditSailsFile->text().toStdString();
    s.splineMode = doc_.f_SplineMode;
    s.removeTackMarginForLuffSagCalculation = f_RemoveTackMarginForLuffSagCalculation;
    s.importDXFInTervane = TBXItemImportDXFInTervane->isChecked();
    int* colors[6] = {&s.colorTool,
                      &s.colorProfile,
                      &s.colorProfileWithError,
                      &s.colorSelectedProfile,
                      &s.colorSelectedProfileWithError,
                      &s.colorUnassignedProfile};
    for (int i = 0; i < 6; ++i) *colors[i] = TBXColorItems[i]->data().toInt();
    // A tool window never shown keeps the placement read.
    if (evolutionShown_) {
        const QRect g = TBXToolWindowVerticalEvolution->geometry();
        s.verticalEvolutionTop = g.top();
        s.verticalEvolutionLeft = g.left();
        s.verticalEvolutionWidth = g.width();
        s.verticalEvolutionHeight = g.height();
    }
    s.realignLuffCurves = TBXItemRealignLuffCurves->isChecked();
    s.scaleTilt = TrackBarScaleTilt->value();
    return s;
}

void TFormTWPicking::ApplyPanelSizes() {
    // Splitter sizes apply to a laid-out splitter; the view and the upper
    // panels take what is left, so the stored sizes come back unchanged.
    const tv::TWPickingSettings& s = loaded_;
    const auto total = [](const QSplitter* splitter) {
        int sum = 0;
        for (int size : splitter->sizes()) sum += size;
        return sum;
    };
    const int across = total(mainSplitter_);
    mainSplitter_->setSizes({std::max(across - s.panelToolsWidth, 1), s.panelToolsWidth});
    const int down = total(panelSplitter_);
    const int rest = std::max(down - s.commentsAndParametersHeight, 2);
    const int tools = std::clamp(panelSplitter_->widget(0)->sizeHint().height(), 1, rest - 1);
    panelSplitter_->setSizes({tools, rest - tools, s.commentsAndParametersHeight});
    fittedToolsHeight_ = panelSplitter_->widget(0)->sizeHint().height();
    fittedListShown_ = !panelSplitter_->widget(1)->isHidden();
    commentsSplitter_->setSizes(
        {s.commentsHeight, std::max(s.commentsAndParametersHeight - s.commentsHeight, 1)});
    panelSizesApplied_ = true;
}

void TFormTWPicking::FitToolsPanel() {
    if (!panelSizesApplied_ || !LaidOut(panelSplitter_)) return;
    // Only a change of the tools panel's controls or of the list's
    // visibility shares the room anew: a division the user dragged stays.
    const int wanted = panelSplitter_->widget(0)->sizeHint().height();
    const bool listShown = !panelSplitter_->widget(1)->isHidden();
    if (wanted == fittedToolsHeight_ && listShown == fittedListShown_) return;
    fittedToolsHeight_ = wanted;
    fittedListShown_ = listShown;
    // A hidden measurements list leaves the room to the tools panel.
    if (!listShown) return;
    QList<int> sizes = panelSplitter_->sizes();
    const int room = sizes.value(0) + sizes.value(1);
    sizes[0] = std::clamp(wanted, 1, std::max(room - 1, 1));
    sizes[1] = room - sizes[0];
    panelSplitter_->setSizes(sizes);
}

void TFormTWPicking::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!panelSizesApplied_) ApplyPanelSizes();
    if (!event->spontaneous()) {
        f_ModeSortie = -1;
        doc_.f_TWVFileSaved = false;
        CollectExportNames();
    }
}

void TFormTWPicking::SetPickingMode(bool p_interfacedWithTervane, const std::string& p_applicationFolder,
                                    const std::string& p_caption, bool p_showSplashAndEditor,
                                    const std::string& p_WebAddress, int p_IconIndex, int p_FondIndex,
                                    int p_logoFondIndex, bool p_SaveTextFile, bool p_SaveCompressedFile,
                                    int p_PrivacyTag) {
    (void)p_IconIndex;  // the toolbar shows texts
    f_interfacedWithTervane = p_interfacedWithTervane;
    f_WebAddress = p_WebAddress;
    if (p_showSplashAndEditor) {
        if (OnShowSplashAsked) OnShowSplashAsked();
        if (!p_WebAddress.empty()) {
            TBXItemWeb->setVisible(true);
            TBXItemWeb->setText(QString::fromStdString(p_WebAddress));
        }
        SetBackgroundPicture(p_FondIndex);
        SetLogoPicture(p_logoFondIndex);
        ToolbarAbout->setVisible(true);
    } else {
        ToolbarAbout->setVisible(false);
    }
    TBXItemUpdateTwist->setVisible(p_interfacedWithTervane);
    TBXItemUpdateMould->setVisible(p_interfacedWithTervane);
    TBXItemSwapResults->setVisible(p_interfacedWithTervane);
    TBXItemSetup->setVisible(true);
    f_Caption = p_caption;
    setWindowTitle(QString::fromStdString(f_Caption));
    doc_.f_applicationFolder = p_applicationFolder;
    doc_.f_SaveTextFile = p_SaveTextFile;
    doc_.f_SaveCompressedFile = p_SaveCompressedFile;
    doc_.f_PrivacyTag = p_PrivacyTag;
    TBXItemExcelOneSail->setVisible(true);
    TBXItem3DMode->setVisible(true);
    TBXItemExport3DData->setVisible(false);
    TBXItemExportJSON->setVisible(false);
    TBXItemImportDXFInTervane->setVisible(p_interfacedWithTervane);
    if (!p_interfacedWithTervane) TBXItemImportDXFInTervane->setChecked(false);
    LoadGlobalParameters();
    FillParametersGrid();
}

void TFormTWPicking::LoadGlobalParameters() {
    doc_.f_listeGlobaleParameters.clear();
    doc_.globalParametersReadError.clear();
    doc_.globalParametersReadAsDeclared = true;
    const auto& documents = services_.software->f_configuration.environment().documentsFolder;
    try {
        tv::GlobalParametersRead read = tv::ReadGlobalParameters(
            documents ? documents() : dossier_special(tv::kFolderDocuments), doc_.f_applicationFolder);
        doc_.f_listeGlobaleParameters = std::move(read.names);
        doc_.globalParametersReadAsDeclared = read.readAsDeclared;
    } catch (const std::exception& e) {
        // An unreadable file is reported and left as it is, the list empty:
        // nothing writes it until the list is saved from the list editor.
        doc_.globalParametersReadError = e.what();
        tv::ShowMessage(
            *services_.prompter,
            doc_.globalParametersReadError +
                "\nThe file is left as it is until the list is saved from \"Edit parameters list\".");
    }
}

void TFormTWPicking::PostponeBackgroundPicture() {
    postponeBackground_ = true;
}

void TFormTWPicking::ShowPostponedBackground() {
    postponeBackground_ = false;
    const int index = std::exchange(postponedBackground_, -1);
    // A photograph replaces the window's empty picture only once it is read
    // whole; a failed load leaves it empty.
    if (index >= 0 && doc_.f_Bitmap->Empty()) SetBackgroundPicture(index);
}

void TFormTWPicking::SetBackgroundPicture(int index) {
    if (postponeBackground_) {
        postponedBackground_ = index;
        // A question asked while the photograph loads runs the message loop
        // and shows the window: the background is under it, as without a
        // photograph. Posted now, this comes before the window's first paint.
        QTimer::singleShot(0, this, [this] { ShowPostponedBackground(); });
        return;
    }
    tv::Bitmap32 picture = tv::DrawBuiltInPicture(index);
    if (picture.Empty()) return;
    doc_.f_Bitmap = std::make_shared<tv::Bitmap32>(std::move(picture));
    RefreshDisplay(true);
}

void TFormTWPicking::SetLogoPicture(int index) {
    tv::Bitmap32 picture = tv::DrawBuiltInPicture(index);
    if (picture.Empty()) {
        f_BitmapLogoFondOk = false;
        return;
    }
    f_BitmapLogoFond = std::make_shared<tv::Bitmap32>(std::move(picture));
    f_BitmapLogoFondOk = true;
    RefreshDisplay(true);
}

void TFormTWPicking::ShowNewVersionItem() {
    TBXItemNewVersionAvailable->setVisible(true);
}

void TFormTWPicking::TBXItemWebClick() {
    if (services_.desktop != nullptr) services_.desktop->OpenUrl(tv::WebItemAddress(f_WebAddress));
}

void TFormTWPicking::closeEvent(QCloseEvent* event) {
    // What the editors show is stored before the question, not dropped as
    // the keyboard leaves them.
    StoreShownEdits();
    const tv::HeldKeyboard held(this);
    if (MemoComments->isVisible()) MemoComments->setFocus();
    // The question closed unanswered, or the save the user chose failed
    // (told): the window stays open with the study, so that no measurement
    // is lost, and the keyboard goes back where the user left it: the
    // next key must not edit the comments.
    if (!AskToSaveStudy()) {
        held.GiveBack(GraphicEditor32Picture);
        event->ignore();
        return;
    }
    if (OnKillSplashAsked) OnKillSplashAsked();
    event->accept();
}
