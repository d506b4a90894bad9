#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "foundation/vector_geometry.h"
#include "picking/boat_settings.h"
#include "picking/camera_model.h"
#include "picking/tests/synthetic_camera.h"

namespace {

using tv::test::AngleBetween;
using tv::test::FromF;
using tv::test::SyntheticCamera;
using tv::test::Vec;

// Distance from X to the ray from C through the point R.
double DistanceToRay(Vec C, Vec R, Vec X) {
    const Vec d = tv::test::Unit(R - C);
    return tv::test::Norm(tv::test::Cross(X - C, d));
}

struct RandomCameraCase {
    SyntheticCamera truth;
    Vec A, B;
};

RandomCameraCase MakeRandomCase(std::mt19937& rng) {
    std::uniform_real_distribution<double> pos(-5.0, 5.0), ang(-3.14159, 3.14159), pitch(-0.5, 1.2),
        roll(-0.6, 0.6), focal(1500.0, 6000.0), px(200.0, 3800.0), py(200.0, 2800.0), depth(10.0, 20.0);
    RandomCameraCase c;
    c.truth =
        SyntheticCamera::Make({pos(rng), pos(rng), pos(rng)}, ang(rng), pitch(rng), roll(rng), focal(rng));
    // Reference points far enough apart on the picture to span an angle.
    t_vect2 pa{}, pb{};
    do {
        pa = {float(px(rng)), float(py(rng))};
        pb = {float(px(rng)), float(py(rng))};
    } while (std::hypot(pa[0] - pb[0], pa[1] - pb[1]) < 500.0);
    c.A = FromF(tv::test::ToF(c.truth.PointAt(pa, depth(rng))));
    c.B = FromF(tv::test::ToF(c.truth.PointAt(pb, depth(rng))));
    c.truth.position = FromF(tv::test::ToF(c.truth.position));
    return c;
}

// Random cameras: the rays of the calibration pixels pass through the
// reference points and any other pixel's ray matches the true one.
TEST(CameraModel, RecoversRandomSyntheticCameras) {
    std::mt19937 rng(24);
    std::uniform_real_distribution<double> px(0.0, 4000.0), py(0.0, 3000.0);
    for (int k = 0; k < 200; ++k) {
        SCOPED_TRACE(k);
        const RandomCameraCase c = MakeRandomCase(rng);
        const auto cam = c.truth.Calibrated(c.A, c.B);
        const tv::CameraModel m = tv::ComputeCameraModel(*cam);
        ASSERT_TRUE(m.valid) << m.problem;
        EXPECT_NEAR(m.focal, c.truth.focal, c.truth.focal * 1e-4);

        const Vec C = FromF(m.position);
        // Calibration rows count from the top, picture rows from the bottom.
        const t_vect2 pictureA{cam->f_RefPtA_Image[0], 3000.0f - cam->f_RefPtA_Image[1]};
        const t_vect2 pictureB{cam->f_RefPtB_Image[0], 3000.0f - cam->f_RefPtB_Image[1]};
        EXPECT_LT(DistanceToRay(C, FromF(m.ImagePoint(pictureA)), c.A), 1e-3);
        EXPECT_LT(DistanceToRay(C, FromF(m.ImagePoint(pictureB)), c.B), 1e-3);
        for (int j = 0; j < 10; ++j) {
            const t_vect2 p{float(px(rng)), float(py(rng))};
            EXPECT_LT(AngleBetween(FromF(m.ImagePoint(p)) - C, c.truth.Ray(p)), 1e-4);
        }
    }
}

// The system's own three steps give the same camera as the model object, the
// picture centre maps to G, and the view angle fed back reproduces f.
TEST(CameraModel, StepsAgreeWithEachOther) {
    const SyntheticCamera truth = SyntheticCamera::Make({1, 2, 3}, 0.3, 0.4, 0.1, 2500.0);
    const Vec A = truth.PointAt({1000, 2000}, 12), B = truth.PointAt({3000, 900}, 15);
    const auto cam = truth.Calibrated(A, B);
    t_vect3 T{}, up{};
    float viewAngle = 0;
    ComputeCameraFromRefPoints(cam->f_CamPos, cam->f_RefPtA, cam->f_RefPtB, cam->f_RefPtA_Image,
                               cam->f_RefPtB_Image, 4000, 3000, T, up, viewAngle);
    t_vect3 G{}, U{}, V{};
    ComputeCameraAxesFromViewAngle(cam->f_CamPos, T, up, 4000, 3000, viewAngle, G, U, V);

    const tv::CameraModel m = tv::ComputeCameraModel(*cam);
    ASSERT_TRUE(m.valid);
    EXPECT_EQ(m.target, T);
    EXPECT_EQ(m.up, up);
    EXPECT_EQ(m.G, G);
    EXPECT_NEAR(viewAngle, 2.0 * std::atan(1500.0 / 2500.0) * 57.29577951308232, 1e-3);
    EXPECT_NEAR(distance_3d(cam->f_CamPos, G), m.focal, m.focal * 1e-5);
    EXPECT_EQ(ImagePointTo3D(G, U, V, {2000, 1500}, 4000, 3000), G);
    EXPECT_NEAR(norme_3d(U), 1.0, 1e-6);
    EXPECT_NEAR(norme_3d(V), 1.0, 1e-6);
    EXPECT_NEAR(produit_scalaire_3d(U, V), 0.0, 1e-6);
}

// Pixel a straight above the centre: no roll, and the up vector points from
// the optical axis towards A.
TEST(CameraModel, ReferencePointAboveCentreGivesNoRoll) {
    const SyntheticCamera truth = SyntheticCamera::Make({0, 1, 0}, 0.0, 0.0, 0.0, 3000.0);
    const Vec A = truth.PointAt({2000, 2600}, 15), B = truth.PointAt({600, 700}, 12);
    const auto cam = truth.Calibrated(A, B);
    ASSERT_FLOAT_EQ(cam->f_RefPtA_Image[0], 2000.0f);
    const tv::CameraModel m = tv::ComputeCameraModel(*cam);
    ASSERT_TRUE(m.valid) << m.problem;
    EXPECT_LT(AngleBetween(FromF(m.up), truth.up), 1e-5);
    const t_vect3 P =
        projete_point_sur_droite_3d(cam->f_RefPtA, m.position, vecteur_3d(m.position, m.target));
    EXPECT_GT(produit_scalaire_3d(m.up, vecteur_3d(P, cam->f_RefPtA)), 0.0f);
}

// Calibrations that give no camera are refused with a reason, never with NaN
// values presented as valid.
TEST(CameraModel, DegenerateCalibrationsGiveNoCamera) {
    const SyntheticCamera truth = SyntheticCamera::Make({0, 1, 0}, 0.2, 0.1, 0.0, 3000.0);
    const Vec A = truth.PointAt({1000, 1000}, 15), B = truth.PointAt({3000, 2000}, 12);
    struct Case {
        const char* name;
        void (*spoil)(t_TWPicking3DSettingsCam&);
    };
    const Case cases[] = {
        {"no picture size", [](t_TWPicking3DSettingsCam& c) { c.f_ImageHeight = 0; }},
        {"negative width", [](t_TWPicking3DSettingsCam& c) { c.f_ImageWidth = -4000; }},
        {"B on the ray of A",
         [](t_TWPicking3DSettingsCam& c) {
             c.f_RefPtB = somme_3d(c.f_CamPos, multiplier_3d(vecteur_3d(c.f_CamPos, c.f_RefPtA), 2.0f));
         }},
        {"A at the camera", [](t_TWPicking3DSettingsCam& c) { c.f_RefPtA = c.f_CamPos; }},
        {"same pixels", [](t_TWPicking3DSettingsCam& c) { c.f_RefPtB_Image = c.f_RefPtA_Image; }},
        // Two pixels close together for points seen 120 degrees apart.
        {"unreachable angle",
         [](t_TWPicking3DSettingsCam& c) {
             c.f_RefPtA_Image = {2100, 1500};
             c.f_RefPtB_Image = {2200, 1500};
             c.f_RefPtB = somme_3d(c.f_CamPos, {-10, 5, 8});
         }},
        {"A at the picture centre",
         [](t_TWPicking3DSettingsCam& c) {
             c.f_RefPtA_Image = {2000, 1500};
         }},
        {"not a number",
         [](t_TWPicking3DSettingsCam& c) { c.f_CamPos[1] = std::numeric_limits<float>::quiet_NaN(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto cam = truth.Calibrated(A, B);
        k.spoil(*cam);
        const tv::CameraModel m = tv::ComputeCameraModel(*cam);
        EXPECT_FALSE(m.valid);
        EXPECT_FALSE(m.problem.empty());
    }
}

}  // namespace
