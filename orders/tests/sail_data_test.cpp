/*
 * Tests for the sail record t_SailClass and its profiles t_SailProfileClass: construction, reading
 * and writing value, unit and quality triples through underscore-separated paths, clearing,
 * copying, resizing and the published name lists. SplitFieldPath splits a path such as
 * "Profile_1_Camber" into a head and a rest; the head picks a profile by index, the roach or twist
 * profile, or a triple on the sail itself. GetSailField and FillFieldSail take the record by
 * pointer and refuse a null one. SetNumProfiles reports errors through the logger, which a
 * recording appender captures here.
 */
#include <gtest/gtest.h>

#include "foundation/logger.h"
#include "orders/sail_data.h"

namespace {

// Keeps only Error-level messages, as "sender: text"; GetMinLevel returns Debug so no level is
// filtered out before Append.
class RecordingAppender : public IAppender {
public:
    tv::LogLevel GetMinLevel() const override { return tv::LogLevel::Debug; }
    void Append(tv::LogLevel level, const std::string& sender, const std::string& text) override {
        if (level == tv::LogLevel::Error) errors.push_back(sender + ": " + text);
    }
    std::vector<std::string> errors;
};

// The outputs start at 99 and "stale" so each case shows that GetSailField overwrote them, even on
// failure.
struct Read {
    float value = 99.0f, quality = 99.0f;
    std::string unit = "stale";
    bool found = false;
};

Read ReadSail(const t_SailClass& sail, std::string_view path) {
    Read r;
    r.found = GetSailField(&sail, path, r.value, r.quality, r.unit);
    return r;
}

TEST(SailRecord, CreationMakesProfilesRoachAndTwist) {
    // The first argument is the profile count; the roach and twist profiles exist alongside them
    // with their own profile types.
    t_SailClass sail(3, stMAIN);
    EXPECT_EQ(sail.NumProfiles(), 3);
    EXPECT_EQ(sail.f_SailType, stMAIN);
    std::vector<const t_SailProfileClass*> all{&sail.Roach(), &sail.Twist()};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sail.Profile(i).f_profileType, PROFILE_TYPE);
        all.push_back(&sail.Profile(i));
    }
    EXPECT_EQ(sail.Twist().f_profileType, LUFF_TWIST_TYPE);
    EXPECT_EQ(sail.Roach().f_profileType, LUFF_ROACH_TYPE);
    for (const t_SailProfileClass* p : all) {
        // Every new profile has height -999 and quality -1 on each shape triple, so ProfileQuality
        // is -1 as well.
        EXPECT_EQ(p->f_Height.value, -999.0f);
        for (const auto* t : {&p->f_Chord, &p->f_Camber50, &p->f_Camber, &p->f_Draft, &p->f_Front, &p->f_Back,
                              &p->f_Entry, &p->f_Exit, &p->f_Twist})
            EXPECT_EQ(t->quality, -1.0f);
        EXPECT_EQ(p->ProfileQuality(), -1.0f);
    }
    // An index equal to the count is out of range and throws EListError.
    EXPECT_THROW(sail.Profile(3), EListError);
    EXPECT_TRUE(sail.Curve2D().empty());
}

TEST(SailRecord, PathsReachProfilesRoachTwistAndTheSail) {
    t_SailClass sail(3, stGENOA);
    sail.Profile(1).f_Camber = {12.0f, "%", 0.9f};
    sail.Roach().f_Draft = {40.0f, "%", 0.8f};
    sail.Twist().f_Twist = {5.0f, "deg", 0.7f};
    sail.f_VertTwist = {3.0f, "deg", 0.6f};

    struct Case {
        const char* path;
        bool found;
        float value;
        const char* unit;
        float quality;
    };
    // Profile indices are zero-based: with 3 profiles the indices 7 and -1 are refused, as is an
    // index that is not a number, and every failed lookup leaves 0, "" and -1 in the outputs.
    const Case cases[] = {
        {"Profile_1_Camber", true, 12.0f, "%", 0.9f},
        {"profile_1_camber", true, 12.0f, "%", 0.9f},
        {"Profile_7_Camber", false, 0.0f, "", -1.0f},
        {"Profile_-1_Camber", false, 0.0f, "", -1.0f},
        {"Profile_x_Camber", false, 0.0f, "", -1.0f},
        {"Profile_1_Nothing", false, 0.0f, "", -1.0f},
        {"Profile_1_Height", true, -999.0f, "", -1.0f},  // Height has no quality
        {"Roach_Draft", true, 40.0f, "%", 0.8f},
        {"Twist_Twist", true, 5.0f, "deg", 0.7f},
        {"Twist", true, 5.0f, "deg", 0.7f},  // without "_" the whole path names the triple
        {"Roach", false, 0.0f, "", -1.0f},
        {"Profile", false, 0.0f, "", -1.0f},
        {"VertTwist", true, 3.0f, "deg", 0.6f},
        {"VertTwistUnits", false, 0.0f, "", -1.0f},
        {"HeightTotal", false, 0.0f, "", -1.0f},  // not published
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Read r = ReadSail(sail, c.path);
        EXPECT_EQ(r.found, c.found);
        EXPECT_EQ(r.value, c.value);
        EXPECT_EQ(r.unit, c.unit);
        EXPECT_EQ(r.quality, c.quality);
    }

    // FillFieldSail writes the value, unit and quality; index 3 with 3 profiles is refused.
    EXPECT_TRUE(FillFieldSail(&sail, "Profile_2_Draft", "%", 45.0f, 0.5f));
    EXPECT_EQ(sail.Profile(2).f_Draft.value, 45.0f);
    EXPECT_EQ(sail.Profile(2).f_Draft.quality, 0.5f);
    EXPECT_FALSE(FillFieldSail(&sail, "Profile_3_Draft", "%", 45.0f, 0.5f));
    EXPECT_TRUE(FillFieldSail(&sail, "Roach_Chord", "m", 2.0f, 1.0f));
    EXPECT_EQ(sail.Roach().f_Chord.units, "m");
    EXPECT_TRUE(FillFieldSail(&sail, "NoSuchValue", "m", 2.0f, 1.0f))
        << "a path to no property changes nothing";
    EXPECT_FALSE(FillFieldSail(&sail, "VertTwistUnits", "m", 2.0f, 1.0f)) << "a real into a text fails";
    EXPECT_FALSE(FillFieldSail(nullptr, "VertTwist", "m", 2.0f, 1.0f));
    Read none;
    EXPECT_FALSE(GetSailField(nullptr, "VertTwist", none.value, none.quality, none.unit));
    EXPECT_EQ(none.quality, -1.0f);
}

// SplitFieldPath cuts at the first "_", putting the part before it in head and the part after it
// in rest; without "_" both get the whole path, and a leading "_" gives an empty head.
TEST(SailRecord, SplitFieldPath) {
    std::string rest, head;
    SplitFieldPath("Profile_1_Camber", rest, head);
    EXPECT_EQ(head, "Profile");
    EXPECT_EQ(rest, "1_Camber");
    SplitFieldPath("Twist", rest, head);
    EXPECT_EQ(head, "Twist");
    EXPECT_EQ(rest, "Twist");
    SplitFieldPath("_x", rest, head);
    EXPECT_EQ(head, "");
    EXPECT_EQ(rest, "x");
}

// Clear empties f_SailName but keeps f_BoatName; sail-level triples lose only their value, profile
// shape triples return to unit "" and quality -1, f_LengthDev keeps its value, and f_Height goes
// back to -999 with no unit.
TEST(SailRecord, ClearKeepsUnitsQualitiesAndTheProfileLengths) {
    t_SailClass sail(1, stMAIN);
    sail.f_SailName = "Main";
    sail.f_BoatName = "Boat";
    sail.f_HeadTwist = {4.0f, "deg", 0.3f};
    sail.Profile(0).f_LengthDev = {2.5f, "m", 0.4f};
    sail.Profile(0).f_Camber = {10.0f, "%", 0.9f};
    sail.Profile(0).f_Height = {3.0f, "m", 0.0f};
    sail.Clear();
    EXPECT_EQ(sail.f_SailName, "");
    EXPECT_EQ(sail.f_BoatName, "Boat");
    EXPECT_EQ(sail.f_HeadTwist.value, 0.0f);
    EXPECT_EQ(sail.f_HeadTwist.units, "deg");
    EXPECT_EQ(sail.f_HeadTwist.quality, 0.3f);
    EXPECT_EQ(sail.Profile(0).f_LengthDev.value, 2.5f);
    EXPECT_EQ(sail.Profile(0).f_Camber.units, "");
    EXPECT_EQ(sail.Profile(0).f_Camber.quality, -1.0f);
    EXPECT_EQ(sail.Profile(0).f_Height.value, -999.0f);
    EXPECT_EQ(sail.Profile(0).f_Height.units, "");
}

// ProfileQuality is the minimum over the nine shape triples, so one still at -1 keeps it at -1;
// once all are set the lowest, 0.2, wins, and f_LengthDev's 0 is ignored.
TEST(SailProfile, QualityIsTheLowestOfTheShapeQualities) {
    t_SailProfileClass profile;
    profile.f_Draft.quality = 0.5f;
    EXPECT_EQ(profile.ProfileQuality(), -1.0f);
    for (auto* t : {&profile.f_Chord, &profile.f_Camber50, &profile.f_Camber, &profile.f_Draft,
                    &profile.f_Front, &profile.f_Back, &profile.f_Entry, &profile.f_Exit, &profile.f_Twist})
        t->quality = 0.9f;
    profile.f_Exit.quality = 0.2f;
    profile.f_LengthDev.quality = 0.0f;  // not a shape quality
    EXPECT_EQ(profile.ProfileQuality(), 0.2f);

    t_SailProfileClass copy(LUFF_ROACH_TYPE);
    copy.f_LengthCorde.value = 8.0f;
    profile.f_Camber = {11.0f, "%", 0.9f};
    profile.f_Height = {2.0f, "m", 0.0f};
    // A profile copy takes values and units, including the height, but leaves the target's
    // f_LengthCorde of 8 and its own profile type.
    copy.CopyFrom(profile);
    EXPECT_EQ(copy.f_Camber.value, 11.0f);
    EXPECT_EQ(copy.f_Camber.units, "%");
    EXPECT_EQ(copy.f_Camber.quality, -1.0f) << "qualities are not copied";
    EXPECT_EQ(copy.f_Height.value, 2.0f);
    EXPECT_EQ(copy.f_LengthCorde.value, 8.0f);
    EXPECT_EQ(copy.f_profileType, LUFF_ROACH_TYPE);
}

TEST(SailRecord, CopyRebuildsProfilesWhenCountsDiffer) {
    t_SailClass source(4, stGENOA);
    source.f_BoatName = "Boat";
    source.f_BoatConfigId = 2;
    source.f_SailName = "J1";
    source.f_usable = true;
    source.f_HeightTotal = {20.0f, "m", 1.0f};
    source.f_SheetingAngle = {8.0f, "deg", 0.5f};
    source.SetCurve2D({"a", "b"});
    source.Profile(3).f_Entry = {30.0f, "deg", 0.6f};
    source.Profile(3).f_LengthDev = {7.0f, "m", 0.4f};
    source.Profile(3).f_id = 33;
    source.Twist().f_Twist = {6.0f, "deg", 0.3f};
    source.Twist().f_Camber = {1.0f, "%", 0.2f};
    source.Roach().f_Front = {9.0f, "%", 0.1f};

    t_SailClass copy(2, stMAIN);
    // The counts differ (2 against 4), so the copy rebuilds four profiles and also takes the
    // source's sail type.
    copy.CopyFrom(source);
    EXPECT_EQ(copy.NumProfiles(), 4);
    EXPECT_EQ(copy.f_SailType, stGENOA);
    EXPECT_EQ(copy.f_BoatName, "Boat");
    EXPECT_EQ(copy.f_BoatConfigId, 2);
    EXPECT_EQ(copy.f_SailName, "J1");
    EXPECT_TRUE(copy.f_usable);
    EXPECT_EQ(copy.Curve2D(), source.Curve2D());
    EXPECT_EQ(copy.f_HeightTotal.value, 0.0f) << "the total height is not copied";
    EXPECT_EQ(copy.f_SheetingAngle.value, 8.0f);
    // Unlike a single profile's CopyFrom, the sail copy carries qualities across, both on the sail
    // and in each profile.
    EXPECT_EQ(copy.f_SheetingAngle.quality, 0.5f);
    EXPECT_EQ(copy.Profile(3).f_Entry.value, 30.0f);
    EXPECT_EQ(copy.Profile(3).f_Entry.quality, 0.6f);
    EXPECT_EQ(copy.Profile(3).f_LengthDev.value, 7.0f);
    EXPECT_EQ(copy.Profile(3).f_id, 0) << "ids are not copied";
    EXPECT_EQ(copy.Profile(3).f_profileType, PROFILE_TYPE);
    EXPECT_EQ(copy.Twist().f_Twist.value, 6.0f);
    EXPECT_EQ(copy.Twist().f_Camber.quality, 0.2f);
    EXPECT_EQ(copy.Roach().f_Front.value, 9.0f);

    // Same count: the sail type stays.
    t_SailClass same(4, stSPI);
    same.CopyFrom(source);
    EXPECT_EQ(same.f_SailType, stSPI);
    EXPECT_EQ(same.Profile(3).f_Entry.value, 30.0f);
}

TEST(SailRecord, NegativeProfileCountsAreRefusedAndLogged) {
    // Attaches the appender to the shared logger for this test; it is removed at the end.
    auto appender = std::make_shared<RecordingAppender>();
    tv::LoggerReference logger;
    logger->AddAppender(appender);

    t_SailClass sail(3, stMAIN);
    sail.Profile(2).f_Camber.value = 5.0f;
    // A negative count is refused: the profiles and their values stay, and one error naming
    // "NumProfiles=-1" is logged.
    sail.SetNumProfiles(-1);
    EXPECT_EQ(sail.NumProfiles(), 3);
    EXPECT_EQ(sail.Profile(2).f_Camber.value, 5.0f);
    ASSERT_EQ(appender->errors.size(), 1u);
    EXPECT_NE(appender->errors[0].find("NumProfiles=-1"), std::string::npos) << appender->errors[0];

    sail.SetNumProfiles(1);
    EXPECT_EQ(sail.NumProfiles(), 1);
    // Shrinking and then growing adds a fresh profile with the defaults, height -999 and
    // PROFILE_TYPE.
    sail.SetNumProfiles(2);
    EXPECT_EQ(sail.NumProfiles(), 2);
    EXPECT_EQ(sail.Profile(1).f_Height.value, -999.0f);
    EXPECT_EQ(sail.Profile(1).f_profileType, PROFILE_TYPE);
    // Given a negative count, the constructor ends with no profiles.
    EXPECT_EQ(t_SailClass(-2, stMAIN).NumProfiles(), 0);
    logger->RemoveAppender(appender);
}

TEST(SailRecord, NameLists) {
    // SailFieldNames lists the sail's own triples and then the three path heads;
    // SailProfileFieldNames lists the profile triples in property order.
    EXPECT_EQ(SailFieldNames(),
              (std::vector<std::string>{"VertCamber", "VertTwist", "SheetingAngle", "HeadTwist", "HeadLength",
                                        "ForestaySagEvaluation", "Profile", "Roach", "Twist"}));
    EXPECT_EQ(SailProfileFieldNames(),
              (std::vector<std::string>{"Height", "Chord", "Camber50", "Camber", "Draft", "Front", "Back",
                                        "Entry", "Exit", "Twist", "LengthDev", "LengthCorde"}));
    EXPECT_EQ(t_SailClass::Properties().Count(), 18u);
    EXPECT_EQ(t_SailProfileClass::Properties().Count(), 35u);
}

}  // namespace
