/*
 * Renders the 3D scene with OpenGL shader programs. The constructor builds nine programs, their
 * uniform buffers and vertex array objects, and so needs a current context. Callers fill CPU-side
 * arrays by index: one array of t_BVertexMaterials records, index lists for facets, mesh lines and
 * colours, points, and per-texture and per-target lists. The Allocate* methods then upload them.
 * One vertex buffer feeds most passes, each reading different attributes of the record through its
 * own vertex array object. The Matrices uniform blocks read binding point 0 for the scene. The
 * pre-passes switch them to point 1, where each render-to-texture target's gWVP sits, draw into
 * the targets, and switch back. DrawRenderToTexture later lays those textures on the scene.
 */
#include "scene3d/gl/colour_shader_renderer.h"

#include <epoxy/gl.h>

#include <array>
#include <cstring>

#include "foundation/errors.h"
#include "scene3d/gl/colour_shader_sources.h"

namespace {

// This is the layout of the Matrices block: model at 0, view at 64, projection at 128, then the
// near and far planes as floats at 192 and 196. That makes the 200 bytes assumed when the buffers
// are sized.
constexpr std::size_t kMatrixBytes = 64;
constexpr std::size_t kModelOffset = 0;
constexpr std::size_t kViewOffset = 64;
constexpr std::size_t kProjectionOffset = 128;
constexpr std::size_t kNearOffset = 192;
constexpr std::size_t kFarOffset = 196;
// Binding points 0 to 3 are shared by every program of the context, and BindUniformBuffers
// re-attaches this renderer's buffers to them before it draws.
constexpr GLuint kMatricesPoint = 0;
constexpr GLuint kRenderToTextureMatricesPoint = 1;
constexpr GLuint kDirLightsPoint = 2;
constexpr GLuint kPointLightsPoint = 3;
// Attribute strides are the sizes of the CPU records, so each record type must match its uploaded
// buffer byte for byte.
constexpr int kVertexStride = static_cast<int>(sizeof(t_BVertexMaterials));
constexpr int kPointStride = static_cast<int>(sizeof(t_BVertexColor));
constexpr int kCoordinateStride = static_cast<int>(sizeof(t_BTextureCoordinates));

t_mat44 identity() {
    // Value-initialised, so every off-diagonal entry is zero.
    t_mat44 m{};
    for (std::size_t i = 0; i < 4; ++i) {
        m[i][i] = 1.0f;
    }
    return m;
}

// The row-major matrix in the column-major order the shaders read.
std::array<float, 16> columnMajor(const t_mat44& m) {
    std::array<float, 16> out{};
    for (std::size_t r = 0; r < 4; ++r) {
        for (std::size_t c = 0; c < 4; ++c) {
            // Entry (r, c) goes to index 4c + r. For example, the translation in row 0, column 3
            // lands at out[12], where a column-major mat4 keeps it.
            out[4 * c + r] = m[r][c];
        }
    }
    return out;
}

std::unique_ptr<t_BOpenGLShaderProgram> build(const t_BShaderSources& s) {
    return std::make_unique<t_BOpenGLShaderProgram>(s.f_vertex, s.f_fragment, s.f_geometry);
}

std::unique_ptr<t_BOpenGLBuffer> elementBuffer() {
    return std::make_unique<t_BOpenGLBuffer>(t_BOpenGLBuffer::kElementArrayBuffer);
}

// Attribute layouts of the 184-byte vertex record.
constexpr std::size_t kPosition = 0;
// These are byte offsets inside each vertex record. The mesh type at 24 is an integer, and bytes
// 84 to 135 are read by no layout in this file.
constexpr std::size_t kNormal = 12;
constexpr std::size_t kMeshType = 24;
constexpr std::size_t kLayoutOffset = 28;
constexpr std::size_t kFacetAmbient = 32;
constexpr std::size_t kFacetDiffuse = 48;
constexpr std::size_t kFacetSpecular = 64;
constexpr std::size_t kFacetShininess = 80;
constexpr std::size_t kWireFacetColor = 136;
constexpr std::size_t kMeshColor = 152;
constexpr std::size_t kPlainColor = 168;

// The offset goes in the pointer argument, as GL expects for buffer-backed attributes. The vertex
// array object and the array buffer must already be bound, because the attribute records the
// buffer bound at this call.
void floatAttribute(GLuint location, int size, std::size_t offset, int stride = kVertexStride) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

void meshTypeAttribute(GLuint location) {
    glEnableVertexAttribArray(location);
    // The integer variant makes the shader receive the mesh type as an unsigned int rather than a
    // converted float.
    glVertexAttribIPointer(location, 1, GL_UNSIGNED_INT, kVertexStride,
                           reinterpret_cast<const void*>(kMeshType));
}

// The caller's drawing target, put back after a pass into the targets.
struct SavedTarget {
    // The destructor restores the saved binding and viewport, even when a pass throws. It rebinds
    // the framebuffer saved from the draw binding to both the read and draw targets.
    GLint framebuffer = 0;
    GLint viewport[4] = {0, 0, 0, 0};

    SavedTarget() {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
        glGetIntegerv(GL_VIEWPORT, viewport);
    }
    ~SavedTarget() {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }
    // Copying is forbidden so that the restore happens exactly once.
    SavedTarget(const SavedTarget&) = delete;
    SavedTarget& operator=(const SavedTarget&) = delete;
};

}  // namespace

t_BOpenGLColorShaderProgram::t_BOpenGLColorShaderProgram() {
    f_materialShaderProgram = build(MaterialProgramSources());
    f_colorShaderProgram = build(ColorProgramSources());
    f_normalShaderProgram = build(NormalProgramSources());
    f_facetteFilaireShaderProgram = build(FacetteFilaireProgramSources());
    f_textureShaderProgram = build(TextureProgramSources());
    f_textureMaterialShaderProgram = build(TextureMaterialProgramSources());
    f_renderToTextureShaderProgram = build(RenderToTextureProgramSources());
    f_lightShaderProgram = build(LightProgramSources());
    f_selectionShaderProgram = build(SelectionProgramSources());

    // These seven programs declare the Matrices block and get binding point 0. The light program
    // is given its projection and view as plain uniforms in ApplyUniform. No block is set up here
    // for the selection program.
    const std::pair<t_BOpenGLShaderProgram*, unsigned*> blocks[] = {
        {f_materialShaderProgram.get(), &f_ubiMaterialShaderProgram},
        {f_colorShaderProgram.get(), &f_ubiColorShaderProgram},
        {f_normalShaderProgram.get(), &f_ubiNormalShaderProgram},
        {f_facetteFilaireShaderProgram.get(), &f_ubiFacetteFilaireShaderProgram},
        {f_textureShaderProgram.get(), &f_ubiTextureShaderProgram},
        {f_textureMaterialShaderProgram.get(), &f_ubiTextureMaterialShaderProgram},
        {f_renderToTextureShaderProgram.get(), &f_ubiRenderToTextureShaderProgram},
    };
    for (const auto& [program, index] : blocks) {
        *index = program->GetUniformBlockIndex("Matrices");
        program->UniformBlockBinding(*index, kMatricesPoint);
    }

    // Only the three lit programs get subroutine lookups. Names that a program lacks give negative
    // locations, and SelectLightingSubroutines then skips that program.
    auto subroutinesOf = [](t_BOpenGLShaderProgram& program) {
        LightingSubroutines s;
        s.f_locations = program.ActiveSubroutineUniformLocations(k_ShaderFragment);
        s.f_phongLocation = program.SubroutineUniformLocation(k_ShaderFragment, "phongSpecSelection");
        s.f_calcLightsLocation = program.SubroutineUniformLocation(k_ShaderFragment, "calcLightsSelection");
        s.f_phong = program.GetSubroutineIndex(k_ShaderFragment, "phong");
        s.f_blinnPhong = program.GetSubroutineIndex(k_ShaderFragment, "blinnPhong");
        s.f_calcLights = program.GetSubroutineIndex(k_ShaderFragment, "CalcLights");
        return s;
    };
    f_materialSubroutines = subroutinesOf(*f_materialShaderProgram);
    f_textureMaterialSubroutines = subroutinesOf(*f_textureMaterialShaderProgram);
    f_renderToTextureSubroutines = subroutinesOf(*f_renderToTextureShaderProgram);

    // The std140 block may be larger than its members' 200 bytes.
    const std::size_t matricesSize = static_cast<std::size_t>(
        std::max(f_colorShaderProgram->UniformBlockDataSize(f_ubiColorShaderProgram), 200));
    // Both matrix buffers share one size. The render-to-texture buffer gets identity model and
    // view here, and only its projection slot is rewritten, once per target, in the pre-passes, so
    // a target's gWVP stands for the whole transform.
    f_uboMatrices =
        std::make_unique<t_BOpenGLBuffer>(t_BOpenGLBuffer::kUniformBuffer, t_BOpenGLBuffer::kStaticDraw);
    f_uboMatrices->Allocate(matricesSize, nullptr);
    f_uboMatrices->BindBufferBase(kMatricesPoint);
    f_uboMatricesRenderToTextures =
        std::make_unique<t_BOpenGLBuffer>(t_BOpenGLBuffer::kUniformBuffer, t_BOpenGLBuffer::kStaticDraw);
    f_uboMatricesRenderToTextures->Allocate(matricesSize, nullptr);
    f_uboMatricesRenderToTextures->BindBufferBase(kRenderToTextureMatricesPoint);
    WriteMatrix(*f_uboMatricesRenderToTextures, kModelOffset, identity());
    WriteMatrix(*f_uboMatricesRenderToTextures, kViewOffset, identity());
    f_uboDirLights =
        std::make_unique<t_BOpenGLBuffer>(t_BOpenGLBuffer::kUniformBuffer, t_BOpenGLBuffer::kStaticDraw);
    // There is room for every light slot, k_MaxDirLights (or k_MaxPointLights) times the std140
    // stride, whether active or not.
    f_uboDirLights->Allocate(static_cast<std::size_t>(k_MaxDirLights * k_DirLightStride), nullptr);
    f_uboDirLights->BindBufferBase(kDirLightsPoint);
    f_uboPointLights =
        std::make_unique<t_BOpenGLBuffer>(t_BOpenGLBuffer::kUniformBuffer, t_BOpenGLBuffer::kStaticDraw);
    f_uboPointLights->Allocate(static_cast<std::size_t>(k_MaxPointLights * k_PointLightStride), nullptr);
    f_uboPointLights->BindBufferBase(kPointLightsPoint);

    // This one vertex buffer is shared by the facet, mesh, wireframe, normal, texture,
    // render-to-texture and debug passes. Each pass has its own vertex array object because their
    // attribute layouts differ.
    f_vertexBufferObject = std::make_unique<t_BOpenGLBuffer>();
    f_facetteVertexArrayObject = std::make_unique<t_BOpenGLVertexArrayObject>();
    f_facetteIndexBufferObject = elementBuffer();
    f_mailleVertexArrayObject = std::make_unique<t_BOpenGLVertexArrayObject>();
    f_mailleIndexBufferObject = elementBuffer();
    f_facetteFilaireVertexArrayObject = std::make_unique<t_BOpenGLVertexArrayObject>();
    f_normalVertexArrayObject = std::make_unique<t_BOpenGLVertexArrayObject>();
    f_pointVertexArrayObject = std::make_unique<t_BOpenGLVertexArrayObject>();
    f_pointBufferObject = std::make_unique<t_BOpenGLBuffer>();
    f_colorVertexArrayObject = std::make_unique<t_BOpenGLVertexArrayObject>();
    f_colorIndexBufferObject = elementBuffer();
    f_textureVertexArrayObject = std::make_unique<t_BOpenGLVertexArrayObject>();
    f_lightVAO = std::make_unique<t_BOpenGLVertexArrayObject>();
    f_lightVBO = std::make_unique<t_BOpenGLBuffer>();
    f_lightIBO = elementBuffer();
    f_selectionVAO = std::make_unique<t_BOpenGLVertexArrayObject>();
    f_selectionVBO = std::make_unique<t_BOpenGLBuffer>();
    f_selectionBorderIBO = elementBuffer();
    f_selectionTriangleIBO = elementBuffer();

    // The arrays start one growth step long and grow in further steps as indices are written.
    f_vertices.resize(k_GrowthStep);
    f_points.resize(k_GrowthStep);
    InitializeLights();
    InitializeSelectionBuffers();
    // Forces ApplyUniform on the first draw, before any camera setter is called.
    f_uniformDirty = true;
}

t_BOpenGLColorShaderProgram::~t_BOpenGLColorShaderProgram() {
    // Leaves no vertex array or program bound. The owned GL objects are destroyed by the
    // unique_ptr members after this body.
    glBindVertexArray(0);
    glUseProgram(0);
}

void t_BOpenGLColorShaderProgram::SendMessage(const std::string& p_message) {
    if (f_message) {
        f_message(p_message);
    }
}

// There are four directional and four point lights. All four directional lights are active, but
// the point-light count is 0, so the lit shaders use none of the point lights; DrawLights still
// shows all eight.
void t_BOpenGLColorShaderProgram::InitializeLights() {
    f_dirLights.assign(k_MaxDirLights, t_BDirLight{});
    f_dirLights[0].SetLight(0, -20, 100, 0.08f, 0.08f, 0.08f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f);
    f_dirLights[1].SetLight(200, 50, 20, 0, 0, 0, 0.5f, 0.5f, 0.5f, 0.6f, 0.6f, 0.6f);
    f_dirLights[2].SetLight(-5, 55, -100, 0, 0, 0, 0.6f, 0.6f, 0.6f, 0.7f, 0.7f, 0.7f);
    f_dirLights[3].SetLight(0, 55, 100, 0, 0, 0, 0.6f, 0.6f, 0.6f, 0.7f, 0.7f, 0.7f);
    f_pointLights.assign(k_MaxPointLights, t_BPointLight{});
    f_pointLights[0].SetLight(1, -10, -10, 1.0f, 0.07f, 0.017f, 1, 1, 1, 1, 1, 1, 1, 1, 1);
    f_pointLights[1].SetLight(1, 10, -10, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1);
    f_pointLights[2].SetLight(-1, 10, -10, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1);
    f_pointLights[3].SetLight(-1, -10, -10, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1);
    f_nbrAtiveDirLights = k_MaxDirLights;
    f_nbrAtivePointLights = 0;

    // In the std140 layout each vec3 takes 16 bytes. Direction (or position), ambient, diffuse and
    // specular sit at 0, 16, 32 and 48 of each slot. For example, the slot of light 2 begins at 2
    // × k_DirLightStride.
    std::vector<std::uint8_t> dir(static_cast<std::size_t>(k_MaxDirLights * k_DirLightStride), 0);
    for (std::size_t i = 0; i < f_dirLights.size(); ++i) {
        const t_BDirLight& l = f_dirLights[i];
        std::uint8_t* base = dir.data() + i * k_DirLightStride;
        std::memcpy(base + 0, l.f_direction.data(), 12);
        std::memcpy(base + 16, l.f_ambient.data(), 12);
        std::memcpy(base + 32, l.f_diffuse.data(), 12);
        std::memcpy(base + 48, l.f_specular.data(), 12);
    }
    f_uboDirLights->Write(0, dir.size(), dir.data());
    std::vector<std::uint8_t> point(static_cast<std::size_t>(k_MaxPointLights * k_PointLightStride), 0);
    for (std::size_t i = 0; i < f_pointLights.size(); ++i) {
        const t_BPointLight& l = f_pointLights[i];
        std::uint8_t* base = point.data() + i * k_PointLightStride;
        std::memcpy(base + 0, l.f_position.data(), 12);
        std::memcpy(base + 16, l.f_ambient.data(), 12);
        std::memcpy(base + 32, l.f_diffuse.data(), 12);
        std::memcpy(base + 48, l.f_specular.data(), 12);
        // The constant attenuation fills the padding after the specular vec3, at byte 60, followed
        // by the linear and quadratic terms at 64 and 68.
        std::memcpy(base + 60, &l.f_constant, 4);
        std::memcpy(base + 64, &l.f_linear, 4);
        std::memcpy(base + 68, &l.f_quadratic, 4);
    }
    f_uboPointLights->Write(0, point.size(), point.data());

    // The cube that shows a light: the faces z = +0.5, x = +0.5, x = -0.5
    // and z = -0.5 (the y faces are not drawn).
    const float corners[] = {-0.5f, 0.5f, 0.5f,  0.5f, 0.5f, 0.5f,  -0.5f, -0.5f, 0.5f,  0.5f, -0.5f, 0.5f,
                             -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, -0.5f, -0.5f, 0.5f, -0.5f, -0.5f};
    // Eight triangles, 24 indices: 0, 2, 1 and 1, 2, 3 make the z = +0.5 face, then x = +0.5, x =
    // -0.5 and z = -0.5. DrawLights draws exactly 24 indices.
    const std::uint32_t indices[] = {0, 2, 1, 1, 2, 3, 1, 3, 7, 1, 7, 5, 0, 2, 6, 0, 6, 4, 5, 7, 4, 4, 7, 6};
    f_lightVBO->Allocate(sizeof(corners), corners);
    f_lightIBO->Allocate(sizeof(indices), indices);
    f_lightVAO->Bind();
    f_lightVBO->Bind();
    // Attribute 0 takes three floats with a 12-byte stride, which is all the corner array holds.
    floatAttribute(0, 3, 0, 12);
    // The element buffer binding is stored in the vertex array object, so it must be bound before
    // Release.
    f_lightIBO->Bind();
    f_lightVAO->Release();
}

void t_BOpenGLColorShaderProgram::InitializeSelectionBuffers() {
    // Corners are stored as 0 (start, start), 1 (end, start), 2 (start, end) and 3 (end, end). The
    // order 0, 1, 3, 2 walks round the rectangle for the line loop, and 0, 2, 1 and 1, 2, 3 fill
    // it.
    const std::uint32_t border[] = {0, 1, 3, 2};
    const std::uint32_t fill[] = {0, 2, 1, 1, 2, 3};
    f_selectionBorderIBO->Allocate(sizeof(border), border);
    f_selectionTriangleIBO->Allocate(sizeof(fill), fill);
    // Four corners of two floats each, with no contents yet; DrawSelection writes them on every
    // call.
    f_selectionVBO->Allocate(8 * sizeof(float), nullptr);
    f_selectionVAO->Bind();
    f_selectionVBO->Bind();
    floatAttribute(0, 2, 0, 8);
    f_selectionVAO->Release();
}

// ---- filling ----

void t_BOpenGLColorShaderProgram::ResetCounter() {
    // Only the counts are reset. The arrays keep their size and old contents, which are
    // overwritten as the scene is refilled.
    f_vertexCount = 0;
    f_facetteIndices.f_count = 0;
    f_mailleIndices.f_count = 0;
    f_pointIndexCount = 0;
    f_colorIndices.f_count = 0;
    for (auto& [key, helper] : f_textures) {
        helper->Indices().f_count = 0;
    }
    for (auto& helper : f_renderToTextures) {
        helper->ResetCounts();
    }
}

// Grows one step at a time until Index fits. For a size S and step k, Index = S + k needs two
// resizes. A negative index throws.
void t_BOpenGLColorShaderProgram::GrowVertices(int Index) {
    if (Index < 0) {
        throw EListError::OutOfBounds(Index);
    }
    while (static_cast<std::size_t>(Index) >= f_vertices.size()) {
        f_vertices.resize(f_vertices.size() + k_GrowthStep);
    }
}

void t_BOpenGLColorShaderProgram::SetVertexCount(int p_value) {
    // A count of 0 or less becomes 0 without growing. A count n makes sure the records 0 to n - 1
    // exist, because AllocateNoeuds uploads n records.
    if (p_value > 0) {
        GrowVertices(p_value - 1);
    }
    f_vertexCount = std::max(p_value, 0);
}

t_BVertexMaterials& t_BOpenGLColorShaderProgram::VertexMaterials(int Index) {
    // Growth reallocates the vector, so a reference returned earlier is invalid once a higher
    // index is requested.
    GrowVertices(Index);
    return f_vertices[static_cast<std::size_t>(Index)];
}

t_BVertex& t_BOpenGLColorShaderProgram::Vertex(int Index) {
    return VertexMaterials(Index).f_vertex;
}

t_BMaterial& t_BOpenGLColorShaderProgram::FacetteColors(int Index) {
    return VertexMaterials(Index).f_facetteColor;
}

t_BVector4D& t_BOpenGLColorShaderProgram::FacetteFilaireColors(int Index) {
    return VertexMaterials(Index).f_facetteFilaireColor;
}

t_BVector4D& t_BOpenGLColorShaderProgram::MailleColors(int Index) {
    return VertexMaterials(Index).f_mailleColor;
}

t_BVector4D& t_BOpenGLColorShaderProgram::VertexColor(int Index) {
    return VertexMaterials(Index).f_color;
}

t_BVertexColor& t_BOpenGLColorShaderProgram::Points(int Index) {
    // Same growth and reference rules as the vertex records, for the separate point array.
    if (Index < 0) {
        throw EListError::OutOfBounds(Index);
    }
    while (static_cast<std::size_t>(Index) >= f_points.size()) {
        f_points.resize(f_points.size() + k_GrowthStep);
    }
    return f_points[static_cast<std::size_t>(Index)];
}

t_RenderToTextureHelper& t_BOpenGLColorShaderProgram::RenderToTexture(int RenderToTextureIndex) {
    // An index that does not exist throws: targets are created only by CreateRenderToTexture or
    // GetRenderToTexture.
    if (RenderToTextureIndex < 0 ||
        static_cast<std::size_t>(RenderToTextureIndex) >= f_renderToTextures.size()) {
        throw EListError::OutOfBounds(RenderToTextureIndex);
    }
    return *f_renderToTextures[static_cast<std::size_t>(RenderToTextureIndex)];
}

t_BIndexList& t_BOpenGLColorShaderProgram::FacetteList(int RenderToTextureIndex) {
    // A negative target index selects the scene's own lists; a non-negative one selects that
    // target's lists.
    return RenderToTextureIndex < 0 ? f_facetteIndices
                                    : RenderToTexture(RenderToTextureIndex).FacetteIndices();
}

t_BIndexList& t_BOpenGLColorShaderProgram::MailleList(int RenderToTextureIndex) {
    return RenderToTextureIndex < 0 ? f_mailleIndices : RenderToTexture(RenderToTextureIndex).MailleIndices();
}

t_BIndexList& t_BOpenGLColorShaderProgram::ColorList(int RenderToTextureIndex) {
    return RenderToTextureIndex < 0 ? f_colorIndices : RenderToTexture(RenderToTextureIndex).ColorIndices();
}

std::uint32_t t_BOpenGLColorShaderProgram::GetFacetteIndice(int RenderToTextureIndex, int Index) {
    return FacetteList(RenderToTextureIndex).Get(Index);
}

void t_BOpenGLColorShaderProgram::SetFacetteIndice(int RenderToTextureIndex, int Index, std::uint32_t Value) {
    FacetteList(RenderToTextureIndex).Set(Index, Value);
}

int t_BOpenGLColorShaderProgram::GetFacetteIndexCount(int RenderToTextureIndex) {
    return FacetteList(RenderToTextureIndex).f_count;
}

void t_BOpenGLColorShaderProgram::SetFacetteIndexCount(int RenderToTextureIndex, int Value) {
    FacetteList(RenderToTextureIndex).SetCount(Value);
}

std::uint32_t t_BOpenGLColorShaderProgram::GetMailleIndice(int RenderToTextureIndex, int Index) {
    return MailleList(RenderToTextureIndex).Get(Index);
}

void t_BOpenGLColorShaderProgram::SetMailleIndice(int RenderToTextureIndex, int Index, std::uint32_t Value) {
    MailleList(RenderToTextureIndex).Set(Index, Value);
}

int t_BOpenGLColorShaderProgram::GetMailleIndexCount(int RenderToTextureIndex) {
    return MailleList(RenderToTextureIndex).f_count;
}

void t_BOpenGLColorShaderProgram::SetMailleIndexCount(int RenderToTextureIndex, int Value) {
    MailleList(RenderToTextureIndex).SetCount(Value);
}

std::uint32_t t_BOpenGLColorShaderProgram::GetColorIndice(int RenderToTextureIndex, int Index) {
    return ColorList(RenderToTextureIndex).Get(Index);
}

void t_BOpenGLColorShaderProgram::SetColorIndice(int RenderToTextureIndex, int Index, std::uint32_t Value) {
    ColorList(RenderToTextureIndex).Set(Index, Value);
}

int t_BOpenGLColorShaderProgram::GetColorIndexCount(int RenderToTextureIndex) {
    return ColorList(RenderToTextureIndex).f_count;
}

void t_BOpenGLColorShaderProgram::SetColorIndexCount(int RenderToTextureIndex, int Value) {
    ColorList(RenderToTextureIndex).SetCount(Value);
}

int t_BOpenGLColorShaderProgram::GetPointIndexCount(int RenderToTextureIndex) {
    return RenderToTextureIndex < 0 ? f_pointIndexCount
                                    : RenderToTexture(RenderToTextureIndex).PointIndexCount();
}

void t_BOpenGLColorShaderProgram::SetPointIndexCount(int RenderToTextureIndex, int Value) {
    if (RenderToTextureIndex < 0) {
        // Grows the point array so that AllocatePoints can read Value records from it.
        if (Value > 0) {
            Points(Value - 1);
        }
        f_pointIndexCount = std::max(Value, 0);
    } else {
        RenderToTexture(RenderToTextureIndex).SetPointIndexCount(Value);
    }
}

std::int64_t t_BOpenGLColorShaderProgram::GetRenderIndice(int RenderToTextureIndex, int Index) {
    // The scene has no render list, so the negative index itself is returned and nothing is read.
    if (RenderToTextureIndex < 0) {
        return RenderToTextureIndex;
    }
    return RenderToTexture(RenderToTextureIndex).RenderIndices().Get(Index);
}

void t_BOpenGLColorShaderProgram::SetRenderIndice(int RenderToTextureIndex, int Index, std::uint32_t Value) {
    // The scene has no render list, so a negative index writes nothing.
    if (RenderToTextureIndex >= 0) {
        RenderToTexture(RenderToTextureIndex).RenderIndices().Set(Index, Value);
    }
}

int t_BOpenGLColorShaderProgram::GetRenderIndexCount(int RenderToTextureIndex) {
    if (RenderToTextureIndex < 0) {
        // The negative index itself is returned as the count.
        return RenderToTextureIndex;
    }
    return RenderToTexture(RenderToTextureIndex).RenderIndices().f_count;
}

void t_BOpenGLColorShaderProgram::SetRenderIndexCount(int RenderToTextureIndex, int Value) {
    if (RenderToTextureIndex >= 0) {
        RenderToTexture(RenderToTextureIndex).RenderIndices().SetCount(Value);
    }
}

// ---- uploading ----

void t_BOpenGLColorShaderProgram::Upload(t_BOpenGLBuffer& p_buffer, std::size_t p_bytes, const void* p_data) {
    // Each upload allocates the buffer afresh with the full data. The byte tally is read and
    // cleared by TakeUploadedBytes.
    p_buffer.Allocate(p_bytes, p_data);
    f_uploadedBytes += p_bytes;
}

std::size_t t_BOpenGLColorShaderProgram::TakeUploadedBytes() {
    const std::size_t bytes = f_uploadedBytes;
    f_uploadedBytes = 0;
    return bytes;
}

void t_BOpenGLColorShaderProgram::AllocateNoeuds() {
    // For example, 1000 vertices upload 1000 × 184 bytes here, and each texture and each target
    // adds 1000 texture-coordinate records, counted in the same tally.
    Upload(*f_vertexBufferObject, static_cast<std::size_t>(f_vertexCount) * sizeof(t_BVertexMaterials),
           f_vertices.data());
    for (auto& [key, helper] : f_textures) {
        helper->AllocateVertexBuffer(f_vertexCount);
        f_uploadedBytes += static_cast<std::size_t>(f_vertexCount) * sizeof(t_BTextureCoordinates);
    }
    for (auto& helper : f_renderToTextures) {
        helper->AllocateVertexBuffer(f_vertexCount);
        f_uploadedBytes += static_cast<std::size_t>(f_vertexCount) * sizeof(t_BTextureCoordinates);
    }
}

void t_BOpenGLColorShaderProgram::AllocateFacettes() {
    // 4 bytes per index, the size of the GL_UNSIGNED_INT indices drawn by DrawIndexed.
    Upload(*f_facetteIndexBufferObject, static_cast<std::size_t>(f_facetteIndices.f_count) * 4U,
           f_facetteIndices.f_values.data());
}

void t_BOpenGLColorShaderProgram::AllocateMailles() {
    Upload(*f_mailleIndexBufferObject, static_cast<std::size_t>(f_mailleIndices.f_count) * 4U,
           f_mailleIndices.f_values.data());
}

void t_BOpenGLColorShaderProgram::AllocateColors() {
    Upload(*f_colorIndexBufferObject, static_cast<std::size_t>(f_colorIndices.f_count) * 4U,
           f_colorIndices.f_values.data());
}

void t_BOpenGLColorShaderProgram::AllocatePoints() {
    Upload(*f_pointBufferObject, static_cast<std::size_t>(f_pointIndexCount) * sizeof(t_BVertexColor),
           f_points.data());
}

void t_BOpenGLColorShaderProgram::AllocateTextures() {
    for (auto& [key, helper] : f_textures) {
        helper->AllocateIndexBuffer();
        // Texture index buffers are uploaded inside the helpers, so only their byte sizes are
        // added to the tally here.
        f_uploadedBytes += static_cast<std::size_t>(helper->IndexCount()) * 4U;
    }
}

// ---- camera and uniforms ----

void t_BOpenGLColorShaderProgram::WriteMatrix(t_BOpenGLBuffer& p_buffer, std::size_t p_offset,
                                              const t_mat44& p_value) {
    // CPU matrices are row-major and the block is column-major, so each matrix is reordered before
    // its 64 bytes are written.
    const std::array<float, 16> data = columnMajor(p_value);
    p_buffer.Write(p_offset, kMatrixBytes, data.data());
}

void t_BOpenGLColorShaderProgram::SetModelMatrix(const t_mat44& p_value) {
    f_model = p_value;
    // The block is written at once. The dirty flag is for the light program, which gets view and
    // projection as plain uniforms in ApplyUniform.
    WriteMatrix(*f_uboMatrices, kModelOffset, p_value);
    f_uniformDirty = true;
}

void t_BOpenGLColorShaderProgram::SetViewMatrix(const t_mat44& p_value) {
    f_view = p_value;
    WriteMatrix(*f_uboMatrices, kViewOffset, p_value);
    f_uniformDirty = true;
}

void t_BOpenGLColorShaderProgram::SetProjectionMatrix(const t_mat44& p_value) {
    f_projection = p_value;
    WriteMatrix(*f_uboMatrices, kProjectionOffset, p_value);
    f_uniformDirty = true;
}

void t_BOpenGLColorShaderProgram::setPlanes(float p_nearPlane, float p_farPlane) {
    // A fuzzy comparison skips rewriting a plane that has not really changed. Each plane is
    // written on its own, 4 bytes at 192 or 196.
    if (!BFuzzyEqual(p_nearPlane, f_nearPlane)) {
        f_nearPlane = p_nearPlane;
        f_uboMatrices->Write(kNearOffset, 4, &f_nearPlane);
        f_uniformDirty = true;
    }
    if (!BFuzzyEqual(p_farPlane, f_farPlane)) {
        f_farPlane = p_farPlane;
        f_uboMatrices->Write(kFarOffset, 4, &f_farPlane);
        f_uniformDirty = true;
    }
}

void t_BOpenGLColorShaderProgram::SetViewPositionVector(const t_vect3& p_value) {
    // The view position reaches the shaders only through ApplyUniform, so only the flag is set
    // here.
    f_viewPosition = p_value;
    f_uniformDirty = true;
}

void t_BOpenGLColorShaderProgram::SetLight(int p_index, const t_BLight& p_value) {
    // An index outside 0 to k_MaxLights - 1 is ignored. Otherwise f_lights grows to hold the
    // index.
    if (p_index < 0 || p_index >= k_MaxLights) {
        return;
    }
    if (f_lights.size() < static_cast<std::size_t>(p_index) + 1) {
        f_lights.resize(static_cast<std::size_t>(p_index) + 1);
    }
    f_lights[static_cast<std::size_t>(p_index)] = p_value;
    f_uniformDirty = true;
}

void t_BOpenGLColorShaderProgram::SetLights(const t_BLightArray& p_value) {
    // An array of k_MaxLights entries or more is ignored whole. A shorter one overwrites the first
    // entries and leaves any later ones as they were.
    if (p_value.size() >= static_cast<std::size_t>(k_MaxLights)) {
        return;
    }
    if (f_lights.size() < p_value.size()) {
        f_lights.resize(p_value.size());
    }
    std::copy(p_value.begin(), p_value.end(), f_lights.begin());
    f_uniformDirty = true;
}

void t_BOpenGLColorShaderProgram::ApplyUniform() {
    for (t_BOpenGLShaderProgram* program :
         {f_materialShaderProgram.get(), f_textureMaterialShaderProgram.get(),
          f_renderToTextureShaderProgram.get()}) {
        // Each lit program must be bound to receive its plain uniforms. The light program is left
        // bound at the end, so callers bind their own program afterwards.
        program->Bind();
        program->SetUniformValue("viewPosition", f_viewPosition);
        program->SetUniformValue("dirLightCount", f_nbrAtiveDirLights);
        program->SetUniformValue("pointLightCount", f_nbrAtivePointLights);
    }
    f_lightShaderProgram->Bind();
    f_lightShaderProgram->SetUniformValue("projection", f_projection);
    f_lightShaderProgram->SetUniformValue("view", f_view);
    f_uniformDirty = false;
}

void t_BOpenGLColorShaderProgram::ApplyUniformWhenDirty() {
    // Buffer bases are re-attached on every draw; the plain uniforms are sent only when something
    // has changed.
    BindUniformBuffers();
    if (f_uniformDirty) {
        ApplyUniform();
    }
}

// Binding points belong to the context, not to a renderer: another renderer
// in the same context may have bound its own buffers there since.
void t_BOpenGLColorShaderProgram::BindUniformBuffers() {
    f_uboMatrices->BindBufferBase(kMatricesPoint);
    f_uboMatricesRenderToTextures->BindBufferBase(kRenderToTextureMatricesPoint);
    f_uboDirLights->BindBufferBase(kDirLightsPoint);
    f_uboPointLights->BindBufferBase(kPointLightsPoint);
}

// ---- drawing ----

void t_BOpenGLColorShaderProgram::SelectLightingSubroutines(t_BOpenGLShaderProgram& p_program,
                                                            const LightingSubroutines& p_subroutines) {
    // Does nothing when a program lacks the subroutine uniforms. GL wants every active subroutine
    // uniform set in one call, so the table covers them all, with zeros elsewhere.
    if (p_subroutines.f_locations <= 0 || p_subroutines.f_phongLocation < 0 ||
        p_subroutines.f_calcLightsLocation < 0) {
        return;
    }
    std::vector<GLuint> table(static_cast<std::size_t>(p_subroutines.f_locations), 0);
    // For example, with 2 locations, phong at 0 and calcLights at 1, the table is {chosen specular
    // function, CalcLights}. Binding a program resets subroutine choices, so this must follow each
    // Bind.
    table[static_cast<std::size_t>(p_subroutines.f_phongLocation)] =
        f_lightingMethod == BlinnPhong ? p_subroutines.f_blinnPhong : p_subroutines.f_phong;
    table[static_cast<std::size_t>(p_subroutines.f_calcLightsLocation)] = p_subroutines.f_calcLights;
    p_program.SetUniformSubroutineValues(k_ShaderFragment, static_cast<int>(table.size()), table.data());
}

void t_BOpenGLColorShaderProgram::DrawIndexed(unsigned p_mode, int p_count) {
    // Pending errors are cleared first, so CheckGLError reports only this draw.
    ClearGLErrors();
    glDrawElements(p_mode, p_count, GL_UNSIGNED_INT, nullptr);
    CheckGLError();
}

void t_BOpenGLColorShaderProgram::DrawFacettes() {
    // An empty list returns before any state is touched or the uniforms are applied.
    if (f_facetteIndices.f_count == 0) {
        return;
    }
    ApplyUniformWhenDirty();
    f_materialShaderProgram->Bind();
    SelectLightingSubroutines(*f_materialShaderProgram, f_materialSubroutines);
    f_facetteVertexArrayObject->Bind();
    f_vertexBufferObject->Bind();
    // These locations match the inputs of the material program: position, normal, mesh type as an
    // integer, layout offset, then the facet material.
    floatAttribute(0, 3, kPosition);
    floatAttribute(1, 3, kNormal);
    meshTypeAttribute(2);
    floatAttribute(3, 1, kLayoutOffset);
    floatAttribute(4, 4, kFacetAmbient);
    floatAttribute(5, 4, kFacetDiffuse);
    floatAttribute(6, 4, kFacetSpecular);
    floatAttribute(7, 1, kFacetShininess);
    f_facetteIndexBufferObject->Bind();
    DrawIndexed(GL_TRIANGLES, f_facetteIndices.f_count);
}

void t_BOpenGLColorShaderProgram::DrawMailles() {
    if (f_mailleIndices.f_count == 0) {
        return;
    }
    ApplyUniformWhenDirty();
    f_colorShaderProgram->Bind();
    f_mailleVertexArrayObject->Bind();
    f_vertexBufferObject->Bind();
    // Mesh lines reuse the facet vertices and take their colour from the mesh colour at 152, with
    // their own index buffer.
    floatAttribute(0, 3, kPosition);
    meshTypeAttribute(1);
    floatAttribute(2, 4, kMeshColor);
    f_mailleIndexBufferObject->Bind();
    DrawIndexed(GL_LINES, f_mailleIndices.f_count);
}

void t_BOpenGLColorShaderProgram::DrawFacettesFilaires() {
    if (f_facetteIndices.f_count == 0) {
        return;
    }
    ApplyUniformWhenDirty();
    f_facetteFilaireShaderProgram->Bind();
    f_facetteFilaireVertexArrayObject->Bind();
    f_vertexBufferObject->Bind();
    // Draws the same facet triangles as DrawFacettes, coloured from the wireframe colour at 136 by
    // its own program.
    floatAttribute(0, 3, kPosition);
    meshTypeAttribute(1);
    floatAttribute(2, 4, kWireFacetColor);
    f_facetteIndexBufferObject->Bind();
    DrawIndexed(GL_TRIANGLES, f_facetteIndices.f_count);
}

void t_BOpenGLColorShaderProgram::DrawNormales() {
    if (f_facetteIndices.f_count == 0) {
        return;
    }
    ApplyUniformWhenDirty();
    f_normalShaderProgram->Bind();
    f_normalVertexArrayObject->Bind();
    f_vertexBufferObject->Bind();
    // Reads only position and normal of the facet triangles.
    floatAttribute(0, 3, kPosition);
    floatAttribute(1, 3, kNormal);
    f_facetteIndexBufferObject->Bind();
    DrawIndexed(GL_TRIANGLES, f_facetteIndices.f_count);
}

void t_BOpenGLColorShaderProgram::DrawPoints() {
    if (f_pointIndexCount == 0) {
        return;
    }
    ApplyUniformWhenDirty();
    f_colorShaderProgram->Bind();
    f_pointVertexArrayObject->Bind();
    f_pointBufferObject->Bind();
    // Points have their own record type and buffer: position at 0, mesh type read as an integer at
    // the same offset 24, colour at 32. They are drawn without indices, one per record.
    floatAttribute(0, 3, 0, kPointStride);
    glEnableVertexAttribArray(1);
    glVertexAttribIPointer(1, 1, GL_UNSIGNED_INT, kPointStride, reinterpret_cast<const void*>(kMeshType));
    floatAttribute(2, 4, 32, kPointStride);
    ClearGLErrors();
    glDrawArrays(GL_POINTS, 0, f_pointIndexCount);
    CheckGLError();
}

void t_BOpenGLColorShaderProgram::DrawLights() {
    ApplyUniformWhenDirty();
    f_lightShaderProgram->Bind();
    f_lightVAO->Bind();
    // Each cube is drawn at the light's position in the light's ambient colour.
    auto drawCube = [this](const t_vect3& position, const t_vect3& colour) {
        t_mat44 model = identity();
        // The translation goes in the fourth column of the row-major matrix.
        model[0][3] = position[0];
        model[1][3] = position[1];
        model[2][3] = position[2];
        f_lightShaderProgram->SetUniformValue("model", model);
        f_lightShaderProgram->SetUniformValue("color", colour);
        DrawIndexed(GL_TRIANGLES, 24);
    };
    // All four slots of each light kind are drawn, whatever the active counts are.
    for (const t_BDirLight& light : f_dirLights) {
        drawCube(light.Position(), light.f_ambient);
    }
    for (const t_BPointLight& light : f_pointLights) {
        drawCube(light.Position(), light.f_ambient);
    }
}

void t_BOpenGLColorShaderProgram::DrawSelection(float startX, float startY, float endX, float endY) {
    // Corners are rewritten on every call. No matrix block is applied, so the values are taken as
    // the selection shader's coordinates.
    const float corners[] = {startX, startY, endX, startY, startX, endY, endX, endY};
    f_selectionVBO->Write(0, sizeof(corners), corners);
    f_selectionShaderProgram->Bind();
    f_selectionVAO->Bind();
    f_selectionShaderProgram->SetUniformValue("color", 0.9f, 0.9f, 1.0f, 0.25f);
    f_selectionTriangleIBO->Bind();
    // The translucent fill is drawn first so that the opaque border lies on top of it.
    DrawIndexed(GL_TRIANGLES, 6);
    f_selectionShaderProgram->SetUniformValue("color", 0.0f, 0.0f, 0.5f, 0.8f);
    f_selectionBorderIBO->Bind();
    DrawIndexed(GL_LINE_LOOP, 4);
}

// ---- textures ----

void t_BOpenGLColorShaderProgram::AddTexture(tv::Stream& p_stream, const std::string& p_identificateur,
                                             bool p_FlipVertAxis, int p_idTexture) {
    // A duplicate key throws before anything is built, so the existing texture stays in place.
    if (HasTexture(p_idTexture)) {
        throw EListError("Duplicate texture key " + std::to_string(p_idTexture));
    }
    f_textures.emplace(p_idTexture,
                       std::make_unique<t_TextureHelper>(p_stream, p_identificateur, p_FlipVertAxis,
                                                         p_idTexture, k_GrowthStep));
}

void t_BOpenGLColorShaderProgram::AddTexture(const std::filesystem::path& p_filename,
                                             const std::string& p_identificateur, bool p_FlipVertAxis,
                                             int p_idTexture) {
    if (HasTexture(p_idTexture)) {
        throw EListError("Duplicate texture key " + std::to_string(p_idTexture));
    }
    f_textures.emplace(p_idTexture,
                       std::make_unique<t_TextureHelper>(p_filename, p_identificateur, p_FlipVertAxis,
                                                         p_idTexture, k_GrowthStep));
}

void t_BOpenGLColorShaderProgram::RemoveTextures() {
    // Destroys every texture helper; keys can then be added again.
    f_textures.clear();
}

t_TextureHelper* t_BOpenGLColorShaderProgram::FindTexture(int p_idTexture) {
    const auto it = f_textures.find(p_idTexture);
    // Null when the key is absent; Texture throws instead.
    return it == f_textures.end() ? nullptr : it->second.get();
}

t_TextureHelper& t_BOpenGLColorShaderProgram::Texture(int p_idTexture) {
    t_TextureHelper* helper = FindTexture(p_idTexture);
    if (helper == nullptr) {
        throw EListError("No texture of key " + std::to_string(p_idTexture));
    }
    return *helper;
}

t_BTextureCoordinates& t_BOpenGLColorShaderProgram::VertexProjectionTexture(int p_idTexture, int Index) {
    auto& coordinates = Texture(p_idTexture).VertexCoordinates();
    // Grows to hold Index. Any later growth invalidates the returned reference.
    GrowToHold(coordinates, Index, k_GrowthStep);
    return coordinates[static_cast<std::size_t>(Index)];
}

std::uint32_t t_BOpenGLColorShaderProgram::GetTextureIndice(int /*RenderToTextureIndex*/, int p_idTexture,
                                                            int Index) {
    // The target index is ignored. An unknown key reads 0, and the setters below write nothing for
    // it.
    t_TextureHelper* helper = FindTexture(p_idTexture);
    return helper == nullptr ? 0 : helper->Indices().Get(Index);
}

void t_BOpenGLColorShaderProgram::SetTextureIndice(int /*RenderToTextureIndex*/, int p_idTexture, int Index,
                                                   std::uint32_t Value) {
    if (t_TextureHelper* helper = FindTexture(p_idTexture)) {
        helper->Indices().Set(Index, Value);
    }
}

int t_BOpenGLColorShaderProgram::GetTextureIndexCount(int /*RenderToTextureIndex*/, int p_idTexture) {
    t_TextureHelper* helper = FindTexture(p_idTexture);
    return helper == nullptr ? 0 : helper->IndexCount();
}

void t_BOpenGLColorShaderProgram::SetTextureIndexCount(int /*RenderToTextureIndex*/, int p_idTexture,
                                                       int Value) {
    if (t_TextureHelper* helper = FindTexture(p_idTexture)) {
        helper->Indices().SetCount(Value);
    }
}

// ---- render-to-texture targets ----

int t_BOpenGLColorShaderProgram::CreateRenderToTexture(const std::string& p_identificateur) {
    // The new target's index is its position in f_renderToTextures, which nothing in this file
    // shrinks.
    f_renderToTextures.push_back(std::make_unique<t_RenderToTextureHelper>(k_GrowthStep, p_identificateur,
                                                                           RenderToTextureShaderProgram));
    return static_cast<int>(f_renderToTextures.size()) - 1;
}

int t_BOpenGLColorShaderProgram::GetRenderToTexture(const std::string& p_identificateur,
                                                    bool p_createIfMissing) {
    // A linear search by identifier. Returns -1 when absent, unless asked to create the target.
    for (std::size_t i = 0; i < f_renderToTextures.size(); ++i) {
        if (f_renderToTextures[i]->Identificateur() == p_identificateur) {
            return static_cast<int>(i);
        }
    }
    return p_createIfMissing ? CreateRenderToTexture(p_identificateur) : -1;
}

bool t_BOpenGLColorShaderProgram::RenderToTextureInitialize(int RenderToTextureIndex, int p_width,
                                                            int p_height, const t_mat44& p_gWVP) {
    // Stores the target's size and gWVP. The pre-passes later write that gWVP into the projection
    // slot of the second matrix buffer.
    return RenderToTexture(RenderToTextureIndex).Initialize(p_width, p_height, p_gWVP);
}

t_BTextureCoordinates& t_BOpenGLColorShaderProgram::VertexRenduSurTexture(int RenderToTextureIndex,
                                                                          int Index) {
    auto& coordinates = RenderToTexture(RenderToTextureIndex).VertexCoordinates();
    GrowToHold(coordinates, Index, k_GrowthStep);
    return coordinates[static_cast<std::size_t>(Index)];
}

void t_BOpenGLColorShaderProgram::VertexCopyTextures(int p_source, int p_target) {
    auto copy = [&](std::vector<t_BTextureCoordinates>& coordinates) {
        // For example, source 3 and target 10 grow each list to hold index 10, then copy entry 3
        // to 10 in every texture and every target.
        GrowToHold(coordinates, std::max(p_source, p_target), k_GrowthStep);
        coordinates[static_cast<std::size_t>(p_target)] = coordinates[static_cast<std::size_t>(p_source)];
    };
    for (auto& [key, helper] : f_textures) {
        copy(helper->VertexCoordinates());
    }
    for (auto& helper : f_renderToTextures) {
        copy(helper->VertexCoordinates());
    }
}

std::vector<t_BTextureCoordinates>& t_BOpenGLColorShaderProgram::TextureCoordinates(int RenderToTextureIndex,
                                                                                    int Index) {
    // With a negative target index, Index is a texture key, not a vertex index.
    if (RenderToTextureIndex < 0) {
        return Texture(Index).VertexCoordinates();
    }
    return RenderToTexture(RenderToTextureIndex).VertexCoordinates();
}

void t_BOpenGLColorShaderProgram::TransfertRenderToTextureToGPU() {
    for (auto& helper : f_renderToTextures) {
        // Uploads the index buffers of every target.
        helper->AllocateIndexBuffer();
    }
}

void t_BOpenGLColorShaderProgram::TransfertRenderToTextureToGPU(int RenderToTextureIndex) {
    RenderToTexture(RenderToTextureIndex).AllocateIndexBuffer();
}

void t_BOpenGLColorShaderProgram::ClearRenderToTextureFrameBuffer() {
    // Clearing binds each target's framebuffer; the caller's framebuffer and viewport come back
    // when saved goes out of scope.
    SavedTarget saved;
    for (auto& helper : f_renderToTextures) {
        helper->Clear();
    }
}

void t_BOpenGLColorShaderProgram::ClearRenderToTextureFrameBuffer(int RenderToTextureIndex) {
    SavedTarget saved;
    RenderToTexture(RenderToTextureIndex).Clear();
}

void t_BOpenGLColorShaderProgram::RunPrePass(Pass p_pass) {
    if (f_renderToTextures.empty()) {
        return;
    }
    // Defaults: colour program, facet triangles, facet ambient colour. Mesh lines swap the VAO,
    // mode and colour. Wireframe and normal passes swap the program and block. The colour pass
    // reads the plain colour at 168.
    t_BOpenGLShaderProgram* program = f_colorShaderProgram.get();
    unsigned block = f_ubiColorShaderProgram;
    t_BOpenGLVertexArrayObject* vao = f_colorVertexArrayObject.get();
    GLenum mode = GL_TRIANGLES;
    std::size_t colourOffset = kFacetAmbient;
    switch (p_pass) {
        case Pass::Facettes:
            break;
        case Pass::Mailles:
            vao = f_mailleVertexArrayObject.get();
            mode = GL_LINES;
            colourOffset = kMeshColor;
            break;
        case Pass::WireframeFacets:
            program = f_facetteFilaireShaderProgram.get();
            block = f_ubiFacetteFilaireShaderProgram;
            vao = f_facetteFilaireVertexArrayObject.get();
            colourOffset = kWireFacetColor;
            break;
        case Pass::Normales:
            program = f_normalShaderProgram.get();
            block = f_ubiNormalShaderProgram;
            vao = f_normalVertexArrayObject.get();
            break;
        case Pass::Colors:
            colourOffset = kPlainColor;
            break;
    }
    // saved is declared before the try, so its destructor restores the framebuffer after the block
    // binding has been put back.
    SavedTarget saved;
    BindUniformBuffers();
    program->Bind();
    vao->Bind();
    f_vertexBufferObject->Bind();
    floatAttribute(0, 3, kPosition);
    if (p_pass == Pass::Normales) {
        floatAttribute(1, 3, kNormal);
    } else {
        meshTypeAttribute(1);
        floatAttribute(2, 4, colourOffset);
    }
    // Points the program's Matrices block at binding point 1, where each target's gWVP will be
    // written. It is restored to point 0 both on success and before an exception is rethrown.
    program->UniformBlockBinding(block, kRenderToTextureMatricesPoint);
    try {
        for (auto& helper : f_renderToTextures) {
            // Facet, wireframe and normal passes use the facet indices; the mesh and colour passes
            // use their own lists.
            t_BIndexList* list = &helper->FacetteIndices();
            t_BOpenGLBuffer* indices = &helper->FacetteIndexBuffer();
            if (p_pass == Pass::Mailles) {
                list = &helper->MailleIndices();
                indices = &helper->MailleIndexBuffer();
            } else if (p_pass == Pass::Colors) {
                list = &helper->ColorIndices();
                indices = &helper->ColorIndexBuffer();
            }
            if (list->f_count == 0) {
                continue;
            }
            helper->Use(false);
            // Written between Use and the draw, so each target is drawn with its own gWVP.
            WriteMatrix(*f_uboMatricesRenderToTextures, kProjectionOffset, helper->gWVP());
            indices->Bind();
            DrawIndexed(mode, list->f_count);
            helper->Release();
        }
    } catch (...) {
        program->UniformBlockBinding(block, kMatricesPoint);
        throw;
    }
    program->UniformBlockBinding(block, kMatricesPoint);
}

void t_BOpenGLColorShaderProgram::PreDrawFacettes() {
    RunPrePass(Pass::Facettes);
}

void t_BOpenGLColorShaderProgram::PreDrawMailles() {
    RunPrePass(Pass::Mailles);
}

void t_BOpenGLColorShaderProgram::PreDrawFacettesFilaires() {
    RunPrePass(Pass::WireframeFacets);
}

void t_BOpenGLColorShaderProgram::PreDrawNormales() {
    RunPrePass(Pass::Normales);
}

void t_BOpenGLColorShaderProgram::PreDrawColors() {
    RunPrePass(Pass::Colors);
}

void t_BOpenGLColorShaderProgram::PreDrawTextures() {
    if (f_renderToTextures.empty() || f_textures.empty()) {
        return;
    }
    // Draws onto each target the textures whose VoileIdentificateur equals that target's
    // identifier.
    SavedTarget saved;
    BindUniformBuffers();
    t_BOpenGLShaderProgram& program = *f_textureShaderProgram;
    program.Bind();
    f_textureVertexArrayObject->Bind();
    f_vertexBufferObject->Bind();
    floatAttribute(0, 3, kPosition);
    floatAttribute(2, 4, kFacetAmbient);
    program.UniformBlockBinding(f_ubiTextureShaderProgram, kRenderToTextureMatricesPoint);
    try {
        for (auto& target : f_renderToTextures) {
            target->Use(false);
            WriteMatrix(*f_uboMatricesRenderToTextures, kProjectionOffset, target->gWVP());
            for (auto& [key, texture] : f_textures) {
                if (texture->VoileIdentificateur() != target->Identificateur() ||
                    texture->IndexCount() == 0) {
                    continue;
                }
                // Binding each texture's vertex buffer before attribute 6 is set makes only the
                // texture coordinates come from it. Position and colour keep reading the shared
                // vertex buffer.
                texture->VertexBuffer().Bind();
                floatAttribute(6, 2, 0, kCoordinateStride);
                program.SetUniformValue("texture_sample", texture->TextureIndex());
                texture->BindTexture();
                texture->IndexBuffer().Bind();
                DrawIndexed(GL_TRIANGLES, texture->IndexCount());
            }
            target->Release();
        }
    } catch (...) {
        program.UniformBlockBinding(f_ubiTextureShaderProgram, kMatricesPoint);
        throw;
    }
    program.UniformBlockBinding(f_ubiTextureShaderProgram, kMatricesPoint);
}

void t_BOpenGLColorShaderProgram::DrawTextures() {
    if (f_textures.empty()) {
        return;
    }
    // Each texture is drawn lit, with the material attributes and its own coordinates at location
    // 6. Textures without indices are skipped.
    ApplyUniformWhenDirty();
    t_BOpenGLShaderProgram& program = *f_textureMaterialShaderProgram;
    program.Bind();
    SelectLightingSubroutines(program, f_textureMaterialSubroutines);
    f_textureVertexArrayObject->Bind();
    f_vertexBufferObject->Bind();
    floatAttribute(0, 3, kPosition);
    floatAttribute(1, 3, kNormal);
    floatAttribute(2, 4, kFacetAmbient);
    floatAttribute(3, 4, kFacetDiffuse);
    floatAttribute(4, 4, kFacetSpecular);
    floatAttribute(5, 1, kFacetShininess);
    for (auto& [key, texture] : f_textures) {
        if (texture->IndexCount() == 0) {
            continue;
        }
        texture->VertexBuffer().Bind();
        floatAttribute(6, 2, 0, kCoordinateStride);
        program.SetUniformValue("texture_sample", texture->TextureIndex());
        texture->BindTexture();
        texture->IndexBuffer().Bind();
        DrawIndexed(GL_TRIANGLES, texture->IndexCount());
    }
}

void t_BOpenGLColorShaderProgram::DrawRenderToTexture() {
    if (f_renderToTextures.empty()) {
        return;
    }
    ApplyUniformWhenDirty();
    t_BOpenGLShaderProgram& program = *f_renderToTextureShaderProgram;
    program.Bind();
    SelectLightingSubroutines(program, f_renderToTextureSubroutines);
    f_textureVertexArrayObject->Bind();
    f_vertexBufferObject->Bind();
    floatAttribute(0, 3, kPosition);
    floatAttribute(1, 3, kNormal);
    // Each target's texture is laid on its own render indices, with the target's coordinates at
    // location 2.
    for (auto& target : f_renderToTextures) {
        if (target->RenderIndices().f_count == 0) {
            continue;
        }
        target->VertexBuffer().Bind();
        floatAttribute(2, 2, 0, kCoordinateStride);
        program.SetUniformValue("texture_sample", target->TextureIndex());
        target->BindTexture();
        target->RenderIndexBuffer().Bind();
        DrawIndexed(GL_TRIANGLES, target->RenderIndices().f_count);
    }
}

void t_BOpenGLColorShaderProgram::DrawTexturesDebug() {
    // Draws the texture triangles in their facet ambient colour, without any texture, to show
    // where the textured areas lie.
    ApplyUniformWhenDirty();
    f_colorShaderProgram->Bind();
    f_colorVertexArrayObject->Bind();
    f_vertexBufferObject->Bind();
    floatAttribute(0, 3, kPosition);
    meshTypeAttribute(1);
    floatAttribute(2, 4, kFacetAmbient);
    for (auto& [key, texture] : f_textures) {
        if (texture->IndexCount() == 0) {
            continue;
        }
        texture->IndexBuffer().Bind();
        DrawIndexed(GL_TRIANGLES, texture->IndexCount());
    }
}

void t_BOpenGLColorShaderProgram::DrawRenderToTextureDebug() {
    // Draws each target's render triangles in plain facet colour, to show where the target
    // textures land.
    ApplyUniformWhenDirty();
    f_colorShaderProgram->Bind();
    f_colorVertexArrayObject->Bind();
    f_vertexBufferObject->Bind();
    floatAttribute(0, 3, kPosition);
    meshTypeAttribute(1);
    floatAttribute(2, 4, kFacetAmbient);
    for (auto& target : f_renderToTextures) {
        if (target->RenderIndices().f_count == 0) {
            continue;
        }
        target->RenderIndexBuffer().Bind();
        DrawIndexed(GL_TRIANGLES, target->RenderIndices().f_count);
    }
}
