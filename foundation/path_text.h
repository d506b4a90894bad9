#pragma once
// Stored paths. Files written on Windows hold "\" separators and drive
// letters; on this system both "\" and "/" separate folders.

#include <string>
#include <string_view>

// A path starting with "/" or holding a drive ("X:") is returned unchanged.
// Any other is relative: one leading "\" or "/" is dropped, its "\" become
// "/", and it is appended to dossier_base with a "/" between them when the
// base ends in neither separator.
std::string chemin_absolu(std::string_view chemin, std::string_view dossier_base);

// The path wrapped at folder separators into lines of at most 60 characters
// for display, joined by CR LF and three spaces; a single segment longer
// than 60 characters stays whole.
std::string couper_chemin_en_lignes(std::string_view chemin);
