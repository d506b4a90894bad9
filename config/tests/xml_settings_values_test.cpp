// Reading and writing values in the XML settings store.

#include <gtest/gtest.h>

#include <memory>

#include "config/quendal_xml_ini_file.h"

namespace {

// A store whose key "K" holds one value "v" with the given "Val" (or none).
std::unique_ptr<t_QuendalXMLIniFile> StoreWith(const char* val) {
    // The store's content comes from the text passed to LoadFromBytes below, built as one Key "K"
    // holding one Value "v".
    auto store = std::make_unique<t_QuendalXMLIniFile>("unused.xml");
    std::string xml = "<TWCnf><Key Name=\"K\"><Value Name=\"v\"";
    // A null `val` leaves out the Val attribute entirely, which differs from StoreWith(""), whose
    // text is <Value Name="v" Val=""/>.
    if (val != nullptr) xml += std::string(" Val=\"") + val + "\"";
    xml += "/></Key></TWCnf>";
    store->LoadFromBytes(xml, "test");
    return store;
}

// The table pins down how ReadBool reads text. Text that reads in full as a nonzero number reads
// true, even "0.5" or the overflowing "1e999", and so does "true" in any case. Zero in any form,
// other words, "inf", "nan", padded text and partial numbers such as "1x" all read false.
TEST(XmlSettingsValues, BooleanTexts) {
    const struct {
        const char* val;
        bool expected;
    } cases[] = {
        {"1", true},      {"-1", true},   {"TRUE", true},  {"true", true}, {"tRuE", true},
        {"2", true},      {"0.5", true},  {"1e999", true}, {"0", false},   {"false", false},
        {"FALSE", false}, {"", false},    {"yes", false},  {"0.0", false}, {"-0", false},
        {"inf", false},   {"nan", false}, {" 1", false},   {"1x", false},
    };
    for (const auto& c : cases) {
        auto store = StoreWith(c.val);
        // The default passed is the opposite of the expected result, so a case passes only when
        // the text was parsed, never through the fallback.
        EXPECT_EQ(store->ReadBool("K", "v", !c.expected), c.expected) << '"' << c.val << '"';
    }
    auto noVal = StoreWith(nullptr);
    // A Value present without Val reads false even with a default of true; only a missing value
    // name or a missing key yields the default.
    EXPECT_FALSE(noVal->ReadBool("K", "v", true));
    EXPECT_TRUE(noVal->ReadBool("K", "missing", true));
    EXPECT_TRUE(noVal->ReadBool("Nokey", "v", true));
}

// Text outside the int range gives the default, but text that is no integer at all gives -1. For
// example, "2147483648" gives 77 while "abc", "1.5" and "0x10" give -1. A sign and leading zeros
// are accepted; whitespace on either side is not.
TEST(XmlSettingsValues, IntegerTexts) {
    constexpr int kDefault = 77;
    const struct {
        const char* val;
        int expected;
    } cases[] = {
        {"45", 45},
        {"-2147483648", -2147483648},
        {"2147483647", 2147483647},
        {"+12", 12},
        {"007", 7},
        {"2147483648", kDefault},  // out of range: the default, never the low bits
        {"4294967297", kDefault},
        {"-2147483649", kDefault},
        {"99999999999999999999999", kDefault},
        {"abc", -1},
        {"", -1},
        {"1.5", -1},
        {" 3", -1},
        {"3 ", -1},
        {"-", -1},
        {"+-3", -1},
        {"0x10", -1},
    };
    for (const auto& c : cases) {
        auto store = StoreWith(c.val);
        EXPECT_EQ(store->ReadInteger("K", "v", kDefault), c.expected) << '"' << c.val << '"';
    }
    auto noVal = StoreWith(nullptr);
    // A Value without Val reads as 0 and as the empty string, not as the default. Only the absent
    // name "w" gives 77 or "d".
    EXPECT_EQ(noVal->ReadInteger("K", "v", kDefault), 0);
    EXPECT_EQ(noVal->ReadInteger("K", "w", kDefault), kDefault);
    EXPECT_EQ(noVal->ReadString("K", "v", "d"), "");
    EXPECT_EQ(noVal->ReadString("K", "w", "d"), "d");
}

// Writing the same name three times with different types rewrites one Value element, keeping Name
// as its first attribute and Val as its last. The first write sets modified().
TEST(XmlSettingsValues, RewritingKeepsOneValueWithValLast) {
    t_QuendalXMLIniFile store("unused.xml");
    EXPECT_FALSE(store.modified());
    store.WriteBool("K", "v", false);
    EXPECT_TRUE(store.modified());
    store.WriteInteger("K", "v", -7);
    store.WriteString("K", "v", "text");
    const pugi::xml_node key = store.document().document_element().child("Key");
    ASSERT_EQ(std::distance(key.children().begin(), key.children().end()), 1);
    EXPECT_STREQ(key.child("Value").last_attribute().name(), "Val");
    EXPECT_STREQ(key.child("Value").first_attribute().name(), "Name");
    EXPECT_EQ(store.ReadString("K", "v", ""), "text");

    // A loaded value whose "Val" came first gets it moved to the end.
    store.LoadFromBytes("<TWCnf><Value Val=\"1\" Name=\"n\" Extra=\"e\"/></TWCnf>", "test");
    // An empty key name writes at the document element itself and finds the loaded Value "n". True
    // is stored as "-1", Val moves after Name, and an unrelated attribute such as Extra survives.
    store.WriteBool("", "n", true);
    const pugi::xml_node value = store.document().document_element().child("Value");
    EXPECT_STREQ(value.first_attribute().name(), "Name");
    EXPECT_STREQ(value.last_attribute().name(), "Val");
    EXPECT_STREQ(value.last_attribute().value(), "-1");
    EXPECT_STREQ(value.attribute("Extra").value(), "e");
}

// Key and value names match case-sensitively, and the first element of a name in document order
// wins, so the second Key "K" is never searched.
TEST(XmlSettingsValues, NamesAreExactAndTheFirstOfSeveralCounts) {
    t_QuendalXMLIniFile store("unused.xml");
    store.LoadFromBytes(
        "<TWCnf><Key Name=\"K\"><Value Name=\"v\" Val=\"1\"/><Value Name=\"v\" Val=\"2\"/></Key>"
        "<Key Name=\"K\"><Value Name=\"w\" Val=\"3\"/></Key></TWCnf>",
        "test");
    EXPECT_EQ(store.ReadInteger("K", "v", 0), 1);
    EXPECT_EQ(store.ReadInteger("K", "V", 0), 0);
    EXPECT_EQ(store.ReadInteger("k", "v", 0), 0);
    EXPECT_EQ(store.ReadInteger("K", "w", 0), 0);  // lives in the second "K", never reached
    // "k" differs from "K" in case, so this write adds a new key and leaves "K" unchanged.
    store.WriteInteger("k", "v", 9);               // a new key "k" beside "K"
    EXPECT_EQ(store.ReadInteger("K", "v", 0), 1);
    EXPECT_EQ(store.ReadInteger("k", "v", 0), 9);
}

}  // namespace
