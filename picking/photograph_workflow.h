#pragma once
// The main window's photograph and study workflow, without the window: the
// load command (open dialog, pasted picture, dropped files), a photograph
// with the boat, sails, CSV and study files beside it, the study load and
// save commands, the unsaved-changes question and the 3D data files. Each
// workflow asks its questions through the prompter, changes the document
// and the 3D panel's choices, and returns what the window has to show.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "picking/photograph_loading.h"
#include "platform/bitmap32.h"

class t_SailConfigLibrary;
class t_TervaneSoftware;

namespace tv {

class Prompter;
struct PickingDocument;

// The 3D panel's choices and the comments as the window's controls show
// them: read before a workflow runs, shown again after it.
struct PanelChoices {
    // The data file rows as typed (blanks around a name do not count).
    std::string boatFile;
    std::string sailsFile;
    std::string csvFile;
    // Item indexes of the camera and profiles-mode combos, and their item
    // counts.
    std::int32_t camera = 0;
    std::int32_t cameraCount = 3;
    std::int32_t profilesMode = 0;
    std::int32_t profilesModeCount = 2;
    bool starboardTack = true;
    bool viewPointFromDeck = true;
    // The default tilt's edit, in degrees.
    std::string defaultTilt;
    // The sail combos' items and the item chosen (empty: none).
    std::vector<std::string> sailCategories;
    std::string sailCategory;
    std::vector<std::string> sailIDs;
    std::string sailID;
    // The comments memo.
    std::string comments;
    // The 3D panel is shown.
    bool panel3dShown = false;

    // Measuring in 3D: the panel shown, with a camera and a profiles mode.
    bool Mode3d() const { return panel3dShown && camera >= 0 && profilesMode >= 0; }
};

// What a workflow is given besides the document and the panel.
struct WorkflowContext {
    Prompter& prompter;
    // The configuration: the last picking folder, the file dialogs'
    // preparation, the documents folder.
    t_TervaneSoftware& software;
    // The colour items: a study read takes them, and the measurer's TColor
    // is written into study files.
    StudyColours colours;
    std::int32_t genColor = 0;
    // Comments shown are copied into the study, as typed ones are, unless
    // the window is filling its own controls (the load command).
    bool controlsConnected = true;
};

// What a workflow changed, for the window to show.
struct WorkflowOutcome {
    // The document or the panel changed: the panel, the comments, the
    // parameters grid and the spline items are shown again and the view is
    // rebuilt.
    bool changed = false;
    // A photograph was loaded: the caption names it.
    bool photographLoaded = false;
    // The rebuilt view is framed on the picture.
    bool autoscale = false;
    // The data file rows' check, when it ran: whether the boat, sails and
    // CSV rows name files of the photograph's folder.
    std::optional<std::array<bool, 3>> rowsInImageFolder;
};

// Where the load command's picture comes from: the clipboard's picture
// (empty when it holds none), or a file (the open dialog asks for one when
// the name is empty).
struct LoadSource {
    bool fromClipboard = false;
    Bitmap32 clipboardPicture;
    std::string fileName;
};

// The load command: the picture is decoded first (a picture that does not
// decode, or an empty clipboard, is told and changes nothing); when a
// photograph is shown the user chooses to replace it or to add the picture
// as a layer. Replacing asks to save a changed study first; that question
// closed unanswered, or a save that fails, stops the load. The picture is
// remembered as the last one picked only when it replaces the photograph.
WorkflowOutcome LoadImageOrAddLayer(PickingDocument& pv_document, PanelChoices& pv_panel,
                                    const WorkflowContext& p_context, LoadSource p_source);

// Dropped files: every picture that exists, in order, through the load
// command; the other files are skipped. The unsaved-changes question closed
// unanswered ends the drop: no further picture of it is asked about.
WorkflowOutcome DropFiles(PickingDocument& pv_document, PanelChoices& pv_panel,
                          const WorkflowContext& p_context, const std::vector<std::string>& p_paths);

// A photograph by its name (the command line, a study's picture), or the
// clipboard's picture: with the boat, sails and CSV files beside it and,
// when p_loadStudy, its study. Raises the picture error before anything
// changes when the file does not decode; a name that is no file only checks
// the data file rows. A study file refused or unreadable leaves the study
// cleared, and one cut short keeps what it gave: either way the data files
// give what the file did not, as for a photograph without a study.
WorkflowOutcome LoadImage(PickingDocument& pv_document, PanelChoices& pv_panel,
                          const WorkflowContext& p_context, const std::string& p_filename, bool p_loadStudy,
                          bool p_fromClipboard, Bitmap32 p_clipboardPicture = {});

// "Load" (study): the chosen study file replaces the study after the
// unsaved-changes question (closed unanswered, or a save that fails, it
// stops the command), and its picture is loaded when the user says so. A
// refused or unreadable study changes nothing; one cut short is told and
// what was read kept.
WorkflowOutcome LoadStudyCommand(PickingDocument& pv_document, PanelChoices& pv_panel,
                                 const WorkflowContext& p_context);

// "Save" (study): written where the user chooses; each existing file that
// would be replaced is asked about by its name. A save that meets a study
// file kept because its reading fails, as the folder holds it now
// (EffectsOnKeptStudyFiles), asks one question instead, naming the files
// and why the kept ones are kept. No to a question writes nothing. A write
// error is told.
void SaveStudyCommand(PickingDocument& pv_document, const WorkflowContext& p_context);

// Asks to save a changed study before it is replaced or closed, and saves
// it to its own file when the user says so. A study without a file of its
// own (a pasted picture) is not asked about. A save that would replace a
// study file kept because its reading fails, write a new file read in its
// place, or write a ".twv" hidden behind it, decided from the folder as it
// is now (EffectsOnKeptStudyFiles), is refused and told. False when the
// question was closed unanswered (Escape, its close box), or the user chose
// to save and the save was refused or failed (told, with the file and the
// reason): the study then stays as it is, and nothing may replace or close
// it. Only "Close without saving" lets the changes go.
bool AskToSaveStudy(PickingDocument& pv_document, const WorkflowContext& p_context);

// Writes the study to p_twv (".twv") and/or p_twv + "k", with the
// photograph's time, and reloads the pristine copy from what was written
// when asked. Raises the write error.
void SaveStudy(PickingDocument& pv_document, const WorkflowContext& p_context, const std::string& p_twv,
               bool p_reloadPristine, bool p_plain, bool p_scrambled);

// "Load files": the boat, sails and situation files of the panel's rows;
// in 3D the picked profiles then take the selected sail's stripe heights.
// Each file that cannot be read is told.
WorkflowOutcome LoadDataFilesCommand(PickingDocument& pv_document, PanelChoices& pv_panel,
                                     const WorkflowContext& p_context);

// Whether the boat, sails and CSV rows name files of the photograph's
// folder; in 3D the rows that do not are told.
std::array<bool, 3> CheckFilesInImageFolder(const std::string& p_photograph, const PanelChoices& p_panel,
                                            Prompter& p_prompter);

// Adds the study's parameter names the global list lacks and saves the
// list, unless the file could not be read at start. A write error is told.
void MergeProjectParameters(PickingDocument& pv_document, const WorkflowContext& p_context);

// The IDs of the sails of a category (compared without case and blanks
// around), in the library's order; every sail's for an empty category.
std::vector<std::string> SailIDsOfCategory(const t_SailConfigLibrary& p_library,
                                           const std::string& p_category);

}  // namespace tv
