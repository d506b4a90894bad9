// The colour shader renderer drawing into a headless target: lit facets
// against a CPU sum of the default lights, polylines, points, the selection
// rectangle, the uniform buffer, growth of its arrays, textures and the
// render-to-texture pass.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cmath>

#include "foundation/stream.h"
#include "platform/png_codec.h"
#include "scene3d/gl/colour_shader_renderer.h"
#include "scene3d/gl/tests/core_gl_fixture.h"
#include "testsupport/temp_dir.h"

namespace tv::test {
namespace {

// Starts from a value-initialised matrix, so every entry is zero, then sets the four diagonal
// entries to one.
t_mat44 identity44() {
    t_mat44 m{};
    for (std::size_t i = 0; i < 4; ++i) {
        m[i][i] = 1.0f;
    }
    return m;
}

// NDC coordinate of the centre of pixel i on a 64-pixel target.
float centre(int i) {
    // Pixel i spans NDC i/32 - 1 to (i+1)/32 - 1. For example, pixel 16 gives 16.5 / 32 - 1 =
    // -0.484375 and pixel 32 gives 0.015625.
    return (static_cast<float>(i) + 0.5f) / 32.0f - 1.0f;
}

// Each test gets a bound 64 x 64 target and a fresh renderer whose model, view and projection are
// identity, so a node at centre(i) lands on pixel i. The view position (0, 0, 5) is the same eye
// that expectedLit receives.
class ColourShaderRendererTest : public CoreGlTest {
protected:
    void SetUp() override {
        CoreGlTest::SetUp();
        // ASSERT_TRUE in the base SetUp only leaves that function, so a missing context is caught
        // here before any OpenGL call is made on it.
        if (HasFatalFailure()) {
            return;
        }
        UseTarget(64);
        f_renderer = std::make_unique<t_BOpenGLColorShaderProgram>();
        f_renderer->SetModelMatrix(identity44());
        f_renderer->SetViewMatrix(identity44());
        f_renderer->SetProjectionMatrix(identity44());
        f_renderer->SetViewPositionVector({0.0f, 0.0f, 5.0f});
    }
    void TearDown() override {
        // The renderer is released before the base TearDown drops the target and the context, so
        // its OpenGL objects go while their context still exists.
        f_renderer.reset();
        CoreGlTest::TearDown();
    }

    // Node i at (x, y, z) with normal n and colours of every kind.
    void node(int i, float x, float y, float z, const t_vect3& n = {0, 0, 1}) {
        t_BVertexMaterials& v = f_renderer->VertexMaterials(i);
        v.SetPosition(x, y, z);
        v.SetNormal(n[0], n[1], n[2]);
        // Ambient (0.3, 0.2, 0.1), diffuse (0.2, 0.15, 0.1), specular (0.2, 0.2, 0.2) and
        // shininess 8. expectedLit hard-codes the same values, so the two must change together.
        v.SetFacetteColors(0.3f, 0.2f, 0.1f, 1, 0.2f, 0.15f, 0.1f, 1, 0.2f, 0.2f, 0.2f, 1, 8);
        // Polylines draw red, wire facets blue and colour lists red, and the pixel checks below
        // expect exactly these colours.
        v.SetMailleColors(1, 0, 0, 1);
        v.SetFacetteFilaireColors(0, 0, 1, 1);
        v.SetColor(1, 0, 0, 1);
        // The count only grows, to one past the highest node set, so setting nodes out of order
        // never hides one already set.
        f_renderer->SetVertexCount(std::max(f_renderer->VertexCount(), i + 1));
    }

    void facets(const std::vector<std::uint32_t>& indices) {
        for (std::size_t k = 0; k < indices.size(); ++k) {
            f_renderer->SetFacetteIndice(-1, static_cast<int>(k), indices[k]);
        }
        f_renderer->SetFacetteIndexCount(-1, static_cast<int>(indices.size()));
    }

    std::unique_ptr<t_BOpenGLColorShaderProgram> f_renderer;
};

struct Vec {
    double x, y, z;
};
Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator*(Vec a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec normalize(Vec a) {
    return a * (1.0 / std::sqrt(dot(a, a)));
}

// The lit colour of a fragment under the four default directional lights
// (view identity), as 0..255 values: ambient, |N.l| diffuse and specular
// with r = reflect(-l, N) (Phong) or h = normalize(E + l) (Blinn-Phong).
std::array<int, 4> expectedLit(const t_BDirLightArray& lights, Vec P, Vec N, Vec eye, bool blinn) {
    const Vec Ca{0.3, 0.2, 0.1};
    const Vec Cd{0.2, 0.15, 0.1};
    const Vec Cs{0.2, 0.2, 0.2};
    const double shininess = 8.0;
    // The normal and the eye vector are normalised first, so callers may pass any length. Because
    // the lights are directional, P only enters through E.
    N = normalize(N);
    const Vec E = normalize(eye - P);
    Vec sum{0, 0, 0};
    for (const t_BDirLight& light : lights) {
        // The light's direction points away from the light, so it is negated to get l, the unit
        // vector from the surface toward the light.
        const Vec l = normalize({-light.f_direction[0], -light.f_direction[1], -light.f_direction[2]});
        // The absolute value makes the diffuse term the same for N and -N, which the back-facing
        // cases rely on.
        const double diff = std::fabs(dot(N, l));
        // This is r = 2 (N.l) N - l, which is reflect(-l, N) written out.
        const Vec r = l * -1.0 + N * (2.0 * dot(N, l));
        // Negative cosines are clamped to zero before the power of 8, so a light behind the
        // reflected or half vector adds no highlight.
        const double spec = blinn ? std::pow(std::max(dot(N, normalize(E + l)), 0.0), shininess)
                                  : std::pow(std::max(dot(E, r), 0.0), shininess);
        const Vec a{light.f_ambient[0], light.f_ambient[1], light.f_ambient[2]};
        const Vec d{light.f_diffuse[0], light.f_diffuse[1], light.f_diffuse[2]};
        const Vec s{light.f_specular[0], light.f_specular[1], light.f_specular[2]};
        // Each light adds its ambient, diffuse and specular colours, multiplied channel by channel
        // with the material colours. The last two are scaled by diff and spec.
        sum = sum + Vec{a.x * Ca.x, a.y * Ca.y, a.z * Ca.z} + Vec{d.x * Cd.x, d.y * Cd.y, d.z * Cd.z} * diff +
              Vec{s.x * Cs.x, s.y * Cs.y, s.z * Cs.z} * spec;
    }
    // Clamps to [0, 1] and then rounds to the nearest byte. For example, 0.5 * 255 = 127.5 becomes
    // 128. Alpha is always 255.
    auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return {byte(sum.x), byte(sum.y), byte(sum.z), 255};
}

TEST_F(ColourShaderRendererTest, LitFacetEqualsTheSumOfTheDefaultLights) {
    struct Case {
        t_BELightingMethod method;
        float normalZ;
    };
    // Both lighting methods are run with the normal toward the eye (z = 1) and away from it (z =
    // -1).
    for (const Case c :
         {Case{Phong, 1.0f}, Case{BlinnPhong, 1.0f}, Case{Phong, -1.0f}, Case{BlinnPhong, -1.0f}}) {
        SCOPED_TRACE(std::string(c.method == Phong ? "Phong" : "Blinn-Phong") +
                     (c.normalZ > 0 ? " front" : " back"));
        f_target->Clear();
        f_renderer->ResetCounter();
        // The triangle (-1, -1), (3, -1), (-1, 3) contains the whole [-1, 1] square, so one facet
        // covers every pixel of the target.
        node(0, -1, -1, 0, {0, 0, c.normalZ});
        node(1, 3, -1, 0, {0, 0, c.normalZ});
        node(2, -1, 3, 0, {0, 0, c.normalZ});
        facets({0, 1, 2});
        f_renderer->AllocateNoeuds();
        f_renderer->AllocateFacettes();
        f_renderer->SetLigthingMethod(c.method);
        f_renderer->DrawFacettes();
        const PixelPicture picture = ReadTarget();
        // With a fixed normal only the eye vector changes from pixel to pixel, so these three
        // pixels check the specular term. The tolerance of 3 absorbs rounding in the shader.
        for (const auto& [x, y] : {std::pair{16, 16}, {32, 32}, {50, 40}}) {
            const auto expected = expectedLit(f_renderer->DirLights(), {centre(x), centre(y), 0.0},
                                              {0.0, 0.0, c.normalZ}, {0.0, 0.0, 5.0}, c.method == BlinnPhong);
            EXPECT_TRUE(PixelNear(picture, x, y, expected, 3));
        }
    }
}

TEST_F(ColourShaderRendererTest, PolylinesPointsAndSelection) {
    // A red segment along the centre line of pixel row 20.
    node(0, centre(5), centre(20), 0);
    node(1, centre(58), centre(20), 0);
    f_renderer->SetMailleIndice(-1, 0, 0);
    f_renderer->SetMailleIndice(-1, 1, 1);
    f_renderer->SetMailleIndexCount(-1, 2);
    f_renderer->AllocateNoeuds();
    f_renderer->AllocateMailles();
    f_renderer->DrawMailles();

    // Three green points of size 5 on row 44.
    for (int i = 0; i < 3; ++i) {
        // Point i is centred on pixel 12 + 20 i, that is 12, 32 and 52, all on row 44.
        f_renderer->Points(i).Create(centre(12 + 20 * i), centre(44), 0, 0, 0, 1, 0, 1, 0, 1);
    }
    f_renderer->SetPointIndexCount(-1, 3);
    f_renderer->AllocatePoints();
    // A size of 5 covers two pixels on each side of the centre. The size is set back to 1 so later
    // draws are not widened.
    glPointSize(5.0f);
    f_renderer->DrawPoints();
    glPointSize(1.0f);

    PixelPicture picture = ReadTarget();
    // Row 23 is three rows off the segment and keeps the target's clear colour (1, 1, 1, 0).
    EXPECT_TRUE(PixelNear(picture, 30, 20, {255, 0, 0, 255}, 0));
    EXPECT_TRUE(PixelNear(picture, 30, 23, {255, 255, 255, 0}, 0));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(PixelNear(picture, 12 + 20 * i, 44, {0, 255, 0, 255}, 0));
        // Pixel 14 + 20 i is two pixels right of and two up from the centre, the far corner of a
        // size-5 point.
        EXPECT_TRUE(PixelNear(picture, 14 + 20 * i, 46, {0, 255, 0, 255}, 0));
    }
    // Pixel 22 lies between the first two points, and neither covers it.
    EXPECT_TRUE(PixelNear(picture, 22, 44, {255, 255, 255, 0}, 0));

    // The selection rectangle: translucent fill (blending is the caller's).
    f_target->Clear();
    f_renderer->DrawSelection(centre(10), centre(10), centre(50), centre(50));
    picture = ReadTarget();
    // Pixel 30 is inside the rectangle from pixel 10 to 50. It shows the fill colour with its own
    // alpha, since nothing blends it with the cleared target.
    EXPECT_TRUE(PixelNear(picture, 30, 30, {230, 230, 255, 64}, 1));
    // Row 10 is the rectangle's edge and shows the border colour rather than the fill.
    EXPECT_TRUE(PixelNear(picture, 30, 10, {0, 0, 128, 204}, 1));
    EXPECT_TRUE(PixelNear(picture, 5, 5, {255, 255, 255, 0}, 0));
}

TEST_F(ColourShaderRendererTest, WireFacetsAndNormalsDrawTheFacetList) {
    // First node lower left, second lower right, third upper left (pixel
    // centres 16 and 48): the wire draw leaves out the diagonal.
    node(0, centre(16), centre(16), 0, {1, 0, 0});
    node(1, centre(48), centre(16), 0, {1, 0, 0});
    node(2, centre(16), centre(48), 0, {1, 0, 0});
    facets({0, 1, 2});
    f_renderer->AllocateNoeuds();
    f_renderer->AllocateFacettes();
    f_renderer->DrawFacettesFilaires();
    PixelPicture picture = ReadTarget();
    // Pixel (32, 16) lies on the edge from node 0 to node 1, and pixel (16, 32) lies on the edge
    // from node 0 to node 2.
    EXPECT_TRUE(PixelNear(picture, 32, 16, {0, 0, 255, 255}, 0));
    EXPECT_TRUE(PixelNear(picture, 16, 32, {0, 0, 255, 255}, 0));
    // Pixel (32, 32) lies on the diagonal from (48, 16) to (16, 48), which must stay empty.
    EXPECT_TRUE(PixelNear(picture, 32, 32, {255, 255, 255, 0}, 0));

    // Normals along +x, 0.2 long (6.4 pixels), from each corner.
    f_target->Clear();
    f_renderer->DrawNormales();
    picture = ReadTarget();
    // Each normal runs 0.2 * 32 = 6.4 pixels to the right, from pixel 16 to about 22.4. So pixel
    // 19 is on it and pixel 25 is past its end.
    EXPECT_TRUE(PixelNear(picture, 19, 16, {255, 255, 0, 255}, 0));
    EXPECT_TRUE(PixelNear(picture, 19, 48, {255, 255, 0, 255}, 0));
    EXPECT_TRUE(PixelNear(picture, 25, 48, {255, 255, 255, 0}, 0));
}

TEST_F(ColourShaderRendererTest, TwoRenderersInOneContextKeepTheirOwnCamera) {
    node(0, centre(5), centre(20), 0);
    node(1, centre(58), centre(20), 0);
    f_renderer->SetMailleIndice(-1, 0, 0);
    f_renderer->SetMailleIndice(-1, 1, 1);
    f_renderer->SetMailleIndexCount(-1, 2);
    f_renderer->AllocateNoeuds();
    f_renderer->AllocateMailles();
    // A second renderer whose projection squeezes everything to nothing.
    t_BOpenGLColorShaderProgram other;
    other.SetProjectionMatrix(t_mat44{});
    f_renderer->DrawMailles();
    EXPECT_TRUE(PixelNear(ReadTarget(), 30, 20, {255, 0, 0, 255}, 0));
}

TEST_F(ColourShaderRendererTest, MatricesBufferHoldsTheTransposedMatrices) {
    t_mat44 v{};
    for (std::size_t r = 0; r < 4; ++r) {
        for (std::size_t c = 0; c < 4; ++c) {
            // Entry (r, c) holds 10 r + c, so each value names its own row and column. For
            // example, v[1][0] = 10 and v[0][1] = 1.
            v[r][c] = static_cast<float>(10 * r + c);
        }
    }
    f_renderer->SetViewMatrix(v);
    std::array<float, 16> read{};
    // The view matrix is read from byte 64, just after a first 16-float matrix.
    ASSERT_TRUE(f_renderer->MatricesBuffer().Read(64, sizeof(read), read.data()));
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t j = 0; j < 4; ++j) {
            // The matrix is stored column by column, so read[1] must equal v[1][0] = 10, not
            // v[0][1] = 1.
            EXPECT_EQ(read[4 * i + j], v[j][i]);
        }
    }
    // Three 64-byte matrices and two float planes need 3 * 64 + 2 * 4 = 200 bytes.
    EXPECT_GE(f_renderer->MatricesBuffer().Size(), 200u);

    // Planes are written only when they change.
    f_renderer->setPlanes(0.5f, 100.0f);
    float planes[2] = {};
    // Near and far follow the three matrices, at byte 192 = 3 * 64.
    ASSERT_TRUE(f_renderer->MatricesBuffer().Read(192, sizeof(planes), planes));
    EXPECT_EQ(planes[0], 0.5f);
    EXPECT_EQ(planes[1], 100.0f);
    // ApplyUniform clears the dirty flag. Setting the same planes again must leave it clear.
    f_renderer->ApplyUniform();
    EXPECT_FALSE(f_renderer->UniformDirty());
    f_renderer->setPlanes(0.5f, 100.0f);
    EXPECT_FALSE(f_renderer->UniformDirty());
}

TEST_F(ColourShaderRendererTest, ListsGrowAndTwoMillionIndicesDraw) {
    // A one-pixel triangle drawn 666,666 times.
    node(0, centre(1), centre(1), 0);
    node(1, centre(2), centre(1), 0);
    node(2, centre(1), centre(2), 0);
    // The indices cycle 0, 1, 2, and 2,000,000 = 3 * 666,666 + 2, so they form 666,666 whole
    // triangles plus two spare indices.
    const int count = 2'000'000;
    for (int k = 0; k < count; ++k) {
        f_renderer->SetFacetteIndice(-1, k, static_cast<std::uint32_t>(k % 3));
    }
    f_renderer->SetFacetteIndexCount(-1, count);
    // The last index is 1,999,999 % 3 = 1, read back from the end of the grown list.
    EXPECT_EQ(f_renderer->GetFacetteIndice(-1, count - 1), static_cast<std::uint32_t>((count - 1) % 3));
    f_renderer->AllocateNoeuds();
    f_renderer->AllocateFacettes();
    EXPECT_NO_THROW(f_renderer->DrawFacettes());

    // Nodes past the first block grow the vertex array.
    t_BVertex& far = f_renderer->Vertex(1'700'000);
    far.SetPosition(1, 2, 3);
    EXPECT_EQ(f_renderer->Vertex(1'700'000).f_position.GetZ(), 3.0f);
    // Node 0 keeps its position after the growth.
    EXPECT_EQ(f_renderer->Vertex(0).f_position.GetX(), centre(1));
}

TEST_F(ColourShaderRendererTest, LightsAndRenderListEdgeCases) {
    // A light at index 8 and a list of eight lights are both refused and leave the list empty,
    // while a list of seven is kept whole.
    f_renderer->SetLight(8, t_BLight{});
    EXPECT_TRUE(f_renderer->Lights().empty());
    f_renderer->SetLights(t_BLightArray(8));
    EXPECT_TRUE(f_renderer->Lights().empty());
    f_renderer->SetLights(t_BLightArray(7));
    EXPECT_EQ(f_renderer->Lights().size(), 7u);
    // For list -1 the render count reads -1, and a render index written to it is not kept but
    // reads back -1.
    EXPECT_EQ(f_renderer->GetRenderIndexCount(-1), -1);
    f_renderer->SetRenderIndice(-1, 0, 5);
    EXPECT_EQ(f_renderer->GetRenderIndice(-1, 0), -1);
    // No call above set up list 0, and asking for its facet count throws EListError.
    EXPECT_THROW(f_renderer->GetFacetteIndexCount(0), EListError);
    // Nothing to draw: no OpenGL work, no error.
    EXPECT_NO_THROW(f_renderer->DrawFacettes());
    EXPECT_NO_THROW(f_renderer->DrawLights());
}

TEST_F(ColourShaderRendererTest, TexturesByKey) {
    TempDir dir;
    tv::Bitmap32 picture(4, 4, tv::MakeColor32(0, 255, 0));
    tv::WritePngFile(dir / "green.png", picture);
    f_renderer->AddTexture(dir / "green.png", "sail", false, 3);
    tv::MemoryStream stream(tv::EncodePng(tv::Bitmap32(2, 2, tv::MakeColor32(0, 0, 255))));
    // Key 3 is already taken, so a second texture under it is refused with EListError even under
    // another name, and the count stays 1.
    EXPECT_THROW(f_renderer->AddTexture(stream, "other", false, 3), EListError);
    ASSERT_EQ(f_renderer->TextureCount(), 1);
    EXPECT_EQ(f_renderer->Texture(3).VoileIdentificateur(), "sail");

    // A textured quad covering the target shows the picture.
    node(0, -1, -1, 0);
    node(1, 3, -1, 0);
    node(2, -1, 3, 0);
    // Texture coordinates run from 0 to 2 over positions -1 to 3. Across the visible [-1, 1]
    // square they therefore span 0 to 1 and show the whole picture.
    f_renderer->VertexProjectionTexture(3, 0).SetTexture(0.0f, 0.0f);
    f_renderer->VertexProjectionTexture(3, 1).SetTexture(2.0f, 0.0f);
    f_renderer->VertexProjectionTexture(3, 2).SetTexture(0.0f, 2.0f);
    for (int k = 0; k < 3; ++k) {
        f_renderer->SetTextureIndice(-1, 3, k, static_cast<std::uint32_t>(k));
    }
    f_renderer->SetTextureIndexCount(-1, 3, 3);
    // Key 99 has no texture, and its count reads 0 rather than throwing.
    EXPECT_EQ(f_renderer->GetTextureIndexCount(-1, 99), 0);
    f_renderer->AllocateNoeuds();
    f_renderer->AllocateTextures();
    f_renderer->DrawTextures();
    EXPECT_TRUE(PixelNear(ReadTarget(), 10, 10, {0, 255, 0, 255}, 0));

    f_renderer->VertexProjectionTexture(3, 5).SetTexture(0.25f, 0.75f);
    // Copies node 5's coordinates under key 3 to node 9.
    f_renderer->VertexCopyTextures(5, 9);
    EXPECT_EQ(f_renderer->VertexProjectionTexture(3, 9).f_st.f_data, (t_vect2{0.25f, 0.75f}));

    f_renderer->RemoveTextures();
    EXPECT_EQ(f_renderer->TextureCount(), 0);
    // Once the textures are removed, key 3 no longer exists and reading its coordinates throws.
    EXPECT_THROW(f_renderer->VertexProjectionTexture(3, 0), EListError);
    // The same key can be loaded again.
    EXPECT_NO_THROW(f_renderer->AddTexture(stream, "other", true, 3));
}

TEST_F(ColourShaderRendererTest, RenderToTextureIsMappedOntoTheScene) {
    // Asking without creation gives -1 for an unknown name. Asking with creation makes one target,
    // and both forms then return that index.
    EXPECT_EQ(f_renderer->GetRenderToTexture("sail", false), -1);
    const int index = f_renderer->GetRenderToTexture("sail", true);
    EXPECT_EQ(f_renderer->GetRenderToTexture("sail", true), index);
    EXPECT_EQ(f_renderer->GetRenderToTexture("sail", false), index);
    EXPECT_EQ(f_renderer->RenderToTextureCount(), 1);

    // Target 0 sees the square [-2, 2] x [-2, 2] through an orthographic
    // projection; a red quad fills its middle.
    t_mat44 ortho = identity44();
    // Scaling x and y by 0.5 maps [-2, 2] onto [-1, 1], so the quad at [-1, 1] fills the middle 16
    // x 16 pixels of the 32 x 32 target.
    ortho[0][0] = 0.5f;
    ortho[1][1] = 0.5f;
    ortho[2][2] = -0.5f;
    ASSERT_TRUE(f_renderer->RenderToTextureInitialize(index, 32, 32, ortho));
    f_renderer->ClearRenderToTextureFrameBuffer();
    const float quad[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        node(i, quad[i][0], quad[i][1], 0);
    }
    // The triangles (0, 1, 2) and (1, 3, 2) make the quad, and both wind the same way round.
    const std::uint32_t red[] = {0, 1, 2, 1, 3, 2};
    for (int k = 0; k < 6; ++k) {
        f_renderer->SetColorIndice(index, k, red[k]);
    }
    f_renderer->SetColorIndexCount(index, 6);

    // The scene quad covers the whole window and shows the target's picture.
    const float scene[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        node(4 + i, scene[i][0], scene[i][1], 0);
        // The coordinates are (x + 1) / 2, so corner -1 maps to 0 and corner 1 maps to 1, and the
        // whole target picture spans the window.
        f_renderer->VertexRenduSurTexture(index, 4 + i)
            .SetTexture((scene[i][0] + 1) / 2, (scene[i][1] + 1) / 2);
    }
    const std::uint32_t shown[] = {4, 5, 6, 5, 7, 6};
    for (int k = 0; k < 6; ++k) {
        f_renderer->SetRenderIndice(index, k, shown[k]);
    }
    f_renderer->SetRenderIndexCount(index, 6);
    f_renderer->AllocateNoeuds();
    f_renderer->TransfertRenderToTextureToGPU();

    // Draws the colour lists into the target and must then leave the test's own framebuffer and
    // 64-pixel viewport bound.
    f_renderer->PreDrawColors();
    // The pass gives the caller's target and viewport back.
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<unsigned>(bound), f_target->FrameBufferId());
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 64);

    f_renderer->DrawRenderToTexture();
    const PixelPicture picture = ReadTarget();
    // Window pixel 32 maps to texture coordinate about 0.5, the middle of the target, where the
    // red quad lies.
    const auto middle = picture.at(32, 32);
    EXPECT_GT(middle[0], 0);
    EXPECT_EQ(middle[1], 0);
    EXPECT_EQ(middle[2], 0);
    // EXPECT_GT and EXPECT_EQ do not save pictures as PixelNear does, so the failing picture is
    // saved here.
    if (middle[0] == 0 || middle[1] != 0 || middle[2] != 0) {
        SaveFailurePicture(picture, "scene");
    }
    // Outside the red quad the target stayed white.
    const auto corner = picture.at(3, 3);
    EXPECT_GT(corner[1], 0);

    // Resetting the counters empties both the colour list and the render list of the target.
    f_renderer->ResetCounter();
    EXPECT_EQ(f_renderer->GetRenderIndexCount(index), 0);
    EXPECT_EQ(f_renderer->GetColorIndexCount(index), 0);
}

TEST_F(ColourShaderRendererTest, TexturesAreDrawnIntoTheTargetOfTheirSail) {
    tv::MemoryStream green(tv::EncodePng(tv::Bitmap32(4, 4, tv::MakeColor32(0, 255, 0))));
    tv::MemoryStream blue(tv::EncodePng(tv::Bitmap32(4, 4, tv::MakeColor32(0, 0, 255))));
    f_renderer->AddTexture(green, "sail", false, 1);
    f_renderer->AddTexture(blue, "jib", false, 2);
    // The target is tied to the name sail, which only the green texture under key 1 carries.
    const int index = f_renderer->CreateRenderToTexture("sail");
    ASSERT_TRUE(f_renderer->RenderToTextureInitialize(index, 16, 16, identity44()));
    f_renderer->ClearRenderToTextureFrameBuffer(index);

    // One triangle covering the target, listed by both textures; the blue
    // one (drawn second, by key order) belongs to no target.
    node(0, -1, -1, 0);
    node(1, 3, -1, 0);
    node(2, -1, 3, 0);
    for (int key : {1, 2}) {
        for (int k = 0; k < 3; ++k) {
            // All three nodes take coordinate (0.5, 0.5), so each texture draws in its single
            // colour.
            f_renderer->VertexProjectionTexture(key, k).SetTexture(0.5f, 0.5f);
            f_renderer->SetTextureIndice(-1, key, k, static_cast<std::uint32_t>(k));
        }
        f_renderer->SetTextureIndexCount(-1, key, 3);
    }
    f_renderer->AllocateNoeuds();
    f_renderer->AllocateTextures();
    f_renderer->PreDrawTextures();
    const tv::Bitmap32 drawn = f_renderer->RenderToTexture(index).Target().Texture()->GetPicture(true);
    // Pixel (8, 8) is the middle of the 16 x 16 target, and only the green sail texture reaches
    // it.
    EXPECT_EQ(drawn.At(8, 8), tv::MakeColor32(0, 255, 0));

    // The main pass draws both; the last one (blue) covers the target.
    f_renderer->DrawTextures();
    // Both textures cover the window with the same triangle, and blue, under key 2, is drawn last.
    EXPECT_TRUE(PixelNear(ReadTarget(), 32, 32, {0, 0, 255, 255}, 0));

    // The checking view shows the textured triangles in their facet colour.
    f_target->Clear();
    f_renderer->DrawTexturesDebug();
    // The expected (77, 51, 26) is the ambient facet colour (0.3, 0.2, 0.1) * 255 = (76.5, 51,
    // 25.5) rounded, hence the tolerance of 1.
    EXPECT_TRUE(PixelNear(ReadTarget(), 32, 32, {77, 51, 26, 255}, 1));
}

}  // namespace
}  // namespace tv::test
