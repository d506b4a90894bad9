/*
 * Turns pictures into 2D OpenGL textures and back, and keeps the process-wide list of live
 * textures. A picture from a file or stream is optionally flipped, fitted into a power-of-two
 * canvas when it comes from a stream, repacked as bottom-up RGBA bytes and uploaded by SetData,
 * which first replaces any earlier texture name. GetPicture reads level 0 back and restores
 * top-down row order, and GetData passes the result to SavePictureByExtension. Every texture adds
 * itself to BTextureList when constructed and removes itself when destroyed or when a loading
 * constructor throws.
 */
#include "scene3d/gl/gl_texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "foundation/stream.h"
#include "foundation/text_helpers.h"
#include "platform/bmp_codec.h"
#include "platform/jpeg_codec.h"
#include "platform/picture_reader.h"
#include "platform/png_codec.h"
#include "scene3d/gl/gpu_matrix.h"

namespace {

// SetSize uses this to give cube-map faces a square size.
bool isCubeMap(unsigned target) {
    return target == GL_TEXTURE_CUBE_MAP || target == GL_TEXTURE_CUBE_MAP_ARRAY;
}

// The sized internal format of a pixel format used as both.
GLint internalFormatOf(int format) {
    // Any format other than GL_RGBA is passed unchanged as its own internal format.
    return format == GL_RGBA ? GL_RGBA8 : format;
}

// Bytes R, G, B, A per texel, bottom row first (OpenGL's row order).
std::vector<std::uint8_t> texelsBottomUp(const tv::Bitmap32& picture) {
    const int w = picture.Width();
    const int h = picture.Height();
    std::vector<std::uint8_t> bytes(picture.PixelCount() * 4U);
    std::size_t at = 0;
    for (int r = 0; r < h; ++r) {
        // Output row r reads picture row h-1-r, so the first bytes written come from the picture's
        // last row. The R, G, B, A byte order matches the GL_RGBA / GL_UNSIGNED_BYTE upload in
        // UploadPicture.
        const tv::Color32* row = picture.Row(h - 1 - r);
        for (int x = 0; x < w; ++x) {
            const tv::Color32 c = row[x];
            bytes[at++] = tv::RedOf(c);
            bytes[at++] = tv::GreenOf(c);
            bytes[at++] = tv::BlueOf(c);
            bytes[at++] = tv::AlphaOf(c);
        }
    }
    return bytes;
}

tv::Bitmap32 pictureFromStream(tv::Stream& stream) {
    const std::int64_t remaining = stream.Remaining();
    // A negative Remaining is clamped to 0, giving an empty buffer instead of a huge size_t.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<std::int64_t>(remaining, 0)));
    stream.ReadBuffer(bytes.data(), bytes.size());
    return tv::DecodePicture(bytes, "picture stream");
}

void flip(tv::Bitmap32& picture, bool vertical, bool horizontal) {
    if (vertical) {
        picture.FlipVertical();
    }
    if (horizontal) {
        picture.FlipHorizontal();
    }
}

// Channel c of pixel (x, y) as a real.
float channel(tv::Color32 c, int shift) {
    return static_cast<float>((c >> shift) & 0xFFu);
}

// Round to nearest, halves to even.
int roundEven(float v) {
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace

// ---- texture list ----

void t_BTextureList::Add(const t_BOpenGLTexture* p_texture) {
    f_items.push_back(p_texture);
}

void t_BTextureList::Remove(const t_BOpenGLTexture* p_texture) {
    // Only the first matching pointer is erased; a pointer that is not in the list is a no-op.
    const auto it = std::find(f_items.begin(), f_items.end(), p_texture);
    if (it != f_items.end()) {
        f_items.erase(it);
    }
}

int t_BTextureList::IndexOf(const t_BOpenGLTexture* p_texture) const {
    const auto it = std::find(f_items.begin(), f_items.end(), p_texture);
    // Each Remove shifts later entries down. For example, with textures A, B, C at 0, 1, 2,
    // freeing A moves B to 0 and C to 1.
    return it == f_items.end() ? -1 : static_cast<int>(it - f_items.begin());
}

t_BTextureList& BTextureList() {
    // Function-local static, built on the first call. It stores pointers it does not own.
    static t_BTextureList list;
    return list;
}

// ---- picture helpers ----

tv::Bitmap32 FitIntoPowerOfTwo(const tv::Bitmap32& p_source) {
    const int w = p_source.Width();
    const int h = p_source.Height();
    int potW = 1;
    int potH = 1;
    NextPowerOfTwoSize(w, h, potW, potH);
    tv::Bitmap32 target(potW, potH, 0);
    // The empty case returns the fully transparent canvas before the ratios below divide by the
    // source width.
    if (p_source.Empty()) {
        return target;
    }
    const float rs = static_cast<float>(h) / static_cast<float>(w);
    const float rt = static_cast<float>(potH) / static_cast<float>(potW);
    int x0 = 0;
    int x1 = potW;
    int y0 = 0;
    int y1 = potH;
    // Worked example, assuming a 300x200 source gets a 512x256 canvas: rs = 0.667 and rt = 0.5, so
    // the else branch runs. There half = 256 / 0.667 / 2 = 192, which gives x from 64 to 448:
    // 384x256, the same 3:2 aspect.
    if (rt > rs) {
        const float half = static_cast<float>(potW) * rs / 2.0f;
        y0 = roundEven(static_cast<float>(potH) / 2.0f - half);
        y1 = roundEven(static_cast<float>(potH) / 2.0f + half);
    } else {
        const float half = static_cast<float>(potH) / rs / 2.0f;
        x0 = roundEven(static_cast<float>(potW) / 2.0f - half);
        x1 = roundEven(static_cast<float>(potW) / 2.0f + half);
    }
    // The clamps keep the rectangle inside the canvas with x1 >= x0 and y1 >= y0, so the loops
    // never write outside a row.
    x0 = std::clamp(x0, 0, potW);
    x1 = std::clamp(x1, x0, potW);
    y0 = std::clamp(y0, 0, potH);
    y1 = std::clamp(y1, y0, potH);
    // The max(...,1) guards the division when the rectangle collapses to zero width or height. In
    // the example above, sx = sy = 300 / 384 = 0.78125.
    const float sx = static_cast<float>(w) / static_cast<float>(std::max(x1 - x0, 1));
    const float sy = static_cast<float>(h) / static_cast<float>(std::max(y1 - y0, 1));
    // Bilinear sampling at the destination pixel centres.
    for (int y = y0; y < y1; ++y) {
        // The sample position is clamped to [0, h-1], so the truncation to iy below is a floor.
        // iy1 repeats the edge row at the bottom.
        const float fy =
            std::clamp((static_cast<float>(y - y0) + 0.5f) * sy - 0.5f, 0.0f, static_cast<float>(h - 1));
        const int iy = static_cast<int>(fy);
        const int iy1 = std::min(iy + 1, h - 1);
        const float ty = fy - static_cast<float>(iy);
        tv::Color32* out = target.Row(y);
        for (int x = x0; x < x1; ++x) {
            const float fx =
                std::clamp((static_cast<float>(x - x0) + 0.5f) * sx - 0.5f, 0.0f, static_cast<float>(w - 1));
            const int ix = static_cast<int>(fx);
            const int ix1 = std::min(ix + 1, w - 1);
            const float tx = fx - static_cast<float>(ix);
            const tv::Color32 c00 = p_source.Pixel(ix, iy);
            const tv::Color32 c10 = p_source.Pixel(ix1, iy);
            const tv::Color32 c01 = p_source.Pixel(ix, iy1);
            const tv::Color32 c11 = p_source.Pixel(ix1, iy1);
            tv::Color32 result = 0;
            // Each of the four 8-bit channels is mixed on its own, rounded with lround and clamped
            // to 0..255 before being packed back at the same shift.
            for (int shift = 0; shift < 32; shift += 8) {
                const float top = channel(c00, shift) * (1.0f - tx) + channel(c10, shift) * tx;
                const float bottom = channel(c01, shift) * (1.0f - tx) + channel(c11, shift) * tx;
                const float v = top * (1.0f - ty) + bottom * ty;
                result |= static_cast<tv::Color32>(std::clamp(std::lround(v), 0L, 255L)) << shift;
            }
            out[x] = result;
        }
    }
    return target;
}

void SavePictureByExtension(const std::filesystem::path& p_filename, const tv::Bitmap32& p_picture) {
    const std::string extension = p_filename.extension().string();
    if (tv::SameTextIgnoringCase(extension, ".bmp")) {
        // The clone's top byte of every pixel is forced to 0xFF for the opaque BMP, so the
        // caller's picture stays unchanged.
        tv::Bitmap32 opaque = p_picture.Clone();
        for (std::size_t i = 0; i < opaque.PixelCount(); ++i) {
            opaque.Bits()[i] |= 0xFF000000u;
        }
        tv::WriteBmpFile(p_filename, opaque);
    } else if (tv::SameTextIgnoringCase(extension, ".png")) {
        tv::WritePngFile(p_filename, p_picture);
    } else if (tv::SameTextIgnoringCase(extension, ".jpg") || tv::SameTextIgnoringCase(extension, ".jpeg")) {
        tv::WriteJpegFile(p_filename, p_picture, 90);
    } else {
        throw tv::PictureError(p_filename.string(), "no picture format for this file name");
    }
}

// ---- t_BOpenGLTexture ----

t_BOpenGLTexture::t_BOpenGLTexture(unsigned p_textureTarget) : f_target(p_textureTarget) {
    BTextureList().Add(this);
}

t_BOpenGLTexture::t_BOpenGLTexture(unsigned p_textureTarget, const std::filesystem::path& p_filename,
                                   bool p_flipVertical, bool p_flipHorizontal)
    : t_BOpenGLTexture(p_textureTarget) {
    // If loading throws, the name and the list entry are dropped before rethrowing, so the list
    // never keeps a pointer to an object whose construction failed. Both steps are no-ops when
    // repeated.
    try {
        SetData(p_filename, p_flipVertical, p_flipHorizontal);
    } catch (...) {
        ReleaseStorage();
        BTextureList().Remove(this);
        throw;
    }
}

t_BOpenGLTexture::t_BOpenGLTexture(unsigned p_textureTarget, tv::Stream& p_stream, bool p_flipVertical,
                                   bool p_flipHorizontal)
    : t_BOpenGLTexture(p_textureTarget) {
    try {
        SetData(p_stream, p_flipVertical, p_flipHorizontal);
    } catch (...) {
        ReleaseStorage();
        BTextureList().Remove(this);
        throw;
    }
}

t_BOpenGLTexture::~t_BOpenGLTexture() {
    ReleaseStorage();
    BTextureList().Remove(this);
}

void t_BOpenGLTexture::SetSize(int p_width, int p_height, int p_depth) {
    if (f_storageAllocated) {
        return;
    }
    // Example: a cube map given SetSize(256, 128, 6) stores {256, 256, 6}.
    f_dimensions = {p_width, isCubeMap(f_target) ? p_width : p_height, p_depth};
}

void t_BOpenGLTexture::NewName() {
    // Deleting the old name first means that repeated AllocateStorage or SetData calls do not
    // leave names behind.
    if (f_textureId != 0) {
        glDeleteTextures(1, &f_textureId);
        f_textureId = 0;
    }
    glCreateTextures(f_target, 1, &f_textureId);
}

void t_BOpenGLTexture::ReleaseStorage() {
    if (f_textureId != 0) {
        glDeleteTextures(1, &f_textureId);
        f_textureId = 0;
    }
    // Clearing the flag lets SetSize take effect again.
    f_storageAllocated = false;
}

void t_BOpenGLTexture::AllocateStorage(int p_format, unsigned p_pixelType, unsigned p_minFilterType,
                                       unsigned p_magFilterType) {
    f_pixelFormat = p_format;
    f_pixelType = p_pixelType;
    NewName();
    glBindTexture(f_target, f_textureId);
    if (f_target != GL_TEXTURE_2D) {
        return;
    }
    // Level 0 gets null data, so its contents are undefined until written. The flag set next makes
    // later SetSize calls ignored.
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormatOf(p_format), f_dimensions[0], f_dimensions[1], 0,
                 static_cast<GLenum>(p_format), p_pixelType, nullptr);
    f_storageAllocated = true;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(p_minFilterType));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(p_magFilterType));
}

void t_BOpenGLTexture::SetData(unsigned p_pixelType, const void* image_data, bool p_generateMipmap,
                               unsigned p_minFilterType, unsigned p_magFilterType) {
    f_pixelType = p_pixelType;
    NewName();
    glBindTexture(f_target, f_textureId);
    if (f_target != GL_TEXTURE_2D) {
        return;
    }
    // The caller's unpack alignment is saved and restored around the upload. Setting it to 1 reads
    // rows tightly: an RGB row of width 5 is 15 bytes, where an alignment of 4 would expect 16.
    GLint unpack = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The format comes from f_pixelFormat, so callers set it beforehand, as UploadPicture does
    // with GL_RGBA.
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormatOf(f_pixelFormat), f_dimensions[0], f_dimensions[1], 0,
                 static_cast<GLenum>(f_pixelFormat), p_pixelType, image_data);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
    if (p_generateMipmap) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(p_minFilterType));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(p_magFilterType));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const float border[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    // Unbinding leaves the active unit's 2D binding at 0 once the upload is done.
    glBindTexture(GL_TEXTURE_2D, 0);
}

void t_BOpenGLTexture::UploadPicture(const tv::Bitmap32& p_picture) {
    // The texels are built before any state changes. The flag is then cleared so that SetSize
    // accepts the picture's size before SetData replaces the name.
    const std::vector<std::uint8_t> texels = texelsBottomUp(p_picture);
    f_pixelFormat = GL_RGBA;
    f_storageAllocated = false;
    SetSize(p_picture.Width(), p_picture.Height(), 0);
    SetData(GL_UNSIGNED_BYTE, texels.data(), false, GL_LINEAR, GL_LINEAR);
}

void t_BOpenGLTexture::SetData(const std::filesystem::path& p_filename, bool p_flipVertical,
                               bool p_flipHorizontal) {
    // The read comes before any texture call, so a picture that fails to read or decode leaves the
    // current name and size in place.
    tv::Bitmap32 picture = tv::ReadPictureFile(p_filename);
    flip(picture, p_flipVertical, p_flipHorizontal);
    UploadPicture(picture);
}

void t_BOpenGLTexture::SetData(tv::Stream& p_stream, bool p_flipVertical, bool p_flipHorizontal) {
    tv::Bitmap32 picture = pictureFromStream(p_stream);
    flip(picture, p_flipVertical, p_flipHorizontal);
    UploadPicture(FitIntoPowerOfTwo(picture));
}

tv::Bitmap32 t_BOpenGLTexture::GetPicture(bool p_withAlpha) const {
    const int w = f_dimensions[0];
    const int h = f_dimensions[1];
    // The width × height × 4 product is computed in size_t, so large sizes do not overflow int.
    // Without a name, or with a zero size, an empty picture is returned.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4U);
    if (f_textureId == 0 || bytes.empty()) {
        return tv::Bitmap32{};
    }
    GLint pack = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The buffer size passed to glGetTextureImage caps how much OpenGL writes.
    glGetTextureImage(f_textureId, 0, GL_RGBA, GL_UNSIGNED_BYTE, static_cast<GLsizei>(bytes.size()),
                      bytes.data());
    glPixelStorei(GL_PACK_ALIGNMENT, pack);
    tv::Bitmap32 picture(w, h);
    std::size_t at = 0;
    for (int r = 0; r < h; ++r) {
        // The first bytes read back are the bottom row, so they go to picture row h-1, undoing
        // texelsBottomUp. Without p_withAlpha, alpha is forced to 255.
        tv::Color32* row = picture.Row(h - 1 - r);
        for (int x = 0; x < w; ++x, at += 4) {
            row[x] =
                tv::MakeColor32(bytes[at], bytes[at + 1], bytes[at + 2], p_withAlpha ? bytes[at + 3] : 255);
        }
    }
    return picture;
}

void t_BOpenGLTexture::GetData(const std::filesystem::path& p_filename, bool /*p_flipVertical*/) const {
    // The row order inside the file is the codec's; the picture is the same.
    SavePictureByExtension(p_filename,
                           GetPicture(!tv::SameTextIgnoringCase(p_filename.extension().string(), ".bmp")));
}

void t_BOpenGLTexture::Bind(int p_textureUnit) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(p_textureUnit));
    glBindTexture(f_target, f_textureId);
}

void t_BOpenGLTexture::Bind(int p_textureUnit, bool p_reset) {
    // Example: with GL_TEXTURE3 active, Bind(5, true) binds on unit 5 and returns to unit 3, while
    // Bind(5, false) leaves GL_TEXTURE0 active.
    GLint previous = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &previous);
    Bind(p_textureUnit);
    glActiveTexture(p_reset ? static_cast<GLenum>(previous) : GL_TEXTURE0);
}

void t_BOpenGLTexture::Release() {
    // Unbinds only on the currently active unit.
    glBindTexture(f_target, 0);
}

void t_BOpenGLTexture::Release(int p_textureUnit, bool p_reset) {
    GLint previous = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &previous);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(p_textureUnit));
    glBindTexture(f_target, 0);
    glActiveTexture(p_reset ? static_cast<GLenum>(previous) : GL_TEXTURE0);
}

int t_BOpenGLTexture::TextureIndex() const {
    // A linear search, so the index reflects removals made since creation.
    return BTextureList().IndexOf(this);
}

void t_BOpenGLTexture::GenerateTextureMipmap() {
    // Goes by texture name, so no binding is needed.
    glGenerateTextureMipmap(f_textureId);
}

int t_BOpenGLTexture::GetMaxTextureImageUnits() {
    GLint value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &value);
    return value;
}
