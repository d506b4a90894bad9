#pragma once
// An open DES text file. Lines are collected in memory and the file is put
// in place in one go when it is closed (Windows-1252, each line ended by
// CR LF), so a failed write never leaves a half-written file over an older one.

#include <filesystem>
#include <string>
#include <string_view>

class t_fichierTexteDes {
public:
    t_fichierTexteDes() = default;

    // Starts a new content for the file (nothing is written yet).
    void Ouvrir(const std::filesystem::path& p_path);
    bool EstOuvert() const { return f_ouvert; }
    // Appends one line; CR and LF inside it become blanks so that a value
    // cannot break the line structure. Raises tv::Error when not open.
    void WriteLine(std::string_view p_ligne);
    // Writes the collected lines to the file (tv::FileWriteError on failure;
    // the file is then left as it was) and closes it.
    void Fermer();

    // The UTF-8 content collected so far (for tests and callers that keep it).
    const std::string& Contenu() const { return f_contenu; }

private:
    std::filesystem::path f_chemin;
    std::string f_contenu;
    bool f_ouvert = false;
};

// A text made safe as one DES line: CR and LF become blanks.
std::string SafeDesLine(std::string_view p_texte);
