#pragma once
// TFormTervaneVision: the hidden shell window. It checks for a newer
// version (a GET of the maker's version page, whose title announces the
// latest version's date), hands a new version to the updater, owns the
// splash and shows the About box.

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <string>

#include "picking/qt/window_services.h"

class QNetworkAccessManager;
class QNetworkReply;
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
    // Sends the version request; the answer arrives later, or never. A
    // request still under way is given up first.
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
    // True once the answer (or its failure) has been handled.
    bool VersionAnswered() const { return answered_; }

private:
    void CreateSplashForm();

    tv::WindowServices services_;
    TFormTWPicking* main_;
    TFormTervaneVisionOnline* online_ = nullptr;
    std::string site_;
    std::string request_;
    bool answered_ = false;
    std::chrono::milliseconds deadline_ = std::chrono::seconds(30);
    QNetworkAccessManager* network_ = nullptr;
    QPointer<QNetworkReply> reply_;  // the version request under way
};

// The text of the first <title> element of an HTML page, entities decoded;
// empty when there is none. A text of more than 64 times the longest version
// title is given undecoded.
std::string HtmlPageTitle(const std::string& page);
