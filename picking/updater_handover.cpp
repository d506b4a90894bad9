// Preparing the updater's files for a new version.

#include "picking/updater_handover.h"

#include <system_error>

#include "foundation/file_copy.h"
#include "picking/shell_constants.h"
#include "platform/atomic_file.h"

namespace tv {

// Builds the updater program's path under the documents folder; PrepareUpdaterHandOver copies the
// replacement here and returns this path.
std::filesystem::path UpdaterProgramPath(const std::filesystem::path& documentsFolder) {
    return documentsFolder / shell::kUpdaterFolder / shell::kUpdaterProgram;
}

std::filesystem::path UpdaterDataPath(const std::filesystem::path& documentsFolder) {
    return documentsFolder / shell::kUpdaterFolder / shell::kUpdaterDataFile;
}

// Example: a program folder "/opt/app" gives the third line "/opt/app/"; an empty folder gives
// "/". Every one of the six lines, the last included, ends with '\n'.
std::string UpdaterDataText(const UpdaterHandOverInput& input) {
    std::string folder = input.programFolder.string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    std::string text;
    for (const std::string& line : {std::string("0"), input.programName, folder, input.setupAddress,
                                    input.buildDate, input.latestDate}) {
        text += line;
        text += '\n';
    }
    return text;
}

std::optional<std::filesystem::path> PrepareUpdaterHandOver(const UpdaterHandOverInput& input) {
    std::error_code ec;
    // The error_code overloads keep a missing file or a failed delete, here and below, from
    // throwing; only the copy and the write can raise.
    std::filesystem::remove(input.programFolder / shell::kUpdaterDataFile, ec);
    const std::filesystem::path updater = UpdaterProgramPath(input.documentsFolder);
    std::filesystem::create_directories(updater.parent_path(), ec);
    const std::filesystem::path replacement = input.programFolder / shell::kUpdaterReplacement;
    if (std::filesystem::is_regular_file(replacement, ec)) {
        // The old updater is removed before the copy, and the copy's permissions then replace all
        // of the updater's bits with the replacement's.
        std::filesystem::remove(updater, ec);
        copier_fichier(replacement.string(), updater.string(), 0, true);
        std::filesystem::permissions(updater, std::filesystem::status(replacement, ec).permissions(),
                                     std::filesystem::perm_options::replace, ec);
    }
    // Checked after the copy, so an updater that was already there or was just copied both count;
    // without one no data file is written.
    if (!std::filesystem::exists(updater, ec)) return std::nullopt;
    WriteFileAtomically(UpdaterDataPath(input.documentsFolder), UpdaterDataText(input));
    return updater;
}

}  // namespace tv
