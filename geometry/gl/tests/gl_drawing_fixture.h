#pragma once
// A 64 x 64 offscreen target cleared to black under a pixel-aligned
// orthographic projection; the test is skipped when this machine offers no
// EGL context. Feedback mode records what a drawing call sends down the
// pipeline, one token per point or line segment.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>
#include <vector>

#include "testsupport/offscreen_gl_context.h"

namespace tv::test {

struct FeedbackPrimitive {
    GLfloat token = 0;            // GL_POINT_TOKEN, GL_LINE_TOKEN or GL_LINE_RESET_TOKEN
    std::vector<GLfloat> values;  // the vertices' values of the feedback type
};

class GlDrawingTest : public testing::Test {
protected:
    static constexpr int kSize = 64;

    void SetUp() override {
        f_gl = std::make_unique<OffscreenGlContext>(kSize, kSize);
        if (!f_gl->available()) {
            GTEST_SKIP() << "No offscreen OpenGL context (EGL): " << f_gl->reason();
        }
        f_gl->clear(0.0f, 0.0f, 0.0f);
        f_gl->useLowerLeftPixelOrtho();
    }

    // Runs draw in feedback mode with the given vertex type and returns the
    // primitives it produced.
    template <typename Draw>
    std::vector<FeedbackPrimitive> record(GLenum type, Draw draw) {
        const std::size_t perVertex = type == GL_2D ? 2 : (type == GL_3D ? 3 : 7);
        std::vector<GLfloat> buffer(1 << 16);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), type, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        const GLint used = glRenderMode(GL_RENDER);
        EXPECT_GE(used, 0) << "feedback buffer overflow";
        std::vector<FeedbackPrimitive> out;
        for (GLint i = 0; i < used;) {
            FeedbackPrimitive p;
            p.token = buffer[static_cast<std::size_t>(i++)];
            std::size_t vertices = 0;
            if (p.token == GL_POINT_TOKEN) {
                vertices = 1;
            } else if (p.token == GL_LINE_TOKEN || p.token == GL_LINE_RESET_TOKEN) {
                vertices = 2;
            } else {
                ADD_FAILURE() << "unexpected feedback token " << p.token;
                break;
            }
            for (std::size_t k = 0; k < vertices * perVertex; ++k) {
                p.values.push_back(buffer[static_cast<std::size_t>(i++)]);
            }
            out.push_back(std::move(p));
        }
        return out;
    }

    static std::size_t countLines(const std::vector<FeedbackPrimitive>& prims) {
        std::size_t n = 0;
        for (const auto& p : prims) {
            n += (p.token == GL_LINE_TOKEN || p.token == GL_LINE_RESET_TOKEN) ? 1U : 0U;
        }
        return n;
    }

    std::unique_ptr<OffscreenGlContext> f_gl;
};

}  // namespace tv::test
