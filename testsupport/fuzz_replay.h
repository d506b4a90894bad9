#pragma once
// Replays a fuzz harness's seed corpus as an ordinary test.
//
// Pattern for a file reader:
//   1. <subsystem>/fuzz/<reader>_fuzz.cpp defines
//        int tv_fuzz_<reader>(const uint8_t* data, size_t size);
//      which feeds the bytes to the reader and swallows the reader's own
//      typed errors (anything else, or a sanitizer report, is a finding), and
//      TV_FUZZ_ENTRY(tv_fuzz_<reader>) for the libFuzzer build.
//   2. The subsystem's CMakeLists adds that file to its test binary and calls
//      tv_add_fuzzer(<reader> SOURCE fuzz/<reader>_fuzz.cpp LIBS tv_<subsystem>).
//   3. Seeds go to testdata/fuzz/<reader>/; a test calls
//      tv::test::ReplayCorpus("<reader>", tv_fuzz_<reader>).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace tv::test {

// A folder for harnesses of readers that take a file (header-only: the
// libFuzzer programs link no test support library). Removed with its
// content when the object goes, normally at exit as a function's static.
class FuzzScratchFolder {
public:
    FuzzScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tvfuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~FuzzScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    FuzzScratchFolder(const FuzzScratchFolder&) = delete;
    FuzzScratchFolder& operator=(const FuzzScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

using FuzzEntry = int (*)(const uint8_t*, size_t);

// Runs every file of testdata/fuzz/<corpus>/ through the entry; returns the
// number of files replayed (a test should expect at least one).
int ReplayCorpus(const std::string& corpus, FuzzEntry entry);

}  // namespace tv::test

// Defines the libFuzzer entry point when the harness is built as a fuzzer.
#ifdef TV_FUZZ_BUILD
#define TV_FUZZ_ENTRY(fn)                                                     \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
        return fn(data, size);                                                \
    }
#else
#define TV_FUZZ_ENTRY(fn)
#endif
