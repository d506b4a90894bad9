#pragma once
// The rules of bringing a photograph and its study into the main window,
// taken out of the window: which study file belongs to a photograph, the
// text boat file converted to XML, the questions and messages the window
// shows, the photograph decoded and turned, the study read into fresh
// objects, and the study written with the photograph's time.

#include <array>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/value_types.h"
#include "platform/bitmap32.h"

class t_TWVProject;

namespace tv {

enum class StudyPart : std::uint8_t;

// File names beside the photograph.
inline constexpr const char* kBoatFileXml = "BoatFile.xml";
inline constexpr const char* kBoatFileTxt = "BoatFile.txt";
inline constexpr const char* kOldFilePrefix = "old_";
inline constexpr const char* kSailsFileXml = "SailsFile.xml";

// Texts of the load and save commands.
inline constexpr const char* kReplaceOrAddQuestion =
    "Replace the reference image or add this image as a superimposed layer?";
inline constexpr const char* kDeleteProfilesQuestion = "Delete all the current profiles/tools?";
inline constexpr const char* kSaveOnCloseQuestion =
    "Closing image... Do you want to save the associated measurements?";
inline constexpr const char* kLoadPictureQuestion = "Do you want to load the associated picture?";
inline constexpr const char* kClipboardError = "Error loading picture from clipboard!";
inline constexpr const char* kFileLoadingError = "Error during file loading";
inline constexpr const char* kClipboardName = "Clipboard";

// The study file of a photograph: the path with ".twvk" when that file
// exists, else with ".twv" when that exists; empty when neither does.
std::filesystem::path StudyFileForPhotograph(const std::filesystem::path& p_photograph);

// The picture of a study file: the same path with ".jpg", ".jpeg", ".bmp"
// or ".png", the first that exists; empty when none.
std::filesystem::path PictureForStudyFile(const std::filesystem::path& p_study);

// ".bmp", ".jpg", ".jpeg" or ".png", in any case.
bool IsPictureFileName(const std::filesystem::path& p_file);

// The dropped paths the load command takes, in the given order: pictures
// that exist. Other files are skipped.
std::vector<std::filesystem::path> DroppedPictureFiles(const std::vector<std::filesystem::path>& p_paths);

// When the folder has "BoatFile.txt" and no "BoatFile.xml", converts the
// text boat file to "BoatFile.xml" and renames the text file
// "old_BoatFile.txt" (a failed rename is not reported). True when the XML
// file was written. A text file that does not read raises its error and
// writes nothing.
bool ConvertTextBoatFile(const std::filesystem::path& p_folder);

// "Load associated boat and sails file?" with the files that exist, each on
// a line in parentheses; empty when neither exists (nothing to ask).
std::string AssociatedFilesQuestion(const std::filesystem::path& p_boatFile,
                                    const std::filesystem::path& p_sailsFile);

// The question asked when the study's profiles use another spline mode than
// the window.
std::string SplineModeQuestion(std::int32_t p_profileMode, std::int32_t p_windowMode);

// True when the file's folder is the photograph's folder (compared without
// case, "\" read as a separator); false for an empty photograph or file.
bool IsFileInImageFolder(const std::string& p_photograph, const std::string& p_file);

// "Invalid file(s) or file(s) not located in image folder:" and a line per
// failed file (boat, sails, CSV); empty when none failed.
std::string InvalidFilesMessage(bool p_boatOk, bool p_sailsOk, bool p_csvOk);

// A photograph decoded and turned. PictureError when the file cannot be
// decoded.
struct LoadedPhotograph {
    Bitmap32 picture;
    std::int32_t orientation = -1;  // what the studies store
};
// p_studyOrientation >= 0 wins; otherwise a JPEG (by its name) gives its
// EXIF orientation (1 without one) and any other picture stays at -1. The
// flips follow the turn.
LoadedPhotograph DecodePhotograph(const std::filesystem::path& p_file, std::int32_t p_studyOrientation,
                                  bool p_flipVsX, bool p_flipVsY);
// The same for a picture already decoded (a pasted one: no EXIF).
void OrientPhotograph(Bitmap32& pv_picture, std::int32_t p_orientation, bool p_flipVsX, bool p_flipVsY);

// Why a picture file did not load, as the user is told: from the open
// dialog, the reader's message, "<file>: <reason>"; from the roads that show
// the fixed "Error during file loading" (dropped files, the command line, a
// study's picture), that text with the file and the reason on the lines
// below it. The reason is the reader's own (PictureError), or the error's
// message.
std::string PictureLoadingMessage(const std::string& p_file, const std::exception& p_error);
std::string FileLoadingErrorMessage(const std::string& p_file, const std::exception& p_error);

// A comment text as the study's comment lines: split at CR LF, LF or CR.
std::vector<std::string> SplitCommentLines(const std::string& p_text);

// The window's colour items as the tool lists keep them.
struct StudyColours {
    t_coulRGB measurer = CreerCoulRGB(0, 0, 0);
    t_coulRGB unassignedProfile = CreerCoulRGB(19, 133, 53);
    t_coulRGB profile = CreerCoulRGB(0, 0, 255);
    t_coulRGB profileWithError = CreerCoulRGB(237, 28, 36);
    t_coulRGB selectedProfileWithError = CreerCoulRGB(255, 127, 39);
    t_coulRGB selectedProfile = CreerCoulRGB(0, 194, 240);
    bool labelBackgroundTransparent = true;
};
// Copies the colours into both tool lists of the study.
void ApplyColorsToProject(const StudyColours& p_colours, t_TWVProject& pv_study);
// A TColor ($00BBGGRR) as a study colour.
t_coulRGB CoulRGBOfTColor(std::int32_t p_colour);

// How reading a study file failed: the reader refused it as a later
// version's, it could not be read (the reader refused it otherwise, it
// cannot be opened, a layer picture does not decode), or it was read only
// in part (cut short).
enum class StudyReadFailure : std::uint8_t { None, LaterVersion, Unreadable, CutShort };

// A study read from its file into two fresh objects, the working study and
// its pristine copy. The error text is the study reader's, or the file's
// own error (it cannot be opened, a layer picture does not decode); the
// studies then hold what the reader keeps.
// A file cut short is no error of the reader: the studies hold what it
// has, endedEarly is set and lastPartRead tells how far the file went.
// failure tells which of these it was.
struct ReadStudy {
    std::unique_ptr<t_TWVProject> working;
    std::unique_ptr<t_TWVProject> pristine;
    std::string error;
    bool endedEarly = false;
    StudyPart lastPartRead{};  // StudyPart::None
    StudyReadFailure failure = StudyReadFailure::None;
};
ReadStudy ReadStudyFiles(const std::filesystem::path& p_studyFile, const StudyColours& p_colours);
// How reading the study file would fail, without keeping what it holds
// (its layer pictures are not decoded).
StudyReadFailure StudyFileFailure(const std::filesystem::path& p_studyFile);
// What the window says of a study file cut short: "Error during file
// loading", the file's name and the number of profiles read.
std::string StudyEndedEarlyMessage(const std::filesystem::path& p_studyFile, std::int32_t p_profilesRead);

// The files SaveStudyFiles writes for these switches: p_twv + "k" when
// scrambled, then p_twv when plain.
std::vector<std::filesystem::path> StudyFilesWritten(const std::filesystem::path& p_twv, bool p_plain,
                                                     bool p_scrambled);
// The question asked before an existing study file is replaced; it names
// the file.
std::string ReplaceStudyFileQuestion(const std::filesystem::path& p_file);

// A study file whose reading fails (a later version's, unreadable, cut
// short) is kept as it is. What a file written by a save does to such a
// file of its name: it replaces it; it is a new ".twvk" beside the kept
// ".twv", which the photograph would open in its place; or it is a ".twv"
// beside the kept ".twvk", which the photograph opens before it, so that
// what is saved stays hidden (and a ".twv" never seen is replaced).
enum class KeptStudyFileEffect : std::uint8_t { Replaces, ReadInItsPlace, HiddenBehind };
struct KeptStudyFileMet {
    std::filesystem::path written;
    std::filesystem::path kept;
    StudyReadFailure failure = StudyReadFailure::None;
    KeptStudyFileEffect effect = KeptStudyFileEffect::Replaces;
};
// Each way the files of one save (StudyFilesWritten) meet a kept study
// file, decided from the study files as the folder holds them now: each
// ".twv" and ".twvk" of the name that exists is read (StudyFileFailure).
// A file the same save writes hides nothing and is hidden by nothing, and
// an existing ".twvk" that is sound is rewritten freely. Empty when the save
// meets no kept file, or when the folder is gone.
std::vector<KeptStudyFileMet> EffectsOnKeptStudyFiles(const std::vector<std::filesystem::path>& p_written);
// Why the save asked on close or before a load writes nothing, one
// sentence a line: a file the save would have read in place of a kept one
// or hidden behind it, each kept study file it meets with why it is kept,
// in words that fit its failure, and that Save can write the study under
// another name. For example: "The study is not saved: \"/p/sail.twvk\"
// would be read in place of \"/p/sail.twv\".\n\"/p/sail.twv\" cannot be
// read and is kept as it is.\nSave the study under another name."
std::string ProtectedStudyFileMessage(const std::vector<KeptStudyFileMet>& p_met);
// The same for a save that would replace the kept file.
std::string ProtectedStudyFileMessage(const std::filesystem::path& p_studyFile, StudyReadFailure p_failure);
// The one question Save asks before a save that meets a kept study file,
// one sentence a line: a line for each written file that exists or meets a
// kept file, naming the files and why the kept ones are kept, then
// "Replace it?" ("Replace them?") when the save only replaces files, else
// "Save anyway?". For example: "\"sail.twvk\" holds a study of a later
// version of the program and is kept as it is.\nReplace it?"
std::string KeptStudyFilesQuestion(const std::vector<std::filesystem::path>& p_written,
                                   const std::vector<KeptStudyFileMet>& p_met);

// Writes the study's lines to p_twv (plain) and p_twv + "k" (scrambled) as
// asked, each file replaced whole. When the photograph file has a last-write
// time, the written files get it; a pasted picture (no file) leaves their
// time alone. Returns the text written (the plain file's bytes), which
// t_TWVProject::LoadStudyFromText reads back.
std::string SaveStudyFiles(const t_TWVProject& p_study, const std::filesystem::path& p_twv,
                           std::int32_t p_genColor, bool p_plain, bool p_scrambled,
                           const std::string& p_photograph);

}  // namespace tv
