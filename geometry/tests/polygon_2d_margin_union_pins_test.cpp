// The exact outputs of the margins (rounded and mitred) and of the union of
// two outlines on a table of outlines, pinned bit for bit: a change to the
// searches or helpers behind them must leave every coordinate as it was.
//
// The golden file testdata/geometry/margin_union_pins.txt holds, per case,
// the point counts of the input(s) and of the result with a 64-bit FNV-1a
// hash of their exact bits (the count, then each float's bit pattern), and
// for results of at most kListed points the points themselves in hex-float.
// A coordinate that is not a number is pinned as such, whatever its sign and
// payload: those follow the order in which the compiler takes the operands,
// which differs between optimised and debug builds.
// A hash of each run of kChunk result points follows, so a difference is
// located. To rewrite the file after a deliberate change of the results, run
//   TV_UPDATE_GOLDEN=1 tv_geometry_tests --gtest_filter='MarginUnionPins.*'
// and commit it with that change.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/polygon_2d.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wavy_outline.h"

namespace {

constexpr std::int32_t kListed = 40;  // results listed point by point up to this count
constexpr std::int32_t kChunk = 512;  // points per located hash
constexpr int kModerate = 2000;       // vertices of the wave and noise outlines

// The bit pattern of x, one for every value that is not a number.
std::uint32_t Bits(float x) {
    return std::isnan(x) ? 0x7fc00000u : std::bit_cast<std::uint32_t>(x);
}

// FNV-1a over the count and the bit patterns of the points [start, end).
std::uint64_t Hash(const t_polygone_2d& p, std::int32_t start, std::int32_t end) {
    std::uint64_t h = 14695981039346656037ull;
    const auto bytes = [&h](std::uint32_t v) {
        for (int k = 0; k < 4; ++k) {
            h ^= (v >> (8 * k)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    bytes(static_cast<std::uint32_t>(end - start));
    for (std::int32_t i = start; i < end; ++i) {
        bytes(Bits(p[i][0]));
        bytes(Bits(p[i][1]));
    }
    return h;
}

std::string Hex(std::uint64_t h) {
    char text[17];
    const auto end = std::to_chars(text, text + 16, h, 16).ptr;
    return std::string(16 - static_cast<std::size_t>(end - text), '0') + std::string(text, end);
}

std::string HexFloat(float x) {
    if (std::isnan(x)) return "nan";
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, x, std::chars_format::hex).ptr;
    return std::string(text, end);
}

std::string Summary(const t_polygone_2d& p) {
    return std::to_string(p.Count()) + ":" + Hex(Hash(p, 0, p.Count()));
}

// ---- The outlines ----

// A closed outline of n vertices, counter-clockwise, radius 500 + 40 sin(7a)
// plus `ripple` sin(61a), plus a uniform noise of +-noise from a fixed seed.
t_polygone_2d Wavy(int n, double ripple, double noise) {
    return tv::test::WavyOutline(n, noise, 0.0, ripple);
}

t_polygone_2d Moved(const t_polygone_2d& p, float dx, float dy) {
    t_polygone_2d r;
    for (std::int32_t i = 0; i < p.Count(); ++i) r.Ajouter({p[i][0] + dx, p[i][1] + dy});
    return r;
}

t_polygone_2d Reversed(const t_polygone_2d& p) {
    t_polygone_2d r;
    for (std::int32_t i = p.Count() - 1; i >= 0; --i) r.Ajouter(p[i]);
    return r;
}

t_polygone_2d Points(std::initializer_list<t_vect2> points) {
    t_polygone_2d p;
    for (const t_vect2& v : points) p.Ajouter(v);
    return p;
}

t_polygone_2d Square() {
    return Points({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
}

// A square of side 10 with a slot 1 wide and 6 deep cut into its top.
t_polygone_2d Slot() {
    return Points({{0, 0}, {10, 0}, {10, 10}, {5.5f, 10}, {5.5f, 4}, {4.5f, 4}, {4.5f, 10}, {0, 10}, {0, 0}});
}

// The first 400 points of the two-wave outline, open.
t_polygone_2d OpenTwoWave() {
    const t_polygone_2d v = Wavy(kModerate, 15.0, 0.02);
    t_polygone_2d p;
    for (std::int32_t i = 0; i < 400; ++i) p.Ajouter(v[i]);
    return p;
}

// A one-wave outline with one point that is not a number.
t_polygone_2d WithNaN() {
    t_polygone_2d p = Wavy(300, 0.0, 0.02);
    p.set_element(120, {std::numeric_limits<float>::quiet_NaN(), p[120][1]});
    return p;
}

struct Figure {
    const char* name;
    std::function<t_polygone_2d()> outline;
    float margin;
    bool closed;
};

std::vector<Figure> Figures() {
    return {
        {"square", Square, 0.1f, true},
        {"square_cw", [] { return Reversed(Square()); }, 0.1f, true},
        {"slot", Slot, 0.8f, true},
        {"open_two_wave", OpenTwoWave, 5.0f, false},
        {"nan_point", WithNaN, 5.0f, true},
        {"one_wave", [] { return Wavy(kModerate, 0.0, 0.02); }, 5.0f, true},
        {"two_wave", [] { return Wavy(kModerate, 15.0, 0.02); }, 5.0f, true},
        {"noisy", [] { return Wavy(kModerate, 0.0, 2.0); }, 5.0f, true},
    };
}

// The pinned text of one result: a summary line, then its points when few,
// then the hashes of its runs of kChunk points when many.
void Write(std::ostringstream& text, const std::string& name, const std::string& input,
           const t_polygone_2d& r) {
    text << name << " in=" << input << " out=" << Summary(r) << "\n";
    if (r.Count() <= kListed) {
        for (std::int32_t i = 0; i < r.Count(); ++i)
            text << "  " << HexFloat(r[i][0]) << " " << HexFloat(r[i][1]) << "\n";
        return;
    }
    text << " ";
    for (std::int32_t start = 0; start < r.Count(); start += kChunk)
        text << " " << Hex(Hash(r, start, std::min(r.Count(), start + kChunk)));
    text << "\n";
}

std::string PinnedText() {
    std::ostringstream text;
    text << "# Exact outputs of get_polygone_marge2, get_polygone_marge and sommePoly.\n"
         << "# Written by polygon_2d_margin_union_pins_test.cpp (TV_UPDATE_GOLDEN=1); do not edit.\n";
    for (const Figure& f : Figures()) {
        const t_polygone_2d p = f.outline();
        const std::string input = Summary(p);
        for (const bool inside : {false, true}) {
            const std::string side = std::string(f.name) + (inside ? " inside" : " outside");
            Write(text, side + " rounded", input,
                  *p.get_polygone_marge2(f.margin, inside, f.closed, false, false, 0, 0, 0.5f, 0.1f));
            Write(text, side + " sharp", input,
                  *p.get_polygone_marge2(f.margin, inside, f.closed, false, false, 0, 0, -1.0f, 0.1f));
            Write(text, side + " simplified", input,
                  *p.get_polygone_marge2(f.margin, inside, f.closed, true, true, 0.05f, 0.01f, 0.5f, 0.1f));
            Write(text, side + " mitred", input, *p.get_polygone_marge(f.margin, inside, f.closed));
        }
    }
    const struct {
        const char* name;
        std::function<t_polygone_2d()> outline;
        float dx, dy;
    } unions[] = {
        {"square", Square, 0.5f, 0.25f},
        {"one_wave", [] { return Wavy(kModerate, 0.0, 0.02); }, 600.0f, 0.0f},
        {"two_wave", [] { return Wavy(kModerate, 15.0, 0.02); }, 600.0f, 37.0f},
        {"noisy", [] { return Wavy(kModerate, 0.0, 2.0); }, 600.0f, 0.0f},
        {"nan_point", WithNaN, 600.0f, 0.0f},
    };
    for (const auto& u : unions) {
        const t_polygone_2d a = u.outline();
        const t_polygone_2d b = Moved(a, u.dx, u.dy);
        Write(text, std::string(u.name) + " union", Summary(a) + "+" + Summary(b), *a.sommePoly(b));
    }
    return text.str();
}

TEST(MarginUnionPins, OutputsAreThoseOfTheGoldenFile) {
    const std::filesystem::path golden = tv::test::TestDataDir() / "geometry" / "margin_union_pins.txt";
    const std::string written = PinnedText();
    if (std::getenv("TV_UPDATE_GOLDEN") != nullptr) tv::test::WriteFileBytes(golden, written);
    const std::string expected = tv::test::ReadFileBytes(golden);
    // Case by case, so that a failure names the cases that changed.
    std::istringstream a(expected), e(written);
    std::string lineExpected, lineWritten;
    std::int32_t line = 0;
    while (std::getline(a, lineExpected) && std::getline(e, lineWritten)) {
        ++line;
        EXPECT_EQ(lineWritten, lineExpected) << "line " << line;
    }
    EXPECT_EQ(written.size(), expected.size());
}

}  // namespace
