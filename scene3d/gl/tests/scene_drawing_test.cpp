// Drawing a scene of meshes and composites: the immediate (fixed-function)
// path read back from a compatibility-profile context, picking through the
// selection names, the filling of the colour renderer's arrays, composite
// render targets, and the immediate and shader paths compared.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "foundation/errors.h"
#include "foundation/mat44.h"
#include "foundation/stream.h"
#include "platform/gl/egl_context.h"
#include "platform/png_codec.h"
#include "scene3d/composite_element.h"
#include "scene3d/gl/bitmap_font.h"
#include "scene3d/gl/colour_shader_renderer.h"
#include "scene3d/gl/gl_error.h"
#include "scene3d/gl/scene_drawer.h"
#include "scene3d/gl/tests/core_gl_fixture.h"
#include "scene3d/mesh_element.h"
#include "testsupport/approx.h"

namespace tv::test {
namespace {

// Width and height of the render target in pixels. Under the projection set in SetUp, x and y in
// [−1, 1] span the target exactly.
constexpr int k_size = 64;

// Pixel of an NDC coordinate on the 64-pixel target.
int Pixel(float ndc) {
    // Maps [−1, 1] onto pixels 0..63. For example, −0.72 gives floor(0.28 × 32) = 8, 0.5 gives 48,
    // and 0.72 gives floor(55.04) = 55. The value 1 itself would give 64, outside the target.
    return static_cast<int>(std::floor((ndc + 1.0f) * 0.5f * k_size));
}

// A square [x0, x1] x [y0, y1] at z = 0: nodes 0..3 (counter-clockwise from
// the lower left), two triangles sharing the edge 1-3 (or 3-1), one normal
// each when p_twoNormals, else one normal for both.
std::unique_ptr<t_3dFilaire> Carre(float x0, float y0, float x1, float y1, bool p_twoNormals = false) {
    auto m = std::make_unique<t_3dFilaire>();
    // Nodes are numbered in allocation order, 0 to 3, and the facet lists below rely on that
    // numbering.
    m->Allouer_Noeud({x0, y0, 0});
    m->Allouer_Noeud({x1, y0, 0});
    m->Allouer_Noeud({x1, y1, 0});
    m->Allouer_Noeud({x0, y1, 0});
    m->Allouer_Normale({0, 0, 1});
    // With one normal, index 0 serves both triangles. Otherwise the second triangle takes the
    // index returned for the tilted normal (0, 0.1, 1).
    const int n2 = p_twoNormals ? m->Allouer_Normale({0, 0.1f, 1}) : 0;
    // Each facet list alternates a normal index and a node index. t1 covers nodes 0, 1, 2 with
    // normal 0 and t2 covers nodes 0, 2, 3 with normal n2, so the two triangles share the edge
    // between nodes 0 and 2.
    const std::vector<std::int32_t> t1{0, 0, 0, 1, 0, 2};
    const std::vector<std::int32_t> t2{n2, 0, n2, 2, n2, 3};
    m->Allouer_facette(t1);
    m->Allouer_facette(t2);
    return m;
}

void Colour(t_element3D& e, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // The byte colour and the ambient, diffuse and specular materials all receive the same colour;
    // the last material argument is black.
    e.set_couleur(CreerCoulRGB(r, g, b));
    const t_coul4 c{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
    e.SetMatiereNonRecurse(c, c, c, {0, 0, 0, 1});
}

void Dessiner(t_element3D& e, bool p_selection = false, bool p_selectionLocked = false) {
    // Draws with the identity placement and the default drawing set; only the two selection flags
    // vary between callers.
    e.glDessiner3d_Tout(mat44_identite, p_selection, p_selectionLocked, t_ensemble_a_dessiner{}, false, false,
                        true, true, true, true, false, 0);
}

void Remplir(t_element3D& e, t_BOpenGLColorShaderProgram& R, bool p_renderOnTexture = false) {
    // Fills the renderer's arrays with the identity placement. The −1 passed before the texture
    // information is the same index the tests use to read back counts from the main lists.
    e.glSetupBuffer(R, mat44_identite, t_ensemble_a_dessiner{}, true, false, true, true, true, true,
                    p_renderOnTexture, -1, t_RenduSurTexture{});
}

class SceneDrawingTest : public testing::Test {
protected:
    void SetUp() override {
        // A compatibility profile is needed because the fixed-function matrix stack, selection
        // mode and glWindowPos used below are absent from core profiles.
        f_context = std::make_unique<tv::EglContext>(tv::GlProfile::Compatibility45);
        ASSERT_TRUE(f_context->Available()) << "No compatibility-profile context: " << f_context->Reason();
        f_target = std::make_unique<t_BRenderToTextureBuffer>();
        // An RGBA target (4 channels) of 64 × 64 pixels with one byte per channel, so every
        // readback holds 0..255 values.
        ASSERT_TRUE(f_target->Initialize(true, 4, k_size, k_size, GL_UNSIGNED_BYTE));
        f_target->Use(true);
        // With this orthographic projection and an identity modelview, a vertex's x and y are
        // already its NDC, which is what Pixel assumes. The depth range −10 to 10 keeps z = 0 well
        // inside.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Lighting stays off so the fixed-function path shows the plain vertex colour that
        // PixelNear checks.
        glDisable(GL_LIGHTING);
        f_drawer = &InstallFixedFunctionDrawer();
        // Errors are cleared after setup so that each glGetError check in a test sees only errors
        // raised by that test.
        ClearGLErrors();
    }
    void TearDown() override {
        // Detaches any renderer a derived fixture attached, then releases the target while its
        // context still exists, and the context last.
        if (f_drawer != nullptr) f_drawer->SetRenderer(nullptr);
        f_target.reset();
        f_context.reset();
    }
    PixelPicture ReadPixels() const { return ReadFramebuffer(k_size, k_size); }
    bool Background(const PixelPicture& p, int x, int y) const {
        const auto c = p.at(x, y);
        // The target's clear state is white with alpha 0, which differs from every drawn colour in
        // these tests, since those all have alpha 255.
        return c[0] == 255 && c[1] == 255 && c[2] == 255 && c[3] == 0;
    }

    std::unique_ptr<tv::EglContext> f_context;
    std::unique_ptr<t_BRenderToTextureBuffer> f_target;
    FixedFunctionDrawer* f_drawer = nullptr;
};

TEST_F(SceneDrawingTest, UniformAndPerNodeColours) {
    // The square covers NDC −0.75 to 0.75, which is pixels 8 to 55. Pixel 2 lies outside it and
    // pixel 32 inside.
    auto m = Carre(-0.75f, -0.75f, 0.75f, 0.75f);
    Colour(*m, 255, 0, 0);
    Dessiner(*m);
    PixelPicture p = ReadPixels();
    EXPECT_TRUE(PixelNear(p, 32, 32, {255, 0, 0, 255}, 2));
    EXPECT_TRUE(PixelNear(p, 2, 32, {255, 255, 255, 0}, 0));  // outside the square

    // A colour for every node, the last one included: red on the left,
    // blue on the right, interpolated in between.
    for (const t_coul4Byte& c : {t_coul4Byte{255, 0, 0, 255}, t_coul4Byte{0, 0, 255, 255},
                                 t_coul4Byte{0, 0, 255, 255}, t_coul4Byte{255, 0, 0, 255}})
        m->ListeCoulAmbiantesNoeuds().ajouter(c);
    // The target is cleared between draws so that pixels left by the previous draw cannot satisfy
    // the checks.
    f_target->Clear();
    Dessiner(*m);
    p = ReadPixels();
    // Pixel 8 is the first column inside the square, next to the red nodes 0 and 3. Pixel(0.72) −
    // 1 = 54 lies next to the blue nodes 1 and 2, and (54, 54) is near node 2. The tolerance of 6
    // allows for the little interpolation left at those points.
    EXPECT_TRUE(PixelNear(p, Pixel(-0.72f), 32, {253, 0, 2, 255}, 6));
    EXPECT_TRUE(PixelNear(p, Pixel(0.72f) - 1, 32, {2, 0, 253, 255}, 6));
    EXPECT_TRUE(PixelNear(p, Pixel(0.72f) - 1, Pixel(0.72f) - 1, {2, 0, 253, 255}, 6));

    // Hidden, or without facets in its drawing set: nothing drawn.
    f_target->Clear();
    // Excluding DFACETTE alone is enough to draw nothing, because the square has no polylines.
    t_ensemble_a_dessiner sans = t_ensemble_a_dessiner{};
    sans.exclure(DFACETTE);
    m->set_ensemble_a_dessiner(sans);
    Dessiner(*m);
    EXPECT_TRUE(Background(ReadPixels(), 32, 32));
}

TEST_F(SceneDrawingTest, PolylineRowsHiddenByTheirFlag) {
    auto m = std::make_unique<t_3dFilaire>();
    Colour(*m, 0, 255, 0);
    // A width of 3 makes the line cover the probed pixel row. The test then checks that the width
    // is set back to 1 after drawing.
    m->set_LineWidth(3.0f);
    const int a = m->Allouer_Noeud({-0.8f, 0.5f, 0}), b = m->Allouer_Noeud({0.8f, 0.5f, 0});
    const int c = m->Allouer_Noeud({-0.8f, -0.5f, 0}), d = m->Allouer_Noeud({0.8f, -0.5f, 0});
    m->Allouer_maille(std::vector<std::int32_t>{a, b});
    m->Allouer_maille(std::vector<std::int32_t>{c, d});
    // The flags are indexed by polyline row, in allocation order.
    m->Mailles_a_dessiner().ajouter(false);  // row 0 hidden, row 1 beyond the list: shown
    Dessiner(*m);
    const PixelPicture p = ReadPixels();
    // Pixel(0.5) = 48 is the row of polyline 0, and Pixel(−0.5) = 16 the row of polyline 1.
    EXPECT_TRUE(Background(p, 32, Pixel(0.5f)));
    EXPECT_TRUE(PixelNear(p, 32, Pixel(-0.5f), {0, 255, 0, 255}, 2));
    float width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 1.0f);  // restored
}

// Runs a selection pass over the picking box around (x, y); answers the
// names of the hits (one name per hit).
std::vector<GLuint> Choose(t_element3D& p_scene, float x, float y, bool p_selectionLocked) {
    // Hit records go into these 64 words. If the buffer overflows, glRenderMode returns a negative
    // count and the loop below reads nothing.
    std::vector<GLuint> buffer(64, 0);
    glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
    glRenderMode(GL_SELECT);
    // The name stack starts with a single entry, 0, beneath whatever the drawing pushes or loads.
    glInitNames();
    glPushName(0);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    // A 0.04 × 0.04 box around (x, y) replaces the projection, so only primitives crossing that
    // box produce hits. The previous projection is pushed here and popped after drawing.
    glLoadIdentity();
    glOrtho(x - 0.02, x + 0.02, y - 0.02, y + 0.02, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    Dessiner(p_scene, true, p_selectionLocked);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    // Leaving selection mode returns the number of hit records written.
    const GLint hits = glRenderMode(GL_RENDER);
    std::vector<GLuint> names;
    std::size_t i = 0;
    for (GLint h = 0; h < hits; ++h) {
        // Each record holds a name count n, the minimum and maximum depth, then n names, and the
        // loop keeps the last name. For example, the record {2, zmin, zmax, a, 10} yields 10, and
        // the next record starts 5 words further on.
        const GLuint n = buffer[i];
        if (n > 0) names.push_back(buffer[i + 3 + n - 1]);
        i += 3 + n;
    }
    return names;
}

TEST_F(SceneDrawingTest, SelectionNamesFollowTheLocks) {
    // The tree is a root numbered 1 holding the left square 10 and the group 5, and the group
    // holds the right square 11.
    t_elt3d_complexe racine;
    racine.set_numero(1);
    auto* gauche = Carre(-0.9f, -0.5f, -0.1f, 0.5f).release();
    gauche->set_numero(10);
    auto* groupe = new t_elt3d_complexe;
    groupe->set_numero(5);
    auto* line = Carre(0.1f, -0.5f, 0.9f, 0.5f).release();
    line->set_numero(11);
    groupe->ajouter_element(line);
    racine.ajouter_element(gauche);
    racine.ajouter_element(groupe);

    // Probes at x = −0.5 and x = 0.5 hit the left and right squares. y = 0.8 lies above both
    // squares, which end at 0.5.
    EXPECT_EQ(Choose(racine, -0.5f, 0, false), (std::vector<GLuint>{10}));
    EXPECT_EQ(Choose(racine, 0.5f, 0, false), (std::vector<GLuint>{11}));
    EXPECT_TRUE(Choose(racine, 0.0f, 0.8f, false).empty());

    // Locked: the group answers for its mesh, and only when locked elements
    // are asked for.
    groupe->set_locked(true);
    EXPECT_EQ(Choose(racine, 0.5f, 0, true), (std::vector<GLuint>{5}));
    EXPECT_TRUE(Choose(racine, 0.5f, 0, false).empty());

    groupe->set_locked(false);
    // A group that is not selectable hides its mesh even when locked elements are asked for, while
    // the left square still answers.
    groupe->set_estSelectionnable(false);
    EXPECT_TRUE(Choose(racine, 0.5f, 0, true).empty());
    EXPECT_EQ(Choose(racine, -0.5f, 0, true), (std::vector<GLuint>{10}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SceneDrawingTest, GroupDrawingWritesColourThenDepth) {
    t_elt3d_complexe groupe;
    groupe.set_DessinGroupe(true);
    auto* m = Carre(-0.5f, -0.5f, 0.5f, 0.5f).release();
    Colour(*m, 0, 0, 255);
    groupe.ajouter_element(m);
    glEnable(GL_DEPTH_TEST);
    // In mode 0 the centre pixel stays background; in mode 1 the square appears blue. Afterwards
    // the red and alpha colour writes and depth writes are found enabled.
    SetGroupDrawingMode(0);
    Dessiner(groupe);
    EXPECT_TRUE(Background(ReadPixels(), 32, 32));
    SetGroupDrawingMode(1);
    Dessiner(groupe);
    EXPECT_TRUE(PixelNear(ReadPixels(), 32, 32, {0, 0, 255, 255}, 2));
    GLboolean masques[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, masques);
    GLboolean depth = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depth);
    EXPECT_TRUE(masques[0] && masques[3] && depth);
    glDisable(GL_DEPTH_TEST);
}

TEST_F(SceneDrawingTest, NodeLabelsSitAtTheirNodes) {
    auto m = std::make_unique<t_3dFilaire>();
    const std::vector<t_vect3> nodes{{-0.7f, -0.7f, 0}, {0.5f, -0.6f, 0}, {-0.2f, 0.6f, 0}};
    for (const t_vect3& n : nodes) m->Allouer_Noeud(n);
    // Labels are drawn in the current colour, black here, which stands out against the white
    // background.
    glColor3f(0, 0, 0);
    m->glDessiner3d_IndicesElems(mat44_identite, true, false, false, false, true, 0);
    PixelPicture p = ReadPixels();
    int drawn = 0;
    for (int y = 0; y < k_size; ++y)
        for (int x = 0; x < k_size; ++x) drawn += Background(p, x, y) ? 0 : 1;
    EXPECT_EQ(drawn, 0);  // font base 0: nothing

    // CreateLabelFont returns a base above 0 on success, and the font is released at the end with
    // DeleteLabelFont.
    const std::int32_t base = CreateLabelFont();
    ASSERT_GT(base, 0);
    m->glDessiner3d_IndicesElems(mat44_identite, true, false, false, false, true, base);
    p = ReadPixels();
    for (const t_vect3& n : nodes) {
        // The nodes land at pixels (9, 9), (48, 12) and (25, 51). Each must have a drawn pixel
        // within 10 pixels in both directions, with the search window clipped to the target.
        const int px = Pixel(n[0]), py = Pixel(n[1]);
        bool match = false;
        for (int y = std::max(0, py - 10); y <= std::min(k_size - 1, py + 10) && !match; ++y)
            for (int x = std::max(0, px - 10); x <= std::min(k_size - 1, px + 10) && !match; ++x)
                match = !Background(p, x, y);
        EXPECT_TRUE(match) << "no label near (" << px << ", " << py << ")";
    }
    // The corner (63, 63) is far from every node, so no label may reach it.
    EXPECT_TRUE(Background(p, 63, 63));
    DeleteLabelFont(base);
}

TEST_F(SceneDrawingTest, FontCellsMatchTheirGlyphs) {
    const std::int32_t base = CreateLabelFont();
    ASSERT_GT(base, 0);
    glColor3f(0, 0, 0);
    // Cells are 8 pixels apart, so character k starts at x = 10 + 8k.
    glWindowPos2i(10, 20);  // the baseline: cells start two rows below
    glEcrireTexte("7g ", base);
    const PixelPicture p = ReadPixels();
    int lit = 0;
    for (int k = 0; k < 3; ++k) {
        // Each glyph row is one byte, with the leftmost pixel in the top bit 0x80. Row y of the
        // glyph is expected at pixel row 18 + y.
        const auto& glyph = LabelFontGlyph("7g "[k]);
        for (int y = 0; y < k_labelFontHeight; ++y)
            for (int x = 0; x < k_labelFontWidth; ++x) {
                const bool expected = (glyph[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
                const int px = 10 + 8 * k + x, py = 18 + y;
                EXPECT_EQ(!Background(p, px, py), expected)
                    << "character " << k << " at (" << x << ", " << y << ")";
                lit += expected ? 1 : 0;
            }
    }
    // More than 20 lit pixels are required in all, so an empty drawing cannot pass the comparison.
    EXPECT_GT(lit, 20);
    EXPECT_EQ(LabelFontGlyph(' '), LabelFontGlyph(127));  // empty cells
    DeleteLabelFont(base);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SceneDrawingTest, ShadowVolumeCoversBothCaps) {
    auto m = Carre(-0.5f, -0.5f, 0.0f, 0.0f);
    glColor3f(0, 0, 0);
    // The square runs from (−0.5, −0.5) to (0, 0), and (0.5, 0.5, 0) is the second argument. The
    // checks expect one cap on the square and another where the square moved by (0.5, 0.5) would
    // lie.
    m->glDessiner3d_Shadow(mat44_identite, {0.5f, 0.5f, 0}, {0, 0, 0});
    const PixelPicture p = ReadPixels();
    EXPECT_FALSE(Background(p, Pixel(-0.25f), Pixel(-0.25f)));  // near cap
    EXPECT_FALSE(Background(p, Pixel(0.25f), Pixel(0.25f)));    // far cap
    // The probe (0, −0.1) is outside the square (x > 0) and outside the moved square (y < 0), so
    // only the sides joining the two caps can cover it. (0.4, −0.4) lies outside all of them.
    EXPECT_FALSE(Background(p, Pixel(0.0f), Pixel(-0.1f)));     // the strip between
    EXPECT_TRUE(Background(p, Pixel(0.4f), Pixel(-0.4f)));
}

// ---- Filling the renderer ----

class BufferFillTest : public SceneDrawingTest {
protected:
    void SetUp() override {
        // The base setup may have stopped on a missing context, and the renderer is created only
        // when a context is current.
        SceneDrawingTest::SetUp();
        if (HasFatalFailure()) return;
        f_renderer = std::make_unique<t_BOpenGLColorShaderProgram>();
        // The drawer fills this renderer from now on. The base TearDown detaches it after
        // f_renderer is released.
        f_drawer->SetRenderer(f_renderer.get());
    }
    void TearDown() override {
        f_renderer.reset();
        SceneDrawingTest::TearDown();
    }
    std::unique_ptr<t_BOpenGLColorShaderProgram> f_renderer;
};

TEST_F(BufferFillTest, NodesAreSharedPerNormal) {
    struct Case {
        bool twoNormals;
        int vertices;
    };
    for (const Case testCase : {Case{false, 4}, Case{true, 6}}) {
        // The counter is reset so each case starts its vertices and indices at 0.
        f_renderer->ResetCounter();
        auto m = Carre(0, 0, 1, 1, testCase.twoNormals);
        m->set_CouleurAmbiante({0.8f, 0.4f, 0.2f, 0.5f});
        // Without transparency, the ambient alpha of 0.5 must come out as 1.
        m->set_UseTransparency(false);
        Remplir(*m, *f_renderer);
        // With one normal, the four nodes become four vertices. With two normals, nodes 0 and 2,
        // already emitted with normal 0, are copied for the second triangle as vertices 4 and 5,
        // while node 3, first reached there, keeps index 3. That gives the indices 0, 1, 2, 4, 5,
        // 3.
        EXPECT_EQ(f_renderer->VertexCount(), testCase.vertices);
        ASSERT_EQ(f_renderer->GetFacetteIndexCount(-1), 6);
        EXPECT_EQ(m->vbo_start(), 0);
        EXPECT_EQ(m->vbo_end(), 3);
        const std::vector<std::uint32_t> expected = testCase.twoNormals
                                                        ? std::vector<std::uint32_t>{0, 1, 2, 4, 5, 3}
                                                        : std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(f_renderer->GetFacetteIndice(-1, i), expected[static_cast<std::size_t>(i)]);
        // Without transparency every alpha is 1; the wire colour is half
        // the ambient.
        const t_BVertexMaterials& v = f_renderer->VertexMaterials(2);
        EXPECT_TRUE(ObjectNear(v.f_facetteColor.f_ambientColor.f_data, t_vect4{0.8f, 0.4f, 0.2f, 1.0f}));
        EXPECT_EQ(v.f_facetteColor.f_shininess, 128.0f);
        EXPECT_TRUE(ObjectNear(v.f_facetteFilaireColor.f_data, t_vect4{0.4f, 0.2f, 0.1f, 1.0f}));
        if (testCase.twoNormals) {
            // The copy keeps the position and takes the second normal.
            const t_BVertex& copy = f_renderer->Vertex(5);
            EXPECT_TRUE(ObjectNear(static_cast<t_vect3>(copy.f_position), t_vect3{1, 1, 0}));
            EXPECT_TRUE(ObjectNear(static_cast<t_vect3>(copy.f_normal), t_vect3{0, 0.1f, 1}));
        }
    }
}

// Rotation by p_degrees about a unit axis through the origin.
t_mat44 Rotation(const t_vect3& p_axe, float p_degrees) {
    // mat44_rotation_axe takes radians, hence the conversion degrees × π / 180.
    t_mat44 M;
    mat44_rotation_axe(p_axe, M, p_degrees * std::numbers::pi_v<float> / 180.0f);
    return M;
}

t_mat44 Product(const t_mat44& A, const t_mat44& B) {
    t_mat44 C;
    mat44_multiplier(A, B, C);
    return C;
}

// The mesh of the lighting tests: a square of side 3 at z = 0 with the
// normal (0, 0, 1), placed by Rz35.Rx50 (then p_translation) inside a
// composite turned by Rz20.
struct PlacedScene {
    t_elt3d_complexe composite;
    t_3dFilaire* mesh = nullptr;
};
std::unique_ptr<PlacedScene> RotatedSquare(const t_vect3& p_translation = {0, 0, 0}) {
    auto s = std::make_unique<PlacedScene>();
    s->composite.set_position(Rotation({0, 0, 1}, 20));
    s->mesh = Carre(-1.5f, -1.5f, 1.5f, 1.5f).release();
    t_mat44 T;
    mat44_translation(p_translation, T);
    s->mesh->set_position(Product(T, Product(Rotation({0, 0, 1}, 35), Rotation({1, 0, 0}, 50))));
    s->composite.ajouter_element(s->mesh);
    return s;
}

// Rz55.Rx50 (0, 0, 1), worked out by hand.
t_vect3 RotatedNormal() {
    // Rx50 sends (0, 0, 1) to (0, −sin 50°, cos 50°), and Rz55 then gives x = sin 55° sin 50° and
    // y = −cos 55° sin 50°. The 55° is the composite's 20° plus the mesh's 35°, both turns about
    // z.
    const double r = std::numbers::pi / 180.0;
    return {static_cast<float>(std::sin(55 * r) * std::sin(50 * r)),
            static_cast<float>(-std::cos(55 * r) * std::sin(50 * r)), static_cast<float>(std::cos(50 * r))};
}

TEST_F(BufferFillTest, NormalsAreTurnedLikeThePositions) {
    struct Case {
        const char* nom;
        bool rotated;
        bool global;
        t_vect3 want;
    };
    for (const Case& testCase :
         {Case{"identity", false, false, {0, 0, 1}}, Case{"rotated composite", true, false, RotatedNormal()},
          Case{"globally placed mesh", true, true, {0, 0, 1}}}) {
        SCOPED_TRACE(testCase.nom);
        // The counter is reset so each case's four vertices are indices 0..3.
        f_renderer->ResetCounter();
        // The translation of the frame must not reach the normals.
        auto scene = RotatedSquare({4, -2, 7});
        if (!testCase.rotated) {
            scene->composite.set_position(mat44_identite);
            scene->mesh->set_position(mat44_identite);
        }
        // With global placement the normals stay (0, 0, 1), even though both placements are still
        // rotations.
        scene->mesh->set_positionnementGlobal(testCase.global);
        Remplir(scene->composite, *f_renderer);
        ASSERT_EQ(f_renderer->VertexCount(), 4);
        for (int v = 0; v < 4; ++v)
            EXPECT_TRUE(ObjectNear(static_cast<t_vect3>(f_renderer->Vertex(v).f_normal), testCase.want, 1e-6))
                << "vertex " << v;
    }
}

// The lit colour under the renderer's directional lights, as 0..255 values:
// ambient, |N.l| diffuse and Phong specular, the lights given in eye
// coordinates and turned into the world by the inverse view rotation.
std::array<int, 4> LightingCpu(const t_BDirLightArray& p_lumieres, const glm::mat4& p_view, glm::dvec3 P,
                               glm::dvec3 N, glm::dvec3 p_eye, const t_coul4& Ca, const t_coul4& Cd,
                               const t_coul4& Cs, double p_shininess) {
    // N is normalised here, so callers may pass any length. E points from the surface point
    // towards the eye.
    N = glm::normalize(N);
    const glm::dvec3 E = glm::normalize(p_eye - P);
    // The upper 3 × 3 of the view is a rotation, so its transpose is its inverse and carries
    // eye-space light directions into the world.
    const glm::dmat3 eyeToWorld = glm::transpose(glm::dmat3(glm::mat3(p_view)));
    glm::dvec3 somme(0.0);
    for (const t_BDirLight& light : p_lumieres) {
        // The stored direction is negated so that l points from the surface towards the light.
        const glm::dvec3 l = glm::normalize(
            eyeToWorld * -glm::dvec3(light.f_direction[0], light.f_direction[1], light.f_direction[2]));
        // Taking the absolute value lights both faces alike, so a facet seen from behind still
        // gets its diffuse term.
        const double diffuse = std::fabs(glm::dot(N, l));
        // r is l mirrored about N. The specular term raises the cosine between r and the eye
        // direction, clamped at 0, to the shininess.
        const glm::dvec3 r = -l + 2.0 * glm::dot(N, l) * N;
        const double specular = std::pow(std::max(glm::dot(E, r), 0.0), p_shininess);
        for (int c = 0; c < 3; ++c)
            somme[c] +=
                light.f_ambient[static_cast<std::size_t>(c)] * Ca[static_cast<std::size_t>(c)] +
                light.f_diffuse[static_cast<std::size_t>(c)] * Cd[static_cast<std::size_t>(c)] * diffuse +
                light.f_specular[static_cast<std::size_t>(c)] * Cs[static_cast<std::size_t>(c)] * specular;
    }
    // Each channel is clamped to [0, 1], scaled and rounded: 0.5 gives 127.5, which rounds to 128.
    // Alpha is fixed at 255.
    auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return {byte(somme[0]), byte(somme[1]), byte(somme[2]), 255};
}

t_mat44 FromGlm(const glm::mat4& g) {
    t_mat44 m;
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t j = 0; j < 4; ++j) m[i][j] = g[static_cast<int>(j)][static_cast<int>(i)];
    return m;
}

TEST_F(BufferFillTest, ShaderLightsATurnedFacetWithItsWorldNormal) {
    auto scene = RotatedSquare();
    const t_coul4 Ca{0.3f, 0.2f, 0.1f, 1}, Cd{0.6f, 0.5f, 0.4f, 1}, Cs{0.5f, 0.5f, 0.5f, 1};
    scene->mesh->set_CouleurAmbiante(Ca);
    scene->mesh->set_CouleurDiffuse(Cd);
    scene->mesh->set_CouleurSpeculaire(Cs);
    scene->mesh->set_UseTransparency(false);

    const glm::dvec3 eye(6, -9, 7);
    // The view looks from (6, −9, 7) towards the origin with z up. The projection uses a 40°
    // vertical field, aspect 1 for the square target, and depth 1 to 50.
    const glm::mat4 view = glm::lookAt(glm::vec3(eye), glm::vec3(0), glm::vec3(0, 0, 1));
    const glm::mat4 projection = glm::perspective(glm::radians(40.0f), 1.0f, 1.0f, 50.0f);
    f_target->Clear();
    Remplir(scene->composite, *f_renderer);
    // The filled arrays are allocated on the GPU before drawing.
    f_renderer->AllocateNoeuds();
    f_renderer->AllocateFacettes();
    // The model matrix is the identity because filling already applied the placements to positions
    // and normals.
    f_renderer->SetModelMatrix(mat44_identite);
    f_renderer->SetViewMatrix(FromGlm(view));
    f_renderer->SetProjectionMatrix(FromGlm(projection));
    // The view position is the same eye used by LightingCpu, so the specular terms agree.
    f_renderer->SetViewPositionVector({6, -9, 7});
    f_renderer->DrawFacettes();
    const PixelPicture image = ReadPixels();

    // Each pixel's ray meets the facet's plane; pixels whose point lies well
    // inside the square are compared.
    const t_vect3 n = RotatedNormal();
    const glm::dvec3 N(n[0], n[1], n[2]);
    // The inverse of projection × view carries a pixel's NDC back into world space.
    const glm::dmat4 inverse = glm::inverse(glm::dmat4(projection) * glm::dmat4(view));
    const double r = std::numbers::pi / 180.0;
    // The composite's Rz20 and the mesh's Rz35 × Rx50 combine to Rz55 × Rx50. Its transpose undoes
    // that placement and gives coordinates in the square's own plane.
    const glm::dmat3 toLocal = glm::transpose(glm::dmat3(glm::rotate(glm::dmat4(1.0), 55 * r, {0, 0, 1}) *
                                                         glm::rotate(glm::dmat4(1.0), 50 * r, {1, 0, 0})));
    int compares = 0, maxGap = 0;
    std::string worst;
    for (int y = 0; y < k_size; ++y)
        for (int x = 0; x < k_size; ++x) {
            // The NDC of the pixel centre; for example, x = 0 gives 0.5 / 32 − 1 = −0.984375.
            const double ndcX = (x + 0.5) / (k_size / 2.0) - 1.0, ndcY = (y + 0.5) / (k_size / 2.0) - 1.0;
            const glm::dvec4 a = inverse * glm::dvec4(ndcX, ndcY, -1, 1),
                             b = inverse * glm::dvec4(ndcX, ndcY, 1, 1);
            // The points on the near (z = −1) and far (z = 1) planes, after the divide by w,
            // define the pixel's ray.
            const glm::dvec3 from = glm::dvec3(a) / a.w, direction = glm::dvec3(b) / b.w - from;
            // The facet's plane passes through the origin with normal N, so the ray meets it at t
            // = −(from · N) / (direction · N).
            const glm::dvec3 P = from + direction * (-glm::dot(from, N) / glm::dot(direction, N));
            const glm::dvec3 local = toLocal * P;
            // The square's half side is 1.5. Keeping |x| and |y| at or below 1.4 leaves out pixels
            // that the edge covers only in part.
            if (std::fabs(local.x) > 1.4 || std::fabs(local.y) > 1.4) continue;
            // Shininess 128 is the value filling gave the vertices in NodesAreSharedPerNormal.
            const auto expected = LightingCpu(f_renderer->DirLights(), view, P, N, eye, Ca, Cd, Cs, 128.0);
            const auto read = image.at(x, y);
            for (std::size_t c = 0; c < 4; ++c) {
                const int gap = std::abs(read[c] - expected[c]);
                // Only the largest gap, and the pixel where it occurs, are kept for the failure
                // message.
                if (gap <= maxGap) continue;
                maxGap = gap;
                worst = "pixel (" + std::to_string(x) + "," + std::to_string(y) + ") reads (" +
                        std::to_string(read[0]) + "," + std::to_string(read[1]) + "," +
                        std::to_string(read[2]) + "), expected (" + std::to_string(expected[0]) + "," +
                        std::to_string(expected[1]) + "," + std::to_string(expected[2]) + ")";
            }
            ++compares;
        }
    // At least 300 pixels must be compared, so the test cannot pass on a near-empty mask.
    EXPECT_GT(compares, 300);
    EXPECT_LE(maxGap, 3) << worst;
    // The tolerance is 3 steps out of 255, and on failure the image is saved.
    if (maxGap > 3) SaveFailurePicture(image, "shader");
}

TEST_F(BufferFillTest, ColoursPerNodeThenPerFacet) {
    auto m = Carre(0, 0, 1, 1);
    // Node i gets blue 50 × i, that is 0, 50, 100 and 150.
    for (int i = 0; i < 4; ++i)
        m->ListeCoulAmbiantesNoeuds().ajouter({0, 0, static_cast<std::uint8_t>(50 * i), 255});
    // One facet colour per triangle row: red for the first row, green for the second.
    m->ListeCoulAmbiantesFacettes().ajouter({255, 0, 0, 255});
    m->ListeCoulAmbiantesFacettes().ajouter({0, 255, 0, 255});
    Remplir(*m, *f_renderer);
    // With a colour for every node, each vertex takes its own node's colour, with blue divided by
    // 255.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(f_renderer->VertexMaterials(i).f_facetteColor.f_ambientColor.f_data[2], 50 * i / 255.0f,
                    1e-6);
    // The per-node list shorter than the nodes: node 3, used by the second
    // row only, takes that row's facet colour.
    f_renderer->ResetCounter();
    // Removes the entry at index 3, leaving three colours for four nodes.
    m->ListeCoulAmbiantesNoeuds().supprime(3);
    Remplir(*m, *f_renderer);
    // Node 3 belongs only to the second triangle, so it takes that triangle's green, (0, 1, 0, 1).
    EXPECT_TRUE(
        ObjectNear(f_renderer->VertexMaterials(3).f_facetteColor.f_ambientColor.f_data, t_vect4{0, 1, 0, 1}));
}

TEST_F(BufferFillTest, BattensGoToTheMainListsAndPointsAreAppended) {
    // Three targets are created so that index 2, passed below, names one that exists.
    for (int i = 0; i < 3; ++i) f_renderer->CreateRenderToTexture("t" + std::to_string(i));
    auto m = Carre(0, 0, 1, 1);
    m->add_meshType(k_Latte);
    m->Allouer_maille(std::vector<std::int32_t>{0, 1, 2});
    m->Allouer_PointInt({0.5f, 0.5f, 0});
    t_RenduSurTexture infos{};
    infos.f_PlanRef_U = {1, 0, 0};
    infos.f_PlanRef_V = {0, 1, 0};
    infos.f_PlanRef_Norm = {0, 0, 1};
    infos.f_cadre = {0, 0, 1, 1, 1, 1};
    // Even with 2 passed as the target index, the facets, the polyline and the point all land in
    // the main lists (−1), and target 2 stays empty.
    m->glSetupBuffer(*f_renderer, mat44_identite, t_ensemble_a_dessiner{}, false, false, true, true, true,
                     true, false, 2, infos);
    EXPECT_EQ(f_renderer->GetFacetteIndexCount(-1), 6);
    EXPECT_EQ(f_renderer->GetFacetteIndexCount(2), 0);
    // The polyline 0, 1, 2 becomes two segments, 0-1 and 1-2, which is 4 indices.
    EXPECT_EQ(f_renderer->GetMailleIndexCount(-1), 4);
    EXPECT_EQ(f_renderer->GetMailleIndexCount(2), 0);
    EXPECT_EQ(f_renderer->GetPointIndexCount(-1), 1);
    // Render-target coordinates of the nodes on the plane.
    EXPECT_TRUE(ObjectNear(f_renderer->VertexRenduSurTexture(2, 2).f_st.f_data, t_vect2{1, 1}));
    // With U and V along x and y and a frame of 0..1, node 2 at (1, 1, 0) gets (1, 1) and node 1
    // at (1, 0, 0) gets (1, 0).
    EXPECT_TRUE(ObjectNear(f_renderer->VertexRenduSurTexture(2, 1).f_st.f_data, t_vect2{1, 0}));
}

TEST_F(BufferFillTest, BadPolylineIndexLeavesTheArraysAsTheyWere) {
    auto first = Carre(0, 0, 1, 1);
    // The first mesh takes vertices 0..3, so the second mesh's nodes would become 4..7.
    Remplir(*first, *f_renderer);
    auto m = Carre(0, 0, 1, 1);
    // This mesh has no node 7. Offset by 4 it becomes 11, outside [4, 7], which is what the
    // message reports.
    m->Allouer_maille(std::vector<std::int32_t>{0, 7});
    // A range that no filling produces, so the test can show that a failed filling leaves the
    // range as it was.
    m->set_vbo_range(-5, -5);
    try {
        Remplir(*m, *f_renderer);
        ADD_FAILURE() << "no error";
    } catch (const tv::Error& e) {
        EXPECT_STREQ(e.what(), "Maille indice 11 is out of range [4, 7]");
    }
    // After the exception the counts are those of the first mesh alone; the second mesh's partial
    // vertices and indices are gone.
    EXPECT_EQ(f_renderer->VertexCount(), 4);
    EXPECT_EQ(f_renderer->GetFacetteIndexCount(-1), 6);
    EXPECT_EQ(m->vbo_start(), -5);
    // Hidden: nothing written, the former range kept.
    m->set_aDessiner(false);
    Remplir(*m, *f_renderer);
    EXPECT_EQ(f_renderer->VertexCount(), 4);
}

TEST_F(BufferFillTest, SailCompositeKeepsOneRenderTarget) {
    t_elt3d_complexe voile;
    voile.add_meshType(k_Voile);
    voile.set_IdentificateurDeVoile("grand-voile");
    t_RenduSurTexture infos{};
    infos.f_PlanRef_U = {1, 0, 0};
    infos.f_PlanRef_V = {0, 1, 0};
    infos.f_PlanRef_Norm = {0, 0, 1};
    infos.f_cadre = {-1, -1, 1, 0.5f, 1.5f, 2};
    voile.SetInfosPourRenduSurTexture(infos);
    auto* panel = Carre(0, 0, 1, 1).release();
    panel->add_meshType(k_Panneau);
    voile.ajouter_element(panel);

    // Passing true asks for render-to-texture filling, which gives the sail a single target.
    Remplir(voile, *f_renderer, true);
    ASSERT_EQ(f_renderer->RenderToTextureCount(), 1);
    t_RenderToTextureHelper& cible = f_renderer->RenderToTexture(0);
    EXPECT_EQ(cible.Target().Width(), 800);
    EXPECT_EQ(cible.Target().Height(), 600);
    EXPECT_EQ(f_renderer->GetFacetteIndexCount(0), 6);
    // The panel's six facet indices go to target 0, and six indices go to that target's render
    // list.
    EXPECT_EQ(f_renderer->GetRenderIndexCount(0), 6);
    // The projection is saved so it can be compared after the sail moves.
    const t_mat44 before = cible.gWVP();

    // Filled again after the sail moved: same target, new projection.
    t_mat44 displacement;
    mat44_translation({0, 0, 3}, displacement);
    voile.set_position(displacement);
    f_renderer->ResetCounter();
    // After ResetCounter the refill still has one target of the same size, and only its projection
    // changes with the translation (0, 0, 3).
    Remplir(voile, *f_renderer, true);
    EXPECT_EQ(f_renderer->RenderToTextureCount(), 1);
    EXPECT_EQ(cible.Target().Width(), 800);
    EXPECT_NE(cible.gWVP(), before);
}

TEST_F(BufferFillTest, ProjectedTextureThroughTheRendererMap) {
    // A 4 × 4 all-green PNG, encoded in memory and added to the renderer as texture 3.
    tv::MemoryStream vert(tv::EncodePng(tv::Bitmap32(4, 4, tv::MakeColor32(0, 255, 0))));
    f_renderer->AddTexture(vert, "voile", false, 3);
    auto m = Carre(-0.75f, -0.75f, 0.75f, 0.75f);
    Colour(*m, 255, 0, 0);
    t_projectionTexture tex;
    // The projection runs along z, with U and V along x and y.
    tex.idTexture = 3;
    tex.projection3DVector = {0, 0, 1};
    tex.projection3DRefU = {1, 0, 0};
    tex.projection3DRefV = {0, 1, 0};
    m->set_projectionTexture(tex);
    // Clears the target, draws with the texture flag and texture mode under test, and reads the
    // pixels back.
    auto draw = [&](bool p_texture, std::int32_t p_mode) {
        f_target->Clear();
        m->glDessiner3d_Tout(mat44_identite, false, false, t_ensemble_a_dessiner{}, false, false, true, false,
                             false, true, p_texture, p_mode);
        return ReadPixels();
    };
    EXPECT_TRUE(PixelNear(draw(true, 4), 32, 32, {0, 255, 0, 255}, 2));   // replace
    // Modulating red by green multiplies channel by channel: (1, 0, 0) × (0, 1, 0) gives black.
    EXPECT_TRUE(PixelNear(draw(true, 3), 32, 32, {0, 0, 0, 255}, 2));     // modulate: red x green
    EXPECT_TRUE(PixelNear(draw(false, 4), 32, 32, {255, 0, 0, 255}, 2));  // texture not asked for
    // Drawing leaves 2D texturing disabled.
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE);

    // Filling: the triangles go to the texture's list, with the node's
    // texture coordinates.
    Remplir(*m, *f_renderer);
    EXPECT_EQ(f_renderer->GetTextureIndexCount(-1, 3), 6);
    // The textured triangles go only to texture 3's list, and none go to the plain facet list.
    EXPECT_EQ(f_renderer->GetFacetteIndexCount(-1), 0);
    // Node 2 at (0.75, 0.75) gets (1.25, 1.25), so these coordinates are not clamped to [0, 1].
    EXPECT_TRUE(ObjectNear(f_renderer->VertexProjectionTexture(3, 2).f_st.f_data, t_vect2{1.25f, 1.25f}));
}

TEST(TextureCoordinates, PlanarAndRenderTarget) {
    t_projectionTexture R;
    R.projection3DVector = {0, 0, 1};
    R.projection3DCenter = {1, 2, 0};
    R.projection3DRefU = {1, 0, 0};
    R.projection3DRefV = {0, 1, 0};
    // A point straight above the centre gets (0.5, 0.5), so distance along the projection
    // direction does not count.
    EXPECT_TRUE(ObjectNear(CoordonneesTexture(R, {1, 2, 5}), t_vect2{0.5f, 0.5f}));
    R.textureScale = 2;
    R.textureRef = 4;  // no offset
    // (3, 2, 0) lies 2 along U from the centre, and with scale 2 and ref 4 it reaches u = 1.
    EXPECT_TRUE(ObjectNear(CoordonneesTexture(R, {3, 2, 0}), t_vect2{1, 0}));
    R.textureRotation = static_cast<float>(M_PI / 2);
    // A quarter turn carries (1, 0) to (0, 1).
    EXPECT_TRUE(ObjectNear(CoordonneesTexture(R, {3, 2, 0}), t_vect2{0, 1}, 1e-6));

    t_RenduSurTexture infos{};
    infos.f_PlanRef_Origine = {1, 1, 1};
    infos.f_PlanRef_U = {1, 0, 0};
    infos.f_PlanRef_V = {0, 1, 0};
    infos.f_PlanRef_Norm = {0, 0, 1};
    infos.f_cadre = {-0.5f, -0.25f, 1.5f, 0.75f, 1, 2};
    // The plane's origin is local (0, 0). The frame runs −0.5..1.5 in U and −0.25..0.75 in V, so
    // it gets (0 + 0.5) / 2 and (0 + 0.25) / 1, that is (0.25, 0.25).
    EXPECT_TRUE(ObjectNear(RenderTargetCoordinates(infos, {1, 1, 1}), t_vect2{0.25f, 0.25f}));
    // (9, −9, 4) lies 8 along U and −10 along V, beyond the frame on both sides, and comes out as
    // (1, 0), so these coordinates are clamped to [0, 1].
    EXPECT_TRUE(ObjectNear(RenderTargetCoordinates(infos, {9, -9, 4}), t_vect2{1, 0}));
}

TEST_F(BufferFillTest, ImmediateAndShaderSilhouettesAgree) {
    // A disc of triangles, off-centre and turned by its placement.
    t_elt3d_complexe scene;
    auto* disc = new t_3dFilaire;
    // Node 0 is the centre. The rim nodes 1..40 follow at angle a = 2πi / 40 on an ellipse with
    // radii 0.6 and 0.4.
    const int centre = disc->Allouer_Noeud({0, 0, 0});
    // This single normal, index 0, serves every triangle.
    disc->Allouer_Normale({0, 0, 1});
    constexpr int n = 40;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        disc->Allouer_Noeud(
            {static_cast<float>(0.6 * std::cos(a)), static_cast<float>(0.4 * std::sin(a)), 0});
    }
    for (int i = 0; i < n; ++i)
        disc->Allouer_facette(std::vector<std::int32_t>{0, centre, 0, 1 + i, 0, 1 + (i + 1) % n});
    t_mat44 placement;
    mat44_rotation_euler({0, 0, 0.3f}, {0.1f, -0.1f, 0}, true, placement);
    disc->set_position(placement);
    Colour(*disc, 200, 50, 50);
    scene.ajouter_element(disc);

    // The immediate (fixed-function) drawing comes first, under the projection set in SetUp.
    Dessiner(scene);
    const PixelPicture immediate = ReadPixels();

    f_target->Clear();
    Remplir(scene, *f_renderer);
    f_renderer->AllocateNoeuds();
    f_renderer->AllocateFacettes();
    t_mat44 projection;
    // The same orthographic box as SetUp's glOrtho, so both paths map the disc onto the same
    // pixels.
    mat44_ortho(mat44_identite, projection, -1, 1, -1, 1, -10, 10);
    f_renderer->SetModelMatrix(mat44_identite);
    f_renderer->SetViewMatrix(mat44_identite);
    f_renderer->SetProjectionMatrix(projection);
    f_renderer->SetViewPositionVector({0, 0, 5});
    f_renderer->DrawFacettes();
    const PixelPicture shader = ReadPixels();

    // The two pictures are compared by the intersection over the union of their covered pixels.
    int inter = 0, united = 0;
    for (int y = 0; y < k_size; ++y)
        for (int x = 0; x < k_size; ++x) {
            const bool a = !Background(immediate, x, y), b = !Background(shader, x, y);
            inter += (a && b) ? 1 : 0;
            united += (a || b) ? 1 : 0;
        }
    // The ellipse covers about π × 0.6 × 0.4 ≈ 0.75 of the 4 NDC² square, about 770 of the 4096
    // pixels. More than 500 covered pixels therefore shows the disc was drawn.
    ASSERT_GT(united, 500);
    // At most 1% of the union may differ, which leaves room for rim pixels that the two paths
    // rasterise differently.
    EXPECT_GT(static_cast<double>(inter) / united, 0.99);
    if (static_cast<double>(inter) / united <= 0.99) {
        SaveFailurePicture(immediate, "immediate");
        SaveFailurePicture(shader, "shader");
    }
}

}  // namespace
}  // namespace tv::test
