#pragma once
// Every OpenGL test of the renderer runs on a headless OpenGL 4.5 core
// context (EGL, Mesa llvmpipe without a GPU). A machine that cannot give one
// fails the test: the drawing code would otherwise go unchecked.
// Pixel comparisons save the picture as a PNG in the working folder when
// they fail, named after the test.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/egl_context.h"
#include "scene3d/gl/gl_buffers.h"
#include "scene3d/gl/render_target.h"

namespace tv::test {

struct PixelPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the bottom up

    std::array<int, 4> at(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
            4U;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

// Reads the current read framebuffer (rows bottom up).
PixelPicture ReadFramebuffer(int width, int height);
// Saves the picture beside the test output as <test name>-<label>.png.
void SaveFailurePicture(const PixelPicture& picture, const std::string& label);
// Compares one pixel channel by channel within the tolerance; on failure
// saves the picture.
testing::AssertionResult PixelNear(const PixelPicture& picture, int x, int y, std::array<int, 4> expected,
                                   int tolerance);

class CoreGlTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A size x size render target, bound and cleared to (1, 1, 1, 0), with a
    // vertex array bound (the core profile draws nothing without one).
    void UseTarget(int size = 64);
    PixelPicture ReadTarget() const;

    std::unique_ptr<tv::EglContext> f_context;
    std::unique_ptr<t_BRenderToTextureBuffer> f_target;
    std::unique_ptr<t_BOpenGLVertexArrayObject> f_vao;
};

}  // namespace tv::test
