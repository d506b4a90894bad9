/*
 * Keeps node index lists and texture coordinate arrays that grow on demand, and copies them into
 * GL buffers for the texture and render-to-texture helpers. The caller fills the coordinate array
 * and the index lists, then calls AllocateVertexBuffer and AllocateIndexBuffer to send exactly the
 * counts in use. BindTexture binds each helper's picture to the unit given by its texture's list
 * index. The render-to-texture helper also keeps a projection matrix and four index lists, which
 * ResetCounts empties without touching their stored values.
 */
#include "scene3d/gl/texture_helpers.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "foundation/errors.h"

namespace {

// Starts from a zeroed matrix and sets the diagonal, giving the projection used until Initialize
// supplies one.
t_mat44 identity() {
    t_mat44 m{};
    for (std::size_t i = 0; i < 4; ++i) {
        m[i][i] = 1.0f;
    }
    return m;
}

// Each index list gets its own element-array buffer.
std::unique_ptr<t_BOpenGLBuffer> elementBuffer() {
    return std::make_unique<t_BOpenGLBuffer>(t_BOpenGLBuffer::kElementArrayBuffer);
}

// Grows the array so that index count-1 fits, then uploads only the first count entries. Negative
// counts clamp to zero and upload nothing. For example, an empty array with count 5 grows to one
// full step, yet only 5 coordinates are sent.
void uploadCoordinates(std::vector<t_BTextureCoordinates>& p_array, t_BOpenGLBuffer& p_buffer,
                       int p_vertexCount, int p_step) {
    const int count = std::max(p_vertexCount, 0);
    if (count > 0) {
        GrowToHold(p_array, count - 1, p_step);
    }
    p_buffer.Allocate(static_cast<std::size_t>(count) * sizeof(t_BTextureCoordinates), p_array.data());
}

constexpr int kCoordinateStep = 170000;

}  // namespace

// Bounds are checked against the stored values, not f_count, so entries past the count in use can
// still be read.
std::uint32_t t_BIndexList::Get(int p_index) const {
    if (p_index < 0 || static_cast<std::size_t>(p_index) >= f_values.size()) {
        throw EListError::OutOfBounds(p_index);
    }
    return f_values[static_cast<std::size_t>(p_index)];
}

// Set grows the list to index+1 or to double its size, whichever is larger. With size 4 and index
// 5 that is max(6, 8) = 8. It never changes f_count.
void t_BIndexList::Set(int p_index, std::uint32_t p_value) {
    if (p_index < 0) {
        throw EListError::OutOfBounds(p_index);
    }
    if (static_cast<std::size_t>(p_index) >= f_values.size()) {
        f_values.resize(std::max(static_cast<std::size_t>(p_index) + 1, f_values.size() * 2));
    }
    f_values[static_cast<std::size_t>(p_index)] = p_value;
}

// Negative counts become 0. The storage only ever grows, so Upload can always read f_count values.
void t_BIndexList::SetCount(int p_count) {
    f_count = std::max(p_count, 0);
    if (static_cast<std::size_t>(f_count) > f_values.size()) {
        f_values.resize(static_cast<std::size_t>(f_count));
    }
}

void t_BIndexList::Upload(t_BOpenGLBuffer& p_buffer) const {
    p_buffer.Allocate(static_cast<std::size_t>(f_count) * sizeof(std::uint32_t), f_values.data());
}

// Growth is rounded up to whole steps. With size 0, index 9 and step 4, wanted is 10, steps is
// (10+3)/4 = 3, and the new size is 12. A step of zero or less counts as 1, and a negative index
// throws.
void GrowToHold(std::vector<t_BTextureCoordinates>& p_array, int p_index, int p_step) {
    if (p_index < 0) {
        throw EListError::OutOfBounds(p_index);
    }
    const std::size_t wanted = static_cast<std::size_t>(p_index) + 1;
    if (wanted <= p_array.size()) {
        return;
    }
    const std::size_t step = static_cast<std::size_t>(std::max(p_step, 1));
    const std::size_t steps = (wanted - p_array.size() + step - 1) / step;
    p_array.resize(p_array.size() + steps * step);
}

// ---- t_TextureHelper ----

t_TextureHelper::t_TextureHelper(tv::Stream& p_stream, const std::string& p_identificateur,
                                 bool p_FlipVertAxis, int p_idTexture, int p_initialSize)
    : f_texture(std::make_unique<t_BOpenGLTexture>(GL_TEXTURE_2D, p_stream, p_FlipVertAxis, false)),
      f_textureId(p_idTexture),
      f_voileIdentificateur(p_identificateur),
      f_vertexBufferObject(std::make_unique<t_BOpenGLBuffer>()),
      f_indexBufferObject(elementBuffer()),
      f_vertexCoordinates(static_cast<std::size_t>(std::max(p_initialSize, 0))) {}

// Same as the stream constructor but loads from a file. The coordinate array starts with
// max(p_initialSize, 0) default entries.
t_TextureHelper::t_TextureHelper(const std::filesystem::path& p_filename, const std::string& p_identificateur,
                                 bool p_FlipVertAxis, int p_idTexture, int p_initialSize)
    : f_texture(std::make_unique<t_BOpenGLTexture>(GL_TEXTURE_2D, p_filename, p_FlipVertAxis, false)),
      f_textureId(p_idTexture),
      f_voileIdentificateur(p_identificateur),
      f_vertexBufferObject(std::make_unique<t_BOpenGLBuffer>()),
      f_indexBufferObject(elementBuffer()),
      f_vertexCoordinates(static_cast<std::size_t>(std::max(p_initialSize, 0))) {}

void t_TextureHelper::AllocateVertexBuffer(int p_vertexCount) {
    uploadCoordinates(f_vertexCoordinates, *f_vertexBufferObject, p_vertexCount, kCoordinateStep);
}

void t_TextureHelper::AllocateIndexBuffer() {
    f_indices.Upload(*f_indexBufferObject);
}

// The unit is the texture's current list index, which drops when an earlier texture in the list is
// destroyed.
void t_TextureHelper::BindTexture() {
    f_texture->Bind(TextureIndex());
}

// ---- t_RenderToTextureHelper ----

t_RenderToTextureHelper::t_RenderToTextureHelper(int p_bufferSize, const std::string& p_identificateur,
                                                 t_BEShaderProgram p_shaderProgramType)
    : f_renderToTexture(std::make_unique<t_BRenderToTextureBuffer>()),
      f_identificateur(p_identificateur),
      f_shaderProgramType(p_shaderProgramType),
      f_vertexBufferObject(std::make_unique<t_BOpenGLBuffer>()),
      f_facetteIndexBufferObject(elementBuffer()),
      f_mailleIndexBufferObject(elementBuffer()),
      f_colorIndexBufferObject(elementBuffer()),
      f_renderIndexBufferObject(elementBuffer()),
      f_vertexCoordinates(static_cast<std::size_t>(std::max(p_bufferSize, 0))),
      f_gWVP(identity()) {}

// The projection is stored even when the framebuffer turns out incomplete. The draw-framebuffer
// binding is saved first because sizing the target binds its own framebuffer.
bool t_RenderToTextureHelper::Initialize(int p_width, int p_height, const t_mat44& p_gWVP) {
    f_gWVP = p_gWVP;
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    const bool complete = f_renderToTexture->Initialize(true, 4, p_width, p_height, GL_UNSIGNED_BYTE);
    // Sizing binds the new framebuffer; the caller's drawing goes on where it was.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return complete;
}

void t_RenderToTextureHelper::BindTexture() {
    f_renderToTexture->BindTexture(TextureIndex());
}

void t_RenderToTextureHelper::AllocateVertexBuffer(int p_vertexCount) {
    uploadCoordinates(f_vertexCoordinates, *f_vertexBufferObject, p_vertexCount, kCoordinateStep);
}

// Each list uploads its own f_count values into its own buffer.
void t_RenderToTextureHelper::AllocateIndexBuffer() {
    f_facetteIndices.Upload(*f_facetteIndexBufferObject);
    f_mailleIndices.Upload(*f_mailleIndexBufferObject);
    f_colorIndices.Upload(*f_colorIndexBufferObject);
    f_renderIndices.Upload(*f_renderIndexBufferObject);
}

// Only the counts are reset. The stored values stay, and the GL buffers keep their old contents
// until the next AllocateIndexBuffer.
void t_RenderToTextureHelper::ResetCounts() {
    f_facetteIndices.f_count = 0;
    f_mailleIndices.f_count = 0;
    f_colorIndices.f_count = 0;
    f_renderIndices.f_count = 0;
    f_pointIndexCount = 0;
}
