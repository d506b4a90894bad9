#pragma once
// The JSON export's editor without its window: the sails stored in the
// situation JSON file, the new sail entry added to them (or replacing one of
// the same configuration) and entries removed, the file written again after
// every change. A file that exists but cannot be read is never written.

#include <string>
#include <vector>

#include "picking/sail_id_assignment.h"
#include "picking/situation.h"
#include "picking/situation_json_reader.h"

namespace tv {

struct SituationEditOutcome {
    bool saved = false;
    std::string message;  // for the user when something was refused or failed
};

class SituationFileEditor {
public:
    // The situation (read from the CSV file) stays the caller's and must
    // outlive the editor.
    SituationFileEditor(std::string jsonPath, t_TWVSituation& situation, const t_TWVSailData& newSail);

    // Reads the file's sails over those of the CSV file when the file
    // exists, sets the comment and gives smart-batten sails their
    // identifier. Nothing is written.
    void Prepare(const SailLibraryLists& library, const std::string& currentSailID,
                 const std::string& currentSailCat, const std::string& comment, const SailIdPicker& picker);

    // Empty when the file was read or does not exist yet; otherwise why it
    // is left as it is.
    const std::string& FileProblem() const { return fileProblem_; }

    // Whether the file's last read changed or skipped members (see
    // LoadDataFromJSONString), which saving over it would lose; what it
    // changed, as a notice naming the file and the members; and the question
    // asked before such a save.
    bool SaveLosesData() const { return !readChanges_.empty(); }
    std::string ReadChangesNotice() const;
    std::string SaveQuestion() const;

    // One line per sail: camera, category, identifier, tack and side
    // joined by " / ".
    std::vector<std::string> SailLines() const;

    // Whether an entry of the new sail's configuration is stored already
    // (the window then asks "Overwite" or "Add").
    bool HasEntryForNewSail() const;
    // A file whose read changed members is rewritten only with
    // p_lossesAccepted (the user answered SaveQuestion); otherwise nothing
    // changes and the outcome says so.
    SituationEditOutcome AddNewSail(bool overwrite, bool p_lossesAccepted = false);

    // Whether removing the entry asks first (smart-batten data).
    bool RemovalNeedsConfirmation(int index) const;
    // An index outside the list does nothing.
    SituationEditOutcome RemoveSail(int index, bool p_lossesAccepted = false);

private:
    // The sails of the JSON file, when it exists, replace the situation's
    // (the recorded entries, date-time and comment stay); a file that
    // cannot be read is noted in FileProblem.
    void LoadJSONFile();
    SituationEditOutcome SaveAfterChange(const t_TWVSailDataList& before);

    std::string jsonPath_;
    t_TWVSituation& situation_;
    t_TWVSailData newSail_;
    std::string fileProblem_;
    std::vector<SituationJsonChange> readChanges_;
};

}  // namespace tv
