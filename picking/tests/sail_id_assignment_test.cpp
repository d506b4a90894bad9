/*
 * Checks how a sail identifier is applied to a sail's data: a match in the library lists, ignoring
 * case, sets the category and gives each stripe the length of the nearest configured stripe as its
 * girth. It also checks how the Smart-Batten sails of a situation are completed. Sails of the
 * current category take the current identifier, and the others get the identifier chosen through a
 * callback. The last test checks that the lists are built from a loaded sails library. The helpers
 * build a three-sail library and sails with stripes at given heights.
 */
#include "picking/sail_id_assignment.h"

#include <gtest/gtest.h>

#include "picking/sails_file.h"
#include "picking/tests/stripe_3d_scene.h"

namespace {

// The four lists are read by index: entry i of each describes the same sail. Heights are percents
// of the luff, and the lengths at the same inner index become girths.
tv::SailLibraryLists Library() {
    tv::SailLibraryLists l;
    l.sailIDs = {"M-LIGHT", "M-HEAVY", "J1"};
    l.sailCats = {"Main", "Main", "Jib"};
    l.stripeHeightsPercent = {{21, 25, 50, 75}, {25, 50}, {30}};
    l.stripeLengths = {{4.1f, 4.0f, 3.5f, 2.4f}, {4.4f, 3.8f}, {5.0f}};
    return l;
}

// Builds a windward sail seen by the Smart-Batten camera, with one stripe per height. No girth is
// set here.
t_TWVSailData SmartBattenSail(const std::string& cat, std::vector<float> heights) {
    t_TWVSailData s;
    s.f_SailCat = cat;
    s.f_Camera = kSmartBattensCamera;
    s.f_Side = "wwd";
    for (float h : heights) {
        t_TWVStripeData stripe;
        stripe.f_stripeHeightPercent = h;
        s.f_TWVStripeDataList.ajouter(stripe);
    }
    return s;
}

// The stripe pointer is dereferenced unchecked, so stripe i must exist.
float Girth(const t_TWVSailData& s, int i) {
    return s.f_TWVStripeDataList.GetTWVStripeData(i)->f_girth;
}

}  // namespace

TEST(SailIdAssignment, GirthFromTheNearestConfiguredStripeWithinTwoPoints) {
    // Heights 21, 25, 50, 75 configured.
    struct Case {
        float height;
        float girth;
    };
    // Only a stripe strictly less than 2 points away counts. 22.5 is 1.5 from 21 and gets its 4.1,
    // while 76.9 is 1.9 from 75 and gets 2.4. The identifier matches "M-LIGHT" ignoring case but
    // is stored as typed, and the category "main" becomes the library's "Main".
    const Case cases[] = {
        {24.0f, 4.0f},  // 25 is within 2 points
        {23.0f, 0.0f},  // 21 and 25 both exactly 2 points away: kept
        {22.5f, 4.1f},  // 21 is 1.5 away, 25 is 2.5
        {50.0f, 3.5f},  // exact
        {87.5f, 0.0f},  // nothing near
        {76.9f, 2.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        t_TWVSailData sail = SmartBattenSail("main", {c.height});
        tv::ApplySailIDToSailData(sail, "m-light", Library());
        EXPECT_EQ(sail.f_SailID, "m-light");
        EXPECT_EQ(sail.f_SailCat, "Main");
        EXPECT_FLOAT_EQ(Girth(sail, 0), c.girth);
    }
}

// An identifier absent from the library sets only f_SailID: the category and the girth already
// there stay.
TEST(SailIdAssignment, UnknownIdentifierOnlySetsTheIdentifier) {
    t_TWVSailData sail = SmartBattenSail("Main", {25});
    sail.f_TWVStripeDataList.GetTWVStripeData(0)->f_girth = 1.5f;
    tv::ApplySailIDToSailData(sail, "typed", Library());
    EXPECT_EQ(sail.f_SailID, "typed");
    EXPECT_EQ(sail.f_SailCat, "Main");
    EXPECT_FLOAT_EQ(Girth(sail, 0), 1.5f);

    // Lists of unequal length are read only where they have entries.
    tv::SailLibraryLists ragged = Library();
    // M-LIGHT matches height 25 at inner index 1, but its lengths now hold only one entry, so the
    // girth stays 1.5. J1 has no lengths at all yet still gets its category.
    ragged.stripeLengths = {{4.1f}};
    tv::ApplySailIDToSailData(sail, "M-LIGHT", ragged);
    EXPECT_FLOAT_EQ(Girth(sail, 0), 1.5f);
    tv::ApplySailIDToSailData(sail, "J1", ragged);
    EXPECT_EQ(sail.f_SailCat, "Jib");
}

// There are five sails: a windward and a leeward main, a plain jib, a jib that already has an
// identifier, and a jib seen by another camera. Only the plain jib needs a question.
TEST(SailIdAssignment, SmartBattenSailsGetTheCurrentOrThePickedIdentifier) {
    t_TWVSituation s;
    s.f_TWVSailDataList.ajouter(SmartBattenSail("Main", {25}));
    t_TWVSailData lwd = SmartBattenSail("Main", {50});
    lwd.f_Side = "lwd";
    s.f_TWVSailDataList.ajouter(lwd);
    s.f_TWVSailDataList.ajouter(SmartBattenSail("Jib", {30}));
    t_TWVSailData named = SmartBattenSail("Jib", {30});
    named.f_SailID = "J-OLD";
    s.f_TWVSailDataList.ajouter(named);
    t_TWVSailData photo = SmartBattenSail("Jib", {30});
    photo.f_Camera = "JIB CAM";
    s.f_TWVSailDataList.ajouter(photo);

    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> offered;
    // The current category "MAIN" matches "Main" ignoring case, so both mains take M-HEAVY and
    // their girths from its heights: 25 gives 4.4 and 50 gives 3.8. The callback is offered the
    // identifiers of the sail's category and returns the choice.
    tv::CompleteSmartBattenSailIDs(s, Library(), "M-HEAVY", "MAIN",
                                   [&](const std::vector<std::string>& ids, const std::string& title) {
                                       offered.push_back(ids);
                                       titles.push_back(title);
                                       return std::optional<std::string>("J1");
                                   });
    // The mainsail sails take the current identifier without a question;
    // the jib is asked for once, among the jib identifiers.
    EXPECT_EQ(titles, (std::vector<std::string>{"Select Smart-Batten sail ID for: Jib"}));
    EXPECT_EQ(offered, (std::vector<std::vector<std::string>>{{"J1"}}));
    const t_TWVSailDataList& l = s.f_TWVSailDataList;
    EXPECT_EQ(l.GetTWVSailData(0)->f_SailID, "M-HEAVY");
    EXPECT_FLOAT_EQ(Girth(*l.GetTWVSailData(0), 0), 4.4f);
    EXPECT_EQ(l.GetTWVSailData(1)->f_SailID, "M-HEAVY");
    EXPECT_FLOAT_EQ(Girth(*l.GetTWVSailData(1), 0), 3.8f);
    EXPECT_EQ(l.GetTWVSailData(2)->f_SailID, "J1");
    EXPECT_FLOAT_EQ(Girth(*l.GetTWVSailData(2), 0), 5.0f);
    // A sail that already has an identifier keeps it and is not asked for, and a sail from another
    // camera is left without one.
    EXPECT_EQ(l.GetTWVSailData(3)->f_SailID, "J-OLD");
    EXPECT_EQ(l.GetTWVSailData(4)->f_SailID, "");
}

TEST(SailIdAssignment, CancelledOrEmptyAnswerLeavesTheSail) {
    // A cancelled prompt and an empty answer are treated alike. The current identifier M1 is for
    // mains, so it never applies to these jibs.
    for (const std::optional<std::string>& answer :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        t_TWVSituation s;
        s.f_TWVSailDataList.ajouter(SmartBattenSail("Jib", {30}));
        s.f_TWVSailDataList.ajouter(SmartBattenSail("Jib", {30}));
        int asked = 0;
        tv::CompleteSmartBattenSailIDs(s, Library(), "M1", "Main",
                                       [&](const std::vector<std::string>&, const std::string&) {
                                           ++asked;
                                           return answer;
                                       });
        // Each sail is asked for, since no identifier was given to the first.
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(s.f_TWVSailDataList.GetTWVSailData(0)->f_SailID, "");
        EXPECT_FLOAT_EQ(Girth(*s.f_TWVSailDataList.GetTWVSailData(0), 0), 0.0f);
    }
}

// As the expectations show, the helper adds each sail as S1 in Main from pairs of luff-height
// fraction and length. The first sail's fractions 0.25 and 0.5 become percents 25 and 50, and the
// second sail, with no stripes, gives empty lists.
TEST(SailIdAssignment, LibraryListsFollowTheSailsLibrary) {
    t_SailConfigLibrary library;
    tv::test::FillLibrary(library, {{0.25f, 4.0f}, {0.5f, 3.5f}});
    tv::test::FillLibrary(library, {});
    const tv::SailLibraryLists lists = tv::SailLibraryListsFrom(library);
    EXPECT_EQ(lists.sailIDs, (std::vector<std::string>{"S1", "S1"}));
    EXPECT_EQ(lists.sailCats, (std::vector<std::string>{"Main", "Main"}));
    ASSERT_EQ(lists.stripeHeightsPercent.size(), 2u);
    EXPECT_EQ(lists.stripeHeightsPercent[0], (std::vector<float>{25.0f, 50.0f}));
    EXPECT_EQ(lists.stripeLengths[0], (std::vector<float>{4.0f, 3.5f}));
    EXPECT_TRUE(lists.stripeHeightsPercent[1].empty());
}
