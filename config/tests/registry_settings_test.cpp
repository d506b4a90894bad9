// The settings store over the per-user registry tree, and its text export.

#include <gtest/gtest.h>

#include "config/quendal_registry_ini_file.h"
#include "config/registry_text_export.h"
#include "foundation/errors.h"
#include "testsupport/temp_dir.h"

namespace {

using Names = std::vector<std::string>;
using tv::test::ReadFileBytes;
using tv::test::TempDir;

// Each test gets a fresh temporary folder and one hive backed by registry.txt inside it. The hive
// is shared, so stores built over it and direct edits to the hive see the same tree.
class RegistrySettings : public testing::Test {
protected:
    TempDir dir;
    std::filesystem::path file = dir / "registry.txt";
    std::shared_ptr<tv::RegistryHive> hive = std::make_shared<tv::RegistryHive>(file);
};

// Values written through a store reach the backing file only when the store is destroyed. A new
// hive reading that file then finds them under any letter case, with booleans and integers kept as
// text.
TEST_F(RegistrySettings, ValuesPersistThroughTheBackingFile) {
    {
        t_QuendalRegistryIniFile store("", hive);
        ASSERT_TRUE(store.OpenKey("Software\\qzm\\Tervane2K\\Misc", true));
        store.WriteInteger("Autosave", "TimeInterval", 45);
        store.WriteBool("Undo", "Active", true);
        store.WriteBool("Undo", "Redo", false);
        store.WriteString("", "S", "a\\b \"c\"");
        EXPECT_FALSE(std::filesystem::exists(file));  // written once, not per value
    }
    // Leaving the block destroyed the store, which wrote the file. Resetting the fixture's pointer
    // drops that in-memory tree, so the next store can learn the values only from the file.
    EXPECT_TRUE(std::filesystem::exists(file));
    hive.reset();

    t_QuendalRegistryIniFile again("", std::make_shared<tv::RegistryHive>(file));
    // Key path, section and value names are matched without regard to case, so these spellings
    // find what was written in mixed case.
    ASSERT_TRUE(again.OpenKey("SOFTWARE\\QZM\\tervane2k\\misc", false));
    EXPECT_EQ(again.ReadInteger("autosave", "timeinterval", 0), 45);
    EXPECT_TRUE(again.ReadBool("UNDO", "ACTIVE", false));
    EXPECT_FALSE(again.ReadBool("Undo", "Redo", true));
    // Backslashes and quotes survive the round trip unchanged.
    EXPECT_EQ(again.ReadString("", "s", ""), "a\\b \"c\"");
    // Stored as text: "1"/"0" and decimal.
    const tv::RegistryKey* undo =
        again.hive().Root().Descend({"Software", "qzm", "Tervane2K", "Misc", "Undo"}, false);
    // Each section written through the store is a real sub-key of the opened key, reachable one
    // name at a time from the root.
    ASSERT_NE(undo, nullptr);
    // Booleans are stored as string values "1" and "0", not as numeric types.
    EXPECT_EQ(*undo->FindValue("Active"), tv::RegistryValue::MakeString("Active", "1"));
    EXPECT_EQ(undo->FindValue("Redo")->text, "0");
}

// Reads fall back to the caller's default when the stored text is not a plain decimal integer in
// range, when the value is not a string, or when the key or value is absent.
TEST_F(RegistrySettings, MissingOddAndForeignValuesReadAsTheDefault) {
    t_QuendalRegistryIniFile store("", hive);
    store.OpenKey("K", true);
    tv::RegistryKey& k = *hive->Root().FindSubKey("K");
    // These values are put in directly with non-string types, which the store's own writes never
    // produce.
    k.SetValue(tv::RegistryValue::MakeDword("dw", 5));
    k.SetValue(tv::RegistryValue::MakeBinary("bin", {1}));
    const struct {
        const char* text;
        int expected;
    } ints[] = {{"12", 12}, {"-1", -1}, {"4294967297", 77}, {"abc", 77}, {"", 77}, {"1.0", 77}};
    for (const auto& c : ints) {
        store.WriteString("", "v", c.text);
        EXPECT_EQ(store.ReadInteger("", "v", 77), c.expected) << c.text;
    }
    store.WriteString("", "b", "true");  // not an integer: the default
    // Text that is not an integer gives back whichever default is passed, so "true" does not read
    // as true.
    EXPECT_TRUE(store.ReadBool("", "b", true));
    EXPECT_FALSE(store.ReadBool("", "b", false));
    store.WriteString("", "b", "-1");
    // An integer text other than "0", here -1, reads as true.
    EXPECT_TRUE(store.ReadBool("", "b", false));

    // A DWORD value, a binary value and a missing value all read as the default through every
    // typed read.
    for (const char* name : {"dw", "bin", "missing"}) {
        EXPECT_EQ(store.ReadString("", name, "d"), "d") << name;
        EXPECT_EQ(store.ReadInteger("", name, 3), 3) << name;
        EXPECT_TRUE(store.ReadBool("", name, true)) << name;
    }
    // A section naming a sub-key that does not exist also yields the default.
    EXPECT_EQ(store.ReadString("NoKey", "v", "d"), "d");
    EXPECT_EQ(store.ReadString("", "missing", ""), "");
}

// A path without a leading backslash extends the currently open key, and a leading backslash
// starts at the root. A failed open leaves the previous key open.
TEST_F(RegistrySettings, OpenKeyIsRelativeUnlessAbsoluteAndKeepsTheKeyOnFailure) {
    t_QuendalRegistryIniFile store("", hive);
    ASSERT_TRUE(store.OpenKey("A", true));
    ASSERT_TRUE(store.OpenKey("B", true));  // A\B
    store.WriteString("", "here", "AB");
    EXPECT_FALSE(store.OpenKey("Missing", false));
    EXPECT_EQ(store.ReadString("", "here", ""), "AB");  // A\B still open
    ASSERT_TRUE(store.OpenKey("\\A", false));
    // Relative names resolve from the open key \A, so "b" finds A\B while "A" would mean A\A.
    EXPECT_TRUE(store.KeyExists("b"));
    EXPECT_TRUE(store.KeyExists("\\a\\b"));
    EXPECT_FALSE(store.KeyExists("A"));
    store.CloseKey();
    // After CloseKey, relative paths start at the root again, so A\B is reached by its full path.
    EXPECT_EQ(store.ReadString("A\\B", "here", ""), "AB");

    store.WriteString("A\\c", "x", "1");
    store.WriteString("A\\B2", "x", "1");
    ASSERT_TRUE(store.OpenKey("A", false));
    Names names = {"old"};
    // GetKeyNames clears the vector first, dropping "old", and sorts sub-keys without case: B, B2,
    // c.
    store.GetKeyNames(names);  // replaced, case-insensitive order
    EXPECT_EQ(names, (Names{"B", "B2", "c"}));
    store.WriteString("", "z", "");
    store.WriteString("", "a", "");
    store.GetValueNames(names);
    // Value names come back in the order they were written, not sorted: z before a.
    EXPECT_EQ(names, (Names{"z", "a"}));
}

TEST_F(RegistrySettings, EraseDeleteAndMove) {
    t_QuendalRegistryIniFile store("", hive);
    store.OpenKey("Root", true);
    store.WriteString("A\\B", "v", "1");
    store.WriteString("A", "v", "2");
    store.WriteString("C", "v", "3");
    store.WriteString("", "v", "4");
    // EraseSection removes the sub-key A\B, matched without case, and leaves its parent A and A's
    // values.
    store.EraseSection("a\\b");
    EXPECT_FALSE(store.KeyExists("A\\B"));
    EXPECT_EQ(store.ReadString("A", "v", ""), "2");
    // With a non-empty section, DeleteKey removes the value named by its second argument, matched
    // without case, from that sub-key, and the sub-key itself stays.
    store.DeleteKey("A", "V");  // a value of sub-key A
    EXPECT_EQ(store.ReadString("A", "v", "gone"), "gone");
    EXPECT_TRUE(store.KeyExists("A"));
    // With an empty section, the second argument names a sub-key of the open key, and that whole
    // key is removed.
    store.DeleteKey("", "a");  // the sub-key A
    EXPECT_FALSE(store.KeyExists("A"));
    // DeleteValue reports whether a value was removed: true the first time, false once "v" is
    // gone.
    EXPECT_TRUE(store.DeleteValue("V"));
    EXPECT_FALSE(store.DeleteValue("v"));

    store.WriteString("C\\Sub", "w", "5");
    // MoveKey carries the key's values and sub-keys to the new path, creating D on the way, and
    // removes C.
    store.MoveKey("C", "D\\E", true);
    EXPECT_FALSE(store.KeyExists("C"));
    EXPECT_EQ(store.ReadString("D\\E", "v", ""), "3");
    EXPECT_EQ(store.ReadString("D\\E\\Sub", "w", ""), "5");
    store.MoveKey("D\\E", "D\\E\\Inner", true);  // into itself: nothing lost
    EXPECT_EQ(store.ReadString("D\\E", "v", ""), "3");
    // Both the source key and its new child hold v afterwards.
    EXPECT_EQ(store.ReadString("D\\E\\Inner", "v", ""), "3");

    // Removing the open key leaves reads at their defaults and refuses writes.
    store.CloseKey();
    ASSERT_TRUE(store.OpenKey("Root\\D", false));
    // The open key Root\D is removed through the hive, behind the store's back.
    hive->Root().FindSubKey("Root")->RemoveSubKey("D");
    EXPECT_EQ(store.ReadString("E", "v", "d"), "d");
    EXPECT_THROW(store.WriteString("", "x", "y"), tv::RegistryError);
    // OpenKey with creation asked for reports failure under the removed key instead of throwing.
    EXPECT_FALSE(store.OpenKey("E", true));
}

TEST_F(RegistrySettings, TextExportIsUtf16WithEscapedTexts) {
    // The export starts at the named key, matched without case but printed with the stored
    // spelling. Sub-keys follow in sorted order, and quotes and backslashes in names and texts are
    // escaped.
    t_QuendalRegistryIniFile store("Software\\qzm", hive);
    store.OpenKey("Software\\qzm\\Tervane2K", true);
    store.WriteString("", "Path", "C:\\Data \"x\"");
    store.WriteString("", "Lines", "a\r\nb");
    tv::RegistryKey& k = *hive->Root().Descend({"Software", "qzm", "Tervane2K"}, false);
    // DWORD and QWORD values are exported as quoted decimal text, the DWORD as signed, so
    // 0xFFFFFFFF appears as -1. Binary values appear as hex bytes, and the expandable string
    // appears as a plain quoted text.
    k.SetValue(tv::RegistryValue::MakeDword("D", 0xFFFFFFFFu));
    k.SetValue(tv::RegistryValue::MakeQword("Q", 5));
    k.SetValue(tv::RegistryValue::MakeBinary("B", {0x0A, 0xFF}));
    k.SetValue(tv::RegistryValue::MakeMultiString("M", {"x"}));
    k.SetValue(tv::RegistryValue::MakeString("E\xC3\xA9", "%A%", true));
    // The leading backslash makes the section absolute, so Alpha lands beside Tervane2K under
    // Software\qzm rather than inside the open key.
    store.WriteString("\\Software\\qzm\\Alpha", "n", "1");

    const std::string text = tv::RegistryTextExport(hive->Root(), "software\\QZM");
    EXPECT_EQ(text,
              "Windows Registry Editor Version 5.00\r\n"
              "\r\n[HKEY_CURRENT_USER\\Software\\qzm]\r\n"
              "\r\n[HKEY_CURRENT_USER\\Software\\qzm\\Alpha]\r\n"
              "\"n\"=\"1\"\r\n"
              "\r\n[HKEY_CURRENT_USER\\Software\\qzm\\Tervane2K]\r\n"
              "\"Path\"=\"C:\\\\Data \\\"x\\\"\"\r\n"
              "\"Lines\"=\"a\r\r\nb\"\r\n"
              "\"D\"=\"-1\"\r\n"
              "\"Q\"=\"5\"\r\n"
              "\"B\"=hex:0a,ff\r\n"
              "\"M\"=\r\n"
              "\"E\xC3\xA9\"=\"%A%\"\r\n"
              "\r\n");
    // A root that does not exist yields only the header line and one blank line.
    EXPECT_EQ(tv::RegistryTextExport(hive->Root(), "No\\Such"),
              "Windows Registry Editor Version 5.00\r\n\r\n");

    const auto out = dir / "export.reg";
    // WriteToTextFile writes the same text as UTF-16 little-endian behind the FF FE byte-order
    // mark.
    store.WriteToTextFile(out.string());
    const std::string bytes = ReadFileBytes(out);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(bytes, "\xFF\xFE" + tv::Utf8ToUtf16Le(text));
    // Each ASCII character becomes its byte followed by a zero byte.
    EXPECT_EQ(tv::Utf8ToUtf16Le("W\r\n"), std::string("W\0\r\0\n\0", 6));
    // é, a character beyond the BMP, and an invalid byte.
    EXPECT_EQ(tv::Utf8ToUtf16Le("\xC3\xA9\xF0\x9F\x98\x80\xFF"),
              std::string("\xE9\x00\x3D\xD8\x00\xDE\xFD\xFF", 8));
}

TEST_F(RegistrySettings, FailedSaveRaises) {
    t_QuendalRegistryIniFile store("", hive);
    store.WriteString("K", "v", "1");
    std::filesystem::create_directories(file / "x");  // a folder now stands where the file goes
    // SaveData throws EFCreateError when the file cannot be created.
    EXPECT_THROW(store.SaveData(), EFCreateError);
    // The hive stays marked modified after the failed save, so its changes are not treated as
    // written.
    EXPECT_TRUE(store.hive().Modified());
}

}  // namespace
