#pragma once
// The windows of the global parameters and the export variables: the list
// editor "Global parameters list" and the floating "Manage variables"
// window over the list of export names. The rule that makes names of the
// editor's lines is the model's (global_parameters.h).

#include <QDialog>
#include <QDockWidget>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolBar;
class QAction;

class TFormZIDeduriParameters : public QDialog {
public:
    explicit TFormZIDeduriParameters(QWidget* parent = nullptr);

    void SetNames(const std::vector<std::string>& p_names);
    std::vector<std::string> Lines() const;
    // A notice shown above the list (why the file could not be read); none
    // when empty.
    void SetFileNotice(const std::string& p_notice);

    QLabel* LabelFileNotice = nullptr;
    QPlainTextEdit* MemoParameters = nullptr;
    QToolBar* ToolbarOk = nullptr;
    QAction* TBXItemOk = nullptr;
};

namespace tv {

// Shows the dialog: QDialog::exec for the program, a scripted answer in tests.
using DialogRunner = std::function<int(QDialog&)>;
int ExecDialog(QDialog& dialog);

// "Edit parameters list": the names in the editor, one per line, with
// p_fileNotice above them when not empty; on OK pv_names becomes the edited
// lines made names ("=" as "_", trimmed, empty lines dropped) and true is
// returned. Any other close changes nothing.
bool EditGlobalParametersList(QWidget* p_parent, std::vector<std::string>& pv_names,
                              const DialogRunner& p_run, const std::string& p_fileNotice = {});

// The list editor's notice for a parameters file that could not be read
// (p_reason names it and says why).
std::string UnreadableParametersFileNotice(const std::string& p_reason);

}  // namespace tv

// TBXToolWindowManageVariable: the export names known since the start,
// with "Update list" and "Delete variable" (a double click deletes too).
class TManageVariablesWindow : public QDockWidget {
public:
    // p_names is the main window's list of export names.
    TManageVariablesWindow(std::vector<std::string>& p_names, QWidget* parent);

    // "Manage variables": floating; placed at 50, 50 of the main window's
    // client area the first time; shown; list filled.
    void ShowWindow();
    void ButtonUpdateVariableClick();
    void ButtonDeleteVariableClick();

    QListWidget* ListBoxVariables = nullptr;
    QPushButton* ButtonUpdateVariable = nullptr;
    QPushButton* ButtonDeleteVariable = nullptr;
    bool f_resetPositionToolWindowManageVariable = true;

private:
    std::vector<std::string>& names_;
};
