// Start-up and shutdown of the windowed program.

#include "picking/qt/program_main.h"

#include <QApplication>
#include <QLocale>

#include "config/quendal_registry_ini_file.h"
#include "config/tervane_software.h"
#include "foundation/user_message.h"
#include "foundation/value_types.h"
#include "picking/qt/desktop_services.h"
#include "picking/qt/main_window.h"
#include "picking/qt/online_window.h"
#include "picking/qt/qt_prompter.h"
#include "picking/qt/shell_window.h"
#include "picking/shell_constants.h"
#include "platform/atomic_file.h"
#include "platform/registry_hive.h"

namespace tv {

std::string ReadSiteAddress(const WindowServices& services) {
    t_QuendalRegistryIniFile store(kShellSettingsKey,
                                   services.registry ? services.registry : RegistryHive::CurrentUser());
    std::string address = shell::kDefaultSiteAddress;
    try {
        if (store.OpenKey(kShellSettingsKey, false)) {
            address = store.ReadString(kSiteAddressSection, kSiteAddressValue, address);
            store.CloseKey();
        }
    } catch (const std::exception&) {
        // An unreadable setting leaves the built-in address.
    }
    return address.empty() ? shell::kDefaultSiteAddress : address;
}

TervaneVisionProgram::TervaneVisionProgram(WindowServices services, const QStringList& arguments)
    : services_(services) {
    // Numbers in every text use "." and no thousands separator, whatever the
    // locale (also after a locale change while running).
    SET_SeparateurDecimal('.');
    SET_SeparateurMilliers('\0');
    QLocale::setDefault(QLocale::c());

    services_.software->f_visionEdition = true;
    services_.software->LoadConfig(shell::kRegistryRoot);

    QApplication::setApplicationName(QString::fromUtf8(shell::kProductTitle));
    QApplication::setApplicationDisplayName(QString::fromUtf8(shell::kProductTitle));

    const std::string site = ReadSiteAddress(services_);
    main_ = std::make_unique<TFormTWPicking>(services_);
    shell_ = std::make_unique<TFormTervaneVision>(services_, main_.get(), site);
    online_ = std::make_unique<TFormTervaneVisionOnline>(services_, site);
    shell_->SetOnlineWindow(online_.get());

    shell_->LaunchTracer();

    TFormTervaneVision* shell = shell_.get();
    main_->OnNewVersionClick = [shell] { shell->NewVersionClick(); };
    main_->OnShowSplashAsked = [shell] { shell->ShowSplash(); };
    main_->OnKillSplashAsked = [shell] { shell->KillSplash(); };
    main_->OnShowAboutAsked = [shell] { shell->ShowAbout(); };

    // A photograph named on the command line takes the background's place
    // before the first paint: the background is drawn only if it does not.
    if (!arguments.isEmpty()) main_->PostponeBackgroundPicture();
    const std::string caption =
        std::string(shell::kProductTitle) + " - " + shell::kCompanyName + " - " + shell::kVersionText;
    main_->SetPickingMode(false, shell::kApplicationFolder, caption, true, shell::kWebAddress,
                          shell::kWebIconIndex, shell::kBackgroundPictureIndex, shell::kLogoPictureIndex,
                          shell::kSavePlainStudy, shell::kSaveScrambledStudy, shell::kStudyTag);
    main_->show();
    shell_->Initialise(arguments);
    main_->ShowPostponedBackground();
}

TervaneVisionProgram::~TervaneVisionProgram() {
    // Every window stores its placement before the configuration is saved.
    main_.reset();
    shell_.reset();
    online_.reset();
    services_.software->SaveConfigOnExit();
}

int ProgramMain(int argc, char** argv) {
    // A save past the file size limit fails and is told; the study stays.
    IgnoreFileSizeLimitSignal();
    QApplication app(argc, argv);
    QtPrompter prompter;
    SystemDesktopServices desktop;
    SetUserMessageHook([&prompter](const std::string& text) { ShowMessage(prompter, text); });
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    int code = 0;
    {
        WindowServices services{&prompter, &desktop, &TervaneSoftware(), nullptr};
        TervaneVisionProgram program(services, arguments);
        code = QApplication::exec();
    }
    SetUserMessageHook(nullptr);
    // The program saved the configuration once its windows were gone; what
    // is left is to free the settings object.
    TervaneSoftware().f_saveOnExit = false;
    FinishTervaneSoftware();
    return code;
}

}  // namespace tv
