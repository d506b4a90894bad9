#pragma once
// The renderer's helpers for textured and off-screen drawing. A texture
// helper maps one picture onto an element (a sail named by its identifier)
// with its own texture coordinate per scene node and its own triangle list.
// A render-to-texture helper holds an off-screen target with its own
// projection and index lists, so that part of the scene can be drawn into a
// picture that is then mapped onto triangles of the scene. Both index the
// renderer's vertex array. Arrays grow on demand; references into them hold
// only until the next growth.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/value_types.h"
#include "scene3d/gl/gl_buffers.h"
#include "scene3d/gl/gl_texture.h"
#include "scene3d/gl/gpu_vectors.h"
#include "scene3d/gl/render_target.h"

namespace tv {
class Stream;
}

enum t_BEShaderProgram : std::uint8_t {
    MaterialProgram = 0,
    ColorProgram = 1,
    NormalShaderProgram = 2,
    FacetteFilaireShaderProgram = 3,
    TextureShaderProgram = 4,
    RenderToTextureShaderProgram = 5,
};

// A growable list of node indices with the count in use.
struct t_BIndexList {
    std::vector<std::uint32_t> f_values;
    int f_count = 0;

    std::uint32_t Get(int p_index) const;
    // Grows the list when p_index lies beyond it.
    void Set(int p_index, std::uint32_t p_value);
    // The count in use; the list grows to hold it.
    void SetCount(int p_count);
    void Upload(t_BOpenGLBuffer& p_buffer) const;
};

// Grows a coordinate array by steps of p_step until p_index is inside.
void GrowToHold(std::vector<t_BTextureCoordinates>& p_array, int p_index, int p_step);

class t_TextureHelper {
public:
    t_TextureHelper(tv::Stream& p_stream, const std::string& p_identificateur, bool p_FlipVertAxis,
                    int p_idTexture, int p_initialSize);
    t_TextureHelper(const std::filesystem::path& p_filename, const std::string& p_identificateur,
                    bool p_FlipVertAxis, int p_idTexture, int p_initialSize);

    void AllocateVertexBuffer(int p_vertexCount);
    void AllocateIndexBuffer();
    void BindTexture();
    int TextureIndex() const { return f_texture->TextureIndex(); }

    int TextureId() const { return f_textureId; }
    const std::string& VoileIdentificateur() const { return f_voileIdentificateur; }
    t_BOpenGLTexture& Texture() { return *f_texture; }
    t_BOpenGLBuffer& VertexBuffer() { return *f_vertexBufferObject; }
    t_BOpenGLBuffer& IndexBuffer() { return *f_indexBufferObject; }
    std::vector<t_BTextureCoordinates>& VertexCoordinates() { return f_vertexCoordinates; }
    t_BIndexList& Indices() { return f_indices; }
    int IndexCount() const { return f_indices.f_count; }

private:
    std::unique_ptr<t_BOpenGLTexture> f_texture;
    int f_textureId;
    std::string f_voileIdentificateur;
    std::unique_ptr<t_BOpenGLBuffer> f_vertexBufferObject;
    std::unique_ptr<t_BOpenGLBuffer> f_indexBufferObject;
    std::vector<t_BTextureCoordinates> f_vertexCoordinates;
    t_BIndexList f_indices;
};

class t_RenderToTextureHelper {
public:
    t_RenderToTextureHelper(int p_bufferSize, const std::string& p_identificateur,
                            t_BEShaderProgram p_shaderProgramType);

    // The target at width x height with a depth buffer; false when its
    // framebuffer is incomplete.
    bool Initialize(int p_width, int p_height, const t_mat44& p_gWVP);
    int TextureIndex() const { return f_renderToTexture->TextureIndex(); }
    void BindTexture();
    void AllocateVertexBuffer(int p_vertexCount);
    // Uploads the facet, segment, coloured and render lists.
    void AllocateIndexBuffer();
    void Use(bool p_clear) { f_renderToTexture->Use(p_clear); }
    void Release() { f_renderToTexture->Release(); }
    void Clear() { f_renderToTexture->Clear(); }
    void ResetCounts();

    const std::string& Identificateur() const { return f_identificateur; }
    t_BEShaderProgram ShaderProgramType() const { return f_shaderProgramType; }
    const t_mat44& gWVP() const { return f_gWVP; }
    void SetgWVP(const t_mat44& p_value) { f_gWVP = p_value; }
    t_BRenderToTextureBuffer& Target() { return *f_renderToTexture; }
    std::vector<t_BTextureCoordinates>& VertexCoordinates() { return f_vertexCoordinates; }
    t_BOpenGLBuffer& VertexBuffer() { return *f_vertexBufferObject; }
    t_BOpenGLBuffer& FacetteIndexBuffer() { return *f_facetteIndexBufferObject; }
    t_BOpenGLBuffer& MailleIndexBuffer() { return *f_mailleIndexBufferObject; }
    t_BOpenGLBuffer& ColorIndexBuffer() { return *f_colorIndexBufferObject; }
    t_BOpenGLBuffer& RenderIndexBuffer() { return *f_renderIndexBufferObject; }
    t_BIndexList& FacetteIndices() { return f_facetteIndices; }
    t_BIndexList& MailleIndices() { return f_mailleIndices; }
    t_BIndexList& ColorIndices() { return f_colorIndices; }
    t_BIndexList& RenderIndices() { return f_renderIndices; }
    int PointIndexCount() const { return f_pointIndexCount; }
    void SetPointIndexCount(int p_value) { f_pointIndexCount = p_value; }

private:
    std::unique_ptr<t_BRenderToTextureBuffer> f_renderToTexture;
    std::string f_identificateur;
    t_BEShaderProgram f_shaderProgramType;
    std::unique_ptr<t_BOpenGLBuffer> f_vertexBufferObject;
    std::unique_ptr<t_BOpenGLBuffer> f_facetteIndexBufferObject;
    std::unique_ptr<t_BOpenGLBuffer> f_mailleIndexBufferObject;
    std::unique_ptr<t_BOpenGLBuffer> f_colorIndexBufferObject;
    std::unique_ptr<t_BOpenGLBuffer> f_renderIndexBufferObject;
    std::vector<t_BTextureCoordinates> f_vertexCoordinates;
    t_BIndexList f_facetteIndices;
    t_BIndexList f_mailleIndices;
    int f_pointIndexCount = 0;
    t_BIndexList f_colorIndices;
    t_BIndexList f_renderIndices;
    t_mat44 f_gWVP{};
};
