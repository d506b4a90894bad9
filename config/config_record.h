/*
 * Declares the configuration record as plain data: list-entry records first, then one struct per
 * preference group, then t_configRecord, which owns a member of each group plus the top-level
 * panel-export and window lists. Every struct has a defaulted operator==, so equality walks
 * members in declaration order and stops at the first difference. It compares texts exactly,
 * vectors element by element and arrays slot by slot. Every scalar field declared here starts at
 * zero or false except ReelTypeFile, which starts at rtSingle, and strings and vectors start
 * empty. Float members under these defaulted operators compare with plain ==, with no tolerance.
 */
#pragma once
// The product configuration record: every user preference of the product
// family's programs in 46 groups, in their fixed order. This program reads
// only a few of them; the others are carried through load and save.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "config/config_design_groups.h"
#include "config/config_panel_export.h"
#include "config/config_record_production_groups.h"
#include "config/config_windows.h"
#include "foundation/value_types.h"

// Record types of the groups' lists.

// A named spreadsheet export template with its variable table.
struct t_ExcelSetting {
    // Name of the template; the defaulted == treats two settings with the same name but different
    // tables as different.
    std::string nom;
    std::string TemplateFile;
    std::int32_t Software{};
    std::vector<std::string> VariableNames;  // parallel to ExcelFields
    // ExcelFields[i] belongs with VariableNames[i]; both vectors are compared as they stand, so
    // the same pairs in another order make two settings unequal, and nothing here checks that
    // their lengths match.
    std::vector<std::string> ExcelFields;
    friend bool operator==(const t_ExcelSetting&, const t_ExcelSetting&) = default;
};

// A named production-sheet configuration.
struct t_configFabrikSheet {
    // Name of the configuration; the group's FabrikSheetConfigEnCour holds the number that picks
    // one of configArray's entries, not this name.
    std::string nom;
    // This flag and the six numbering switches below have namesakes in t_configFabrikSheetGroup;
    // the copies are separate fields, and nothing in this header keeps them in step.
    bool NoIdNumbersOnlyDrawings{};
    bool UseZoneNumbering{};
    bool PanelsNumbering_UseAlias{};
    bool PanelsNumbering_UseGlobalID{};
    bool PanelsNumbering_UseZoneID{};
    bool PatchesNumbering_UseAlias{};
    bool PatchesNumbering_UseGlobalID{};
    bool PatchesNumbering_UseZoneID{};
    std::int32_t PenWidth{};
    // When a configuration is read from its sub-key, its default here comes from the older
    // BlackAndWhite value declared with StoredFabrikSheet.
    std::int32_t ColorMode{};
    bool FillPanelsWithMaterialColors{};
    bool FillTextBackgroundPanelLayout{};
    bool ShowYarnsInPanelView{};
    bool FlipGlobalView{};
    bool FlipPatchesView{};
    bool OneLineForOnePatchGroup{};
    bool DisplayPatchesAliasInPatchLayoutView{};
    bool DrawSeamWidth{};
    bool DrawZoneSeamWidth{};
    bool DisplayPatchesNumber{};
    bool DisplayPatchesAlias{};
    bool DisplayZoneID{};
    std::int32_t PanelGeometryNbPointParPince{};
    bool DispPanelMat{};
    bool DispPatchMat{};
    bool InsertVedaVavmentsBeforeNotes{};
    bool DisplayOutlineModifications{};
    bool UseRealLayoutForLuffBeforeBroadseaming{};
    // Distinct from the group-level DesignersName and LogoPath, which are named differently; the
    // two levels are kept in separate fields.
    std::string DesignerName{};
    std::string CompanyName{};
    std::string LogoFilePath{};
    std::int32_t MeasurementUnit{};
    bool MeasurementHideLuffLeechRoachAfterBroadseamingValues{};
    // A size kept as text rather than a number, so "10" and "10.0" differ under ==.
    std::string MeasurementSizeMinDefTetiere{};
    std::int32_t CV_SailView{};
    std::int32_t CV_SailViewMode{};
    std::string CV_Options{};
    bool CV_DisplayAllYarnsInsteadOfPasses{};
    bool CV_FillPanelsAndPatches{};
    bool CV_FillTextBackground{};
    std::string CV_TextOut{};
    std::string CV_MaterialNamesOut{};
    // One switch per page of the sheet; all false in a default-constructed configuration.
    bool PagePanelLayout{};
    bool PagePatchLayout{};
    bool PageMeasurementCheckList{};
    bool PageDesigner2{};
    bool PagePanelsNumber{};
    bool PageStringSail{};
    bool PageCustom{};
    bool PageProdDetails{};
    friend bool operator==(const t_configFabrikSheet&, const t_configFabrikSheet&) = default;
};

// A named 3D display preset: 40 display switches.
struct t_configVisu {
    // Name of the preset; confVisu.visuConfigEnCour picks among presets by number, not by this
    // name.
    std::string nom;
    // The size 40 is part of the type, so every preset carries exactly 40 flags, all false by
    // default, and == compares all 40 in order.
    std::array<bool, 40> configFlags{};
    friend bool operator==(const t_configVisu&, const t_configVisu&) = default;
};

// Import of measured sail shapes.
struct t_TolixaImportParameters {
    bool ShowDialogForEachImportedTolixaSituation{};
    bool FlipStarboardToPort{};
    std::int32_t HeelValueUse{};
    std::string HullReferential{};
    bool MainsailAdjustLuffShape{};
    bool MainsailAdjustLeechRoach{};
    bool MainsailAdjustProfilesNumbersAndHeight{};
    bool MainsailAdjustSheetingAngle{};
    std::string MainsailBoomReferential{};
    // An int32 choice rather than a Boolean, kept beside MainsailHeadTwistValue; that float is
    // compared exactly by the defaulted ==.
    std::int32_t MainsailAdjustHeadTwist{};
    float MainsailHeadTwistValue{};
    bool MainsailAdjustHeadLength{};
    float MainsailHeadLengthValue{};
    bool GenoaAdjustLuffShape{};
    bool GenoaAdjustLeechRoach{};
    bool GenoaAdjustProfilesNumbersAndHeight{};
    // Like MainsailAdjustHeadTwist, an int32 choice paired with a float value, here
    // GenoaSheetingAngleDefinedValue.
    std::int32_t GenoaSheetingAngleUse{};
    float GenoaSheetingAngleDefinedValue{};
    std::string GenoaClewElement{};
    std::string GenoaClewInternalPoint{};
    std::int32_t GenoaId{};
    std::int32_t MainsailId{};
    friend bool operator==(const t_TolixaImportParameters&, const t_TolixaImportParameters&) = default;
};

// The groups.

// General preferences (group key "Misc").
struct t_configMisc {
    bool IsMultiTouchTablet{};
    bool IsMultiTouchTabletDefined{};
    bool AutoSaveSails{};
    bool AutoSaveRig{};
    bool AutoSaveRigIncludeMeshes{};
    std::int32_t AutoSaveTimeInterval{};
    std::int32_t RecentFilesNumber{};
    std::int32_t TWO{};
    bool ShowTWO{};
    bool TWO2{};
    std::int32_t TWO2LD{};
    bool ShowFontSizeWarning{};
    bool UseOldStyleDialogs{};
    bool AddProjectFolderToQuickAccess{};
    bool BackUpSettingsInRegistry{};
    bool Undo{};
    std::int32_t UndoLevel{};
    bool ExportDatFibDescriptionFile{};
    bool CheckVariablesBeforePanelExport{};
    bool CheckBroadseamsBeforePanelExport{};
    bool CheckSlidesPosBeforePanelExport{};
    bool CheckSeamsOrientationBeforePanelExport{};
    bool CheckFullBattensLeechExtDistanceToLuffAttachmentsBeforePanelExport{};
    bool CheckSymmetryBeforePanelExport{};
    bool VPNFileSaving{};
    bool FileSavingCompatibilityMode{};
    bool ProposeSavePrintoutWhenSaveSail{};
    bool LockFilesWhenOpened{};
    bool AutoLoadSailsIfSppFileFound{};
    bool AlwaysSaveRelativeFilePathsInSppFiles{};
    bool AutoSaveSppFile{};
    std::int32_t PakPublicFilesSavingMode{};
    std::int32_t CSVFileExportSeparator{};
    t_ReelTypeEnum ReelTypeFile = rtSingle;
    bool PrintoutDateIsPresentDay{};
    bool PrintoutUseDefaultPrinterDefinition{};
    // Like DXFExportScaleFactor and PrimaryMonitorScaleFactor, this starts at 0.0, not 1.0, in a
    // group that was never loaded.
    float PrintoutDrawingScale{};
    float PrintoutFontScale{};
    bool PrintOutAskCleanIfNewFilename{};
    bool ActivateExceptions{};
    bool ShowMemoryUsageInformation{};
    bool DisableLightOnDestroy{};
    bool DefaultAutoApplyMouldEditor{};
    bool DefaultAutoApplyOutlineEditor{};
    float DXFExportScaleFactor{};
    std::int32_t DefaultExportParamNbSlices{};
    std::int32_t DefaultExportParamNbPoints{};
    bool InvertMouseWheelZoom{};
    bool SaveErrorLog{};
    bool RigTreeViewExpandNodesThatContainSails{};
    bool ShowLabelsForNewOpenSaveButtons{};
    bool ShowPanelLayoutButton{};
    bool ShowExportPanelsButton{};
    bool OpenedActionToolbar{};
    bool ActionToolbarAlwaysOnTop{};
    bool FibreScriptsToolbarAlwaysOnTop{};
    bool ShortcutsToolbarAlwaysOnTop{};
    bool GroupOutlineProfilesBroadseamsWindows{};
    bool OutlineEditorUnitAngleIsPercentage{};
    bool OutlineEditorUnitCamberIsMeter{};
    bool OutlineEditorUnitMaxBendIsMeter{};
    bool OutlineEditorUnitFrontBackIsMeter{};
    bool OutlineEditorUnitCurveOffsetPointOffsetIsMeter{};
    bool OutlineEditorDisplayAllSails{};
    bool OutlineEditorDisplayCurveOffsetTools{};
    bool OutlineEditorDisplayControlsForBezierCurvatureContinuity{};
    bool OutlineEditorUseSkeletonColor{};
    std::int32_t MouldEditorUnitAngle{};
    bool MouldEditorUnitCamberIsMeter{};
    bool MouldEditorDisplayAllSails{};
    bool MouldEditorAlwaysUseLuffPosAsAbscissa{};
    bool MouldEditorDisplayCurvature{};
    bool MouldEditorVert{};
    bool MouldEditorModeStackedProfiles{};
    bool MouldEditorDisplayControlsForBezierCurvatureContinuity{};
    bool MouldEditorUseSkeletonColor{};
    std::int32_t ImportCloudOfPointsNbPtsHoriz{};
    std::int32_t ImportCloudOfPointsNbPtsVert{};
    std::int32_t Color3DPtSelector{};
    std::int32_t DefaultSailGeometryAssociationMode{};
    bool DisplayWarningIfSailGeoHeadParamsDiffer{};
    bool ShowSailMeasurementsChangedWarningIn3DView{};
    std::string SailIdentSeparator{};
    float PrimaryMonitorScaleFactor{};

    friend bool operator==(const t_configMisc&, const t_configMisc&) = default;
};

// Files and folders (group key "Path").
struct t_configPaths {
    std::string PanelEditor{};
    std::string DerivedAviziFile{};
    std::string MaterialsFile{};
    std::string BattenLengthsFile{};
    std::string ProductionDetailsTemplatesFile{};
    std::string LastOpenedFile{};
    std::string LastSavedFile{};
    std::string LastOpenedOrSavedFile{};
    std::string LastTWPickingFile{};
    std::string LastExportedPDFReportFile{};
    std::string MRulesPath{};
    std::string ERulesPath{};
    std::string ModelsPath{};
    // Folder texts may hold "\" as well as "/"; WithTrailingSeparator appends "/" only when
    // neither ends the text, so "a\b\" stays as it is.
    std::string ProjectsPath{};
    std::string ExportPath{};
    std::string GlobalLayoutPath{};
    std::string BattensLayoutPath{};
    std::string SeamsLayoutPath{};
    std::string PatchesLayoutPath{};
    std::string ThreadsLayoutPath{};
    std::string DetailsLayoutPath{};
    std::string ProductionDetailsLayoutPath{};
    std::string RigGroupsPath{};
    std::string FibresFile{};
    std::string StringerHeadFibresMixFile{};
    std::string TXXMLFile{};
    std::string TXPictureFile{};
    std::string ExportedFilesPath{};
    std::string TempFolder{};
    bool DefaultExportPathIsProjectFolder{};
    std::string FSIToolsFolder{};
    std::string FSITempFolder{};
    std::string DXFLogosFolder{};
    std::string FSILibraryFile{};
    std::string TapesFile{};
    std::string RirazavPath{};
    bool UseProjectLibraryFiles{};
    std::string DefaultPanelExportSettingsFile{};
    std::string DefaultVariablesListFile{};
    std::string DefaultRigNamesListFile{};

    friend bool operator==(const t_configPaths&, const t_configPaths&) = default;
};

// Production sheets (group key "FabrikSheet"); its named configurations are
// t_configFabrikSheet records.
struct t_configFabrikSheetGroup {
    bool RegistrySaveValid{};
    std::string DesignersName{};
    std::string FabricsName{};
    std::string LogoPath{};
    bool UseMaterialName{};
    bool OneLineForOnePatchGroup{};
    bool DisplayPatchesAliasInPatchLayoutView{};
    bool DisplayPatchesNumbersOnDrawing{};
    bool DisplayPatchesAliasOnDrawing{};
    bool NoIdNumbersOnlyDrawings{};
    bool HideLuffLeechRoachAfterBroadseamingValues{};
    bool UseZoneNumbering{};
    bool PanelsNumbering_UseAlias{};
    bool PanelsNumbering_UseGlobalID{};
    bool PanelsNumbering_UseZoneID{};
    bool PatchesNumbering_UseAlias{};
    bool PatchesNumbering_UseGlobalID{};
    bool PatchesNumbering_UseZoneID{};
    bool FlipGlobalView{};
    bool FlipPatchesView{};
    bool DisplayZoneID{};
    bool DrawSeamWidth{};
    bool DrawZoneSeamWidth{};
    bool DispPanelMat{};
    bool DispPatchMat{};
    bool InsertVedaVavmentsBeforeNotes{};
    bool DisplayOutlineModifications{};
    bool UseRealLayoutForLuffBeforeBroadseaming{};
    // Replaced whole by SetConfigFabrikSheet; FabrikSheetConfigEnCour then takes the chosen number
    // only if the new list is non-empty, otherwise it keeps its old value.
    std::vector<t_configFabrikSheet> configArray;
    std::int32_t FabrikSheetConfigEnCour{};  // -1: none selected
    friend bool operator==(const t_configFabrikSheetGroup&, const t_configFabrikSheetGroup&) = default;
};

// Named 3D display presets.
struct t_configConfVisu {
    // Replaced whole by SetConfigVisu under the same rule: visuConfigEnCour changes only when the
    // new list is non-empty.
    std::vector<t_configVisu> configArray;
    std::int32_t visuConfigEnCour{};  // -1: none
    friend bool operator==(const t_configConfVisu&, const t_configConfVisu&) = default;
};

// Spreadsheet export templates (group key "ExcelSettings").
struct t_configExcelSettings {
    std::string DefaultExcelFile;
    std::vector<std::string> VariableNames;  // the default table, parallel to ExcelFields
    // ExcelFields[i] pairs with VariableNames[i], as in each t_ExcelSetting.
    std::vector<std::string> ExcelFields;
    // Named templates; the defaulted == compares them in order, so the same templates reordered
    // make two groups unequal.
    std::vector<t_ExcelSetting> Settings;
    friend bool operator==(const t_configExcelSettings&, const t_configExcelSettings&) = default;
};

// Declaration order here sets the order in which == compares the groups, and so which mismatch
// ends the comparison first; it does not change the result.
struct t_configRecord {
    t_configBroadseamsWindow BroadseamsWindow;
    // The panel-export presets live here at top level rather than in a group struct;
    // SetConfigPanelExport replaces this list and sets the selection below only for a non-empty
    // list.
    std::vector<t_configPanelExport> PanelExportConfigArray;
    std::int32_t PanelExportConfigPanelExportEnCours{};  // -1: none selected
    bool PanelExportShowCalculationTime{};
    // One panel-export settings record held apart from the named presets above; nothing in this
    // struct ties it to the selected preset.
    t_configPanelExport PanelExport;
    t_configUnits Units;
    t_configMisc Misc;
    t_configPresentationProperties PresentationProperties;
    t_configThumbNail ThumbNail;
    t_configParam3DScreenShotOptions Param3DScreenShotOptions;
    t_configFormCoupe FormCoupe;
    t_configView3D View3D;
    t_configEvolutionRulesCreator EvolutionRulesCreator;
    t_configStringSails StringSails;
    t_configStringSail2D StringSail2D;
    t_configAdmin Admin;
    t_configPanelLayout PanelLayout;
    t_configTervaneRemoteDataBase TervaneRemoteDataBase;
    t_configEmailSettings EmailSettings;
    t_configTWWizard TWWizard;
    t_configPaths Paths;
    t_configFabrikSheetGroup FabrikSheet;
    t_configRecent Recent;
    t_configExcelSettings ExcelSettings;
    // Member and type names differ here: the Tolixa member holds a t_TolixaImportParameters.
    t_TolixaImportParameters Tolixa;
    t_configFormRig FormRig;
    t_configFormMaterialLibrary FormMaterialLibrary;
    t_configGPSScene GPSScene;
    t_configFSI FSI;
    t_configOFSI OFSI;
    t_configSunPosParams SunPosParams;
    t_configImageMappingCalc ImageMappingCalc;
    t_configPersonalInformation PersonalInformation;
    t_configVorlaqConnection VorlaqConnection;
    t_configVorlaqDefaultValues VorlaqDefaultValues;
    t_configVorlaqMobile VorlaqMobile;
    t_configTWActions TWActions;
    t_configHV HV;
    t_configZOBRN ZOBRN;
    t_configFSIResultReportSettings FSIResultReportSettings;
    t_configPositionnementCamAdvanced PositionnementCamAdvanced;
    t_configVDN VDN;
    t_configThirdPartiesModules ThirdPartiesModules;
    t_confWindows confWindows;
    // Further window layouts of the same type as confWindows, kept apart from that current one.
    std::vector<t_confWindows> listConfWindows;
    // The display presets and their selection, replaced together by SetConfigVisu.
    t_configConfVisu confVisu;

    // For members whose types have a defaulted operator==, floats compare exactly; the
    // tolerance-based operators in config_record_equality.cpp apply only where the types they are
    // written for are compared.
    friend bool operator==(const t_configRecord&, const t_configRecord&) = default;
};
