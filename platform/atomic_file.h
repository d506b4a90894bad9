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
#include <vector>

#include "platform/error.h"

namespace tv {

class FileWriteError : public Error {
public:
    // `reason` is the system's own words for the failure ("No space left on
    // device"), kept apart for callers that give the message in their own
    // words, followed by what a failed save could not undo, if anything;
    // empty when the failure has none.
    // `file` is the file the failure concerns, as the caller named it; empty
    // when the message names none.
    explicit FileWriteError(const std::string& message, std::string reason = {},
                            std::filesystem::path file = {})
        : Error(message), reason_(std::move(reason)), file_(std::move(file)) {}
    const std::string& Reason() const { return reason_; }
    const std::filesystem::path& File() const { return file_; }

private:
    std::string reason_;
    std::filesystem::path file_;
};

// Raises FileWriteError ("Cannot create file <path>: <reason>") on failure;
// the target is then left untouched and no temporary file remains. Only a
// regular file is replaced: any other existing target is refused before
// anything is written, a folder with "Is a directory", a device, FIFO or
// socket with "not a regular file". A file whose owner write permission is
// clear (whoever runs the program), or that the running user could not
// open for writing, is refused with "Permission denied"; one in a sticky
// folder that is neither the running user's nor the folder owner's, which
// the rename may not replace (without CAP_FOWNER), with "Operation not
// permitted". The target is looked at again just before it is replaced:
// when it is no longer the file found before writing, as it was (another
// file, none, one where there was none, or the same file rewritten: another
// size or modification time), the save is refused with "changed by another
// program while saving", and when that file may no longer be replaced, for
// the reasons above. A temporary the failed save could not remove is named
// after the reason ("; "<name>" could not be removed: <reason>").
// A replaced file keeps its permissions, with read and write for its owner
// added, and its owner and group where the process may set them (the
// superuser), else its group when the user belongs to it; a new file gets
// the permissions of a file open creates (0666 less the process umask).
// A target that is a symbolic link stays one and the file it names is
// replaced. A link in a sticky folder anyone may write that is neither the
// running user's nor the folder owner's is not followed, as the system's
// protected-links rule has it: "Permission denied".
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

// One file of a set written together.
struct FileContent {
    std::filesystem::path target;
    std::string_view bytes;
};

// Replaces the files as one, for files that only make sense together (a
// geometry file and the materials file it names). Every file's bytes go to
// a temporary beside it first; the targets are replaced, in order, only once
// all are written, each previous file kept aside under a second name until
// the last is in place. When a replacement fails, the files already replaced
// get their previous content back (those that did not exist are removed).
// FileWriteError names the file that failed, as WriteFileAtomically does;
// the targets are then as they were and nothing else remains beside them.
// What the roll-back could not undo (a name it could not remove, a file it
// could not put back) is told after the reason: "; "<name>" could not be
// removed: <reason>", "; "<target>" could not be put back from "<name>":
// <reason>".
void WriteFilesAtomically(const std::vector<FileContent>& files);

// For tests: `hook` is called with each target (links resolved) once its
// new content is written, just before the target is looked at again and
// replaced, so a test can change the target there; an empty function
// removes it.
void SetBeforeReplaceHookForTests(std::function<void(const std::filesystem::path&)> hook);

// Makes a write past the process's file size limit (`ulimit -f`) fail with
// EFBIG, as FileWriteError ("File too large"), instead of raising SIGXFSZ,
// whose default action ends the process with the unsaved work. The
// program's start-up calls it once, before any file is written.
void IgnoreFileSizeLimitSignal();

}  // namespace tv
