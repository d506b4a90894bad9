#pragma once
// The minimal DXF of one polyline written by the point lists: an empty
// header section and one POLYLINE entity with its vertices, one group code or
// value per line, group codes right-aligned in three characters, CR LF line
// ends. Layer "test".

#include <string>
#include <vector>

#include "foundation/value_types.h"

namespace tv {

// Planar polyline (flag 0); z of every vertex is the text of zero in the
// default real form. Coordinates with 6 decimals (12 when p_highAccuracy),
// right-aligned in 10 characters.
std::string DxfPolyline2dText(const std::vector<t_vect2>& p_points, bool p_highAccuracy);
// 3D polyline (flag 8, AcDb3dPolyline); the three coordinates as above.
std::string DxfPolyline3dText(const std::vector<t_vect3>& p_points, bool p_highAccuracy);

// Both writers raise tv::Error naming the point when a coordinate is not
// finite, before anything is written: a DXF reader cannot read "nan".

}  // namespace tv
