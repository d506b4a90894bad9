// Writes and moves made while pugixml has no memory: the tree keeps what it
// held, and the save is refused with the previous file left as it was.

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>

#include "config/quendal_xml_ini_file.h"
#include "foundation/errors.h"
#include "testsupport/temp_dir.h"

namespace {

using tv::test::ReadFileBytes;
using tv::test::TempDir;
using tv::test::WriteFileBytes;

// pugixml's allocations fail while an instance lives. Room left in a page
// already held still serves small nodes: a text above a page (32 KB) always
// asks for fresh memory.
class PugixmlOutOfMemory {
public:
    PugixmlOutOfMemory()
        : f_allocate(pugi::get_memory_allocation_function()),
          f_deallocate(pugi::get_memory_deallocation_function()) {
        pugi::set_memory_management_functions([](std::size_t) -> void* { return nullptr; }, f_deallocate);
    }
    ~PugixmlOutOfMemory() { pugi::set_memory_management_functions(f_allocate, f_deallocate); }
    PugixmlOutOfMemory(const PugixmlOutOfMemory&) = delete;
    PugixmlOutOfMemory& operator=(const PugixmlOutOfMemory&) = delete;

private:
    pugi::allocation_function f_allocate;
    pugi::deallocation_function f_deallocate;
};

const std::string kBig(64 * 1024, 'x');

// "Old" is the last attribute of its value; "Inner" has its "Val" first.
constexpr const char* kFile =
    "<TWCnf><Key Name=\"K\"><Value Name=\"Old\" Val=\"1\"/><Value Val=\"2\" Name=\"Inner\"/>"
    "<Key Name=\"Sub\"><Value Name=\"Keep\" Val=\"3\"/></Key></Key></TWCnf>";

struct Case {
    const char* what;
    void (*change)(t_QuendalXMLIniFile&);
};

const Case kCases[] = {
    {"new value", [](t_QuendalXMLIniFile& s) { s.WriteString("K", "New", kBig); }},
    {"value replaced in place", [](t_QuendalXMLIniFile& s) { s.WriteString("K", "Old", kBig); }},
    {"value replaced and moved last", [](t_QuendalXMLIniFile& s) { s.WriteString("K", "Inner", kBig); }},
    {"value in a new key", [](t_QuendalXMLIniFile& s) { s.WriteString("K\\" + kBig, "v", "1"); }},
    {"key moved", [](t_QuendalXMLIniFile& s) { s.MoveKey("K\\Sub", "K\\" + kBig, true); }},
};

TEST(XmlSettingsOutOfMemory, ChangeThatCannotBeMadeKeepsTheTreeAndRefusesTheSave) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string file = (dir / "cnf.xml").string();
        WriteFileBytes(file, kFile);
        t_QuendalXMLIniFile store(file);
        store.LoadData();
        // A big value written first, so the moved key is not a small copy.
        store.WriteString("K\\Sub", "Big", kBig);
        {
            const PugixmlOutOfMemory noMemory;
            c.change(store);
        }
        EXPECT_EQ(store.ReadString("K", "Old", "?"), "1");
        EXPECT_EQ(store.ReadString("K", "Inner", "?"), "2");
        EXPECT_EQ(store.ReadString("K", "New", "none"), "none");
        EXPECT_EQ(store.ReadString("K\\Sub", "Keep", "?"), "3");
        EXPECT_TRUE(store.ReadString("K\\Sub", "Big", "?") == kBig);
        EXPECT_FALSE(store.KeyExists("K\\" + kBig));
        EXPECT_THROW(store.SaveData(), EFCreateError);
        EXPECT_TRUE(ReadFileBytes(file) == kFile) << "the previous file was replaced";
        // Later changes do not make the tree whole again: still refused.
        store.WriteString("K", "Later", "1");
        EXPECT_THROW(store.SaveData(), EFCreateError);
        // Loaded again, the tree is what the file holds, and saves.
        store.LoadData();
        store.WriteString("K", "Old", kBig);
        store.SaveData();
        t_QuendalXMLIniFile again(file);
        again.LoadData();
        EXPECT_TRUE(again.ReadString("K", "Old", "?") == kBig);
    }
}

}  // namespace
