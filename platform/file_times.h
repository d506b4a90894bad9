#pragma once
// Reading and setting a file's times, in UTC, to the nanosecond the file
// system keeps.

#include <cstdint>
#include <optional>
#include <string>

namespace tv {

enum class FileTimeKind { Creation, LastWrite, LastAccess };

// Seconds since 1970-01-01 UTC and the nanoseconds within that second (0..999999999).
struct FileTimestamp {
    std::int64_t seconds = 0;
    std::int32_t nanoseconds = 0;
};

// The chosen time; empty when the file cannot be opened for reading or the
// file system does not keep that time (creation time on many of them).
std::optional<FileTimestamp> ReadFileTime(const std::string& path, FileTimeKind kind);

// The chosen time of a path without opening it (symbolic links followed);
// empty when the path cannot be examined or the time is not kept.
std::optional<FileTimestamp> StatFileTime(const std::string& path, FileTimeKind kind);

// Sets only the chosen time on a file opened for writing; false when it
// cannot be opened or the time cannot be set. The creation time cannot be
// set on Linux: always false.
bool WriteFileTime(const std::string& path, FileTimeKind kind, FileTimestamp time);

}  // namespace tv
