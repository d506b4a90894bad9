// The hidden shell window: version check, updater, splash and About.

#include "picking/qt/shell_window.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QTextDocumentFragment>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "config/tervane_software.h"
#include "foundation/random_digits.h"
#include "foundation/special_folders.h"
#include "picking/photograph_loading.h"
#include "picking/prompter.h"
#include "picking/qt/desktop_services.h"
#include "picking/qt/main_window.h"
#include "picking/qt/online_window.h"
#include "picking/qt/splash_window.h"
#include "picking/shell_constants.h"
#include "picking/updater_handover.h"
#include "picking/version_check.h"

// Searches case-insensitively for the first "<title", takes the text between the '>' that closes
// that tag and the next "</title", and decodes it from HTML to plain text. A missing marker gives
// an empty string. Example: "<TITLE lang=en>A &amp; B</title>" gives "A & B".
std::string HtmlPageTitle(const std::string& page) {
    const QString text = QString::fromUtf8(page.data(), static_cast<qsizetype>(page.size()));
    const qsizetype open = text.indexOf(QStringLiteral("<title"), 0, Qt::CaseInsensitive);
    if (open < 0) return {};
    // The '>' is searched for after the tag's name, so attributes inside the opening tag are
    // skipped.
    const qsizetype start = text.indexOf(QLatin1Char('>'), open);
    if (start < 0) return {};
    const qsizetype end = text.indexOf(QStringLiteral("</title"), start, Qt::CaseInsensitive);
    if (end < 0) return {};
    const QString raw = text.mid(start + 1, end - start - 1);
    // Far longer than any version title: it can be none, and decoding a
    // mebibyte of markup would hold the program up; given as it stands.
    if (raw.size() > qsizetype{64} * static_cast<qsizetype>(tv::kMaxVersionTitleCharacters))
        return raw.toStdString();
    return QTextDocumentFragment::fromHtml(raw).toPlainText().toStdString();
}

// The shell window has no parent. The program's path is read once here so that NewVersionClick can
// later split it into the program's folder and file name.
TFormTervaneVision::TFormTervaneVision(tv::WindowServices services, TFormTWPicking* mainWindow,
                                       std::string siteAddress)
    : QWidget(nullptr), services_(services), main_(mainWindow), site_(std::move(siteAddress)) {
    setWindowTitle(QString::fromUtf8(tv::shell::kProductTitle));
    f_programPath = QApplication::applicationFilePath().toStdString();
}

// KillSplash clears the splash's callback before it deletes the splash, so the splash's destructor
// does not call back into this window while it is being destroyed.
TFormTervaneVision::~TFormTervaneVision() {
    KillSplash();
}

// Only the first argument is looked at, and only when it names an existing file. A failed load is
// reported through the prompter, so no exception leaves this call.
void TFormTervaneVision::Initialise(const QStringList& arguments) {
    if (arguments.isEmpty()) return;
    const QString file = arguments.front();
    if (!QFileInfo(file).isFile()) return;
    try {
        main_->LoadImage(file.toStdString(), true, false);
    } catch (const std::exception& e) {
        tv::ShowMessage(*services_.prompter, tv::FileLoadingErrorMessage(file.toStdString(), e));
    }
}

void TFormTervaneVision::LaunchTracer() {
    const std::string infos =
        std::string(tv::shell::kProductTitle) + " " + tv::shell::kVersionText + " Linux";
    // The address is built from the site, nine random digits and the text made of the product
    // title, the version and the platform.
    request_ = tv::VersionRequestAddress(site_, chiffres_aleatoires(9), infos);
    fetch_.reset();  // a request under way is given up
    // VersionAnswered is reset here so that it reports on this check only.
    answered_ = false;
    requestPending_ = true;
    // The request leaves once the main window has shown its first picture
    // (watched below), or at the latest after kVersionRequestLatestStart.
    if (mainPainted_) {
        // Both timers and the paint watch lead to SendVersionRequest. Because requestPending_ is
        // cleared on the first call, each LaunchTracer sends at most once.
        QTimer::singleShot(kVersionRequestAfterPaint, this, [this] { SendVersionRequest(); });
    } else {
        // The filter is installed on the whole application, so it also sees the paint events of
        // the main window's child widgets.
        qApp->installEventFilter(this);
        QTimer::singleShot(kVersionRequestLatestStart, this, [this] { SendVersionRequest(); });
    }
}

// A paint event from any widget whose top-level window is main_ counts as the first paint. The
// filter removes itself at once, so later events do not pass through it, and every event is still
// handed on.
bool TFormTervaneVision::eventFilter(QObject* watched, QEvent* event) {
    // The first paint of any part of the main window.
    if (!mainPainted_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == main_) {
        mainPainted_ = true;
        qApp->removeEventFilter(this);
        QTimer::singleShot(kVersionRequestAfterPaint, this, [this] { SendVersionRequest(); });
    }
    return QWidget::eventFilter(watched, event);
}

void TFormTervaneVision::SendVersionRequest() {
    // Whichever caller comes first, the fallback timer or the paint-triggered one, sends the
    // request; any later call returns here.
    if (!requestPending_) return;
    requestPending_ = false;
    tv::VersionFetchRequest request;
    request.address = request_;
    request.deadline = deadline_;
    request.maxBytes = tv::kMaxVersionAnswerBytes;
    // No network, an unreachable site, an error status, an answer given up
    // or no network module: nothing is said. Nothing raised here may leave
    // the event handler.
    auto done = [this](bool answered, std::string page) {
        // answered_ is set even when no page came, so VersionAnswered also turns true after a
        // failed check.
        answered_ = true;
        if (!answered) return;
        try {
            WebBrowserVersionTitleChange(HtmlPageTitle(page));
        } catch (...) {
            // Out of memory while reading the page: the check fails silently.
        }
    };
    try {
        // The module failing to load raises an exception, and that is treated as a check that was
        // answered and failed.
        fetch_ = tv::StartVersionFetch(request, done);
    } catch (...) {
        answered_ = true;
    }
}

// A recognised title adds a dot to this window's title, which AfficherTWVO passes on. Only a newer
// version stores its date and shows the main window's new-version item.
void TFormTervaneVision::WebBrowserVersionTitleChange(const std::string& title) {
    const tv::VersionPageTitle answer = tv::ReadVersionPageTitle(title, tv::shell::kBuildDateText);
    if (!answer.recognised) return;
    setWindowTitle(windowTitle() + QLatin1Char('.'));
    if (!answer.newVersion) return;
    f_dateLatestVersion = answer.date;
    main_->ShowNewVersionItem();
}

void TFormTervaneVision::NewVersionClick() {
    const std::filesystem::path program(f_programPath);
    tv::UpdaterHandOverInput input;
    input.programFolder = program.parent_path();
    input.programName = program.filename().string();
    const auto& documents = services_.software->f_configuration.environment().documentsFolder;
    // The documents folder comes from the configured environment when it supplies a function, and
    // from the special folder otherwise.
    input.documentsFolder = documents ? documents() : dossier_special(tv::kFolderDocuments);
    input.setupAddress = tv::shell::kSetupAddress;
    input.buildDate = tv::shell::kBuildDateText;
    input.latestDate = f_dateLatestVersion;
    std::optional<std::filesystem::path> updater;
    try {
        updater = tv::PrepareUpdaterHandOver(input);
    } catch (const std::exception& e) {
        tv::ShowMessage(*services_.prompter, e.what());
        return;
    }
    // When preparation gives no updater, the online window is shown instead.
    if (!updater) {
        AfficherTWVO(true);
        return;
    }
    if (!services_.desktop->StartProgram(*updater)) {
        tv::ShowMessage(*services_.prompter, "The updater could not be started: " + updater->string());
    }
}

void TFormTervaneVision::AfficherTWVO(bool p_afficher_fenetre) {
    // Nothing is shown before SetOnlineWindow has been called, or while the desktop services
    // report no connection.
    if (online_ == nullptr || !services_.desktop->IsConnected()) return;
    online_->Afficher(p_afficher_fenetre, windowTitle().toStdString());
}

void TFormTervaneVision::CreateSplashForm() {
    // The main window is passed in so the splash is centred on it.
    f_FormSplash = new TFormSplashZIDeduri(main_);
    f_FormSplash->LabelVersion->setText(QString::fromUtf8(tv::shell::kProductTitle) + QLatin1Char(' ') +
                                        QString::fromUtf8(tv::shell::kVersionText));
    f_FormSplash->LabelDate->setText(QString::fromUtf8(tv::shell::kBuildDateText));
}

void TFormTervaneVision::ShowSplash() {
    CreateSplashForm();
    // When the splash frees itself after its timer, this callback clears f_FormSplash, so the
    // pointer never outlives the splash.
    f_FormSplash->f_OnDestroySplash = [this] { OnAutoKillSplash(); };
    f_FormSplash->ShowSplash();
}

void TFormTervaneVision::KillSplash() {
    if (f_FormSplash == nullptr) return;
    TFormSplashZIDeduri* splash = f_FormSplash;
    f_FormSplash = nullptr;
    splash->f_OnDestroySplash = nullptr;
    delete splash;
}

void TFormTervaneVision::ShowAbout() {
    // No About box is opened while the splash is up. The About box deletes itself when it is
    // closed, so the shell keeps no pointer to it.
    if (f_FormSplash != nullptr) return;
    CreateSplashForm();
    TFormSplashZIDeduri* about = f_FormSplash;
    f_FormSplash = nullptr;  // the About box is not the splash
    about->ShowAbout();
}

// Runs from the splash's destructor; the splash is already being destroyed, so only the pointer is
// dropped.
void TFormTervaneVision::OnAutoKillSplash() {
    f_FormSplash = nullptr;
}
