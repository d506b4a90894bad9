#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/vector_geometry.h"
#include "picking/boat_settings.h"
#include "picking/measurement_tool_list.h"
#include "picking/sags.h"
#include "picking/tests/stripe_3d_scene.h"

namespace {

// A profile whose rebuilt stripe runs from its luff point 3 m aft.
void AddProfile(t_outilMesureList& list, float height, const t_vect3& luff, const std::string& name = "") {
    auto p = std::make_unique<t_outilMesure>();
    p->f_typeOutil = t_outilMesure::type_profil;
    p->f_hauteur = height;
    p->f_NomOutil = name;
    p->f_Profile3D.ajouter(luff);
    p->f_Profile3D.ajouter({luff[0] - 3.0f, luff[1], luff[2]});
    list.ajouter(std::move(p));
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
