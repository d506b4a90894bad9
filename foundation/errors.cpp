/*
 * Builds the list index text and maps the platform's file read failures onto the system's
 * exception types.
 */
#include "foundation/errors.h"

namespace tv {

std::string ListIndexMessage(long long index) {
    return "List index out of bounds (" + std::to_string(index) + ")";
}

std::string ReadFileBytesOrRaise(const std::filesystem::path& file, std::uint64_t maxBytes) {
    try {
        return ReadFileBytes(file, maxBytes);
    } catch (const FileReadError& e) {
        RaiseAsSystemFileError(e);
    }
}

void RaiseAsSystemFileError(const FileReadError& error) {
    // Only a CannotOpen fault gives EFOpenError; any other fault becomes EReadError naming the
    // file.
    if (error.Fault() == FileReadFault::CannotOpen) throw EFOpenError(error.what());
    throw EReadError(error.what(), error.File().string());
}

}  // namespace tv
