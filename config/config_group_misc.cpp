// General preferences of the product family (group key "Misc"). Unless a row
// says otherwise, the section is the field's name and the value name "Active".

#include "config/config_groups.h"

namespace tv {

// Rows sharing a section keep several values together. "Autosave" holds Active, ActiveRig,
// AutoSaveRigIncludeMeshes and TimeInterval; "Undo" holds Active and Level; "TWO2" holds Value and
// LD; "MultiTouchTablet" holds Active and Defined. Several stored names differ from the field
// names: ShowTWO is kept in "TervaneOnline", ExportDatFibDescriptionFile in
// "ExportDatDescriptionFile", and the camber flags under "...MaxCamberIsMeter". Renaming a field
// must leave these strings unchanged, or older settings stop loading.
const GroupTable<t_configMisc>& MiscTable() {
    using M = t_configMisc;
    // MouldEditorModeStackedProfiles defaults from MouldEditorVert, which is listed just before
    // it, so a store with MouldEditorVert true and no stacked-profiles value loads true for both.
    // TWO is LoadOnly and PrimaryMonitorScaleFactor is NeverStored, so a save writes neither.
    // ReelTypeFile is a byte value defaulting to rtSingle, and Color3DPtSelector lives under
    // "3DPtSelector"/"PtColor" with default 32768.
    static const GroupTable<M> table{
        "Misc",
        {
            BoolValue(&M::IsMultiTouchTablet, "MultiTouchTablet", "Active"),
            BoolValue(&M::IsMultiTouchTabletDefined, "MultiTouchTablet", "Defined"),
            BoolValue(&M::AutoSaveSails, "Autosave", "Active", true),
            BoolValue(&M::AutoSaveRig, "Autosave", "ActiveRig"),
            BoolValue(&M::AutoSaveRigIncludeMeshes, "Autosave", "AutoSaveRigIncludeMeshes"),
            IntValue(&M::AutoSaveTimeInterval, "Autosave", "TimeInterval", 60).AtLeast(30),
            IntValue(&M::RecentFilesNumber, "RecentFiles", "Number", 10),
            IntValue(&M::TWO, "TWO", "Con", 1).LoadOnly(),  // legacy: read, never written
            BoolValue(&M::ShowTWO, "TervaneOnline", "Active", true),
            BoolValue(&M::TWO2, "TWO2", "Value"),
            IntValue(&M::TWO2LD, "TWO2", "LD"),
            BoolValue(&M::ShowFontSizeWarning, "ShowFontSizeWarning", "Active", true),
            BoolValue(&M::UseOldStyleDialogs, "UseOldStyleDialogs", "Active", true),
            BoolValue(&M::AddProjectFolderToQuickAccess, "AddProjectFolderToQuickAccess", "Active", true),
            BoolValue(&M::BackUpSettingsInRegistry, "BackUpSettingsInRegistry", "Active", true),
            BoolValue(&M::Undo, "Undo", "Active"),
            IntValue(&M::UndoLevel, "Undo", "Level", 10),
            BoolValue(&M::ExportDatFibDescriptionFile, "ExportDatDescriptionFile", "Active"),
            BoolValue(&M::CheckVariablesBeforePanelExport, "CheckVariablesBeforePanelExport", "Active", true),
            BoolValue(&M::CheckBroadseamsBeforePanelExport, "CheckBroadseamsBeforePanelExport", "Active",
                      true),
            BoolValue(&M::CheckSlidesPosBeforePanelExport, "CheckSlidesPosBeforePanelExport", "Active", true),
            BoolValue(&M::CheckSeamsOrientationBeforePanelExport, "CheckSeamsOrientationBeforePanelExport",
                      "Active", true),
            BoolValue(&M::CheckFullBattensLeechExtDistanceToLuffAttachmentsBeforePanelExport,
                      "CheckFullBattensLeechExtDistanceToLuffAttachmentsBeforePanelExport", "Active", true),
            BoolValue(&M::CheckSymmetryBeforePanelExport, "CheckSymmetryBeforePanelExport", "Active", true),
            BoolValue(&M::VPNFileSaving, "VPNFileSaving", "Active"),
            BoolValue(&M::FileSavingCompatibilityMode, "FileSavingCompatibilityMode", "Active", true),
            BoolValue(&M::ProposeSavePrintoutWhenSaveSail, "ProposeSavePrintoutWhenSaveSail", "Active"),
            BoolValue(&M::LockFilesWhenOpened, "LockFilesWhenOpened", "Active"),
            BoolValue(&M::AutoLoadSailsIfSppFileFound, "AutoLoadSailsIfSppFileFound", "Active"),
            BoolValue(&M::AlwaysSaveRelativeFilePathsInSppFiles, "AlwaysSaveRelativeFilePathsInSppFiles",
                      "Active"),
            BoolValue(&M::AutoSaveSppFile, "AutoSaveSppFile", "Active", true),
            IntValue(&M::PakPublicFilesSavingMode, "PakPublicFilesSavingMode", "val"),
            IntValue(&M::CSVFileExportSeparator, "CSVFileExport", "Separator"),
            ByteValue(&M::ReelTypeFile, "ReelType", "File", rtSingle),
            BoolValue(&M::PrintoutDateIsPresentDay, "PrintoutDateIsPresentDay", "Active"),
            BoolValue(&M::PrintoutUseDefaultPrinterDefinition, "PrintoutUseDefaultPrinterDefinition",
                      "Active", true),
            RealValue(&M::PrintoutDrawingScale, "PrintoutDrawingScale", "val", 1.0f),
            RealValue(&M::PrintoutFontScale, "PrintoutFontScale", "val", 1.0f),
            BoolValue(&M::PrintOutAskCleanIfNewFilename, "PrintOutAskCleanIfNewFilename", "Active"),
            BoolValue(&M::ActivateExceptions, "ActivateExceptions", "Active"),
            BoolValue(&M::ShowMemoryUsageInformation, "ShowMemoryUsageInformation", "Active"),
            BoolValue(&M::DisableLightOnDestroy, "DisableLightOnDestroy", "Active", true),
            BoolValue(&M::DefaultAutoApplyMouldEditor, "DefaultAutoApplyMouldEditor", "Active"),
            BoolValue(&M::DefaultAutoApplyOutlineEditor, "DefaultAutoApplyOutlineEditor", "Active"),
            RealValue(&M::DXFExportScaleFactor, "DXFExportScaleFactor", "val", 1.0f),
            IntValue(&M::DefaultExportParamNbSlices, "DefaultExportParamNbSlices", "val", 50),
            IntValue(&M::DefaultExportParamNbPoints, "DefaultExportParamNbPoints", "val", 50),
            BoolValue(&M::InvertMouseWheelZoom, "InvertMouseWheelZoom", "Active"),
            BoolValue(&M::SaveErrorLog, "SaveErrorLog", "Active", true),
            BoolValue(&M::RigTreeViewExpandNodesThatContainSails, "RigTreeViewExpandNodesThatContainSails",
                      "Active", true),
            BoolValue(&M::ShowLabelsForNewOpenSaveButtons, "ShowLabelsForNewOpenSaveButtons", "Active", true),
            BoolValue(&M::ShowPanelLayoutButton, "ShowPanelLayoutButton", "Active", true),
            BoolValue(&M::ShowExportPanelsButton, "ShowExportPanelsButton", "Active", true),
            BoolValue(&M::OpenedActionToolbar, "OpenedActionToolbar", "Active"),
            BoolValue(&M::ActionToolbarAlwaysOnTop, "ActionToolbarAlwaysOnTop", "Active", true),
            BoolValue(&M::FibreScriptsToolbarAlwaysOnTop, "FibreScriptsToolbarAlwaysOnTop", "Active", true),
            BoolValue(&M::ShortcutsToolbarAlwaysOnTop, "ShortcutsToolbarAlwaysOnTop", "Active", true),
            BoolValue(&M::GroupOutlineProfilesBroadseamsWindows, "GroupOutlineProfilesBroadseamsWindows",
                      "Active"),
            BoolValue(&M::OutlineEditorUnitAngleIsPercentage, "OutlineEditorUnits",
                      "OutlineEditorUnitAngleIsPercentage", true),
            BoolValue(&M::OutlineEditorUnitCamberIsMeter, "OutlineEditorUnits",
                      "OutlineEditorUnitMaxCamberIsMeter"),
            BoolValue(&M::OutlineEditorUnitMaxBendIsMeter, "OutlineEditorUnits",
                      "OutlineEditorUnitMaxBendIsMeter"),
            BoolValue(&M::OutlineEditorUnitFrontBackIsMeter, "OutlineEditorUnits",
                      "OutlineEditorUnitFrontBackIsMeter"),
            BoolValue(&M::OutlineEditorUnitCurveOffsetPointOffsetIsMeter, "OutlineEditorUnits",
                      "OutlineEditorUnitCurveOffsetPointOffsetIsMeter"),
            BoolValue(&M::OutlineEditorDisplayAllSails, "OutlineEditor", "OutlineEditorDisplayAllSails"),
            BoolValue(&M::OutlineEditorDisplayCurveOffsetTools, "OutlineEditor",
                      "OutlineEditorDisplayCurveOffsetTools"),
            BoolValue(&M::OutlineEditorDisplayControlsForBezierCurvatureContinuity, "OutlineEditor",
                      "OutlineEditorDisplayControlsForBezierCurvatureContinuity", true),
            BoolValue(&M::OutlineEditorUseSkeletonColor, "OutlineEditor", "OutlineEditorUseSkeletonColor"),
            IntValue(&M::MouldEditorUnitAngle, "MouldEditorUnits", "MouldEditorUnitAngle", 1),
            BoolValue(&M::MouldEditorUnitCamberIsMeter, "MouldEditorUnits",
                      "MouldEditorUnitMaxCamberIsMeter"),
            BoolValue(&M::MouldEditorDisplayAllSails, "MouldEditor", "MouldEditorDisplayAllSails"),
            BoolValue(&M::MouldEditorAlwaysUseLuffPosAsAbscissa, "MouldEditor",
                      "MouldEditorAlwaysUseLuffPosAsAbscissa"),
            BoolValue(&M::MouldEditorDisplayCurvature, "MouldEditor", "MouldEditorDisplayCurvature"),
            BoolValue(&M::MouldEditorVert, "MouldEditor", "MouldEditorVert"),
            BoolValue(&M::MouldEditorModeStackedProfiles, "MouldEditor", "MouldEditorModeStackedProfiles")
                .DefaultFrom(&M::MouldEditorVert),
            BoolValue(&M::MouldEditorDisplayControlsForBezierCurvatureContinuity, "MouldEditor",
                      "MouldEditorDisplayControlsForBezierCurvatureContinuity", true),
            BoolValue(&M::MouldEditorUseSkeletonColor, "MouldEditor", "MouldEditorUseSkeletonColor"),
            IntValue(&M::ImportCloudOfPointsNbPtsHoriz, "ImportCloudOfPoints", "NbPtsHoriz", 50),
            IntValue(&M::ImportCloudOfPointsNbPtsVert, "ImportCloudOfPoints", "NbPtsVert", 50),
            IntValue(&M::Color3DPtSelector, "3DPtSelector", "PtColor", 32768),
            IntValue(&M::DefaultSailGeometryAssociationMode, "DefaultSailGeometryAssociation", "Mode"),
            BoolValue(&M::DisplayWarningIfSailGeoHeadParamsDiffer, "DisplayWarningIfSailGeoHeadParamsDiffer",
                      "Value"),
            BoolValue(&M::ShowSailMeasurementsChangedWarningIn3DView,
                      "ShowSailMeasurementsChangedWarningIn3DView", "Value", true),
            StringValue(&M::SailIdentSeparator, "SailIdentSeparator", "Value", "_"),
            RealValue(&M::PrimaryMonitorScaleFactor, "", "")
                .NeverStored(),  // -1.0 from the constructor: not measured yet
        }};
    // Returned by reference to a function-local static that is built once on the first call.
    return table;
}

// BindGroup connects t_configRecord::Misc with MiscTable under group key "Misc", so loading and
// saving this group runs the rows above.
const ConfigGroupBinding& MiscGroup() {
    static const ConfigGroupBinding binding = BindGroup<&t_configRecord::Misc, &MiscTable>("Misc");
    return binding;
}

}  // namespace tv
