#pragma once
// Panel-export options: one set of options of the family's panel export, the
// rows that store it in its two forms (the current set in the group key
// "PanelExport", named sets one section each below "PanelExport\configs"),
// and the completion of its tool and layer numbers from its file format.

#include <cstdint>
#include <string>
#include <vector>

#include "config/config_value_binding.h"
#include "config/quendal_ini_file.h"

// One named panel-export configuration.
struct t_configPanelExport {
    std::string nom;  // not stored for the current set
    std::int32_t FileFormat{};
    std::int32_t NTVMode{};
    std::int32_t UCorGCodeMode{};
    bool OneGroupForOneMaterial{};
    bool OneFolderForOneMaterial{};
    bool LaunchPanelEditor{};
    bool FilenameRequest{};
    std::string DefaultExportFolder;
    bool FilenameIncludeRoot{};
    bool FilenameIncludeZoneId{};
    bool FilenameIncludeGeneralId{};
    bool FilenameIncludeSeparator{};
    bool IntegrateOverlapTracing{};
    bool IntegrateOverlapTracingZone{};
    std::int32_t SeamAssemblingMarks{};
    bool IntegrateTracingOnPatches{};
    bool OptimizeCurves{};
    bool WistrelExport{};
    bool MarquageFlatLuffMarks{};
    bool ExportMaterialRefInsteadOfMaterialID{};
    bool IntegrateBattenStripe{};
    bool IntegrateReefStripe{};
    bool IntegrateReefPatchesAlignmentMarks{};
    std::int32_t ReefStripePosition{};
    bool DoubleMarksForReefEyelets{};
    bool PlotOnlyExtremitiesOfShapeStripes{};
    bool PlotOnlyExtremitiesOfBattens{};
    bool PlotBattenPocketMarks{};
    bool PlotWindows{};
    bool PlotOnlyCornersOfWindows{};
    std::uint8_t IncludeDetailMark{};
    bool ConvertMarkToCross{};
    bool UseDifferentMarks{};
    std::int32_t CoteBattenStripe{};
    float CrossSize{};
    float CornersOfWindowsMaxSize{};
    float AngleDegThresholdASCIIExport{};
    bool AddPanelsNumbers{};
    float NumberHeight{};
    float NumberDensity{};
    float NumberOffset{};
    bool NumberTrace{};
    bool NumberOnlyOnePanels{};
    bool NumbersOnOneSeamPanels{};
    bool NumberOnlyOnePatches{};
    bool NumbersOnOneSeamPatches{};
    bool NumberRootPanels{};
    bool NumberAliasPanels{};
    bool NumberGlobalIDPanels{};
    bool NumberZoneIDPanels{};
    bool NumberZoneIDZPanels{};
    bool NumberZoneIDidZPanels{};
    bool NumberSeparatorPanels{};
    bool NumberRootPatches{};
    bool NumberAliasPatches{};
    bool NumberGlobalIDPatches{};
    bool NumberZoneIDPatches{};
    bool NumberZoneIDZPatches{};
    bool NumberZoneIDidZPatches{};
    bool NumberSeparatorPatches{};
    float ScaleFactX{};
    float ScaleFactY{};
    float YarnDensityMin{};
    float YarnDensityMax{};
    bool LissageYarns{};
    bool LissageYarnsHautePrecision{};
    float CoeffLissageYarns1{};
    float CoeffLissageYarns2{};
    float MinimumYarnLength{};
    float MaxNodeSpacingOnPasses{};
    bool CompressExportedFiles{};
    bool IncludePDFFabrikSheet{};
    bool IncludeDATFIBFiles{};
    bool SendZipFileByEmail{};
    std::string DefaultEmail;
    bool GroupExportedFilesInNewFolder{};
    bool YarnsLayout2D{};
    bool YarnsLayout2D3DMix{};
    bool YarnsLayout2DUseBattenLayout{};
    bool UnderlineChars{};
    bool VectoriseNumbers{};
    bool SimplifiedNumbers{};
    bool AllowFiberPathToStopInTheMiddleOfAPanel{};
    bool MarquerContourPatchs{};
    bool MarquerContourPatchsExtremites{};
    bool MarquerContourAdditionalPanels{};
    bool SplitPanelsIfInternalCuttings{};
    bool noThreadAlignment{};
    bool PanelInBlock{};
    bool NoRotationInSailView{};
    bool StackedPanelsInSailView{};
    bool PreNestedViewInsteadOfSailView{};
    bool IncludePreNestingInNx3{};
    std::int32_t FlipPanels{};
    std::int32_t FlipPatches{};
    std::int32_t Rotate180Panels{};
    std::int32_t Rotate180Patches{};
    float YarnsExtFoot{};
    float YarnsExtLeech{};
    float YarnsExtHead{};
    float YarnsExtLuff{};
    float YarnsExtSeams{};
    bool BreakPolylinesAtCorner{};
    bool PlotOnlyFiberPassesStartAndEnd{};
    bool UseScriptColorForFibrePasses{};
    bool StraightFiberPasses{};
    bool ExportOnlyBoundaryPasses{};
    bool ExportTapeOutlineInsteadOfTapeCenterLine{};
    bool ExportTapeLimitsInsteadOfTapeCenterline{};
    bool DoNotStartTapesAtSailCorners{};
    bool TapeForce3DExport{};
    bool IncludeDataInZCoord{};
    float TapePenOffsetX{};
    float TapePenOffsetY{};
    bool UseCustomTapePenOffset{};
    std::int32_t LayerOutilContourPanneau{};
    std::int32_t LayerOutilContourPatch{};
    std::int32_t LayerOutilDecoupe{};
    std::int32_t LayerOutilTrace{};
    std::int32_t LayerOutilFibre1{};
    std::int32_t LayerOutilNumerotation{};
    std::int32_t LayerOutilMarker{};
    std::int32_t LayerOutilTrace_Window{};
    std::int32_t LayerOutilTrace_Batten{};
    std::int32_t LayerOutilTrace_Stripe{};
    std::int32_t LayerOutilTrace_Reef{};
    std::int32_t LayerOutilTrace_Telltale{};
    std::int32_t LayerOutilTrace_ReefEyelet{};
    bool SameToolOrLayerForAllFibreGroups{};
    bool OLD_FiberPathInTracingLayer{};
    bool OLD_UseSpecificToolForInternalDrawings{};
    bool IsConfigFromExternalFile{};  // never stored: the set came from a file
    friend bool operator==(const t_configPanelExport&, const t_configPanelExport&) = default;
};

// Reads the set stored in list form in the section `p_name` of the open key
// into `p_config` (which takes the name); `p_IncludeDATFIBFilesDefault` is the
// default of "IncludeDATFIBFiles". "CoeffLissageYarns1" is not read: the set
// gets 0.005. The tool and layer numbers are completed from the file format.
void ReadPanelExportConfig(t_QuendalIniFile& p_store, const std::string& p_name,
                           t_configPanelExport& p_config, bool p_IncludeDATFIBFilesDefault);
// Writes the set in list form in the section named by its `nom`.
void WritePanelExportConfig(t_QuendalIniFile& p_store, const t_configPanelExport& p_config);
// Replaces each unset (negative) tool or layer number for which the file
// format has a number of its own.
void ApplyPanelExportLayerDefaults(t_configPanelExport& p_config);

namespace tv {

// The stored values of a set in its current form (section and value name)
// and in its list form (a value name in the set's own section).
const std::vector<ValueBinding<t_configPanelExport>>& PanelExportCurrentRows();
const std::vector<ValueBinding<t_configPanelExport>>& PanelExportListRows();

// Loads a set from `prefix` in either form: the tool and layer numbers
// completed, "IncludeDATFIBFiles" defaulting to the value the set holds
// when called.
void LoadPanelExportSet(t_QuendalIniFile& store, const std::vector<ValueBinding<t_configPanelExport>>& rows,
                        t_configPanelExport& set, const std::string& prefix);

}  // namespace tv
