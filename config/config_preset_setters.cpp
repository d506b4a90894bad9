// Replacing the named presets of the display, panel-export and
// production-sheet groups from the windows that edit them.

#include "config/config_tervane2004.h"

namespace {

// Replaces the whole list with a copy of presets; chosen becomes the selection only when presets
// is non-empty, so an empty replacement empties the list but leaves the old selection number in
// place.
template <class T>
void ReplacePresets(std::vector<T>& list, std::int32_t& selection, const std::vector<T>& presets,
                    int chosen) {
    list = presets;
    if (!presets.empty()) selection = chosen;
}

}  // namespace

// Each of the three setters hands one group's preset list and selection field to ReplacePresets;
// the only difference between them is where those fields live in the record.
void t_configTervane2004::SetConfigVisu(const std::vector<t_configVisu>& p_visuConf, int p_visuConfigEnCour) {
    ReplacePresets(f_config.confVisu.configArray, f_config.confVisu.visuConfigEnCour, p_visuConf,
                   p_visuConfigEnCour);
}

void t_configTervane2004::SetConfigPanelExport(const std::vector<t_configPanelExport>& p_ConfPanelExport,
                                               int p_ConfigPanelExportEnCours) {
    ReplacePresets(f_config.PanelExportConfigArray, f_config.PanelExportConfigPanelExportEnCours,
                   p_ConfPanelExport, p_ConfigPanelExportEnCours);
}

void t_configTervane2004::SetConfigFabrikSheet(const std::vector<t_configFabrikSheet>& p_ConfFabrikSheet,
                                               int p_ConfigFabrikSheetEnCours) {
    ReplacePresets(f_config.FabrikSheet.configArray, f_config.FabrikSheet.FabrikSheetConfigEnCour,
                   p_ConfFabrikSheet, p_ConfigFabrikSheetEnCours);
}
