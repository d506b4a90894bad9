#pragma once
// The main window's document, without the window: the photograph shown and
// its picture history, the study with its pristine copy, the boat and sails
// data, the global lists of parameter and export names, and how studies are
// saved. The workflows of photograph_workflow.h read and change it; the
// window shows it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "picking/bitmap_history.h"
#include "picking/boat_settings.h"
#include "picking/photograph_loading.h"
#include "picking/sails_file.h"
#include "picking/study_project.h"
#include "platform/bitmap32.h"

namespace tv {

struct PickingDocument {
    // Path of the photograph shown; "Clipboard" and a number for a pasted
    // picture; empty before the first photograph.
    std::string f_imageFileName;
    // Number given to the next pasted picture.
    std::int32_t f_idClipboardImport = 1;
    // Path without extension of the study's own file: where it is saved.
    // Empty for a pasted picture, which has none.
    std::string studyFileBase;

    // The working study and its pristine copy (as last loaded or saved):
    // the unsaved-changes question compares the two.
    std::unique_ptr<t_TWVProject> f_TWVProject = std::make_unique<t_TWVProject>();
    std::unique_ptr<t_TWVProject> f_TWVProjectIni = std::make_unique<t_TWVProject>();
    // The boat file's and the sails file's data.
    std::unique_ptr<t_TWPicking3DSettings> f_TWPicking3DSettings = std::make_unique<t_TWPicking3DSettings>();
    std::unique_ptr<t_SailConfigLibrary> f_SailConfigLibrary = std::make_unique<t_SailConfigLibrary>();

    // The working picture (turned, flipped, filtered) and the picture as
    // loaded; one picture shared with the history until either changes.
    std::shared_ptr<Bitmap32> f_Bitmap = std::make_shared<Bitmap32>();
    std::shared_ptr<Bitmap32> f_LoadedBitmap;
    BitmapHistory bitmapHistory;

    // Spline mode of new profiles (0 polar, 1 natural).
    std::int32_t f_SplineMode = 0;

    // How studies are saved: the plain ".twv", the scrambled ".twvk", the
    // tag written into each, and whether one was saved since the window was
    // shown.
    bool f_SaveTextFile = true;
    bool f_SaveCompressedFile = false;
    std::int32_t f_PrivacyTag = -1;
    bool f_TWVFileSaved = false;

    // Folder name below the documents folder ("GlobalParameters.xml", the
    // HTML export's temporary folder).
    std::string f_applicationFolder = "Tervane";
    // Names of the global parameters, and why "GlobalParameters.xml" could
    // not be read at start (empty when it was). While that reason is set,
    // the file is left as it is: only saving the list from the list editor
    // replaces it.
    std::vector<std::string> f_listeGlobaleParameters;
    std::string globalParametersReadError;
    // False when the file was not read in the encoding it declares: names a
    // study brings are then added to the list in memory only, and the file
    // is left as it is until the list is saved from the list editor.
    bool globalParametersReadAsDeclared = true;
    // Export names known to the measurements list.
    std::vector<std::string> f_listeGlobaleNomsExport;

    t_TWVProject& Study() { return *f_TWVProject; }
    const t_TWVProject& Study() const { return *f_TWVProject; }
    t_TWVProject& PristineStudy() { return *f_TWVProjectIni; }
    const t_TWVProject& PristineStudy() const { return *f_TWVProjectIni; }
};

}  // namespace tv
