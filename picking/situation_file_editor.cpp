#include "picking/situation_file_editor.h"

#include "foundation/errors.h"
#include "picking/situation_file_editing.h"

namespace tv {

SituationFileEditor::SituationFileEditor(std::string jsonPath, t_TWVSituation& situation,
                                         const t_TWVSailData& newSail)
    : jsonPath_(std::move(jsonPath)), situation_(situation) {
    newSail_.TransfererFrom(newSail);
}

void SituationFileEditor::Reload() {
    fileProblem_.clear();
    try {
        LoadSailsFromJSONFile(situation_, jsonPath_);
    } catch (const tv::Error& e) {
        fileProblem_ = "The file \"" + jsonPath_ +
                       "\" could not be read. It is left as it is and no sail data is "
                       "saved into it. (" +
                       e.what() + ")";
    }
}

void SituationFileEditor::Prepare(const SailLibraryLists& library, const std::string& currentSailID,
                                  const std::string& currentSailCat, const std::string& comment,
                                  const SailIdPicker& picker) {
    Reload();
    situation_.f_Comment = comment;
    CompleteSmartBattenSailIDs(situation_, library, currentSailID, currentSailCat, picker);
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
        situation_.f_TWVSailDataList.TransfererFrom(before);
        return {false, e.what()};
    }
    Reload();
    return {true, fileProblem_};
}

SituationEditOutcome SituationFileEditor::AddNewSail(bool overwrite) {
    if (!fileProblem_.empty()) return {false, fileProblem_};
    t_TWVSailDataList before;
    before.TransfererFrom(situation_.f_TWVSailDataList);
    AddSailData(situation_, newSail_, overwrite);
    return SaveAfterChange(before);
}

bool SituationFileEditor::RemovalNeedsConfirmation(int index) const {
    const t_TWVSailData* sail = situation_.f_TWVSailDataList.GetTWVSailData(index);
    return sail != nullptr && sail->f_Camera == kSmartBattensCamera;
}

SituationEditOutcome SituationFileEditor::RemoveSail(int index) {
    if (index < 0 || index >= situation_.f_TWVSailDataList.Count()) return {};
    if (!fileProblem_.empty()) return {false, fileProblem_};
    t_TWVSailDataList before;
    before.TransfererFrom(situation_.f_TWVSailDataList);
    situation_.f_TWVSailDataList.supprimer(index);
    return SaveAfterChange(before);
}

}  // namespace tv
