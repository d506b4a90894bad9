// Files written by another CAD library (python3-ezdxf, R12 to R2018): read and
// flattened here, they give the geometry that library computes for them.
// Skipped when python3-ezdxf is not installed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/boolean_list.h"
#include "foundation/colour_lists.h"
#include "geometry/dxf_model.h"
#include "geometry/polygon_lists.h"
#include "testsupport/temp_dir.h"

namespace {

using Points = std::vector<t_vect3>;

// Both the interpreter path and the ezdxf import must succeed. std::system returns 0 only for a
// zero exit status, and the import's output is discarded.
bool HaveEzdxf() {
    return std::filesystem::exists("/usr/bin/python3") &&
           std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0;
}

// The result is the distance to the nearest point on any segment, found by projecting onto each
// segment and clamping. For example, p = (0.5, 1, 0) against (0,0,0)-(1,0,0) gives t = 0.5 and
// distance 1. A one-point line is measured to that point, and an empty line returns 1e300.
double DistanceToPolyline(const t_vect3& p, const Points& line) {
    if (line.size() == 1) return std::hypot(p[0] - line[0][0], p[1] - line[0][1], p[2] - line[0][2]);
    double best = 1e300;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const double ax = line[i][0], ay = line[i][1], az = line[i][2];
        const double dx = line[i + 1][0] - ax, dy = line[i + 1][1] - ay, dz = line[i + 1][2] - az;
        const double len2 = dx * dx + dy * dy + dz * dz;
        // A zero-length segment has len2 = 0; it takes t = 0 and is measured to its start.
        double t = len2 > 0 ? ((p[0] - ax) * dx + (p[1] - ay) * dy + (p[2] - az) * dz) / len2 : 0.0;
        // Clamping t to [0, 1] keeps the foot on the segment rather than on its infinite line.
        t = std::fmax(0.0, std::fmin(1.0, t));
        best = std::fmin(best, std::hypot(p[0] - (ax + t * dx), p[1] - (ay + t * dy), p[2] - (az + t * dz)));
    }
    return best;
}

// Each curve lies on the other within the tolerance, ends on the same points.
bool SameCurve(const Points& a, const Points& b, double tol) {
    // An empty curve matches nothing, so a blank expected line can never be paired.
    if (a.empty() || b.empty()) return false;
    const auto near = [&](const t_vect3& p, const t_vect3& q) {
        return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]) <= tol;
    };
    // Open curves end on the same points; closed ones may start anywhere.
    if (!near(b.front(), b.back()) && !near(a.front(), b.front()) && !near(a.front(), b.back())) return false;
    // The check runs in both directions: one direction alone would accept a curve that covers only
    // part of the other.
    for (const auto& p : a)
        if (DistanceToPolyline(p, b) > tol) return false;
    for (const auto& p : b)
        if (DistanceToPolyline(p, a) > tol) return false;
    return true;
}

// Each line holds a point count followed by x y z for each point. The classic locale keeps '.' as
// the decimal mark whatever the global locale is. A blank line leaves n at 0 and adds an empty
// entry.
std::vector<Points> ReadExpected(const std::filesystem::path& file) {
    std::vector<Points> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        s.imbue(std::locale::classic());
        std::size_t n = 0;
        s >> n;
        Points pts(n);
        for (auto& p : pts) s >> p[0] >> p[1] >> p[2];
        out.push_back(std::move(pts));
    }
    return out;
}

}  // namespace

// The script writes one drawing and one expected-geometry text file per DXF version into the
// temporary folder.
TEST(DxfCorpus, FlattenedGeometryMatchesTheWritingLibrary) {
    if (!HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf not installed";
    tv::test::TempDir dir;
    const std::string cmd = "/usr/bin/python3 " +
                            (tv::test::TestDataDir() / "geometry" / "dxf" / "make_corpus.py").string() + " " +
                            dir.path().string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (const char* version : {"R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"}) {
        SCOPED_TRACE(version);
        t_fichierDxf2005 dxf;
        ASSERT_TRUE(dxf.LireDXFFromFile((dir / (std::string(version) + ".dxf")).string()));
        t_liste_polygone_3d polys;
        t_liste_facette facets;
        dxf.ExtraireListePolyLines3DEtListeFacettes(polys, nullptr, nullptr, &facets, nullptr, nullptr);
        const std::vector<Points> expected = ReadExpected(dir / (std::string(version) + ".txt"));
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(polys.Count(), static_cast<std::int32_t>(expected.size()));
        // Marking a polyline as used keeps the matching one-to-one: two identical expected
        // primitives need two matching polylines.
        std::vector<bool> used(static_cast<std::size_t>(polys.Count()), false);
        for (std::size_t k = 0; k < expected.size(); ++k) {
            bool found = false;
            for (std::int32_t i = 0; i < polys.Count() && !found; ++i) {
                if (used[static_cast<std::size_t>(i)] || !SameCurve(polys[i]->points(), expected[k], 2e-3))
                    continue;
                used[static_cast<std::size_t>(i)] = true;
                found = true;
            }
            EXPECT_TRUE(found) << "primitive " << k << " of " << expected[k].size() << " points from ("
                               << expected[k][0][0] << ", " << expected[k][0][1] << ", " << expected[k][0][2]
                               << ") has no match";
        }
        // Each version's drawing must give exactly two facets.
        EXPECT_EQ(facets.Count(), 2);
    }
}
