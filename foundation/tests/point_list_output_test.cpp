// Text, XYZ and DXF output of the point lists: exact texts, golden files,
// an independent DXF reader, and files left alone on failure.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "foundation/errors.h"
#include "foundation/liste_vect2.h"
#include "foundation/liste_vect3.h"
#include "testsupport/temp_dir.h"

using tv::test::ReadFileBytes;
using tv::test::TempDir;

namespace {

// The golden files of this subsystem.
std::filesystem::path Golden(const char* name) {
    // Golden files sit in a foundation subfolder of the test data directory, and the tests compare
    // written bytes to them exactly.
    return tv::test::TestDataDir() / "foundation" / name;
}

// Appends the points in the order given; the 2D list spells its append Ajouter, while the 3D
// helper below uses ajouter.
t_liste_vect2 list2(std::initializer_list<t_vect2> pts) {
    t_liste_vect2 l;
    for (const t_vect2& p : pts) l.Ajouter(p);
    return l;
}

t_liste_vect3 list3(std::initializer_list<t_vect3> pts) {
    t_liste_vect3 l;
    for (const t_vect3& p : pts) l.ajouter(p);
    return l;
}

// Runs the texts under a "," decimal locale when one is installed.
class CommaLocale {
public:
    // Tries the names in order and stops at the first one setlocale accepts; if none is installed
    // the locale is left unchanged and active() stays false.
    CommaLocale() {
        for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"})
            if (std::setlocale(LC_ALL, name)) {
                active_ = true;
                break;
            }
    }
    // Resets to the C locale on destruction even when no comma locale was set, so later tests
    // start from C.
    ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
    bool active() const { return active_; }

private:
    bool active_ = false;
};

}  // namespace

TEST(PointListOutput, ToText) {
    // Each pass builds its own CommaLocale, so both passes run under a comma locale when one
    // exists; the second pass is skipped only when none could be set.
    for (int pass = 0; pass < 2; ++pass) {
        CommaLocale comma;
        if (pass == 1 && !comma.active()) continue;
        // An empty list gives an empty string even when indices are requested.
        EXPECT_EQ(t_liste_vect2().ToText(true), "");
        // Points are joined by ';' with six decimals and a '.' under any locale, so 1e-7 rounds to
        // 0.000000.
        EXPECT_EQ(list2({{1.5f, -2}, {0, 1e-7f}}).ToText(false), "(1.500000;-2.000000);(0.000000;0.000000)");
        // With the flag, each point is prefixed by its zero-based position and a colon.
        EXPECT_EQ(list2({{1.5f, -2}, {3, 4}}).ToText(true), "0:(1.500000;-2.000000);1:(3.000000;4.000000)");
        // 1e6 prints all its digits plus six decimals, with no exponent form.
        EXPECT_EQ(list3({{1, 2, 3}, {0.25f, -0.5f, 1e6f}}).ToText(true),
                  "0:(1.000000;2.000000;3.000000);1:(0.250000;-0.500000;1000000.000000)");
    }
}

TEST(PointListOutput, XyzLinesAndFiles) {
    std::vector<std::string> lines{"kept"};
    // Appends to the existing lines: a 2D point gives x and y with eight decimals and a literal
    // 0.0 for z, tab separated, followed by one empty line.
    list2({{1, 2}}).AddToXYZStringList(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"kept", "1.00000000\t2.00000000\t0.0", ""}));
    lines.clear();
    // A 3D point prints z with eight decimals too; 0.125 is exact in single precision, so it shows
    // as 0.12500000.
    list3({{1, -2, 0.125f}}).AddToXYZStringList(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"1.00000000\t-2.00000000\t0.12500000", ""}));

    TempDir dir;
    const std::string f2 = (dir / "a.xyz").string();
    const std::string f3 = (dir / "b.xyz").string();
    // The files below are written under a comma locale when one is installed, yet must still use
    // '.'.
    CommaLocale comma;
    // In the file each line ends in CRLF, and the empty closing entry becomes a final bare CRLF.
    list2({{1, 2}, {0.1f, 0}}).SaveToXYZFile(f2);
    // 0.1 in single precision shown with eight decimals.
    EXPECT_EQ(ReadFileBytes(f2), "1.00000000\t2.00000000\t0.0\r\n0.10000000\t0.00000000\t0.0\r\n\r\n");
    // An empty list still writes the closing empty line, so the file holds only CRLF.
    t_liste_vect3().SaveToXYZFile(f3);
    EXPECT_EQ(ReadFileBytes(f3), "\r\n");
}

TEST(PointListOutput, DxfMatchesGoldenFiles) {
    TempDir dir;
    CommaLocale comma;
    const std::string f2 = (dir / "p2.dxf").string();
    // The 2D writer takes just the precision flag; false gives six decimals, as the
    // DxfCoordinateFields cases show.
    list2({{1.5f, -2}}).EcrireDansFichierDXF(f2, false);
    EXPECT_EQ(ReadFileBytes(f2), ReadFileBytes(Golden("polyline_2d_point.dxf")));

    const std::string f3 = (dir / "p3.dxf").string();
    // Mode -1 writes the points as a 3D polyline, compared with its own golden file.
    list3({{1, 2, 3}}).EcrireDansFichierDXF(f3, -1, false);
    EXPECT_EQ(ReadFileBytes(f3), ReadFileBytes(Golden("polyline_3d_point.dxf")));

    // Mode 0 or more goes through the planar projection: (x, z) here.
    const std::string f1 = (dir / "p1.dxf").string();
    list3({{1.5f, 7, -2}}).EcrireDansFichierDXF(f1, 1, false);
    // The y of 7 is dropped and z becomes the second coordinate, so the bytes must equal the 2D
    // file for (1.5, -2).
    EXPECT_EQ(ReadFileBytes(f1), ReadFileBytes(f2));
}

TEST(PointListOutput, DxfCoordinateFields) {
    TempDir dir;
    const std::string f = (dir / "c.dxf").string();
    struct Case {
        float value;
        bool high;
        const char* text;
    };
    // Values shorter than ten characters are right-aligned, so 0 gets two leading spaces; high
    // precision switches to twelve decimals.
    const Case cases[] = {
        {0, false, "  0.000000"},
        {-1234.5f, false, "-1234.500000"},  // wider than ten characters: not cut
        {0.1f, true, "0.100000001490"},     // the single nearest 0.1, twelve decimals
        {2.5e-7f, false, "  0.000000"},     // exact value just below 2.5e-7 rounds down
        {1e9f, false, "1000000000.000000"},
    };
    for (const Case& c : cases) {
        list3({{c.value, 0, 0}}).EcrireDansFichierDXF(f, -1, c.high);
        const std::string text = ReadFileBytes(f);
        // The expected text is anchored between the vertex subclass marker and group code 20, so
        // the whole x field must match, leading spaces included.
        const std::string expected = "AcDb3dPolylineVertex\r\n 10\r\n" + std::string(c.text) + "\r\n 20\r\n";
        EXPECT_NE(text.find(expected), std::string::npos) << c.text << "\n" << text;
    }
}

TEST(PointListOutput, FailedWritesLeaveFilesAlone) {
    TempDir dir;
    const std::string f = (dir / "keep.dxf").string();
    tv::test::WriteFileBytes(f, "old");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN in a later point, and an infinity with high precision, must each throw tv::Error and
    // leave the file reading "old".
    EXPECT_THROW(list2({{0, 0}, {nan, 1}}).EcrireDansFichierDXF(f, false), tv::Error);
    EXPECT_THROW(list3({{0, 0, std::numeric_limits<float>::infinity()}}).EcrireDansFichierDXF(f, -1, true),
                 tv::Error);
    EXPECT_EQ(ReadFileBytes(f), "old");

    // The parent folders do not exist, so both writers must throw EFCreateError and create
    // nothing.
    const std::string missing = (dir / "no" / "such" / "folder.dxf").string();
    EXPECT_THROW(list2({{0, 0}}).EcrireDansFichierDXF(missing, false), EFCreateError);
    EXPECT_THROW(list2({{0, 0}}).SaveToXYZFile(missing), EFCreateError);
    EXPECT_FALSE(std::filesystem::exists(missing));
    // Only the kept file remains: no temporary left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// An independent reader (ezdxf of the system's Python) reads the golden files
// as one planar and one 3D polyline with the right vertices.
TEST(PointListOutput, GoldenDxfReadByEzdxf) {
    std::string python;
    // Tries the absolute path first, then python3 on PATH; the probe's output is discarded, so
    // only its exit status decides.
    for (const char* candidate : {"/usr/bin/python3", "python3"}) {
        const std::string probe = std::string(candidate) + " -c 'import ezdxf' >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0) {
            python = candidate;
            break;
        }
    }
    // Without ezdxf the test is skipped rather than failed.
    if (python.empty()) GTEST_SKIP() << "python3-ezdxf is not installed";
    const std::string script =
        "import sys, ezdxf\n"
        "for f in sys.argv[1:]:\n"
        "    doc = ezdxf.readfile(f)\n"
        "    for e in doc.modelspace():\n"
        "        print(e.dxftype(), e.is_3d_polyline, [tuple(v.dxf.location) for v in e.vertices])\n";
    TempDir dir;
    tv::test::WriteFileBytes(dir / "read.py", script);
    // Both golden files are read in one run, and stderr is merged into the captured text so that a
    // Python error shows up in the failure message.
    const std::string cmd = python + " " + (dir / "read.py").string() + " " +
                            (Golden("polyline_2d_point.dxf")).string() + " " +
                            (Golden("polyline_3d_point.dxf")).string() + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, pipe)) out += buf;
    // pclose gives the script's exit status; a nonzero status, such as a read error, fails the
    // test and prints the captured output.
    EXPECT_EQ(pclose(pipe), 0) << out;
    // One line per entity: the type, the is_3d_polyline flag, and the vertex locations, with the
    // planar file's z read as 0.0.
    EXPECT_EQ(out,
              "POLYLINE False [(1.5, -2.0, 0.0)]\n"
              "POLYLINE True [(1.0, 2.0, 3.0)]\n");
}
