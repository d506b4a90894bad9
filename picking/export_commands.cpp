// The export commands' steps: the file choice, the model call and what the
// user is told.

#include "picking/export_commands.h"

#include <optional>
#include <utility>

#include "config/tervane_software.h"
#include "foundation/errors.h"
#include "picking/global_parameters.h"
#include "picking/measurement_tool_list.h"
#include "picking/prompter.h"
#include "picking/study_project.h"
#include "platform/jpeg_codec.h"
#include "platform/picture_error.h"

namespace tv {
namespace {

// The folder part of a path, without a trailing separator; empty for a bare file name.
std::string FolderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

// A save dialog, prepared by the software's settings when there is one.
std::optional<std::string> AskSaveFile(t_TervaneSoftware* p_software, const std::string& p_filter,
                                       const std::string& p_photograph, const std::string& p_fileName,
                                       Prompter& p_prompter) {
    // The preparation lives in this scope, so it stays in place while the question below is asked
    // and ends when the function returns; without a software the dialog is asked unprepared.
    std::optional<PreparedFileDialog> prepared;
    if (p_software != nullptr) prepared.emplace(*p_software);
    // The dialog starts in the photograph's folder with the proposed file name; no value means the
    // user chose no file.
    return p_prompter.AskFileName({true, "", p_filter, FolderOf(p_photograph), p_fileName});
}

}  // namespace

std::optional<std::filesystem::path> ExportHtmlReport(const HtmlExportCommand& p_command,
                                                      Prompter& p_prompter) {
    // The folder comes from the photograph and the temp-folder flag; the photograph's name and
    // folder go into the report only when the report lands in that same folder.
    const std::filesystem::path folder = HtmlReportFolder(p_command.photograph, p_command.useTempFolder,
                                                          p_command.documents, p_command.applicationFolder);
    HtmlReportContent content;
    const bool havePhotograph =
        folder == std::filesystem::path(p_command.photograph).parent_path() && !p_command.photograph.empty();
    if (havePhotograph) {
        content.photographFileName = std::filesystem::path(p_command.photograph).filename().string();
        // Example: photograph "C:/p/a.jpg" and folder "C:/p" give file name "a.jpg" and folder
        // "C:/p/", the appended empty element adding the trailing separator.
        content.photographFolder = (std::filesystem::path(FolderOf(p_command.photograph)) / "").string();
    } else {
        // Otherwise the folder is only the platform's separator and no photograph file name is
        // set.
        content.photographFolder = std::string(1, std::filesystem::path::preferred_separator);
    }
    content.globalParameters = p_command.globalParameters;
    // Without a study its layers and parameters are left out; layer file names follow the list's
    // order.
    if (const t_TWVProject* study = p_command.study) {
        for (int i = 0; i < study->f_LayerBitmapList.Count(); ++i)
            content.layerFileNames.push_back(study->f_LayerBitmapList.get_LayerBitmap(i)->f_filename);
        content.studyParameters = {study->f_GlobalParameters, study->f_GlobalParametersValues};
    }
    content.measurements = p_command.measurements;
    // A missing snapshot is replaced by an empty picture; the reference binds to this local, which
    // lives until the call below returns.
    const Bitmap32 none;
    const Bitmap32& snapshot = p_command.snapshot != nullptr ? *p_command.snapshot : none;
    try {
        // Only Error is caught and shown; any other exception reaches the caller.
        return WriteHtmlReport(folder, p_command.fileName, content, snapshot).report;
    } catch (const Error& error) {
        ShowMessage(p_prompter, error.what());
        return std::nullopt;
    }
}

// The source comes by value, so the photograph path written into it below changes only this copy.
std::optional<Export3DDXFResult> Export3DDXFFiles(std::optional<Dxf3DSources> p_source,
                                                  const std::string& p_photograph, bool p_stripes,
                                                  bool p_elems, Prompter& p_prompter) {
    // Both the settings and the sag measurements are needed; either one missing ends the export
    // before anything is written.
    if (!p_source || p_source->sags == nullptr) {
        ShowMessage(p_prompter, "The 3D settings and data files are not loaded: no DXF file was written.");
        return std::nullopt;
    }
    p_source->inputs.photographPath = p_photograph;
    Export3DDXFResult result;
    try {
        // The result is assigned inside the try so that the empty check below runs only on an
        // export that finished.
        result = Export3DDXF(p_source->inputs, p_stripes, p_elems, *p_source->sags);
    } catch (const Error& error) {
        ShowMessage(p_prompter, error.what());
        return std::nullopt;
    }
    // An export that ran but wrote no file is reported and gives nullopt, so the caller has no
    // files to load.
    if (result.files.empty()) {
        ShowMessage(p_prompter, "No DXF file was written: there is no profile and no valid sag measurement.");
        return std::nullopt;
    }
    return result;
}

bool ExportJpegPicture(const PictureExportCommand& p_command, Prompter& p_prompter) {
    const std::optional<std::string> chosen =
        AskSaveFile(p_command.software, "*.jpg (*.jpg)", p_command.photograph, "MergeExport.jpg", p_prompter);
    if (!chosen) return false;
    // Whatever extension the user typed, the written file ends in ".jpg".
    const std::string file = WithExtension(*chosen, ".jpg");
    try {
        // The picture is drawn only now, after a file was chosen, so a cancel costs no drawing;
        // with no drawing function an empty picture is written.
        WriteJpegFile(file, p_command.picture ? p_command.picture() : Bitmap32(), 90);
    } catch (const PictureError& error) {
        ShowMessage(p_prompter, error.what());
        return false;
    }
    return true;
}

bool ExportCurveDxf(const CurveExportCommand& p_command, Prompter& p_prompter) {
    // No selected profile: false, without any question or message.
    if (p_command.profile == nullptr) return false;
    const std::optional<std::string> chosen =
        AskSaveFile(p_command.software, "*.dxf (*.dxf)", p_command.photograph, "curveExport.dxf", p_prompter);
    if (!chosen) return false;
    try {
        // An empty result from the curve export means nothing was written, told apart from a
        // thrown error.
        if (ExportCurveToDXF(*p_command.profile, *chosen).empty()) {
            ShowMessage(p_prompter, "The selected profile has no curve: no DXF file was written.");
            return false;
        }
    } catch (const Error& error) {
        ShowMessage(p_prompter, error.what());
        return false;
    }
    return true;
}

std::optional<JsonExportPreparation> PrepareJsonExport(
    const std::string& p_photograph, const std::function<std::optional<JsonExportSources>()>& p_sources,
    Prompter& p_prompter) {
    // The situation beside the photograph is read first; the window's sources are not asked for
    // until it is found.
    SituationExportStart start = StartSituationExport(p_photograph);
    if (!start.error.empty()) {
        ShowMessage(p_prompter, start.error);
        return std::nullopt;
    }
    // An empty source function counts the same as unloaded settings.
    const std::optional<JsonExportSources> source = p_sources ? p_sources() : std::nullopt;
    if (!source) {
        ShowMessage(p_prompter, "The 3D settings and data files are not loaded: nothing was exported.");
        return std::nullopt;
    }
    // Out of 3D mode the profiles carry no 3D values, so the export stops here.
    if (!source->mode3d) {
        ShowMessage(p_prompter, "Switch the 3D mode on first.");
        return std::nullopt;
    }
    std::vector<ExportProfile> profiles;
    // With no profile list the sail is built from no profile.
    if (source->profiles != nullptr)
        for (int i = 0; i < source->profiles->Count(); ++i)
            profiles.push_back(ExportProfileFromTool(*(*source->profiles)[i]));
    JsonExportPreparation preparation;
    preparation.entry = BuildExportSailEntry(source->choice, profiles, source->sags);
    // Skipped profiles are only reported and the preparation goes on. Example: skipped "P1" and
    // "P2" give "...are not exported: P1, P2".
    if (!preparation.entry.skippedProfiles.empty()) {
        std::string names;
        for (const std::string& name : preparation.entry.skippedProfiles)
            names += (names.empty() ? "" : ", ") + name;
        ShowMessage(p_prompter, "These profiles have no valid 3D values and are not exported: " + names);
    }
    // start is moved only here, after its error was read above.
    preparation.start = std::move(start);
    // Without a library the lists keep their defaults.
    if (source->library != nullptr) preparation.library = SailLibraryListsFrom(*source->library);
    preparation.sailID = source->choice.sailID;
    preparation.sailCat = source->choice.sailCat;
    preparation.comment = CommentForExport(source->comments);
    return preparation;
}

bool SaveEditedParametersList(const std::filesystem::path& p_documents,
                              const std::string& p_applicationFolder, const std::vector<std::string>& p_names,
                              std::string& pv_readError, Prompter& p_prompter) {
    try {
        SaveGlobalParameters(p_documents, p_applicationFolder, p_names);
    } catch (const Error& error) {
        ShowMessage(p_prompter, error.what());
        return false;
    }
    // The read error is cleared only after a successful save; on failure it stays as it was.
    pv_readError.clear();
    return true;
}

}  // namespace tv
