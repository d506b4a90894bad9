/*
 * Shared helpers for the OpenGL tests. The fixture opens a headless OpenGL 4.5 core context,
 * creates an offscreen render target with a bound vertex array on request, and releases them in
 * reverse order. ReadFramebuffer turns the bound framebuffer into a PixelPicture, and PixelNear
 * compares one of its pixels, calling SaveFailurePicture on a mismatch. Pictures keep OpenGL's
 * bottom-up rows until they are written out as PNG.
 */
#include "scene3d/gl/tests/core_gl_fixture.h"

#include <epoxy/gl.h>

#include "platform/png_codec.h"
#include "scene3d/gl/gl_error.h"

namespace tv::test {

PixelPicture ReadFramebuffer(int width, int height) {
    PixelPicture picture{width, height, {}};
    picture.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4U);
    // glFinish waits for all drawing to end. A pack alignment of 1 keeps rows tightly packed,
    // matching a vector of exactly width * height * 4 bytes for any width.
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
    return picture;
}

void SaveFailurePicture(const PixelPicture& picture, const std::string& label) {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "picture";
    // Test names can hold '/', which the file name would treat as a folder.
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    tv::Bitmap32 bitmap(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const auto p = picture.at(x, y);
            // Rows are flipped with y becoming height - 1 - y, because the picture runs bottom up.
            bitmap.Pixel(x, picture.height - 1 - y) =
                tv::MakeColor32(static_cast<std::uint8_t>(p[0]), static_cast<std::uint8_t>(p[1]),
                                static_cast<std::uint8_t>(p[2]), static_cast<std::uint8_t>(p[3]));
        }
    }
    try {
        tv::WritePngFile(name + "-" + label + ".png", bitmap);
    } catch (const std::exception&) {
        // The comparison has failed already; a picture that cannot be saved adds nothing.
    }
}

testing::AssertionResult PixelNear(const PixelPicture& picture, int x, int y, std::array<int, 4> expected,
                                   int tolerance) {
    const auto actual = picture.at(x, y);
    for (int c = 0; c < 4; ++c) {
        if (std::abs(actual[static_cast<std::size_t>(c)] - expected[static_cast<std::size_t>(c)]) >
            tolerance) {
            // Only the first channel off by more than the tolerance triggers the save and the
            // report.
            SaveFailurePicture(picture, std::to_string(x) + "_" + std::to_string(y));
            return testing::AssertionFailure()
                   << "pixel (" << x << ", " << y << ") is (" << actual[0] << ", " << actual[1] << ", "
                   << actual[2] << ", " << actual[3] << "), expected (" << expected[0] << ", " << expected[1]
                   << ", " << expected[2] << ", " << expected[3] << ") +- " << tolerance;
        }
    }
    return testing::AssertionSuccess();
}

void CoreGlTest::SetUp() {
    f_context = std::make_unique<tv::EglContext>(tv::GlProfile::Core45);
    ASSERT_TRUE(f_context->Available()) << "No headless OpenGL 4.5 core context: " << f_context->Reason();
    // Drops any error left pending, so the first CheckGLError in a test reports only that test's
    // own errors.
    ClearGLErrors();
}

void CoreGlTest::TearDown() {
    // The vertex array and the target go before the context that owns them.
    f_vao.reset();
    f_target.reset();
    f_context.reset();
}

void CoreGlTest::UseTarget(int size) {
    f_target = std::make_unique<t_BRenderToTextureBuffer>();
    ASSERT_TRUE(f_target->Initialize(true, 4, size, size, GL_UNSIGNED_BYTE));
    f_target->Use(true);
    f_vao = std::make_unique<t_BOpenGLVertexArrayObject>();
    f_vao->Bind();
}

PixelPicture CoreGlTest::ReadTarget() const {
    return ReadFramebuffer(f_target->Width(), f_target->Height());
}

}  // namespace tv::test
