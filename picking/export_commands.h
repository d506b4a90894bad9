#pragma once
// The main window's export commands without the window: "Html export", the
// 3D DXF exports, "Export jpeg (admin)", "Export curve to DXF", the JSON
// export's preparation and the saving of an edited parameters list. Each
// asks its questions and gives its messages through the prompter and
// returns what the window must show; the window only gathers the inputs.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "picking/dxf_exports.h"
#include "picking/html_report.h"
#include "picking/sail_id_assignment.h"
#include "picking/situation_export.h"
#include "picking/situation_export_entry.h"
#include "platform/bitmap32.h"

class t_TervaneSoftware;
class t_TWVProject;
class t_outilMesure;
class t_outilMesureList;
class t_SailConfigLibrary;
struct t_SagMeasurements;

namespace tv {

class Prompter;

// The 3D state the DXF exports work on, available once the 3D settings are
// loaded, in 3D mode or not.
struct Dxf3DSources {
    Export3DDXFInputs inputs;  // photographPath is filled from the window
    t_SagMeasurements* sags = nullptr;
};

// The main window's state the JSON export reads.
struct JsonExportSources {
    SailEntryChoice choice;
    const t_outilMesureList* profiles = nullptr;
    SagMeasurements sags;
    const t_SailConfigLibrary* library = nullptr;
    std::string comments;  // the memo's text
    // The profiles carry 3D values only in 3D mode.
    bool mode3d = true;
};

struct HtmlExportCommand {
    std::string photograph;  // the photograph shown; may be empty
    bool useTempFolder = false;
    std::string fileName;  // the report's file name
    std::filesystem::path documents;
    std::string applicationFolder;
    std::vector<std::string> globalParameters;
    const t_TWVProject* study = nullptr;  // its layers and parameters; none: left out
    std::vector<MeasurementListItem> measurements;
    const Bitmap32* snapshot = nullptr;  // the view's picture; none: an empty one
};

// "Html export": beside the photograph when it exists, else in the Temp
// folder. The report written, for the browser; none, with the reason said,
// when it could not be written.
std::optional<std::filesystem::path> ExportHtmlReport(const HtmlExportCommand& p_command,
                                                      Prompter& p_prompter);

// The 3D DXF exports (stripes, or the construction elements) into the
// photograph's folder. What was written, for a host program that loads the
// files; none, with the reason said, when nothing was.
std::optional<Export3DDXFResult> Export3DDXFFiles(std::optional<Dxf3DSources> p_source,
                                                  const std::string& p_photograph, bool p_stripes,
                                                  bool p_elems, Prompter& p_prompter);

struct PictureExportCommand {
    t_TervaneSoftware* software = nullptr;  // the file dialog's preparation; none: not prepared
    std::string photograph;                 // the file dialog starts in its folder
    std::function<Bitmap32()> picture;      // drawn once a file is chosen
};

// "Export jpeg (admin)": the picture into the JPEG file the user chooses
// (its extension made ".jpg"). False when cancelled or not written (the
// reason said).
bool ExportJpegPicture(const PictureExportCommand& p_command, Prompter& p_prompter);

struct CurveExportCommand {
    t_TervaneSoftware* software = nullptr;   // the file dialog's preparation; none: not prepared
    std::string photograph;                  // the file dialog starts in its folder
    const t_outilMesure* profile = nullptr;  // the selected profile; none: nothing is asked
};

// "Export curve to DXF": the selected profile's curve into the DXF file the
// user chooses. False when there is no profile, when cancelled, or when
// nothing was written (the reason said).
bool ExportCurveDxf(const CurveExportCommand& p_command, Prompter& p_prompter);

// What the JSON export dialog is opened with.
struct JsonExportPreparation {
    SituationExportStart start;  // the situation read and the files' names
    ExportSailEntry entry;       // the sail built from the profiles
    SailLibraryLists library;
    std::string sailID;
    std::string sailCat;
    std::string comment;
};

// The JSON export up to its dialog: the situation beside the photograph,
// then the sail built from the profiles p_sources gives (read only once
// the situation is found; the profiles left out are said). None, with the
// reason said, when there is nothing to export.
std::optional<JsonExportPreparation> PrepareJsonExport(
    const std::string& p_photograph, const std::function<std::optional<JsonExportSources>()>& p_sources,
    Prompter& p_prompter);

// Saves the edited parameters list to the main location; once saved the
// file's read error is cleared (later changes save it again). False, with
// the reason said, when it could not be written.
bool SaveEditedParametersList(const std::filesystem::path& p_documents,
                              const std::string& p_applicationFolder, const std::vector<std::string>& p_names,
                              std::string& pv_readError, Prompter& p_prompter);

}  // namespace tv
