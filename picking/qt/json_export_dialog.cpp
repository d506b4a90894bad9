/*
 * Holds two dialogs. TFormTWVJSONExport lists the sails of a situation file through a
 * SituationFileEditor that each Prepare creates anew. Its Add and Remove buttons first ask their
 * questions through the prompter, then let the editor change and save the file. ShowOutcome then
 * refills the list and briefly shows "File saved!". TFormSelectSailID is a modal picker with an
 * editable combo. Execute builds one picker for the whole preparation and hands it to the editor
 * as a callback that returns the chosen or typed identifier, or nothing on Cancel. Until Prepare
 * runs, editor_ is null and both buttons do nothing.
 */
#include "picking/qt/json_export_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "picking/prompter.h"
#include "picking/situation_file_editor.h"

namespace {

// One and a half seconds after a save, the single-shot timer hides the notice; a new save restarts
// it.
constexpr int kFileSavedNoticeMs = 1500;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

TFormSelectSailID::TFormSelectSailID(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Select Sail ID"));
    setObjectName(QStringLiteral("FormSelectSailID"));
    auto* layout = new QVBoxLayout(this);
    LabelTitle = new QLabel(this);
    QFont bold = LabelTitle->font();
    bold.setBold(true);
    LabelTitle->setFont(bold);
    ComboBoxList = new QComboBox(this);
    ComboBoxList->setEditable(true);
    ComboBoxList->setMaxVisibleItems(30);
    // Enter in the editable combo does not add the typed text to the list, yet currentText() still
    // returns it.
    ComboBoxList->setInsertPolicy(QComboBox::NoInsert);
    auto* buttons = new QHBoxLayout;
    TBXItemOK = new QPushButton(QStringLiteral("Ok"), this);
    // Enter anywhere in the dialog presses Ok.
    TBXItemOK->setDefault(true);
    TBXItemCancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addStretch();
    buttons->addWidget(TBXItemOK);
    buttons->addWidget(TBXItemCancel);
    layout->addWidget(LabelTitle);
    layout->addWidget(ComboBoxList);
    layout->addLayout(buttons);
    // The dialog takes the layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    QObject::connect(TBXItemOK, &QPushButton::clicked, this, [this] {
        // f_sortieOk records how the dialog closed. Escape or the title bar close goes through
        // reject without these handlers, leaving the false set by Prepare.
        f_sortieOk = true;
        accept();
    });
    QObject::connect(TBXItemCancel, &QPushButton::clicked, this, [this] {
        f_sortieOk = false;
        reject();
    });
}

void TFormSelectSailID::Prepare(const std::vector<std::string>& p_listeSailID, const std::string& p_title) {
    f_sortieOk = false;
    LabelTitle->setText(Q(p_title));
    // Read before clear(). Example: with "GBR 12" remembered and new identifiers ["FRA 3", "GBR
    // 12"], row 1 becomes current. With ["FRA 3"] alone, findText gives −1, nothing is selected
    // and the edit text is emptied.
    const QString remembered = ComboBoxList->currentText();
    ComboBoxList->clear();
    for (const std::string& id : p_listeSailID) ComboBoxList->addItem(Q(id));
    const int found = ComboBoxList->findText(remembered, Qt::MatchExactly);
    ComboBoxList->setCurrentIndex(found);
    if (found < 0) ComboBoxList->setEditText(QString());
}

bool TFormSelectSailID::Execute(const std::vector<std::string>& p_listeSailID, const std::string& p_title) {
    Prepare(p_listeSailID, p_title);
    // Centers the dialog on its parent by moving it so the two rectangles' centers meet.
    if (parentWidget() != nullptr) move(parentWidget()->geometry().center() - rect().center());
    exec();
    return f_sortieOk;
}

// The prompter is held by reference and must outlive the dialog.
TFormTWVJSONExport::TFormTWVJSONExport(tv::Prompter& prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter) {
    setWindowTitle(QStringLiteral("TWV JSON Export"));
    setObjectName(QStringLiteral("FormTWVJSONExport"));
    resize(640, 360);
    auto* layout = new QHBoxLayout(this);
    ListBoxSailDataInJSONFile = new QListWidget(this);
    layout->addWidget(ListBoxSailDataInJSONFile, 1);
    auto* panel = new QVBoxLayout;
    ButtonRemoveSelectedSailData = new QPushButton(QStringLiteral("Remove selected sail data"), this);
    ButtonAddSailData = new QPushButton(QStringLiteral("Add sail data"), this);
    LabelFileSaved = new QLabel(QStringLiteral("File saved!"), this);
    QFont bold = LabelFileSaved->font();
    bold.setBold(true);
    LabelFileSaved->setFont(bold);
    LabelFileSaved->setStyleSheet(QStringLiteral("color: blue;"));
    LabelFileSaved->setVisible(false);
    ButtonClose = new QPushButton(QStringLiteral("Close"), this);
    panel->addWidget(ButtonRemoveSelectedSailData);
    panel->addWidget(ButtonAddSailData);
    panel->addWidget(LabelFileSaved);
    panel->addStretch();
    panel->addWidget(ButtonClose);
    layout->addLayout(panel);

    TimerMessageFileSaved = new QTimer(this);
    TimerMessageFileSaved->setInterval(kFileSavedNoticeMs);
    TimerMessageFileSaved->setSingleShot(true);
    QObject::connect(TimerMessageFileSaved, &QTimer::timeout, this,
                     [this] { LabelFileSaved->setVisible(false); });
    QObject::connect(ButtonAddSailData, &QPushButton::clicked, this, [this] { ButtonAddSailDataClick(); });
    QObject::connect(ButtonRemoveSelectedSailData, &QPushButton::clicked, this,
                     [this] { ButtonRemoveSelectedSailDataClick(); });
    QObject::connect(ButtonClose, &QPushButton::clicked, this, [this] { close(); });
}

TFormTWVJSONExport::~TFormTWVJSONExport() {
    // The notice timer is stopped first, while the label its timeout hides still exists.
    TimerMessageFileSaved->stop();
}

void TFormTWVJSONExport::Prepare(const std::string& p_JSONFilename, const std::string& p_CSVFilename,
                                 t_TWVSituation& p_TWVSituation, const t_TWVSailData& p_TWVNewSailData,
                                 const tv::SailLibraryLists& p_library, const std::string& p_currentSailID,
                                 const std::string& p_currentSailCat, const std::string& p_comment,
                                 const tv::SailIdPicker& p_picker) {
    f_JSONFilename = p_JSONFilename;
    f_CSVFilename = p_CSVFilename;
    // Each Prepare replaces the previous editor, and with it everything read from an earlier file.
    editor_ = std::make_unique<tv::SituationFileEditor>(p_JSONFilename, p_TWVSituation, p_TWVNewSailData);
    editor_->Prepare(p_library, p_currentSailID, p_currentSailCat, p_comment, p_picker);
    FillSailDataList();
    // Read problems and data-loss notices are shown after the list is filled, before the dialog is
    // shown by Execute.
    if (!editor_->FileProblem().empty()) tv::ShowMessage(prompter_, editor_->FileProblem());
    if (editor_->SaveLosesData()) tv::ShowMessage(prompter_, editor_->ReadChangesNotice());
}

// True when a save loses nothing, otherwise true only for Yes. The answer is passed on to the
// editor rather than stopping the action.
bool TFormTWVJSONExport::ConfirmSaveLosingData() {
    if (!editor_->SaveLosesData()) return true;
    tv::MessageRequest question;
    question.text = editor_->SaveQuestion();
    question.type = tv::MessageType::Warning;
    question.buttons = {tv::MessageButton::Yes, tv::MessageButton::No};
    return prompter_.Message(question) == tv::ModalResult::Yes;
}

void TFormTWVJSONExport::Execute(const std::string& p_JSONFilename, const std::string& p_CSVFilename,
                                 t_TWVSituation& p_TWVSituation, const t_TWVSailData& p_TWVNewSailData,
                                 const tv::SailLibraryLists& p_library, const std::string& p_currentSailID,
                                 const std::string& p_currentSailCat, const std::string& p_comment) {
    // One picker for the whole preparation, so a typed answer is offered again.
    TFormSelectSailID picker(this);
    // On Ok, returns whatever the combo holds, whether chosen or typed; on Cancel or close,
    // returns nothing.
    const tv::SailIdPicker ask = [&picker](const std::vector<std::string>& ids,
                                           const std::string& title) -> std::optional<std::string> {
        if (!picker.Execute(ids, title)) return std::nullopt;
        return picker.ComboBoxList->currentText().toStdString();
    };
    Prepare(p_JSONFilename, p_CSVFilename, p_TWVSituation, p_TWVNewSailData, p_library, p_currentSailID,
            p_currentSailCat, p_comment, ask);
    exec();
}

void TFormTWVJSONExport::FillSailDataList() {
    ListBoxSailDataInJSONFile->clear();
    // Before any Prepare, the list stays empty.
    if (!editor_) return;
    for (const std::string& line : editor_->SailLines()) ListBoxSailDataInJSONFile->addItem(Q(line));
}

void TFormTWVJSONExport::ShowOutcome(bool saved, const std::string& message) {
    // The selection is dropped before the refill, since after a removal the rows below have
    // shifted.
    ListBoxSailDataInJSONFile->setCurrentRow(-1);
    FillSailDataList();
    if (saved) {
        LabelFileSaved->setVisible(true);
        TimerMessageFileSaved->start();
    }
    // Any message from the editor comes after the list shows the new contents.
    if (!message.empty()) tv::ShowMessage(prompter_, message);
}

void TFormTWVJSONExport::ButtonAddSailDataClick() {
    if (!editor_) return;
    // Whether the file may lose what its read changed, before anything else.
    const bool lossesAccepted = ConfirmSaveLosingData();
    bool overwrite = false;
    // The overwrite question is asked only when losses were accepted and the file already has an
    // entry for the new sail. Yes is captioned as overwrite and No as "Add", each 100 wide; any
    // answer but Yes, closing included, adds a new entry.
    if (lossesAccepted && editor_->HasEntryForNewSail()) {
        const tv::ModalResult answer = tv::message_dialogue_boutons(
            prompter_,
            "There are already some sail data for this configuration. Overwrite it or add new data to the "
            "list?",
            tv::MessageType::Confirmation, {tv::MessageButton::Yes, tv::MessageButton::No},
            {"Overwite", "Add"}, {100, 100}, tv::ModalResult::None, "");
        overwrite = answer == tv::ModalResult::Yes;
    }
    // The editor gets both answers; what it does when losses were refused is its own rule.
    const tv::SituationEditOutcome outcome = editor_->AddNewSail(overwrite, lossesAccepted);
    ShowOutcome(outcome.saved, outcome.message);
}

void TFormTWVJSONExport::ButtonRemoveSelectedSailDataClick() {
    if (!editor_) return;
    const int row = ListBoxSailDataInJSONFile->currentRow();
    // −1 means no selection; the count check keeps the row inside the list.
    if (row < 0 || row >= ListBoxSailDataInJSONFile->count()) return;
    // The "smartbattens" confirmation comes before the data-loss question; any answer but Yes ends
    // the removal there.
    if (editor_->RemovalNeedsConfirmation(row)) {
        tv::MessageRequest question;
        question.text = "Are you sure that you want to remove this \"smartbattens\" data?";
        question.type = tv::MessageType::Confirmation;
        question.buttons = {tv::MessageButton::Yes, tv::MessageButton::No};
        if (prompter_.Message(question) != tv::ModalResult::Yes) return;
    }
    const bool lossesAccepted = ConfirmSaveLosingData();
    const tv::SituationEditOutcome outcome = editor_->RemoveSail(row, lossesAccepted);
    ShowOutcome(outcome.saved, outcome.message);
}
