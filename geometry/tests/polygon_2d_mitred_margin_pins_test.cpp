// The exact outputs of the mitred margin, pinned point by point in
// testdata/geometry/mitred_margin_pins.txt: on dense wavy outlines (32,000
// vertices about 1,000 units across, a margin of 5), where the disk's reach
// covers the whole window of segments a contact search looks at, so that the
// searches refuse segments by their bounds rather than by their frames; and
// on combs of needle-thin teeth, where contacts come almost head-on. A change
// of the exact tests or of the walk shows here as the points that moved.
//
// The file holds per case a line "<case>: <count> points", then one point a
// line, each coordinate the shortest decimal that reads back to the same
// float. To rewrite it after a deliberate change of the results, run
//   TV_UPDATE_GOLDEN=1 tv_geometry_tests --gtest_filter='MitredMarginPins.*'
// and commit it with that change.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/polygon_2d.h"
#include "testsupport/outline_comparison.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wavy_outline.h"

namespace {

struct PinnedCase {
    std::string name;
    t_polygone_2d margin;
};

std::vector<PinnedCase> Cases() {
    std::vector<PinnedCase> cases;
    const struct {
        const char* name;
        double ripple, noise;
        bool inside;
    } wavy[] = {
        // Hollows narrower than the disk outside, crests inside.
        {"two-wave outside", 15.0, 0.0, false},
        {"two-wave inside", 15.0, 0.0, true},
        // A noise of several vertex spacings: contacts at nearly every edge.
        {"noisy outside", 0.0, 2.0, false},
        {"one-wave outside", 0.0, 0.02, false},
    };
    for (const auto& c : wavy)
        cases.push_back({c.name, std::move(*tv::test::WavyOutline(32000, c.noise, 0.0, c.ripple)
                                                .get_polygone_marge(5.0f, c.inside, true))});
    // Combs of 40 teeth 10 units high: the margin's disk slides along one
    // side of a tooth and meets the other side coming back almost head-on.
    for (const float width : {0.01f, 0.2f, 2.9f})
        for (const float margin : {0.5f, 2.0f})
            for (const bool inside : {false, true}) {
                std::ostringstream name;
                name << "comb of width " << width << ", margin " << margin
                     << (inside ? " inside" : " outside");
                cases.push_back({name.str(), std::move(*tv::test::NeedleComb(40, width).get_polygone_marge(
                                                 margin, inside, true))});
            }
    return cases;
}

std::string Decimal(float x) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, x).ptr);
}

std::string PinnedText(const std::vector<PinnedCase>& cases) {
    std::ostringstream text;
    text << "# Exact outputs of get_polygone_marge, one point a line (shortest decimals).\n"
         << "# Written by polygon_2d_mitred_margin_pins_test.cpp (TV_UPDATE_GOLDEN=1); do not edit.\n";
    for (const PinnedCase& c : cases) {
        text << c.name << ": " << c.margin.Count() << " points\n";
        for (std::int32_t i = 0; i < c.margin.Count(); ++i)
            text << Decimal(c.margin[i][0]) << " " << Decimal(c.margin[i][1]) << "\n";
    }
    return text.str();
}

// The cases of the pinned text, by name.
std::map<std::string, t_polygone_2d> ReadPinned(const std::string& text) {
    std::map<std::string, t_polygone_2d> cases;
    std::istringstream lines(text);
    std::string line;
    t_polygone_2d* current = nullptr;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (const std::size_t colon = line.find(": "); colon != std::string::npos) {
            current = &cases[line.substr(0, colon)];
            continue;
        }
        t_vect2 v{};
        const char* end = line.data() + line.size();
        const auto x = std::from_chars(line.data(), end, v[0]);
        const auto y = x.ec == std::errc() && x.ptr != end ? std::from_chars(x.ptr + 1, end, v[1]) : x;
        if (current == nullptr || x.ec != std::errc() || y.ec != std::errc()) {
            ADD_FAILURE() << "unreadable pinned line: " << line;
            continue;
        }
        current->Ajouter(v);
    }
    return cases;
}

TEST(MitredMarginPins, OutputsAreThoseOfTheGoldenFile) {
    const std::filesystem::path golden = tv::test::TestDataDir() / "geometry" / "mitred_margin_pins.txt";
    const std::vector<PinnedCase> cases = Cases();
    if (std::getenv("TV_UPDATE_GOLDEN") != nullptr) tv::test::WriteFileBytes(golden, PinnedText(cases));
    const std::map<std::string, t_polygone_2d> pinned = ReadPinned(tv::test::ReadFileBytes(golden));
    EXPECT_EQ(pinned.size(), cases.size());
    for (const PinnedCase& c : cases) {
        const auto found = pinned.find(c.name);
        if (found == pinned.end()) {
            ADD_FAILURE() << c.name << ": not in the golden file";
            continue;
        }
        EXPECT_TRUE(tv::test::SamePoints(found->second, c.margin)) << c.name;
    }
}

}  // namespace
