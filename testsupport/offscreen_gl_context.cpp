#include "testsupport/offscreen_gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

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

    bool load() {
        genFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(eglGetProcAddress("glGenFramebuffers"));
        deleteFramebuffers =
            reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(eglGetProcAddress("glDeleteFramebuffers"));
        bindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(eglGetProcAddress("glBindFramebuffer"));
        genRenderbuffers = reinterpret_cast<PFNGLGENRENDERBUFFERSPROC>(eglGetProcAddress("glGenRenderbuffers"));
        deleteRenderbuffers =
            reinterpret_cast<PFNGLDELETERENDERBUFFERSPROC>(eglGetProcAddress("glDeleteRenderbuffers"));
        bindRenderbuffer = reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(eglGetProcAddress("glBindRenderbuffer"));
        renderbufferStorage =
            reinterpret_cast<PFNGLRENDERBUFFERSTORAGEPROC>(eglGetProcAddress("glRenderbufferStorage"));
        framebufferRenderbuffer =
            reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFERPROC>(eglGetProcAddress("glFramebufferRenderbuffer"));
        checkFramebufferStatus =
            reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(eglGetProcAddress("glCheckFramebufferStatus"));
        return genFramebuffers && deleteFramebuffers && bindFramebuffer && genRenderbuffers && deleteRenderbuffers &&
               bindRenderbuffer && renderbufferStorage && framebufferRenderbuffer && checkFramebufferStatus;
    }
};

bool hasExtension(const char* list, const char* name) {
    if (list == nullptr) {
        return false;
    }
    const std::size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + 1, name)) {
        const bool startOk = p == list || p[-1] == ' ';
        const bool endOk = p[n] == '\0' || p[n] == ' ';
        if (startOk && endOk) {
            return true;
        }
    }
    return false;
}

// Surfaceless Mesa display when offered (no display server or device node
// needed), else the default display.
EGLDisplay openDisplay() {
    const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(clientExts, "EGL_MESA_platform_surfaceless") &&
        hasExtension(clientExts, "EGL_EXT_platform_base")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay != nullptr) {
            EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (d != EGL_NO_DISPLAY) {
                return d;
            }
        }
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

struct OffscreenGlContext::EglState {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    bool initialised = false;
    FboFunctions fbo;
};

OffscreenGlContext::OffscreenGlContext(int width, int height, GlProfile profile)
    : f_egl(std::make_unique<EglState>()), f_width(width), f_height(height) {
    EglState& e = *f_egl;
    e.display = openDisplay();
    if (e.display == EGL_NO_DISPLAY) {
        f_reason = "no EGL display";
        return;
    }
    EGLint major = 0;
    EGLint minor = 0;
    if (eglInitialize(e.display, &major, &minor) != EGL_TRUE) {
        f_reason = "eglInitialize failed";
        e.display = EGL_NO_DISPLAY;
        return;
    }
    e.initialised = true;
    if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) {
        f_reason = "EGL offers no desktop OpenGL";
        return;
    }
    const char* displayExts = eglQueryString(e.display, EGL_EXTENSIONS);
    const bool surfaceless = hasExtension(displayExts, "EGL_KHR_surfaceless_context");

    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                    surfaceless ? 0 : EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (eglChooseConfig(e.display, configAttribs, &config, 1, &count) != EGL_TRUE || count < 1) {
        f_reason = "no EGL configuration for desktop OpenGL";
        return;
    }
    const EGLint compatAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                    2,
                                    EGL_CONTEXT_MINOR_VERSION,
                                    1,
                                    EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                    EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                    EGL_NONE};
    const EGLint coreAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                  4,
                                  EGL_CONTEXT_MINOR_VERSION,
                                  5,
                                  EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                  EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                  EGL_NONE};
    e.context = eglCreateContext(e.display, config, EGL_NO_CONTEXT,
                                 profile == GlProfile::Compatibility ? compatAttribs : coreAttribs);
    if (e.context == EGL_NO_CONTEXT) {
        f_reason = "no EGL context of the requested OpenGL profile";
        return;
    }
    if (!surfaceless) {
        const EGLint pbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        e.surface = eglCreatePbufferSurface(e.display, config, pbufferAttribs);
        if (e.surface == EGL_NO_SURFACE) {
            f_reason = "no EGL pbuffer surface";
            return;
        }
    }
    if (eglMakeCurrent(e.display, e.surface, e.surface, e.context) != EGL_TRUE) {
        f_reason = "eglMakeCurrent failed";
        return;
    }
    if (!e.fbo.load()) {
        f_reason = "no framebuffer objects in this OpenGL";
        return;
    }
    e.fbo.genFramebuffers(1, &f_fbo);
    e.fbo.bindFramebuffer(GL_FRAMEBUFFER, f_fbo);
    e.fbo.genRenderbuffers(1, &f_colour);
    e.fbo.bindRenderbuffer(GL_RENDERBUFFER, f_colour);
    e.fbo.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    e.fbo.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, f_colour);
    if (e.fbo.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        f_reason = "incomplete framebuffer";
        return;
    }
    glViewport(0, 0, width, height);
    f_available = true;
}

OffscreenGlContext::~OffscreenGlContext() {
    EglState& e = *f_egl;
    if (e.context != EGL_NO_CONTEXT && eglGetCurrentContext() == e.context) {
        if (f_colour != 0) {
            e.fbo.deleteRenderbuffers(1, &f_colour);
        }
        if (f_fbo != 0) {
            e.fbo.deleteFramebuffers(1, &f_fbo);
        }
        eglMakeCurrent(e.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    if (e.surface != EGL_NO_SURFACE) {
        eglDestroySurface(e.display, e.surface);
    }
    if (e.context != EGL_NO_CONTEXT) {
        eglDestroyContext(e.display, e.context);
    }
    if (e.initialised) {
        eglTerminate(e.display);
    }
}

void OffscreenGlContext::clear(float r, float g, float b, float a) const {
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void OffscreenGlContext::useLowerLeftPixelOrtho() const {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, f_width, 0.0, f_height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

std::vector<std::uint8_t> OffscreenGlContext::readPixels() const {
    glFinish();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(f_width) * static_cast<std::size_t>(f_height) * 4U);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, f_width, f_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::array<std::uint8_t, 4> OffscreenGlContext::pixel(const std::vector<std::uint8_t>& pixels, int x, int y) const {
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(f_width) + static_cast<std::size_t>(x)) * 4U;
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

}  // namespace tv::test
