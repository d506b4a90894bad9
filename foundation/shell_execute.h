#pragma once
// Starting a program, or opening a document with its default program.

#include <string>

#include "platform/process.h"

// Runs fichier with parametres when it is a program (an executable file, or
// a name found on PATH; parametres split into words as a shell would),
// otherwise opens it with the desktop's default program (xdg-open): a
// document, a folder or an address ("scheme://..."). With attendre, pending
// user-interface events are handled while waiting until the process ends
// or the application is closing. The show mode has no meaning here.
// Returns the owning process object, empty when nothing could be started
// (no file, a missing document, a program that cannot run). The object
// reaps the process when it goes, so no finished child is left behind.
tv::ChildProcess executer_shell(const std::string& fichier, const std::string& parametres, bool attendre,
                                int mode_affichage);
