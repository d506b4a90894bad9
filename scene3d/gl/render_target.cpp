/*
 * Wraps OpenGL framebuffer and renderbuffer names through direct-state-access calls and combines
 * them with a texture into an off-screen target. Initialize creates the objects and Resize
 * allocates storage at a size and attaches it. Use then binds the framebuffer with its own
 * viewport, and a Release overload returns drawing to the window. Use and the argument-free
 * Release dereference the framebuffer, so Initialize or Resize must have run first with a context
 * current.
 */
#include "scene3d/gl/render_target.h"

#include <epoxy/gl.h>

t_BOpenGLFrameBuffer::t_BOpenGLFrameBuffer() : f_bufferType(GL_FRAMEBUFFER) {
    glCreateFramebuffers(1, &f_bufferId);
}

t_BOpenGLFrameBuffer::~t_BOpenGLFrameBuffer() {
    glDeleteFramebuffers(1, &f_bufferId);
}

void t_BOpenGLFrameBuffer::Bind() {
    glBindFramebuffer(f_bufferType, f_bufferId);
}

void t_BOpenGLFrameBuffer::Release() {
    glBindFramebuffer(f_bufferType, 0);
}

// The target parameter is not used, because a renderbuffer has no texture target.
t_BOpenGLRenderBuffer::t_BOpenGLRenderBuffer(unsigned /*p_textureTarget*/) {
    glCreateRenderbuffers(1, &f_bufferID);
}

t_BOpenGLRenderBuffer::~t_BOpenGLRenderBuffer() {
    glDeleteRenderbuffers(1, &f_bufferID);
}

void t_BOpenGLRenderBuffer::AllocateStorage(unsigned p_internalFormat, int p_width, int p_height) {
    glNamedRenderbufferStorage(f_bufferID, p_internalFormat, p_width, p_height);
}

void t_BOpenGLRenderBuffer::Bind() {
    glBindRenderbuffer(GL_RENDERBUFFER, f_bufferID);
}

void t_BOpenGLRenderBuffer::Release() {
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

t_BRenderToTextureBuffer::~t_BRenderToTextureBuffer() = default;

bool t_BRenderToTextureBuffer::Initialize(bool p_useDepthBuffer) {
    f_framebuffer = std::make_unique<t_BOpenGLFrameBuffer>();
    f_texture = std::make_unique<t_BOpenGLTexture>(GL_TEXTURE_2D);
    // Re-initialising drops any earlier depth buffer, so a call without depth leaves the target
    // with none.
    f_depthbuffer.reset();
    if (p_useDepthBuffer) {
        f_depthbuffer = std::make_unique<t_BOpenGLRenderBuffer>(GL_TEXTURE_2D);
    }
    return true;
}

bool t_BRenderToTextureBuffer::Initialize(bool p_useDepthBuffer, int p_numChannels, int p_width, int p_height,
                                          unsigned p_pixelType) {
    // The first Initialize always returns true, so only Resize's completeness result reaches the
    // caller.
    Initialize(p_useDepthBuffer);
    return Resize(p_numChannels, p_width, p_height, p_pixelType);
}

// Channels and pixel type are not used: the colour texture is always RGBA with unsigned bytes.
bool t_BRenderToTextureBuffer::Resize(int /*p_numChannels*/, int p_width, int p_height,
                                      unsigned /*p_pixelType*/) {
    if (!f_framebuffer) {
        // A Resize before any Initialize creates the objects with a depth buffer.
        Initialize(true);
    }
    f_bufferWidth = p_width;
    f_bufferHeight = p_height;
    f_framebuffer->Bind();
    // A new size needs new storage: the old texture name goes.
    f_texture->ReleaseStorage();
    f_texture->SetSize(p_width, p_height, 0);
    f_texture->AllocateStorage(GL_RGBA, GL_UNSIGNED_BYTE, GL_NEAREST, GL_NEAREST);
    const GLuint framebuffer = f_framebuffer->BufferId();
    if (f_depthbuffer) {
        f_depthbuffer->AllocateStorage(GL_DEPTH_COMPONENT24, p_width, p_height);
        glNamedFramebufferRenderbuffer(framebuffer, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                       f_depthbuffer->BufferId());
    }
    glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, f_texture->TextureId(), 0);
    // Routes fragment output 0 to the colour texture.
    glNamedFramebufferDrawBuffer(framebuffer, GL_COLOR_ATTACHMENT0);
    return glCheckNamedFramebufferStatus(framebuffer, GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void t_BRenderToTextureBuffer::Use(bool p_clear) {
    f_framebuffer->Bind();
    glViewport(0, 0, f_bufferWidth, f_bufferHeight);
    if (p_clear) {
        // The current clear colour is read here and restored after the clear, so the white
        // transparent clear does not carry over to later clears.
        GLfloat previous[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
        glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearColor(previous[0], previous[1], previous[2], previous[3]);
    }
}

void t_BRenderToTextureBuffer::Release() {
    f_framebuffer->Release();
}

void t_BRenderToTextureBuffer::Release(unsigned p_originalFrameBuffer, int p_screenWidth,
                                       int p_screenHeight) {
    // Only the draw binding changes; the read framebuffer binding stays as it was.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, p_originalFrameBuffer);
    glViewport(0, 0, p_screenWidth, p_screenHeight);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void t_BRenderToTextureBuffer::GenerateTextureMipmap() {
    if (f_texture) {
        f_texture->GenerateTextureMipmap();
    }
}

void t_BRenderToTextureBuffer::BindTexture(int p_textureUnit) {
    if (f_texture) {
        f_texture->Bind(p_textureUnit);
    }
}

void t_BRenderToTextureBuffer::SaveToFile(const std::filesystem::path& p_filename,
                                          bool p_fromFramebuffer) const {
    if (!p_fromFramebuffer) {
        if (f_texture) {
            f_texture->GetData(p_filename, false);
        }
        return;
    }
    const int w = f_bufferWidth;
    const int h = f_bufferHeight;
    // The size is w x h x 4 bytes, computed in size_t so large targets do not overflow int; for
    // example, 512 x 256 gives 524288 bytes.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4U);
    GLint pack = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
    // Pack alignment 1 keeps rows tightly packed, which matches the w * 4 stride the loop below
    // walks. The caller's alignment is restored afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadnPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, static_cast<GLsizei>(bytes.size()), bytes.data());
    glPixelStorei(GL_PACK_ALIGNMENT, pack);
    tv::Bitmap32 picture(w, h);
    std::size_t at = 0;
    for (int r = 0; r < h; ++r) {
        // OpenGL returns the bottom row first, so read row r goes to picture row h - 1 - r; with h
        // = 3, read row 0 lands in picture row 2.
        tv::Color32* row = picture.Row(h - 1 - r);
        for (int x = 0; x < w; ++x, at += 4) {
            row[x] = tv::MakeColor32(bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]);
        }
    }
    SavePictureByExtension(p_filename, picture);
}
