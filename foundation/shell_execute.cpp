/*
 * Runs a program directly, or hands a document, folder or address to the desktop's default
 * program, and can then wait for the child. While waiting it keeps handling pending interface
 * messages until the child ends or the application is closing. When the target is none of these,
 * the returned process is empty.
 */
#include "foundation/shell_execute.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "foundation/message_pump.h"

namespace {

bool LooksLikeAddress(const std::string& text) {
    return text.find("://") != std::string::npos || text.rfind("mailto:", 0) == 0;
}

}  // namespace

tv::ChildProcess executer_shell(const std::string& fichier, const std::string& parametres, bool attendre,
                                int /*mode_affichage*/) {
    if (fichier.empty()) return {};
    tv::ChildProcess process;
    std::error_code ec;
    // A runnable program takes priority. Otherwise the target needs a "://" or "mailto:" form, or
    // must exist on disk. The error_code form of exists turns a filesystem error into "absent"
    // instead of throwing.
    if (tv::IsRunnableProgram(fichier)) {
        process = tv::StartProgram(fichier, tv::SplitCommandLine(parametres));
    } else if (LooksLikeAddress(fichier) || std::filesystem::exists(fichier, ec)) {
        process = tv::OpenWithDefaultProgram(fichier);
    }
    if (!process || !attendre) return process;
    // Polls every 5 ms rather than blocking, so the user interface stays live during the wait.
    while (process.Running() && !tv::ApplicationTerminating()) {
        tv::ProcessPendingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return process;
}
