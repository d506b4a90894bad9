// The spreadsheet variable once named "IntermediateSlidersNumber" is now
// "IntermediateSlidesNumber"; tables saved by older versions are updated on
// every load.

#include "config/config_tervane2004.h"

namespace {

void CleanVariableTable(std::vector<std::string>& names, std::vector<std::string>& fields) {
    constexpr const char* kOldName = "IntermediateSlidersNumber";
    constexpr const char* kNewName = "IntermediateSlidesNumber";
    std::size_t oldAt = names.size();
    bool hasNew = false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == kOldName) oldAt = i;  // the last one counts
        if (names[i] == kNewName) hasNew = true;
    }
    if (oldAt == names.size()) return;
    if (!hasNew) {
        names[oldAt] = kNewName;
        return;
    }
    names.erase(names.begin() + static_cast<std::ptrdiff_t>(oldAt));
    if (oldAt < fields.size()) fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(oldAt));
    // Both lists end one shorter than the names were, even when the fields
    // list was out of step.
    fields.resize(names.size());
}

}  // namespace

void t_configTervane2004::CleanExcelSettings() {
    CleanVariableTable(f_config.ExcelSettings.VariableNames, f_config.ExcelSettings.ExcelFields);
    for (t_ExcelSetting& setting : f_config.ExcelSettings.Settings)
        CleanVariableTable(setting.VariableNames, setting.ExcelFields);
}
