// "Excel export" without the window: where the line goes, the export, and
// what the user is told.

#include "picking/spreadsheet_export_command.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

#include "config/tervane_software.h"
#include "foundation/user_message.h"
#include "picking/prompter.h"
#include "picking/spreadsheet.h"
#include "picking/spreadsheet_export.h"
#include "picking/study_project.h"

namespace tv {

bool ExportStudyToSpreadsheet(const SpreadsheetExportCommand& p_command, Prompter& p_prompter) {
    // Every message, including errors, goes to the user through the prompter.
    const auto say = [&p_prompter](const std::string& text) { ShowMessage(p_prompter, text); };
    // Any error while looking for Calc counts as no Calc running.
    std::vector<std::string> openInCalc;
    try {
        // When openCalcSpreadsheets is unset, openInCalc stays empty and the export goes to a
        // workbook file.
        if (p_command.openCalcSpreadsheets) openInCalc = p_command.openCalcSpreadsheets();
    } catch (const std::exception&) {
        openInCalc.clear();
    }
    // The question is asked only when Calc has at least one spreadsheet open. Any answer other
    // than Yes falls through to the file dialog.
    const bool intoCalc =
        !openInCalc.empty() &&
        message_dialogue_boutons(p_prompter,
                                 "An Excel file is currently opened. Do you want to export the data in it?",
                                 MessageType::Confirmation, {MessageButton::Yes, MessageButton::No}, {}, {},
                                 ModalResult::None, "") == ModalResult::Yes;
    std::unique_ptr<t_Tableur> spreadsheet;
    try {
        if (intoCalc) {
            spreadsheet = std::make_unique<t_Tableur>(p_command.connectToCurrentCalcDocument(),
                                                      t_Tableur::type_libre_office);
        } else {
            std::optional<std::string> chosen;
            {
                // The prepared dialog lives only inside this block, around the AskFileName call,
                // and ends before the chosen file is checked.
                std::optional<PreparedFileDialog> prepared;
                if (p_command.software != nullptr) prepared.emplace(*p_command.software);
                chosen = p_prompter.AskFileName(
                    {false, "", "Excel file (*.xls *.xlsx);;OpenDocument spreadsheet (*.ods)",
                     std::filesystem::path(p_command.photograph).parent_path().string(), ""});
            }
            if (!chosen) {
                say("Excel export cancelled: nothing was written.");
                return false;
            }
            std::error_code ec;
            // The export only writes into a workbook that already exists, so a new file name is
            // refused. An error from the check counts as the file not existing.
            if (!std::filesystem::is_regular_file(*chosen, ec)) {
                say("The workbook \"" + *chosen + "\" does not exist: nothing was written.");
                return false;
            }
            spreadsheet = std::make_unique<t_Tableur>(*chosen, t_Tableur::type_fichier_classeur, false, "");
        }
    } catch (const std::exception& error) {
        // A failure to reach Calc or to open the file stops the export before any cell is touched.
        say(ErrorTextForUser("ExportStudyToSpreadsheet", error) + "\nNothing was written.");
        return false;
    }

    SpreadsheetExportInputs inputs;
    // With no study, the inputs stay empty and nothing is written; the user is then told that no
    // header matched.
    if (const t_TWVProject* study = p_command.study) {
        inputs.profiles = &study->f_liste_profil;
        inputs.tools = &study->f_liste_outils;
        inputs.parameters = {study->f_GlobalParameters, study->f_GlobalParametersValues};
    }
    SpreadsheetExportResult result;
    try {
        result = ExportToSpreadsheet(*spreadsheet, inputs);
    } catch (const std::exception& error) {
        // In Calc, some cells may already be written when the error comes. Only a workbook file,
        // which has not been saved yet, is said to be unchanged.
        say(ErrorTextForUser("ExportStudyToSpreadsheet", error) +
            (intoCalc ? "" : "\nThe workbook was not changed."));
        return false;
    }
    const std::string document = spreadsheet->ActiveDocumentName();
    // Zero written also covers the case where every planned write failed.
    if (result.written == 0) {
        say("No header of the first sheet of \"" + document +
            "\" matches a value of the study: nothing was written.");
        return false;
    }
    if (!intoCalc) {
        // A workbook file is saved whole or not at all.
        if (!result.failed.empty()) {
            // A file with only some values written is not saved, so it keeps its earlier contents
            // on disk.
            say("Some values could not be written: the workbook \"" + document + "\" was not changed.");
            return false;
        }
        // A failed save returns false without this function showing any message of its own.
        if (!spreadsheet->enregistrerFichier()) return false;
    }
    const std::string count =
        result.written == 1 ? "1 value was" : std::to_string(result.written) + " values were";
    say(count + " written to row " + std::to_string(result.row) + " of the first sheet of \"" + document +
        "\"." + (intoCalc ? " The workbook stays open in LibreOffice Calc, not saved." : ""));
    return true;
}

}  // namespace tv
