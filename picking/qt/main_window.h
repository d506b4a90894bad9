#pragma once
// TFormTWPicking: the main window. It holds the picture view, the toolbars
// with their items, the right-hand panels (3D settings and data files,
// measurements, comments and parameters) and the "Vertical evolution" tool
// window; it keeps its own preferences in the registry tree and its
// placement in the configuration. The shell is reached only through the
// four events the program block connects.

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/liste_vect2.h"
#include "picking/picking_window_settings.h"
#include "picking/qt/picking_interaction.h"
#include "picking/study_project.h"
#include "picking/qt/window_services.h"
#include "platform/bitmap32.h"

class QAction;
class QActionGroup;
class QComboBox;
class QDockWidget;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSlider;
class QSplitter;
class QTableWidget;
class QToolBar;
class QTreeWidget;
class TGraphicEditor32;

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
    QTreeWidget* ListViewProperties = nullptr;
    QDockWidget* TBXToolWindowVerticalEvolution = nullptr;
    QSlider* TrackBarScaleTilt = nullptr;

    bool f_interfaceConnected = false;
    std::string f_imageFileName;
    std::string f_Caption = "TW Picking";
    std::string f_WebAddress;
    std::string f_applicationFolder = "Tervane";
    bool f_SaveTextFile = true;
    bool f_SaveCompressedFile = false;
    int f_PrivacyTag = -1;
    bool f_interfacedWithTervane = false;
    int f_PointSize = 3;
    float f_StripeWidth = 1.5f;
    int f_SplineMode = 0;
    bool f_RemoveTackMarginForLuffSagCalculation = true;
    std::shared_ptr<tv::Bitmap32> f_Bitmap;
    std::shared_ptr<tv::Bitmap32> f_LoadedBitmap;
    std::shared_ptr<tv::Bitmap32> f_BitmapLogoFond;
    bool f_BitmapLogoFondOk = false;
    // Names of the global parameters (documents / application folder /
    // "GlobalParameters.xml").
    std::vector<std::string> f_listeGlobaleParameters;
    // Outline of the picture, drawn as the view's frame.
    t_liste_vect2& f_cadre() { return f_cadre_; }

    // The working study, and the picking over it (pick machine, context
    // menu, selection panels); declared in this order so that the picking
    // goes first.
    t_TWVProject f_TWVProject;
    std::unique_ptr<tv::PickingInteraction> f_picking;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateActions();
    void CreatePanels();
    void ApplySettings(const tv::TWPickingSettings& settings);
    // The panels' sizes, once the window is laid out on screen.
    void ApplyPanelSizes();
    void SetBackgroundPicture(int index);
    void SetLogoPicture(int index);
    void TBXItemWebClick();
    void LoadGlobalParameters();
    std::string RegistryKey() const;

    tv::WindowServices services_;
    QSplitter* mainSplitter_ = nullptr;
    QSplitter* panelSplitter_ = nullptr;
    QSplitter* commentsSplitter_ = nullptr;
    // Sizes as loaded; kept until the panels have been laid out on screen.
    tv::TWPickingSettings loaded_;
    bool panelSizesApplied_ = false;
    t_liste_vect2 f_cadre_;
};
