#pragma once
// Reading a whole file into memory, for the readers that parse a file at
// once, or block by block, for those that read it as it comes. Only regular
// files are read (a path naming a device, a FIFO or a
// folder is refused instead of being read forever), and the size read is
// capped, so a small path cannot take unbounded memory.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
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
    // The system's own words for the failure ("Permission denied").
    const std::string& Reason() const { return reason_; }

private:
    std::filesystem::path file_;
    FileReadFault fault_;
    std::string reason_;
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

// A file read block by block, holding one block at a time, with the same
// checks and errors as ReadFileBytes (the size cap also holds for a file
// that grows while it is read).
class FileBlocks {
public:
    // Opens the file; FileReadError when it cannot be opened, is not a
    // regular file or is larger than maxBytes.
    FileBlocks(std::filesystem::path file, std::uint64_t maxBytes);
    ~FileBlocks();
    FileBlocks(const FileBlocks&) = delete;
    FileBlocks& operator=(const FileBlocks&) = delete;

    // The next `size` bytes (fewer only at the end of the file), read into
    // `buffer`; empty at the end. FileReadError when reading fails.
    std::string_view Next(std::string& buffer, std::size_t size);
    // Back to the first byte.
    void Rewind();

private:
    std::filesystem::path file_;
    std::uint64_t maxBytes_;
    int fd_ = -1;
    std::uint64_t done_ = 0;
};

}  // namespace tv
