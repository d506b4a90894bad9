// The rules of bringing a photograph and its study into the main window.

#include "picking/photograph_loading.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>

#include "foundation/file_listing.h"
#include "foundation/file_times.h"
#include "foundation/logger.h"
#include "foundation/text_helpers.h"
#include "picking/boat_settings.h"
#include "picking/layer_bitmap.h"
#include "picking/measurement_tool.h"
#include "picking/study_file.h"
#include "picking/study_project.h"
#include "platform/exif_orientation.h"
#include "platform/picture_error.h"
#include "platform/picture_reader.h"

namespace tv {

namespace {

namespace fs = std::filesystem;

// Works on a copy: "a/b.jpg" with ".twvk" gives "a/b.twvk".
fs::path WithExtension(fs::path p_file, const char* p_extension) {
    return p_file.replace_extension(p_extension);
}

// The folder of a path with "\" read as a separator, in lower case, without
// a trailing separator.
std::string FolderKey(std::string p_path) {
    // Backslashes become slashes first, so both separator styles split the same way. The key is
    // then made absolute and normalized when possible, and lower-cased, so "Photos\A.jpg" and
    // "photos/B.png" give one key. The trailing-slash loop keeps a lone root "/".
    std::replace(p_path.begin(), p_path.end(), '\\', '/');
    const auto slash = p_path.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : p_path.substr(0, slash);
    std::error_code ec;
    const fs::path absolute = fs::absolute(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    if (!ec) folder = absolute.lexically_normal().generic_string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return LowerAscii(folder);
}

// Why a study file whose reading failed is kept as it is, in words that
// follow its name.
const char* WhyKept(StudyReadFailure p_failure) {
    // Only called for failures: any value other than LaterVersion and CutShort, None included,
    // reads "cannot be read".
    return p_failure == StudyReadFailure::LaterVersion ? "holds a study of a later version of the program"
           : p_failure == StudyReadFailure::CutShort   ? "was read only in part"
                                                       : "cannot be read";
}

// A file name between double quotes, as the messages give it.
std::string Quoted(const std::string& p_name) {
    std::string text = "\"";
    text += p_name;
    text += '"';
    return text;
}

// Whether two names give one file: the same file when both exist, else the
// same absolute path.
bool SameFileName(const fs::path& p_a, const fs::path& p_b) {
    std::error_code ec;
    // fs::equivalent returns false when a file is missing, so the lexical comparison of absolute
    // paths decides then; that comparison is case-sensitive.
    if (fs::equivalent(p_a, p_b, ec)) return true;
    const fs::path a = fs::absolute(p_a, ec);
    const fs::path b = fs::absolute(p_b, ec);
    return a.lexically_normal() == b.lexically_normal();
}

}  // namespace

fs::path StudyFileForPhotograph(const fs::path& p_photograph) {
    // ".twvk" is tried first and so wins when both files exist, the order EffectsOnKeptStudyFiles
    // relies on.
    for (const char* extension : {".twvk", ".twv"}) {
        const fs::path candidate = WithExtension(p_photograph, extension);
        if (FileExists(candidate)) return candidate;
    }
    return {};
}

fs::path PictureForStudyFile(const fs::path& p_study) {
    for (const char* extension : {".jpg", ".jpeg", ".bmp", ".png"}) {
        const fs::path candidate = WithExtension(p_study, extension);
        if (FileExists(candidate)) return candidate;
    }
    return {};
}

bool IsPictureFileName(const fs::path& p_file) {
    // The extension is lower-cased, so ".JPG" qualifies.
    const std::string extension = LowerAscii(p_file.extension().string());
    return extension == ".bmp" || extension == ".jpg" || extension == ".jpeg" || extension == ".png";
}

std::vector<fs::path> DroppedPictureFiles(const std::vector<fs::path>& p_paths) {
    std::vector<fs::path> pictures;
    for (const fs::path& path : p_paths) {
        // The order of the drop is kept; non-pictures and missing files are left out.
        if (IsPictureFileName(path) && FileExists(path)) pictures.push_back(path);
    }
    return pictures;
}

bool ConvertTextBoatFile(const fs::path& p_folder) {
    const fs::path xml = p_folder / kBoatFileXml;
    const fs::path txt = p_folder / kBoatFileTxt;
    // Converts only when a TXT boat file exists and no XML one does, so a second call does
    // nothing.
    if (FileExists(xml) || !FileExists(txt)) return false;
    t_TWPicking3DSettings settings;
    settings.LoadFromTXTBoatFile(txt);
    if (!settings.SaveToXMLBoatFile(xml)) return false;
    std::error_code ec;
    // The TXT file is renamed with kOldFilePrefix only after the XML file is saved. The rename's
    // own outcome does not change the result.
    fs::rename(txt, p_folder / (std::string(kOldFilePrefix) + kBoatFileTxt), ec);
    return true;
}

std::string AssociatedFilesQuestion(const fs::path& p_boatFile, const fs::path& p_sailsFile) {
    std::string text;
    for (const fs::path& file : {p_boatFile, p_sailsFile}) {
        // Each existing file goes on its own CR LF line in parentheses. With neither file present,
        // the empty result means no question is asked.
        if (FileExists(file)) text += "\r\n(" + file.string() + ")";
    }
    if (text.empty()) return {};
    return "Load associated boat and sails file?" + text;
}

std::string SplineModeQuestion(std::int32_t p_profileMode, std::int32_t p_windowMode) {
    return "The profiles in this project are based on \"" + GetSplineModeName(p_profileMode) +
           "\" whereas your software is configured to use \"" + GetSplineModeName(p_windowMode) +
           "\".\r\nWhat do you want to do?";
}

bool IsFileInImageFolder(const std::string& p_photograph, const std::string& p_file) {
    const std::string photograph = TrimBlanks(p_photograph);
    const std::string file = TrimBlanks(p_file);
    // Blank paths are never in the image folder. Others compare by FolderKey, so case and
    // separator style do not matter.
    if (photograph.empty() || file.empty()) return false;
    return FolderKey(photograph) == FolderKey(file);
}

std::string InvalidFilesMessage(bool p_boatOk, bool p_sailsOk, bool p_csvOk) {
    // Empty when all three files are valid; otherwise there is one indented line per invalid file,
    // in boat, sails, CSV order.
    if (p_boatOk && p_sailsOk && p_csvOk) return {};
    std::string text = "Invalid file(s) or file(s) not located in image folder:";
    if (!p_boatOk) text += "\r\n  - Boat file";
    if (!p_sailsOk) text += "\r\n  - Sails file";
    if (!p_csvOk) text += "\r\n  - CSV file";
    return text;
}

std::vector<std::string> SplitCommentLines(const std::string& p_text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < p_text.size(); ++i) {
        const char c = p_text[i];
        // CR LF, a lone CR and a lone LF each end a line. There is always at least one line, and a
        // trailing break adds an empty one: "a\r\nb\n" gives {"a", "b", ""}.
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < p_text.size() && p_text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    lines.push_back(line);
    return lines;
}

void OrientPhotograph(Bitmap32& pv_picture, std::int32_t p_orientation, bool p_flipVsX, bool p_flipVsY) {
    // The EXIF orientation is applied first, so the flips act on the already oriented picture.
    ApplyExifOrientation(pv_picture, p_orientation);
    if (p_flipVsX) pv_picture.FlipVertical();
    if (p_flipVsY) pv_picture.FlipHorizontal();
}

LoadedPhotograph DecodePhotograph(const fs::path& p_file, std::int32_t p_studyOrientation, bool p_flipVsX,
                                  bool p_flipVsY) {
    LoadedPhotograph loaded;
    loaded.picture = ReadPictureFile(p_file);
    loaded.orientation = p_studyOrientation;
    // A non-negative orientation stored in the study wins. Only a negative one is replaced by the
    // EXIF orientation, and only for JPEG file names. Errors from ReadPictureFile are not caught
    // here.
    if (loaded.orientation < 0 && IsJPEGFileName(p_file.string())) {
        loaded.orientation = ReadExifOrientation(p_file);
    }
    OrientPhotograph(loaded.picture, loaded.orientation, p_flipVsX, p_flipVsY);
    return loaded;
}

namespace {

std::string PictureLoadingReason(const std::exception& p_error) {
    // A PictureError gives its own reason, a std::bad_alloc a fixed text, and anything else its
    // what().
    if (const auto* picture = dynamic_cast<const PictureError*>(&p_error)) return picture->Reason();
    if (dynamic_cast<const std::bad_alloc*>(&p_error) != nullptr) return "not enough memory for the picture";
    return p_error.what();
}

}  // namespace

std::string PictureLoadingMessage(const std::string& p_file, const std::exception& p_error) {
    return p_file + ": " + PictureLoadingReason(p_error);
}

std::string FileLoadingErrorMessage(const std::string& p_file, const std::exception& p_error) {
    // Builds three lines: kFileLoadingError, the quoted file name, then the reason.
    return std::string(kFileLoadingError) + "\n\"" + p_file + "\"\n" + PictureLoadingReason(p_error);
}

void ApplyColorsToProject(const StudyColours& p_colours, t_TWVProject& pv_study) {
    // The measurer list and the profile list get the same colours and label background.
    for (t_outilMesureList* list : {&pv_study.f_liste_outils, &pv_study.f_liste_profil}) {
        list->f_couleurOutilMesure = p_colours.measurer;
        list->f_couleurProfileNonSelectionneSansNom = p_colours.unassignedProfile;
        list->f_couleurProfileNonSelectionneAvecNom = p_colours.profile;
        list->f_couleurProfileNonSelectionneAvecErreurAutoTilt = p_colours.profileWithError;
        list->f_couleurProfileSelectionneAvecErreurAutoTilt = p_colours.selectedProfileWithError;
        list->f_couleurProfileSelectionneStd = p_colours.selectedProfile;
        list->f_labelBackgroundTransparent = p_colours.labelBackgroundTransparent;
    }
}

t_coulRGB CoulRGBOfTColor(std::int32_t p_colour) {
    const auto c = static_cast<std::uint32_t>(p_colour);
    // The low byte goes to the first argument, bits 8 to 15 to the second, and bits 16 to 23 to
    // the third; the top byte is dropped. For example, 0x00FF8040 gives (0x40, 0x80, 0xFF).
    return CreerCoulRGB(static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
                        static_cast<std::uint8_t>((c >> 16) & 0xFF));
}

ReadStudy ReadStudyFiles(const fs::path& p_studyFile, const StudyColours& p_colours) {
    ReadStudy read;
    read.working = std::make_unique<t_TWVProject>();
    read.pristine = std::make_unique<t_TWVProject>();
    ApplyColorsToProject(p_colours, *read.working);
    ApplyColorsToProject(p_colours, *read.pristine);
    // Any exception other than the study reader's own refusal empties both studies and reports the
    // study as unreadable, not cut short.
    const auto keepOnly = [&read](std::string error) {
        read.working->vider();
        read.pristine->vider();
        read.error = std::move(error);
        read.endedEarly = false;
        read.failure = StudyReadFailure::Unreadable;
    };
    try {
        // One reading of the file into the pristine study; the working study,
        // which started as the pristine one did, becomes its exact copy, as a
        // second reading would leave it. A file the study reader refuses
        // leaves them as the reader does, its text the error (the place is
        // logged).
        std::int32_t genColor = 0;
        try {
            LoadStudyFile(p_studyFile, *read.pristine, genColor, &read.endedEarly, &read.lastPartRead);
            // The failure is CutShort only when the reader returned normally but flagged an early
            // end.
            if (read.endedEarly) read.failure = StudyReadFailure::CutShort;
        } catch (const StudyFileError& e) {
            LogFileFormatError("ReadStudyFiles", e);
            read.error = e.what();
            read.failure = e.Refusal() == StudyRefusal::LaterVersion ? StudyReadFailure::LaterVersion
                                                                     : StudyReadFailure::Unreadable;
        }
        // Runs after a StudyFileError too, so both studies stay alike whatever the reader left. An
        // exception from the copy itself goes to keepOnly.
        read.working->TransfererFrom(*read.pristine);
    } catch (const std::exception& e) {
        keepOnly(e.what());
    }
    return read;
}

StudyReadFailure StudyFileFailure(const fs::path& p_studyFile) {
    t_TWVProject study;
    // Bitmaps are not loaded: the study is read only to learn how its reading ends, then
    // discarded.
    study.f_LayerBitmapList.f_loadBitmap = false;
    std::int32_t genColor = 0;
    bool endedEarly = false;
    try {
        LoadStudyFile(p_studyFile, study, genColor, &endedEarly);
    } catch (const StudyFileError& e) {
        return e.Refusal() == StudyRefusal::LaterVersion ? StudyReadFailure::LaterVersion
                                                         : StudyReadFailure::Unreadable;
    } catch (const std::exception&) {
        return StudyReadFailure::Unreadable;
    }
    return endedEarly ? StudyReadFailure::CutShort : StudyReadFailure::None;
}

std::string StudyEndedEarlyMessage(const fs::path& p_studyFile, std::int32_t p_profilesRead) {
    // A count of 1 gives "1 profile was read."; any other count takes the plural.
    return std::string(kFileLoadingError) + "\n\"" + p_studyFile.string() +
           "\" ends early: " + std::to_string(p_profilesRead) +
           (p_profilesRead == 1 ? " profile was read." : " profiles were read.");
}

std::vector<fs::path> StudyFilesWritten(const fs::path& p_twv, bool p_plain, bool p_scrambled) {
    std::vector<fs::path> files;
    // The scrambled name is the plain one with "k" appended (".twv" becomes ".twvk") and comes
    // first. With neither flag set, the list is empty.
    if (p_scrambled) files.emplace_back(p_twv.string() + "k");
    if (p_plain) files.push_back(p_twv);
    return files;
}

std::string ReplaceStudyFileQuestion(const fs::path& p_file) {
    return "\"" + p_file.filename().string() + "\" already exists.\nDo you want to replace it?";
}

std::vector<KeptStudyFileMet> EffectsOnKeptStudyFiles(const std::vector<fs::path>& p_written) {
    // Each study file is read once, as it is now; one that is not there
    // (or whose folder is gone) keeps nothing.
    std::vector<std::pair<fs::path, StudyReadFailure>> read;
    // Caches each file's result by exact path equality, so a file met both as written and as
    // another's neighbour is read at most once. A missing file counts as None.
    const auto failureOf = [&read](const fs::path& p_file) {
        for (const auto& [file, failure] : read)
            if (file == p_file) return failure;
        const StudyReadFailure failure =
            FileExists(p_file) ? StudyFileFailure(p_file) : StudyReadFailure::None;
        read.emplace_back(p_file, failure);
        return failure;
    };
    const auto savedToo = [&p_written](const fs::path& p_file) {
        return std::any_of(p_written.begin(), p_written.end(),
                           [&p_file](const fs::path& written) { return SameFileName(written, p_file); });
    };
    std::vector<KeptStudyFileMet> met;
    for (const fs::path& file : p_written) {
        // An existing written file that does not read whole would be replaced.
        if (const StudyReadFailure failure = failureOf(file); failure != StudyReadFailure::None)
            met.push_back({file, file, failure, KeptStudyFileEffect::Replaces});
        // The photograph opens its ".twvk" before its ".twv".
        const bool scrambled = IsScrambledStudyFileName(file);
        const fs::path beside = WithExtension(file, scrambled ? ".twv" : ".twvk");
        // A neighbour that is itself being written is handled by its own entry.
        if (savedToo(beside)) continue;
        const StudyReadFailure besideFailure = failureOf(beside);
        if (besideFailure == StudyReadFailure::None) continue;
        // A ".twv" written beside a failing ".twvk" is never what the photograph opens. Example:
        // writing "s.twv" next to an unreadable "s.twvk" gives one HiddenBehind entry.
        if (!scrambled) {
            met.push_back({file, beside, besideFailure, KeptStudyFileEffect::HiddenBehind});
        } else if (!FileExists(file)) {
            // An existing ".twvk" already hid the ".twv": rewriting it
            // changes nothing of what is read.
            met.push_back({file, beside, besideFailure, KeptStudyFileEffect::ReadInItsPlace});
        }
    }
    return met;
}

std::string ProtectedStudyFileMessage(const fs::path& p_studyFile, StudyReadFailure p_failure) {
    // A single written file that is itself the kept file, marked as replaced.
    return ProtectedStudyFileMessage({{p_studyFile, p_studyFile, p_failure, KeptStudyFileEffect::Replaces}});
}

std::string ProtectedStudyFileMessage(const std::vector<KeptStudyFileMet>& p_met) {
    if (p_met.empty()) return {};
    // One sentence a line: what the save would do to each kept file, then
    // each kept file once, why it is kept.
    std::vector<std::string> lines;
    std::vector<fs::path> named;
    for (const KeptStudyFileMet& met : p_met) {
        const std::string written = Quoted(met.written.string());
        const std::string kept = Quoted(met.kept.string());
        // Replaces adds no effect line, only the kept file's reason. The named list makes sure
        // each kept file is explained once, even when several entries point to it.
        if (met.effect == KeptStudyFileEffect::ReadInItsPlace)
            lines.push_back(written + " would be read in place of " + kept + ".");
        else if (met.effect == KeptStudyFileEffect::HiddenBehind)
            lines.push_back(written + " would be hidden behind " + kept +
                            ", which the photograph opens first.");
        if (std::find(named.begin(), named.end(), met.kept) != named.end()) continue;
        named.push_back(met.kept);
        lines.push_back(kept + " " + WhyKept(met.failure) + " and is kept as it is.");
    }
    std::string text = "The study is not saved: ";
    // Each line ends with a newline, so the closing advice starts on its own line.
    for (const std::string& line : lines) text += line + "\n";
    return text + "Save the study under another name.";
}

std::string KeptStudyFilesQuestion(const std::vector<fs::path>& p_written,
                                   const std::vector<KeptStudyFileMet>& p_met) {
    std::vector<std::string> lines;
    bool onlyReplaced = true;
    // For each written file: its own kept-file reasons, else "already exists" when the file is
    // there, then what it would do to its neighbours.
    for (const fs::path& file : p_written) {
        const std::string name = Quoted(file.filename().string());
        bool replacesKept = false;
        for (const KeptStudyFileMet& met : p_met) {
            if (met.written != file || met.effect != KeptStudyFileEffect::Replaces) continue;
            lines.push_back(name + " " + WhyKept(met.failure) + " and is kept as it is.");
            replacesKept = true;
        }
        if (!replacesKept && FileExists(file)) lines.push_back(name + " already exists.");
        for (const KeptStudyFileMet& met : p_met) {
            if (met.written != file || met.effect == KeptStudyFileEffect::Replaces) continue;
            const std::string kept = Quoted(met.kept.filename().string());
            lines.push_back(
                met.effect == KeptStudyFileEffect::ReadInItsPlace
                    ? name + " will be read in place of " + kept + ", which " + WhyKept(met.failure) + "."
                    : name + " will be hidden behind " + kept +
                          ", which the photograph opens first and which " + WhyKept(met.failure) + ".");
            onlyReplaced = false;
        }
    }
    // Any hiding or reading in place asks "Save anyway?". Otherwise the question is singular only
    // when exactly one line precedes it.
    lines.emplace_back(!onlyReplaced ? "Save anyway?" : lines.size() == 1 ? "Replace it?" : "Replace them?");
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

std::string SaveStudyFiles(const t_TWVProject& p_study, const fs::path& p_twv, std::int32_t p_genColor,
                           bool p_plain, bool p_scrambled, const std::string& p_photograph) {
    double date = 0.0;
    // The photograph's date is read only when a photograph is named. Each written file is stamped
    // with it through ecrire_date_fichier only when that read succeeds.
    const bool dated = !p_photograph.empty() && lire_date_fichier(p_photograph, date, 1);
    // One text serves both files and the caller's reload: lighter than a list
    // of lines, and the scrambled form needs the whole text anyway.
    const std::string text = StudyText(p_study, p_genColor);
    // Both files get the same text, written in the order StudyFilesWritten lists them, scrambled
    // first.
    for (const fs::path& file : StudyFilesWritten(p_twv, p_plain, p_scrambled)) {
        WriteStudyText(file, text);
        if (dated) ecrire_date_fichier(file.string(), 1, date);
    }
    return text;
}

}  // namespace tv
