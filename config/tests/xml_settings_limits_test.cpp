// The settings store against hostile files: deep nesting, element floods
// from a small zipped file, paths that are not regular files; and saving
// when memory runs out or the file cannot be written whole.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <string>
#include <vector>

#include "config/quendal_xml_ini_file.h"
#include "config/settings_store_errors.h"
#include "config/zlib_stream.h"
#include "foundation/errors.h"
#include "platform/atomic_file.h"
#include "testsupport/temp_dir.h"

namespace {

using tv::test::ReadFileBytes;
using tv::test::TempDir;
using tv::test::WriteFileBytes;

// `depth` keys each in the one before, after the keys and values of `before`.
std::string NestedKeys(int depth, const std::string& before = "") {
    std::string text = "<TWCnf>" + before;
    for (int i = 0; i < depth; ++i) text += "<Key Name=\"k\">";
    for (int i = 0; i < depth; ++i) text += "</Key>";
    return text + "</TWCnf>";
}

std::string Zipped(const std::string& text) {
    std::vector<std::uint8_t> buffer(text.begin(), text.end());
    ZLibCompressStreamInPlace(buffer);
    return std::string(buffer.begin(), buffer.end());
}

// The message of a failed load, and the file its error names in its fields.
struct LoadError {
    std::string message = "loaded";
    std::string file;
};

LoadError ErrorOfLoading(const std::string& file) {
    t_QuendalXMLIniFile store(file);
    store.WriteString("\\Before", "v", "kept");
    const std::string before = store.SerializedText();
    try {
        store.LoadData();
    } catch (const tv::FileFormatError& e) {
        EXPECT_EQ(store.SerializedText(), before) << "tree changed by a failed load of " << file;
        return {e.what(), e.File()};
    } catch (const tv::Error& e) {
        EXPECT_EQ(store.SerializedText(), before) << "tree changed by a failed load of " << file;
        return {e.what(), {}};
    }
    return {};
}

TEST(XmlSettingsLimits, HostileFilesGiveAClearErrorAndLeaveTheTree) {
    TempDir dir;
    // 40,000 nested keys in 800 KB: their save text would grow with the
    // square of the depth.
    WriteFileBytes(dir / "deep.xml", NestedKeys(40000));
    // One level too deep, in a key coming after others.
    WriteFileBytes(dir / "deeper.xml",
                   NestedKeys(256, "<Key Name=\"a\"><Key Name=\"b\"><Value/></Key><Value/></Key><Value/>"));
    // A 16 MB flood of empty elements zipped into some 20 KB.
    {
        std::string flood = "<TWCnf>";
        flood.reserve(4'000'001 * 4 + 20);
        for (int i = 0; i < 4'000'001; ++i) flood += "<a/>";
        WriteFileBytes(dir / "flood.zip", Zipped(flood + "</TWCnf>"));
    }
    ASSERT_EQ(mkfifo((dir / "fifo.xml").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "zero.xml");
    std::filesystem::create_directories(dir / "folder.xml");

    const struct {
        const char* file;
        const char* error;
    } cases[] = {
        {"deep.xml", "nests keys deeper than 256 levels"},
        {"deeper.xml", "nests keys deeper than 256 levels"},
        {"flood.zip", "holds more than 4000000 elements"},
        {"fifo.xml", "not a regular file"},
        {"zero.xml", "not a regular file"},
        {"folder.xml", "not a regular file"},
    };
    for (const auto& c : cases) {
        const std::string path = (dir / c.file).string();
        const LoadError error = ErrorOfLoading(path);
        EXPECT_NE(error.message.find(c.error), std::string::npos) << c.file << ": " << error.message;
        // The file is named by the error's fields (the system's read errors
        // name it in their text as well).
        EXPECT_EQ(error.file, path) << error.message;
    }

    // At the limits a file loads.
    WriteFileBytes(dir / "ok.xml", NestedKeys(255, "<Key Name=\"a\"><Value/></Key>"));
    EXPECT_EQ(ErrorOfLoading((dir / "ok.xml").string()).message, "loaded");
}

TEST(XmlSettingsLimits, ManyValuesInOneSectionReadBackInOrder) {
    // Writes go through the section's name index: the first of a name wins,
    // new names are found at once, and removals do not leave stale entries.
    t_QuendalXMLIniFile store("unused.xml");
    ASSERT_TRUE(store.OpenKey("\\Big", true));
    for (int i = 0; i < 5000; ++i) store.WriteInteger("", "v" + std::to_string(i), i);
    for (int i = 0; i < 5000; i += 7) store.WriteInteger("", "v" + std::to_string(i), -i);
    EXPECT_TRUE(store.DeleteValue("v10"));
    EXPECT_EQ(store.ReadInteger("", "v10", 99), 99);
    store.WriteInteger("", "v10", 10);
    for (int i : {0, 7, 11, 4999})
        EXPECT_EQ(store.ReadInteger("", "v" + std::to_string(i), 99), i % 7 ? i : -i);
    std::vector<std::string> names;
    store.GetValueNames(names);
    ASSERT_EQ(names.size(), 5000u);
    EXPECT_EQ(names.front(), "v0");
    EXPECT_EQ(names.back(), "v10");  // appended again after its removal
    for (int i = 0; i < 100; ++i) store.WriteString("Sub" + std::to_string(i), "x", "y");
    store.EraseSection("Sub50");
    EXPECT_FALSE(store.KeyExists("Sub50"));
    store.WriteString("Sub50", "x", "again");
    EXPECT_EQ(store.ReadString("Sub50", "x", ""), "again");
    EXPECT_EQ(store.ReadString("Sub51", "x", ""), "y");
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Saves a small store to `file`; its bytes.
std::string SaveSmallStore(const std::string& file) {
    t_QuendalXMLIniFile store(file);
    store.WriteString("\\Small", "v", "1");
    store.SaveData();
    return ReadFileBytes(file);
}

// In a child process, loads the store of `file`, adds `values` values of
// `valueBytes` bytes each, applies `limit` and saves again. The child's exit
// status: 0 when the save raised EFCreateError, 2 when it was reported as
// saved, 3 for any other error.
int SaveUnderLimitInChild(const std::string& file, int values, std::size_t valueBytes, void (*limit)()) {
    const pid_t pid = fork();
    if (pid == 0) {
        t_QuendalXMLIniFile store(file);
        store.LoadData();
        const std::string big(valueBytes, 'x');
        for (int i = 0; i < values; ++i) store.WriteString("\\Big", "v" + std::to_string(i), big);
        limit();
        try {
            store.SaveData();
            _exit(2);  // reported as saved
        } catch (const EFCreateError&) {
            _exit(0);
        } catch (...) {
            _exit(3);
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A zipped store builds its whole text in memory before compressing it.
TEST(XmlSettingsLimits, SaveWithoutMemoryReportsFailureAndKeepsTheFile) {
    if (kSanitized) GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
    TempDir dir;
    const std::string file = (dir / "cnf.zip").string();
    const std::string before = SaveSmallStore(file);
    // A tree of some 200 MB of text, then an address-space limit that leaves
    // no room for its save text: current use plus 100 MB.
    EXPECT_EQ(SaveUnderLimitInChild(file, 50000, 4000,
                                    [] {
                                        struct rlimit limit {};
                                        getrlimit(RLIMIT_AS, &limit);
                                        long pages = 0;
                                        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
                                            if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
                                            std::fclose(f);
                                        }
                                        limit.rlim_cur = static_cast<rlim_t>(pages) *
                                                             static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) +
                                                         (100 << 20);
                                        setrlimit(RLIMIT_AS, &limit);
                                    }),
              0);
    EXPECT_EQ(ReadFileBytes(file), before);
}

}  // namespace

// A plain store streams its text into the temporary file: a write cut short
// (here by a file size limit) is reported, the previous file stays and no
// temporary is left behind.
TEST(XmlSettingsLimits, StreamedSaveCutShortReportsFailureAndKeepsTheFile) {
    TempDir dir;
    const std::string file = (dir / "cnf.xml").string();
    const std::string before = SaveSmallStore(file);
    // Some 5 MB of text against a limit of 1 MB per file.
    EXPECT_EQ(SaveUnderLimitInChild(file, 25000, 200,
                                    [] {
                                        tv::IgnoreFileSizeLimitSignal();  // as the program starts
                                        struct rlimit limit {};
                                        getrlimit(RLIMIT_FSIZE, &limit);
                                        limit.rlim_cur = 1 << 20;
                                        setrlimit(RLIMIT_FSIZE, &limit);
                                    }),
              0);
    EXPECT_EQ(ReadFileBytes(file), before);
    std::vector<std::string> entries;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        entries.push_back(e.path().filename().string());
    EXPECT_EQ(entries, std::vector<std::string>{"cnf.xml"});
}
