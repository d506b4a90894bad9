/*
 * Copies the SQL file dialog's save and open rectangles between the form and two named window
 * slots; loading falls back to the form's bounds for an unplaced slot.
 */
#include "config/form_settings.h"

namespace {

tv::ScreenRect RectFromSlot(const t_configWindow& slot, const tv::ScreenRect& bounds) {
    // A negative width marks an unplaced slot; otherwise left 10, top 20, width 200 and height 100
    // give right 210 and bottom 120.
    if (slot.width < 0) return bounds;
    return {slot.left, slot.top, slot.left + slot.width, slot.top + slot.height};
}

}  // namespace

void t_FormSettingsClass::LoadFormSQLFileDialogSettings(const t_configTervane2004& p_config,
                                                        t_SQLFileDialogRects& p_form) const {
    const t_confWindows& w = p_config.f_config.confWindows;
    p_form.saveDialog = RectFromSlot(w.confFormSQLFileDialogSave, p_form.bounds);
    p_form.openDialog = RectFromSlot(w.confFormSQLFileDialogOpen, p_form.bounds);
}

void t_FormSettingsClass::SaveFormSQLFileDialogSettings(t_configTervane2004& p_config,
                                                        const t_SQLFileDialogRects& p_form) const {
    const auto store = [&](const char* slot, const tv::ScreenRect& r) {
        p_config.SetConfigWindow(slot, r.Width(), r.Height(), r.top, r.left, p_form.visible);
    };
    store("confFormSQLFileDialogSave", p_form.saveDialog);
    store("confFormSQLFileDialogOpen", p_form.openDialog);
}
