// Drawing a scene of meshes on the headless context (Mesa llvmpipe).
// BM_SceneFill: the scene walk filling the colour renderer's arrays for a
// smooth grid mesh of about 0.1 and 1.5 million nodes (ms per refill, the
// first fill, which grows the arrays, apart; the process's peak resident
// size after the fills, and the vertices written).
// BM_FrameImmediate / BM_FrameShader: one frame of a grid of about 100k and
// 1M triangles drawn by the immediate (fixed-function) path, and by the
// colour renderer (draw only, its arrays uploaded before), into an 800 x 600
// target of a compatibility-profile context; BM_FrameShaderRefill adds the
// fill and upload to every frame.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/mat44.h"
#include "platform/gl/egl_context.h"
#include "scene3d/composite_element.h"
#include "scene3d/gl/colour_shader_renderer.h"
#include "scene3d/gl/render_target.h"
#include "scene3d/gl/scene_drawer.h"
#include "scene3d/mesh_element.h"

namespace {

// A g x g grid over [-0.95, 0.95]^2, one normal per node, one facet row of
// two triangles per quad.
std::unique_ptr<t_3dFilaire> Grid(int g) {
    auto m = std::make_unique<t_3dFilaire>();
    for (int j = 0; j < g; ++j)
        for (int i = 0; i < g; ++i) {
            const float x = -0.95f + 1.9f * static_cast<float>(i) / static_cast<float>(g - 1);
            const float y = -0.95f + 1.9f * static_cast<float>(j) / static_cast<float>(g - 1);
            m->Allouer_Noeud({x, y, 0.1f * x * y});
            m->Allouer_Normale({-0.1f * y, -0.1f * x, 1.0f});
        }
    for (int j = 0; j + 1 < g; ++j)
        for (int i = 0; i + 1 < g; ++i) {
            const int a = j * g + i, b = a + 1, c = a + g, d = c + 1;
            const std::vector<std::int32_t> row{a, a, b, b, c, c, b, b, d, d, c, c};
            m->Allouer_facette(row);
        }
    const t_coul4 colour{0.8f, 0.3f, 0.2f, 1.0f};
    m->set_couleur(CreerCoulRGB(204, 76, 51));
    m->SetMatiereNonRecurse(colour, colour, {0.3f, 0.3f, 0.3f, 1}, {0, 0, 0, 1});
    return m;
}

struct Context {
    std::unique_ptr<tv::EglContext> context;
    std::unique_ptr<t_BRenderToTextureBuffer> target;
    std::unique_ptr<t_BOpenGLColorShaderProgram> renderer;
    t_elt3d_complexe scene;
};

std::unique_ptr<Context> Ouvrir(benchmark::State& state, int g) {
    auto c = std::make_unique<Context>();
    c->context = std::make_unique<tv::EglContext>(tv::GlProfile::Compatibility45);
    if (!c->context->Available()) {
        state.SkipWithError(("no compatibility-profile context: " + c->context->Reason()).c_str());
        return nullptr;
    }
    c->target = std::make_unique<t_BRenderToTextureBuffer>();
    c->target->Initialize(true, 4, 800, 600, GL_UNSIGNED_BYTE);
    c->target->Use(true);
    glEnable(GL_DEPTH_TEST);
    c->renderer = std::make_unique<t_BOpenGLColorShaderProgram>();
    InstallFixedFunctionDrawer().SetRenderer(c->renderer.get());
    c->scene.ajouter_element(Grid(g).release());
    auto& r = *c->renderer;
    r.SetModelMatrix(mat44_identite);
    r.SetViewMatrix(mat44_identite);
    r.SetProjectionMatrix(mat44_identite);
    r.SetViewPositionVector({0, 0, 5});
    // The same camera and light for the fixed pipeline.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    return c;
}

void Remplir(Context& c) {
    c.renderer->ResetCounter();
    c.scene.glSetupBuffer(*c.renderer, mat44_identite, t_ensemble_a_dessiner{}, false, false, true, false,
                          false, false, false, -1, t_RenduSurTexture{});
}

double PicMo() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_SceneFill(benchmark::State& state) {
    const int g = static_cast<int>(std::lround(std::sqrt(static_cast<double>(state.range(0)))));
    auto c = Ouvrir(state, g);
    if (!c) return;
    // The first fill grows the renderer's arrays (by steps of 170,000
    // vertices); the frames after it refill them in place.
    const auto t0 = std::chrono::steady_clock::now();
    Remplir(*c);
    const auto t1 = std::chrono::steady_clock::now();
    for (auto _ : state) Remplir(*c);
    state.counters["first_fill_ms"] = std::chrono::duration<double, std::milli>(t1 - t0).count();
    state.counters["nodes"] = static_cast<double>(g) * g;
    state.counters["vertices"] = c->renderer->VertexCount();
    state.counters["facet_indices"] = c->renderer->GetFacetteIndexCount(-1);
    state.counters["peak_rss_MB"] = PicMo();
}
BENCHMARK(BM_SceneFill)->Arg(100000)->Arg(1500000)->Unit(benchmark::kMillisecond)->UseRealTime();

// g for about n triangles.
int TriangleGrid(std::int64_t n) {
    return static_cast<int>(std::lround(std::sqrt(static_cast<double>(n) / 2.0))) + 1;
}

void BM_FrameImmediate(benchmark::State& state) {
    const int g = TriangleGrid(state.range(0));
    auto c = Ouvrir(state, g);
    if (!c) return;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        c->scene.glDessiner3d_Tout(mat44_identite, false, false, t_ensemble_a_dessiner{}, false, false, true,
                                   false, false, true, false, 0);
        glFinish();
    }
    state.counters["triangles"] = 2.0 * (g - 1) * (g - 1);
}
BENCHMARK(BM_FrameImmediate)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameShader(benchmark::State& state) {
    const int g = TriangleGrid(state.range(0));
    auto c = Ouvrir(state, g);
    if (!c) return;
    Remplir(*c);
    c->renderer->AllocateNoeuds();
    c->renderer->AllocateFacettes();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        c->renderer->DrawFacettes();
        glFinish();
    }
    state.counters["triangles"] = 2.0 * (g - 1) * (g - 1);
}
BENCHMARK(BM_FrameShader)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameShaderRefill(benchmark::State& state) {
    const int g = TriangleGrid(state.range(0));
    auto c = Ouvrir(state, g);
    if (!c) return;
    Remplir(*c);  // the arrays grown once, as after the first frame
    for (auto _ : state) {
        Remplir(*c);
        c->renderer->AllocateNoeuds();
        c->renderer->AllocateFacettes();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        c->renderer->DrawFacettes();
        glFinish();
    }
    state.counters["triangles"] = 2.0 * (g - 1) * (g - 1);
}
BENCHMARK(BM_FrameShaderRefill)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
