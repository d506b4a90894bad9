#pragma once
// The colour shader renderer: draws a whole 3D scene with the OpenGL 4.5
// core pipeline. The element model writes every node of the visible elements
// into one vertex array (184-byte records), appends node indices to index
// lists (facets, polylines, coloured facets, points, textured facets),
// uploads them, sets the camera and calls the draws in the order it wants.
// The renderer owns its nine programs, uniform buffers, vertex arrays and
// buffers, default lights, element textures and off-screen targets. It sets
// no fixed-function state (depth test, blending, culling, line width, point
// size are the caller's).
//
// Arrays grow on demand (by steps of k_GrowthStep): a reference returned by
// an accessor holds until the next call that may grow the same array.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/value_types.h"
#include "scene3d/gl/gl_buffers.h"
#include "scene3d/gl/gl_shader_program.h"
#include "scene3d/gl/gpu_records.h"
#include "scene3d/gl/texture_helpers.h"

namespace tv {
class Stream;
}

using t_BMessageEvent = std::function<void(const std::string& p_message)>;

class t_BOpenGLColorShaderProgram {
public:
    static constexpr int k_GrowthStep = 170000;
    static constexpr int k_MaxLights = 8;

    t_BOpenGLColorShaderProgram();
    ~t_BOpenGLColorShaderProgram();
    t_BOpenGLColorShaderProgram(const t_BOpenGLColorShaderProgram&) = delete;
    t_BOpenGLColorShaderProgram& operator=(const t_BOpenGLColorShaderProgram&) = delete;

    t_BELightingMethod LigthingMethod() const { return f_lightingMethod; }
    void SetLigthingMethod(t_BELightingMethod p_value) { f_lightingMethod = p_value; }
    bool UseRenderToTexture() const { return f_useRenderToTexture; }
    void SetUseRenderToTexture(bool p_value) { f_useRenderToTexture = p_value; }
    void SetOnMessage(t_BMessageEvent p_event) { f_message = std::move(p_event); }
    void SendMessage(const std::string& p_message);

    // ---- filling ----
    // Empties every list (renderer and helpers); contents and capacities stay.
    void ResetCounter();
    int VertexCount() const { return f_vertexCount; }
    void SetVertexCount(int p_value);
    t_BVertex& Vertex(int Index);
    t_BMaterial& FacetteColors(int Index);
    t_BVector4D& FacetteFilaireColors(int Index);
    t_BVector4D& MailleColors(int Index);
    t_BVector4D& VertexColor(int Index);
    t_BVertexMaterials& VertexMaterials(int Index);
    t_BVertexColor& Points(int Index);

    // Index lists: a negative render-to-texture index means the renderer's
    // own lists, otherwise those of that helper (out of range raises
    // EListError). Setting an index beyond a list grows it.
    std::uint32_t GetFacetteIndice(int RenderToTextureIndex, int Index);
    void SetFacetteIndice(int RenderToTextureIndex, int Index, std::uint32_t Value);
    int GetFacetteIndexCount(int RenderToTextureIndex);
    void SetFacetteIndexCount(int RenderToTextureIndex, int Value);
    std::uint32_t GetMailleIndice(int RenderToTextureIndex, int Index);
    void SetMailleIndice(int RenderToTextureIndex, int Index, std::uint32_t Value);
    int GetMailleIndexCount(int RenderToTextureIndex);
    void SetMailleIndexCount(int RenderToTextureIndex, int Value);
    std::uint32_t GetColorIndice(int RenderToTextureIndex, int Index);
    void SetColorIndice(int RenderToTextureIndex, int Index, std::uint32_t Value);
    int GetColorIndexCount(int RenderToTextureIndex);
    void SetColorIndexCount(int RenderToTextureIndex, int Value);
    int GetPointIndexCount(int RenderToTextureIndex);
    void SetPointIndexCount(int RenderToTextureIndex, int Value);
    // Render lists exist only in helpers: a negative index gives that index
    // back from the getters, and the setters do nothing.
    std::int64_t GetRenderIndice(int RenderToTextureIndex, int Index);
    void SetRenderIndice(int RenderToTextureIndex, int Index, std::uint32_t Value);
    int GetRenderIndexCount(int RenderToTextureIndex);
    void SetRenderIndexCount(int RenderToTextureIndex, int Value);

    // ---- uploading (each replaces the whole store with the used bytes) ----
    void AllocateNoeuds();
    void AllocateFacettes();
    void AllocateMailles();
    void AllocateColors();
    void AllocatePoints();
    void AllocateTextures();
    // Bytes sent by the uploads since the last call (for measurements).
    std::size_t TakeUploadedBytes();

    // ---- camera and uniforms ----
    void SetModelMatrix(const t_mat44& p_value);
    void SetViewMatrix(const t_mat44& p_value);
    void SetProjectionMatrix(const t_mat44& p_value);
    void setPlanes(float p_nearPlane, float p_farPlane);
    void SetViewPositionVector(const t_vect3& p_value);
    void SetLight(int p_index, const t_BLight& p_value);
    void SetLights(const t_BLightArray& p_value);
    const t_BLightArray& Lights() const { return f_lights; }
    void ApplyUniform();
    bool UniformDirty() const { return f_uniformDirty; }
    t_BOpenGLBuffer& MatricesBuffer() { return *f_uboMatrices; }
    t_BOpenGLBuffer& RenderToTextureMatricesBuffer() { return *f_uboMatricesRenderToTextures; }
    const t_BDirLightArray& DirLights() const { return f_dirLights; }

    // ---- drawing (main pass); an OpenGL error raises EOpenGLError ----
    void DrawFacettes();
    void DrawMailles();
    void DrawFacettesFilaires();
    void DrawPoints();
    void DrawNormales();
    void DrawLights();
    // Corners in normalised device coordinates; the caller enables blending
    // for the translucent fill.
    void DrawSelection(float startX, float startY, float endX, float endY);
    void PreDrawPoints() {}

    // ---- textures ----
    // A key already present raises EListError and keeps the first helper.
    void AddTexture(tv::Stream& p_stream, const std::string& p_identificateur, bool p_FlipVertAxis,
                    int p_idTexture);
    void AddTexture(const std::filesystem::path& p_filename, const std::string& p_identificateur,
                    bool p_FlipVertAxis, int p_idTexture);
    // Frees every texture helper.
    void RemoveTextures();
    int TextureCount() const { return static_cast<int>(f_textures.size()); }
    bool HasTexture(int p_idTexture) const { return f_textures.count(p_idTexture) != 0; }
    // The helper of a key; EListError when there is none.
    t_TextureHelper& Texture(int p_idTexture);
    t_BTextureCoordinates& VertexProjectionTexture(int p_idTexture, int Index);
    std::uint32_t GetTextureIndice(int RenderToTextureIndex, int p_idTexture, int Index);
    void SetTextureIndice(int RenderToTextureIndex, int p_idTexture, int Index, std::uint32_t Value);
    int GetTextureIndexCount(int RenderToTextureIndex, int p_idTexture);
    void SetTextureIndexCount(int RenderToTextureIndex, int p_idTexture, int Value);

    // ---- render-to-texture targets ----
    int CreateRenderToTexture(const std::string& p_identificateur = std::string());
    // The first target of that exact name; when none, a new one when asked,
    // otherwise -1.
    int GetRenderToTexture(const std::string& p_identificateur, bool p_createIfMissing);
    int RenderToTextureCount() const { return static_cast<int>(f_renderToTextures.size()); }
    t_RenderToTextureHelper& RenderToTexture(int RenderToTextureIndex);
    bool RenderToTextureInitialize(int RenderToTextureIndex, int p_width, int p_height,
                                   const t_mat44& p_gWVP);
    t_BTextureCoordinates& VertexRenduSurTexture(int RenderToTextureIndex, int Index);
    // Copies a node's coordinate to another node in every helper.
    void VertexCopyTextures(int p_source, int p_target);
    std::vector<t_BTextureCoordinates>& TextureCoordinates(int RenderToTextureIndex, int Index);
    void TransfertRenderToTextureToGPU();
    void TransfertRenderToTextureToGPU(int RenderToTextureIndex);
    void ClearRenderToTextureFrameBuffer();
    void ClearRenderToTextureFrameBuffer(int RenderToTextureIndex);

    // Passes into the targets (through each target's projection); the
    // caller's framebuffer and viewport are restored afterwards.
    void PreDrawFacettes();
    void PreDrawMailles();
    void PreDrawFacettesFilaires();
    void PreDrawNormales();
    void PreDrawColors();
    void PreDrawTextures();
    // Textured main-pass draws and their checking views.
    void DrawTextures();
    void DrawRenderToTexture();
    void DrawTexturesDebug();
    void DrawRenderToTextureDebug();

private:
    struct LightingSubroutines {
        int f_locations = 0;
        int f_phongLocation = -1;
        int f_calcLightsLocation = -1;
        unsigned f_phong = 0;
        unsigned f_blinnPhong = 0;
        unsigned f_calcLights = 0;
    };
    enum class Pass { Facettes, Mailles, WireframeFacets, Normales, Colors };

    void InitializeLights();
    void InitializeSelectionBuffers();
    void WriteMatrix(t_BOpenGLBuffer& p_buffer, std::size_t p_offset, const t_mat44& p_value);
    void SelectLightingSubroutines(t_BOpenGLShaderProgram& p_program,
                                   const LightingSubroutines& p_subroutines);
    void DescribeVertexAttributes(t_BOpenGLShaderProgram& p_program, std::initializer_list<int> p_locations,
                                  const std::size_t* p_offsets);
    void DrawIndexed(unsigned p_mode, int p_count);
    void ApplyUniformWhenDirty();
    void BindUniformBuffers();
    void RunPrePass(Pass p_pass);
    void Upload(t_BOpenGLBuffer& p_buffer, std::size_t p_bytes, const void* p_data);
    t_BIndexList& FacetteList(int RenderToTextureIndex);
    t_BIndexList& MailleList(int RenderToTextureIndex);
    t_BIndexList& ColorList(int RenderToTextureIndex);
    t_TextureHelper* FindTexture(int p_idTexture);
    void GrowVertices(int Index);

    bool f_useRenderToTexture = false;
    std::unique_ptr<t_BOpenGLShaderProgram> f_materialShaderProgram;
    std::unique_ptr<t_BOpenGLShaderProgram> f_colorShaderProgram;
    std::unique_ptr<t_BOpenGLShaderProgram> f_normalShaderProgram;
    std::unique_ptr<t_BOpenGLShaderProgram> f_facetteFilaireShaderProgram;
    std::unique_ptr<t_BOpenGLShaderProgram> f_textureShaderProgram;
    std::unique_ptr<t_BOpenGLShaderProgram> f_textureMaterialShaderProgram;
    std::unique_ptr<t_BOpenGLShaderProgram> f_renderToTextureShaderProgram;
    std::unique_ptr<t_BOpenGLShaderProgram> f_lightShaderProgram;
    std::unique_ptr<t_BOpenGLShaderProgram> f_selectionShaderProgram;
    unsigned f_ubiMaterialShaderProgram = 0;
    unsigned f_ubiColorShaderProgram = 0;
    unsigned f_ubiNormalShaderProgram = 0;
    unsigned f_ubiFacetteFilaireShaderProgram = 0;
    unsigned f_ubiTextureShaderProgram = 0;
    unsigned f_ubiTextureMaterialShaderProgram = 0;
    unsigned f_ubiRenderToTextureShaderProgram = 0;
    LightingSubroutines f_materialSubroutines;
    LightingSubroutines f_textureMaterialSubroutines;
    LightingSubroutines f_renderToTextureSubroutines;
    std::unique_ptr<t_BOpenGLBuffer> f_uboMatrices;
    std::unique_ptr<t_BOpenGLBuffer> f_uboMatricesRenderToTextures;
    std::unique_ptr<t_BOpenGLBuffer> f_uboDirLights;
    std::unique_ptr<t_BOpenGLBuffer> f_uboPointLights;
    t_BELightingMethod f_lightingMethod = Phong;

    std::unique_ptr<t_BOpenGLBuffer> f_vertexBufferObject;
    std::unique_ptr<t_BOpenGLVertexArrayObject> f_facetteVertexArrayObject;
    std::unique_ptr<t_BOpenGLBuffer> f_facetteIndexBufferObject;
    std::unique_ptr<t_BOpenGLVertexArrayObject> f_mailleVertexArrayObject;
    std::unique_ptr<t_BOpenGLBuffer> f_mailleIndexBufferObject;
    std::unique_ptr<t_BOpenGLVertexArrayObject> f_facetteFilaireVertexArrayObject;
    std::unique_ptr<t_BOpenGLVertexArrayObject> f_normalVertexArrayObject;
    std::unique_ptr<t_BOpenGLVertexArrayObject> f_pointVertexArrayObject;
    std::unique_ptr<t_BOpenGLBuffer> f_pointBufferObject;
    std::unique_ptr<t_BOpenGLVertexArrayObject> f_colorVertexArrayObject;
    std::unique_ptr<t_BOpenGLBuffer> f_colorIndexBufferObject;
    std::unique_ptr<t_BOpenGLVertexArrayObject> f_textureVertexArrayObject;
    std::map<int, std::unique_ptr<t_TextureHelper>> f_textures;
    std::unique_ptr<t_BOpenGLVertexArrayObject> f_lightVAO;
    std::unique_ptr<t_BOpenGLBuffer> f_lightVBO;
    std::unique_ptr<t_BOpenGLBuffer> f_lightIBO;
    std::unique_ptr<t_BOpenGLVertexArrayObject> f_selectionVAO;
    std::unique_ptr<t_BOpenGLBuffer> f_selectionVBO;
    std::unique_ptr<t_BOpenGLBuffer> f_selectionBorderIBO;
    std::unique_ptr<t_BOpenGLBuffer> f_selectionTriangleIBO;
    std::vector<std::unique_ptr<t_RenderToTextureHelper>> f_renderToTextures;

    std::vector<t_BVertexMaterials> f_vertices;
    int f_vertexCount = 0;
    t_BIndexList f_facetteIndices;
    t_BIndexList f_mailleIndices;
    std::vector<t_BVertexColor> f_points;
    int f_pointIndexCount = 0;
    t_BIndexList f_colorIndices;
    std::size_t f_uploadedBytes = 0;

    t_BMessageEvent f_message;
    bool f_uniformDirty = true;
    t_mat44 f_model{};
    t_mat44 f_view{};
    t_mat44 f_projection{};
    float f_nearPlane = 0.0f;
    float f_farPlane = 0.0f;
    t_vect3 f_viewPosition{};
    t_BLightArray f_lights;
    t_BDirLightArray f_dirLights;
    t_BPointLightArray f_pointLights;
    int f_nbrAtiveDirLights = 0;
    int f_nbrAtivePointLights = 0;
};
