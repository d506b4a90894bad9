// The vertical-evolution chart: what it draws from a study's profiles, the
// tilt scale and the realign check.

#include "picking/qt/vertical_evolution_chart.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QSlider>

#include "picking/boat_settings.h"
#include "picking/measurement_tool_list.h"
#include "picking/tests/window_test_support.h"
#include "view/qt/graphic_editor_widget.h"

namespace tv {
namespace {

// Degrees to radians, since the fixture stores each stripe's tilt in radians while the chart's
// titles show degrees.
constexpr float kDeg = 3.14159265358979323846f / 180.0f;

// Four profiles of two 3D points each, plus a tack anchor and tack point, rebuilt before every
// test.
struct ChartFixture : ::testing::Test {
    t_TWPicking3DSettings settings;
    t_outilMesureList profiles;
    void SetUp() override {
        test::EnsureQtApplication();
        // The tack anchor and tack point come first on the luff curves, before any profile.
        settings.f_SailTackAncPosFinal = {0.0f, 0.6f, 0.0f};
        settings.f_SailTackPtPosFinal = {0.05f, 1.0f, 0.02f};
        // Heights rise from S1 to S4, so the tilt curve's index follows this table's order; only
        // S3 carries the error flag.
        const struct {
            const char* name;
            float height, tiltDeg, x, y, z;
            bool error;
        } stripes[] = {{"S1", 0.2f, 4.0f, 0.1f, 3.5f, 0.05f, false},
                       {"S2", 0.4f, 6.5f, 0.2f, 6.4f, 0.12f, false},
                       {"S3", 0.6f, 3.0f, 0.35f, 9.2f, 0.16f, true},
                       {"S4", 0.8f, -1.5f, 0.55f, 12.1f, 0.14f, false}};
        for (const auto& s : stripes) {
            auto p = std::make_unique<t_outilMesure>();
            p->f_typeOutil = t_outilMesure::type_profil;
            p->f_NomOutil = s.name;
            p->f_hauteur = s.height;
            p->f_tiltRd = s.tiltDeg * kDeg;
            // Both flags come from the same column, so S3 is the only profile in auto-tilt error.
            p->f_autoCalcTilt = s.error;
            p->f_autoCalcTiltError = s.error;
            // Two points per profile, so every profile gets a tilt point; a profile with a single
            // point gets none.
            p->f_Profile3D.ajouter({s.x, s.y, s.z});
            p->f_Profile3D.ajouter({s.x + 3.0f, s.y, s.z + 1.0f});
            profiles.ajouter(std::move(p));
        }
    }
    // The last field is `shown`; mode3d false draws nothing, as the second test checks.
    TVerticalEvolutionChart::Inputs Inputs(bool mode3d = true) {
        return {&profiles, &settings, mode3d, true};
    }
};

// Texts of the drawn elements that show a title, in the model's order.
std::vector<std::string> Titles(TVerticalEvolutionChart& chart) {
    std::vector<std::string> titles;
    const auto& list = chart.GraphicEditor32VerticalEvolution->Model().ListeElements();
    for (std::int32_t i = 0; i < list.Count(); ++i)
        if (list.Ref(i).DessinerTitre) titles.push_back(list.Ref(i).Titre);
    return titles;
}

TEST_F(ChartFixture, ScaleMinusTenDrawsTheTiltAtAHundredthWithTrueLabels) {
    TVerticalEvolutionChart chart;
    // Position -10 gives factor 0.01, so S1's 4 degrees plot at 0.04 and S4's -1.5 at -0.015,
    // while the titles keep the true angle with two decimals.
    chart.TrackBarScaleTilt->setValue(-10);
    chart.DrawVerticalEvolution(Inputs());
    const auto& c = chart.Curves();
    ASSERT_EQ(c.tilt.Count(), 4);
    EXPECT_NEAR(c.tilt[0][0], 0.04f, 1e-5);
    EXPECT_NEAR(c.tilt[3][0], -0.015f, 1e-5);
    EXPECT_EQ(Titles(chart), (std::vector<std::string>{"S1: 4.00\u00B0", "S2: 6.50\u00B0", "S3: 3.00\u00B0",
                                                       "S4: -1.50\u00B0"}));
    // Mean x above 0: labels left-aligned 7 pixels to the right; the one in
    // auto-tilt error in that colour.
    const auto& list = chart.GraphicEditor32VerticalEvolution->Model().ListeElements();
    // The mean of the scaled tilts is (0.04 + 0.065 + 0.03 - 0.015) / 4 = 0.03.
    int labels = 0;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        const t_GraphicElement& e = list.Ref(i);
        if (!e.DessinerTitre) continue;
        EXPECT_EQ(e.CentrageTitreHoriz, CTH_Left);
        EXPECT_EQ(e.DecTitreHoriz, 7);
        // Titles start with the profile's name, so the prefix picks out S3.
        const bool error = e.Titre.rfind("S3", 0) == 0;
        EXPECT_EQ(e.CouleurTitre, error ? 0x241CEDu : 0xFF0000u) << e.Titre;
        ++labels;
    }
    EXPECT_EQ(labels, 4);
}

// A chart drawn once is emptied again by a draw outside 3D mode or while hidden.
TEST_F(ChartFixture, NothingOutsideThe3DModeOrWhenHidden) {
    TVerticalEvolutionChart chart;
    chart.DrawVerticalEvolution(Inputs(false));
    EXPECT_EQ(chart.GraphicEditor32VerticalEvolution->Model().ListeElements().Count(), 0);
    chart.DrawVerticalEvolution(Inputs());
    EXPECT_GT(chart.GraphicEditor32VerticalEvolution->Model().ListeElements().Count(), 0);
    TVerticalEvolutionChart::Inputs hidden = Inputs();
    hidden.shown = false;
    chart.DrawVerticalEvolution(hidden);
    EXPECT_EQ(chart.GraphicEditor32VerticalEvolution->Model().ListeElements().Count(), 0);
}

// OnSettingsChanged fires once per setting change, and the handler redraws; that is how the
// checked realign option and the new scale reach Curves().
TEST_F(ChartFixture, RealignAndScaleChangesAskForARedraw) {
    TVerticalEvolutionChart chart;
    int asked = 0;
    chart.OnSettingsChanged = [&] {
        ++asked;
        chart.DrawVerticalEvolution(Inputs());
    };
    chart.TBXItemRealignLuffCurves->setChecked(true);
    EXPECT_EQ(asked, 1);
    const auto& c = chart.Curves();
    // The tack anchor is the reference of the x values, so after realignment the last luff point
    // sits at 0 as well.
    EXPECT_NEAR(c.luffLong[c.luffLong.Count() - 1][0], 0.0f, 1e-5);
    chart.TrackBarScaleTilt->setValue(4);
    EXPECT_EQ(asked, 2);
    // Position 4 gives factor 2, so S2's 6.5 degrees plot at 13.
    EXPECT_NEAR(chart.Curves().tilt[1][0], 13.0f, 1e-4);
    // QSlider clamps a value above its maximum to that maximum.
    chart.TrackBarScaleTilt->setValue(40);  // the range ends at 10
    EXPECT_EQ(chart.TrackBarScaleTilt->value(), 10);
}

// The golden picture is testdata/picking/vertical_evolution_chart.png; running with
// TV_UPDATE_GOLDEN=1 rewrites it.
TEST_F(ChartFixture, GoldenPicture) {
    TVerticalEvolutionChart chart;
    chart.resize(360, 420);
    chart.show();
    // Lets the shown window take its size before the chart draws.
    QApplication::processEvents();
    chart.DrawVerticalEvolution(Inputs());
    QApplication::processEvents();
    // Each channel may differ by up to 24, and at most 300 pixels may differ by more.
    EXPECT_TRUE(test::MatchesGoldenPicture(chart.grab().toImage(), "vertical_evolution_chart", 24, 300));
}

}  // namespace
}  // namespace tv
