/*
 * Collects DES lines in memory while the file is open and writes them in a single call when it
 * closes. Ouvrir resets the buffer and marks the file open. WriteLine and Fermer both refuse a
 * closed file. Fermer clears the open flag before it converts and writes the text.
 */
#include "scene3d/des_text_file.h"

#include "foundation/errors.h"
#include "foundation/text_codec.h"
#include "platform/atomic_file.h"

std::string SafeDesLine(std::string_view p_texte) {
    std::string line(p_texte);
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    return line;
}

void t_fichierTexteDes::Ouvrir(const std::filesystem::path& p_path) {
    f_chemin = p_path;
    f_contenu.clear();
    f_ouvert = true;
}

void t_fichierTexteDes::WriteLine(std::string_view p_ligne) {
    if (!f_ouvert) throw tv::Error("DES file not open");
    f_contenu += SafeDesLine(p_ligne);
    f_contenu += "\r\n";
}

void t_fichierTexteDes::Fermer() {
    if (!f_ouvert) throw tv::Error("DES file not open");
    f_ouvert = false;
    tv::WriteFileAtomically(f_chemin, tv::Utf8ToWindows1252(f_contenu));
}
