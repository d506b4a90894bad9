/*
 * Checks how the calibration pixels stored for a camera turn into the points the dialog shows and
 * back, how a point is written as text, and which status message the dialog gets. Stored rows
 * count from the top of the picture and dialog rows from the bottom, so each conversion goes
 * through the picture height.
 */
#include "picking/calibration_points.h"

#include <gtest/gtest.h>

#include "picking/boat_settings.h"
#include "picking/tests/synthetic_camera.h"

namespace {

TEST(CalibrationPoints, StoredRowsBecomeWorldPointsAndBack) {
    t_TWPicking3DSettingsCam cam;
    cam.f_ImageHeight = 3000;
    cam.f_RefPtA_Image = {1000.0f, 500.0f};
    cam.f_RefPtB_Image = {2500.5f, 2990.0f};
    t_vect2 p1{}, p2{};
    // With a height of 3000 the stored row 500 becomes 3000 - 500 = 2500, and row 2990 becomes 10.
    tv::CalibrationPointsForDialog(cam, p1, p2);
    EXPECT_FLOAT_EQ(p1[0], 1000.0f);
    EXPECT_FLOAT_EQ(p1[1], 2500.0f);
    EXPECT_FLOAT_EQ(p2[1], 10.0f);
    p2 = {2400.0f, 20.0f};
    // Storing flips rows back: the edited 20 becomes 3000 - 20 = 2980, and the column is kept as
    // given.
    tv::StoreCalibrationPoints(cam, p1, p2);
    EXPECT_EQ(cam.f_RefPtA_Image, (t_vect2{1000.0f, 500.0f}));
    EXPECT_EQ(cam.f_RefPtB_Image, (t_vect2{2400.0f, 2980.0f}));
}

TEST(CalibrationPoints, TextLowersItsDecimalsWithTheMagnitude) {
    const struct {
        t_vect2 world;
        float height;
        const char* text;
    } cases[] = {
        {{1000.0f, 2500.0f}, 3000.0f, "1000.00 500.00"},  // 1000 is not above 1000
        {{1000.5f, 50.25f}, 100.0f, "1000.5 49.750"},
        {{12.125f, 0.0f}, 20000.0f, "12.125 20000"},
        {{-150.25f, 99.0f}, 100.0f, "-150.25 1.000"},
    };
    // The second number is the height minus the row, for example 100 - 50.25 = 49.750. The
    // decimals shrink as the value grows: 49.750 has three, 500.00 two, 1000.5 one and 20000 none.
    for (const auto& c : cases) EXPECT_EQ(tv::CalibrationPointText(c.world, c.height), c.text) << c.text;
}

TEST(CalibrationPoints, StatusTellsSizeMismatchAndUnusableCamera) {
    using tv::test::SyntheticCamera;
    const SyntheticCamera truth = SyntheticCamera::Make({0, 1, -5}, 1.2, 0.3, 0.0, 3000.0);
    const auto cam = truth.Calibrated(truth.PointAt({800, 900}, 10), truth.PointAt({3000, 2000}, 12));
    t_vect2 p1{}, p2{};
    tv::CalibrationPointsForDialog(*cam, p1, p2);
    // With the stored picture size the status is empty. With another size it names both sizes, and
    // with twice the same pixel it reports that no camera can be built.
    EXPECT_EQ(tv::CalibrationStatus(*cam, p1, p2, cam->f_ImageWidth, cam->f_ImageHeight), "");

    const std::string size = tv::CalibrationStatus(*cam, p1, p2, 1000, 800);
    EXPECT_NE(size.find("1000 x 800"), std::string::npos) << size;
    EXPECT_NE(size.find(std::to_string(cam->f_ImageWidth) + " x " + std::to_string(cam->f_ImageHeight)),
              std::string::npos)
        << size;

    // Both points on one pixel: no angle between the rays, no camera.
    const std::string bad = tv::CalibrationStatus(*cam, p1, p1, cam->f_ImageWidth, cam->f_ImageHeight);
    EXPECT_NE(bad.find("not usable"), std::string::npos) << bad;
}

}  // namespace
