// The calibration dialog's points and status line.

#include "picking/calibration_points.h"

#include <filesystem>

#include "foundation/number_text.h"
#include "foundation/text_helpers.h"
#include "picking/boat_settings.h"
#include "picking/camera_model.h"

namespace tv {

// The flip is its own inverse, so both directions use it: with height 480, row 100 becomes 380,
// and 380 becomes 100 again.
t_vect2 FlipRow(const t_vect2& p_point, float p_height) {
    return {p_point[0], p_height - p_point[1]};
}

std::string CalibrationPointText(const t_vect2& p_world, float p_pictureHeight) {
    const auto text = [](double v) { return formater_reel(v, 3, false, 0, 0.0f, 0.0f, false, false); };
    // Only the row is flipped: world (12.5, 300) in a picture 480 high shows x 12.5 and row 180.
    return text(p_world[0]) + " " + text(static_cast<double>(p_pictureHeight) - p_world[1]);
}

std::string CalibrationPicturePath(const std::string& p_pictureName, const std::string& p_boatFile) {
    const std::filesystem::path picture(TrimBlanks(p_pictureName));
    // An empty or absolute name is returned as it stands, trimmed.
    if (picture.empty() || picture.is_absolute()) return picture.string();
    const std::filesystem::path boatFolder = std::filesystem::path(TrimBlanks(p_boatFile)).parent_path();
    // lexically_normal folds "..", so "../pics/cam1.jpg" with boat file "/boats/b1/boat.txt" gives
    // "/boats/pics/cam1.jpg". A boat file name without a folder leaves the picture name relative.
    return (boatFolder / picture).lexically_normal().string();
}

void CalibrationPointsForDialog(const t_TWPicking3DSettingsCam& p_cam, t_vect2& pv_point1,
                                t_vect2& pv_point2) {
    // The flip uses the camera's stored image height, not the shown picture's, so points go
    // through the dialog and back unchanged even when the sizes differ.
    const auto h = static_cast<float>(p_cam.f_ImageHeight);
    pv_point1 = FlipRow(p_cam.f_RefPtA_Image, h);
    pv_point2 = FlipRow(p_cam.f_RefPtB_Image, h);
}

void StoreCalibrationPoints(t_TWPicking3DSettingsCam& p_cam, const t_vect2& p_point1,
                            const t_vect2& p_point2) {
    const auto h = static_cast<float>(p_cam.f_ImageHeight);
    p_cam.f_RefPtA_Image = FlipRow(p_point1, h);
    p_cam.f_RefPtB_Image = FlipRow(p_point2, h);
}

std::string CalibrationStatus(const t_TWPicking3DSettingsCam& p_cam, const t_vect2& p_point1,
                              const t_vect2& p_point2, std::int32_t p_pictureWidth,
                              std::int32_t p_pictureHeight) {
    std::string status;
    if (p_pictureWidth != p_cam.f_ImageWidth || p_pictureHeight != p_cam.f_ImageHeight) {
        status = "Warning: the picture is " + std::to_string(p_pictureWidth) + " x " +
                 std::to_string(p_pictureHeight) + " pixels but the boat file gives this camera " +
                 std::to_string(p_cam.f_ImageWidth) + " x " + std::to_string(p_cam.f_ImageHeight) +
                 " pixels.";
    }
    // The points are tried on a copy, so the caller's camera keeps its stored pixels whatever the
    // status says.
    t_TWPicking3DSettingsCam trial = p_cam;
    StoreCalibrationPoints(trial, p_point1, p_point2);
    const CameraModel camera = ComputeCameraModel(trial);
    if (!camera.valid) {
        // When the size warning is also present, the two messages are joined with one blank.
        if (!status.empty()) status += " ";
        status += "The camera is not usable with these points: " + camera.problem + ".";
    }
    return status;
}

}  // namespace tv
