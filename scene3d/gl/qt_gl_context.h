#pragma once
// A window's OpenGL context through Qt (QtGlContext). It implements the
// platform's context interface (platform/gl/gl_context.h), the one the
// renderer draws through, as the platform's headless EGL context does.

#include <memory>

#include "platform/gl/gl_context.h"

class QOpenGLContext;
class QSurface;

using t_BOpenGLContext = tv::GlContext;

// A window's context through Qt: double-buffered, 24 depth bits, no stencil;
// with a version, a forward-compatible core context of that version.
class QtGlContext final : public tv::GlContext {
public:
    // Creates the context for the surface (a QWindow or QOffscreenSurface)
    // and makes it current. When Qt gives no OpenGL context, IsValid() is
    // false and the calls reach no OpenGL.
    explicit QtGlContext(QSurface* p_surface, int p_majorVersion = 0, int p_minorVersion = 0);
    ~QtGlContext() override;

    bool IsValid() const;
    bool MakeCurrent() override;
    void DoneCurrent() override;
    void SwapBuffers() override;
    bool IsCurrent() const override { return f_isCurrent; }
    int OpenGLMajorVersion() const override { return f_majorVersion; }
    int OpenGLMinorVersion() const override { return f_minorVersion; }

private:
    QSurface* f_surface;
    std::unique_ptr<QOpenGLContext> f_context;
    int f_majorVersion;
    int f_minorVersion;
    bool f_isCurrent = false;
};
