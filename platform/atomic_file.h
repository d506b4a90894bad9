#pragma once
// Replacing a file all at once: the bytes go to a temporary file in the same
// folder, are flushed to disk, and the temporary is renamed over the target,
// so the target holds either its previous content or the new one. The
// temporary gets a unique name and is created exclusively, so nothing beside
// the target (a user's file, a planted link) is ever written or removed.

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/error.h"

namespace tv {

class FileWriteError : public Error {
public:
    // `reason` is the system's own words for the failure ("No space left on
    // device"), kept apart for callers that give the message in their own
    // words; empty when the failure has none.
    explicit FileWriteError(const std::string& message, std::string reason = {})
        : Error(message), reason_(std::move(reason)) {}
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};

// Raises FileWriteError ("Cannot create file <path>: <reason>") on failure;
// the target is then left untouched and no temporary file remains. The
// target's permissions are kept; a target that is a symbolic link stays one
// and the file it names is replaced.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Receives, in order, the bytes of a streamed atomic write.
using ByteSink = std::function<void(std::string_view)>;

// The same, for bytes produced piece by piece: `produce` hands them to the
// sink it is given and they reach the temporary file in large blocks, so the
// whole content is never held in memory. Any exception out of `produce` (or
// FileWriteError from a failed write) leaves the target untouched, removes
// the temporary and is passed on.
void WriteFileAtomically(const std::filesystem::path& target,
                         const std::function<void(const ByteSink&)>& produce);

// Makes a write past the process's file size limit (`ulimit -f`) fail with
// EFBIG, as FileWriteError ("File too large"), instead of raising SIGXFSZ,
// whose default action ends the process with the unsaved work. The
// program's start-up calls it once, before any file is written.
void IgnoreFileSizeLimitSignal();

}  // namespace tv
