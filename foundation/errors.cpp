#include "foundation/errors.h"

namespace tv {

std::string ListIndexMessage(long long index) {
    return "List index out of bounds (" + std::to_string(index) + ")";
}

std::string ReadFileBytesOrRaise(const std::filesystem::path& file, std::uint64_t maxBytes) {
    try {
        return ReadFileBytes(file, maxBytes);
    } catch (const FileReadError& e) {
        if (e.Fault() == FileReadFault::CannotOpen) throw EFOpenError(e.what());
        throw EReadError(e.what(), file.string());
    }
}

}  // namespace tv
