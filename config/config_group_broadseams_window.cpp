// Broadseam window settings (group key "BroadseamsWindow"). Unless a row says
// otherwise, the section is the field's name and the value name "Value".

#include "config/config_groups.h"

namespace tv {

// Maps each field to its stored section, value name and default. The static table is built once,
// on the first call.
const GroupTable<t_configBroadseamsWindow>& BroadseamsWindowTable() {
    using B = t_configBroadseamsWindow;
    // Most rows use the field's name as the section. The exceptions are
    // BeforeBroadseamingPanelsNumber ("SlicesNumber") and
    // AfterBroadseamingLimiteLargeurPanneauRatioCorde ("AfterBroadseamingPanelWidthLimit").
    // DefaultFrom and DefaultBy rows take their default from another field of the same record, and
    // each source row comes earlier in the list. For example, with UnitIsPercentage true,
    // DetailsDisplayValuesInPercentage defaults to true and DetailsDisplayValuesInMM defaults to
    // false.
    static const GroupTable<B> table{
        "BroadseamsWindow",
        {
            IntValue(&B::BeforeBroadseamingPanelsNumber, "SlicesNumber", "Value", 8),
            IntValue(&B::EdgesDivisionCount, "EdgesDivisionCount", "Value")
                .DefaultFrom(&B::BeforeBroadseamingPanelsNumber),
            RealValue(&B::LeechPanelSize, "LeechPanelSize", "Value", 10.0f),
            RealValue(&B::LuffPanelSize, "LuffPanelSize", "Value", 10.0f),
            RealValue(&B::FootPanelSize, "FootPanelSize", "Value", 10.0f),
            RealValue(&B::HeadPanelSize, "HeadPanelSize", "Value", 10.0f),
            BoolValue(&B::UnitIsPercentage, "UnitIsPercentage", "Value"),
            BoolValue(&B::ShowVerticalCurvesPercentage, "ShowVerticalCurvesPercentage", "Value"),
            BoolValue(&B::ShowVerticalCurvesMillimeter, "ShowVerticalCurvesMillimeter", "Value", true),
            BoolValue(&B::ShowSectionsDraftVerticalCurve, "ShowSectionsDraftVerticalCurve", "Value"),
            BoolValue(&B::BroadseamsValuesPercentageVsSeamsDevLength,
                      "BroadseamsValuesPercentageVsSeamsDevLength", "Value"),
            BoolValue(&B::DisplayAllSails, "DisplayAllSails", "Value"),
            IntValue(&B::LeechBeforeBroadseamingSymSailCalcMode, "LeechBeforeBroadseamingSymSailCalcMode",
                     "Value"),
            IntValue(&B::PercentageMode, "PercentageMode", "Value"),
            IntValue(&B::DetailsPercentageMode, "DetailsPercentageMode", "Value")
                .DefaultFrom(&B::PercentageMode),
            IntValue(&B::MiterCalculationMode, "MiterCalculationMode", "Value"),
            RealValue(&B::ScaleVisuBroadseams, "ScaleVisuBroadseams", "Value", 5.0f),
            RealValue(&B::ScaleVisuBroadseamsDetails, "ScaleVisuBroadseamsDetails", "Value", 5.0f),
            RealValue(&B::ScaleVisuVerticalCurves, "ScaleVisuVerticalCurves", "Value", 5.0f),
            IntValue(&B::DisplayWindowMode, "DisplayWindowMode", "Value", 1),
            IntValue(&B::MiterCalculationWithAverage, "MiterCalculationWithAverage", "Value", 1),
            BoolValue(&B::ModeLuffLeft, "ModeLuffLeft", "Value", true),
            IntValue(&B::BroadseamsVerticalPlotsDisplayMode, "BroadseamsVerticalPlotsDisplayMode", "Value",
                     2),
            IntValue(&B::BroadseamsValuesDisplayMode, "BroadseamsValuesDisplayMode", "Value", 2),
            RealValue(&B::AfterBroadseamingLimiteLargeurPanneauRatioCorde, "AfterBroadseamingPanelWidthLimit",
                      "Value", 0.33f),
            BoolValue(&B::DisplaySelectedBroadseamLengths, "DisplaySelectedBroadseamLengths", "Value"),
            BoolValue(&B::UseSkeletonColorIfMultipleSailsDisplayed,
                      "UseSkeletonColorIfMultipleSailsDisplayed", "Value"),
            BoolValue(&B::DetailsShowVerticals, "DetailsShowVerticals", "Value"),
            BoolValue(&B::DisplayValuesInAllUnits, "DisplayValuesInAllUnits", "Value"),
            BoolValue(&B::DetailsDisplayValuesInPercentageOfMid, "DetailsDisplayValuesInPercentageOfMid",
                      "Value"),
            BoolValue(&B::DetailsDisplayValuesInPercentage, "DetailsDisplayValuesInPercentage", "Value")
                .DefaultFrom(&B::UnitIsPercentage),
            BoolValue(&B::DetailsDisplayValuesInMM, "DetailsDisplayValuesInMM", "Value")
                .DefaultBy([](const B& b) { return ConfigValue(!b.UnitIsPercentage); }),
            BoolValue(&B::DetailsDisplaySums, "DetailsDisplaySums", "Value"),
            BoolValue(&B::ShowSmoothEdgeCurveVirtualLayout, "ShowSmoothEdgeCurveVirtualLayout", "Value",
                      true),
            BoolValue(&B::ShowSmoothEdgeCurveRealLayout, "ShowSmoothEdgeCurveRealLayout", "Value", true),
            BoolValue(&B::UseSmoothEdgeCurveForMidMaxCalcVirtualLayout,
                      "UseSmoothEdgeCurveForMidMaxCalcVirtualLayout", "Value", true),
            BoolValue(&B::UseSmoothEdgeCurveForMidMaxCalcRealLayout,
                      "UseSmoothEdgeCurveForMidMaxCalcRealLayout", "Value", true),
            BoolValue(&B::BeforeBroadseamingReelEdgeDivisionAtEachSeam,
                      "BeforeBroadseamingReelEdgeDivisionAtEachSeam", "Value", true),
            IntValue(&B::OneBroadseamDisplayMode, "OneBroadseamDisplayMode", "Value"),
        }};
    // Returns a reference to the function-local static, which stays valid for the whole program.
    return table;
}

// Binds the table to the BroadseamsWindow member of t_configRecord under the group name
// "BroadseamsWindow". The record member and the table's struct type must match.
const ConfigGroupBinding& BroadseamsWindowGroup() {
    static const ConfigGroupBinding binding =
        BindGroup<&t_configRecord::BroadseamsWindow, &BroadseamsWindowTable>("BroadseamsWindow");
    // Every call returns the same binding, built once on the first call.
    return binding;
}

}  // namespace tv
