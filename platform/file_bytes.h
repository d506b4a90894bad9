#pragma once
// Reading a whole file into memory, for the readers that parse a file at
// once. Only regular files are read (a path naming a device, a FIFO or a
// folder is refused instead of being read forever), and the size read is
// capped, so a small path cannot take unbounded memory.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/error.h"

namespace tv {

enum class FileReadFault {
    CannotOpen,  // missing, no permission, ...
    NotRegular,  // a folder, a device, a FIFO, a socket
    TooLarge,    // above the size limit given to the reader
    ReadFailed,  // opened, then reading failed
};

// Names the file and the fault: "Cannot open file "<path>": <reason>",
// "Cannot read file "<path>": <reason>".
class FileReadError : public Error {
public:
    FileReadError(std::filesystem::path file, FileReadFault fault, const std::string& reason);
    const std::filesystem::path& File() const { return file_; }
    FileReadFault Fault() const { return fault_; }

private:
    std::filesystem::path file_;
    FileReadFault fault_;
};

// Well above any file this program reads whole (settings, studies, sails,
// pictures); readers with a tighter bound pass their own.
inline constexpr std::uint64_t kDefaultFileReadLimit = std::uint64_t{2} << 30;

// The file's bytes; raises FileReadError. An empty result means an empty
// regular file, never a failure.
std::string ReadFileBytes(const std::filesystem::path& file, std::uint64_t maxBytes = kDefaultFileReadLimit);
// The same, for readers that work on bytes.
std::vector<std::uint8_t> ReadFileByteVector(const std::filesystem::path& file,
                                             std::uint64_t maxBytes = kDefaultFileReadLimit);

}  // namespace tv
