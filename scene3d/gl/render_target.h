#pragma once
// Off-screen render targets: a framebuffer with an RGBA8 colour texture and
// an optional depth renderbuffer, into which the renderer draws and whose
// content can be saved as a picture file.

#include <filesystem>
#include <memory>

#include "scene3d/gl/gl_texture.h"

class t_BOpenGLFrameBuffer {
public:
    t_BOpenGLFrameBuffer();
    ~t_BOpenGLFrameBuffer();
    t_BOpenGLFrameBuffer(const t_BOpenGLFrameBuffer&) = delete;
    t_BOpenGLFrameBuffer& operator=(const t_BOpenGLFrameBuffer&) = delete;

    void Bind();
    void Release();
    unsigned BufferId() const { return f_bufferId; }

private:
    unsigned f_bufferId = 0;
    unsigned f_bufferType;
};

class t_BOpenGLRenderBuffer {
public:
    explicit t_BOpenGLRenderBuffer(unsigned p_textureTarget = 0);
    ~t_BOpenGLRenderBuffer();
    t_BOpenGLRenderBuffer(const t_BOpenGLRenderBuffer&) = delete;
    t_BOpenGLRenderBuffer& operator=(const t_BOpenGLRenderBuffer&) = delete;

    void AllocateStorage(unsigned p_internalFormat, int p_width, int p_height);
    void Bind();
    void Release();
    unsigned BufferId() const { return f_bufferID; }

private:
    unsigned f_bufferID = 0;
};

class t_BRenderToTextureBuffer {
public:
    t_BRenderToTextureBuffer() = default;
    ~t_BRenderToTextureBuffer();
    t_BRenderToTextureBuffer(const t_BRenderToTextureBuffer&) = delete;
    t_BRenderToTextureBuffer& operator=(const t_BRenderToTextureBuffer&) = delete;

    bool Initialize(bool p_useDepthBuffer);
    bool Initialize(bool p_useDepthBuffer, int p_numChannels, int p_width, int p_height,
                    unsigned p_pixelType);
    // (Re)makes the colour texture (RGBA8, nearest filtering) and the depth
    // storage at the new size and attaches them; false when the framebuffer
    // is incomplete. The framebuffer stays bound.
    bool Resize(int p_numChannels, int p_width, int p_height, unsigned p_pixelType);
    // Binds the framebuffer with a viewport of its size; p_clear clears
    // colour and depth to (1, 1, 1, 0).
    void Use(bool p_clear);
    void Clear() { Use(true); }
    void Release();
    // Draws into p_originalFrameBuffer again with the window's viewport and
    // clears it with the current clear colour.
    void Release(unsigned p_originalFrameBuffer, int p_screenWidth, int p_screenHeight);

    unsigned TextureId() const { return f_texture ? f_texture->TextureId() : 0; }
    int TextureIndex() const { return f_texture ? f_texture->TextureIndex() : -1; }
    void GenerateTextureMipmap();
    void BindTexture(int p_textureUnit);
    t_BOpenGLTexture* Texture() const { return f_texture.get(); }
    unsigned FrameBufferId() const { return f_framebuffer ? f_framebuffer->BufferId() : 0; }
    int Width() const { return f_bufferWidth; }
    int Height() const { return f_bufferHeight; }

    // Saves the picture by the name's extension (SavePictureByExtension):
    // with p_fromFramebuffer the current read framebuffer's pixels, with
    // alpha; otherwise the colour texture.
    void SaveToFile(const std::filesystem::path& p_filename, bool p_fromFramebuffer) const;

private:
    std::unique_ptr<t_BOpenGLFrameBuffer> f_framebuffer;
    std::unique_ptr<t_BOpenGLTexture> f_texture;
    std::unique_ptr<t_BOpenGLRenderBuffer> f_depthbuffer;
    int f_bufferWidth = 0;
    int f_bufferHeight = 0;
};
