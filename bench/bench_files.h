#pragma once
// The files of the benchmarks that compare a save with writing the same
// bytes: where they go, and the flush to disk that the program's atomic
// saves make before renaming, so the peer pays for it too.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace tv::bench {

inline std::filesystem::path TempBenchFile(const char* name) {
    return std::filesystem::temp_directory_path() / name;
}

// Forces a file written by someone else to disk.
inline void FlushToDisk(const std::filesystem::path& file) {
    const int fd = open(file.c_str(), O_RDONLY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Writes the bytes to the file and flushes them to disk: the limit of a save.
inline void WriteBytesToDisk(const std::filesystem::path& file, std::string_view bytes) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fflush(f);
    fsync(fileno(f));
    std::fclose(f);
}

}  // namespace tv::bench
