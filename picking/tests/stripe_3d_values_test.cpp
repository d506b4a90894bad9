#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/vector_geometry.h"
#include "geometry/polygon_lists.h"
#include "picking/camera_model.h"
#include "picking/stripe_3d_values.h"
#include "picking/tests/stripe_3d_scene.h"

namespace {

using tv::test::FillLibrary;
using tv::test::FromF;
using tv::test::Scene;
using tv::test::StripeShape;
using tv::test::Vec;

float Value(const t_outilMesure& o, const std::string& name, bool* ok = nullptr) {
    bool valid = false;
    const float v = o.GetValeur(name, false, valid);
    if (ok) *ok = valid;
    return v;
}

t_Analyse3DEntrees Inputs3D(const Scene& scene, const t_SailConfigLibrary* lib = nullptr) {
    t_Analyse3DEntrees in;
    in.settings = &scene.settings;
    in.library = lib;
    in.idCamera = 0;
    in.sailID = "S1";
    in.sailCategory = "Main";
    return in;
}

t_AnalyseOutilEntrees Port() {
    t_AnalyseOutilEntrees e;
    e.isStarboardTack = false;
    return e;
}

// A known stripe seen by the camera comes back with its shape.
TEST(Stripe3D, RebuildsAKnownStripe) {
    const Scene scene;
    const StripeShape shape;
    auto profile = scene.Profile(shape);
    MajOutils(*profile, Port(), Inputs3D(scene));

    ASSERT_EQ(profile->f_listeNomValeurs,
              (std::vector<std::string>{"3D-Camber", "3D-Draft", "3D-Height", "3D-Twist", "3D-Front",
                                        "3D-Back", "3D-Entry", "3D-Exit", "3D-Dev-Length", "3D-Luff-X",
                                        "3D-Luff-Y", "3D-Luff-Z", "3D-Tilt"}));
    EXPECT_EQ(profile->f_listeUnitValeurs,
              (std::vector<std::string>{"%", "%", "%", "\xC2\xB0", "%", "%", "\xC2\xB0", "\xC2\xB0", "m", "m",
                                        "m", "m", "\xC2\xB0"}));
    for (int i = 0; i < 13; ++i) EXPECT_TRUE(profile->f_listeValeursOk.GET_valeur(i)) << i;
    ASSERT_EQ(profile->f_Profile3D.Count(), 50);

    EXPECT_NEAR(std::fabs(Value(*profile, "3D-Camber")), 12.0, 0.5);
    EXPECT_NEAR(Value(*profile, "3D-Draft"), 45.0, 1.0);
    EXPECT_NEAR(Value(*profile, "3D-Twist"), 8.0, 0.3);
    EXPECT_FLOAT_EQ(Value(*profile, "3D-Height"), 40.0f);
    const double trueLength = Scene::Length(scene.Stripe(shape, 2001));
    EXPECT_NEAR(Value(*profile, "3D-Dev-Length"), trueLength, trueLength * 0.005);
    const Vec luff = scene.LuffPoint(shape.height);
    EXPECT_NEAR(Value(*profile, "3D-Luff-X"), luff.x, 0.005);
    EXPECT_NEAR(Value(*profile, "3D-Luff-Y"), luff.y, 0.005);
    EXPECT_NEAR(Value(*profile, "3D-Luff-Z"), luff.z, 0.005);
    EXPECT_FLOAT_EQ(Value(*profile, "3D-Tilt"), 0.0f);
    // Every rebuilt point lies in the stripe's horizontal plane.
    for (const t_vect3& p : profile->f_Profile3D.points()) EXPECT_NEAR(p[1], luff.y, 1e-4);
}

// Only the tack decides the side in 3D: starboard flips camber and twist,
// whatever the viewpoint.
TEST(Stripe3D, StarboardTackFlipsCamberAndTwist) {
    const Scene scene;
    auto reference = scene.Profile(StripeShape{});
    MajOutils(*reference, Port(), Inputs3D(scene));
    const float camber = Value(*reference, "3D-Camber"), twist = Value(*reference, "3D-Twist");
    const struct {
        bool starboard, fromDeck;
        float sign;
    } cases[] = {{false, true, 1}, {false, false, 1}, {true, true, -1}, {true, false, -1}};
    for (const auto& c : cases) {
        auto p = scene.Profile(StripeShape{});
        t_AnalyseOutilEntrees e;
        e.isStarboardTack = c.starboard;
        e.isViewPointFromDeck = c.fromDeck;
        MajOutils(*p, e, Inputs3D(scene));
        EXPECT_FLOAT_EQ(Value(*p, "3D-Camber"), c.sign * camber);
        EXPECT_FLOAT_EQ(Value(*p, "3D-Twist"), c.sign * twist);
    }
}

// The plane's normal by camera type and profiles mode: only the main sail
// camera in "Perp. to luff" mode follows the luff; unknown types are
// horizontal like the foresail camera. The tilt turns the plane about z.
TEST(Stripe3D, PlaneNormalByCameraTypeModeAndTilt) {
    Scene scene;
    // A leaning luff so that "perpendicular to the luff" differs from horizontal.
    scene.settings.f_SailHeadPtPosFinal = {-1.5f, 16.0f, 0.0f};
    const t_vect3 luff = vecteur_3d(scene.settings.f_SailTackPtPosFinal, scene.settings.f_SailHeadPtPosFinal);
    t_vect3 luffUnit = luff;
    normaliser_3d(luffUnit);
    const float t = 0.1f;
    const struct {
        int camType, mode;
        float tilt;
        t_vect3 normal;
    } cases[] = {
        {0, 0, 0.0f, {0, 1, 0}}, {0, 1, 0.0f, luffUnit},   {1, 1, 0.0f, {0, 1, 0}},
        {2, 1, 0.0f, {0, 1, 0}}, {-1, 0, 0.0f, {0, 1, 0}}, {1, 0, t, {-std::sin(t), std::cos(t), 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.camType << " mode " << c.mode);
        scene.settings.GetCamSettings(0).f_CamType = c.camType;
        auto p = scene.Profile(StripeShape{});
        p->f_tiltRd = c.tilt;
        p->MajOutils(Port());
        t_vect3 normal{9, 9, 9};
        t_liste_polygone_3d profiles;
        ASSERT_EQ(
            Get3DData(*p, &scene.settings, nullptr, 0, c.mode, "", "", nullptr, nullptr, &profiles, normal),
            tv::Stripe3DOutcome::Rebuilt);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(normal[k], c.normal[k], 1e-6) << k;
        ASSERT_EQ(profiles.Count(), 1);
        EXPECT_EQ(profiles[0]->Count(), 50);
        // The plane passes through the luff point at the stripe's height.
        const t_vect3 O = somme_3d(scene.settings.f_SailTackPtPosFinal, multiplier_3d(luff, 0.4f));
        for (const t_vect3& q : p->f_Profile3D.points())
            EXPECT_NEAR(produit_scalaire_3d(vecteur_3d(O, q), normal), 0.0, 1e-4);
    }
}

// The head-anchor stripe lies in the horizontal plane through the head
// anchor whatever its tilt; a stripe without height is still rebuilt, below
// the tack, with its height flagged invalid.
TEST(Stripe3D, HeadAnchorAndHeightlessStripes) {
    const Scene scene;
    StripeShape top;
    top.height = 1.02;
    auto head = scene.Profile(top);
    head->f_NomOutil = "headanc";
    head->f_tiltRd = 0.3f;
    MajOutils(*head, Port(), Inputs3D(scene));
    ASSERT_EQ(head->f_Profile3D.Count(), 50);
    for (const t_vect3& q : head->f_Profile3D.points())
        EXPECT_NEAR(q[1], scene.settings.f_SailHeadAncPosFinal[1], 1e-4);

    // Height -0.5 puts the plane half a luff below the tack: raise the luff
    // so that this plane is still in front of the camera.
    Scene raised;
    raised.settings.f_SailTackPtPosFinal = {0, 20, 0};
    raised.settings.f_SailHeadPtPosFinal = {0, 22, 0};
    auto none = raised.Profile(StripeShape{});
    none->f_hauteur = -0.5f;
    MajOutils(*none, Port(), Inputs3D(raised));
    bool ok = true;
    EXPECT_FLOAT_EQ(Value(*none, "3D-Height", &ok), -50.0f);
    EXPECT_FALSE(ok);
    ASSERT_EQ(none->f_Profile3D.Count(), 50);
    EXPECT_NEAR(none->f_Profile3D.premier()[1], 19.0, 1e-3);
    Value(*none, "3D-Camber", &ok);
    EXPECT_TRUE(ok);
}

// One picked point: the three luff values, then the eight 2D values.
TEST(Stripe3D, OnePointStripeGivesLuffThenTwoDimensionalValues) {
    const Scene scene;
    auto p = scene.Profile(StripeShape{}, 50);
    const t_vect2 first = p->f_poly.premier();
    p->f_poly.vider();
    p->f_poly.Ajouter(first);
    p->f_listeNomExport = {"lx", "ly", "lz", "c3"};
    MajOutils(*p, Port(), Inputs3D(scene));
    EXPECT_EQ(p->f_listeNomValeurs,
              (std::vector<std::string>{"3D-Luff-X", "3D-Luff-Y", "3D-Luff-Z", "Camber", "Draft", "Height",
                                        "Twist", "Front", "Back", "Entry", "Exit"}));
    EXPECT_EQ(p->f_listeNomExport,
              (std::vector<std::string>{"lx", "ly", "lz", "lx", "ly", "lz", "c3", "", "", "", ""}));
    const Vec luff = scene.LuffPoint(0.4);
    EXPECT_NEAR(Value(*p, "3D-Luff-Y"), luff.y, 0.005);
    bool ok = true;
    Value(*p, "Camber", &ok);
    EXPECT_FALSE(ok);
}

// Export names stay at their positions when the value count changes between
// 8 and 13.
TEST(Stripe3D, ExportNamesKeepTheirPositions) {
    const Scene scene;
    auto p = scene.Profile(StripeShape{});
    p->f_listeNomExport = {"", "", "height"};
    MajOutils(*p, Port(), Inputs3D(scene));
    ASSERT_EQ(p->f_listeNomExport.size(), 13u);
    p->f_listeNomExport[10] = "luffy";
    MajOutils(*p, Port(), Inputs3D(scene));
    EXPECT_EQ(p->GetNomExport(10), "luffy");
    MajOutils(*p, Port(), t_Analyse3DEntrees{});
    ASSERT_EQ(p->f_listeNomExport.size(), 8u);
    EXPECT_EQ(p->GetNomExport(2), "height");
    MajOutils(*p, Port(), Inputs3D(scene));
    ASSERT_EQ(p->f_listeNomExport.size(), 13u);
    EXPECT_EQ(p->GetNomExport(2), "height");
}

// No camera to use: the 2D values stay and a solved tilt is not lost.
TEST(Stripe3D, UnusableCameraKeepsTheTwoDimensionalValues) {
    Scene scene;
    t_SailConfigLibrary lib;
    FillLibrary(lib, {{0.4f, 4.5f}});
    const struct {
        const char* name;
        int camera;
        bool spoil;
    } cases[] = {
        {"negative index", -1, false}, {"index past the list", 1, false}, {"degenerate camera", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        if (c.spoil)
            s.settings.GetCamSettings(0).f_RefPtB_Image = s.settings.GetCamSettings(0).f_RefPtA_Image;
        auto p = s.Profile(StripeShape{});
        p->f_autoCalcTilt = true;
        p->f_tiltRd = 0.05f;
        t_Analyse3DEntrees in = Inputs3D(s, &lib);
        in.idCamera = c.camera;
        MajOutils(*p, Port(), in);
        EXPECT_EQ(p->f_listeNomValeurs.size(), 8u);
        EXPECT_EQ(p->f_listeNomValeurs[0], "Camber");
        EXPECT_FLOAT_EQ(p->f_tiltRd, 0.05f);
        EXPECT_FALSE(p->f_autoCalcTiltError);
        EXPECT_EQ(p->f_Profile3D.Count(), 0);
    }
}

// Rays that cannot meet the stripe plane in front of the camera rebuild no
// stripe: the 3D values are there but invalid, never undefined points.
TEST(Stripe3D, RaysMissingThePlaneGiveInvalidValues) {
    const struct {
        const char* name;
        float planeHeight;  // y of the tack and head points: plane through the camera or below it
    } cases[] = {{"plane through the camera", 0.5f}, {"plane behind the camera", -20.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        auto p = scene.Profile(StripeShape{});
        scene.settings.f_SailTackPtPosFinal = {0, c.planeHeight, 0};
        scene.settings.f_SailHeadPtPosFinal = {0, c.planeHeight, 0};
        MajOutils(*p, Port(), Inputs3D(scene));
        ASSERT_EQ(p->f_listeNomValeurs.size(), 13u);
        for (int i = 0; i < 13; ++i) {
            EXPECT_FALSE(p->f_listeValeursOk.GET_valeur(i)) << i;
            EXPECT_TRUE(std::isfinite(p->f_listeValeurs.GET_valeur(i))) << i;
        }
        EXPECT_EQ(p->f_Profile3D.Count(), 0);
    }
}

TEST(Stripe3D, TargetLengthFromTheNearestStripe) {
    t_SailConfigLibrary lib;
    FillLibrary(lib, {{0.25f, 3.0f}, {0.5f, 2.5f}});
    auto empty = std::make_unique<t_SailConfigData>();
    empty->f_Identificateur = "bare";
    lib.Ajouter(std::move(empty));
    t_outilMesure o;
    o.f_typeOutil = t_outilMesure::type_profil;
    o.f_hauteur = 0.45f;
    const struct {
        const t_SailConfigLibrary* lib;
        const char* id;
        bool found;
        float length;
    } cases[] = {{&lib, "s1", true, 2.5f},
                 {&lib, "bare", false, 0},
                 {&lib, "other", false, 0},
                 {nullptr, "S1", false, 0}};
    for (const auto& c : cases) {
        float length = -1;
        EXPECT_EQ(GetTargetLength(o, c.lib, "ignored", c.id, length), c.found) << c.id;
        EXPECT_FLOAT_EQ(length, c.length) << c.id;
    }
}

// Auto-tilt finds the tilt whose stripe has the sails file's length; an
// unreachable length sets the error flag.
TEST(Stripe3D, TiltSolvedAgainstTheTargetLength) {
    const Scene scene;
    StripeShape shape;
    shape.tiltDeg = 4.0;
    const float trueLength = float(Scene::Length(scene.Stripe(shape, 2001)));
    {
        t_SailConfigLibrary lib;
        FillLibrary(lib, {{0.2f, 1.0f}, {0.4f, trueLength}});
        auto p = scene.Profile(shape);
        p->f_autoCalcTilt = true;
        MajOutils(*p, Port(), Inputs3D(scene, &lib));
        EXPECT_FALSE(p->f_autoCalcTiltError);
        EXPECT_NEAR(p->f_tiltRd / tv::test::kDegToRad, 4.0, 0.2);
        EXPECT_NEAR(Value(*p, "3D-Tilt"), 4.0, 0.2);
        EXPECT_NEAR(Value(*p, "3D-Dev-Length"), trueLength, 0.002);
        EXPECT_FLOAT_EQ(p->f_listeTargets.GET_valeur(8), trueLength);
        EXPECT_TRUE(p->f_listeTargetsOk.GET_valeur(8));
    }
    // Too long a target is only met where the rays graze a steeply turned
    // plane; too short a one nowhere. Either way the tilt is not solved: the
    // stripe is rebuilt at the tilt it had before, its values valid.
    for (const float factor : {3.0f, 0.5f}) {
        SCOPED_TRACE(factor);
        t_SailConfigLibrary lib;
        FillLibrary(lib, {{0.4f, factor * trueLength}});
        auto p = scene.Profile(shape);
        p->f_autoCalcTilt = true;
        const float before = float(4.0 * tv::test::kDegToRad);
        p->f_tiltRd = before;
        MajOutils(*p, Port(), Inputs3D(scene, &lib));
        EXPECT_TRUE(p->f_autoCalcTiltError);
        EXPECT_EQ(p->f_tiltRd, before);
        ASSERT_EQ(p->f_listeNomValeurs.size(), 13u);
        EXPECT_EQ(p->f_Profile3D.Count(), p->f_polySpline.Count());
        bool ok = false;
        EXPECT_NEAR(Value(*p, "3D-Tilt", &ok), 4.0, 1e-4);
        EXPECT_TRUE(ok);
        EXPECT_NEAR(Value(*p, "3D-Dev-Length", &ok), trueLength, trueLength * 0.005);
        EXPECT_TRUE(ok);
        EXPECT_NEAR(std::fabs(Value(*p, "3D-Camber", &ok)), 100 * shape.camber, 0.5);
        EXPECT_TRUE(ok);
    }
    {
        // Without auto-tilt the profile keeps its own tilt.
        t_SailConfigLibrary lib;
        FillLibrary(lib, {{0.4f, trueLength}});
        auto p = scene.Profile(shape);
        p->f_tiltRd = float(4.0 * tv::test::kDegToRad);
        MajOutils(*p, Port(), Inputs3D(scene, &lib));
        EXPECT_FLOAT_EQ(p->f_tiltRd, float(4.0 * tv::test::kDegToRad));
        EXPECT_NEAR(Value(*p, "3D-Dev-Length"), trueLength, trueLength * 0.005);
    }
}

// The construction elements of a rebuild, by name and point count.
TEST(Stripe3D, ConstructionElementsForTheExport) {
    const Scene scene;
    auto p = scene.Profile(StripeShape{});
    p->MajOutils(Port());
    t_liste_polygone_3d elems;
    std::vector<std::string> names;
    t_vect3 normal{};
    Get3DData(*p, &scene.settings, nullptr, 0, 0, "", "", &elems, &names, nullptr, normal);
    const std::vector<std::string> expected = {"SailTackAncPosIni_StraightMast",
                                               "SailTackAncPosIni_RotatedMast",
                                               "SailHeadAncPosIni_StraightMast",
                                               "SailHeadAncPosIni_RotatedMast",
                                               "SailTackAncPosFinal",
                                               "SailHeadAncPosFinal",
                                               "MastRotAxisTopPos",
                                               "CamPos",
                                               "CamTarget",
                                               "CamAxis",
                                               "Image_U",
                                               "Image_V",
                                               "Image_Frame",
                                               "Image_UTemp",
                                               "Image_VTemp"};
    EXPECT_EQ(names, expected);
    ASSERT_EQ(elems.Count(), 15);
    const int counts[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 4, 2, 2, 4, 2, 2};
    for (int i = 0; i < 15; ++i) EXPECT_EQ(elems[i]->Count(), counts[i]) << names[i];
    const tv::CameraModel cam = tv::ComputeCameraModel(scene.settings.GetCamSettings(0));
    EXPECT_EQ(elems[7]->premier(), cam.position);
    EXPECT_EQ(elems[8]->premier(), cam.target);
}

}  // namespace
