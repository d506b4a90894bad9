/*
 * Builds the "Global parameters list" editor dialog, the function that shows it, and the floating
 * "Manage variables" window. EditGlobalParametersList fills a fresh dialog with the names and the
 * notice and shows it through the runner it is given. Only an Accepted result turns the dialog's
 * lines back into names through ParameterNamesFromLines. TManageVariablesWindow holds a reference
 * to the caller's vector of export names: its list box is a copy, rebuilt by
 * ButtonUpdateVariableClick on each show and after each delete, while deletions erase from the
 * referenced vector itself.
 */
#include "picking/qt/parameters_windows.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "picking/global_parameters.h"

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// A Qt::Tool dialog whose notice label stays hidden until SetFileNotice gives it non-empty text;
// the OK toolbar action is its only way to accept.
TFormZIDeduriParameters::TFormZIDeduriParameters(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setWindowTitle(QStringLiteral("Global parameters list"));
    setObjectName(QStringLiteral("FormZIDeduriParameters"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    LabelFileNotice = new QLabel(this);
    LabelFileNotice->setObjectName(QStringLiteral("LabelFileNotice"));
    LabelFileNotice->setWordWrap(true);
    LabelFileNotice->setStyleSheet(QStringLiteral("color: red;"));
    LabelFileNotice->setVisible(false);
    layout->addWidget(LabelFileNotice);
    layout->addWidget(new QLabel(QStringLiteral("Enter one parameter per line"), this));
    MemoParameters = new QPlainTextEdit(this);
    MemoParameters->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoParameters->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(MemoParameters, 1);
    ToolbarOk = new QToolBar(this);
    TBXItemOk = ToolbarOk->addAction(QStringLiteral("    &OK    "));
    layout->addWidget(ToolbarOk);
    QObject::connect(TBXItemOk, &QAction::triggered, this, [this] { accept(); });
    resize(260, 320);
}

void TFormZIDeduriParameters::SetNames(const std::vector<std::string>& p_names) {
    QStringList lines;
    for (const std::string& name : p_names) lines << Q(name);
    // One name per line, joined by '\n', so that Lines splits the text back into the same names;
    // an empty vector gives an empty text.
    MemoParameters->setPlainText(lines.join(QLatin1Char('\n')));
}

void TFormZIDeduriParameters::SetFileNotice(const std::string& p_notice) {
    LabelFileNotice->setText(Q(p_notice));
    LabelFileNotice->setVisible(!p_notice.empty());
}

std::vector<std::string> TFormZIDeduriParameters::Lines() const {
    std::vector<std::string> lines;
    const QString text = MemoParameters->toPlainText();
    // QString::split on an empty text would return one empty line, so an empty editor gives no
    // lines at all.
    if (text.isEmpty()) return lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(line.toStdString());
    return lines;
}

namespace tv {

int ExecDialog(QDialog& dialog) {
    return dialog.exec();
}

std::string UnreadableParametersFileNotice(const std::string& p_reason) {
    return "The parameters file could not be read: " + p_reason +
           "\nIt is left as it is; pressing OK replaces it with this list.";
}

bool EditGlobalParametersList(QWidget* p_parent, std::vector<std::string>& pv_names,
                              const DialogRunner& p_run, const std::string& p_fileNotice) {
    TFormZIDeduriParameters dialog(p_parent);
    // Centres the dialog on the parent: the parent's centre minus the dialog's own centre. For a
    // parent at 0,0 sized 800x600 and the 260x320 dialog, (400,300) minus (129,159) moves it to
    // (271,141).
    if (p_parent != nullptr) dialog.move(p_parent->geometry().center() - dialog.rect().center());
    dialog.SetNames(pv_names);
    dialog.SetFileNotice(p_fileNotice);
    // Starts as Rejected, so a runner that reports the dialog's result without it ever being
    // accepted counts as a cancel.
    dialog.setResult(QDialog::Rejected);
    // Any result other than Accepted leaves pv_names untouched.
    if (p_run(dialog) != QDialog::Accepted) return false;
    pv_names = ParameterNamesFromLines(dialog.Lines());
    return true;
}

}  // namespace tv

TManageVariablesWindow::TManageVariablesWindow(std::vector<std::string>& p_names, QWidget* parent)
    : QDockWidget(QStringLiteral("Manage variables"), parent), names_(p_names) {
    setObjectName(QStringLiteral("TBXToolWindowManageVariable"));
    setAllowedAreas(Qt::NoDockWidgetArea);
    auto* body = new QWidget(this);
    auto* layout = new QHBoxLayout(body);
    ListBoxVariables = new QListWidget(body);
    layout->addWidget(ListBoxVariables, 1);
    auto* buttons = new QVBoxLayout;
    ButtonUpdateVariable = new QPushButton(QStringLiteral("Update list"), body);
    ButtonDeleteVariable = new QPushButton(QStringLiteral("Delete variable"), body);
    buttons->addWidget(ButtonUpdateVariable);
    buttons->addWidget(ButtonDeleteVariable);
    buttons->addStretch();
    layout->addLayout(buttons);
    setWidget(body);
    hide();  // before it floats, or it would be shown as a window at once
    setFloating(true);
    QObject::connect(ButtonUpdateVariable, &QPushButton::clicked, this,
                     [this] { ButtonUpdateVariableClick(); });
    QObject::connect(ButtonDeleteVariable, &QPushButton::clicked, this,
                     [this] { ButtonDeleteVariableClick(); });
    // A double click on a name deletes it, as the button does.
    QObject::connect(ListBoxVariables, &QListWidget::itemDoubleClicked, this,
                     [this] { ButtonDeleteVariableClick(); });
}

// Made floating on every show. Only the first show places it, at 50,50 of the parent mapped to
// screen coordinates; the flag is then cleared, so later shows keep the place the user left it at.
void TManageVariablesWindow::ShowWindow() {
    setFloating(true);
    if (f_resetPositionToolWindowManageVariable) {
        f_resetPositionToolWindowManageVariable = false;
        if (parentWidget() != nullptr) move(parentWidget()->mapToGlobal(QPoint(50, 50)));
    }
    show();
    raise();
    // Each show rebuilds the list box from the current names.
    ButtonUpdateVariableClick();
}

// Cleared first, then refilled from names_ in their order, so the list box mirrors the vector
// exactly.
void TManageVariablesWindow::ButtonUpdateVariableClick() {
    ListBoxVariables->clear();
    for (const std::string& name : names_) ListBoxVariables->addItem(Q(name));
}

void TManageVariablesWindow::ButtonDeleteVariableClick() {
    // By its text: the list box may have been filled before the names changed.
    const QListWidgetItem* selected = ListBoxVariables->currentItem();
    // The current item may exist without being selected; only a selected current item deletes.
    // std::find erases only the first name with that text, so any duplicates remain.
    if (selected != nullptr && selected->isSelected()) {
        const auto found = std::find(names_.begin(), names_.end(), selected->text().toStdString());
        if (found != names_.end()) names_.erase(found);
    }
    ButtonUpdateVariableClick();
}
