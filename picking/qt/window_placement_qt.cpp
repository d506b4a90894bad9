// Window placement slots on Qt windows.

#include "picking/qt/window_placement_qt.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "config/config_windows.h"
#include "config/tervane_software.h"

namespace tv {

namespace {

// Right and bottom are exclusive edges: a rectangle at left 10 and 100 wide gives right 110, where
// QRect::right() would give 109.
ScreenRect ToScreenRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

}  // namespace

std::vector<MonitorArea> DesktopMonitors() {
    std::vector<MonitorArea> monitors;
    for (const QScreen* screen : QGuiApplication::screens()) {
        monitors.push_back({ToScreenRect(screen->geometry()), ToScreenRect(screen->availableGeometry())});
    }
    return monitors;
}

// The slot is found by section name among WindowSlots and read through its member pointer. A copy
// is clamped, so the stored configuration is left unchanged. An unknown slot also gives the
// fallback.
QRect PlacementFromSlot(t_TervaneSoftware& software, const std::string& slot, const QRect& fallback) {
    for (const WindowSlot& s : WindowSlots()) {
        if (s.section != slot) continue;
        t_configWindow stored = software.f_configuration.f_config.confWindows.*s.field;
        if (stored.width < 0) return fallback;
        ClampWindowToMonitor(stored, DesktopMonitors());
        return QRect(stored.left, stored.top, stored.width, stored.height);
    }
    return fallback;
}

void StorePlacement(t_TervaneSoftware& software, const std::string& slot, const QWidget& window) {
    const QRect r = window.geometry();
    // The arguments go in the order width, height, top, left, followed by whether the window is
    // visible.
    software.f_configuration.SetConfigWindow(slot, r.width(), r.height(), r.top(), r.left(),
                                             window.isVisible());
}

}  // namespace tv
