#pragma once
// An offscreen OpenGL context for rendering tests: the platform's headless EGL
// context with an RGBA framebuffer object of the requested size, read back
// with glReadPixels. Needs no display server.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/egl_context.h"

namespace tv::test {

using GlProfile = tv::GlProfile;

class OffscreenGlContext {
public:
    // Creates and makes current a context with a width x height colour
    // target. When no EGL display or context can be had, available() is
    // false and reason() says why; nothing else may then be called.
    OffscreenGlContext(int width, int height, GlProfile profile = GlProfile::Legacy);
    ~OffscreenGlContext();
    OffscreenGlContext(const OffscreenGlContext&) = delete;
    OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

    bool available() const { return f_available; }
    const std::string& reason() const { return f_reason; }
    int width() const { return f_width; }
    int height() const { return f_height; }

    // Clears the target to the given colour.
    void clear(float r, float g, float b, float a = 1.0f) const;
    // Sets an orthographic projection with (0, 0) at the lower left pixel
    // corner and (width, height) at the upper right one, pixel centres at
    // half units; the model-view matrix is reset.
    void useLowerLeftPixelOrtho() const;
    // Finishes drawing and reads the target back, rows from the bottom up,
    // four bytes (RGBA) per pixel.
    std::vector<std::uint8_t> readPixels() const;
    // The RGBA of pixel (x, y) of a readPixels() result, y counted upwards.
    std::array<std::uint8_t, 4> pixel(const std::vector<std::uint8_t>& pixels, int x, int y) const;

private:
    struct EglState;
    std::unique_ptr<EglState> f_egl;
    bool f_available = false;
    std::string f_reason;
    int f_width = 0;
    int f_height = 0;
    unsigned f_fbo = 0;
    unsigned f_colour = 0;
};

}  // namespace tv::test
