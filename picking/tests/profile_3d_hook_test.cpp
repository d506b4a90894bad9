// The place where the 3D analysis of a profile joins the 2D one: it runs
// after the sampled spline is refreshed, and its values either replace the
// 2D ones or come before them; export names stay by position.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picking/measurement_tool.h"

namespace {

// Stands in for the 3D analysis: counts its calls, notes how many spline points it was handed, and
// in each mode adds a different set of values through AjouterValeur.
class Fake3D : public t_AnalyseProfil3D {
public:
    enum class Mode { Full, LuffOnly, Nothing };
    explicit Fake3D(Mode p_mode) : mode(p_mode) {}

    bool AnalyserProfil3D(t_outilMesure& p_outil, const std::vector<std::string>& p_exports) override {
        ++appels;
        // Read at call time, so a count of sampled points rather than control points shows the
        // spline was refreshed before the hook ran.
        pointsVus = p_outil.f_polySpline.Count();
        // Hands back the export name already held at position i, or an empty name once p_exports
        // runs out.
        auto nom = [&p_exports](std::size_t i) {
            return i < p_exports.size() ? p_exports[i] : std::string();
        };
        if (mode == Mode::Full) {
            // Thirteen values with a true result, so these replace the 2D list entirely.
            for (std::size_t i = 0; i < 13; ++i)
                p_outil.AjouterValeur("3D-" + std::to_string(i), "m", static_cast<float>(i), true, nom(i),
                                      0.0f, false);
            return true;
        }
        if (mode == Mode::LuffOnly)
            for (const char* n : {"3D-Luff-X", "3D-Luff-Y", "3D-Luff-Z"})
                p_outil.AjouterValeur(n, "m", 1.0f, true, nom(static_cast<std::size_t>(n[8] - 'X')), 0.0f,
                                      false);
        // False here, even after adding values, leaves the 2D values to follow.
        return false;
    }

    Mode mode;
    int appels = 0;
    int pointsVus = -1;
};

// Lays the control points on a parabola over a chord of 1000: at x = 0.5 the height is 300 · 0.5 ·
// 0.5 = 75, a camber of 7.5%; a single point sits at x = 0, which avoids dividing by zero.
void Profil(t_outilMesure& o, int p_points) {
    o.f_typeOutil = t_outilMesure::type_profil;
    for (int k = 0; k < p_points; ++k) {
        const float x = p_points > 1 ? static_cast<float>(k) / static_cast<float>(p_points - 1) : 0.0f;
        o.f_poly.Ajouter({1000.0f * x, 300.0f * x * (1.0f - x)});
    }
}

TEST(Profile3DHook, FullValuesReplaceThe2DOnesAndExportNamesStayByPosition) {
    t_outilMesure o;
    o.f_typeOutil = t_outilMesure::type_profil;
    for (int k = 0; k <= 4; ++k)
        o.f_poly.Ajouter({250.0f * static_cast<float>(k), 10.0f * static_cast<float>(k % 2)});
    // The first update has no hook, giving the eight 2D values whose export names are then set.
    t_AnalyseOutilEntrees entrees;
    o.MajOutils(entrees);
    ASSERT_EQ(o.f_listeNomValeurs.size(), 8u);
    o.f_listeNomExport[2] = "height_export";
    o.f_listeNomExport[7] = "exit_export";

    Fake3D complet(Fake3D::Mode::Full);
    entrees.analyse3D = &complet;
    o.MajOutils(entrees);
    EXPECT_EQ(complet.appels, 1);
    EXPECT_EQ(complet.pointsVus, 50);
    ASSERT_EQ(o.f_listeNomValeurs.size(), 13u);
    EXPECT_EQ(o.f_listeNomValeurs[0], "3D-0");
    EXPECT_EQ(o.GetNomExport(2), "height_export");
    EXPECT_EQ(o.GetNomExport(7), "exit_export");
    o.f_listeNomExport[11] = "luff_z";

    // Back to 2D: the names of positions 0..7 stay, the others are dropped.
    entrees.analyse3D = nullptr;
    o.MajOutils(entrees);
    ASSERT_EQ(o.f_listeNomValeurs.size(), 8u);
    EXPECT_EQ(o.f_listeNomValeurs[0], "Camber");
    EXPECT_EQ(o.GetNomExport(2), "height_export");
    EXPECT_EQ(o.GetNomExport(7), "exit_export");
}

TEST(Profile3DHook, LuffValuesComeBeforeThe2DValues) {
    t_outilMesure o;
    Profil(o, 1);
    Fake3D luff(Fake3D::Mode::LuffOnly);
    t_AnalyseOutilEntrees entrees;
    entrees.analyse3D = &luff;
    o.MajOutils(entrees);
    // The 2D values behind the three luff values cannot be measured from a single point, so
    // positions 3 to 10 are all not ok.
    EXPECT_EQ(luff.pointsVus, 1);  // one control point: the copy of it
    const std::vector<std::string> attendu = {"3D-Luff-X", "3D-Luff-Y", "3D-Luff-Z", "Camber",
                                              "Draft",     "Height",    "Twist",     "Front",
                                              "Back",      "Entry",     "Exit"};
    EXPECT_EQ(o.f_listeNomValeurs, attendu);
    for (int i = 3; i < 11; ++i) EXPECT_FALSE(o.f_listeValeursOk[i]);
}

TEST(Profile3DHook, NoStripeRebuiltKeepsThe2DValuesAndMeasurersNeverAsk) {
    t_outilMesure o;
    Profil(o, 7);
    Fake3D rien(Fake3D::Mode::Nothing);
    t_AnalyseOutilEntrees entrees;
    entrees.analyse3D = &rien;
    o.MajOutils(entrees);
    ASSERT_EQ(o.f_listeNomValeurs.size(), 8u);
    bool ok = false;
    EXPECT_NEAR(o.GetValeur("Camber", false, ok), 7.5f, 0.3f);
    EXPECT_TRUE(ok);

    // A reference and a measure polyline make this tool a measurer; its update leaves the call
    // count at one and yields five values.
    t_outilMesure m;
    m.f_PolyRef.Ajouter({0.0f, 0.0f});
    m.f_PolyRef.Ajouter({100.0f, 0.0f});
    m.f_PolyMesure.Ajouter({50.0f, -10.0f});
    m.f_PolyMesure.Ajouter({50.0f, 30.0f});
    m.MajOutils(entrees);
    EXPECT_EQ(rien.appels, 1);
    EXPECT_EQ(m.f_listeNomValeurs.size(), 5u);
}

}  // namespace
