#pragma once
// What every window of the program is handed: the prompter for modal
// questions, the desktop services, the settings object and the per-user
// registry tree the windows keep their own settings in.

#include <memory>
#include <vector>

class t_TervaneSoftware;

namespace tv {

class DesktopServices;
class Prompter;
class RegistryHive;

struct WindowServices {
    Prompter* prompter = nullptr;
    DesktopServices* desktop = nullptr;
    t_TervaneSoftware* software = nullptr;
    std::shared_ptr<RegistryHive> registry;  // nullptr: the current user's
};

}  // namespace tv
