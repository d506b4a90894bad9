/*
 * Builds a headless desktop OpenGL context through EGL and makes it current. openDisplay picks the
 * display, and the constructor then initialises it, binds the OpenGL API, chooses a configuration
 * and creates a context of the requested profile. It adds a 1 x 1 pbuffer only when surfaceless
 * contexts are not offered. EglState holds the EGL handles. A failing step sets f_reason and
 * returns with f_available false, leaving whatever was already made for the destructor to release.
 */
#include "platform/gl/egl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace tv {

namespace {

// Extension lists are space-separated names, and one name can be the prefix of another. So a
// strstr hit counts only when it starts the list or follows a space, and ends the list or precedes
// a space. Looking for "EGL_KHR_a" in "EGL_KHR_ab EGL_KHR_a", the hit at 0 is followed by 'b' and
// rejected. The search resumes from p + 1 and accepts the hit at 11.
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

// Surfaceless Mesa display when offered, else the default display.
EGLDisplay openDisplay() {
    // Queried on EGL_NO_DISPLAY, this gives the client extensions. eglGetPlatformDisplayEXT
    // belongs to EGL_EXT_platform_base, so both extensions are required.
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
    // Reached when the Mesa platform is not offered, its entry point is missing, or it yields no
    // display.
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

struct ProfileAttributes {
    EGLint major;
    EGLint minor;
    EGLint mask;
};

// Core45, and any value not listed, falls through to OpenGL 4.5 core. The same versions are
// reported later by OpenGLMajorVersion and OpenGLMinorVersion.
ProfileAttributes attributesOf(GlProfile profile) {
    switch (profile) {
        case GlProfile::Legacy:
            return {2, 1, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT};
        case GlProfile::Compatibility45:
            return {4, 5, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT};
        case GlProfile::Core45:
            break;
    }
    return {4, 5, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT};
}

}  // namespace

// initialised records whether eglInitialize succeeded, since only then may the destructor call
// eglTerminate. display can be set without it.
struct EglContext::EglState {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    bool initialised = false;
};

EglContext::EglContext(GlProfile profile) : f_egl(std::make_unique<EglState>()), f_profile(profile) {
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
    // The bound API is per thread, and EGL's default is OpenGL ES, so desktop OpenGL must be bound
    // before the configuration and context are made.
    if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) {
        f_reason = "EGL offers no desktop OpenGL";
        return;
    }
    const bool surfaceless =
        hasExtension(eglQueryString(e.display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    // With surfaceless contexts, surface type 0 asks for no surface support. Otherwise the
    // configuration must allow the pbuffer made below.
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
    // Only the first matching configuration is taken.
    if (eglChooseConfig(e.display, configAttribs, &config, 1, &count) != EGL_TRUE || count < 1) {
        f_reason = "no EGL configuration for desktop OpenGL";
        return;
    }
    const ProfileAttributes wanted = attributesOf(profile);
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     wanted.major,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     wanted.minor,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     wanted.mask,
                                     EGL_NONE};
    e.context = eglCreateContext(e.display, config, EGL_NO_CONTEXT, contextAttribs);
    if (e.context == EGL_NO_CONTEXT) {
        f_reason = "no EGL context of the requested OpenGL profile";
        return;
    }
    // When surfaceless, surface stays EGL_NO_SURFACE and is passed as both the draw and the read
    // surface.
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
    f_available = true;
}

// Every handle is checked on its own, so an object whose construction stopped part way releases
// just what it made. The context is unbound only when it is current on the calling thread.
EglContext::~EglContext() {
    EglState& e = *f_egl;
    if (e.context != EGL_NO_CONTEXT && eglGetCurrentContext() == e.context) {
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

// False when construction failed. When this context is already current, no EGL call is made.
bool EglContext::MakeCurrent() {
    if (!f_available) {
        return false;
    }
    if (IsCurrent()) {
        return true;
    }
    return eglMakeCurrent(f_egl->display, f_egl->surface, f_egl->surface, f_egl->context) == EGL_TRUE;
}

// Another context current on this thread is left untouched.
void EglContext::DoneCurrent() {
    if (f_available && IsCurrent()) {
        eglMakeCurrent(f_egl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
}

bool EglContext::IsCurrent() const {
    return f_egl->context != EGL_NO_CONTEXT && eglGetCurrentContext() == f_egl->context;
}

// Gives the version requested for the profile, not one read back from the driver.
int EglContext::OpenGLMajorVersion() const {
    return attributesOf(f_profile).major;
}

int EglContext::OpenGLMinorVersion() const {
    return attributesOf(f_profile).minor;
}

// Static, so it needs no instance; the caller casts the result to the entry point's function type.
void* EglContext::ProcAddress(const char* name) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

}  // namespace tv
