/*
 * Finds the seed files of a named corpus under the test data folder, sorts them, and feeds each
 * file's whole content to the harness entry in that order. It returns how many files ran, and
 * ignores the entry's own return value.
 */
#include "testsupport/fuzz_replay.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "testsupport/temp_dir.h"

namespace tv::test {

int ReplayCorpus(const std::string& corpus, FuzzEntry entry) {
    const std::filesystem::path dir = TestDataDir() / "fuzz" / corpus;
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(dir)) {
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.is_regular_file()) files.push_back(e.path());
    }
    // The directory iterator gives no fixed order, so sorting makes every run replay the files in
    // the same sequence. A missing folder leaves the list empty and returns zero.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        const std::string bytes = ReadFileBytes(f);
        entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    return static_cast<int>(files.size());
}

}  // namespace tv::test
