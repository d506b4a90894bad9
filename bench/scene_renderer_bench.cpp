// The colour shader renderer on the headless context (Mesa llvmpipe): a
// scene of about one million lit triangles (a 708 x 708 node grid) drawn
// into a 1920 x 1080 target. "refill" uploads the nodes and the facet
// indices and draws; "draw" draws what is already uploaded. Frames per
// second are the items per second; bytes_per_refill is what one refill sends.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <memory>

#include "platform/gl/egl_context.h"
#include "scene3d/gl/colour_shader_renderer.h"
#include "scene3d/gl/render_target.h"

namespace {

// With 708 nodes a side the grid has 707 x 707 cells of two triangles each, 999,698 triangles in
// all.
constexpr int kGrid = 708;

// Members are destroyed in reverse order, so the renderer and the target are released before the
// context they were made in; keep the context declared first.
struct Scene {
    std::unique_ptr<tv::EglContext> context;
    std::unique_ptr<t_BRenderToTextureBuffer> target;
    std::unique_ptr<t_BOpenGLColorShaderProgram> renderer;
    int triangles = 0;
};

// The value-initialised matrix starts all zero, and only the diagonal is set to 1.
t_mat44 identity() {
    t_mat44 m{};
    for (std::size_t i = 0; i < 4; ++i) {
        m[i][i] = 1.0f;
    }
    return m;
}

std::unique_ptr<Scene> makeScene(benchmark::State& state) {
    auto scene = std::make_unique<Scene>();
    scene->context = std::make_unique<tv::EglContext>(tv::GlProfile::Core45);
    // Returns null once the run is skipped, so each benchmark must check the result before use.
    if (!scene->context->Available()) {
        state.SkipWithError(("no headless OpenGL 4.5 context: " + scene->context->Reason()).c_str());
        return nullptr;
    }
    scene->target = std::make_unique<t_BRenderToTextureBuffer>();
    scene->target->Initialize(true, 4, 1920, 1080, GL_UNSIGNED_BYTE);
    scene->target->Use(true);
    glEnable(GL_DEPTH_TEST);
    scene->renderer = std::make_unique<t_BOpenGLColorShaderProgram>();
    auto& r = *scene->renderer;
    r.SetModelMatrix(identity());
    r.SetViewMatrix(identity());
    r.SetProjectionMatrix(identity());
    r.SetViewPositionVector({0, 0, 5});
    // Node (i, j) sits at index j * kGrid + i; i = 0 gives x = -0.95 and i = 707 gives x = 0.95.
    // The normal (-0.1y, -0.1x, 1) follows the slope of z = 0.1xy.
    for (int j = 0; j < kGrid; ++j) {
        for (int i = 0; i < kGrid; ++i) {
            const float x = -0.95f + 1.9f * static_cast<float>(i) / (kGrid - 1);
            const float y = -0.95f + 1.9f * static_cast<float>(j) / (kGrid - 1);
            t_BVertexMaterials& v = r.VertexMaterials(j * kGrid + i);
            v.SetPosition(x, y, 0.1f * x * y);
            v.SetNormal(-0.1f * y, -0.1f * x, 1.0f);
            v.SetFacetteColors(0.3f, 0.2f, 0.1f, 1, 0.6f, 0.5f, 0.4f, 1, 0.3f, 0.3f, 0.3f, 1, 16);
        }
    }
    r.SetVertexCount(kGrid * kGrid);
    int k = 0;
    // Each cell adds the triangles (a, a+1, a+kGrid) and (a+1, a+kGrid+1, a+kGrid), so k ends at
    // 499,849 x 6 = 2,999,094 indices.
    for (int j = 0; j + 1 < kGrid; ++j) {
        for (int i = 0; i + 1 < kGrid; ++i) {
            const auto a = static_cast<std::uint32_t>(j * kGrid + i);
            const std::uint32_t quad[6] = {a, a + 1, a + kGrid, a + 1, a + kGrid + 1, a + kGrid};
            for (std::uint32_t index : quad) {
                r.SetFacetteIndice(-1, k++, index);
            }
        }
    }
    r.SetFacetteIndexCount(-1, k);
    scene->triangles = k / 3;
    return scene;
}

void BM_SceneRefillAndDraw(benchmark::State& state) {
    auto scene = makeScene(state);
    if (!scene) {
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene->renderer->AllocateNoeuds();
        scene->renderer->AllocateFacettes();
        // Read after both uploads, so bytes keeps what the last refill sent.
        bytes = scene->renderer->TakeUploadedBytes();
        scene->renderer->DrawFacettes();
        // glFinish waits for the frame to complete, so the measured real time covers the drawing
        // itself and not just the queued commands.
        glFinish();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["triangles"] = scene->triangles;
    state.counters["bytes_per_refill"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SceneRefillAndDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SceneDrawOnly(benchmark::State& state) {
    auto scene = makeScene(state);
    if (!scene) {
        return;
    }
    // Uploaded once before the loop, so each iteration times only the clear and the draw.
    scene->renderer->AllocateNoeuds();
    scene->renderer->AllocateFacettes();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene->renderer->DrawFacettes();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["triangles"] = scene->triangles;
}
BENCHMARK(BM_SceneDrawOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
