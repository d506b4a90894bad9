// t_polygone_3d: the legacy ".3dp" / ".3dm" text pair.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/list_text_output.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_3d_math.h"

namespace {

// The legacy default form of a real: 23 characters, a space or a minus sign,
// one digit, "." and 14 digits, "E", the exponent's sign and four digits
// (" 1.50000000000000E+0000"). Independent of the locale.
void append_legacy_real(std::string& out, float value) {
    double x = value;
    if (x == 0.0) x = 0.0;  // no "-0"
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 14);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    const std::string_view mantissa = text.substr(0, e);
    const char sign = text[e + 1];
    const std::string_view digits = text.substr(e + 2);
    if (mantissa.front() != '-') out += ' ';
    out += mantissa;
    out += 'E';
    out += sign;
    out.append(4 - digits.size(), '0');
    out += digits;
}

}  // namespace

void t_polygone_3d::exportTo3dp3dmFiles(const std::string& p_RacineFileName) const {
    const std::string pointsFile = p_RacineFileName + ".3dp";
    for (std::size_t i = 0; i < f_points.size(); ++i) {
        if (!tv::poly3d::finite(f_points[i]))
            throw tv::NonFiniteCoordinateError("Cannot write " + pointsFile + ": point " + std::to_string(i) +
                                               " has a non-finite coordinate");
    }
    std::string points;
    points.reserve(f_points.size() * 72);
    for (const t_vect3& p : f_points) {
        append_legacy_real(points, p[0]);
        points += '\t';
        append_legacy_real(points, p[1]);
        points += '\t';
        append_legacy_real(points, p[2]);
        points += "\r\n";
    }
    std::string numbers;
    for (std::size_t i = 1; i <= f_points.size(); ++i) {
        if (i > 1) numbers += ' ';
        numbers += std::to_string(i);
    }
    tv::ReplaceFileWith(pointsFile, points);
    tv::ReplaceFileWith(p_RacineFileName + ".3dm", numbers);
}
