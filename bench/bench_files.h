#pragma once
// The files of the benchmarks that compare a save with writing the same
// bytes: where they go, and the flush to disk that the program's atomic
// saves make before renaming, so the peer pays for it too.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace tv::bench {

// A folder of this process's own in the temporary folder, removed at exit, so
// two benchmark runs at once never write or delete each other's files.
inline const std::filesystem::path& BenchFolder() {
    struct Folder {
        std::filesystem::path path;
        Folder() {
            path = std::filesystem::temp_directory_path() / ("tv_bench_" + std::to_string(getpid()));
            std::filesystem::create_directories(path);
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

inline std::filesystem::path TempBenchFile(const char* name) {
    return BenchFolder() / name;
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
