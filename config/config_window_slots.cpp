// Windows store their placement in the configuration when they close.

#include "config/config_tervane2004.h"

void t_configTervane2004::SetConfigWindow(const std::string& p_window, int p_width, int p_height, int p_top,
                                          int p_left, bool p_visible) {
    // Searches the slot table by exact section name. A match rewrites the whole slot, with the
    // monitor index set to 0, and returns, so only an unknown name reaches the message below.
    for (const tv::WindowSlot& slot : tv::WindowSlots()) {
        if (slot.section == p_window) {  // exact case
            f_config.confWindows.*slot.field = t_configWindow{p_visible, p_width, p_height, p_top, p_left, 0};
            return;
        }
    }
    if (f_env.showMessage) f_env.showMessage("Error set config window : " + p_window + " doesn't exists");
}

// None of the outputs is written. The only effect is a message through showMessage, when that
// callback is set.
void t_configTervane2004::GetConfigWindow(const std::string&, int&, int&, int&, int&, int&, bool&) {
    if (f_env.showMessage) f_env.showMessage("Procedure non valide");
}
