#pragma once
// What the windows ask of the desktop: open an address in the user's web
// browser, start a program, tell whether the machine is connected. One
// interface, so that tests see what would be opened or started.

#include <filesystem>
#include <string>

namespace tv {

class DesktopServices {
public:
    virtual ~DesktopServices() = default;
    // Opens the address in the default browser; false when that failed.
    virtual bool OpenUrl(const std::string& address) = 0;
    // Starts the program without arguments and does not wait; false when it
    // could not be started.
    virtual bool StartProgram(const std::filesystem::path& program) = 0;
    virtual bool IsConnected() = 0;
};

// The running desktop's: xdg-open, a child process, the network interfaces.
class SystemDesktopServices : public DesktopServices {
public:
    bool OpenUrl(const std::string& address) override;
    bool StartProgram(const std::filesystem::path& program) override;
    bool IsConnected() override;
};

}  // namespace tv
