// The main window's display refresh without its painting: every measurement
// recomputed in 3D (auto-tilt on every profile, one target no tilt reaches),
// the photograph handed to the view and the element list rebuilt from the
// study. Argument: the photograph's size in megapixels (1, 12, 48); the time
// must not grow with it, since the photograph is shared with the view, never
// copied, and prepared for the view once. Target: under 16 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "picking/display_elements.h"
#include "picking/measurement_tool_list.h"
#include "picking/measurement_update.h"
#include "picking/sags.h"
#include "picking/study_project.h"
#include "picking/tests/stripe_3d_scene.h"
#include "view/graphic_editor_model.h"

namespace {

void BM_RefreshDisplayWithoutPainting(benchmark::State& state) {
    const double megapixels = static_cast<double>(state.range(0));
    const int width = static_cast<int>(std::lround(std::sqrt(megapixels * 1e6 * 4.0 / 3.0)));
    const int height = static_cast<int>(std::lround(megapixels * 1e6 / width));
    auto photograph = std::make_shared<tv::Bitmap32>(width, height, 0xFF808080u);

    constexpr int kProfiles = 10;
    tv::test::Scene scene;
    t_TWVProject study;
    std::vector<std::pair<float, float>> stripes;
    for (int i = 0; i < kProfiles; ++i) {
        tv::test::StripeShape shape;
        shape.height = 0.05 + 0.9 * i / (kProfiles - 1);
        shape.tiltDeg = 2.0;
        shape.chord = 4.0 - 2.5 * shape.height;
        auto p = scene.Profile(shape, 6);
        p->f_autoCalcTilt = true;
        study.f_liste_profil.ajouter(std::move(p));
        const float length = float(tv::test::Scene::Length(scene.Stripe(shape, 2001)));
        stripes.push_back({float(shape.height), i == kProfiles / 2 ? 3.0f * length : length});
    }
    study.f_indexProfileTwistRef = 0;
    t_SailConfigLibrary lib;
    tv::test::FillLibrary(lib, stripes);

    tv::MeasurementUpdateInputs in;
    in.tools = &study.f_liste_outils;
    in.profileList = &study.f_liste_profil;
    in.settings = &scene.settings;
    in.library = &lib;
    in.idCamera = 0;
    in.sailCategory = std::string("Main");
    in.sailID = std::string("S1");
    in.pictureWidth = width;
    in.pictureHeight = height;

    tv::GraphicEditorModel view;
    tv::DisplayOutlines outlines;
    t_SagMeasurements sags;
    for (auto _ : state) {
        const tv::MeasurementUpdateReport report = UpdateMeasurements(in, sags);
        benchmark::DoNotOptimize(report.measured3D);
        tv::ShowBackgroundPicture(view, photograph);
        view.UseBitmapFond = true;
        view.minXminY = {0.0f, 0.0f};
        view.maxXmaxY = {std::max(float(width), 300.0f), std::max(float(height), 300.0f)};
        tv::DisplayInputs display;
        display.study = &study;
        display.pictureWidth = width;
        display.pictureHeight = height;
        display.mode3d = true;
        display.settings = &scene.settings;
        display.idCam = 0;
        tv::BuildDisplayElements(display, outlines, view.ListeElements());
        benchmark::DoNotOptimize(view.ListeElements().Count());
    }
    int errors = 0;
    for (int i = 0; i < study.f_liste_profil.Count(); ++i)
        errors += study.f_liste_profil[i]->f_autoCalcTiltError ? 1 : 0;
    state.counters["tilt_errors"] = errors;
    state.counters["elements"] = view.ListeElements().Count();
}

}  // namespace

BENCHMARK(BM_RefreshDisplayWithoutPainting)->Arg(1)->Arg(12)->Arg(48)->Unit(benchmark::kMillisecond);
