#pragma once
// The two foundation dialogs on Qt Widgets: the value prompt with its
// optional proposals and the message dialog with caller-given button
// captions and widths. Both are laid out in dialog units of their font
// (a horizontal unit is a quarter of the average character width, a
// vertical one an eighth of the text height).

#include <QDialog>
#include <QSize>
#include <vector>

#include "picking/qt/qt_prompter.h"

class QComboBox;
class QFont;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tv {

// Average width of the 52 letters "A".."Z", "a".."z" in the font (integer
// division) and the text height.
QSize largeur_moyenne_caractere(const QFont& font);

// n units of `unit` per `per` (4 horizontally, 8 vertically), rounded like
// the platform's multiply-divide.
int DialogUnits(int n, int unit, int per);

// What choosing a proposal does to the edit's text: replaces it, or is
// appended after the separator (no separator when the edit was empty).
std::string CombineProposal(const std::string& edit, const std::string& proposal, bool replace,
                            const std::string& separator);

// The companion of the value prompt: it answers the proposals combo box.
class t_InputQueryTempClass {
public:
    QComboBox* f_Combo = nullptr;
    QLineEdit* f_Edit = nullptr;
    bool f_ReplaceValueWithComboValue = true;
    std::string f_valuesSeparator;
    void SelectObject();
};

class InputQueryDialog : public QDialog {
public:
    InputQueryDialog(const ValueRequest& request, QWidget* parent = nullptr);
    QLabel* Prompt() const { return label_; }
    QComboBox* Proposals() const { return combo_; }
    QLineEdit* Edit() const { return edit_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

private:
    t_InputQueryTempClass temp_;
    QLabel* label_ = nullptr;
    QComboBox* combo_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// The window a modal dialog is shown over: the active window, unless it is
// the splash or another window that frees itself when it closes.
QWidget* DialogParent();

class MessageDialog : public QDialog {
public:
    MessageDialog(const MessageRequest& request, QWidget* parent = nullptr);
    // The buttons in display order, with their modal results.
    const std::vector<QPushButton*>& Buttons() const { return buttons_; }
    ModalResult Result() const { return result_; }

private:
    std::vector<QPushButton*> buttons_;
    ModalResult result_ = ModalResult::Cancel;
};

}  // namespace tv
