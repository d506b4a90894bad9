#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "foundation/vector_geometry.h"
#include "picking/boat_settings.h"
#include "picking/measurement_tool_list.h"
#include "picking/measurement_update.h"
#include "picking/sags.h"
#include "picking/tests/stripe_3d_scene.h"

namespace {

using tv::test::Scene;
using tv::test::StripeShape;
using tv::test::Vec;

// Lateral offset of a luff bowed on an arc of 1.5 % between y = 1 and y = 16.
double ArcZ(double y) {
    const double c = 15.0, s = 0.015 * c, R = (c * c / 4 + s * s) / (2 * s);
    return std::sqrt(R * R - (y - 8.5) * (y - 8.5)) - (R - s);
}

// The scene's boat with a main sail category, a measurer and profiles picked
// at 0.2, 0.5 and at the head ("Head").
struct UpdateScene {
    Scene scene;
    t_outilMesureList tools, profileList;
    tv::MeasurementUpdateInputs in;

    UpdateScene() {
        scene.settings.f_MastBall = {0, 0, 0};
        scene.settings.f_MastRotAxisTopPos = {0, 20, 0};
        for (double h : {0.2, 0.5}) {
            StripeShape s;
            s.height = h;
            s.luffShift = {0, 0, ArcZ(1 + 15 * h)};
            profileList.ajouter(scene.Profile(s));
        }
        StripeShape top;
        top.height = 1.0;
        top.chord = 1.0;
        auto head = scene.Profile(top);
        head->f_NomOutil = "head";
        profileList.ajouter(std::move(head));

        auto measurer = std::make_unique<t_outilMesure>();
        measurer->f_PolyRef.Ajouter({0, 0});
        measurer->f_PolyRef.Ajouter({100, 0});
        measurer->f_PolyMesure.Ajouter({50, 0});
        measurer->f_PolyMesure.Ajouter({50, 30});
        tools.ajouter(std::move(measurer));

        in.tools = &tools;
        in.profileList = &profileList;
        in.settings = &scene.settings;
        in.idCamera = 0;
        in.sailCategory = "main";
        in.sailID = "S1";
        in.starboardTack = false;
        in.pictureWidth = 4000;
        in.pictureHeight = 3000;
    }
};

// The whole road: head point measured on the photograph and taken as head
// anchor, every profile rebuilt in 3D, the luff's lateral sag measured.
TEST(MeasurementUpdate, ProfilesAndSagsIn3D) {
    for (const bool starboard : {false, true}) {
        SCOPED_TRACE(starboard);
        UpdateScene u;
        u.in.starboardTack = starboard;
        t_SagMeasurements sags;
        const tv::MeasurementUpdateReport report = UpdateMeasurements(u.in, sags);
        EXPECT_TRUE(report.measured3D);
        EXPECT_TRUE(report.status.empty()) << report.status.front();
        EXPECT_EQ(u.tools[0]->f_listeNomValeurs.size(), 5u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(u.profileList[i]->f_listeNomValeurs.size(), 13u) << i;

        // No head margin and no "HeadAnc": the head point is the head anchor.
        const t_TWPicking3DSettings& s = u.scene.settings;
        EXPECT_TRUE(s.f_SailHeadAncDefined);
        EXPECT_FALSE(s.f_SailHeadPtDefined);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(s.f_SailHeadAncPosFinal[k], (t_vect3{0, 16, 0})[k], 0.005);

        // The luff ends of the stripes come back on the arc.
        EXPECT_NEAR(u.profileList[1]->f_Profile3D.premier()[2], ArcZ(8.5), 0.005);
        ASSERT_TRUE(sags.f_AssociatedProfilMeasurements_ok);
        EXPECT_NEAR(sags.f_AssociatedProfilMeasurements_LuffSagLat_Camber, (starboard ? -1 : 1) * 0.015,
                    0.001);
        EXPECT_EQ(sags.f_AssociatedProfilMeasurements_ForestayPolyPts.Count(), 4);
    }
}

// Anchors from the boat file: a main sail's tack on the mast track of the
// camera's side, turned with the mast; a foresail's tack neither moved nor
// turned; the head anchor always turned; the margins place the luff points.
TEST(MeasurementUpdate, AnchorsFromBoatFileMastAndMargins) {
    const float rotation = 0.1f;
    const struct {
        const char* name;
        int sailType;
        std::optional<std::string> caption;
        float tackZ;  // before the mast rotation
        bool turned;
    } cases[] = {
        {"main, port camera", 0, "Mast PORT side", -0.1f, true},
        {"main, starboard camera", 0, "Mast starboard", 0.1f, true},
        {"main, no caption", 0, std::nullopt, 0.0f, true},
        {"foresail", 1, "port", 0.0f, false},
    };
    t_SailConfigLibrary lib;
    tv::test::FillLibrary(lib, {{0.5f, 3.0f}}, 0.5f, 0.3f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        t_TWPicking3DSettings& s = scene.settings;
        s.f_listeSailType.Clear();
        s.f_listeSailCat.clear();
        s.f_listeSailTackAncPos.vider();
        s.f_listeSailHeadAncPos.vider();
        s.AddSailCategory("Sail", c.sailType, {0.3f, 1, 0}, {0.5f, 16, 0});
        s.f_MastBall = {0, 0, 0};
        s.f_MastRotAxisTopPos = {0, 20, 0};
        s.f_MastTracksDistance = 0.2f;
        s.f_MastRotationRad = rotation;
        std::vector<std::string> status;
        ASSERT_TRUE(
            Prepare3DGeometry(&s, &lib, 0, c.caption, "sail", "S1", nullptr, tv::CameraModel{}, status));
        EXPECT_TRUE(status.empty());

        const t_vect3 straight{0.3f, 1, c.tackZ};
        EXPECT_EQ(s.f_SailTackAncPosIni_StraightMast, straight);
        // Turned by -rotation about the vertical axis (right-hand rule).
        const auto turn = [&](const t_vect3& p) {
            const double a = -rotation;
            return t_vect3{float(p[0] * std::cos(a) + p[2] * std::sin(a)), p[1],
                           float(-p[0] * std::sin(a) + p[2] * std::cos(a))};
        };
        const t_vect3 tack = c.turned ? turn(straight) : straight;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(s.f_SailTackAncPosIni_RotatedMast[k], tack[k], 1e-6) << k;
            EXPECT_NEAR(s.f_SailHeadAncPosFinal[k], turn({0.5f, 16, 0})[k], 1e-6) << k;
        }
        EXPECT_EQ(s.f_SailTackAncPosFinal, s.f_SailTackAncPosIni_RotatedMast);
        EXPECT_NEAR(distance_3d(s.f_SailTackAncPosFinal, s.f_SailTackPtPosFinal), 0.5, 1e-5);
        EXPECT_NEAR(distance_3d(s.f_SailHeadAncPosFinal, s.f_SailHeadPtPosFinal), 0.3, 1e-5);
        EXPECT_FALSE(s.f_SailHeadAncDefined);
    }
}

TEST(MeasurementUpdate, NoMastRotationLeavesAnchorsInPlace) {
    Scene scene;
    t_TWPicking3DSettings& s = scene.settings;
    s.f_MastRotAxisTopPos = {0.1f, 20, 0.2f};
    std::vector<std::string> status;
    Prepare3DGeometry(&s, nullptr, 0, std::nullopt, "Main", "", nullptr, tv::CameraModel{}, status);
    EXPECT_EQ(s.f_SailTackAncPosIni_RotatedMast, s.f_SailTackAncPosIni_StraightMast);
    EXPECT_EQ(s.f_SailHeadAncPosIni_RotatedMast, s.f_SailHeadAncPosIni_StraightMast);
}

// A "HeadAnc" profile places the head anchor where its ray meets the
// horizontal plane through the boat file's head anchor.
TEST(MeasurementUpdate, HeadAnchorMeasuredOnThePhotograph) {
    UpdateScene u;
    t_TWPicking3DSettings& s = u.scene.settings;
    const Vec measured{0.05, 16.0, 0.02};
    auto anchor = std::make_unique<t_outilMesure>();
    anchor->f_typeOutil = t_outilMesure::type_profil;
    anchor->f_hauteur = 1.02f;
    anchor->f_NomOutil = "HEADANC";
    anchor->f_poly.Ajouter(u.scene.camera.Picture(measured));
    u.profileList.ajouter(std::move(anchor));
    std::vector<std::string> status;
    const tv::CameraModel camera = tv::ComputeCameraModel(s.GetCamSettings(0));
    ASSERT_TRUE(Prepare3DGeometry(&s, nullptr, 0, std::nullopt, "Main", "", &u.profileList, camera, status));
    EXPECT_TRUE(s.f_SailHeadAncDefined);
    EXPECT_TRUE(s.f_SailHeadPtDefined);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(s.f_SailHeadAncPosFinal[k], tv::test::ToF(measured)[k], 0.005) << k;
}

// When 3D is asked but impossible the profiles keep their 2D values and the
// report says why (that no boat file is loaded, when none was read); a
// photograph of another size only warns.
TEST(MeasurementUpdate, ImpossibleThreeDimensionsKeepTwoDimensionalValues) {
    const struct {
        const char* name;
        void (*spoil)(UpdateScene&);
        bool measured3D;
        const char* statusPart;
    } cases[] = {
        {"camera past the list", [](UpdateScene& u) { u.in.idCamera = 1; }, false, "no camera number 2"},
        {"a boat file without cameras",
         [](UpdateScene& u) {
             u.scene.settings.f_CamSettingsList.clear();
             u.scene.settings.readFromFile = true;
         },
         false, "no camera number 1"},
        {"no boat file read", [](UpdateScene& u) { u.scene.settings.Vider(); }, false,
         "No 3D values: no boat file is loaded."},
        {"no sail category",
         [](UpdateScene& u) {
             u.scene.settings.f_listeSailCat.clear();
             u.scene.settings.f_listeSailType.Clear();
             u.scene.settings.f_listeSailTackAncPos.vider();
             u.scene.settings.f_listeSailHeadAncPos.vider();
         },
         false, "no sail category"},
        {"unusable camera", [](UpdateScene& u) { u.scene.settings.GetCamSettings(0).f_ImageWidth = 0; },
         false, "unusable"},
        {"resized photograph", [](UpdateScene& u) { u.in.pictureWidth = 2000; }, true, "2000 x 3000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateScene u;
        c.spoil(u);
        t_SagMeasurements sags;
        const tv::MeasurementUpdateReport report = UpdateMeasurements(u.in, sags);
        EXPECT_EQ(report.measured3D, c.measured3D);
        ASSERT_EQ(report.status.size(), 1u);
        EXPECT_NE(report.status[0].find(c.statusPart), std::string::npos) << report.status[0];
        EXPECT_EQ(u.profileList[0]->f_listeNomValeurs.size(), c.measured3D ? 13u : 8u);
        EXPECT_EQ(sags.f_AssociatedProfilMeasurements_ok, c.measured3D);
    }
}

// A stripe whose tilt was not solved is named in the status line as the
// measurements list names it: by its name, or by its height when it was
// picked without one.
TEST(MeasurementUpdate, AStripeWhoseTiltWasNotSolvedIsNamedAsTheListNamesIt) {
    const struct {
        const char* name;
        const char* named;
    } cases[] = {{"", "stripe_50.0%"}, {"Mid", "Mid"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        UpdateScene u;
        // A length no tilt gives the stripe at 0.5.
        t_SailConfigLibrary lib;
        tv::test::FillLibrary(lib, {{0.5f, 1000.0f}});
        u.in.library = &lib;
        t_outilMesure& stripe = *u.profileList[1];
        stripe.f_NomOutil = c.name;
        stripe.f_autoCalcTilt = true;
        t_SagMeasurements sags;
        const tv::MeasurementUpdateReport report = UpdateMeasurements(u.in, sags);
        ASSERT_TRUE(report.measured3D);
        ASSERT_TRUE(stripe.f_autoCalcTiltError);
        ASSERT_FALSE(report.status.empty());
        EXPECT_EQ(report.status.front(), std::string("The tilt of stripe \"") + c.named +
                                             "\" was not solved: no tilt gives it the sails file's "
                                             "length; it is measured at its previous tilt.");
    }
}

TEST(MeasurementUpdate, TwistReferenceAndDefaultTilt) {
    t_outilMesureList profileList;
    auto p = std::make_unique<t_outilMesure>();
    p->f_poly.Ajouter({10, 10});
    p->f_poly.Ajouter({20, 15});
    p->f_poly.Ajouter({40, 12});
    profileList.ajouter(std::move(p));
    profileList.ajouter(std::make_unique<t_outilMesure>());
    EXPECT_EQ(GetTwistRefDirection(&profileList, 0), (t_vect2{30, 2}));
    EXPECT_EQ(GetTwistRefDirection(&profileList, 1), (t_vect2{1, 0}));
    EXPECT_EQ(GetTwistRefDirection(&profileList, 5), (t_vect2{1, 0}));
    EXPECT_EQ(GetTwistRefDirection(nullptr, 0), (t_vect2{1, 0}));

    const struct {
        const char* text;
        float radians;
    } tilts[] = {{"", 0},    {"  ", 0}, {" 90 ", 1.5707964f}, {"-4.5", -0.07853982f}, {"4,5", 0},
                 {"abc", 0}, {"nan", 0}};
    for (const auto& t : tilts) EXPECT_NEAR(GetDefaultTiltRd(t.text), t.radians, 1e-7) << t.text;
}

TEST(MeasurementUpdate, HeadAnchorHeightNeedsALuffBetweenTheMargins) {
    EXPECT_NEAR(*tv::HeadAnchorLuffHeight(15.0f, 0.5f, 0.3f), 1.0f + 0.3f / 14.2f, 1e-6);
    EXPECT_FLOAT_EQ(*tv::HeadAnchorLuffHeight(15.0f, 0.0f, 0.0f), 1.0f);
    EXPECT_FALSE(tv::HeadAnchorLuffHeight(15.0f, 10.0f, 5.0f).has_value());
    EXPECT_FALSE(tv::HeadAnchorLuffHeight(0.0f, 0.0f, 0.0f).has_value());
}

}  // namespace
