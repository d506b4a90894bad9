// t_polygone_3d: the legacy ".3dp" / ".3dm" pair, byte for byte.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <limits>
#include <string>

#include "foundation/errors.h"
#include "geometry/polygon_3d.h"
#include "geometry/tests/polygon_3d_fixtures.h"
#include "testsupport/temp_dir.h"

using tv::test::Poly3;
using tv::test::ReadFileBytes;
using tv::test::TempDir;

namespace {

// Reference files are read from the geometry folder of the test data directory.
std::filesystem::path Golden(const char* name) {
    return tv::test::TestDataDir() / "geometry" / name;
}

// The ".3dp" line of one point.
std::string line3dp(const t_vect3& p) {
    // A one-point polyline is written into a temporary directory, so the whole .3dp file is that
    // point's single line.
    TempDir dir;
    const std::string root = (dir / "one").string();
    Poly3({p}).exportTo3dp3dmFiles(root);
    return ReadFileBytes(root + ".3dp");
}

}  // namespace

// The candidate locales are tried in order, and the loop stops at the first one that is installed.
// If none is, the export runs under the current locale.
TEST(Polygon3dExport, MatchesGoldenFiles) {
    // Under a "," decimal locale when one is installed: the text must not change.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"})
        if (std::setlocale(LC_ALL, name) != nullptr) break;
    TempDir dir;
    const std::string root = (dir / "edge").string();
    Poly3({{1.5f, 0, 0}, {0, -2, 3}}).exportTo3dp3dmFiles(root);
    // The "C" locale is restored right after writing, so later tests do not run under a comma
    // locale.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(ReadFileBytes(root + ".3dp"), ReadFileBytes(Golden("polyline_two_points.3dp")));
    EXPECT_EQ(ReadFileBytes(root + ".3dm"), ReadFileBytes(Golden("polyline_two_points.3dm")));
    // The .3dm file holds point numbers starting at 1, separated by single spaces, with no line
    // ending.
    EXPECT_EQ(ReadFileBytes(root + ".3dm"), "1 2");
}

TEST(Polygon3dExport, RealFields) {
    struct Case {
        float value;
        const char* text;
    };
    // Each field has a sign column (a space when not negative), one digit, a point, 14 digits,
    // then E, a sign and a four-digit exponent. For example, 0.125 becomes "
    // 1.25000000000000E-0001". A line is three fields joined by tabs and ending in CRLF.
    const Case cases[] = {
        {0.125f, " 1.25000000000000E-0001"},
        {-1024, "-1.02400000000000E+0003"},
        {1e10f, " 1.00000000000000E+0010"},
        {0.1f, " 1.00000001490116E-0001"},    // the single nearest 0.1, 15 digits
        {-0.0f, " 0.00000000000000E+0000"},   // no negative zero
        {3e-39f, " 3.00000064591600E-0039"},  // denormal single
    };
    for (const Case& c : cases) {
        const std::string field = std::string(c.text);
        EXPECT_EQ(line3dp({c.value, 1, 1}), field + "\t 1.00000000000000E+0000\t 1.00000000000000E+0000\r\n")
            << c.text;
    }
}

TEST(Polygon3dExport, PointNumbersAndEmptyPolyline) {
    TempDir dir;
    const std::string root = (dir / "many").string();
    t_polygone_3d p;
    for (int i = 0; i < 12; ++i) p.ajouter({static_cast<float>(i), 0, 0});
    p.exportTo3dp3dmFiles(root);
    // Numbers from 10 upward are not padded.
    EXPECT_EQ(ReadFileBytes(root + ".3dm"), "1 2 3 4 5 6 7 8 9 10 11 12");
    const std::string empty = (dir / "empty").string();
    // An empty polyline still creates both files, and both are empty.
    t_polygone_3d().exportTo3dp3dmFiles(empty);
    EXPECT_EQ(ReadFileBytes(empty + ".3dp"), "");
    EXPECT_EQ(ReadFileBytes(empty + ".3dm"), "");
}

TEST(Polygon3dExport, FailuresWriteNothing) {
    TempDir dir;
    const std::string root = (dir / "bad").string();
    // The bad value sits in the second point, index 1, which the error message names. Neither file
    // may exist after the throw.
    for (const float v : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        try {
            Poly3({{0, 0, 0}, {1, v, 0}}).exportTo3dp3dmFiles(root);
            ADD_FAILURE() << "no error for " << v;
        } catch (const tv::NonFiniteCoordinateError& e) {
            EXPECT_NE(std::string(e.what()).find("point 1"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(std::filesystem::exists(root + ".3dp"));
        EXPECT_FALSE(std::filesystem::exists(root + ".3dm"));
    }
    // A missing parent directory makes file creation fail with EFCreateError.
    EXPECT_THROW(Poly3({{0, 0, 0}}).exportTo3dp3dmFiles((dir / "missing" / "x").string()), EFCreateError);
}
