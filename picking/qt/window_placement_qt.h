#pragma once
// Reading and storing a window's placement slot of the configuration.

#include <QRect>
#include <string>
#include <vector>

#include "config/screen_area.h"

class QWidget;
class t_TervaneSoftware;

namespace tv {

// The monitors of the running desktop (bounds and work areas).
std::vector<MonitorArea> DesktopMonitors();

// The slot's rectangle (client area), or `fallback` when the slot holds no
// placement (negative width); a stored rectangle whose title bar lies off
// every screen is brought back onto the nearest screen's work area.
QRect PlacementFromSlot(t_TervaneSoftware& software, const std::string& slot, const QRect& fallback);

// Stores width, height, top, left and visibility of the window in the slot.
void StorePlacement(t_TervaneSoftware& software, const std::string& slot, const QWidget& window);

}  // namespace tv
