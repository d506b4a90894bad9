/*
 * Runs the JSON editor without its window. Prepare reads the file's sails over the CSV situation.
 * Every later add or remove first refuses when the file could not be read, or when saving would
 * lose members the user has not accepted. Only then does it edit the shared situation's sail list,
 * write the file and read it back. LoadJSONFile clears fileProblem_ and readChanges_ on every
 * read, so both describe the latest read. A failed write restores the previous sail list.
 */
#include "picking/situation_file_editor.h"

#include "foundation/errors.h"
#include "foundation/logger.h"
#include "picking/situation_file_editing.h"

namespace tv {

SituationFileEditor::SituationFileEditor(std::string jsonPath, t_TWVSituation& situation,
                                         const t_TWVSailData& newSail)
    : jsonPath_(std::move(jsonPath)), situation_(situation) {
    newSail_.TransfererFrom(newSail);
}

void SituationFileEditor::LoadJSONFile() {
    fileProblem_.clear();
    readChanges_.clear();
    try {
        // On a throw, readChanges_ stays empty and SaveLosesData is false, so fileProblem_ alone
        // blocks saving.
        readChanges_ = LoadSailsFromJSONFile(situation_, jsonPath_);
    } catch (const tv::Error& e) {
        // The message names the file; where in it the reader stopped is logged.
        if (const auto* format = dynamic_cast<const FileFormatError*>(&e))
            LogFileFormatError("SituationFileEditor", *format);
        fileProblem_ = "The file \"" + jsonPath_ +
                       "\" could not be read. It is left as it is and no sail data is "
                       "saved into it. (" +
                       e.what() + ")";
    }
}

void SituationFileEditor::Prepare(const SailLibraryLists& library, const std::string& currentSailID,
                                  const std::string& currentSailCat, const std::string& comment,
                                  const SailIdPicker& picker) {
    LoadJSONFile();
    // The comment is set after the read, which keeps the comment, so the caller's comment is the
    // one later saved.
    situation_.f_Comment = comment;
    CompleteSmartBattenSailIDs(situation_, library, currentSailID, currentSailCat, picker);
}

std::string SituationFileEditor::ReadChangesNotice() const {
    if (readChanges_.empty()) return {};
    return "The file \"" + jsonPath_ + "\" holds members the program does not read as they stand:\n" +
           DescribeJsonChanges(readChanges_) +
           "\nSaving sail data into it rewrites it without them, and asks first.";
}

std::string SituationFileEditor::SaveQuestion() const {
    return "Saving rewrites the file \"" + jsonPath_ + "\", and these members would be lost or changed:\n" +
           DescribeJsonChanges(readChanges_) + "\nSave it anyway?";
}

std::vector<std::string> SituationFileEditor::SailLines() const {
    std::vector<std::string> lines;
    const t_TWVSailDataList& sails = situation_.f_TWVSailDataList;
    for (int i = 0; i < sails.Count(); ++i) {
        const t_TWVSailData& s = *sails.GetTWVSailData(i);
        lines.push_back(s.f_Camera + " / " + s.f_SailCat + " / " + s.f_SailID + " / " + s.f_Tack + " / " +
                        s.f_Side);
    }
    return lines;
}

bool SituationFileEditor::HasEntryForNewSail() const {
    return HasSailDataForConfiguration(situation_, newSail_);
}

SituationEditOutcome SituationFileEditor::SaveAfterChange(const t_TWVSailDataList& before) {
    try {
        SaveJSONFile(situation_, jsonPath_);
    } catch (const tv::Error& e) {
        // The write failed, so the in-memory list is restored to match the unchanged file.
        situation_.f_TWVSailDataList.TransfererFrom(before);
        return {false, e.what()};
    }
    // Reading the written file back refreshes readChanges_ and fileProblem_. A problem with that
    // read comes back as the message even though saved is true.
    LoadJSONFile();
    return {true, fileProblem_};
}

namespace {
SituationEditOutcome NotSaved(const std::string& jsonPath) {
    return {false, "Nothing was saved: the file \"" + jsonPath + "\" is left as it is."};
}
}  // namespace

SituationEditOutcome SituationFileEditor::AddNewSail(bool overwrite, bool p_lossesAccepted) {
    // An unreadable file is refused first, then unaccepted losses. Only after both checks is the
    // list snapshot taken for rollback.
    if (!fileProblem_.empty()) return {false, fileProblem_};
    if (SaveLosesData() && !p_lossesAccepted) return NotSaved(jsonPath_);
    t_TWVSailDataList before;
    before.TransfererFrom(situation_.f_TWVSailDataList);
    AddSailData(situation_, newSail_, overwrite);
    return SaveAfterChange(before);
}

bool SituationFileEditor::RemovalNeedsConfirmation(int index) const {
    const t_TWVSailData* sail = situation_.f_TWVSailDataList.GetTWVSailData(index);
    return sail != nullptr && sail->f_Camera == kSmartBattensCamera;
}

SituationEditOutcome SituationFileEditor::RemoveSail(int index, bool p_lossesAccepted) {
    // An out-of-range index returns the default outcome: not saved, with an empty message.
    if (index < 0 || index >= situation_.f_TWVSailDataList.Count()) return {};
    if (!fileProblem_.empty()) return {false, fileProblem_};
    if (SaveLosesData() && !p_lossesAccepted) return NotSaved(jsonPath_);
    t_TWVSailDataList before;
    before.TransfererFrom(situation_.f_TWVSailDataList);
    situation_.f_TWVSailDataList.supprimer(index);
    return SaveAfterChange(before);
}

}  // namespace tv
