/*
 * Tests the XML node form of sheets: info elements read through ForEachSheetInfo and written
 * through AddSheetInfo after ClearSheetNode. It also covers the SailSpecValue_<index>_<caption>
 * keys and the text form of reals and integers. Parse and Keys are helpers used by the tests
 * below. Writer output is compared byte for byte with a golden file in the test data directory and
 * then read back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "minimal_sheet.h"
#include "orders/sail_spec.h"
#include "testsupport/temp_dir.h"

namespace {

using tv::test::MinimalSheet;

// A document that fails to load records a non-fatal test failure, but the document is still
// returned so the test can go on.
pugi::xml_document Parse(const char* text) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(text));
    return doc;
}

// Collects the name of each info child in document order; the data part is ignored.
std::vector<std::string> Keys(pugi::xml_node node) {
    std::vector<std::string> keys;
    tv::ForEachSheetInfo(node, [&](std::string_view name, std::string_view) { keys.emplace_back(name); });
    return keys;
}

// The key's index sets the list length. Index 3 grows the values to four entries with empty gaps,
// and every flag added to the visibility list is false.
TEST(SheetSailSpecValues, KeysFillTheValuesUpToTheirIndex) {
    MinimalSheet sheet;
    auto doc = Parse(R"(<s><info name="SailSpecValue_3_Colour" data="Red"/></s>)");
    sheet.LoadFromNodeXML(doc.first_child());
    EXPECT_EQ(sheet.f_SailSpecValues, (std::vector<std::string>{"", "", "", "Red"}));
    ASSERT_EQ(sheet.f_SailSpecParamsVisible.Count(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(sheet.f_SailSpecParamsVisible[i]);

    // Overwriting an existing index adds nothing.
    sheet.LoadSailSpecValue("SailSpecValue_1_Cloth", "Dacron");
    EXPECT_EQ(sheet.f_SailSpecValues, (std::vector<std::string>{"", "Dacron", "", "Red"}));
}

TEST(SheetSailSpecValues, DamagedKeysAreIgnoredAndLoadingGoesOn) {
    // The rejected keys are: an empty or non-numeric index, no underscore after the index, a
    // negative, fractional or too-large index (10000 and up), a lower-case prefix, and an empty
    // remainder. The largest accepted index, 9999, gives the 10000 values checked below.
    const char* ignored[] = {"SailSpecValue__x",   "SailSpecValue_5",           "SailSpecValue_x_y",
                             "SailSpecValue_-1_y", "SailSpecValue_999999999_y", "SailSpecValue_10000_y",
                             "sailspecvalue_0_y",  "SailSpecValue_1.5_y",       "SailSpecValue_"};
    for (const char* key : ignored) {
        MinimalSheet sheet;
        sheet.LoadSailSpecValue(key, "v");
        EXPECT_TRUE(sheet.f_SailSpecValues.empty()) << key;
        EXPECT_EQ(sheet.f_SailSpecParamsVisible.Count(), 0) << key;
    }
    MinimalSheet sheet;
    // The damaged first key is skipped without stopping the walk, so the Luff key and the key
    // after it are still read.
    auto doc = Parse(R"(<s><info name="SailSpecValue_x_y" data="a"/><info name="Luff" data="12.5"/>
                        <info name="SailSpecValue_9999_z" data="last"/></s>)");
    sheet.LoadFromNodeXML(doc.first_child());
    EXPECT_FLOAT_EQ(sheet.f_luff, 12.5f) << "the keys after a damaged one are read";
    EXPECT_EQ(sheet.f_SailSpecValues.size(), 10000u);
}

// Without a sail spec the caption part of each saved key is empty.
TEST(SheetSailSpecValues, SavedKeysCarryTheParameterCaptions) {
    MinimalSheet sheet;
    sheet.f_SailSpecValues = {"A", "B"};
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("s");
    sheet.SaveSailSpecValuesToNodeXML(node);
    EXPECT_EQ(Keys(node), (std::vector<std::string>{"SailSpecValue_0_", "SailSpecValue_1_"}));

    t_SailSpec spec("Mainsail");
    spec.AddParameter("Cloth", "Cloth type", true);
    sheet.f_SailSpec = &spec;
    pugi::xml_node withSpec = doc.append_child("t");
    // With a spec, the key carries the parameter caption "Cloth type", not its identifier "Cloth".
    sheet.SaveSailSpecValuesToNodeXML(withSpec);
    EXPECT_EQ(Keys(withSpec), (std::vector<std::string>{"SailSpecValue_0_Cloth type", "SailSpecValue_1_"}))
        << "a value beyond the sail spec's parameters has no caption";
}

TEST(SheetXmlNode, ReadersWalkChildrenInOrder) {
    MinimalSheet sheet;
    sheet.f_comment = "kept";
    // The spaces around 10.25 are accepted by the real reader, and the XML comment node is skipped
    // by the walk.
    auto doc = Parse(R"(<Voile>
        <info name="idBateau" data="12"/>
        <info name="idBateau" data="13"/>
        <info name="IDVOILE" data="99"/>
        <info name="idVoile" data="not a number"/>
        <info name="identificateur"/>
        <!-- a comment is not a value -->
        <info name="Luff" data=" 10.25 "/>
        <info data="no name"/>
        <other name="Comment" data="any element name"/>
      </Voile>)");
    sheet.f_identificateur = "before";
    sheet.LoadFromNodeXML(doc.first_child());
    EXPECT_EQ(sheet.f_idBateau, 13) << "a later duplicate wins";
    EXPECT_EQ(sheet.f_idVoile, 0) << "keys match exactly; a bad integer reads 0";
    EXPECT_EQ(sheet.f_identificateur, "") << "a missing attribute reads as the empty text";
    EXPECT_FLOAT_EQ(sheet.f_luff, 10.25f);
    EXPECT_EQ(sheet.f_comment, "any element name");
}

// The stale attribute and child are added first. The document must match the golden file after two
// saves, so clearing must remove them and must stop the keys from doubling.
TEST(SheetXmlNode, WritersClearFirstAndKeepTheirOrder) {
    MinimalSheet sheet;
    sheet.f_identificateur = "GV-2020 <\"&>";
    sheet.f_idBateau = -7;
    sheet.f_luff = 0.1f;
    sheet.f_SailSpecValues = {"Red"};
    sheet.f_SailSpecParamsVisible.ajouter(true);
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("TWViewerProject");
    node.append_attribute("stale") = "1";
    node.append_child("stale");
    sheet.SaveToNodeXML(node);
    sheet.SaveToNodeXML(node);

    std::ostringstream text;
    // Indentation, format and encoding are fixed, and the golden file is read in binary, so even
    // line endings must match exactly.
    doc.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    std::ifstream golden(tv::test::TestDataDir() / "orders" / "minimal_sheet_node.xml", std::ios::binary);
    ASSERT_TRUE(golden) << "golden file missing";
    std::stringstream expected;
    expected << golden.rdbuf();
    EXPECT_EQ(text.str(), expected.str());

    MinimalSheet back;
    back.LoadFromNodeXML(node);
    EXPECT_EQ(back.f_identificateur, sheet.f_identificateur);
    EXPECT_EQ(back.f_idBateau, -7);
    EXPECT_EQ(back.f_luff, 0.1f);
    EXPECT_EQ(back.f_SailSpecValues, sheet.f_SailSpecValues);
}

TEST(SheetXmlNode, RealsAndIntegersAsWritten) {
    struct Case {
        float value;
        const char* text;
    };
    // Reals are written with up to 15 significant digits of the float's value; 0.1f, for example,
    // becomes 0.100000001490116, and each text reads back as the same float.
    const Case cases[] = {{0.1f, "0.100000001490116"}, {10.0f, "10"}, {-2.5f, "-2.5"}, {0.0f, "0"}};
    for (const Case& c : cases) {
        EXPECT_EQ(tv::SheetRealText(c.value), c.text);
        EXPECT_EQ(tv::SheetRealFromText(c.text), c.value);
    }
    // A comma decimal, infinity and an integer one past 2147483647 all read as 0 instead of
    // failing.
    EXPECT_EQ(tv::SheetRealFromText("1,5"), 0.0f);
    EXPECT_EQ(tv::SheetRealFromText("inf"), 0.0f);
    EXPECT_EQ(tv::SheetIntegerText(-12), "-12");
    EXPECT_EQ(tv::SheetIntegerFromText("2147483648"), 0);
}

}  // namespace
