#pragma once
// TFormTWPicking: the main window. It holds the picture view, the toolbars
// with their items, the right-hand panels (3D settings and data files,
// measurements, comments and parameters) and the "Vertical evolution" tool
// window; it keeps its own preferences in the registry tree and its
// placement in the configuration. The shell is reached only through the
// four events the program block connects.

#include <QMainWindow>
#include <QRect>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/liste_vect2.h"
#include "picking/bitmap_history.h"
#include "picking/boat_settings.h"
#include "picking/display_elements.h"
#include "picking/measurement_update.h"
#include "picking/photograph_loading.h"
#include "picking/photograph_workflow.h"
#include "picking/picking_document.h"
#include "picking/picking_window_settings.h"
#include "picking/qt/main_window_widgets.h"
#include "picking/qt/picking_interaction.h"
#include "picking/qt/window_services.h"
#include "picking/sags.h"
#include "picking/sails_file.h"
#include "picking/study_project.h"
#include "platform/bitmap32.h"
#include "view/graphic_element.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QPushButton;
class QComboBox;
class QDockWidget;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSlider;
class QSplitter;
class QTableWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class TGraphicEditor32;
class TMeasurementsList;
class TVerticalEvolutionChart;
class TPickingExports;

namespace tv::test {
struct MainWindowTestAccess;
}

class TFormTWPicking : public QMainWindow {
public:
    explicit TFormTWPicking(tv::WindowServices services);
    ~TFormTWPicking() override;

    // Configures the window once for the program that runs it.
    void SetPickingMode(bool p_interfacedWithTervane, const std::string& p_applicationFolder,
                        const std::string& p_caption, bool p_showSplashAndEditor,
                        const std::string& p_WebAddress, int p_IconIndex, int p_FondIndex,
                        int p_logoFondIndex, bool p_SaveTextFile, bool p_SaveCompressedFile,
                        int p_PrivacyTag);
    // For a start on a photograph: the background picture SetPickingMode
    // would draw is kept back until ShowPostponedBackground, or the first
    // pass of the message loop (a question asked while the photograph
    // loads), so that a photograph that takes its place costs no drawing.
    void PostponeBackgroundPicture();
    // Draws the postponed background unless a photograph has taken its
    // place; does nothing when none is postponed.
    void ShowPostponedBackground();
    // Loads a photograph; raises the picture error when it cannot be read
    // (the window then stays as it was).
    void LoadImage(const std::string& p_filename, bool p_LoadAssociatedTWV, bool p_fromClipboard);
    // Rebuilds the picture view from the working picture.
    void RefreshDisplay(bool p_autoscale);
    // Makes "New version available..." visible for the rest of the run.
    void ShowNewVersionItem();

    std::function<void()> OnNewVersionClick;
    std::function<void()> OnShowSplashAsked;
    std::function<void()> OnKillSplashAsked;
    std::function<void()> OnShowAboutAsked;

    // The settings as the controls hold them now.
    tv::TWPickingSettings CurrentSettings() const;

    // The photograph, the study, the data files and the global lists.
    tv::PickingDocument& Document() { return doc_; }
    // Outline of the picture, drawn as the view's frame.
    t_liste_vect2& f_cadre() { return displayOutlines_.frame; }

    // ---- Photograph and study commands, display refresh
    // (main_window_loading.cpp, main_window_study_controls.cpp); the
    // workflows are the model's (photograph_workflow.h) ----
    // The load command: from an item (the open dialog asks for the file when
    // p_fileName is empty), from the clipboard, or with a dropped file.
    void LoadImageOrAddLayer(QAction* p_item, bool p_fromClipboard, const std::string& p_fileName);
    // Dropped files: every picture that exists, in order; the others skipped.
    void DropFiles(const std::vector<std::string>& p_paths);
    void TBXItemLoadImageClick();
    void TBXItemLoadStudyClick();
    void TBXItemSaveStudyClick();
    // Asks to save a changed study before it is replaced or closed; false
    // when the save the user chose failed (the study must stay).
    bool AskToSaveStudy();
    // Stores in the study what an editor still open shows: the export name
    // typed in the measurements list (as Enter stores it) and the value
    // typed in the parameters grid. Before the study is saved, exported or
    // closed, so that what the user sees is what is written or asked about.
    void StoreShownEdits();
    // Marks the data file rows that do not name a file of the photograph's
    // folder; in 3D they are told.
    void CheckFilesInImageFolder(const std::string& p_photograph);
    // "Load files": the boat, sails and situation files of the rows.
    void ButtonLoad3DSettingsClick();
    void SetTack(bool p_starboard);
    void SetViewPoint(bool p_fromDeck);
    void SetCamera(int p_index);
    void SetSplineMode(int p_mode);
    void ApplySplineModeToProject();
    void SetRemoveTackMargin(bool p_remove);
    // Clicking a stripe order item: the submenu's image, 18 for "White
    // above, black under", else 17.
    void UpdateStripeOrderIcon();
    tv::StudyColours CurrentColours() const;
    void FillSailIDCombo();
    void FillParametersGrid();
    void CollectExportNames();
    bool IsProfileMode3d() const;
    t_TWVProject& Study() { return doc_.Study(); }
    t_TWVProject& PristineStudy() { return doc_.PristineStudy(); }
    // The picking machine: the pick mode and step, the selection, the
    // positioning points, the point size and the line thickness.
    tv::PickController& Pick() { return picking_->Controller(); }
    const tv::PickController& Pick() const { return picking_->Controller(); }
    // The picking: the pick machine, the context menu, the selection panels.
    tv::PickingInteraction& Picking() { return *picking_; }
    // What the last refresh measured: in 3D or not, and why not.
    const tv::MeasurementUpdateReport& MeasurementReport() const { return measurementReport_; }

    // Hooks of the panels built elsewhere, each panel adding its own: called
    // at the end of every refresh (selection panels, bitmap history
    // controls, vertical evolution) and when the load command ends picking
    // and clears the selection.
    std::vector<std::function<void()>> OnDisplayRefreshed;
    std::vector<std::function<void()>> OnEndPickingAsked;

    // ---- 3D panel buttons, calibration, measurements list, vertical
    // evolution (main_window_panel3d.cpp) ----
    void ButtonSelectCalibrationPointsClick();
    // "..." of the boat and sails rows, and the rows' edit buttons.
    void SelectDataFile(QLineEdit* p_edit, bool p_boat);
    void OpenDataFile(const QLineEdit* p_edit);
    void FillMeasurementsList();
    void DrawVerticalEvolution();
    // "Ref length" of a measurer tool of the study.
    void TBXItemToolRefLengthClick(int p_toolIndex);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The window's controls and its own state. Its parts (the exports, the
    // picking) reach them as the window's own code does; tests through
    // MainWindowTestAccess (picking/tests/main_window_access.h).
    friend struct tv::test::MainWindowTestAccess;
    friend class tv::PickingInteraction;

    TGraphicEditor32* GraphicEditor32Picture = nullptr;
    QToolBar* ToolbarMain = nullptr;
    QToolBar* ToolbarAbout = nullptr;
    QToolBar* ToolbarNewProfile = nullptr;
    QAction* TBXItemLoadImage = nullptr;
    QAction* TBXItemLoadStudy = nullptr;
    QAction* TBXItemSaveStudy = nullptr;
    QAction* TBXItemSelect = nullptr;
    QAction* TBXItemNewProfile = nullptr;
    QAction* TBXItemWeb = nullptr;
    QAction* TBXItemNewVersionAvailable = nullptr;
    QAction* TBXItemAbout = nullptr;
    QAction* TBXItemExcelOneSail = nullptr;
    QAction* TBXItemExportJPEG = nullptr;
    QAction* TBXItemExport3DData = nullptr;
    QAction* TBXItemExportJSON = nullptr;
    // "3D mode": switches the 3D panel; its arrow opens the 3D items.
    QAction* TBXItem3DMode = nullptr;
    QAction* TBXItemSetup = nullptr;
    QAction* TBXItemAutoscaleOnMouseRelease = nullptr;
    QAction* TBXItemSwapResults = nullptr;
    QAction* TBXItemUpdateTwist = nullptr;
    QAction* TBXItemUpdateMould = nullptr;
    QAction* TBXItemImportDXFInTervane = nullptr;
    QAction* TBXItemPolarSpline = nullptr;
    QAction* TBXItemNaturalSpline = nullptr;
    QAction* TBXItemRemoveTackMargin = nullptr;
    // "Stripes order (in the image)" and its two radio items.
    QAction* TBXSubmenuStripesOrder = nullptr;
    QAction* TBXItemWhiteAboveBlackUnder = nullptr;
    QAction* TBXItemBlackAboveWhiteUnder = nullptr;
    QAction* TBXItemRealignLuffCurves = nullptr;
    QAction* TBXItemPickPoint1 = nullptr;
    QAction* TBXItemPickPoint2 = nullptr;
    QAction* TBXItemPickPoint3 = nullptr;
    // The six colour items, in the order "Measurer", "Profile", "Profile
    // with error", "Selected profile", "Selected profile with error",
    // "Unassigned profile"; each holds its TColor in its data.
    QAction* TBXColorItems[6] = {};
    QComboBox* ComboViewPoint = nullptr;
    QComboBox* ComboTack = nullptr;
    QLineEdit* EditBoatFile = nullptr;
    QLineEdit* EditSailsFile = nullptr;
    QLineEdit* EditCSVFile = nullptr;
    QPlainTextEdit* MemoComments = nullptr;
    QTableWidget* ValueListEditorParameters = nullptr;
    // "Parameters" above the grid, with the button of the list editor.
    QLabel* LabelParameters = nullptr;
    QToolButton* SpeedButtonEditParameters = nullptr;
    QTreeWidget* ListViewProperties = nullptr;
    QDockWidget* TBXToolWindowVerticalEvolution = nullptr;
    QSlider* TrackBarScaleTilt = nullptr;
    bool f_interfaceConnected = false;
    std::string f_Caption = "TW Picking";
    std::string f_WebAddress;
    bool f_interfacedWithTervane = false;
    bool f_RemoveTackMarginForLuffSagCalculation = true;
    std::shared_ptr<tv::Bitmap32> f_BitmapLogoFond;
    bool postponeBackground_ = false;
    int postponedBackground_ = -1;  // the built-in picture's index, -1 none
    bool f_BitmapLogoFondOk = false;
    // The exports, the filter toolbox and the parameter and variable windows.
    TPickingExports* Exports = nullptr;
    int f_ModeSortie = -1;
    // The 3D panel, shown in the 3D mode: the data files panel (boat, sails
    // and CSV rows, "Load files"), shown while "Show 3D settings and data
    // files" is ticked, above the configuration panel (camera, profiles,
    // sail, tilt).
    QWidget* TBXAlignmentPanel3DSettings = nullptr;
    QWidget* TBXAlignmentPanel3DSettingsFiles = nullptr;
    QWidget* TBXAlignmentPanel3DConfig = nullptr;
    QAction* TBXItemShow3DSettingsFiles = nullptr;
    QAction* TBXItemShowCalibrationMarks = nullptr;
    QAction* TBXItemLabelBackgroundTransparent = nullptr;
    QAction* TBXItemLoad3DSettings = nullptr;
    QComboBox* ComboBoxCamera = nullptr;
    QComboBox* ComboBoxProfilesMode = nullptr;
    QComboBox* ComboBoxSailCategory = nullptr;
    QComboBox* ComboBoxSailID = nullptr;
    QLineEdit* EditProfilesModeDefaultTiltRd = nullptr;
    QCheckBox* CheckBoxAutoTilt = nullptr;
    QPushButton* ButtonLoad3DSettings = nullptr;
    TMeasurementsList* MeasurementsList = nullptr;
    TVerticalEvolutionChart* VerticalEvolutionChart = nullptr;
    QPushButton* ButtonSelectCalibrationPoints = nullptr;
    QPushButton* BitBtnSelectBoatFile = nullptr;
    QPushButton* BitBtnEditBoatFile = nullptr;
    QPushButton* BitBtnSelectSailsFile = nullptr;
    QPushButton* BitBtnEditSailsFile = nullptr;
    QPushButton* BitBtnEditCSVFile = nullptr;
    QAction* TBXItemShowVerticalEvolution = nullptr;

    // The exports read the sags the last refresh measured.
    friend class TPickingExports;

    void CreateActions();
    void CreatePanels();
    // Tab and Shift+Tab round the picture and the side panel's controls as
    // it reads.
    void SetTabOrder();
    void ApplySettings(const tv::TWPickingSettings& settings);
    // The panels' sizes, once the window is laid out on screen.
    void ApplyPanelSizes();
    // The tools panel keeps the height of its controls, the measurements
    // list below it the rest.
    void FitToolsPanel();
    void SetBackgroundPicture(int index);
    void SetLogoPicture(int index);
    void TBXItemWebClick();
    void LoadGlobalParameters();
    std::string RegistryKey() const;
    // The window's own preferences below p_key: read and applied when the
    // window is created, written when it is destroyed.
    void LoadRegistrySettings(const std::string& p_key);
    void SaveRegistrySettings(const std::string& p_key) const;

    // Holds f_interfaceConnected False for a scope: the window fills its
    // own controls and their change handlers do nothing.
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

    tv::WindowServices services_;
    tv::PickingDocument doc_;
    QSplitter* mainSplitter_ = nullptr;
    QSplitter* panelSplitter_ = nullptr;
    QSplitter* commentsSplitter_ = nullptr;
    // Sizes as loaded; kept until the panels have been laid out on screen.
    tv::TWPickingSettings loaded_;
    bool panelSizesApplied_ = false;
    // The vertical-evolution window's placement as read (kept on screen),
    // and whether the window has been shown in this run.
    QRect evolutionPlacement_;
    bool evolutionShown_ = false;
    // What the tools panel's height was last fitted to.
    int fittedToolsHeight_ = -1;
    bool fittedListShown_ = false;

    void CreateLoadingControls();
    void ConnectLoadingControls();
    // Around a workflow of the model: what it is given, the panel's choices
    // as the controls show them, and what it changed shown again.
    tv::WorkflowContext Context() const;
    tv::PanelChoices ReadPanel() const;
    void ShowPanel(const tv::PanelChoices& p_panel);
    void ShowOutcome(const tv::PanelChoices& p_panel, const tv::WorkflowOutcome& p_outcome);
    // The data file rows in red on yellow where they do not name a file of
    // the photograph's folder.
    void ShowDataFileRows(const std::array<bool, 3>& p_inImageFolder);
    // No profile or element selected.
    void ClearSelection();
    void CreatePanel3DControls();
    void RefreshPanel3DViews();

    // What the last refresh measured and drew: the sags, the report, the
    // outlines of the picture and of the profiles.
    t_SagMeasurements sags_;
    tv::MeasurementUpdateReport measurementReport_;
    // Status bar panel 1: the report's lines (why 3D values are missing,
    // what may make them wrong), hidden while there are none.
    QLabel* StatusBarPanel1 = nullptr;
    void ShowMeasurementReport();
    // Gives the keyboard to the picture when the window hides the control
    // that holds it.
    QObject* focusKeeper_ = nullptr;
    // Where Tab and Shift+Tab go (SetTabOrder).
    tv::TabWalk tabWalk_;
    // The parameters grid's cells: Tab through its values, and the value
    // being typed stored before the study is saved, exported or closed.
    tv::FormCellDelegate* parametersCells_ = nullptr;
    tv::DisplayOutlines displayOutlines_;
    // The picking (pick machine, context menu, selection panels); declared
    // last so that it goes first.
    std::unique_ptr<tv::PickingInteraction> picking_;
};
