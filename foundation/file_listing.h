#pragma once
// Listing the files of a folder, optionally through its sub-folders, with
// name mask, attribute filter, extension filter and depth limit; whether one
// file is there.

#include <filesystem>
#include <string>
#include <vector>

namespace tv {
// True when the path names an existing regular file (a folder is none);
// false for an empty path and when the file system cannot tell.
bool FileExists(const std::filesystem::path& path);

// File attribute bits of the attribute filter.
inline constexpr int kAttrHidden = 0x02;
inline constexpr int kAttrSystem = 0x04;
inline constexpr int kAttrVolume = 0x08;
inline constexpr int kAttrDirectory = 0x10;
// The filter taken for a negative one, and below the top level.
inline constexpr int kAttrAll = 0x1879FF;
}  // namespace tv

// Appends the full paths of the matching entries of dossier to liste (not
// cleared first) and, when dates is given, their last-write times as local
// "dd/mm/yyyy hh:nn:ss" texts, one per path.
// - masque: name mask ("*" and "?", "*.*" for all).
// - attributs: an entry that is a folder is listed only when the filter
//   holds the folder bit; negative means every attribute (1879FF hex).
// - names starting with "." are skipped; folders are added only with
//   inclure_dossiers; extensions (lower case, with the dot, e.g. ".jpg"),
//   when given, keeps the entries whose lower-cased extension is listed.
// - recursif: the sub-folders are visited too, to the depth profondeur_max
//   (0 = dossier only; negative = no limit). Links to folders are listed
//   but not followed, so a link loop cannot make the walk endless.
// Entries come in name order within each folder.
void lister_fichiers(std::vector<std::string>& liste, const std::string& dossier, const std::string& masque,
                     int attributs, bool inclure_dossiers, int profondeur_max,
                     const std::vector<std::string>* extensions, std::vector<std::string>* dates,
                     bool recursif);

// The worker of lister_fichiers at the given depth; dates, when given,
// receives the local last-write date-times (0 when unreadable).
void lister_fichiers_recursif(std::vector<std::string>& liste, const std::string& dossier,
                              const std::string& masque, int attributs, bool inclure_dossiers,
                              int profondeur_max, const std::vector<std::string>* extensions, bool recursif,
                              int depth, std::vector<double>* dates);
