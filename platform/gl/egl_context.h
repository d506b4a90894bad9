#pragma once
// A headless OpenGL context through EGL: Mesa's surfaceless platform when it
// is offered (no display server, no device node; llvmpipe renders without a
// GPU), otherwise the default display with a 1 x 1 pbuffer. Drawing goes into
// framebuffer objects the caller creates.

#include <memory>
#include <string>

#include "platform/gl/gl_context.h"

namespace tv {

enum class GlProfile {
    Legacy,           // OpenGL 2.1 with the fixed pipeline
    Compatibility45,  // OpenGL 4.5 with the fixed pipeline (selection, display lists, glMaterial)
    Core45,           // OpenGL 4.5 core
};

class EglContext final : public GlContext {
public:
    // Creates the context and makes it current. When no display or context
    // of the profile can be had, Available() is false and Reason() says why.
    explicit EglContext(GlProfile profile);
    ~EglContext() override;

    bool Available() const { return f_available; }
    const std::string& Reason() const { return f_reason; }
    GlProfile Profile() const { return f_profile; }

    bool MakeCurrent() override;
    void DoneCurrent() override;
    void SwapBuffers() override {}
    bool IsCurrent() const override;
    int OpenGLMajorVersion() const override;
    int OpenGLMinorVersion() const override;

    // The OpenGL entry point of that name (eglGetProcAddress), null when absent.
    static void* ProcAddress(const char* name);

private:
    struct EglState;
    std::unique_ptr<EglState> f_egl;
    GlProfile f_profile;
    bool f_available = false;
    std::string f_reason;
};

}  // namespace tv
