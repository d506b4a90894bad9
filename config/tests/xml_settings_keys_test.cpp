// Key paths, opening, listing, erasing and moving keys in the XML settings store.

#include <gtest/gtest.h>

#include "config/quendal_xml_ini_file.h"

namespace {

using Names = std::vector<std::string>;

// GetKeyNames appends to what the vector holds, so starting from an empty vector gives only the
// open key's children, or the root's when no key is open.
Names KeyNames(t_QuendalXMLIniFile& store) {
    Names names;
    store.GetKeyNames(names);
    return names;
}

TEST(XmlSettingsKeys, PathsResolveFromTheOpenKeyOrFromTheRoot) {
    t_QuendalXMLIniFile store("unused.xml");
    ASSERT_TRUE(store.OpenKey("A", true));
    store.WriteInteger("B\\C", "rel", 1);    // A\B\C
    store.WriteInteger("\\B\\C", "abs", 2);  // B\C from the root
    store.WriteInteger("X\\\\Y", "mid",
                       3);  // a "\" inside the rest restarts at the root: A\X created, then Y
    store.CloseKey();
    EXPECT_EQ(store.ReadInteger("A\\B\\C", "rel", 0), 1);
    EXPECT_EQ(store.ReadInteger("B\\C", "abs", 0), 2);
    EXPECT_EQ(store.ReadInteger("Y", "mid", 0), 3);
    EXPECT_TRUE(store.KeyExists("A\\X"));
    // Root children are listed in creation order: A was opened, B came from the absolute path, and
    // Y came from the restart at the root; X sits under A.
    EXPECT_EQ(KeyNames(store), (Names{"A", "B", "Y"}));

    // OpenKey always starts at the root, whatever key is open.
    ASSERT_TRUE(store.OpenKey("A", false));
    // The path resolves from the root, so this opens the top-level B rather than A\B, and C below
    // it holds "abs" = 2.
    ASSERT_TRUE(store.OpenKey("B", false));
    EXPECT_EQ(store.ReadInteger("C", "abs", 0), 2);
    // An empty path names the open key itself.
    EXPECT_TRUE(store.KeyExists(""));
    EXPECT_TRUE(store.KeyExists("C"));
    // The open key is \B, which has no child B; only a leading backslash reaches the root.
    EXPECT_FALSE(store.KeyExists("B"));
    EXPECT_TRUE(store.KeyExists("\\A\\B"));
}

TEST(XmlSettingsKeys, AfterAFailedOpenReadsDefaultAndWritesAreDropped) {
    t_QuendalXMLIniFile store("unused.xml");
    store.WriteString("", "x", "at the root");
    // A failed open leaves no key open until CloseKey returns to the root: reads give their
    // defaults, writes and DeleteValue do nothing, and listings append nothing.
    EXPECT_FALSE(store.OpenKey("X\\Y", false));
    EXPECT_FALSE(store.KeyExists("X"));  // nothing created
    EXPECT_EQ(store.ReadString("", "x", "d"), "d");
    store.WriteString("", "y", "lost");
    store.WriteBool("Sub", "b", true);
    Names names;
    store.GetKeyNames(names);
    store.GetValueNames(names);
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(store.DeleteValue("x"));
    store.CloseKey();
    EXPECT_EQ(store.ReadString("", "x", "d"), "at the root");
    EXPECT_EQ(store.ReadString("", "y", "none"), "none");
    EXPECT_FALSE(store.KeyExists("Sub"));
}

TEST(XmlSettingsKeys, NamesListedInDocumentOrderSkippingEmptyOnes) {
    t_QuendalXMLIniFile store("unused.xml");
    // The unnamed Key, the Value with no Name and the Other element are not listed; v1 is listed
    // although it has no Val.
    store.LoadFromBytes(
        "<TWCnf><Key Name=\"z\"/><Value Name=\"v2\" Val=\"\"/><Key Name=\"\"/><Key Name=\"a\"/>"
        "<Value Name=\"v1\"/><Value/><Other Name=\"o\"/></TWCnf>",
        "test");
    Names keys = {"kept"};
    store.GetKeyNames(keys);
    EXPECT_EQ(keys, (Names{"kept", "z", "a"}));  // appended
    Names values;
    store.GetValueNames(values);
    EXPECT_EQ(values, (Names{"v2", "v1"}));
}

TEST(XmlSettingsKeys, EraseSectionWorksFromTheOpenKey) {
    t_QuendalXMLIniFile store("unused.xml");
    store.WriteInteger("A\\B", "v", 1);
    store.WriteInteger("A\\A\\B", "v", 2);
    store.WriteInteger("A\\A\\B\\C", "v", 3);
    // Relative to the open key A, "A\\B" is A\A\B; erasing it also takes its child C but leaves
    // A\A and A\B.
    ASSERT_TRUE(store.OpenKey("A", false));
    store.EraseSection("A\\B");
    EXPECT_FALSE(store.KeyExists("A\\B"));
    EXPECT_TRUE(store.KeyExists("A"));
    EXPECT_EQ(store.ReadInteger("B", "v", 0), 1);
    store.EraseSection("Missing\\B");  // nothing
    // EraseSection("Missing\\B") changes nothing, while "\\A" reaches the open key from the root
    // and removes it.
    store.EraseSection("\\A");         // from the root: the open key itself goes
    EXPECT_EQ(store.ReadInteger("B", "v", -9), -9);
    store.WriteInteger("", "w", 5);  // dropped: no open key any more
    store.CloseKey();
    EXPECT_FALSE(store.KeyExists("A"));
    EXPECT_EQ(store.ReadInteger("", "w", 0), 0);
}

TEST(XmlSettingsKeys, DeleteKeyAndDeleteValue) {
    t_QuendalXMLIniFile store("unused.xml");
    store.WriteInteger("S\\K", "v", 1);
    store.WriteInteger("S", "v", 1);
    store.WriteInteger("", "v", 1);
    store.WriteInteger("K", "v", 1);
    // DeleteKey removes the named child of the parent key; an empty parent means the root, and a
    // missing parent leaves everything as it was.
    store.DeleteKey("S", "K");
    EXPECT_FALSE(store.KeyExists("S\\K"));
    EXPECT_TRUE(store.KeyExists("S"));
    store.DeleteKey("", "K");
    EXPECT_FALSE(store.KeyExists("K"));
    store.DeleteKey("None", "S");
    EXPECT_TRUE(store.KeyExists("S"));
    // With no key open, DeleteValue works at the root, so only the root's "v" goes and S keeps its
    // own.
    EXPECT_TRUE(store.DeleteValue("v"));
    EXPECT_FALSE(store.DeleteValue("v"));
    EXPECT_EQ(store.ReadInteger("S", "v", 0), 1);
}

TEST(XmlSettingsKeys, MoveKeyCopiesEverythingAndRemovesTheSource) {
    t_QuendalXMLIniFile store("unused.xml");
    store.WriteInteger("Old", "a", 1);
    store.WriteInteger("Old\\Sub", "b", 2);
    store.WriteInteger("Dst\\New", "a", 9);  // an existing target is merged into
    store.WriteInteger("Dst\\New", "keep", 3);
    // Values of the source overwrite those of the same name in the target ("a" 9 becomes 1), other
    // target values stay, and subkeys are copied below.
    store.MoveKey("Old", "Dst\\New", true);
    EXPECT_FALSE(store.KeyExists("Old"));
    EXPECT_EQ(store.ReadInteger("Dst\\New", "a", 0), 1);
    EXPECT_EQ(store.ReadInteger("Dst\\New", "keep", 0), 3);
    EXPECT_EQ(store.ReadInteger("Dst\\New\\Sub", "b", 0), 2);

    // With remove false, the missing path keys are created and the source stays in place.
    store.MoveKey("Dst\\New", "Fresh\\Deep\\Copy", false);
    EXPECT_EQ(store.ReadInteger("Fresh\\Deep\\Copy\\Sub", "b", 0), 2);
    EXPECT_EQ(store.ReadInteger("Dst\\New\\Sub", "b", 0), 2);

    store.MoveKey("Nothing", "Else", true);
    EXPECT_FALSE(store.KeyExists("Else"));
}

TEST(XmlSettingsKeys, MoveKeyIntoItselfLosesNothing) {
    t_QuendalXMLIniFile store("unused.xml");
    store.WriteInteger("K\\Sub", "b", 2);
    // The target lies inside the source, yet K\Sub keeps "b" and the copy holds Sub only once, not
    // the Inner it has just gained.
    store.MoveKey("K", "K\\Sub\\Inner", true);
    EXPECT_EQ(store.ReadInteger("K\\Sub", "b", 0), 2);
    EXPECT_EQ(store.ReadInteger("K\\Sub\\Inner\\Sub", "b", 0), 2);
    store.MoveKey("K", "K", true);
    EXPECT_EQ(store.ReadInteger("K\\Sub", "b", 0), 2);
}

}  // namespace
