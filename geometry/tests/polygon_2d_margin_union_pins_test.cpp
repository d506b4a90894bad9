// The exact outputs of the margins (rounded and mitred) and of the union of
// two outlines on a table of outlines, pinned bit for bit: a change to the
// searches or helpers behind them must leave every coordinate as it was.
//
// The golden file testdata/geometry/margin_union_pins.txt holds, per case,
// the point counts of the input(s) and of the result with a 64-bit FNV-1a
// hash of their exact bits (the count, then each float's bit pattern), and
// for results of at most kListes points the points themselves in hex-float.
// A coordinate that is not a number is pinned as such, whatever its sign and
// payload: those follow the order in which the compiler takes the operands,
// which differs between optimised and debug builds.
// A hash of each run of kTranche result points follows, so a difference is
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

constexpr std::int32_t kListes = 40;    // results listed point by point up to this count
constexpr std::int32_t kTranche = 512;  // points per located hash
constexpr int kModere = 2000;           // vertices of the wave and noise outlines

// The bit pattern of x, one for every value that is not a number.
std::uint32_t Bits(float x) {
    return std::isnan(x) ? 0x7fc00000u : std::bit_cast<std::uint32_t>(x);
}

// FNV-1a over the count and the bit patterns of the points [debut, fin).
std::uint64_t Empreinte(const t_polygone_2d& p, std::int32_t debut, std::int32_t fin) {
    std::uint64_t h = 14695981039346656037ull;
    const auto octets = [&h](std::uint32_t v) {
        for (int k = 0; k < 4; ++k) {
            h ^= (v >> (8 * k)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    octets(static_cast<std::uint32_t>(fin - debut));
    for (std::int32_t i = debut; i < fin; ++i) {
        octets(Bits(p[i][0]));
        octets(Bits(p[i][1]));
    }
    return h;
}

std::string Hexa(std::uint64_t h) {
    char texte[17];
    const auto fin = std::to_chars(texte, texte + 16, h, 16).ptr;
    return std::string(16 - static_cast<std::size_t>(fin - texte), '0') + std::string(texte, fin);
}

std::string HexaFlottant(float x) {
    if (std::isnan(x)) return "nan";
    char texte[32];
    const auto fin = std::to_chars(texte, texte + sizeof texte, x, std::chars_format::hex).ptr;
    return std::string(texte, fin);
}

std::string Resume(const t_polygone_2d& p) {
    return std::to_string(p.Count()) + ":" + Hexa(Empreinte(p, 0, p.Count()));
}

// ---- The outlines ----

// A closed outline of n vertices, counter-clockwise, radius 500 + 40 sin(7a)
// plus `onde` sin(61a), plus a uniform noise of +-bruit from a fixed seed.
t_polygone_2d Vague(int n, double onde, double bruit) {
    return tv::test::WavyOutline(n, bruit, 0.0, onde);
}

t_polygone_2d Decale(const t_polygone_2d& p, float dx, float dy) {
    t_polygone_2d r;
    for (std::int32_t i = 0; i < p.Count(); ++i) r.Ajouter({p[i][0] + dx, p[i][1] + dy});
    return r;
}

t_polygone_2d Inverse(const t_polygone_2d& p) {
    t_polygone_2d r;
    for (std::int32_t i = p.Count() - 1; i >= 0; --i) r.Ajouter(p[i]);
    return r;
}

t_polygone_2d Points(std::initializer_list<t_vect2> points) {
    t_polygone_2d p;
    for (const t_vect2& v : points) p.Ajouter(v);
    return p;
}

t_polygone_2d Carre() {
    return Points({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
}

// A square of side 10 with a slot 1 wide and 6 deep cut into its top.
t_polygone_2d Fente() {
    return Points({{0, 0}, {10, 0}, {10, 10}, {5.5f, 10}, {5.5f, 4}, {4.5f, 4}, {4.5f, 10}, {0, 10}, {0, 0}});
}

// The first 400 points of the two-wave outline, open.
t_polygone_2d Ouverte() {
    const t_polygone_2d v = Vague(kModere, 15.0, 0.02);
    t_polygone_2d p;
    for (std::int32_t i = 0; i < 400; ++i) p.Ajouter(v[i]);
    return p;
}

// A one-wave outline with one point that is not a number.
t_polygone_2d AvecNaN() {
    t_polygone_2d p = Vague(300, 0.0, 0.02);
    p.set_element(120, {std::numeric_limits<float>::quiet_NaN(), p[120][1]});
    return p;
}

struct Figure {
    const char* nom;
    std::function<t_polygone_2d()> contour;
    float marge;
    bool ferme;
};

std::vector<Figure> Figures() {
    return {
        {"square", Carre, 0.1f, true},
        {"square_cw", [] { return Inverse(Carre()); }, 0.1f, true},
        {"slot", Fente, 0.8f, true},
        {"open_two_wave", Ouverte, 5.0f, false},
        {"nan_point", AvecNaN, 5.0f, true},
        {"one_wave", [] { return Vague(kModere, 0.0, 0.02); }, 5.0f, true},
        {"two_wave", [] { return Vague(kModere, 15.0, 0.02); }, 5.0f, true},
        {"noisy", [] { return Vague(kModere, 0.0, 2.0); }, 5.0f, true},
    };
}

// The pinned text of one result: a summary line, then its points when few,
// then the hashes of its runs of kTranche points when many.
void Ecrire(std::ostringstream& texte, const std::string& cas, const std::string& entree,
            const t_polygone_2d& r) {
    texte << cas << " in=" << entree << " out=" << Resume(r) << "\n";
    if (r.Count() <= kListes) {
        for (std::int32_t i = 0; i < r.Count(); ++i)
            texte << "  " << HexaFlottant(r[i][0]) << " " << HexaFlottant(r[i][1]) << "\n";
        return;
    }
    texte << " ";
    for (std::int32_t debut = 0; debut < r.Count(); debut += kTranche)
        texte << " " << Hexa(Empreinte(r, debut, std::min(r.Count(), debut + kTranche)));
    texte << "\n";
}

std::string TexteEpingle() {
    std::ostringstream texte;
    texte << "# Exact outputs of get_polygone_marge2, get_polygone_marge and sommePoly.\n"
          << "# Written by polygon_2d_margin_union_pins_test.cpp (TV_UPDATE_GOLDEN=1); do not edit.\n";
    for (const Figure& f : Figures()) {
        const t_polygone_2d p = f.contour();
        const std::string entree = Resume(p);
        for (const bool dedans : {false, true}) {
            const std::string cote = std::string(f.nom) + (dedans ? " inside" : " outside");
            Ecrire(texte, cote + " rounded", entree,
                   *p.get_polygone_marge2(f.marge, dedans, f.ferme, false, false, 0, 0, 0.5f, 0.1f));
            Ecrire(texte, cote + " sharp", entree,
                   *p.get_polygone_marge2(f.marge, dedans, f.ferme, false, false, 0, 0, -1.0f, 0.1f));
            Ecrire(texte, cote + " simplified", entree,
                   *p.get_polygone_marge2(f.marge, dedans, f.ferme, true, true, 0.05f, 0.01f, 0.5f, 0.1f));
            Ecrire(texte, cote + " mitred", entree, *p.get_polygone_marge(f.marge, dedans, f.ferme));
        }
    }
    const struct {
        const char* nom;
        std::function<t_polygone_2d()> contour;
        float dx, dy;
    } unions[] = {
        {"square", Carre, 0.5f, 0.25f},
        {"one_wave", [] { return Vague(kModere, 0.0, 0.02); }, 600.0f, 0.0f},
        {"two_wave", [] { return Vague(kModere, 15.0, 0.02); }, 600.0f, 37.0f},
        {"noisy", [] { return Vague(kModere, 0.0, 2.0); }, 600.0f, 0.0f},
        {"nan_point", AvecNaN, 600.0f, 0.0f},
    };
    for (const auto& u : unions) {
        const t_polygone_2d a = u.contour();
        const t_polygone_2d b = Decale(a, u.dx, u.dy);
        Ecrire(texte, std::string(u.nom) + " union", Resume(a) + "+" + Resume(b), *a.sommePoly(b));
    }
    return texte.str();
}

TEST(MarginUnionPins, OutputsAreThoseOfTheGoldenFile) {
    const std::filesystem::path golden = tv::test::TestDataDir() / "geometry" / "margin_union_pins.txt";
    const std::string ecrit = TexteEpingle();
    if (std::getenv("TV_UPDATE_GOLDEN") != nullptr) tv::test::WriteFileBytes(golden, ecrit);
    const std::string attendu = tv::test::ReadFileBytes(golden);
    // Case by case, so that a failure names the cases that changed.
    std::istringstream a(attendu), e(ecrit);
    std::string la, le;
    std::int32_t ligne = 0;
    while (std::getline(a, la) && std::getline(e, le)) {
        ++ligne;
        EXPECT_EQ(le, la) << "line " << ligne;
    }
    EXPECT_EQ(ecrit.size(), attendu.size());
}

}  // namespace
