// Stored form of one set of panel-export options. The current form's rows are
// the table; the list form is derived from it: each value is named after the
// current form's section (three exceptions) and lives in the set's section.

#include "config/config_panel_export.h"

#include <map>

namespace tv {

namespace {

using X = t_configPanelExport;

// Default of VectoriseNumbers, taken from the FileFormat the set holds when the default is asked
// for. Formats 6 and 7 give false and every other format gives true, so FileFormat 7 gives false
// and 3 gives true. The FileFormat row comes before this row in both row lists.
ConfigValue VectoriseNumbersDefault(const X& x) {
    return !(x.FileFormat == 6 || x.FileFormat == 7);
}

// "IncludeDetailMark" is a byte stored as two values: a Boolean (the byte is
// above 0) and the byte itself, whose default follows the Boolean.
ValueBinding<X> IncludeDetailMarkFlag() {
    // The Boolean half, in section IncludeDetailMark under the value name active. Saving reports
    // whether the byte is above 0, so a byte of 3 is written as true. Loading sets the byte to 1
    // or 0, and the byte row that follows may then replace it.
    ValueBinding<X> row;
    row.section = "IncludeDetailMark";
    row.name = "active";
    row.kind = ValueKind::Bool;
    row.get = [](const X& x) { return ConfigValue(x.IncludeDetailMark > 0); };
    row.set = [](X& x, const ConfigValue& v) { x.IncludeDetailMark = std::get<bool>(v) ? 1 : 0; };
    // When the store lacks the flag, it is false, so the byte becomes 0 unless its own row finds a
    // value.
    row.defaultOf = [](const X&) { return ConfigValue(false); };
    return row;
}

// The byte half, in its own section IncludeDetailMark2. Its default is the field itself, which
// holds the 0 or 1 the flag row has just set. A stored active=true with no byte gives 1, and a
// stored byte of 3 gives 3.
ValueBinding<X> IncludeDetailMarkByte() {
    return ByteValue(&X::IncludeDetailMark, "IncludeDetailMark2", "active")
        .DefaultFrom(&X::IncludeDetailMark);
}

}  // namespace

const std::vector<ValueBinding<t_configPanelExport>>& PanelExportCurrentRows() {
    // Built once, on the first call, in the order the list form also keeps. The optional last
    // argument of a row is its default, such as 0.005 for CrossSize. DefaultFrom makes a row
    // default to another field's value, and each such source row, other than the self-references,
    // stands earlier in the table. Read in table order, a patch option such as NumberRootPatches
    // therefore takes its panel counterpart's loaded value when it is itself absent.
    // IncludeDATFIBFiles defaults to itself, keeping what the caller put there before the load.
    static const std::vector<ValueBinding<X>> rows{
        IntValue(&X::FileFormat, "FileFormat", "Index"),
        IntValue(&X::NTVMode, "NTVMode", "Index"),
        IntValue(&X::UCorGCodeMode, "UCMode", "Index"),
        BoolValue(&X::OneGroupForOneMaterial, "OneGroupForOneMaterial", "active"),
        BoolValue(&X::OneFolderForOneMaterial, "OneFolderForOneMaterial", "active"),
        BoolValue(&X::LaunchPanelEditor, "LaunchPanelEditor", "active", true),
        BoolValue(&X::FilenameRequest, "FilenameRequest", "active"),
        StringValue(&X::DefaultExportFolder, "DefaultExportFolder", "active"),
        BoolValue(&X::FilenameIncludeRoot, "FilenameIncludeRoot", "active", true),
        BoolValue(&X::FilenameIncludeZoneId, "FilenameIncludeZoneId", "active", true),
        BoolValue(&X::FilenameIncludeGeneralId, "FilenameIncludeGeneralId", "active", true),
        BoolValue(&X::FilenameIncludeSeparator, "FilenameIncludeSeparator", "active", true),
        BoolValue(&X::IntegrateOverlapTracing, "IntegrateOverlapTracing", "active", true),
        BoolValue(&X::IntegrateOverlapTracingZone, "IntegrateOverlapTracingZone", "active")
            .DefaultFrom(&X::IntegrateOverlapTracing),
        IntValue(&X::SeamAssemblingMarks, "SeamAssemblingMarks", "Count"),
        BoolValue(&X::IntegrateTracingOnPatches, "IntegrateTracingOnPatches", "active"),
        BoolValue(&X::OptimizeCurves, "OptimizeCurves", "active"),
        BoolValue(&X::WistrelExport, "WistrelExport", "active"),
        BoolValue(&X::MarquageFlatLuffMarks, "PlotFlatLuffMarks", "active"),
        BoolValue(&X::ExportMaterialRefInsteadOfMaterialID, "ExportMaterialRefInsteadOfMaterialID", "active"),
        BoolValue(&X::IntegrateBattenStripe, "IntegrateBattenStripe", "active", true),
        BoolValue(&X::IntegrateReefStripe, "IntegrateReefStripe", "active"),
        BoolValue(&X::IntegrateReefPatchesAlignmentMarks, "IntegrateReefPatchesAlignmentMarks", "active"),
        IntValue(&X::ReefStripePosition, "ReefStripePosition", "Index"),
        BoolValue(&X::DoubleMarksForReefEyelets, "DoubleMarksForReefEyelets", "active"),
        BoolValue(&X::PlotOnlyExtremitiesOfShapeStripes, "PlotOnlyExtremitiesOfShapeStripes", "active"),
        BoolValue(&X::PlotOnlyExtremitiesOfBattens, "PlotOnlyExtremitiesOfBattens", "active"),
        BoolValue(&X::PlotBattenPocketMarks, "PlotBattenPocketMarks", "active"),
        BoolValue(&X::PlotWindows, "PlotWindows", "active", true),
        BoolValue(&X::PlotOnlyCornersOfWindows, "PlotOnlyCornersOfWindows", "active"),
        IncludeDetailMarkFlag(),
        IncludeDetailMarkByte(),
        BoolValue(&X::ConvertMarkToCross, "ConvertMarkToCross", "active"),
        BoolValue(&X::UseDifferentMarks, "UseDifferentMarks", "active", true),
        IntValue(&X::CoteBattenStripe, "CoteBattenStripe", "cote"),
        RealValue(&X::CrossSize, "CrossSize", "size", 0.005f),
        RealValue(&X::CornersOfWindowsMaxSize, "CornersOfWindowsMaxSize", "size", 0.02f),
        RealValue(&X::AngleDegThresholdASCIIExport, "AngleDegThresholdASCIIExport", "val", 10.0f),
        BoolValue(&X::AddPanelsNumbers, "AddPanelsNumbers", "active", true),
        RealValue(&X::NumberHeight, "NumberHeight", "size", 0.008f),
        RealValue(&X::NumberDensity, "NumberDensity", "density", 1.0f),
        RealValue(&X::NumberOffset, "NumberOffset", "size"),
        BoolValue(&X::NumberTrace, "NumberTrace", "trace", true),
        BoolValue(&X::NumberOnlyOnePanels, "NumberOnlyOne", "trace"),
        BoolValue(&X::NumbersOnOneSeamPanels, "NumbersOnOneSeam", "val", true),
        BoolValue(&X::NumberOnlyOnePatches, "NumberOnlyOnePatches", "trace")
            .DefaultFrom(&X::NumberOnlyOnePanels),
        BoolValue(&X::NumbersOnOneSeamPatches, "NumbersOnOneSeamPatches", "val")
            .DefaultFrom(&X::NumbersOnOneSeamPanels),
        BoolValue(&X::NumberRootPanels, "NumberRoot", "trace"),
        BoolValue(&X::NumberAliasPanels, "NumberAlias", "trace"),
        BoolValue(&X::NumberGlobalIDPanels, "NumberGlobalID", "trace", true),
        BoolValue(&X::NumberZoneIDPanels, "NumberZoneID", "trace"),
        BoolValue(&X::NumberZoneIDZPanels, "NumberZoneIDZ", "trace", true),
        BoolValue(&X::NumberZoneIDidZPanels, "NumberZoneIDidZ", "trace").DefaultFrom(&X::NumberZoneIDPanels),
        BoolValue(&X::NumberSeparatorPanels, "NumberSeparator", "trace", true),
        BoolValue(&X::NumberRootPatches, "NumberRootPatches", "trace").DefaultFrom(&X::NumberRootPanels),
        BoolValue(&X::NumberAliasPatches, "NumberAliasPatches", "trace").DefaultFrom(&X::NumberAliasPanels),
        BoolValue(&X::NumberGlobalIDPatches, "NumberGlobalIDPatches", "trace")
            .DefaultFrom(&X::NumberGlobalIDPanels),
        BoolValue(&X::NumberZoneIDPatches, "NumberZoneIDPatches", "trace")
            .DefaultFrom(&X::NumberZoneIDPanels),
        BoolValue(&X::NumberZoneIDZPatches, "NumberZoneIDZPatches", "trace")
            .DefaultFrom(&X::NumberZoneIDZPanels),
        BoolValue(&X::NumberZoneIDidZPatches, "NumberZoneIDidZPatches", "trace")
            .DefaultFrom(&X::NumberZoneIDidZPanels),
        BoolValue(&X::NumberSeparatorPatches, "NumberSeparatorPatches", "trace")
            .DefaultFrom(&X::NumberSeparatorPanels),
        RealValue(&X::ScaleFactX, "ScaleFactX", "fact", 1.0f),
        RealValue(&X::ScaleFactY, "ScaleFactY", "fact", 1.0f),
        RealValue(&X::YarnDensityMin, "YarnDensityMin", "val", 1.0f),
        RealValue(&X::YarnDensityMax, "YarnDensityMax", "val", 10.0f),
        BoolValue(&X::OLD_FiberPathInTracingLayer, "FiberPathInTracingLayer", "val"),
        BoolValue(&X::LissageYarns, "LissageYarns", "val", true),
        BoolValue(&X::LissageYarnsHautePrecision, "LissageYarnsHautePrecision", "val"),
        // Written, never read: every load sets 0.005.
        RealValue(&X::CoeffLissageYarns1, "CoeffLissageYarns1", "val", 0.005f).SaveOnly(),
        RealValue(&X::CoeffLissageYarns2, "CoeffLissageYarns2", "val", 0.025f),
        RealValue(&X::MinimumYarnLength, "MinimumYarnLength", "val", -1.0f),
        RealValue(&X::MaxNodeSpacingOnPasses, "MaxNodeSpacingOnPasses", "val", -1.0f),
        BoolValue(&X::CompressExportedFiles, "CompressExportedFiles", "val"),
        BoolValue(&X::IncludePDFFabrikSheet, "IncludePDFFabrikSheet", "val"),
        // Defaults to Misc.ExportDatFibDescriptionFile, put into the set before it is loaded.
        BoolValue(&X::IncludeDATFIBFiles, "IncludeDATFIBFiles", "val").DefaultFrom(&X::IncludeDATFIBFiles),
        BoolValue(&X::SendZipFileByEmail, "SendZipFileByEmail", "val"),
        StringValue(&X::DefaultEmail, "DefaultEmail", "val"),
        BoolValue(&X::GroupExportedFilesInNewFolder, "GroupExportedFilesInNewFolder", "val"),
        BoolValue(&X::YarnsLayout2D, "YarnsLayout2D", "val"),
        BoolValue(&X::YarnsLayout2D3DMix, "YarnsLayout2D3DMix", "val"),
        BoolValue(&X::YarnsLayout2DUseBattenLayout, "YarnsLayout2DUseBattenLayout", "val"),
        BoolValue(&X::UnderlineChars, "UnderlineChars", "val"),  // true in the list form
        BoolValue(&X::VectoriseNumbers, "VectoriseNumbers", "val").DefaultBy(&VectoriseNumbersDefault),
        BoolValue(&X::SimplifiedNumbers, "SimplifiedNumbers", "val"),
        BoolValue(&X::AllowFiberPathToStopInTheMiddleOfAPanel, "AllowFiberPathToStopInTheMiddleOfAPanel",
                  "val"),
        BoolValue(&X::MarquerContourPatchs, "MarquerContourPatchs", "val"),
        BoolValue(&X::MarquerContourPatchsExtremites, "MarquerContourPatchsExtremites", "val"),
        BoolValue(&X::MarquerContourAdditionalPanels, "MarquerContourAdditionalPanels", "val", true),
        BoolValue(&X::SplitPanelsIfInternalCuttings, "SplitPanelsIfInternalCuttings", "val"),
        BoolValue(&X::noThreadAlignment, "noThreadAlignment", "val"),
        BoolValue(&X::PanelInBlock, "PanelInBlock", "val"),
        BoolValue(&X::NoRotationInSailView, "NoRotationInSailView", "val"),
        BoolValue(&X::StackedPanelsInSailView, "StackedPanelsInSailView", "val"),
        BoolValue(&X::PreNestedViewInsteadOfSailView, "PreNestedViewInsteadOfSailView", "val"),
        BoolValue(&X::IncludePreNestingInNx3, "IncludePreNestingInNx3", "val", true),
        IntValue(&X::FlipPanels, "FlipPanels", "val"),
        IntValue(&X::FlipPatches, "FlipPatches", "val"),
        IntValue(&X::Rotate180Panels, "RotatePanels", "val"),
        IntValue(&X::Rotate180Patches, "RotatePatches", "val"),
        RealValue(&X::YarnsExtFoot, "YarnsExtFoot", "val"),
        RealValue(&X::YarnsExtLeech, "YarnsExtLeech", "val"),
        RealValue(&X::YarnsExtHead, "YarnsExtHead", "val"),
        RealValue(&X::YarnsExtLuff, "YarnsExtLuff", "val"),
        RealValue(&X::YarnsExtSeams, "YarnsExtSeams", "val"),
        BoolValue(&X::OLD_UseSpecificToolForInternalDrawings, "UseSpecificToolForInternalDrawings", "val"),
        BoolValue(&X::BreakPolylinesAtCorner, "BreakPolylinesAtCorner", "val"),
        BoolValue(&X::PlotOnlyFiberPassesStartAndEnd, "PlotOnlyFiberPassesStartAndEnd", "val"),
        BoolValue(&X::UseScriptColorForFibrePasses, "UseScriptColorForFibrePasses", "val", true),
        BoolValue(&X::StraightFiberPasses, "StraightFiberPasses", "val"),
        BoolValue(&X::ExportOnlyBoundaryPasses, "ExportOnlyBoundaryPasses", "val"),
        BoolValue(&X::ExportTapeOutlineInsteadOfTapeCenterLine, "ExportTapeOutlineInsteadOfTapeCenterLine",
                  "val"),
        BoolValue(&X::ExportTapeLimitsInsteadOfTapeCenterline, "ExportTapeLimitsInsteadOfTapeCenterline",
                  "val"),
        BoolValue(&X::DoNotStartTapesAtSailCorners, "DoNotStartTapesAtSailCorners", "val"),
        BoolValue(&X::TapeForce3DExport, "TapeForce3DExport", "val"),
        BoolValue(&X::IncludeDataInZCoord, "IncludeDataInZCoord", "val"),
        RealValue(&X::TapePenOffsetX, "TapePenOffsetX", "fact"),
        RealValue(&X::TapePenOffsetY, "TapePenOffsetY", "fact"),
        BoolValue(&X::UseCustomTapePenOffset, "UseCustomTapePenOffset", "val"),
        IntValue(&X::LayerOutilContourPanneau, "LayerOutilContour", "val", -1),
        IntValue(&X::LayerOutilContourPatch, "LayerOutilContourPatch", "val", -1),
        IntValue(&X::LayerOutilDecoupe, "LayerOutilDecoupe", "val", -1),
        IntValue(&X::LayerOutilTrace, "LayerOutilTrace", "val", -1),
        IntValue(&X::LayerOutilFibre1, "LayerOutilFibre1", "val", -1),
        IntValue(&X::LayerOutilNumerotation, "LayerOutilNumerotation", "val", -1),
        IntValue(&X::LayerOutilMarker, "LayerOutilMarker", "val", -1),
        IntValue(&X::LayerOutilTrace_Window, "LayerOutilTrace_Window", "val", -1),
        IntValue(&X::LayerOutilTrace_Batten, "LayerOutilTrace_Batten", "val", -1),
        IntValue(&X::LayerOutilTrace_Stripe, "LayerOutilTrace_Stripe", "val", -1),
        IntValue(&X::LayerOutilTrace_Reef, "LayerOutilTrace_Reef", "val", -1),
        IntValue(&X::LayerOutilTrace_Telltale, "LayerOutilTrace_Telltale", "val", -1),
        IntValue(&X::LayerOutilTrace_ReefEyelet, "LayerOutilTrace_ReefEyelet", "val", -1),
        // Read after the layer defaults of the file format in the family's loader;
        // its default does not depend on them, so the order makes no difference.
        BoolValue(&X::SameToolOrLayerForAllFibreGroups, "SameToolOrLayerForAllFibreGroups", "val")
            .DefaultFrom(&X::OLD_FiberPathInTracingLayer),
    };
    // The same const table is returned on every call; PanelExportListRows copies its rows rather
    // than altering them.
    return rows;
}

// Derives the list form by copying every current row, naming its value after its current section
// and emptying that section. All values then sit side by side in the one section a set is stored
// under.
const std::vector<ValueBinding<t_configPanelExport>>& PanelExportListRows() {
    // Computed once, on the first call, by an immediately invoked lambda.
    static const std::vector<ValueBinding<X>> rows = [] {
        // Only these three sections differ from their list-form name: section FileFormat with
        // value Index is stored in list form as FileFormatIndex. Any other section, such as
        // CrossSize with value size, is stored as CrossSize.
        const std::map<std::string, std::string> renamed{
            {"FileFormat", "FileFormatIndex"}, {"NTVMode", "NTVModeIndex"}, {"UCMode", "UCModeIndex"}};
        std::vector<ValueBinding<X>> list;
        // Taken by value, so the edits below leave the current table untouched.
        for (ValueBinding<X> row : PanelExportCurrentRows()) {
            const auto it = renamed.find(row.section);
            // Value names must stay distinct within a set's section, so each current section has
            // to be unique. The two halves of IncludeDetailMark stay apart only because the byte's
            // section is IncludeDetailMark2.
            row.name = it != renamed.end() ? it->second : row.section;
            // An empty section puts the value directly under the prefix the caller passes, which
            // for a named set is its name.
            row.section.clear();
            // This is the one list-form default that differs from the current form: UnderlineChars
            // defaults to true here and to false in the current form.
            if (row.name == "UnderlineChars")
                row = std::move(row).DefaultBy([](const X&) { return ConfigValue(true); });
            list.push_back(std::move(row));
        }
        return list;
    }();
    return rows;
}

// Rows are read first and the layers completed second, because the completion reads the FileFormat
// just loaded and fills only numbers still negative after the load. For example, a stored
// FileFormat 9 with no LayerOutilDecoupe keeps the row default -1, which then becomes 1.
void LoadPanelExportSet(t_QuendalIniFile& store, const std::vector<ValueBinding<t_configPanelExport>>& rows,
                        t_configPanelExport& set, const std::string& prefix) {
    LoadRows(store, rows, set, prefix);
    // Both forms pass through here, so a current set is completed the same way as a named one.
    ApplyPanelExportLayerDefaults(set);
}

}  // namespace tv

// Sets the name and the caller's IncludeDATFIBFiles default before loading. The list rows store no
// name, and the IncludeDATFIBFiles row defaults to whatever the field holds when it is read, so
// both assignments must come first.
void ReadPanelExportConfig(t_QuendalIniFile& p_store, const std::string& p_name,
                           t_configPanelExport& p_config, bool p_IncludeDATFIBFilesDefault) {
    p_config.nom = p_name;
    p_config.IncludeDATFIBFiles = p_IncludeDATFIBFilesDefault;
    // The set's name doubles as the prefix, so its values are read from the section named after
    // it.
    tv::LoadPanelExportSet(p_store, tv::PanelExportListRows(), p_config, p_name);
}

void WritePanelExportConfig(t_QuendalIniFile& p_store, const t_configPanelExport& p_config) {
    // The prefix is the set's own name, the same section ReadPanelExportConfig reads.
    // CoeffLissageYarns1 is written here even though no load reads it back.
    tv::SaveRows(p_store, tv::PanelExportListRows(), p_config, p_config.nom);
}

// Fills the seven main tool and layer numbers from one row of numbers per format. The trace layers
// for windows, battens, stripes, reefs, telltales and reef eyelets are not touched.
void ApplyPanelExportLayerDefaults(t_configPanelExport& p_config) {
    struct Layers {
        int panelContour, contourPatch, decoupe, trace, fibre1, numbering, marker;
    };
    constexpr int kKeep = -1;  // the format has no number of its own for this tool
    // Every entry starts as kKeep, so a format without a case, such as 0, 1 or 5, changes nothing.
    Layers layers{kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep};
    // The format picks one row of numbers: FileFormat 9, for example, gives 0 for both contours, 1
    // for cutting, 2 for tracing, then 1001, 19 and 999.
    switch (p_config.FileFormat) {
        case 2:
        case 6:
        case 7:
        case 8:
        case 13:
        case 14:
        case 15:
        case 16:
            layers = {1, 1, 11, 8, 1001, 19, 999};
            break;
        case 3:
        case 4:
            // Formats 3 and 4 supply only the two contours, the cutting and the tracing; fibre,
            // numbering and marker keep what was loaded.
            layers = {0, 0, 0, 1, kKeep, kKeep, kKeep};
            break;
        case 9:
            layers = {0, 0, 1, 2, 1001, 19, 999};
            break;
        default:
            break;
    }
    // A field is filled only when it is negative and the format has a number. With format 2, a
    // LayerOutilTrace of -1 becomes 8, while a stored 5 or 0 is kept; with format 3, a negative
    // LayerOutilFibre1 stays negative.
    const auto complete = [](std::int32_t& field, int number) {
        if (field < 0 && number != kKeep) field = number;
    };
    complete(p_config.LayerOutilContourPanneau, layers.panelContour);
    complete(p_config.LayerOutilContourPatch, layers.contourPatch);
    complete(p_config.LayerOutilDecoupe, layers.decoupe);
    complete(p_config.LayerOutilTrace, layers.trace);
    complete(p_config.LayerOutilFibre1, layers.fibre1);
    complete(p_config.LayerOutilNumerotation, layers.numbering);
    complete(p_config.LayerOutilMarker, layers.marker);
}
