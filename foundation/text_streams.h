#pragma once
// Stream layouts of a text and of a string list.
//
// Text: a 32-bit little-endian count of UTF-16 code units, then the units,
// 2 bytes each, little-endian, no terminator; a count of 0 or less is the
// empty text. String list: a 64-bit little-endian byte count, then the list
// saved as text (each line followed by CR LF, UTF-8 without a byte-order
// mark); reading decodes with the text codec, so lists written by earlier
// versions in Windows-1252 or UTF-16 still read.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/stream.h"

using t_liste_lignes = std::vector<std::string>;

void ecrire_chaine_stream(tv::Stream& stream, std::string_view texte);
// EReadError when the stream holds fewer units than the count, raised before
// anything is allocated.
std::string lire_chaine_stream(tv::Stream& stream);

void ecrire_stringlist_stream(const t_liste_lignes& liste, tv::Stream& stream);
// Replaces the list's lines when the count is positive; a count of 0 or less
// leaves the list as it was. EReadError (list untouched) when fewer bytes
// remain than the count.
void lire_stringlist_stream(t_liste_lignes& liste, tv::Stream& stream);
// Loads the list from a text file opened read-only; EFOpenError when it
// cannot be opened (list untouched).
void charger_stringlist_fichier(t_liste_lignes& liste, const std::filesystem::path& nom_fichier);

namespace tv {

// The list saved as text: each line followed by CR LF.
std::string StringListText(const t_liste_lignes& liste);
// The lines of a decoded text: CR LF, LF or CR end a line; a final line
// break adds no empty line.
t_liste_lignes SplitLines(std::string_view text);

}  // namespace tv
