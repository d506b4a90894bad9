/*
 * Builds the DXF text of one 2D or 3D polyline in a string. Every coordinate is checked for
 * finiteness first. Then the shared header lines, the polyline's own groups, one VERTEX entity per
 * point and the shared trailer are appended one line at a time through AppendDxfLine.
 */
#include "foundation/dxf_polyline.h"

#include <cmath>

#include "foundation/dxf_groups.h"
#include "foundation/errors.h"
#include "foundation/list_text_output.h"

namespace tv {
namespace {

void coordinate(std::string& out, float value, bool high) {
    // Width 10 with 12 decimals in high accuracy, otherwise 6.
    AppendDxfLine(out, FormatFixedWidth(value, 10, high ? 12 : 6));
}

// Throws at the first non-finite value and names the point by its 0-based index.
void check_finite(const float* values, std::size_t count, std::size_t point) {
    for (std::size_t i = 0; i < count; ++i)
        if (!std::isfinite(values[i]))
            throw Error("Point " + std::to_string(point) +
                        " has a non-finite coordinate: the DXF polyline cannot be written");
}

void header(std::string& out) {
    // An empty HEADER section, then the ENTITIES section with the POLYLINE entity on layer "test".
    for (const char* l : {"  0", "SECTION", "  2", "HEADER", "  0", "ENDSEC", "  0", "SECTION", "  2",
                          "ENTITIES", "  0", "POLYLINE", "  8", "test"})
        AppendDxfLine(out, l);
}

void trailer(std::string& out) {
    // SEQEND closes the vertex sequence, ENDSEC the entities section, and EOF the file.
    for (const char* l : {"  0", "SEQEND", "  0", "ENDSEC", "  0", "EOF"}) AppendDxfLine(out, l);
}

}  // namespace

std::string DxfPolyline2dText(const std::vector<t_vect2>& p_points, bool p_highAccuracy) {
    // Every point is checked before the text is started, so a throw leaves no partial output.
    for (std::size_t i = 0; i < p_points.size(); ++i) check_finite(p_points[i].data(), 2, i);
    std::string out;
    out.reserve(200 + p_points.size() * 100);
    header(out);
    // Group 66 set to 1 announces the vertices that follow; the polyline's own point is 0,0,0 and
    // its flag 70 is 0.
    for (const char* l : {" 66", "     1", " 10", "0.0", " 20", "0.0", " 30", "0.0", " 70", "     0"})
        AppendDxfLine(out, l);
    for (const t_vect2& p : p_points) {
        for (const char* l : {"  0", "VERTEX", "  8", "test", " 10"}) AppendDxfLine(out, l);
        coordinate(out, p[0], p_highAccuracy);
        AppendDxfLine(out, " 20");
        coordinate(out, p[1], p_highAccuracy);
        AppendDxfLine(out, " 30");
        // Zero in the default real text form of the earlier versions.
        AppendDxfLine(out, " 0.00000000000000E+0000");
    }
    trailer(out);
    return out;
}

std::string DxfPolyline3dText(const std::vector<t_vect3>& p_points, bool p_highAccuracy) {
    for (std::size_t i = 0; i < p_points.size(); ++i) check_finite(p_points[i].data(), 3, i);
    std::string out;
    out.reserve(200 + p_points.size() * 140);
    header(out);
    // The subclass marker and flag 8 make this a 3D polyline; each vertex carries its own 3D
    // subclass marker.
    for (const char* l : {"100", "AcDb3dPolyline", " 66", "     1", " 10", "0.0", " 20", "0.0", " 30", "0.0",
                          " 70", "     8"})
        AppendDxfLine(out, l);
    for (const t_vect3& p : p_points) {
        for (const char* l : {"  0", "VERTEX", "  8", "test", "100", "AcDb3dPolylineVertex", " 10"})
            AppendDxfLine(out, l);
        coordinate(out, p[0], p_highAccuracy);
        AppendDxfLine(out, " 20");
        coordinate(out, p[1], p_highAccuracy);
        AppendDxfLine(out, " 30");
        // The z coordinate is written like x and y, unlike the fixed zero of the 2D form.
        coordinate(out, p[2], p_highAccuracy);
    }
    trailer(out);
    return out;
}

}  // namespace tv
