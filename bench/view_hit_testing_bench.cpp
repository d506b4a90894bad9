// Hit testing and framing of the picture view: PointEn over 500 elements
// (450 point lists of 50 points and 50 curves) on a 1920 x 1080 view, as a
// click asks for it (whole lines tested, point priority on); and the frame
// computation with 200 titled elements (titles measured in the second pass).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "bench/offscreen_gui.h"
#include "foundation/liste_vect2.h"
#include "geometry/courbe_two_parabola.h"
#include "view/graphic_editor_model.h"

namespace {

// Owns the point lists and curves; the view's elements hold only raw pointers into them, so keep
// has to stay alive while the view uses them.
struct Elements {
    std::vector<std::unique_ptr<t_liste_vect2>> lists;
    std::vector<std::unique_ptr<t_courbe_parabolik>> curves;
};

void Fill(tv::GraphicEditorModel& view, Elements& keep, int nLists, int nCurves, bool titles) {
    // The fixed seed gives the same scene on every run.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> ux(0, 6000), uy(0, 4000), d(-100, 100);
    for (int i = 0; i < nLists; ++i) {
        keep.lists.push_back(std::make_unique<t_liste_vect2>());
        const float x0 = ux(rng), y0 = uy(rng);
        // Each list is 50 points scattered within ±100 units of its centre, and the centres are
        // drawn over 6000 x 4000.
        for (int k = 0; k < 50; ++k) keep.lists.back()->Ajouter({x0 + d(rng), y0 + d(rng)});
        t_GraphicElement e = GraphicElementParDefaut;
        e.ListePoints = keep.lists.back().get();
        e.DessinerTitre = titles;
        // The title is filled in even when titles is false; DessinerTitre carries the flag.
        e.Titre = "Stripe " + std::to_string(i) + "\ncamber 11.2 %";
        e.PosTitre = {x0, y0};
        view.ListeElements().ajouter(e);
    }
    for (int i = 0; i < nCurves; ++i) {
        const float x0 = ux(rng), y0 = uy(rng);
        // Each curve runs from its start to a point 400 units right and 30 up, in the z = 0 plane.
        keep.curves.push_back(std::make_unique<t_courbe_parabolik>(
            t_vect3{x0, y0, 0}, t_vect3{x0 + 400, y0 + 30, 0}, t_vect3{0, 1, 0}));
        keep.curves.back()->set_vapo(40, 0.4f);
        t_GraphicElement e = GraphicElementParDefaut;
        e.Courbe = keep.curves.back().get();
        e.CourbeAdim = false;
        view.ListeElements().ajouter(e);
    }
}

void BM_PointEn_500Elements(benchmark::State& state) {
    tv::GraphicEditorModel view;
    Elements keep;
    view.SetRepereRelatif(false);
    // The fixed range is the 6000 x 4000 area Fill draws its centres in.
    view.SetFixedRanges(true);
    view.minXminY = {0, 0};
    view.maxXmaxY = {6000, 4000};
    Fill(view, keep, 450, 50, false);
    view.RedimensionnerVue(1920, 1080);
    std::mt19937 rng(5);
    // Click pixels are drawn uniformly over the whole view with their own seed, so each iteration
    // tests a different point.
    std::uniform_int_distribution<int> px(0, 1919), py(0, 1079);
    for (auto _ : state) benchmark::DoNotOptimize(view.PointEn(px(rng), py(rng), 6, true, true, -1));
}
BENCHMARK(BM_PointEn_500Elements)->Unit(benchmark::kMicrosecond);

void BM_ComputeFrame_200Titles(benchmark::State& state) {
    tv::bench::EnsureOffscreenGuiApplication();
    tv::GraphicEditorModel view;
    Elements keep;
    view.SetRepereRelatif(false);
    Fill(view, keep, 200, 0, true);
    for (auto _ : state) {
        t_cadrage c;
        // Cleared on every iteration, so no call starts from the previous call's frame.
        c.cadreOk = false;
        view.CalculerCadre(1920, 1080, c);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_ComputeFrame_200Titles)->Unit(benchmark::kMicrosecond);

}  // namespace
