#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/vector_geometry.h"
#include "picking/boat_settings.h"
#include "picking/measurement_tool_list.h"
#include "picking/sags.h"
#include "picking/tests/stripe_3d_scene.h"

namespace {

// A profile picked with three points whose rebuilt stripe runs from its luff
// point 3 m aft.
t_outilMesure& AddProfile(t_outilMesureList& list, float height, const t_vect3& luff,
                          const std::string& name = "") {
    auto p = std::make_unique<t_outilMesure>();
    p->f_typeOutil = t_outilMesure::type_profil;
    p->f_hauteur = height;
    p->f_NomOutil = name;
    for (const float x : {100.0f, 300.0f, 500.0f}) p->f_poly.Ajouter({x, 100.0f * luff[1]});
    p->f_Profile3D.ajouter(luff);
    p->f_Profile3D.ajouter({luff[0] - 3.0f, luff[1], luff[2]});
    return list.ajouter(std::move(p));
}

// A luff from (0, 1, 0) to (0, 16, 0) bowed athwartships on a circular arc
// whose sagitta is `sag` of the chord.
t_vect3 ArcPoint(double y, double sag) {
    const double c = 15.0, s = sag * c, R = (c * c / 4 + s * s) / (2 * s);
    return {0.0f, float(y), float(std::sqrt(R * R - (y - 8.5) * (y - 8.5)) - (R - s))};
}

struct SagScene {
    t_TWPicking3DSettings settings;
    t_outilMesureList profiles;

    // Head measured without head margin: it is the head anchor too.
    explicit SagScene(double sag) {
        settings.f_SailTackAncPosFinal = {0, 1, 0};
        settings.f_SailHeadAncPosFinal = {0, 16, 0};
        settings.f_SailHeadPtPosFinal = {0, 16, 0};
        settings.f_SailHeadAncDefined = true;
        AddProfile(profiles, 0.5f, ArcPoint(8.5, sag));
        AddProfile(profiles, 0.2f, ArcPoint(4.0, sag));
        AddProfile(profiles, 1.0f, {0, 16, 0}, "Head");
    }
};

TEST(Sags, LateralLuffSagOfAnArc) {
    for (const bool starboard : {false, true}) {
        SCOPED_TRACE(starboard);
        SagScene scene(0.015);
        t_SagMeasurements sags;
        ComputeSagMeasurements(scene.profiles, &scene.settings, nullptr, "Main", "S1", false, starboard,
                               sags);
        ASSERT_TRUE(sags.f_AssociatedProfilMeasurements_ok);
        const float sign = starboard ? -1.0f : 1.0f;
        EXPECT_NEAR(sags.f_AssociatedProfilMeasurements_LuffSagLat_Camber, sign * 0.015, 0.001);
        // Four points of the arc under a spline with free ends: the draft moves a little.
        EXPECT_NEAR(sags.f_AssociatedProfilMeasurements_LuffSagLat_Draft, 0.5, 0.1);
        EXPECT_NEAR(sags.f_AssociatedProfilMeasurements_LuffSagLong_Camber, 0.0, 1e-4);
        // Without head margin the forestay runs through the same points.
        EXPECT_NEAR(sags.f_AssociatedProfilMeasurements_ForestaySagLat_Camber, sign * 0.015, 0.001);
        // Forestay points: tack anchor, two luff points, head anchor.
        EXPECT_EQ(sags.f_AssociatedProfilMeasurements_ForestayPolyPts.Count(), 4);
        EXPECT_EQ(sags.f_AssociatedProfilMeasurements_LuffPoly.Count(), 51);
        EXPECT_EQ(sags.f_AssociatedProfilMeasurements_ForestayPoly.Count(), 51);
        // Leech ends of the stripes, from the lowest up.
        ASSERT_EQ(sags.f_AssociatedProfilMeasurements_LeechPolyPts.Count(), 3);
        EXPECT_FLOAT_EQ(sags.f_AssociatedProfilMeasurements_LeechPolyPts.premier()[1], 4.0f);
        EXPECT_FLOAT_EQ(sags.f_AssociatedProfilMeasurements_LeechPolyPts.dernier()[1], 16.0f);
    }
}

// Too few profiles, none at the head, or 3D off: not computed, the previous
// values stay but are not ok and the polylines are emptied.
TEST(Sags, NotComputedWithoutEnoughProfiles) {
    SagScene reference(0.015);
    t_SagMeasurements previous;
    ComputeSagMeasurements(reference.profiles, &reference.settings, nullptr, "", "", false, false, previous);
    const float lateral = previous.f_AssociatedProfilMeasurements_LuffSagLat_Camber;

    const struct {
        const char* name;
        void (*spoil)(SagScene&);
        bool settings;
    } cases[] = {
        {"two profiles", [](SagScene& s) { s.profiles.supprimer(0); }, true},
        {"none at the head", [](SagScene& s) { s.profiles[2]->f_hauteur = 0.9f; }, true},
        {"3D off", [](SagScene&) {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SagScene scene(0.015);
        c.spoil(scene);
        t_SagMeasurements sags;
        ComputeSagMeasurements(reference.profiles, &reference.settings, nullptr, "", "", false, false, sags);
        ComputeSagMeasurements(scene.profiles, c.settings ? &scene.settings : nullptr, nullptr, "", "", false,
                               false, sags);
        EXPECT_FALSE(sags.f_AssociatedProfilMeasurements_ok);
        EXPECT_FLOAT_EQ(sags.f_AssociatedProfilMeasurements_LuffSagLat_Camber, lateral);
        EXPECT_EQ(sags.f_AssociatedProfilMeasurements_LuffPoly.Count(), 0);
        EXPECT_EQ(sags.f_AssociatedProfilMeasurements_ForestayPolyPts.Count(), 0);
    }
}

// A "HeadAnc" profile above a "Head" profile: both anchors measured; the
// forestay points end with the head point and the head anchor; the head
// point's offset from the forestay chord and the head anchor's offsets from
// its boat-file positions are measured, lateral ones flipped on starboard.
TEST(Sags, HeadPointAndHeadAnchorOffsets) {
    t_SailConfigLibrary lib;
    tv::test::FillLibrary(lib, {{0.5f, 3.0f}}, 0.0f, 0.4f);
    for (const bool starboard : {false, true}) {
        SCOPED_TRACE(starboard);
        t_TWPicking3DSettings s;
        s.f_SailTackAncPosFinal = {0, 1, 0};
        s.f_SailHeadAncPosIni_StraightMast = {0, 16.5f, 0};
        s.f_SailHeadAncPosIni_RotatedMast = {0.02f, 16.5f, 0.01f};
        s.f_SailHeadAncPosFinal = {0.05f, 16.4f, 0.03f};
        s.f_SailHeadPtPosFinal = {0, 16, 0.1f};
        s.f_SailHeadAncDefined = true;
        s.f_SailHeadPtDefined = true;
        t_outilMesureList profiles;
        AddProfile(profiles, 1.03f, s.f_SailHeadAncPosFinal, "HeadAnc");
        AddProfile(profiles, 0.2f, {0, 4, 0.006f});
        AddProfile(profiles, 1.0f, s.f_SailHeadPtPosFinal, "Head");
        AddProfile(profiles, 0.5f, {0, 8.5f, 0.015f});
        t_SagMeasurements sags;
        ComputeSagMeasurements(profiles, &s, &lib, "Main", "s1", false, starboard, sags);
        ASSERT_TRUE(sags.f_AssociatedProfilMeasurements_ok);

        const t_polygone_3d& fp = sags.f_AssociatedProfilMeasurements_ForestayPolyPts;
        ASSERT_EQ(fp.Count(), 5);
        EXPECT_EQ(fp[3], s.f_SailHeadPtPosFinal);
        EXPECT_EQ(fp[4], s.f_SailHeadAncPosFinal);
        // The forestay curve ends at the head anchor (head margin above 1e-4).
        EXPECT_EQ(sags.f_AssociatedProfilMeasurements_ForestayPoly.Count(), 52);
        EXPECT_EQ(sags.f_AssociatedProfilMeasurements_ForestayPoly.dernier(), s.f_SailHeadAncPosFinal);
        // The leech points leave out the head anchor's stripe.
        EXPECT_EQ(sags.f_AssociatedProfilMeasurements_LeechPolyPts.Count(), 3);

        const float sign = starboard ? -1.0f : 1.0f;
        const float chord = distance_3d(s.f_SailTackAncPosFinal, s.f_SailHeadAncPosFinal);
        // The chord passes z = 0.03 x 15 / 15.4 at the head point's height.
        EXPECT_NEAR(sags.f_AssociatedProfilMeasurements_HeadPtSagLat_Abs, sign * (0.1 - 0.03 * 15 / 15.4),
                    0.002);
        EXPECT_NEAR(sags.f_AssociatedProfilMeasurements_HeadPtSagLat_Rel,
                    sags.f_AssociatedProfilMeasurements_HeadPtSagLat_Abs / chord, 1e-5);
        EXPECT_NEAR(sags.f_AssociatedProfilMeasurements_HeadAncSagLong_Abs_refStraightMast, 0.05, 1e-6);
        EXPECT_NEAR(sags.f_AssociatedProfilMeasurements_HeadAncSagLat_Abs_refStraightMast, sign * 0.03, 1e-6);
        EXPECT_NEAR(sags.f_AssociatedProfilMeasurements_HeadAncSagLong_Abs_refRotatedMast, 0.03, 1e-6);
        EXPECT_NEAR(sags.f_AssociatedProfilMeasurements_HeadAncSagLat_Abs_refRotatedMast, sign * 0.02, 1e-6);
    }
}

// The sags say which stripes they rest on. A stripe that should have counted
// but has no 3D stripe (its rays missed its plane) is left out of the curves
// and the sags, still computed, are not ok, naming it.
TEST(Sags, StripesUsedAndStripesMissing) {
    {
        SagScene scene(0.015);
        t_SagMeasurements sags;
        ComputeSagMeasurements(scene.profiles, &scene.settings, nullptr, "", "", false, false, sags);
        EXPECT_TRUE(sags.f_AssociatedProfilMeasurements_ok);
        // From the lowest up; the head profile stands for the head anchor.
        EXPECT_EQ(sags.usedProfiles, (std::vector<std::int32_t>{1, 0}));
        EXPECT_EQ(sags.notOkReason, "");
    }
    {
        SagScene scene(0.015);
        scene.profiles[0]->f_NomOutil = "50";
        scene.profiles[0]->f_Profile3D.vider();
        t_SagMeasurements sags;
        ComputeSagMeasurements(scene.profiles, &scene.settings, nullptr, "", "", false, false, sags);
        EXPECT_FALSE(sags.f_AssociatedProfilMeasurements_ok);
        EXPECT_EQ(sags.usedProfiles, (std::vector<std::int32_t>{1}));
        EXPECT_EQ(sags.notOkReason, "Sags not valid: no 3D stripe for \"50\" (height 50 %).");
        EXPECT_EQ(sags.f_AssociatedProfilMeasurements_ForestayPolyPts.Count(), 3);
        EXPECT_EQ(sags.f_AssociatedProfilMeasurements_LuffPoly.Count(), 51);
        // The next complete update is ok again.
        SagScene whole(0.015);
        ComputeSagMeasurements(whole.profiles, &whole.settings, nullptr, "", "", false, false, sags);
        EXPECT_TRUE(sags.f_AssociatedProfilMeasurements_ok);
        EXPECT_EQ(sags.notOkReason, "");
    }
    {
        // A head point profile under the head anchor's, without its stripe:
        // the head point sags cannot be measured.
        t_TWPicking3DSettings s;
        s.f_SailTackAncPosFinal = {0, 1, 0};
        s.f_SailHeadAncPosFinal = {0, 16.4f, 0};
        s.f_SailHeadPtPosFinal = {0, 16, 0.1f};
        s.f_SailHeadAncDefined = true;
        s.f_SailHeadPtDefined = true;
        t_outilMesureList profiles;
        AddProfile(profiles, 1.03f, s.f_SailHeadAncPosFinal, "HeadAnc");
        AddProfile(profiles, 0.2f, {0, 4, 0.006f});
        AddProfile(profiles, 1.0f, s.f_SailHeadPtPosFinal, "Head");
        AddProfile(profiles, 0.5f, {0, 8.5f, 0.015f});
        profiles[2]->f_Profile3D.vider();
        t_SagMeasurements sags;
        ComputeSagMeasurements(profiles, &s, nullptr, "", "", false, false, sags);
        EXPECT_FALSE(sags.f_AssociatedProfilMeasurements_ok);
        EXPECT_EQ(sags.usedProfiles, (std::vector<std::int32_t>{1, 3}));
        EXPECT_EQ(sags.notOkReason, "Sags not valid: no 3D stripe for \"Head\" (height 100 %).");
    }
}

// The sample's sail: stripes at 20, 40, 60 and 80 % bowed on an arc, and
// the head measured without head margin (it is the head anchor too).
struct SampleLayout {
    t_TWPicking3DSettings settings;
    t_outilMesureList profiles;

    // Every stripe but the one named `without`.
    explicit SampleLayout(const std::string& without = "") {
        settings.f_SailTackAncPosFinal = {0, 1, 0};
        settings.f_SailHeadAncPosFinal = {0, 16, 0};
        settings.f_SailHeadPtPosFinal = {0, 16, 0};
        settings.f_SailHeadAncDefined = true;
        for (const auto& [name, height] :
             {std::pair{"20", 0.2f}, {"40", 0.4f}, {"60", 0.6f}, {"80", 0.8f}, {"Head", 1.0f}}) {
            if (name == without) continue;
            const t_vect3 luff = height < 1.0f ? ArcPoint(1.0 + 15.0 * height, 0.02) : t_vect3{0, 16, 0};
            AddProfile(profiles, height, luff, name);
        }
    }
    t_outilMesure& Named(const std::string& name) {
        for (std::int32_t i = 0; i < profiles.Count(); ++i)
            if (profiles[i]->f_NomOutil == name) return *profiles[i];
        throw std::out_of_range(name);
    }
    t_SagMeasurements Sags() {
        t_SagMeasurements sags;
        ComputeSagMeasurements(profiles, &settings, nullptr, "Main", "S1", false, false, sags);
        return sags;
    }
};

// A profile as "New profile" then Escape leaves it: no points, no 3D stripe.
void WithoutPoints(t_outilMesure& p) {
    p.f_poly.vider();
    p.f_Profile3D.vider();
}

// Every value and point of two sag results, bit for bit.
void ExpectSameSags(const t_SagMeasurements& a, const t_SagMeasurements& b) {
    for (float t_SagMeasurements::*value : {
             &t_SagMeasurements::f_AssociatedProfilMeasurements_LuffSagLong_Camber,
             &t_SagMeasurements::f_AssociatedProfilMeasurements_LuffSagLong_Draft,
             &t_SagMeasurements::f_AssociatedProfilMeasurements_LuffSagLat_Camber,
             &t_SagMeasurements::f_AssociatedProfilMeasurements_LuffSagLat_Draft,
             &t_SagMeasurements::f_AssociatedProfilMeasurements_ForestaySagLong_Camber,
             &t_SagMeasurements::f_AssociatedProfilMeasurements_ForestaySagLong_Draft,
             &t_SagMeasurements::f_AssociatedProfilMeasurements_ForestaySagLat_Camber,
             &t_SagMeasurements::f_AssociatedProfilMeasurements_ForestaySagLat_Draft,
             &t_SagMeasurements::f_AssociatedProfilMeasurements_HeadPtSagLong_Rel,
             &t_SagMeasurements::f_AssociatedProfilMeasurements_HeadPtSagLong_Abs,
             &t_SagMeasurements::f_AssociatedProfilMeasurements_HeadPtSagLat_Rel,
             &t_SagMeasurements::f_AssociatedProfilMeasurements_HeadPtSagLat_Abs,
             &t_SagMeasurements::f_AssociatedProfilMeasurements_HeadAncSagLong_Abs_refStraightMast,
             &t_SagMeasurements::f_AssociatedProfilMeasurements_HeadAncSagLat_Abs_refStraightMast,
             &t_SagMeasurements::f_AssociatedProfilMeasurements_HeadAncSagLong_Abs_refRotatedMast,
             &t_SagMeasurements::f_AssociatedProfilMeasurements_HeadAncSagLat_Abs_refRotatedMast,
         })
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a.*value), std::bit_cast<std::uint32_t>(b.*value));
    for (t_polygone_3d t_SagMeasurements::*poly : {
             &t_SagMeasurements::f_AssociatedProfilMeasurements_LuffPoly,
             &t_SagMeasurements::f_AssociatedProfilMeasurements_ForestayPoly,
             &t_SagMeasurements::f_AssociatedProfilMeasurements_ForestayPolyPts,
             &t_SagMeasurements::f_AssociatedProfilMeasurements_LeechPolyPts,
         }) {
        const t_polygone_3d &p = a.*poly, &q = b.*poly;
        ASSERT_EQ(p.Count(), q.Count());
        for (std::int32_t i = 0; i < p.Count(); ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(std::bit_cast<std::uint32_t>(p[i][k]), std::bit_cast<std::uint32_t>(q[i][k]))
                    << i << ", " << k;
    }
}

// Profiles that are not stripes (a negative height, as a new profile and
// one marked "Not a stripe" have) or that have no control points are
// skipped: wherever their height puts them, the sags are bit for bit those
// of the stripes without them. A stripe that counts but has no 3D stripe
// makes them not valid, naming it; one whose tilt was not solved is named
// beside valid sags.
TEST(Sags, ProfilesThatAreNotStripesAreSkipped) {
    const struct {
        const char* name;
        void (*change)(SampleLayout&);
        const char* without;  // the stripe the same sags are computed without
        bool valid;
        const char* reason;
        std::vector<std::string> previousTilt;
    } cases[] = {
        {"the sample's stripes", [](SampleLayout&) {}, "", true, "", {}},
        {"a new profile without points",
         [](SampleLayout& s) {
             WithoutPoints(AddProfile(s.profiles, -0.5f, {0, -6.5f, 0}));
         },
         "",
         true,
         "",
         {}},
        {"a new profile with points, its tilt not solved",
         [](SampleLayout& s) {
             t_outilMesure& p = AddProfile(s.profiles, -0.5f, {0, -6.5f, 0});
             p.f_autoCalcTilt = true;
             p.f_autoCalcTiltError = true;
         },
         "",
         true,
         "",
         {}},
        {"stripe 60 marked not a stripe",
         [](SampleLayout& s) { s.Named("60").f_hauteur = -0.5f; },
         "60",
         true,
         "",
         {}},
        {"a profile with a height and no points",
         [](SampleLayout& s) {
             WithoutPoints(AddProfile(s.profiles, 0.5f, {0, 8.5f, 0}));
         },
         "",
         true,
         "",
         {}},
        {"a profile at the head without points",
         [](SampleLayout& s) {
             WithoutPoints(AddProfile(s.profiles, 1.0f, {0, 16, 0}));
         },
         "",
         true,
         "",
         {}},
        {"stripe 40 at its previous tilt",
         [](SampleLayout& s) {
             s.Named("40").f_autoCalcTilt = true;
             s.Named("40").f_autoCalcTiltError = true;
         },
         "",
         true,
         "",
         {"Stripe \"40\" (height 40 %) is measured at its previous tilt: its tilt was not solved."}},
        {"stripe 60 not rebuilt in 3D",
         [](SampleLayout& s) { s.Named("60").f_Profile3D.vider(); },
         "",
         false,
         "Sags not valid: no 3D stripe for \"60\" (height 60 %).",
         {}},
        // A stripe picked by hand has no name: it is named by its height, as
        // the measurements list names it.
        {"stripe 40 picked without a name, at its previous tilt",
         [](SampleLayout& s) {
             t_outilMesure& p = s.Named("40");
             p.f_NomOutil.clear();
             p.f_autoCalcTilt = true;
             p.f_autoCalcTiltError = true;
         },
         "",
         true,
         "",
         {"Stripe \"stripe_40.0%\" (height 40 %) is measured at its previous tilt: its tilt was not "
          "solved."}},
        {"a stripe picked without a name, not rebuilt in 3D",
         [](SampleLayout& s) {
             AddProfile(s.profiles, 0.5f, {0, 8.5f, 0}).f_Profile3D.vider();
         },
         "",
         false,
         "Sags not valid: no 3D stripe for \"stripe_50.0%\" (height 50 %).",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SampleLayout layout;
        c.change(layout);
        const t_SagMeasurements sags = layout.Sags();
        EXPECT_EQ(sags.f_AssociatedProfilMeasurements_ok, c.valid);
        EXPECT_EQ(sags.notOkReason, c.reason);
        EXPECT_EQ(sags.previousTiltNotes, c.previousTilt);
        if (!c.valid) continue;
        SampleLayout reference(c.without);
        const t_SagMeasurements expected = reference.Sags();
        ASSERT_TRUE(expected.f_AssociatedProfilMeasurements_ok);
        ExpectSameSags(sags, expected);
    }
}

// Only the stripes count towards the three profiles the sags need and the
// one at the head.
TEST(Sags, ProfilesThatAreNotStripesDoNotMakeUpTheCount) {
    SampleLayout layout;
    for (const char* name : {"20", "40"}) layout.Named(name).f_hauteur = -0.5f;
    layout.Named("60").f_poly.vider();
    EXPECT_FALSE(layout.Sags().f_AssociatedProfilMeasurements_ok);
    EXPECT_EQ(layout.Sags().notOkReason, "");
}

TEST(Sags, TackMarginRemovedFromTheLuff) {
    t_SailConfigLibrary lib;
    tv::test::FillLibrary(lib, {{0.5f, 3.0f}}, 0.5f, 0.0f);
    SagScene scene(0.015);
    t_SagMeasurements kept, removed;
    ComputeSagMeasurements(scene.profiles, &scene.settings, &lib, "", "S1", false, false, kept);
    ComputeSagMeasurements(scene.profiles, &scene.settings, &lib, "", "S1", true, false, removed);
    EXPECT_NEAR(kept.f_AssociatedProfilMeasurements_LuffPoly.longueur_dev() -
                    removed.f_AssociatedProfilMeasurements_LuffPoly.longueur_dev(),
                0.5, 1e-3);
    EXPECT_NEAR(removed.f_AssociatedProfilMeasurements_LuffPoly.premier()[1], 1.5, 0.01);
}

}  // namespace
