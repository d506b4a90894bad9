#pragma once
// TFormTervaneVision: the hidden shell window. It checks for a newer
// version (a GET of the maker's version page, whose title announces the
// latest version's date), hands a new version to the updater, owns the
// splash and shows the About box.

#include <QWidget>
#include <chrono>
#include <memory>
#include <string>

#include "picking/qt/version_fetch.h"
#include "picking/qt/window_services.h"

class TFormSplashZIDeduri;
class TFormTervaneVisionOnline;
class TFormTWPicking;

class TFormTervaneVision : public QWidget {
public:
    TFormTervaneVision(tv::WindowServices services, TFormTWPicking* mainWindow, std::string siteAddress);
    // The online window is created after the shell window.
    void SetOnlineWindow(TFormTervaneVisionOnline* online) { online_ = online; }
    ~TFormTervaneVision() override;

    // Opens the photograph named by the first argument when it is a file.
    void Initialise(const QStringList& arguments);
    // Starts the version check; the answer arrives later, or never. A
    // request still under way is given up first. The request itself is sent
    // kVersionRequestAfterPaint after the main window's first paint (at the
    // latest kVersionRequestLatestStart after this call): the network module
    // it needs is then loaded without holding up the first picture or what
    // the program draws right after it.
    void LaunchTracer();
    // The time the whole version check may take (30 s), redirects and a
    // server that trickles its answer included; for the next LaunchTracer.
    void SetVersionDeadline(std::chrono::milliseconds deadline) { deadline_ = deadline; }
    // The version page's title has arrived.
    void WebBrowserVersionTitleChange(const std::string& title);
    void NewVersionClick();
    void AfficherTWVO(bool p_afficher_fenetre);
    void ShowSplash();
    void KillSplash();
    void ShowAbout();
    void OnAutoKillSplash();

    std::string f_dateLatestVersion;
    TFormSplashZIDeduri* f_FormSplash = nullptr;
    // Where the program lives (its folder and file name), for the updater.
    std::string f_programPath;
    // The last version request sent (empty before LaunchTracer).
    const std::string& VersionRequest() const { return request_; }
    // True once the request has been handed to the network.
    bool VersionRequestSent() const { return !request_.empty() && !requestPending_; }
    // True once the answer (or its failure) has been handled.
    bool VersionAnswered() const { return answered_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateSplashForm();
    // Sends the request LaunchTracer prepared, if it is still to be sent.
    void SendVersionRequest();

    tv::WindowServices services_;
    TFormTWPicking* main_;
    TFormTervaneVisionOnline* online_ = nullptr;
    std::string site_;
    std::string request_;
    bool answered_ = false;
    std::chrono::milliseconds deadline_ = std::chrono::seconds(30);
    bool requestPending_ = false;  // prepared by LaunchTracer, not sent yet
    bool mainPainted_ = false;
    std::unique_ptr<tv::VersionFetch> fetch_;  // the version request under way
};

// When the version request leaves: this long after the main window's first
// paint, and no later than kVersionRequestLatestStart after the check started.
inline constexpr std::chrono::milliseconds kVersionRequestAfterPaint{1000};
inline constexpr std::chrono::milliseconds kVersionRequestLatestStart{3000};

// The text of the first <title> element of an HTML page, entities decoded;
// empty when there is none. A text of more than 64 times the longest version
// title is given undecoded.
std::string HtmlPageTitle(const std::string& page);
