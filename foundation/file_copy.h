#pragma once
// Copying a file in blocks, and file sizes.

#include <cstdint>
#include <string>

// Copies source to cible in blocks of 8192 bytes and returns the number of
// bytes copied. Nothing is done (0) when cible is the source file itself,
// whatever the spelling of its path. The target's folder is created with
// its missing parents and an existing target is replaced. mode_ouverture is
// the platform's open mode of the source; sharing modes have no meaning
// here and the source is always opened for reading. With traiter_messages,
// pending user-interface events are handled first and before every block.
// Raises EFOpenError "Cannot open file <source>", EFCreateError "Cannot
// create file <cible>", EReadError "Cannot read file <source>" or
// EWriteError "Cannot write file <cible>" (full disk); after a failed read
// or write the partial target is removed.
std::int64_t copier_fichier(const std::string& source, const std::string& cible, int mode_ouverture,
                            bool traiter_messages);

// Size of the first file matching nom (which may hold "*" and "?" in its
// name part; names compared in sorted order), 0 when none matches.
std::int64_t taille_fichier(const std::string& nom);
