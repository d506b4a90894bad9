/*
 * Tests for the navigation record t_NavDataClass and its name helpers. NavDataNameToDataOption
 * maps a quantity name to an option code, NavDataFieldNames lists the quantities a copy can
 * select, and GetNavdata and SetNavdata read and write value, unit and quality triples by name.
 * Names on the list go to the record's own fields. Any other name, including a published one such
 * as PCTime, goes into an extra map that ignores case and whose size GetExtraNavdataCount reports.
 * Clear resets the fields and empties the map, while CopyFrom copies only the listed fields whose
 * option is chosen and copies the extras and header fields every time.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "orders/nav_data.h"

namespace {

// Holds what one GetNavdata call leaves in its three outputs, together with its return value.
struct Triple {
    float value;
    std::string unit;
    float quality;
    bool found;
};

// Seeds every output with 99 and "stale" so a test can see whether GetNavdata overwrote it; the
// tests below show that a missing name also gets 0, "" and -1, so the outputs are reset on failure
// too.
Triple Read(const t_NavDataClass& nav, std::string_view name) {
    Triple t{99.0f, "stale", 99.0f, false};
    t.found = nav.GetNavdata(name, t.value, t.unit, t.quality);
    return t;
}

// The table shows that matching ignores case but not spacing: empty or whitespace-only names give
// DTO_NONE, while " Tws" with a leading space is not trimmed and falls to DTO_DATAS, the code an
// unknown name gets.
TEST(NavDataOptions, NamesMapToOptionsIgnoringCase) {
    const std::pair<const char*, t_DataOptions> cases[] = {
        {"tws", DTO_TWS},
        {"Twd", DTO_TWD},
        {"PCTIME", DTO_PCTIME},
        {"   ", DTO_NONE},
        {"", DTO_NONE},
        {"\t\r\n", DTO_NONE},
        {"Foo", DTO_DATAS},
        {"CourseOverGround", DTO_COG},
        {"targetbsppercentage", DTO_TGT_BSP_PERC},
        {"MastHeadTwist", DTO_MASTHEADTWIST},
        {" Tws", DTO_DATAS},
        {"StarboardWinchLoad", DTO_S_WINCHLOAD},
    };
    for (const auto& [name, option] : cases)
        EXPECT_EQ(NavDataNameToDataOption(name), option) << '"' << name << '"';
    // Pins the numbering of the enum: DTO_DATAS is 87, DTO_ADDITIONAL_DATAS is 92, and
    // kDataOptionCount is one past it, 93.
    EXPECT_EQ(static_cast<int>(DTO_ADDITIONAL_DATAS), 92);
    EXPECT_EQ(kDataOptionCount, 93);
    EXPECT_EQ(static_cast<int>(DTO_DATAS), 87);
}

TEST(NavDataRecord, PublishedNamesEnumerateInTheirOrder) {
    // Properties publishes each quantity as three names (the name, then Units, then Quality), so
    // 111 names are 37 triples: the 36 listed quantities below plus PCTime, which comes first.
    const std::vector<std::string> published = t_NavDataClass::Properties().Names();
    ASSERT_EQ(published.size(), 111u);
    const std::vector<std::string> head(published.begin(), published.begin() + 7);
    EXPECT_EQ(head, (std::vector<std::string>{"PCTime", "PCTimeUnits", "PCTimeQuality", "Aws", "AwsUnits",
                                              "AwsQuality", "Awa"}));
    EXPECT_EQ(published.back(), "TargetBSPPercentageQuality");

    // The selectable list is the published quantities without PCTime, in the same order, 36 names.
    const std::vector<std::string> expected = {"Aws",
                                               "Awa",
                                               "Tws",
                                               "Twd",
                                               "Twa",
                                               "CompasHeading",
                                               "BoatSpeed",
                                               "TargetBoatSpeed",
                                               "VMG",
                                               "Heel",
                                               "TrimTab",
                                               "Rudder",
                                               "JumperPos",
                                               "JumperPosPort",
                                               "ForestayLoad",
                                               "Traveler",
                                               "MastButtPos",
                                               "MastRake",
                                               "MastHeadTwist",
                                               "GPSLatitude",
                                               "GPSLongitude",
                                               "GPSTime",
                                               "SpeedOverGround",
                                               "CourseOverGround",
                                               "Cunningham",
                                               "Leeway",
                                               "PortRunner",
                                               "StarboardRunner",
                                               "PortJibCorPosition",
                                               "StarboardJibCorPosition",
                                               "PortWinchLoad",
                                               "StarboardWinchLoad",
                                               "MainLoad",
                                               "Course",
                                               "TargetTWA",
                                               "TargetBSPPercentage"};
    EXPECT_EQ(NavDataFieldNames(), expected);
    // Comparing addresses checks that NavDataFieldNames returns a reference to one shared list
    // rather than a new vector on each call.
    EXPECT_EQ(&NavDataFieldNames(), &NavDataFieldNames()) << "always the same list";
    // Every listed name has its option, so a set can select it.
    for (const std::string& name : NavDataFieldNames())
        EXPECT_NE(NavDataNameToDataOption(name), DTO_DATAS) << name;
}

TEST(NavDataRecord, ListedNamesReadTheirTriplesAndOthersTheExtras) {
    t_NavDataClass nav;
    // A fresh record reads a listed name as found, with value 0, an empty unit and quality -1, the
    // reset state.
    Triple t = Read(nav, "Tws");
    EXPECT_TRUE(t.found);
    EXPECT_EQ(t.value, 0.0f);
    EXPECT_EQ(t.unit, "");
    EXPECT_EQ(t.quality, -1.0f);
    // An unknown name returns false but still writes the reset triple over the stale outputs.
    t = Read(nav, "Nothing");
    EXPECT_FALSE(t.found);
    EXPECT_EQ(t.value, 0.0f);
    EXPECT_EQ(t.unit, "");
    EXPECT_EQ(t.quality, -1.0f);
    EXPECT_EQ(nav.GetExtraNavdataCount(), 0);

    // The mixed-case "twS" still lands in f_Tws and adds no extra entry.
    nav.SetNavdata("twS", 12.5f, "kn", 0.9f);
    EXPECT_EQ(nav.f_Tws.value, 12.5f);
    EXPECT_EQ(nav.f_Tws.units, "kn");
    EXPECT_EQ(nav.f_Tws.quality, 0.9f);
    EXPECT_EQ(nav.GetExtraNavdataCount(), 0);

    // An unlisted name creates an extra entry; reading it back as "FOO" finds it because extra
    // keys compare ignoring case.
    nav.SetNavdata("Foo", 1.5f, "kn", 0.8f);
    t = Read(nav, "FOO");
    EXPECT_TRUE(t.found);
    EXPECT_EQ(t.value, 1.5f);
    EXPECT_EQ(t.unit, "kn");
    EXPECT_EQ(t.quality, 0.8f);
    EXPECT_EQ(nav.GetExtraNavdataCount(), 1);
    // Writing "foo" overwrites the entry stored as "Foo" instead of adding a second one, and the
    // first spelling stays as the key, as the name list below shows.
    nav.SetNavdata("foo", 2.0f, "m/s", 0.5f);
    EXPECT_EQ(nav.GetExtraNavdataCount(), 1) << "the same key in any case";
    EXPECT_EQ(Read(nav, "Foo").value, 2.0f);
    EXPECT_EQ(Read(nav, "Foo").unit, "m/s");

    // FillExtraNavdataName appends the extra names to the given vector but skips any already
    // present; "FOO" counts as present for the key "Foo", so this check ignores case too.
    std::vector<std::string> names{"FOO"};
    nav.FillExtraNavdataName(names);
    EXPECT_EQ(names, std::vector<std::string>{"FOO"}) << "a name already held is not added again";
    names.clear();
    nav.FillExtraNavdataName(names);
    EXPECT_EQ(names, std::vector<std::string>{"Foo"});

    // PCTime is not listed: it is reached only through the extras.
    nav.f_PCTime.value = 7.0f;
    // SetNavdata leaves f_PCTime at 7: the value goes into a second extra entry, and GetNavdata
    // reads that entry back, 3, not the field.
    nav.SetNavdata("PCTime", 3.0f, "s", 1.0f);
    EXPECT_EQ(nav.f_PCTime.value, 7.0f);
    EXPECT_EQ(nav.GetExtraNavdataCount(), 2);
    EXPECT_EQ(Read(nav, "pctime").value, 3.0f);
}

// Extra names compare as SameTextIgnoringCase does, Latin-1 letters too:
// "\u00C9cart" and "\u00E9CART" are one entry, found in any case.
TEST(NavDataRecord, ExtraNamesFoldLatin1Letters) {
    // The two prefixes differ only in letter case, so both writes hit one entry and the later
    // value 5 is read under either spelling, while "ecart" is a different key and is not found.
    const std::string capitalE = "\xC3\x89", smallE = "\xC3\xA9";
    t_NavDataClass nav;
    nav.SetNavdata(capitalE + "cart", 4.0f, "m", 1.0f);
    nav.SetNavdata(smallE + "CART", 5.0f, "m", 1.0f);
    EXPECT_EQ(nav.GetExtraNavdataCount(), 1);
    EXPECT_EQ(Read(nav, smallE + "cart").value, 5.0f);
    EXPECT_EQ(Read(nav, capitalE + "CART").value, 5.0f);
    EXPECT_FALSE(Read(nav, "ecart").found);
}

// Clear also resets the header: both names become empty, f_BoatConfigId becomes -1 and f_PCTime
// gets the reset triple.
TEST(NavDataRecord, ClearResetsAndKeepsTheExtraMap) {
    t_NavDataClass nav;
    nav.SetNavdata("Heel", 20.0f, "deg", 1.0f);
    nav.SetNavdata("Extra", 1.0f, "", 0.0f);
    nav.f_BoatName = "Boat";
    nav.f_MastName = "Mast";
    nav.f_BoatConfigId = 4;
    nav.f_PCTime = {5.0f, "s", 1.0f};
    nav.Clear();
    EXPECT_EQ(nav.f_Heel.value, 0.0f);
    EXPECT_EQ(nav.f_Heel.units, "");
    EXPECT_EQ(nav.f_Heel.quality, -1.0f);
    EXPECT_EQ(nav.GetExtraNavdataCount(), 0);
    EXPECT_FALSE(Read(nav, "Extra").found);
    EXPECT_EQ(nav.f_BoatName, "");
    EXPECT_EQ(nav.f_MastName, "");
    EXPECT_EQ(nav.f_BoatConfigId, -1);
    EXPECT_EQ(nav.f_PCTime.value, 0.0f);
    EXPECT_EQ(nav.f_PCTime.units, "");
    EXPECT_EQ(nav.f_PCTime.quality, -1.0f);
    // After Clear the extra map still works: a new extra is stored and counted.
    nav.SetNavdata("Extra", 2.0f, "", 0.0f);
    EXPECT_EQ(nav.GetExtraNavdataCount(), 1);
}

TEST(NavDataRecord, CopySelectsListedQuantitiesByOptionAndAlwaysTakesExtrasAndHeader) {
    t_NavDataClass source;
    // Gives each listed quantity a distinct value 1, 2, 3 and so on in list order, so a copy into
    // the wrong field would show.
    int k = 1;
    for (const std::string& name : NavDataFieldNames())
        source.SetNavdata(name, static_cast<float>(k++), "u", 0.5f);
    source.SetNavdata("Extra1", 100.0f, "x", 0.1f);
    source.SetNavdata("Extra2", 200.0f, "y", 0.2f);
    source.f_BoatName = "Boat";
    source.f_MastName = "Mast";
    source.f_BoatConfigId = 3;
    source.f_PCTime = {42.0f, "s", 1.0f};

    t_NavDataClass some;
    // The target's own Extra1 is replaced by the source's value 100 and the count ends at 2, so
    // extras with the same key do not pile up.
    some.SetNavdata("Extra1", 1.0f, "", 0.0f);
    // Only DTO_TWS is chosen, so every other listed field keeps the reset value 0 with quality -1.
    some.CopyFrom(source, {DTO_TWS});
    for (const std::string& name : NavDataFieldNames()) {
        const Triple t = Read(some, name);
        if (name == "Tws") {
            EXPECT_EQ(t.value, source.f_Tws.value);
            EXPECT_EQ(t.unit, "u");
            EXPECT_EQ(t.quality, 0.5f);
        } else {
            EXPECT_EQ(t.value, 0.0f) << name;
            EXPECT_EQ(t.quality, -1.0f) << name;
        }
    }
    EXPECT_EQ(some.GetExtraNavdataCount(), 2);
    EXPECT_EQ(Read(some, "extra1").value, 100.0f);
    EXPECT_EQ(Read(some, "Extra2").unit, "y");
    EXPECT_EQ(some.f_BoatName, "Boat");
    EXPECT_EQ(some.f_MastName, "Mast");
    EXPECT_EQ(some.f_BoatConfigId, 3);
    EXPECT_EQ(some.f_PCTime.value, 42.0f);
    EXPECT_EQ(some.f_PCTime.units, "s");

    t_NavDataClass all;
    // DTO_ALL selects every listed quantity, so each value and unit matches the source.
    all.CopyFrom(source, {DTO_ALL});
    for (const std::string& name : NavDataFieldNames()) {
        const Triple a = Read(all, name), s = Read(source, name);
        EXPECT_EQ(a.value, s.value) << name;
        EXPECT_EQ(a.unit, "u") << name;
    }

    t_NavDataClass none;
    // An empty option set copies no listed field, but the two extras still come across.
    none.CopyFrom(source, {});
    EXPECT_EQ(none.f_Aws.value, 0.0f);
    EXPECT_EQ(none.GetExtraNavdataCount(), 2);

    // With DTO_ALL, copying a record onto itself must leave its values and extras as they were.
    source.CopyFrom(source, {DTO_ALL});  // onto itself: nothing changes
    EXPECT_EQ(source.f_Tws.value, Read(all, "Tws").value);
    EXPECT_EQ(source.GetExtraNavdataCount(), 2);
}

TEST(NavDataRecord, FillFieldByNameOnANullRecordDoesNothing) {
    // A null record is ignored without a crash; "AWA" in capitals still reaches f_Awa, and an
    // unlisted name becomes an extra.
    FillFieldNavData(nullptr, "Tws", "kn", 1.0f, 1.0f);
    t_NavDataClass nav;
    FillFieldNavData(&nav, "AWA", "deg", 30.0f, 0.7f);
    EXPECT_EQ(nav.f_Awa.value, 30.0f);
    FillFieldNavData(&nav, "Other", "deg", 30.0f, 0.7f);
    EXPECT_EQ(nav.GetExtraNavdataCount(), 1);
}

}  // namespace
