#pragma once
// The two reference points of a camera's calibration as the calibration
// dialog shows them: world coordinates of its picture view (y up, 0 at the
// picture's bottom edge), while the camera settings keep pixel rows from the
// top. Also what the dialog reports about the camera those points give.

#include <cstdint>
#include <string>

#include "foundation/value_types.h"

struct t_TWPicking3DSettingsCam;

namespace tv {

// (x, H - y): from the settings' rows to the view's world and back.
t_vect2 FlipRow(const t_vect2& p_point, float p_height);

// The coordinate text of a point shown in a picture H pixels high: x, a
// blank, the row H - y; each with 3 decimals, lowered to 2 above 100, 1
// above 1000 and 0 above 10000 in absolute value.
std::string CalibrationPointText(const t_vect2& p_world, float p_pictureHeight);

// The full name of a camera's calibration picture: the name as the boat
// file gives it (blanks around it removed), a relative one taken from the
// boat file's folder. Empty for an empty name.
std::string CalibrationPicturePath(const std::string& p_pictureName, const std::string& p_boatFile);

// The dialog's two points for the camera's stored calibration pixels.
void CalibrationPointsForDialog(const t_TWPicking3DSettingsCam& p_cam, t_vect2& pv_point1,
                                t_vect2& pv_point2);
// Stores the dialog's two points as the camera's calibration pixels.
void StoreCalibrationPoints(t_TWPicking3DSettingsCam& p_cam, const t_vect2& p_point1,
                            const t_vect2& p_point2);

// What the dialog's status line says about a camera with these points on a
// picture of the given size: the size warning when the picture's size
// differs from the one the boat file gives the camera, and why the camera is
// not usable when it is not. Empty when all is well.
std::string CalibrationStatus(const t_TWPicking3DSettingsCam& p_cam, const t_vect2& p_point1,
                              const t_vect2& p_point2, std::int32_t p_pictureWidth,
                              std::int32_t p_pictureHeight);

}  // namespace tv
