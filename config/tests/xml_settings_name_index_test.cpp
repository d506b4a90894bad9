// The settings store finds keys and values through a name index of each
// large key. Whatever is written, removed, moved or reloaded, every lookup
// must give what a scan of the tree in document order gives: the first
// child of a name, never a removed one.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "config/quendal_xml_ini_file.h"
#include "config/xml_child_index.h"

namespace {

constexpr int kKeyNames = 20;  // more than a key's children scanned without an index
constexpr int kValueNames = 24;

std::string KeyName(int i) {
    return "k" + std::to_string(i);
}
std::string ValueName(int i) {
    return "v" + std::to_string(i);
}

// The first child with this tag and name, as a scan of the tree finds it.
pugi::xml_node FirstChild(pugi::xml_node parent, const char* tag, const std::string& name) {
    for (pugi::xml_node child = parent.child(tag); child; child = child.next_sibling(tag))
        if (name == child.attribute("Name").value()) return child;
    return {};
}

pugi::xml_node KeyByScan(const t_QuendalXMLIniFile& store, const std::vector<std::string>& path) {
    pugi::xml_node key = store.document().document_element();
    for (const auto& name : path) key = FirstChild(key, "Key", name);
    return key;
}

std::string PathText(const std::vector<std::string>& path) {
    std::string text;
    for (const auto& name : path) text += "\\" + name;
    return text;
}

// Every key down to two levels and every value name in them, read through
// the store and found by a scan.
void ExpectLookupsMatchAScan(t_QuendalXMLIniFile& store, const std::string& step) {
    store.CloseKey();
    for (int a = 0; a < kKeyNames; ++a) {
        for (int b = -1; b < kKeyNames; b += 5) {
            std::vector<std::string> path{KeyName(a)};
            if (b >= 0) path.push_back(KeyName(b));
            const pugi::xml_node key = KeyByScan(store, path);
            const std::string text = PathText(path);
            ASSERT_EQ(store.KeyExists(text), static_cast<bool>(key)) << text << " after " << step;
            if (!key) continue;
            for (int v = 0; v < kValueNames; ++v) {
                const pugi::xml_node value = FirstChild(key, "Value", ValueName(v));
                const std::string expected = value ? value.attribute("Val").value() : "<none>";
                ASSERT_EQ(store.ReadString(text, ValueName(v), "<none>"), expected)
                    << text << " " << ValueName(v) << " after " << step;
            }
        }
    }
}

// Keys holding more children than are scanned, with repeated names: loaded
// files may hold them, and the first of a name counts.
std::string FileWithRepeatedNames(std::mt19937& random) {
    std::string xml = "<TWCnf>";
    for (int a = 0; a < 2 * kKeyNames; ++a) {
        xml += "<Key Name=\"" + KeyName(static_cast<int>(random() % kKeyNames)) + "\">";
        for (int v = 0; v < 2 * kValueNames; ++v) {
            xml += "<Value Name=\"" + ValueName(static_cast<int>(random() % kValueNames)) + "\" Val=\"f" +
                   std::to_string(a) + "." + std::to_string(v) + "\"/>";
        }
        for (int b = 0; b < kKeyNames; ++b)
            xml += "<Key Name=\"" + KeyName(static_cast<int>(random() % kKeyNames)) + "\"/>";
        xml += "</Key>";
    }
    return xml + "</TWCnf>";
}

TEST(XmlSettingsNameIndex, LookupsMatchAScanThroughWritesRemovalsMovesAndReloads) {
    std::mt19937 random(20261212);
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto somePath = [&] {
        std::string path = KeyName(pick(kKeyNames));
        if (pick(2)) path += "\\" + KeyName(pick(kKeyNames));
        return path;
    };
    t_QuendalXMLIniFile store("unused.xml");
    store.LoadFromBytes(FileWithRepeatedNames(random), "test");
    ExpectLookupsMatchAScan(store, "loading");
    for (int step = 0; step < 500; ++step) {
        std::string what;
        const int op = pick(100);
        if (op < 55) {
            std::string path = somePath();
            std::string name = ValueName(pick(kValueNames));
            // Now and then a name going on past a NUL: it is stored cut there.
            if (pick(10) == 0) name += std::string("\0x", 2);
            if (pick(10) == 0)
                path.insert(path.find('\\') == std::string::npos ? path.size() : path.find('\\'),
                            std::string("\0y", 2));
            what = "write " + path + " " + name;
            if (pick(2)) {
                store.WriteString(path, name, "w" + std::to_string(step));
            } else {
                ASSERT_TRUE(store.OpenKey(path, true));
                store.WriteString("", name, "o" + std::to_string(step));
            }
        } else if (op < 75) {
            const std::string path = somePath();
            const std::string name = ValueName(pick(kValueNames));
            what = "delete value " + path + " " + name;
            if (store.OpenKey(path, false)) store.DeleteValue(name);
        } else if (op < 82) {
            const std::string path = somePath();
            what = "erase section " + path;
            store.EraseSection(path);
        } else if (op < 87) {
            const std::string parent = KeyName(pick(kKeyNames));
            const std::string name = KeyName(pick(kKeyNames));
            what = "delete key " + parent + " " + name;
            store.DeleteKey(parent, name);
        } else if (op < 97) {
            const std::string from = somePath();
            const std::string to = somePath();
            const bool remove = pick(2) != 0;
            what = "move key " + from + " to " + to + (remove ? " removing it" : "");
            store.MoveKey(from, to, remove);
        } else {
            what = "reload";
            store.LoadFromBytes(store.SerializedText(), "test");
        }
        store.CloseKey();
        ExpectLookupsMatchAScan(store, "step " + std::to_string(step) + ": " + what);
        if (HasFatalFailure()) return;
    }
}

TEST(XmlSettingsNameIndex, RemovingTheFirstOfRepeatedNamesLeavesTheNextOne) {
    std::string xml = "<TWCnf><Key Name=\"K\">";
    for (int i = 0; i < 40; ++i)
        xml += "<Value Name=\"n" + std::to_string(i % 20) + "\" Val=\"" + std::to_string(i) + "\"/>";
    xml += "</Key></TWCnf>";
    t_QuendalXMLIniFile store("unused.xml");
    store.LoadFromBytes(xml, "test");
    ASSERT_TRUE(store.OpenKey("K", false));
    EXPECT_EQ(store.ReadInteger("", "n3", -1), 3);
    ASSERT_TRUE(store.DeleteValue("n3"));
    EXPECT_EQ(store.ReadInteger("", "n3", -1), 23);
    store.WriteInteger("", "n3", 99);  // rewrites the one now first, appends nothing
    ASSERT_TRUE(store.DeleteValue("n3"));
    EXPECT_EQ(store.ReadInteger("", "n3", -1), -1);
    std::vector<std::string> names;
    store.GetValueNames(names);
    EXPECT_EQ(names.size(), 38u);
}

TEST(XmlSettingsNameIndex, AKeyMovedIntoALargeKeyIsFoundUnderItsNewName) {
    t_QuendalXMLIniFile store("unused.xml");
    for (int i = 0; i < 30; ++i) store.WriteInteger("\\Big\\K" + std::to_string(i), "v", i);
    store.WriteInteger("\\Lone", "v", -1);
    store.MoveKey("\\Lone", "\\Big\\Moved", true);
    EXPECT_EQ(store.ReadInteger("\\Big\\Moved", "v", 0), -1);
    EXPECT_FALSE(store.KeyExists("\\Lone"));
    store.WriteInteger("\\Big\\Moved", "v", 5);
    EXPECT_EQ(store.ReadInteger("\\Big\\Moved", "v", 0), 5);
    std::vector<std::string> names;
    ASSERT_TRUE(store.OpenKey("\\Big", false));
    store.GetKeyNames(names);
    EXPECT_EQ(names.size(), 31u);  // renamed, never doubled
    // A large key removed and made again starts empty, whatever memory it gets.
    store.CloseKey();
    for (int round = 0; round < 3; ++round) {
        store.EraseSection("\\Big");
        EXPECT_EQ(store.ReadInteger("\\Big\\K7", "v", -7), -7);
        for (int i = 0; i < 30; ++i) store.WriteInteger("\\Big\\K" + std::to_string(i), "v", round);
        EXPECT_EQ(store.ReadInteger("\\Big\\K7", "v", -7), round);
    }
}

TEST(XmlSettingsNameIndex, ANameGoingOnPastANulIsWrittenAndReadUnderItsPartBeforeTheNul) {
    // Large keys and small ones: their children are found by a table or by a scan.
    for (const int children : {3, 30}) {
        SCOPED_TRACE(children);
        t_QuendalXMLIniFile store("unused.xml");
        for (int i = 0; i < children; ++i) {
            store.WriteInteger("\\K", "n" + std::to_string(i), i);
            store.WriteInteger("\\K\\k" + std::to_string(i), "v", i);
        }
        // A name there already: its value is replaced, no second child made.
        const std::string zeroByte(1, '\0');
        store.WriteInteger("\\K", "n1" + zeroByte + "x", 100);
        EXPECT_EQ(store.ReadInteger("\\K", "n1", -1), 100);
        // A new name: the child written is found under either spelling.
        store.WriteInteger("\\K", "fresh" + zeroByte + "x", 101);
        EXPECT_EQ(store.ReadInteger("\\K", "fresh", -1), 101);
        EXPECT_EQ(store.ReadInteger("\\K", "fresh" + zeroByte + "x", -1), 101);
        store.WriteInteger("\\K", "fresh" + zeroByte + "z", 103);
        EXPECT_EQ(store.ReadInteger("\\K", "fresh", -1), 103);
        store.WriteInteger("\\K\\made" + zeroByte + "y\\below", "v", 102);
        EXPECT_EQ(store.ReadInteger("\\K\\made\\below", "v", -1), 102);
        EXPECT_TRUE(store.KeyExists("\\K\\made" + zeroByte + "y"));
        std::vector<std::string> names;
        ASSERT_TRUE(store.OpenKey("\\K", false));
        store.GetValueNames(names);
        EXPECT_EQ(names.size(), static_cast<std::size_t>(children) + 1);
    }
}

TEST(XmlSettingsNameIndex, KeysStayRightThroughManyPathsAndRemovals) {
    // More paths than are remembered at once, and keys removed and made again
    // among them: every read goes to the key there now.
    t_QuendalXMLIniFile store("unused.xml");
    const auto path = [](int i) { return "\\P" + std::to_string(i % 7) + "\\S" + std::to_string(i); };
    constexpr int kPaths = 6000;
    for (int i = 0; i < kPaths; ++i) store.WriteInteger(path(i), "v", i);
    for (int i = 0; i < kPaths; i += 3) store.EraseSection(path(i));
    store.DeleteKey("\\P1", "S1");
    for (int i = 0; i < kPaths; i += 6) store.WriteInteger(path(i), "w", -i);
    for (int i = 0; i < kPaths; ++i) {
        const bool erased = i % 3 == 0 || i == 1;
        ASSERT_EQ(store.ReadInteger(path(i), "v", -1), erased ? -1 : i) << path(i);
        ASSERT_EQ(store.KeyExists(path(i)), !erased || i % 6 == 0) << path(i);
        ASSERT_EQ(store.ReadInteger(path(i), "w", 1), i % 6 == 0 ? -i : 1) << path(i);
    }
    // Values removed leave the paths to their keys as they were.
    ASSERT_TRUE(store.OpenKey(path(2), false));
    ASSERT_TRUE(store.DeleteValue("v"));
    store.CloseKey();
    store.WriteInteger(path(2), "v", 7);
    ASSERT_TRUE(store.OpenKey("\\P2", false));
    std::vector<std::string> keys;
    store.GetKeyNames(keys);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "S2"), 1);
    EXPECT_EQ(store.ReadInteger(path(2), "v", -1), 7);
}

}  // namespace

namespace {

TEST(XmlChildIndex, RemovingASubtreeDropsTheTablesOfEveryKeyInIt) {
    constexpr std::size_t kKeys = 0;
    constexpr std::size_t kValues = 1;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("TWCnf");
    const auto fill = [](pugi::xml_node key, const char* tag) {
        for (int i = 0; i < 20; ++i)
            key.append_child(tag).append_attribute("Name") = std::to_string(i).c_str();
    };
    pugi::xml_node outer = root.append_child("Key");
    fill(outer, "Key");
    pugi::xml_node inner = outer.child("Key");
    fill(inner, "Value");
    fill(root, "Key");
    tv::XmlChildIndex index{"Key", "Value"};
    EXPECT_EQ(index.Find(root, kKeys, "7"), FirstChild(root, "Key", "7"));
    EXPECT_EQ(index.Find(outer, kKeys, "0"), inner);
    EXPECT_EQ(index.Find(inner, kValues, "19"), inner.last_child());
    EXPECT_EQ(index.Find(inner, kKeys, "19"), pugi::xml_node());  // a few children of that tag: scanned
    ASSERT_EQ(index.TableCount(), 3u);

    // A child of a large key: its entry goes, the table stays.
    const pugi::xml_node value = index.Find(inner, kValues, "5");
    index.Removing(inner, value);
    inner.remove_child(value);
    EXPECT_EQ(index.Find(inner, kValues, "5"), pugi::xml_node());
    EXPECT_EQ(index.Find(inner, kValues, "6"), FirstChild(inner, "Value", "6"));
    EXPECT_EQ(index.TableCount(), 3u);

    // A key and what lies below it: their memory may hold new keys later,
    // which must never find the old tables.
    index.Removing(root, outer);
    root.remove_child(outer);
    EXPECT_EQ(index.TableCount(), 1u);
    EXPECT_EQ(index.Find(root, kKeys, "7"), FirstChild(root, "Key", "7"));
    index.Clear();
    EXPECT_EQ(index.TableCount(), 0u);
}

}  // namespace
