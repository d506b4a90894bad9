/*
 * Checks the in-memory registry tree. Key and value names match without regard to case but keep
 * the spelling they were created with. Subkeys list in case-insensitive order while values keep
 * their creation order. Bad key names are refused, and merging a key into its own descendant
 * copies a snapshot instead of recursing.
 */
#include "platform/registry_tree.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(RegistryTree, NamesMatchWithoutCaseAndKeepTheirCase) {
    RegistryKey root;
    RegistryKey& a = root.CreateSubKey("Software");
    // CreateSubKey on an existing name in another case returns the existing key.
    EXPECT_EQ(&root.CreateSubKey("SOFTWARE"), &a);
    EXPECT_EQ(root.FindSubKey("software"), &a);
    EXPECT_EQ(a.name(), "Software");

    a.SetValue(RegistryValue::MakeString("TimeInterval", "45"));
    // A name that differs only in case replaces the data but keeps the first spelling.
    a.SetValue(RegistryValue::MakeString("timeinterval", "50"));
    ASSERT_EQ(a.Values().size(), 1u);
    EXPECT_EQ(a.Values()[0].name, "TimeInterval");
    EXPECT_EQ(a.FindValue("TIMEINTERVAL")->text, "50");

    // Latin-1 letters fold too; other characters compare as they are.
    root.CreateSubKey("\xC3\x89t\xC3\xA9");  // "Été"
    EXPECT_NE(root.FindSubKey("\xC3\xA9T\xC3\x89"), nullptr);
    // Folding covers case only, so the unaccented "ete" does not match.
    EXPECT_EQ(root.FindSubKey("ete"), nullptr);
}

TEST(RegistryTree, SubKeysListInCaseInsensitiveOrderValuesInCreationOrder) {
    RegistryKey root;
    for (const char* n : {"beta", "Alpha", "gamma", "ALPHA2", "Delta"}) root.CreateSubKey(n);
    // "ALPHA2" follows "Alpha" because, with case ignored, "Alpha" is a prefix of it.
    EXPECT_EQ(root.SubKeyNames(), (std::vector<std::string>{"Alpha", "ALPHA2", "beta", "Delta", "gamma"}));
    for (const char* n : {"z", "A", "m"}) root.SetValue(RegistryValue::MakeDword(n, 1));
    root.SetValue(RegistryValue::MakeDword("a", 2));  // replaced in place
    EXPECT_EQ(root.ValueNames(), (std::vector<std::string>{"z", "A", "m"}));
    EXPECT_TRUE(root.RemoveValue("M"));
    // The second removal finds nothing and returns false.
    EXPECT_FALSE(root.RemoveValue("m"));
    EXPECT_TRUE(root.RemoveSubKey("DELTA"));
    EXPECT_EQ(root.FindSubKey("Delta"), nullptr);
}

TEST(RegistryTree, RefusesNamesThatCannotBeKeys) {
    RegistryKey root;
    EXPECT_THROW(root.CreateSubKey(""), RegistryError);
    EXPECT_THROW(root.CreateSubKey("a\\b"), RegistryError);
    // Empty parts from leading, trailing or doubled backslashes are dropped.
    EXPECT_EQ(SplitRegistryPath("\\A\\\\B\\"), (std::vector<std::string>{"A", "B"}));
}

TEST(RegistryTree, MergeIntoOwnSubKeyCopiesWithoutLooping) {
    RegistryKey root;
    RegistryKey& a = root.CreateSubKey("A");
    a.SetValue(RegistryValue::MakeString("v", "1"));
    a.CreateSubKey("B").SetValue(RegistryValue::MakeString("w", "2"));
    RegistryKey& inside = a.CreateSubKey("B").CreateSubKey("Copy");
    // "inside" lies under "a", so MergeFrom must copy "a" before inserting into its own subtree.
    inside.MergeFrom(a);
    EXPECT_EQ(inside.FindValue("v")->text, "1");
    EXPECT_EQ(inside.FindSubKey("B")->FindValue("w")->text, "2");
    // The copy was taken before merging: its own "Copy" is the empty snapshot.
    ASSERT_NE(inside.FindSubKey("B")->FindSubKey("Copy"), nullptr);
    EXPECT_TRUE(inside.FindSubKey("B")->FindSubKey("Copy")->SubKeys().empty());
    EXPECT_TRUE(a.Contains(&inside));
    EXPECT_FALSE(inside.Contains(&a));
}

}  // namespace
}  // namespace tv
