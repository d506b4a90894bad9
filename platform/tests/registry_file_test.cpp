/*
 * Tests the text form of registry trees and the hive that keeps a tree in a file. Fill builds a
 * tree holding every value type and awkward names. Formatting that tree and parsing the text back
 * must give the same tree, and the same text again. Parse errors must carry the file name and the
 * one-based line, and RegistryHive must write only after MarkModified and must load what it wrote.
 */
#include "platform/registry_file.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/registry_hive.h"
#include "testsupport/temp_dir.h"

namespace tv {
namespace {

// Names and data need escaping: spaces, backslashes, quotes, CR LF, a tab, percent signs, an empty
// value name and a UTF-8 key name. The expandable string, the all-ones dword, and the empty binary
// and multi-string values test the edges of each type.
void Fill(RegistryKey& root) {
    RegistryKey& k = root.CreateSubKey("Software").CreateSubKey("qzm Tervane%2K");
    k.SetValue(RegistryValue::MakeString("Plain", "a b\\c \"q\"\r\nnext%20\t"));
    k.SetValue(RegistryValue::MakeString("", ""));
    k.SetValue(RegistryValue::MakeString("Path", "%HOME%\\x", true));
    k.SetValue(RegistryValue::MakeDword("D", 0xFFFFFFFFu));
    k.SetValue(RegistryValue::MakeQword("Q", 0x1234567890ABCDEFull));
    k.SetValue(RegistryValue::MakeBinary("B", {0x00, 0xAB, 0x7F}));
    k.SetValue(RegistryValue::MakeBinary("Empty", {}));
    k.SetValue(RegistryValue::MakeMultiString("M", {"one", "", "two words"}));
    k.SetValue(RegistryValue::MakeMultiString("M0", {}));
    root.CreateSubKey("\xC3\xA9t\xC3\xA9");
}

// Compares recursively. The ASSERT on subkey names stops the loop before it indexes SubKeys()
// lists of unequal length.
void ExpectSameTree(const RegistryKey& a, const RegistryKey& b) {
    EXPECT_EQ(a.name(), b.name());
    EXPECT_EQ(a.Values(), b.Values());
    ASSERT_EQ(a.SubKeyNames(), b.SubKeyNames());
    for (std::size_t i = 0; i < a.SubKeys().size(); ++i) ExpectSameTree(*a.SubKeys()[i], *b.SubKeys()[i]);
}

TEST(RegistryFile, EveryValueTypeSurvivesTheRoundTrip) {
    RegistryKey root;
    Fill(root);
    const std::string text = FormatRegistryText(root);
    RegistryKey back;
    ParseRegistryText(text, back, "t");
    ExpectSameTree(root, back);
    // Formatting the parsed tree must reproduce the text byte for byte, so a load and save changes
    // nothing.
    EXPECT_EQ(FormatRegistryText(back), text);
}

TEST(RegistryFile, MalformedTextRaisesNamingTheLine) {
    const std::string header = "tervane-registry 1\n";
    const struct {
        std::string text;
        int line;
    } cases[] = {
        {"", 1},
        {"something else\n", 1},
        {header + "value a sz b\n", 2},
        {header + "key %\nvalue a sz\n", 3},
        {header + "key %\nvalue a sz b c\n", 3},
        {header + "key %\nvalue a dword 4294967296\n", 3},
        {header + "key %\nvalue a dword -1\n", 3},
        {header + "key %\nvalue a qword 12x\n", 3},
        {header + "key %\nvalue a binary abc\n", 3},
        {header + "key %\nvalue a binary zz\n", 3},
        {header + "key %\nvalue a multi_sz 2 x\n", 3},
        {header + "key %\nvalue a weird x\n", 3},
        {header + "key %\nvalue a%4 sz x\n", 3},
        {header + "key %\nvalue a%G0 sz x\n", 3},
        {header + "key A B\n", 2},
        {header + "key A\nbogus\n", 3},
    };
    for (const auto& c : cases) {
        RegistryKey root;
        try {
            ParseRegistryText(c.text, root, "reg.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const RegistryFileError& e) {
            EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line)), std::string::npos)
                << e.what() << " for " << c.text;
            EXPECT_EQ(e.File(), "reg.txt");
            // Line() gives the number as an optional, and it must match the line the message
            // names.
            EXPECT_EQ(e.Line(), std::optional<std::uint64_t>(c.line)) << c.text;
        }
    }
}

TEST(RegistryHive, FlushesOnlyChangesAndReloadsFromItsFile) {
    test::TempDir dir;
    // The sub folder does not exist yet, so the first write has to create it.
    const auto file = dir / "sub" / "registry.txt";
    {
        RegistryHive hive(file);
        EXPECT_TRUE(hive.Root().SubKeys().empty());
        hive.Flush();
        EXPECT_FALSE(std::filesystem::exists(file));  // nothing changed, nothing written
        Fill(hive.Root());
        // Fill alone does not mark the hive; without MarkModified the next Flush would write
        // nothing.
        hive.MarkModified();
        hive.Flush();
        EXPECT_FALSE(hive.Modified());
    }
    // A fresh hive on the same file must load the tree that Fill builds.
    RegistryHive again(file);
    RegistryKey expected;
    Fill(expected);
    ExpectSameTree(again.Root(), expected);

    // A value line with no fields makes the constructor throw instead of giving an empty tree.
    test::WriteFileBytes(file, "tervane-registry 1\nkey %\nvalue\n");
    EXPECT_THROW(RegistryHive{file}, RegistryFileError);
}

TEST(RegistryHive, CurrentUserIsSharedWhileInUseAndLivesUnderTheConfigFolder) {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // The test run has to set XDG_CONFIG_HOME, and DefaultFile must lie in tervane-vision under
    // it.
    ASSERT_NE(xdg, nullptr);
    EXPECT_EQ(RegistryHive::DefaultFile(), std::filesystem::path(xdg) / "tervane-vision" / "registry.txt");

    auto first = RegistryHive::CurrentUser();
    // While a pointer is held, CurrentUser returns that same hive.
    EXPECT_EQ(RegistryHive::CurrentUser(), first);
    first->Root().CreateSubKey("SharedProbe");
    first->MarkModified();
    // Flushing must come before reset: once first is dropped, the next CurrentUser call loads from
    // the file, so an unflushed probe would be lost.
    first->Flush();
    first.reset();
    auto reloaded = RegistryHive::CurrentUser();
    EXPECT_NE(reloaded->Root().FindSubKey("sharedprobe"), nullptr);
    // Removing the probe and flushing leaves the file without it for later runs.
    reloaded->Root().RemoveSubKey("SharedProbe");
    reloaded->MarkModified();
    reloaded->Flush();
}

}  // namespace
}  // namespace tv
