#pragma once
// A rendering context that OpenGL code draws through: made current on the
// calling thread before any OpenGL call, done with afterwards. Implemented by
// the headless EGL context (tests, off-screen work) and by a window's context.

namespace tv {

class GlContext {
public:
    virtual ~GlContext() = default;
    GlContext() = default;
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // True when the context exists and could be made current.
    virtual bool MakeCurrent() = 0;
    virtual void DoneCurrent() = 0;
    // Shows what was drawn (a window context); nothing for an off-screen one.
    virtual void SwapBuffers() = 0;
    virtual bool IsCurrent() const = 0;
    // Always desktop OpenGL here.
    virtual bool IsOpenGLES() const { return false; }
    // The version asked for at creation (0 when none was asked).
    virtual int OpenGLMajorVersion() const = 0;
    virtual int OpenGLMinorVersion() const = 0;
};

}  // namespace tv
