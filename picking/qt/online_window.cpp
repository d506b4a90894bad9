// The online window.

#include "picking/qt/online_window.h"

#include <random>

#include "config/tervane_software.h"
#include "picking/qt/desktop_services.h"
#include "picking/qt/window_placement_qt.h"
#include "picking/version_check.h"

// The geometry read from the "confFormTWO" slot replaces the size set by resize just before.
TFormTervaneVisionOnline::TFormTervaneVisionOnline(tv::WindowServices services, std::string siteAddress)
    : QWidget(nullptr), services_(services), site_(std::move(siteAddress)) {
    setWindowTitle(QStringLiteral("Tervane-Vision Online"));
    resize(531, 350);
    setGeometry(tv::PlacementFromSlot(*services_.software, "confFormTWO", QRect(300, 200, 420, 185)));
}

// Stores the placement under the slot the constructor reads, so the next window opens where this
// one was.
TFormTervaneVisionOnline::~TFormTervaneVisionOnline() {
    tv::StorePlacement(*services_.software, "confFormTWO", *this);
}

// Nine decimal digits, each drawn uniformly, e.g. "407319268". The generator is seeded once and
// shared by every call.
std::string TFormTervaneVisionOnline::GetAleaString() {
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> digit(0, 9);
    std::string text;
    for (int i = 0; i < 9; ++i) text += static_cast<char>('0' + digit(generator));
    return text;
}

void TFormTervaneVisionOnline::Afficher(bool p_afficher, const std::string& p_caption) {
    setWindowTitle(QString::fromStdString(p_caption));
    // A fresh address is built on every call, even when the page is not opened, so PageAddress
    // changes each time.
    page_ = tv::OnlinePageAddress(site_, GetAleaString());
    f_afficher = p_afficher;
    // Opens the page only when it is to be shown and desktop services exist.
    if (f_afficher && services_.desktop != nullptr) services_.desktop->OpenUrl(page_);
}
