/*
 * Lists the entries of a folder as full paths, optionally through its sub-folders. ReadFolder
 * gives each folder's entries not starting with "." sorted by name. lister_fichiers_recursif
 * filters them by mask, attribute filter, extension list and the folder switch. In recursive mode
 * it first lists the folder itself, then calls itself at depth + 1 on each sub-folder that is not
 * a link. lister_fichiers collects the last-write times as numbers during the walk and formats
 * them once it ends, one text per appended path.
 */
#include "foundation/file_listing.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/file_mask.h"
#include "foundation/local_date_time.h"
#include "foundation/text_helpers.h"
#include "platform/file_times.h"

namespace fs = std::filesystem;

namespace {

struct Entry {
    std::string name;
    bool directory;  // a folder, or a link to one
    bool link;
};

// The folder's entries in name order, without those starting with ".".
std::vector<Entry> ReadFolder(const std::string& dossier) {
    std::vector<Entry> entries;
    std::error_code ec;
    // An error opening or advancing the folder ends the loop quietly, so an unreadable folder adds
    // nothing.
    for (fs::directory_iterator it(dossier, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        std::error_code e2;
        const bool link = it->is_symlink(e2);
        // is_symlink looks at the link itself while is_directory follows it, so a link to a folder
        // has both flags set; a failed query reads as false.
        const bool directory = it->is_directory(e2);
        entries.push_back({std::move(name), directory, link});
    }
    // Byte-wise comparison, so upper-case names sort before lower-case ones.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

// Entries with attributes the filter does not hold are left out; on Linux a
// folder is the only such attribute (hidden names are skipped anyway).
bool PassesAttributes(const Entry& e, int attributs) {
    // Only the folder bit is ever set in has, so the hidden, system and volume bits of the filter
    // change nothing. With a filter of 0 a folder is excluded; with kAttrAll it passes.
    const int excluded =
        ~attributs & (tv::kAttrHidden | tv::kAttrSystem | tv::kAttrVolume | tv::kAttrDirectory);
    const int has = e.directory ? tv::kAttrDirectory : 0;
    return (has & excluded) == 0;
}

std::string LowerExtension(const std::string& name) {
    // The last dot decides: "a.tar.GZ" gives ".gz", and a name without a dot gives an empty
    // extension.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return {};
    return tv::LowerAscii(std::string_view(name).substr(dot));
}

std::string Join(const std::string& dossier, const std::string& name) {
    if (!dossier.empty() && dossier.back() == '/') return dossier + name;
    return dossier + "/" + name;
}

}  // namespace

void lister_fichiers_recursif(std::vector<std::string>& liste, const std::string& dossier,
                              const std::string& masque, int attributs, bool inclure_dossiers,
                              int profondeur_max, const std::vector<std::string>* extensions, bool recursif,
                              int depth, std::vector<double>* dates) {
    // With profondeur_max 0, a call at depth 1 returns at once, so only dossier itself is read.
    if (profondeur_max >= 0 && depth > profondeur_max) return;
    if (attributs < 0) attributs = tv::kAttrAll;
    if (recursif) {
        // The folder's own entries first, whatever attribute filter the caller gave.
        lister_fichiers_recursif(liste, dossier, masque, tv::kAttrAll, inclure_dossiers, profondeur_max,
                                 extensions, false, depth, dates);
        for (const Entry& e : ReadFolder(dossier)) {
            // Here the caller's filter only decides whether sub-folders are entered: without the
            // folder bit there is no descent. Links are never entered.
            if (!e.directory || e.link || !PassesAttributes(e, attributs)) continue;
            // Deeper calls get kAttrAll, so below the top level every sub-folder is entered up to
            // the depth limit.
            lister_fichiers_recursif(liste, Join(dossier, e.name), masque, tv::kAttrAll, inclure_dossiers,
                                     profondeur_max, extensions, true, depth + 1, dates);
        }
        return;
    }
    for (const Entry& e : ReadFolder(dossier)) {
        if (!tv::MatchesFileMask(e.name, masque) || !PassesAttributes(e, attributs)) continue;
        if (extensions &&
            std::find(extensions->begin(), extensions->end(), LowerExtension(e.name)) == extensions->end())
            continue;
        if (e.directory && !inclure_dossiers) continue;
        const std::string path = Join(dossier, e.name);
        liste.push_back(path);
        if (dates) {
            // A time that cannot be read is stored as 0, keeping one date per path.
            const auto t = tv::StatFileTime(path, tv::FileTimeKind::LastWrite);
            dates->push_back(t ? tv::LocalDateTimeFromUtc(*t) : 0.0);
        }
    }
}

void lister_fichiers(std::vector<std::string>& liste, const std::string& dossier, const std::string& masque,
                     int attributs, bool inclure_dossiers, int profondeur_max,
                     const std::vector<std::string>* extensions, std::vector<std::string>* dates,
                     bool recursif) {
    std::vector<double> times;
    lister_fichiers_recursif(liste, dossier, masque, attributs, inclure_dossiers, profondeur_max, extensions,
                             recursif, 0, dates ? &times : nullptr);
    if (dates)
        for (double t : times) dates->push_back(tv::FormatListingDateTime(t));
}

namespace tv {

bool FileExists(const std::filesystem::path& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

}  // namespace tv
