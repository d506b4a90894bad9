// Stored form of one loop-path, scrim-group or batten-group setting.

#include "config/config_string_sail_settings.h"

#include <cmath>

namespace tv {

namespace {

using L = t_loopSettings;

// The real whose stored integer is PanelExtension x 1,000,000 / 10, rounded.
ConfigValue TwistedConnectionDefault(const L& s) {
    // The default for a PanelExtension of 0.25 is a stored 25000, which gives 0.025.
    // PanelExtension is read from the record as loaded so far, so its row has to come earlier in
    // the table.
    const double stored = std::nearbyint(static_cast<double>(s.PanelExtension) * 1000000.0 / 10.0);
    return static_cast<float>(stored / 1000000.0);
}

// One setting in both forms: the sectioned form (a fixed section and a value
// name) and the per-name form (a value name of its own in the element's key).
struct LoopSetting {
    // In the sectioned form this binding is used exactly as written.
    ValueBinding<L> sectioned;
    // In the per-name form this replaces the binding's name, and the binding's section is cleared.
    std::string perName;
};

const std::vector<LoopSetting>& LoopSettings() {
    // The list is built once, on the first call. Its order is the load order, and FixedExtension
    // and the twisted-connection row depend on it: both default from PanelExtension, which comes
    // before them.
    static const std::vector<LoopSetting> settings{
        {RealValue(&L::MachineHeadWidth, "Machine", "HeadWidth", 0.1f), "MachineHeadWidth"},
        {RealValue(&L::MachineCurvRadius, "Machine", "CurvRadius", 0.2f), "MachineCurvRadius"},
        {RealValue(&L::ArcLoopsAccuracy, "Loop", "ArcLoopsAccuracy", 0.017453f), "ArcLoopsAccuracy"},
        {RealValue(&L::MaxDistForConnection, "Loop", "MaxDistForConnection", 4.0f), "MaxDistForConnection"},
        // The per-name form differs: see LoopSettingsPerNameRows.
        {BoolValue(&L::PathExtDueToHeadWidth, "Machine", "PathExtDueToHeadWidth", true),
         "MachinePathExtDueToHeadWidth"},
        {BoolValue(&L::MachineConstrainedHeadRotation, "Machine", "ConstrainedHeadRotation", true),
         "MachineConstrainedHeadRotation"},
        {BoolValue(&L::AllowConnectionOverPanel, "Machine", "AllowConnectionOverPanel"),
         "AllowConnectionOverPanel"},
        {RealValue(&L::PanelExtension, "Panel", "Extension", 0.25f), "PanelExtension"},
        {RealValue(&L::FixedExtension, "Fixed", "Extension").DefaultFrom(&L::PanelExtension),
         "FixedExtension"},
        {RealValue(&L::TableLength, "Table", "Length", 15.0f), "TableLength"},
        {RealValue(&L::TableWidth, "Table", "Width", 2.0f), "TableWidth"},
        {IntValue(&L::LoopType, "Loop", "Type"), "LoopType"},
        {IntValue(&L::LoopMode, "Loop", "Mode"), "LoopMode"},
        {BoolValue(&L::AddPathStartAndEndExtensions, "Loop", "AddPathStartAndEndExtensions", true),
         "LoopAddPathStartAndEndExtensions"},
        {BoolValue(&L::PathLimitsOnBottomEdge, "Loop", "PathLimitsOnBottomEdge"),
         "LoopPathLimitsOnBottomEdge"},
        {BoolValue(&L::OptimizeSavedPath, "Loop", "OptimizeSavedPath"), "LoopOptimizeSavedPath"},
        {RealValue(&L::StraightConMaxAngle, "Loop", "StraightConMaxAngle", 3.141593f),
         "LoopStraightConMaxAngle"},
        {RealValue(&L::StraightConUTurnAngle, "Loop", "StraightConUTurnAngle", -1.0f),
         "LoopStraightConUTurnAngle"},
        {RealValue(&L::StraightConUTurnSquareSize, "Loop", "StraightConUTurnSquareSize", 0.2f),
         "LoopStraightConUTurnSquareSize"},
        {RealValue(&L::StraightConUTurnPtDistance, "Loop", "StraightConUTurnPtDistance", 0.04f),
         "LoopStraightConUTurnPtDistance"},
        {RealValue(&L::StraightConMaxPtDistForTwistedConnection, "Loop",
                   "StraightConMaxPtDistForTwistedConnection")
             .DefaultBy(&TwistedConnectionDefault),
         "LoopStraightConMaxPtDistForTwistedConnection"},
    };
    return settings;
}

}  // namespace

const std::vector<ValueBinding<t_loopSettings>>& LoopSettingsSectionedRows() {
    static const std::vector<ValueBinding<L>> rows = [] {
        std::vector<ValueBinding<L>> r;
        // Each sectioned row is the binding as it appears in the list, copied once into a static
        // table.
        for (const LoopSetting& s : LoopSettings()) r.push_back(s.sectioned);
        return r;
    }();
    return rows;
}

const std::vector<ValueBinding<t_loopSettings>>& LoopSettingsPerNameRows() {
    static const std::vector<ValueBinding<L>> rows = [] {
        std::vector<ValueBinding<L>> r;
        for (const LoopSetting& s : LoopSettings()) {
            ValueBinding<L> row = s.sectioned;
            // With the section cleared, the value sits directly in the sub-key that the caller
            // passes as the prefix.
            row.section.clear();
            row.name = s.perName;
            if (row.name == "MachinePathExtDueToHeadWidth") {
                // Older versions read this setting as "PathExtDueToHeadWidth" but wrote
                // it as "MachinePathExtDueToHeadWidth": both names are read, the
                // written one first; only the written one is saved.
                ValueBinding<L> legacy = s.sectioned;
                legacy.section.clear();
                // The legacy row is pushed first and only loads. It keeps the sectioned name
                // "PathExtDueToHeadWidth" and stores its result in the field.
                r.push_back(std::move(legacy).LoadOnly());
                // The written name then defaults to what the legacy row loaded. If only
                // "PathExtDueToHeadWidth"=false is stored, the field ends false; if both names are
                // stored, the "Machine..." value wins; if neither is stored, it ends true.
                row = std::move(row).DefaultFrom(&L::PathExtDueToHeadWidth);
            }
            // Because of the extra legacy row, this table holds one row more than the sectioned
            // one.
            r.push_back(std::move(row));
        }
        return r;
    }();
    return rows;
}

const std::vector<ValueBinding<t_AddScrimGroupSettings>>& ScrimGroupSettingsRows() {
    using S = t_AddScrimGroupSettings;
    // Every section is empty, so these values live directly in the element's sub-key, and the
    // "AddScrimGroupSettings_" prefix in the names keeps them apart. ScrimSpace 0.15 is stored as
    // 150000.
    static const std::vector<ValueBinding<S>> rows{
        RealValue(&S::ScrimSpace, "", "AddScrimGroupSettings_ScrimSpace", 0.15f),
        RealValue(&S::ScrimMargin, "", "AddScrimGroupSettings_ScrimMargin", 0.15f),
        RealValue(&S::ScrimAngle1Rd, "", "AddScrimGroupSettings_ScrimAngle1Rd"),
        RealValue(&S::ScrimAngle2Rd, "", "AddScrimGroupSettings_ScrimAngle2Rd", 1000.0f),
        RealValue(&S::ScrimAngle3Rd, "", "AddScrimGroupSettings_ScrimAngle3Rd", 1000.0f),
        IntValue(&S::ScrimMode, "", "AddScrimGroupSettings_ScrimMode"),
    };
    return rows;
}

const std::vector<ValueBinding<t_AddBattenGroupSettings>>& BattenGroupSettingsRows() {
    using B = t_AddBattenGroupSettings;
    // These use the same layout as the scrim rows. None has AtLeast, so a stored pass count is
    // kept exactly as read.
    static const std::vector<ValueBinding<B>> rows{
        IntValue(&B::BattenNumberOfPasses, "", "AddBattenGroupSettings_BattenNumberOfPasses", 5),
        RealValue(&B::BattenMaxCamber, "", "AddBattenGroupSettings_BattenMaxCamber", 0.15f),
        RealValue(&B::BattenMaxPosition, "", "AddBattenGroupSettings_BattenMaxPosition", 0.4f),
        RealValue(&B::BattenMinimumWidth, "", "AddBattenGroupSettings_BattenMinimumWidth", 0.01f),
        RealValue(&B::BattenExtensions, "", "AddBattenGroupSettings_BattenExtensions", 0.005f),
        BoolValue(&B::AddBattenPassesBelow, "", "AddBattenGroupSettings_AddBattenPassesBelow", true),
        BoolValue(&B::AddBattenPassesAbove, "", "AddBattenGroupSettings_AddBattenPassesAbove", true),
    };
    return rows;
}

}  // namespace tv

void ReadLoopSettings(t_QuendalIniFile& store, t_loopSettings& settings, bool perName,
                      const std::string& section) {
    // Only the per-name form uses `section`. The sectioned form reads each row's own fixed section
    // relative to the open key.
    if (perName)
        tv::LoadRows(store, tv::LoopSettingsPerNameRows(), settings, section);
    else
        tv::LoadRows(store, tv::LoopSettingsSectionedRows(), settings);
}

void WriteLoopSettings(t_QuendalIniFile& store, const t_loopSettings& settings, bool perName,
                       const std::string& section) {
    // The same table is used as in the read, so reading back what was written gives the same
    // values, apart from rounding reals to millionths. The legacy name is read but never written.
    if (perName)
        tv::SaveRows(store, tv::LoopSettingsPerNameRows(), settings, section);
    else
        tv::SaveRows(store, tv::LoopSettingsSectionedRows(), settings);
}

void ReadScrimGroupSettings(t_QuendalIniFile& store, t_AddScrimGroupSettings& settings,
                            const std::string& section) {
    // Every row loads from `section`. A value that is missing gets its row default.
    tv::LoadRows(store, tv::ScrimGroupSettingsRows(), settings, section);
}

void WriteScrimGroupSettings(t_QuendalIniFile& store, const t_AddScrimGroupSettings& settings,
                             const std::string& section) {
    tv::SaveRows(store, tv::ScrimGroupSettingsRows(), settings, section);
}

void ReadBattenGroupSettings(t_QuendalIniFile& store, t_AddBattenGroupSettings& settings,
                             const std::string& section) {
    tv::LoadRows(store, tv::BattenGroupSettingsRows(), settings, section);
}

void WriteBattenGroupSettings(t_QuendalIniFile& store, const t_AddBattenGroupSettings& settings,
                              const std::string& section) {
    // None of these rows is load-only, so ReadBattenGroupSettings gets back what was written here,
    // with reals rounded to millionths.
    tv::SaveRows(store, tv::BattenGroupSettingsRows(), settings, section);
}
