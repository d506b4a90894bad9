/*
 * Checks the reader of sails library XML files in t_SailConfigLibrary. It covers the sail and
 * stripe fields read, lookups by identifier and by nearest stripe height, and what a second load
 * replaces. It also covers Windows code-page text, the messages for missing files and the
 * SailsFileError thrown for malformed ones, which leaves the library as it was. The last tests
 * check index checks on the owning lists and a replay of the fuzz seed corpus.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/errors.h"
#include "foundation/user_message.h"
#include "picking/sails_file.h"
#include "testsupport/fuzz_replay.h"
#include "testsupport/message_catcher.h"
#include "testsupport/temp_dir.h"

// The entry point that the last test replays over the seed corpus.
int tv_fuzz_boat_sails_readers(const uint8_t* data, size_t size);

namespace {

using tv::test::TestDataDir;
using tv::test::WriteFileBytes;

using tv::test::MessageCatcher;

TEST(SailsFile, ReadsSailsStripesAndMargins) {
    t_SailConfigLibrary lib;
    // Spaces around the file name do not stop the load.
    lib.LoadFromXMLFile("  " + (TestDataDir() / "picking/sails.xml").string() + " ");
    EXPECT_EQ(lib.f_FileVersion, "3");
    EXPECT_EQ(lib.f_FileComment, "season 2026");
    // A child whose name differs from SailConfig only by case is not read.
    ASSERT_EQ(lib.Count(), 2);

    const t_SailConfigData& main = lib[0];
    EXPECT_EQ(main.f_Identificateur, "MAIN-01");
    EXPECT_EQ(main.f_Description, "Main sail, light air");
    EXPECT_EQ(main.f_SailCategory, "Main");
    EXPECT_FLOAT_EQ(main.f_Measurements_TackMargin, 0.35f);
    EXPECT_FLOAT_EQ(main.f_Measurements_HeadMargin, 0.2f);
    const t_SailStripeConfigDataList& stripes = main.f_SailStripeConfigDataList;
    ASSERT_EQ(stripes.Count(), 4);
    EXPECT_FLOAT_EQ(stripes[0].f_LuffHeight, 0.25f);
    EXPECT_FLOAT_EQ(stripes[0].f_Length, 3.8f);
    EXPECT_EQ(stripes[0].f_StripeID, "S1");
    // The head anchor's negative luff height is read as written, with no clamping.
    EXPECT_FLOAT_EQ(stripes[3].f_LuffHeight, -0.01f);
    EXPECT_EQ(stripes[3].f_StripeID, "HeadAnc");

    // Unreadable numbers give 0; attribute names without case, the last wins;
    // only children named exactly Stripe are stripes.
    const t_SailConfigData& jib = lib[1];
    // The identifier is held as UTF-8 bytes.
    EXPECT_EQ(jib.f_Identificateur, "G\xC3\xA9nois");
    EXPECT_EQ(jib.f_Description, "");
    EXPECT_FLOAT_EQ(jib.f_Measurements_TackMargin, 0.0f);
    EXPECT_FLOAT_EQ(jib.f_Measurements_HeadMargin, 0.0f);
    ASSERT_EQ(jib.f_SailStripeConfigDataList.Count(), 1);
    EXPECT_FLOAT_EQ(jib.f_SailStripeConfigDataList[0].f_LuffHeight, 0.2f);
    EXPECT_FLOAT_EQ(jib.f_SailStripeConfigDataList[0].f_Length, 0.0f);
    EXPECT_EQ(jib.f_SailStripeConfigDataList[0].f_StripeID, "B");
}

TEST(SailsFile, LookupsBySailAndNearestStripe) {
    t_SailConfigLibrary lib;
    lib.LoadFromXMLFile((TestDataDir() / "picking/sails.xml").string());
    // The identifier lookup ignores case but not surrounding spaces, and -1 means no sail matched.
    EXPECT_EQ(lib.GetIndiceSail("main-01"), 0);
    EXPECT_EQ(lib.GetIndiceSail(" MAIN-01"), -1);
    EXPECT_EQ(lib.GetIndiceSail("none"), -1);

    t_SailStripeConfigDataList list;
    EXPECT_EQ(list.GetIndexStripePlusProche(0.5f), -1);
    for (float h : {0.25f, 0.5f, 0.75f}) {
        auto s = std::make_unique<t_SailStripeConfigData>();
        s->f_LuffHeight = h;
        list.Ajouter(std::move(s));
    }
    const struct {
        float height;
        int index;
    } cases[] = {{0.375f, 0}, {-0.5f, 0}, {0.6f, 1}, {0.625f, 1}, {0.7f, 2}, {3.0f, 2}};
    for (const auto& c : cases) EXPECT_EQ(list.GetIndexStripePlusProche(c.height), c.index) << c.height;
}

TEST(SailsFile, SecondLoadReplacesTheFirst) {
    tv::test::TempDir dir;
    WriteFileBytes(
        dir / "b.xml",
        "<r><SailConfigsLibrary><SailConfig><Ident>B</Ident></SailConfig></SailConfigsLibrary></r>");
    t_SailConfigLibrary lib;
    lib.LoadFromXMLFile((TestDataDir() / "picking/sails.xml").string());
    lib.LoadFromXMLFile((dir / "b.xml").string());
    ASSERT_EQ(lib.Count(), 1);
    EXPECT_EQ(lib[0].f_Identificateur, "B");
    // The new file has no FileInformation: the earlier version and comment stay.
    EXPECT_EQ(lib.f_FileVersion, "3");
    // A SailConfig with no Stripe children has an empty stripe list.
    EXPECT_EQ(lib[0].f_SailStripeConfigDataList.Count(), 0);
}

// Files written on Windows in its code page read as that code page.
TEST(SailsFile, ReadsWindows1252Text) {
    t_SailConfigLibrary lib;
    lib.LoadFromXMLBytes(
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r><SailConfigsLibrary><SailConfig>"
        "<Ident>G\xE9nois</Ident></SailConfig></SailConfigsLibrary></r>",
        "memory");
    ASSERT_EQ(lib.Count(), 1);
    // The windows-1252 byte in the identifier comes out in its UTF-8 form.
    EXPECT_EQ(lib[0].f_Identificateur, "G\xC3\xA9nois");
}

// A blank name and a file that does not exist are both told through a message, not thrown, and
// both empty a library that held sails.
TEST(SailsFile, MissingNamesAndFilesLeaveTheLibraryEmpty) {
    MessageCatcher messages;
    t_SailConfigLibrary lib;
    lib.LoadFromXMLFile((TestDataDir() / "picking/sails.xml").string());
    lib.LoadFromXMLFile("   ");
    EXPECT_EQ(lib.Count(), 0);
    lib.LoadFromXMLFile((TestDataDir() / "picking/sails.xml").string());
    lib.LoadFromXMLFile("/nowhere/sails.xml");
    EXPECT_EQ(lib.Count(), 0);
    EXPECT_EQ(messages.shown,
              (std::vector<std::string>{"Error: No sails file found!",
                                        "Error: Invalid sails file! (\"/nowhere/sails.xml\")"}));
}

// Malformed files raise a clear error and leave the library as it was: the
// reader's text, with the file and the byte in the fields.
TEST(SailsFile, MalformedFilesLeaveTheLibraryUntouched) {
    // Offsets are byte positions reported by the reader. The empty file gives 0, and the 14-byte
    // text gives 14, its end.
    const struct {
        const char* bytes;
        const char* message;
        std::uint64_t offset;
    } cases[] = {
        {"", "Invalid sails file: No document element found", 0},
        {"not xml at all", "Invalid sails file: No document element found", 14},
        {"<r><SailConfigsLibrary><SailConfig><Ident>X</Ident></SailConfigsLibrary></r>",
         "Invalid sails file: Start-end tags mismatch", 53},
        {"<r><FileInformation><Version>9</Version></FileInformation><SailConfigsLibrary>",
         "Invalid sails file: Start-end tags mismatch", 77},
        {"\xEF\xBB\xBF<r attr=\"unterminated></r>", "Invalid sails file: Error parsing element attribute", 9},
    };
    tv::test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        WriteFileBytes(dir / "bad.xml", c.bytes);
        t_SailConfigLibrary lib;
        lib.LoadFromXMLFile((TestDataDir() / "picking/sails.xml").string());
        try {
            lib.LoadFromXMLFile((dir / "bad.xml").string());
            FAIL() << "no error";
        } catch (const tv::SailsFileError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
            EXPECT_EQ(e.File(), (dir / "bad.xml").string());
            EXPECT_EQ(e.Offset(), c.offset);
        }
        EXPECT_EQ(lib.Count(), 2);
        // The fourth case has a complete FileInformation with version 9, yet the error leaves the
        // version at 3: nothing from a malformed file is kept.
        EXPECT_EQ(lib.f_FileVersion, "3");
    }
}

// Getting, setting or deleting at an index outside the list throws EListError. Ajouter returns the
// new entry's index, and SetSailConfigData replaces the entry in place.
TEST(SailsFile, ListsOwnAndCheckTheirIndexes) {
    t_SailConfigLibrary lib;
    EXPECT_THROW(lib.GetSailConfigData(0), EListError);
    auto a = std::make_unique<t_SailConfigData>();
    a->f_Identificateur = "A";
    EXPECT_EQ(lib.Ajouter(std::move(a)), 0);
    auto b = std::make_unique<t_SailConfigData>();
    b->f_Identificateur = "B";
    lib.SetSailConfigData(0, std::move(b));
    EXPECT_EQ(lib[0].f_Identificateur, "B");
    EXPECT_THROW(lib.supprimer(1), EListError);
    EXPECT_THROW(lib.SetSailConfigData(-1, nullptr), EListError);
    lib.supprimer(0);
    EXPECT_EQ(lib.Count(), 0);
}

TEST(BoatSailsFuzz, SeedsReplay) {
    // At least six seed inputs must be found and replayed.
    EXPECT_GE(tv::test::ReplayCorpus("boat_sails_readers", tv_fuzz_boat_sails_readers), 6);
}

}  // namespace
