#pragma once
// The windows of the global parameters and the export variables: the list
// editor "Global parameters list", the parameter grid ("Parameter",
// "Value") bound to the study's parameter values, and the floating
// "Manage variables" window over the list of export names. The rules
// (names from the editor's lines, the study's values from the grid) are the
// model's (global_parameters.h, parameters_grid.h).

#include <QDialog>
#include <QDockWidget>
#include <functional>
#include <string>
#include <vector>

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolBar;
class QAction;
class t_TWVProject;

class TFormZIDeduriParameters : public QDialog {
public:
    explicit TFormZIDeduriParameters(QWidget* parent = nullptr);

    void SetNames(const std::vector<std::string>& p_names);
    std::vector<std::string> Lines() const;

    QPlainTextEdit* MemoParameters = nullptr;
    QToolBar* ToolbarOk = nullptr;
    QAction* TBXItemOk = nullptr;
};

namespace tv {

// Shows the dialog: QDialog::exec for the program, a scripted answer in tests.
using DialogRunner = std::function<int(QDialog&)>;
int ExecDialog(QDialog& dialog);

// "Edit parameters list": the names in the editor, one per line; on OK
// pv_names becomes the edited lines made names ("=" as "_", trimmed, empty
// lines dropped) and true is returned. Any other close changes nothing.
bool EditGlobalParametersList(QWidget* p_parent, std::vector<std::string>& pv_names,
                              const DialogRunner& p_run);

// The grid of the study's parameter values: one row per global parameter;
// leaving an edited value cell rebuilds the study's names and values from
// the grid (only rows with a value stay in the study).
class ParametersGrid {
public:
    explicit ParametersGrid(QTableWidget* p_grid);

    // The study the grid edits; null: edits change nothing.
    void SetStudy(t_TWVProject* p_study) { study_ = p_study; }
    void FillParametersGrid(const std::vector<std::string>& p_globalNames);

private:
    void Validate(int p_row);

    QTableWidget* grid_;
    t_TWVProject* study_ = nullptr;
    bool filling_ = false;
};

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
