#pragma once
// TFormTWVJSONExport: the editor of the situation JSON file ("TWV JSON
// Export"), listing the sails stored in it, adding the new sail entry or
// removing the selected one and saving after every change; and
// TFormSelectSailID ("Select Sail ID"), the picker that asks for a
// smart-batten sail's identifier. The rules live in SituationFileEditor;
// questions go through the prompter.

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "picking/sail_id_assignment.h"
#include "picking/situation.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace tv {
class Prompter;
class SituationFileEditor;
}  // namespace tv

class TFormSelectSailID : public QDialog {
public:
    explicit TFormSelectSailID(QWidget* parent = nullptr);

    // Sets the title, refills the list keeping the typed or chosen text when
    // it is among the new identifiers, and clears the answer.
    void Prepare(const std::vector<std::string>& p_listeSailID, const std::string& p_title);
    // Prepare, then shown modally: true when closed with "Ok".
    bool Execute(const std::vector<std::string>& p_listeSailID, const std::string& p_title);

    QLabel* LabelTitle = nullptr;
    QComboBox* ComboBoxList = nullptr;
    QPushButton* TBXItemOK = nullptr;
    QPushButton* TBXItemCancel = nullptr;
    bool f_sortieOk = false;
};

class TFormTWVJSONExport : public QDialog {
public:
    TFormTWVJSONExport(tv::Prompter& prompter, QWidget* parent = nullptr);
    ~TFormTWVJSONExport() override;

    // Reads the file's sails, gives smart-batten sails their identifier
    // (asking p_picker where the current sail does not tell) and fills the
    // list. The situation stays the caller's and must outlive the dialog.
    void Prepare(const std::string& p_JSONFilename, const std::string& p_CSVFilename,
                 t_TWVSituation& p_TWVSituation, const t_TWVSailData& p_TWVNewSailData,
                 const tv::SailLibraryLists& p_library, const std::string& p_currentSailID,
                 const std::string& p_currentSailCat, const std::string& p_comment,
                 const tv::SailIdPicker& p_picker);
    // Prepare with the "Select Sail ID" picker, then shown modally.
    void Execute(const std::string& p_JSONFilename, const std::string& p_CSVFilename,
                 t_TWVSituation& p_TWVSituation, const t_TWVSailData& p_TWVNewSailData,
                 const tv::SailLibraryLists& p_library, const std::string& p_currentSailID,
                 const std::string& p_currentSailCat, const std::string& p_comment);

    void ButtonAddSailDataClick();
    void ButtonRemoveSelectedSailDataClick();

    QListWidget* ListBoxSailDataInJSONFile = nullptr;
    QPushButton* ButtonRemoveSelectedSailData = nullptr;
    QPushButton* ButtonAddSailData = nullptr;
    QPushButton* ButtonClose = nullptr;
    QLabel* LabelFileSaved = nullptr;
    QTimer* TimerMessageFileSaved = nullptr;
    std::string f_JSONFilename;
    std::string f_CSVFilename;

private:
    void FillSailDataList();
    void ShowOutcome(bool saved, const std::string& message);
    // When the file's read changed members, asks before a save loses them.
    bool ConfirmSaveLosingData();

    tv::Prompter& prompter_;
    std::unique_ptr<tv::SituationFileEditor> editor_;
};
