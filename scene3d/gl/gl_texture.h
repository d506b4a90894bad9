#pragma once
// 2D textures loaded from pictures (files or streams) and the process-wide
// list of live textures, whose positions are the texture units the renderer
// binds them to. Each texture deletes its OpenGL name when freed or when its
// storage is made again.

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/bitmap32.h"

namespace tv {
class Stream;
}

class t_BOpenGLTexture {
public:
    static constexpr unsigned kTexture2D = 0x0DE1;  // GL_TEXTURE_2D
    static constexpr int kRGBA = 0x1908;            // GL_RGBA
    static constexpr unsigned kUnsignedByte = 0x1401;
    static constexpr unsigned kLinear = 0x2601;
    static constexpr unsigned kNearest = 0x2600;

    explicit t_BOpenGLTexture(unsigned p_textureTarget);
    // From a picture file, kept at its own size.
    t_BOpenGLTexture(unsigned p_textureTarget, const std::filesystem::path& p_filename, bool p_flipVertical,
                     bool p_flipHorizontal);
    // From a picture in a stream (the bytes from its position to its end),
    // fitted into a power-of-two texture keeping its aspect.
    t_BOpenGLTexture(unsigned p_textureTarget, tv::Stream& p_stream, bool p_flipVertical,
                     bool p_flipHorizontal);
    ~t_BOpenGLTexture();
    t_BOpenGLTexture(const t_BOpenGLTexture&) = delete;
    t_BOpenGLTexture& operator=(const t_BOpenGLTexture&) = delete;

    // Ignored once storage is allocated; cube maps get height = width.
    void SetSize(int p_width, int p_height, int p_depth);
    // A new name with empty level-0 storage of the set size; stays bound.
    void AllocateStorage(int p_format, unsigned p_pixelType, unsigned p_minFilterType,
                         unsigned p_magFilterType);
    // Deletes the name and its storage, so that SetSize applies again.
    void ReleaseStorage();
    // A new name with level 0 from image_data (set size, set pixel format).
    void SetData(unsigned p_pixelType, const void* image_data, bool p_generateMipmap,
                 unsigned p_minFilterType, unsigned p_magFilterType);
    // Picture errors (tv::PictureError, EFOpenError) leave the texture as it was.
    void SetData(const std::filesystem::path& p_filename, bool p_flipVertical, bool p_flipHorizontal);
    void SetData(tv::Stream& p_stream, bool p_flipVertical, bool p_flipHorizontal);
    // Level 0 as an opaque picture, top row first.
    tv::Bitmap32 GetPicture(bool p_withAlpha) const;
    // Level 0 saved as a picture file chosen by the name's extension (see
    // SavePictureByExtension).
    void GetData(const std::filesystem::path& p_filename, bool p_flipVertical) const;

    void Bind(int p_textureUnit);
    void Bind(int p_textureUnit, bool p_reset);
    void Release();
    void Release(int p_textureUnit, bool p_reset);

    unsigned TextureId() const { return f_textureId; }
    // Position in the process-wide texture list.
    int TextureIndex() const;
    void GenerateTextureMipmap();
    static int GetMaxTextureImageUnits();

    int Width() const { return f_dimensions[0]; }
    int Height() const { return f_dimensions[1]; }
    bool StorageAllocated() const { return f_storageAllocated; }

private:
    void NewName();
    void UploadPicture(const tv::Bitmap32& p_picture);

    unsigned f_target;
    unsigned f_textureId = 0;
    int f_pixelFormat = kRGBA;
    unsigned f_pixelType = kUnsignedByte;
    std::array<int, 3> f_dimensions{1, 1, 1};
    bool f_storageAllocated = false;
};

// The live textures in creation order; a texture's position is its index.
class t_BTextureList {
public:
    void Add(const t_BOpenGLTexture* p_texture);
    void Remove(const t_BOpenGLTexture* p_texture);
    // -1 when the texture is not in the list.
    int IndexOf(const t_BOpenGLTexture* p_texture) const;
    int Count() const { return static_cast<int>(f_items.size()); }

private:
    std::vector<const t_BOpenGLTexture*> f_items;
};

// The process-wide texture list (empty at start-up).
t_BTextureList& BTextureList();

// Fits the picture into a power-of-two picture keeping its aspect (the
// whole source stretched bilinearly into the centred rectangle; the rest
// transparent black).
tv::Bitmap32 FitIntoPowerOfTwo(const tv::Bitmap32& p_source);
// Saves the picture by the extension of the name, compared without case:
// ".bmp" opaque BMP, ".png" PNG with alpha, ".jpg"/".jpeg" JPEG; any other
// name raises tv::PictureError. Written atomically.
void SavePictureByExtension(const std::filesystem::path& p_filename, const tv::Bitmap32& p_picture);
