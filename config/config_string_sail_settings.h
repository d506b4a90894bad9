#pragma once
// The settings of the 2D string-sail export that come in lists: loop-path
// settings, scrim groups and batten groups, with the rows that store one
// element and the helpers that read and write one element in the open key.

#include <cstdint>
#include <string>
#include <vector>

#include "config/config_value_binding.h"
#include "config/quendal_ini_file.h"

// Loop-path settings of the 2D string-sail export.
struct t_loopSettings {
    std::string Name;
    float MachineHeadWidth{};
    float MachineCurvRadius{};
    float ArcLoopsAccuracy{};
    float MaxDistForConnection{};
    bool PathExtDueToHeadWidth{};
    bool MachineConstrainedHeadRotation{};
    bool AllowConnectionOverPanel{};
    float PanelExtension{};
    float FixedExtension{};
    float TableLength{};
    float TableWidth{};
    std::int32_t LoopType{};
    std::int32_t LoopMode{};
    bool AddPathStartAndEndExtensions{};
    bool PathLimitsOnBottomEdge{};
    bool OptimizeSavedPath{};
    float StraightConMaxAngle{};
    float StraightConUTurnAngle{};
    float StraightConUTurnSquareSize{};
    float StraightConUTurnPtDistance{};
    float StraightConMaxPtDistForTwistedConnection{};
};

struct t_AddScrimGroupSettings {
    std::string Name;
    float ScrimSpace{};
    float ScrimMargin{};
    float ScrimAngle1Rd{};  // radians
    float ScrimAngle2Rd{};
    float ScrimAngle3Rd{};
    std::int32_t ScrimMode{};
};

struct t_AddBattenGroupSettings {
    std::string Name;
    std::int32_t BattenNumberOfPasses{};
    float BattenMaxCamber{};
    float BattenMaxPosition{};
    float BattenMinimumWidth{};
    float BattenExtensions{};
    bool AddBattenPassesBelow{};
    bool AddBattenPassesAbove{};
};

// Equal names (case matters), reals within their tolerances (1e-5, or 1e-6
// for the finer ones; a NaN difference is unequal), the rest exactly.
bool operator==(const t_loopSettings& a, const t_loopSettings& b);
bool operator==(const t_AddScrimGroupSettings& a, const t_AddScrimGroupSettings& b);
bool operator==(const t_AddBattenGroupSettings& a, const t_AddBattenGroupSettings& b);

// Fills the twenty settings (not `Name`) from the open key: with `perName`
// false from the fixed sections "Machine", "Loop", "Panel", "Fixed" and
// "Table"; with `perName` true from the sub-key `section` under value names
// of their own.
void ReadLoopSettings(t_QuendalIniFile& store, t_loopSettings& settings, bool perName,
                      const std::string& section);
void WriteLoopSettings(t_QuendalIniFile& store, const t_loopSettings& settings, bool perName,
                       const std::string& section);
// One element in the sub-key `section` of the open key; `Name` is neither
// read nor written.
void ReadScrimGroupSettings(t_QuendalIniFile& store, t_AddScrimGroupSettings& settings,
                            const std::string& section);
void WriteScrimGroupSettings(t_QuendalIniFile& store, const t_AddScrimGroupSettings& settings,
                             const std::string& section);
void ReadBattenGroupSettings(t_QuendalIniFile& store, t_AddBattenGroupSettings& settings,
                             const std::string& section);
void WriteBattenGroupSettings(t_QuendalIniFile& store, const t_AddBattenGroupSettings& settings,
                              const std::string& section);

namespace tv {

// The stored values of one element, in their order; sections relative to
// where the element is read.
const std::vector<ValueBinding<t_loopSettings>>& LoopSettingsSectionedRows();
const std::vector<ValueBinding<t_loopSettings>>& LoopSettingsPerNameRows();
const std::vector<ValueBinding<t_AddScrimGroupSettings>>& ScrimGroupSettingsRows();
const std::vector<ValueBinding<t_AddBattenGroupSettings>>& BattenGroupSettingsRows();

}  // namespace tv
