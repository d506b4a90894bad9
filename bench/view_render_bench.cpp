// A full render of the picture view into 1920 x 1080: a 6000 x 4000
// background, 40 spline profiles, 40 point lists of 2 to 50 points and 20
// titles, at zoom 1, 10, 100 and the deepest zoom the wheel allows (visible
// span 0.001 of the content). Time per render must be flat or falling as the
// zoom grows. Argument: zoom factor (0 = the zoom limit).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/offscreen_gui.h"
#include "foundation/liste_vect2.h"
#include "geometry/spline_natural_2d.h"
#include "view/graphic_editor_model.h"

namespace {

struct Scene {
    tv::GraphicEditorModel view;
    std::vector<std::unique_ptr<T_NaturalSpline2d>> splines;
    std::vector<std::unique_ptr<t_liste_vect2>> lists;

    Scene() {
        // Same synthetic pattern as the raster benchmark: channels x, y and x ^ y cut to 8 bits.
        auto photo = std::make_shared<tv::Bitmap32>(6000, 4000);
        for (int y = 0; y < 4000; ++y) {
            auto* row = photo->Row(y);
            for (int x = 0; x < 6000; ++x)
                row[x] = tv::MakeColor32(static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                                         static_cast<uint8_t>(x ^ y));
        }
        view.SetRepereRelatif(false);
        view.SetMarge(0);
        view.SetFixedRanges(true);
        view.UseBitmapFond = true;
        view.SetBitmapFond(photo);
        std::mt19937 rng(3);
        // Seed 3; centres stay 200 units inside the 6000 x 4000 content.
        std::uniform_real_distribution<float> ux(200, 5800), uy(200, 3800), d(-150, 150);
        for (int i = 0; i < 40; ++i) {
            t_liste_vect2 poles;
            const float x0 = ux(rng), y0 = uy(rng);
            // Six poles 120 apart in x with y jittered by at most ±45 (0.3 × 150), so each spline
            // spans 600 units in x and is nearly flat.
            for (int k = 0; k < 6; ++k) poles.Ajouter({x0 + k * 120.0f, y0 + d(rng) * 0.3f});
            splines.push_back(std::make_unique<T_NaturalSpline2d>(BT2_FREE));
            splines.back()->RemplirAvec(poles);
            t_GraphicElement e = GraphicElementParDefaut;
            e.Spline = splines.back().get();
            e.TailleCourbe = 2;
            view.ListeElements().ajouter(e);
        }
        for (int i = 0; i < 40; ++i) {
            lists.push_back(std::make_unique<t_liste_vect2>());
            // Integer steps from 2 to 50 points: i = 0 gives 2, i = 20 gives 26, i = 39 gives 50.
            const int n = 2 + i * 48 / 39;
            const float x0 = ux(rng), y0 = uy(rng);
            for (int k = 0; k < n; ++k) lists.back()->Ajouter({x0 + d(rng) * 3, y0 + d(rng) * 3});
            t_GraphicElement e = GraphicElementParDefaut;
            e.ListePoints = lists.back().get();
            // Every third list is filled (i = 0, 3, ..., 39: 14 lists) and the first 20 carry
            // titles.
            e.Remplir = i % 3 == 0;
            e.TransparenceRemplissage = 100;
            e.DessinerTitre = i < 20;
            e.Titre = "Stripe " + std::to_string(i);
            e.PosTitre = {x0, y0};
            view.ListeElements().ajouter(e);
        }
    }
};

void BM_FullRender(benchmark::State& state) {
    tv::bench::EnsureOffscreenGuiApplication();
    // Built once for all arguments, after the offscreen application exists, so the photograph fill
    // is not timed and each argument reuses the same elements.
    static Scene scene;
    // Argument 0 means zoom 1000: half spans of 3 x 2 units give a visible 6 x 4, 0.001 of the
    // content; zoom 10 shows x 2700 to 3300 and y 1800 to 2200.
    const double zoom = state.range(0) == 0 ? 1000.0 : static_cast<double>(state.range(0));
    const float cx = 3000, cy = 2000;
    const float hx = static_cast<float>(3000 / zoom), hy = static_cast<float>(2000 / zoom);
    scene.view.minXminY = {cx - hx, cy - hy};
    scene.view.maxXmaxY = {cx + hx, cy + hy};
    scene.view.RedimensionnerVue(1920, 1080);
    for (auto _ : state) {
        // Each iteration asks for a full redraw and then runs the pending render, so one render is
        // timed per iteration.
        scene.view.Retracer(true);
        scene.view.RenderIfPending();
    }
}
BENCHMARK(BM_FullRender)->Arg(1)->Arg(10)->Arg(100)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
