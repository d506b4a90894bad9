/*
 * Gives tests read and write access to the main window's private controls and state. Each member
 * is a reference, bound at construction to one of three things: the window's own field, a field of
 * the object its Exports pointer names, or a field of its Picking() part. Because each member
 * refers to the window's stored pointer or value itself, reading sees the window's current
 * contents and assigning writes into the window, as the tests do with f_interfaceConnected. The
 * window must outlive every access object made for it, and Exports must point to an object when
 * one is built. The Ui overloads build one from a reference, a pointer or a unique_ptr, for use
 * within a single statement.
 */
#pragma once
// The one way tests reach the main window's controls and its own state,
// which are private, and the controls of its exports and picking parts:
// references to them, named as in the window and its parts (each declares
// this struct its friend).
//
//   test::Ui(window).TBXItemSaveStudy->trigger();

#include <memory>

#include "picking/qt/main_window.h"
#include "picking/qt/picking_exports.h"
#include "picking/qt/picking_interaction.h"

namespace tv::test {

// Holds only reference members, so it cannot be assigned or default-built; it can only be
// constructed from a window or copied.
struct MainWindowTestAccess {
    // Binds each reference in declaration order. The Exports entries dereference p_window.Exports
    // here, so they refer to whatever object it points to at this moment. Picking() is called once
    // for each picking entry.
    explicit MainWindowTestAccess(TFormTWPicking& p_window)
        : GraphicEditor32Picture(p_window.GraphicEditor32Picture),
          ToolbarMain(p_window.ToolbarMain),
          ToolbarAbout(p_window.ToolbarAbout),
          ToolbarNewProfile(p_window.ToolbarNewProfile),
          TBXItemLoadImage(p_window.TBXItemLoadImage),
          TBXItemLoadStudy(p_window.TBXItemLoadStudy),
          TBXItemSaveStudy(p_window.TBXItemSaveStudy),
          TBXItemSelect(p_window.TBXItemSelect),
          TBXItemNewProfile(p_window.TBXItemNewProfile),
          TBXItemWeb(p_window.TBXItemWeb),
          TBXItemNewVersionAvailable(p_window.TBXItemNewVersionAvailable),
          TBXItemAbout(p_window.TBXItemAbout),
          TBXItemExcelOneSail(p_window.TBXItemExcelOneSail),
          TBXItemExportJPEG(p_window.TBXItemExportJPEG),
          TBXItemExport3DData(p_window.TBXItemExport3DData),
          TBXItemExportJSON(p_window.TBXItemExportJSON),
          TBXItem3DMode(p_window.TBXItem3DMode),
          TBXItemSetup(p_window.TBXItemSetup),
          TBXItemAutoscaleOnMouseRelease(p_window.TBXItemAutoscaleOnMouseRelease),
          TBXItemSwapResults(p_window.TBXItemSwapResults),
          TBXItemUpdateTwist(p_window.TBXItemUpdateTwist),
          TBXItemUpdateMould(p_window.TBXItemUpdateMould),
          TBXItemImportDXFInTervane(p_window.TBXItemImportDXFInTervane),
          TBXItemPolarSpline(p_window.TBXItemPolarSpline),
          TBXItemNaturalSpline(p_window.TBXItemNaturalSpline),
          TBXItemRemoveTackMargin(p_window.TBXItemRemoveTackMargin),
          TBXSubmenuStripesOrder(p_window.TBXSubmenuStripesOrder),
          TBXItemWhiteAboveBlackUnder(p_window.TBXItemWhiteAboveBlackUnder),
          TBXItemBlackAboveWhiteUnder(p_window.TBXItemBlackAboveWhiteUnder),
          TBXItemRealignLuffCurves(p_window.TBXItemRealignLuffCurves),
          TBXItemPickPoint1(p_window.TBXItemPickPoint1),
          TBXItemPickPoint2(p_window.TBXItemPickPoint2),
          TBXItemPickPoint3(p_window.TBXItemPickPoint3),
          TBXColorItems(p_window.TBXColorItems),
          ComboViewPoint(p_window.ComboViewPoint),
          ComboTack(p_window.ComboTack),
          EditBoatFile(p_window.EditBoatFile),
          EditSailsFile(p_window.EditSailsFile),
          EditCSVFile(p_window.EditCSVFile),
          MemoComments(p_window.MemoComments),
          ValueListEditorParameters(p_window.ValueListEditorParameters),
          LabelParameters(p_window.LabelParameters),
          SpeedButtonEditParameters(p_window.SpeedButtonEditParameters),
          ListViewProperties(p_window.ListViewProperties),
          TBXToolWindowVerticalEvolution(p_window.TBXToolWindowVerticalEvolution),
          TrackBarScaleTilt(p_window.TrackBarScaleTilt),
          f_interfaceConnected(p_window.f_interfaceConnected),
          f_Caption(p_window.f_Caption),
          f_WebAddress(p_window.f_WebAddress),
          f_interfacedWithTervane(p_window.f_interfacedWithTervane),
          f_RemoveTackMarginForLuffSagCalculation(p_window.f_RemoveTackMarginForLuffSagCalculation),
          f_BitmapLogoFond(p_window.f_BitmapLogoFond),
          f_BitmapLogoFondOk(p_window.f_BitmapLogoFondOk),
          Exports(p_window.Exports),
          f_ModeSortie(p_window.f_ModeSortie),
          TBXAlignmentPanel3DSettings(p_window.TBXAlignmentPanel3DSettings),
          TBXAlignmentPanel3DSettingsFiles(p_window.TBXAlignmentPanel3DSettingsFiles),
          TBXAlignmentPanel3DConfig(p_window.TBXAlignmentPanel3DConfig),
          TBXItemShow3DSettingsFiles(p_window.TBXItemShow3DSettingsFiles),
          TBXItemShowCalibrationMarks(p_window.TBXItemShowCalibrationMarks),
          TBXItemLabelBackgroundTransparent(p_window.TBXItemLabelBackgroundTransparent),
          TBXItemLoad3DSettings(p_window.TBXItemLoad3DSettings),
          ComboBoxCamera(p_window.ComboBoxCamera),
          ComboBoxProfilesMode(p_window.ComboBoxProfilesMode),
          ComboBoxSailCategory(p_window.ComboBoxSailCategory),
          ComboBoxSailID(p_window.ComboBoxSailID),
          EditProfilesModeDefaultTiltRd(p_window.EditProfilesModeDefaultTiltRd),
          CheckBoxAutoTilt(p_window.CheckBoxAutoTilt),
          ButtonLoad3DSettings(p_window.ButtonLoad3DSettings),
          MeasurementsList(p_window.MeasurementsList),
          VerticalEvolutionChart(p_window.VerticalEvolutionChart),
          ButtonSelectCalibrationPoints(p_window.ButtonSelectCalibrationPoints),
          BitBtnSelectBoatFile(p_window.BitBtnSelectBoatFile),
          BitBtnEditBoatFile(p_window.BitBtnEditBoatFile),
          BitBtnSelectSailsFile(p_window.BitBtnSelectSailsFile),
          BitBtnEditSailsFile(p_window.BitBtnEditSailsFile),
          BitBtnEditCSVFile(p_window.BitBtnEditCSVFile),
          TBXItemShowVerticalEvolution(p_window.TBXItemShowVerticalEvolution),
          StatusBarPanel1(p_window.StatusBarPanel1),
          TBXItemExportHtml(p_window.Exports->TBXItemExportHtml),
          TBXItemExport3DRebuildElements(p_window.Exports->TBXItemExport3DRebuildElements),
          TBXItemFilterImage(p_window.Exports->TBXItemFilterImage),
          TBXItemParametersList(p_window.Exports->TBXItemParametersList),
          TBXItemManageVariables(p_window.Exports->TBXItemManageVariables),
          TBXItemExportCurveToDXF(p_window.Exports->TBXItemExportCurveToDXF),
          TBXToolWindowFilters(p_window.Exports->TBXToolWindowFilters),
          TBXToolWindowManageVariable(p_window.Exports->TBXToolWindowManageVariable),
          TBXItemModifyMouldCopy(p_window.Picking().TBXItemModifyMouldCopy),
          TBXPopupMenu(p_window.Picking().TBXPopupMenu),
          MenuItems(p_window.Picking().MenuItems),
          ProposalItems(p_window.Picking().ProposalItems),
          StatusBarPanel0(p_window.Picking().StatusBarPanel0),
          TBXAlignmentPanelPictureProperties(p_window.Picking().TBXAlignmentPanelPictureProperties),
          TrackBarPictureTransparency(p_window.Picking().TrackBarPictureTransparency),
          LabelPosPicture(p_window.Picking().LabelPosPicture),
          LabelFilename(p_window.Picking().LabelFilename),
          TBXItemAddOutilMesure(p_window.Picking().TBXItemAddOutilMesure),
          TBXItemFindStripe(p_window.Picking().TBXItemFindStripe),
          TBXItemSetPointSize(p_window.Picking().TBXItemSetPointSize),
          TBXItemSetStripeWidth(p_window.Picking().TBXItemSetStripeWidth),
          TBXItemFlipVsX(p_window.Picking().TBXItemFlipVsX),
          TBXItemFlipVsY(p_window.Picking().TBXItemFlipVsY),
          TBXItemCancel(p_window.Picking().TBXItemCancel),
          TBXItemHelp(p_window.Picking().TBXItemHelp),
          ColourItems(p_window.Picking().ColourItems) {}

    // References to the window's pointer members, not copies of the pointers: a control the window
    // later replaces is seen through them.
    TGraphicEditor32*& GraphicEditor32Picture;
    QToolBar*& ToolbarMain;
    QToolBar*& ToolbarAbout;
    QToolBar*& ToolbarNewProfile;
    QAction*& TBXItemLoadImage;
    QAction*& TBXItemLoadStudy;
    QAction*& TBXItemSaveStudy;
    QAction*& TBXItemSelect;
    QAction*& TBXItemNewProfile;
    QAction*& TBXItemWeb;
    QAction*& TBXItemNewVersionAvailable;
    QAction*& TBXItemAbout;
    QAction*& TBXItemExcelOneSail;
    QAction*& TBXItemExportJPEG;
    QAction*& TBXItemExport3DData;
    QAction*& TBXItemExportJSON;
    QAction*& TBXItem3DMode;
    QAction*& TBXItemSetup;
    QAction*& TBXItemAutoscaleOnMouseRelease;
    QAction*& TBXItemSwapResults;
    QAction*& TBXItemUpdateTwist;
    QAction*& TBXItemUpdateMould;
    QAction*& TBXItemImportDXFInTervane;
    QAction*& TBXItemPolarSpline;
    QAction*& TBXItemNaturalSpline;
    QAction*& TBXItemRemoveTackMargin;
    QAction*& TBXSubmenuStripesOrder;
    QAction*& TBXItemWhiteAboveBlackUnder;
    QAction*& TBXItemBlackAboveWhiteUnder;
    QAction*& TBXItemRealignLuffCurves;
    QAction*& TBXItemPickPoint1;
    QAction*& TBXItemPickPoint2;
    QAction*& TBXItemPickPoint3;
    // A reference to the window's six-element array of colour actions, so both its size and its
    // elements are the window's own.
    QAction* (&TBXColorItems)[6];
    QComboBox*& ComboViewPoint;
    QComboBox*& ComboTack;
    QLineEdit*& EditBoatFile;
    QLineEdit*& EditSailsFile;
    QLineEdit*& EditCSVFile;
    QPlainTextEdit*& MemoComments;
    QTableWidget*& ValueListEditorParameters;
    QLabel*& LabelParameters;
    QToolButton*& SpeedButtonEditParameters;
    QTreeWidget*& ListViewProperties;
    QDockWidget*& TBXToolWindowVerticalEvolution;
    QSlider*& TrackBarScaleTilt;
    // Tests write false here to act as if the window were filling its controls. Tack changes made
    // meanwhile are ignored, as the study-controls test checks.
    bool& f_interfaceConnected;
    // The window's caption and web address strings themselves, readable and writable in place.
    std::string& f_Caption;
    std::string& f_WebAddress;
    bool& f_interfacedWithTervane;
    bool& f_RemoveTackMarginForLuffSagCalculation;
    // The shared pointer itself: resetting or reassigning it through this member changes the
    // window's logo bitmap.
    std::shared_ptr<tv::Bitmap32>& f_BitmapLogoFond;
    bool& f_BitmapLogoFondOk;
    // A reference to the pointer through which the export entries below were resolved at
    // construction.
    TPickingExports*& Exports;
    int& f_ModeSortie;
    QWidget*& TBXAlignmentPanel3DSettings;
    QWidget*& TBXAlignmentPanel3DSettingsFiles;
    QWidget*& TBXAlignmentPanel3DConfig;
    QAction*& TBXItemShow3DSettingsFiles;
    QAction*& TBXItemShowCalibrationMarks;
    QAction*& TBXItemLabelBackgroundTransparent;
    QAction*& TBXItemLoad3DSettings;
    QComboBox*& ComboBoxCamera;
    QComboBox*& ComboBoxProfilesMode;
    QComboBox*& ComboBoxSailCategory;
    QComboBox*& ComboBoxSailID;
    QLineEdit*& EditProfilesModeDefaultTiltRd;
    QCheckBox*& CheckBoxAutoTilt;
    QPushButton*& ButtonLoad3DSettings;
    TMeasurementsList*& MeasurementsList;
    TVerticalEvolutionChart*& VerticalEvolutionChart;
    QPushButton*& ButtonSelectCalibrationPoints;
    QPushButton*& BitBtnSelectBoatFile;
    QPushButton*& BitBtnEditBoatFile;
    QPushButton*& BitBtnSelectSailsFile;
    QPushButton*& BitBtnEditSailsFile;
    QPushButton*& BitBtnEditCSVFile;
    QAction*& TBXItemShowVerticalEvolution;
    QLabel*& StatusBarPanel1;
    // The export commands' menu items and tool windows.
    QAction*& TBXItemExportHtml;
    // Bound through Exports at construction, like the other export items. If the window later set
    // Exports to another object, these would still refer to the first object's members.
    QAction*& TBXItemExport3DRebuildElements;
    QAction*& TBXItemFilterImage;
    QAction*& TBXItemParametersList;
    QAction*& TBXItemManageVariables;
    QAction*& TBXItemExportCurveToDXF;
    TFiltersToolbox*& TBXToolWindowFilters;
    TManageVariablesWindow*& TBXToolWindowManageVariable;
    // The picking's context menu, status panel, side panel and commands.
    QAction*& TBXItemModifyMouldCopy;
    // Bound to the menu pointer held by the picking part that Picking() returned at construction.
    QMenu*& TBXPopupMenu;
    // The picking part's fixed-size array of context menu actions, with kContextItemCount entries.
    std::array<QAction*, tv::kContextItemCount>& MenuItems;
    // A reference to the picking part's growable list of proposal actions. Its size can change
    // between reads, so check the size before indexing.
    std::vector<QAction*>& ProposalItems;
    QLabel*& StatusBarPanel0;
    QWidget*& TBXAlignmentPanelPictureProperties;
    QSlider*& TrackBarPictureTransparency;
    QLabel*& LabelPosPicture;
    QLabel*& LabelFilename;
    QAction*& TBXItemAddOutilMesure;
    QAction*& TBXItemFindStripe;
    QAction*& TBXItemSetPointSize;
    QAction*& TBXItemSetStripeWidth;
    QAction*& TBXItemFlipVsX;
    QAction*& TBXItemFlipVsY;
    QAction*& TBXItemCancel;
    QAction*& TBXItemHelp;
    // The picking part's own six colour actions, an array separate from the window's TBXColorItems
    // above.
    std::array<QAction*, 6>& ColourItems;
};

// Returned by value. The copy holds the same bindings, so it stays usable as long as the window
// lives.
inline MainWindowTestAccess Ui(TFormTWPicking& p_window) {
    return MainWindowTestAccess(p_window);
}
// Dereferences p_window, which must not be null.
inline MainWindowTestAccess Ui(TFormTWPicking* p_window) {
    return MainWindowTestAccess(*p_window);
}
// Dereferences the owned window. The unique_ptr must hold one, and the access object must not be
// used after the pointer is reset.
inline MainWindowTestAccess Ui(const std::unique_ptr<TFormTWPicking>& p_window) {
    return MainWindowTestAccess(*p_window);
}

}  // namespace tv::test
