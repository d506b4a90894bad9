#pragma once
// The program block: prepares the process, loads the configuration, creates
// the windows in their order, connects them, and at the end destroys them
// (each storing its placement) before the configuration is saved.

#include <QStringList>
#include <memory>
#include <string>

#include "picking/qt/window_services.h"

class TFormTWPicking;
class TFormTervaneVision;
class TFormTervaneVisionOnline;

namespace tv {

// Registry key and value of the maker's site address used by the version
// check and the online page (a base address with its scheme).
inline constexpr const char* kShellSettingsKey = "Software\\qzm\\Tervane2K\\TervaneVision";
inline constexpr const char* kSiteAddressSection = "Online";
inline constexpr const char* kSiteAddressValue = "SiteAddress";

// The running program: its windows exist from construction to destruction.
// Needs a QApplication.
class TervaneVisionProgram {
public:
    // Steps of the start-up up to the message loop; `arguments` are the
    // command-line arguments after the program name.
    TervaneVisionProgram(WindowServices services, const QStringList& arguments);
    // Destroys the windows (main, shell, online), then saves the
    // configuration as the settings object says.
    ~TervaneVisionProgram();
    TervaneVisionProgram(const TervaneVisionProgram&) = delete;
    TervaneVisionProgram& operator=(const TervaneVisionProgram&) = delete;

    TFormTWPicking* MainWindow() const { return main_.get(); }
    TFormTervaneVision* Shell() const { return shell_.get(); }
    TFormTervaneVisionOnline* Online() const { return online_.get(); }

private:
    WindowServices services_;
    std::unique_ptr<TFormTWPicking> main_;
    std::unique_ptr<TFormTervaneVision> shell_;
    std::unique_ptr<TFormTervaneVisionOnline> online_;
};

// The program's site address setting, the built-in one when none is stored.
std::string ReadSiteAddress(const WindowServices& services);

// The whole run of the windowed program.
int ProgramMain(int argc, char** argv);

}  // namespace tv
