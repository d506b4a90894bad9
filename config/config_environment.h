#pragma once
// What the configuration needs from the machine it runs on, gathered so that
// tests and the windows can supply their own: the executable's folder, the
// user's documents folder, the monitors, where messages go, and which
// per-user registry tree the registry back end uses.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/screen_area.h"
#include "platform/registry_hive.h"

namespace tv {

struct ConfigEnvironment {
    // Folder of the running executable, with a trailing "/".
    std::string executableFolder;
    // The user's documents folder, without a trailing separator.
    std::function<std::string()> documentsFolder;
    // Monitors for keeping stored windows on screen; empty: no correction.
    std::vector<MonitorArea> monitors;
    // A message the user must see (a message box in the windowed program).
    std::function<void(const std::string&)> showMessage;
    // A diagnostic for the log (an entry skipped while saving, ...).
    std::function<void(const std::string&)> report;
    // The per-user registry tree; nullptr: the process-wide current-user tree.
    std::shared_ptr<RegistryHive> registry;

    // The running program's: executable folder from the process, documents
    // folder as the shell gives it ("DocFolder.txt" beside the executable
    // redirecting it), messages on the standard error stream until the
    // windows take them, diagnostics to the logger.
    static ConfigEnvironment Default();
};

}  // namespace tv
