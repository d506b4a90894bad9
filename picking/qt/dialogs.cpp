// The value prompt and the message dialog with custom buttons.

#include "picking/qt/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <cmath>

namespace tv {

// The average width is the advance of the 52 letters divided by 52, rounded down: 312 pixels give
// 6. The height is the font's line height.
QSize largeur_moyenne_caractere(const QFont& font) {
    const QFontMetrics metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return QSize(metrics.horizontalAdvance(letters) / 52, metrics.height());
}

// n units of size unit / per, rounded to nearest. With an average width of 6, n = 50 and per = 4
// give 75 pixels.
int DialogUnits(int n, int unit, int per) {
    return static_cast<int>(std::lround(static_cast<double>(n) * unit / per));
}

std::string CombineProposal(const std::string& edit, const std::string& proposal, bool replace,
                            const std::string& separator) {
    // Replacing, or an empty edit, gives the proposal alone; otherwise the proposal is appended.
    // For example, edit "a", proposal "b" and separator ";" give "a;b".
    if (replace) return proposal;
    if (edit.empty()) return proposal;
    return edit + separator + proposal;
}

void t_InputQueryTempClass::SelectObject() {
    // Does nothing unless both the combo and the edit exist.
    if (f_Combo == nullptr || f_Edit == nullptr) return;
    f_Edit->setText(QString::fromStdString(CombineProposal(f_Edit->text().toStdString(),
                                                           f_Combo->currentText().toStdString(),
                                                           f_ReplaceValueWithComboValue, f_valuesSeparator)));
}

InputQueryDialog::InputQueryDialog(const ValueRequest& request, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromStdString(request.title));
    const QSize avg = largeur_moyenne_caractere(font());
    const auto hx = [&](int n) { return DialogUnits(n, avg.width(), 4); };
    const auto vy = [&](int n) { return DialogUnits(n, avg.height(), 8); };
    // request.width is in dialog units: 180 gives an inner width of 164 units, which is 246 pixels
    // with an average width of 6.
    const int w = request.width;
    const int innerWidth = hx(w * 164 / 180);

    temp_.f_ReplaceValueWithComboValue = request.replace;
    temp_.f_valuesSeparator = request.separator;

    label_ = new QLabel(QString::fromStdString(request.prompt), this);
    label_->setWordWrap(true);
    label_->move(hx(8), vy(8));
    label_->setFixedWidth(innerWidth);
    // A wrapped label's height at the fixed width, or its size hint when heightForWidth gives no
    // answer.
    label_->setFixedHeight(label_->heightForWidth(innerWidth) > 0 ? label_->heightForWidth(innerWidth)
                                                                  : label_->sizeHint().height());
    // geometry().bottom() is the last pixel row, hence the + 1; the field starts 5 pixels below
    // the prompt.
    const int top = label_->geometry().bottom() + 1 + 5;

    int editWidth = innerWidth;
    if (request.proposals) {
        combo_ = new QComboBox(this);
        combo_->setEditable(true);
        combo_->lineEdit()->setMaxLength(255);
        for (const std::string& p : *request.proposals) combo_->addItem(QString::fromStdString(p));
        combo_->setEditText(QString::fromStdString(request.value));
        combo_->setGeometry(label_->x(), top, innerWidth, combo_->sizeHint().height());
        temp_.f_Combo = combo_;
        // Leave the drop-down button visible beside the edit.
        editWidth -= style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    }
    edit_ = new QLineEdit(this);
    edit_->setMaxLength(255);
    edit_->setText(QString::fromStdString(request.value));
    // Selected, so typing replaces the starting value.
    edit_->selectAll();
    const int editHeight = combo_ != nullptr ? combo_->height() : edit_->sizeHint().height();
    edit_->setGeometry(label_->x(), top, editWidth, editHeight);
    edit_->raise();
    edit_->setFocus();
    temp_.f_Edit = edit_;
    if (combo_ != nullptr) {
        // Choosing a proposal merges it into the edit through SelectObject.
        QObject::connect(combo_, &QComboBox::activated, this, [this] { temp_.SelectObject(); });
    }

    const int buttonTop = edit_->geometry().bottom() + 1 + 15;
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    // OK and Cancel sit 142 and 88 units from the right edge, 50 x 14 units each. The dialog is w
    // units wide and ends 13 pixels below them.
    ok_->setGeometry(hx(w - 142), buttonTop, hx(50), vy(14));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setGeometry(hx(w - 88), buttonTop, hx(50), vy(14));
    QObject::connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    QObject::connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(hx(w), ok_->geometry().bottom() + 1 + 13);
}

namespace {

QString DefaultTitle(MessageType type) {
    switch (type) {
        case MessageType::Warning:
            return QStringLiteral("Warning");
        case MessageType::Error:
            return QStringLiteral("Error");
        case MessageType::Information:
            return QStringLiteral("Information");
        case MessageType::Confirmation:
            return QStringLiteral("Confirm");
        case MessageType::Custom:
            break;
    }
    // Custom, and any value the switch does not name, takes the application's display name.
    return QApplication::applicationDisplayName();
}

QStyle::StandardPixmap IconOf(MessageType type) {
    switch (type) {
        case MessageType::Warning:
            return QStyle::SP_MessageBoxWarning;
        case MessageType::Error:
            return QStyle::SP_MessageBoxCritical;
        case MessageType::Confirmation:
            return QStyle::SP_MessageBoxQuestion;
        // Information, and anything not named above, gets the information icon.
        default:
            return QStyle::SP_MessageBoxInformation;
    }
}

}  // namespace

MessageDialog::MessageDialog(const MessageRequest& request, QWidget* parent) : QDialog(parent) {
    setWindowTitle(request.title.empty() ? DefaultTitle(request.type)
                                         : QString::fromStdString(request.title));
    const QSize avg = largeur_moyenne_caractere(font());
    const auto hx = [&](int n) { return DialogUnits(n, avg.width(), 4); };
    const auto vy = [&](int n) { return DialogUnits(n, avg.height(), 8); };
    const int margin = hx(8);
    int textLeft = margin;
    if (request.type != MessageType::Custom) {
        auto* icon = new QLabel(this);
        icon->setPixmap(style()->standardIcon(IconOf(request.type)).pixmap(32, 32));
        icon->setGeometry(margin, vy(8), 32, 32);
        textLeft = margin + 32 + margin;
    }
    auto* text = new QLabel(QString::fromStdString(request.text), this);
    text->setObjectName(QStringLiteral("Message"));
    // Plain text, so markup in the message shows as written.
    text->setTextFormat(Qt::PlainText);
    text->move(textLeft, vy(8));
    text->resize(text->sizeHint());
    // The button row starts below the text or the 32-pixel icon, whichever ends lower.
    const int textBottom = std::max(text->geometry().bottom(), vy(8) + 32) + 1;

    const std::vector<MessageButton> order = OrderedButtons(request.buttons);
    const int defaultWidth = hx(50);
    const int spacing = hx(4);
    // Buttons are 50 units wide with 4 between. With an average width of 6, three buttons give 3 x
    // 75 + 2 x 6 = 237 pixels, and the dialog is at least 237 + 2 x 12 = 261 wide, with the row
    // centred.
    const int rowWidth = static_cast<int>(order.size()) * defaultWidth +
                         static_cast<int>(order.empty() ? 0 : order.size() - 1) * spacing;
    int clientWidth = std::max(textLeft + text->width() + margin, rowWidth + 2 * margin);
    int x = (clientWidth - rowWidth) / 2;
    const int buttonTop = textBottom + vy(8);
    for (MessageButton b : order) {
        auto* button = new QPushButton(QString::fromStdString(DefaultCaption(b)), this);
        button->setGeometry(x, buttonTop, defaultWidth, vy(14));
        x += defaultWidth + spacing;
        const ModalResult result = ResultOf(b);
        // Each button stores its own ModalResult in result_ and ends exec with it as the code.
        QObject::connect(button, &QPushButton::clicked, this, [this, result] {
            result_ = result;
            done(static_cast<int>(result));
        });
        buttons_.push_back(button);
    }
    // The caller's captions and widths, in creation order; each later button
    // sits 10 pixels right of the previous one.
    for (std::size_t j = 0; j < buttons_.size() && j < request.captions.size(); ++j) {
        QPushButton* button = buttons_[j];
        button->setText(QString::fromStdString(request.captions[j]));
        if (j > 0) button->move(buttons_[j - 1]->geometry().right() + 1 + 10, button->y());
        if (j < request.widths.size() && request.widths[j] > 0)
            button->resize(request.widths[j], button->height());
    }
    for (std::size_t j = 0; j < buttons_.size(); ++j) {
        // ModalResult::None makes no button default; if several buttons match, the last one gets
        // the focus.
        if (ResultOf(order[j]) == request.defaultResult && request.defaultResult != ModalResult::None) {
            buttons_[j]->setDefault(true);
            buttons_[j]->setFocus();
        }
    }
    if (!buttons_.empty()) {
        // Custom captions and widths can push the row past the window, so the width grows until
        // the right margin equals the first button's left offset.
        const int needed = buttons_.back()->geometry().right() + 1 + buttons_.front()->x();
        clientWidth = std::max(clientWidth, needed);
    }
    setFixedSize(clientWidth, buttonTop + vy(14) + vy(8));
}

QWidget* DialogParent() {
    QWidget* window = QApplication::activeWindow();
    // A window that closes and frees itself would take a dialog shown over
    // it along, and the question would count as cancelled: the splash on
    // its timer, the About box on a click.
    if (window == nullptr || window->windowType() == Qt::SplashScreen ||
        window->testAttribute(Qt::WA_DeleteOnClose))
        return nullptr;
    return window;
}

ModalResult QtPrompter::Message(const MessageRequest& request) {
    QPointer<MessageDialog> dialog = new MessageDialog(request, DialogParent());
    dialog->exec();
    // A parent that closes and frees itself during exec deletes the dialog too. QPointer notices,
    // and that counts as Cancel.
    if (dialog.isNull()) return ModalResult::Cancel;
    const ModalResult result = dialog->Result();
    // Deleted here, so no finished dialog stays behind under its parent, or at all when it has
    // none.
    delete dialog.data();
    return result;
}

bool QtPrompter::AskValue(ValueRequest& request) {
    QPointer<InputQueryDialog> dialog = new InputQueryDialog(request, DialogParent());
    // The value is copied out only on OK while the dialog still exists; deleting a null pointer
    // does nothing.
    const bool accepted = dialog->exec() == QDialog::Accepted && !dialog.isNull();
    if (accepted) request.value = dialog->Edit()->text().toStdString();
    delete dialog.data();
    return accepted;
}

}  // namespace tv
