#pragma once
// Handing a new version to the updater program: the files it reads are
// prepared here; starting it is the caller's.

#include <filesystem>
#include <optional>
#include <string>

namespace tv {

struct UpdaterHandOverInput {
    std::filesystem::path programFolder;    // folder of the running program
    std::string programName;                // its file name without folder
    std::filesystem::path documentsFolder;  // the user's documents folder
    std::string setupAddress;
    std::string buildDate;
    std::string latestDate;
};

// documents / "QuendalUpdate" / "Updater".
std::filesystem::path UpdaterProgramPath(const std::filesystem::path& documentsFolder);
// documents / "QuendalUpdate" / "data.dat".
std::filesystem::path UpdaterDataPath(const std::filesystem::path& documentsFolder);

// The six lines of the data file: "0", program name, program folder with a
// trailing separator, setup address, build date, latest date.
std::string UpdaterDataText(const UpdaterHandOverInput& input);

// Deletes "data.dat" in the program's folder, creates the updater folder,
// copies "UpdaterUpdate" from the program's folder over the updater when it
// is there, and, when the updater exists, writes its data file (whole or not
// at all) and returns the updater's path. Nothing when there is no updater.
// File errors of the copy or the write propagate.
std::optional<std::filesystem::path> PrepareUpdaterHandOver(const UpdaterHandOverInput& input);

}  // namespace tv
