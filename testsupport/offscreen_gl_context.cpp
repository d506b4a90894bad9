/*
 * Sets up a headless EGL context with a framebuffer object holding one RGBA8 renderbuffer, so
 * draws land in memory that readPixels copies back. The EGL state sits behind a pointer to a
 * struct defined only here. The constructor stops at the first failure and leaves available()
 * false with a reason. The destructor deletes only the GL names it created, and only while the
 * context is current.
 */
#include "testsupport/offscreen_gl_context.h"

#include "platform/gl/egl_context.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace tv::test {

namespace {

// Framebuffer-object entry points, fetched at run time (OpenGL 3.0).
struct FboFunctions {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;

    // Looks up all nine entry points by name and succeeds only when every one resolved; if any is
    // missing, whatever did resolve stays stored but the load is reported as failed.
    bool load() {
        genFramebuffers =
            reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(tv::EglContext::ProcAddress("glGenFramebuffers"));
        deleteFramebuffers = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(
            tv::EglContext::ProcAddress("glDeleteFramebuffers"));
        bindFramebuffer =
            reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(tv::EglContext::ProcAddress("glBindFramebuffer"));
        genRenderbuffers =
            reinterpret_cast<PFNGLGENRENDERBUFFERSPROC>(tv::EglContext::ProcAddress("glGenRenderbuffers"));
        deleteRenderbuffers = reinterpret_cast<PFNGLDELETERENDERBUFFERSPROC>(
            tv::EglContext::ProcAddress("glDeleteRenderbuffers"));
        bindRenderbuffer =
            reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(tv::EglContext::ProcAddress("glBindRenderbuffer"));
        renderbufferStorage = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEPROC>(
            tv::EglContext::ProcAddress("glRenderbufferStorage"));
        framebufferRenderbuffer = reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFERPROC>(
            tv::EglContext::ProcAddress("glFramebufferRenderbuffer"));
        checkFramebufferStatus = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(
            tv::EglContext::ProcAddress("glCheckFramebufferStatus"));
        return genFramebuffers && deleteFramebuffers && bindFramebuffer && genRenderbuffers &&
               deleteRenderbuffers && bindRenderbuffer && renderbufferStorage && framebufferRenderbuffer &&
               checkFramebufferStatus;
    }
};

}  // namespace

struct OffscreenGlContext::EglState {
    explicit EglState(GlProfile profile) : context(profile) {}
    tv::EglContext context;
    FboFunctions fbo;
};

OffscreenGlContext::OffscreenGlContext(int width, int height, GlProfile profile)
    : f_egl(std::make_unique<EglState>(profile)), f_width(width), f_height(height) {
    EglState& e = *f_egl;
    // With no context no GL call may be made, so this returns with f_fbo and f_colour still zero,
    // which the destructor takes as nothing to delete.
    if (!e.context.Available()) {
        f_reason = e.context.Reason();
        return;
    }
    if (!e.fbo.load()) {
        f_reason = "no framebuffer objects in this OpenGL";
        return;
    }
    // The framebuffer is bound before the renderbuffer is attached and is never unbound, so every
    // later draw, clear and glReadPixels goes to it.
    e.fbo.genFramebuffers(1, &f_fbo);
    e.fbo.bindFramebuffer(GL_FRAMEBUFFER, f_fbo);
    e.fbo.genRenderbuffers(1, &f_colour);
    e.fbo.bindRenderbuffer(GL_RENDERBUFFER, f_colour);
    // Storage is width x height in RGBA8, four bytes per pixel, the same layout that readPixels
    // and pixel() assume.
    e.fbo.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    e.fbo.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, f_colour);
    // On an incomplete framebuffer the created names stay in f_fbo and f_colour, so the destructor
    // still deletes them.
    if (e.fbo.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        f_reason = "incomplete framebuffer";
        return;
    }
    glViewport(0, 0, width, height);
    f_available = true;
}

OffscreenGlContext::~OffscreenGlContext() {
    EglState& e = *f_egl;
    // GL deletes act on the current context, so they are skipped when this context is not current.
    if (e.context.IsCurrent()) {
        if (f_colour != 0) {
            e.fbo.deleteRenderbuffers(1, &f_colour);
        }
        if (f_fbo != 0) {
            e.fbo.deleteFramebuffers(1, &f_fbo);
        }
    }
}

void OffscreenGlContext::clear(float r, float g, float b, float a) const {
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void OffscreenGlContext::useLowerLeftPixelOrtho() const {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Maps x from 0 to width and y from 0 to height one unit per pixel; for example the point
    // (0.5, 0.5) falls on the centre of the lower-left pixel.
    glOrtho(0.0, f_width, 0.0, f_height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

std::vector<std::uint8_t> OffscreenGlContext::readPixels() const {
    // Waits for all queued drawing, so the read sees every earlier draw.
    glFinish();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(f_width) * static_cast<std::size_t>(f_height) *
                                     4U);
    // Rows are read tightly packed. With four bytes per pixel, rows are already a multiple of four
    // bytes, so this only overrides an alignment set elsewhere.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, f_width, f_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::array<std::uint8_t, 4> OffscreenGlContext::pixel(const std::vector<std::uint8_t>& pixels, int x,
                                                      int y) const {
    // The index is (y * width + x) * 4, with rows bottom up as read. For width 8, pixel (2, 1)
    // starts at byte (8 + 2) * 4 = 40. Nothing checks bounds: x and y must lie inside the target,
    // and pixels must come from this context's readPixels.
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(f_width) + static_cast<std::size_t>(x)) * 4U;
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

}  // namespace tv::test
