// Textures from streams and files, the texture list, render targets and the
// pictures they save.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "foundation/stream.h"
#include "platform/bmp_codec.h"
#include "platform/picture_reader.h"
#include "platform/png_codec.h"
#include "scene3d/gl/gl_shader_program.h"
#include "scene3d/gl/render_target.h"
#include "scene3d/gl/tests/core_gl_fixture.h"
#include "testsupport/temp_dir.h"

namespace tv::test {
namespace {

using TexturesTest = CoreGlTest;

// A picture with a distinct colour per quadrant-free pattern: blue, with
// the top-left pixel red.
tv::Bitmap32 bluePicture(int w, int h) {
    tv::Bitmap32 picture(w, h, tv::MakeColor32(0, 0, 255));
    picture.SetAt(0, 0, tv::MakeColor32(255, 0, 0));
    return picture;
}

// A 640 x 480 picture from a stream is fitted into the next powers of two, 1024 x 512. Scaled by
// 512/480 it is about 682.7 pixels wide and centred, so it spans columns 170.7 to 853.3. The
// checks at 170, 171, 852 and 853 sit on either side of each edge.
TEST_F(TexturesTest, StreamPictureIsFittedIntoAPowerOfTwoKeepingItsAspect) {
    tv::MemoryStream stream(tv::EncodePng(bluePicture(640, 480)));
    t_BOpenGLTexture texture(GL_TEXTURE_2D, stream, false, false);
    EXPECT_EQ(texture.Width(), 1024);
    EXPECT_EQ(texture.Height(), 512);
    const tv::Bitmap32 back = texture.GetPicture(true);
    ASSERT_EQ(back.Width(), 1024);
    ASSERT_EQ(back.Height(), 512);
    EXPECT_EQ(back.At(170, 256), 0u);  // outside: transparent black
    EXPECT_EQ(back.At(171, 256), tv::MakeColor32(0, 0, 255));
    EXPECT_EQ(back.At(852, 256), tv::MakeColor32(0, 0, 255));
    EXPECT_EQ(back.At(853, 256), 0u);
    // Column 171 is the first filled column, and row 0 there still holds the red written at
    // picture pixel (0, 0), so the picture comes back the right way up with both flags false.
    EXPECT_EQ(tv::RedOf(back.At(171, 0)), 255);  // the red corner stays at the top left

    // 256 x 256 is copied one to one.
    tv::MemoryStream square(tv::EncodePng(bluePicture(256, 256)));
    t_BOpenGLTexture same(GL_TEXTURE_2D, square, false, false);
    // 256 x 256 is already a power of two on both sides, so there is no scaling or border, and
    // every pixel must match the source.
    EXPECT_TRUE(same.GetPicture(true).SamePixels(bluePicture(256, 256)));
}

// A picture from a file keeps its 5 x 3 size here, while the stream picture above was fitted to
// powers of two.
TEST_F(TexturesTest, FileTextureKeepsItsSizeAndSamplesRedAtTheTopLeft) {
    TempDir dir;
    tv::WritePngFile(dir / "red_corner.png", bluePicture(5, 3));
    t_BOpenGLTexture texture(GL_TEXTURE_2D, dir / "red_corner.png", false, false);
    EXPECT_EQ(texture.Width(), 5);
    EXPECT_EQ(texture.Height(), 3);

    // Sample at texture coordinate (0, 1) through the texture program's way:
    // a full-target quad with a shader reading the coordinate.
    UseTarget(8);
    // The corners (-1,-1), (3,-1) and (-1,3) make one triangle that covers the whole clip square,
    // so the fragment shader runs for every pixel of the target.
    const char* vertex = R"(#version 420 core
void main() {
    vec2 corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
    gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0);
}
)";
    // Every fragment reads texture coordinate (0, 1). Red is expected there because the red pixel
    // was the picture's top-left.
    const char* fragment = R"(#version 420 core
uniform sampler2D texture_sample;
out vec4 fragColor;
void main() { fragColor = texture(texture_sample, vec2(0.0, 1.0)); }
)";
    t_BOpenGLShaderProgram program(vertex, fragment, "");
    program.Bind();
    texture.Bind(0);
    program.SetUniformValue("texture_sample", 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ASSERT_FALSE(CheckGLError());
    // Pixel (4, 4) lies inside the 8-pixel target and must be exactly red, with tolerance 0.
    EXPECT_TRUE(PixelNear(ReadTarget(), 4, 4, {255, 0, 0, 255}, 0));

    // A file that is no picture leaves the texture as it was.
    WriteFileBytes(dir / "bad.png", "not a picture");
    const unsigned name = texture.TextureId();
    // The failed load throws PictureError, and the texture keeps the same GL name.
    EXPECT_THROW(texture.SetData(dir / "bad.png", false, false), tv::PictureError);
    EXPECT_EQ(texture.TextureId(), name);
}

TEST_F(TexturesTest, GetDataOfAnOddSizedTextureAndNameReplacement) {
    TempDir dir;
    tv::Bitmap32 picture = bluePicture(5, 3);
    // A green bottom-right pixel opposite the red top-left one makes any shift or flip of the 5 x
    // 3 rows show up in the comparison.
    picture.SetAt(4, 2, tv::MakeColor32(0, 255, 0));
    tv::WritePngFile(dir / "five.png", picture);
    t_BOpenGLTexture texture(GL_TEXTURE_2D, dir / "five.png", false, false);
    // The .bmp name selects the BMP writer, and reading the file back must give the same pixels.
    texture.GetData(dir / "five.bmp", false);
    EXPECT_TRUE(tv::ReadPictureFile(dir / "five.bmp").SamePixels(picture));

    // Making the storage again deletes the old name.
    const unsigned first = texture.TextureId();
    texture.SetData(dir / "five.png", true, false);
    // SetData makes new storage under a new name and deletes the old name, so glIsTexture is false
    // for it.
    EXPECT_FALSE(glIsTexture(first));
    EXPECT_TRUE(glIsTexture(texture.TextureId()));
}

TEST_F(TexturesTest, TextureListKeepsCreationOrder) {
    // Textures left by the fixture or by earlier tests are counted first, so the indices are
    // checked relative to that count.
    const int before = BTextureList().Count();
    auto a = std::make_unique<t_BOpenGLTexture>(GL_TEXTURE_2D);
    auto b = std::make_unique<t_BOpenGLTexture>(GL_TEXTURE_2D);
    auto c = std::make_unique<t_BOpenGLTexture>(GL_TEXTURE_2D);
    EXPECT_EQ(a->TextureIndex(), before);
    EXPECT_EQ(c->TextureIndex(), before + 2);
    // Destroying the middle texture takes it out of the list, and the later texture moves down one
    // place.
    b.reset();
    EXPECT_EQ(c->TextureIndex(), before + 1);
    EXPECT_EQ(BTextureList().Count(), before + 2);
}

TEST_F(TexturesTest, RenderTargetResizeTakesTheNewSize) {
    t_BRenderToTextureBuffer target;
    ASSERT_TRUE(target.Initialize(true, 4, 32, 16, GL_UNSIGNED_BYTE));
    const unsigned first = target.TextureId();
    // Resize replaces the texture. The old name is deleted, and the new texture is 64 wide.
    ASSERT_TRUE(target.Resize(4, 64, 48, GL_UNSIGNED_BYTE));
    EXPECT_FALSE(glIsTexture(first));
    GLint width = 0;
    glGetTextureLevelParameteriv(target.TextureId(), 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 64);
    // Use sets the viewport to the current size, 64 x 48, not the starting 32 x 16.
    target.Use(false);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 64);
    EXPECT_EQ(viewport[3], 48);
    // Release binds the default framebuffer 0 again.
    target.Release();
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
}

TEST_F(TexturesTest, SaveToFilePicksTheFormatByName) {
    TempDir dir;
    UseTarget(16);
    // Cleared to white with alpha 0; a red square in the middle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(4, 4, 8, 8);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    // Here the picture is saved while the target is in use. PNG keeps alpha, so the corner stays
    // white with alpha 0.
    f_target->SaveToFile(dir / "x.png", true);
    const std::string png = ReadFileBytes(dir / "x.png");
    ASSERT_TRUE(tv::LooksLikePng({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()}));
    const tv::Bitmap32 withAlpha = tv::ReadPictureFile(dir / "x.png");
    EXPECT_EQ(withAlpha.At(0, 0), tv::MakeColor32(255, 255, 255, 0));
    EXPECT_EQ(withAlpha.At(8, 8), tv::MakeColor32(255, 0, 0, 255));

    // The upper-case .BMP still selects BMP, so the extension match ignores case. The BMP corner
    // comes back with alpha 255, so alpha is not kept in that format.
    f_target->SaveToFile(dir / "X.BMP", true);
    const std::string bmp = ReadFileBytes(dir / "X.BMP");
    ASSERT_TRUE(tv::LooksLikeBmp({reinterpret_cast<const std::uint8_t*>(bmp.data()), bmp.size()}));
    EXPECT_EQ(tv::ReadPictureFile(dir / "X.BMP").At(0, 0), tv::MakeColor32(255, 255, 255, 255));

    // From the texture, by name too.
    f_target->Release();
    f_target->SaveToFile(dir / "t.png", false);
    const std::string fromTexture = ReadFileBytes(dir / "t.png");
    EXPECT_TRUE(
        tv::LooksLikePng({reinterpret_cast<const std::uint8_t*>(fromTexture.data()), fromTexture.size()}));
    EXPECT_EQ(tv::ReadPictureFile(dir / "t.png").At(8, 8), tv::MakeColor32(255, 0, 0, 255));

    // An unknown extension throws PictureError, and no file is created.
    EXPECT_THROW(f_target->SaveToFile(dir / "x.unknown", false), tv::PictureError);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.unknown"));
}

}  // namespace
}  // namespace tv::test
