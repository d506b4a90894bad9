/*
 * Wraps a Qt OpenGL context bound to one surface. The constructor asks for an RGBA8, 24-bit depth,
 * double-buffered format, creates the context and makes it current. f_isCurrent remembers whether
 * makeCurrent succeeded, so MakeCurrent, DoneCurrent and SwapBuffers skip repeated Qt calls. When
 * creation fails the context is dropped, IsValid stays false and every call returns without
 * reaching OpenGL.
 */
#include "scene3d/gl/qt_gl_context.h"

#include <QOpenGLContext>
#include <QSurface>
#include <QSurfaceFormat>

QtGlContext::QtGlContext(QSurface* p_surface, int p_majorVersion, int p_minorVersion)
    : f_surface(p_surface),
      f_context(std::make_unique<QOpenGLContext>()),
      f_majorVersion(p_majorVersion),
      f_minorVersion(p_minorVersion) {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(8);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(0);
    // A major version of 0, the default, keeps Qt's own default version and profile.
    if (p_majorVersion > 0) {
        format.setVersion(p_majorVersion, p_minorVersion);
        format.setProfile(QSurfaceFormat::CoreProfile);
        format.setOption(QSurfaceFormat::DeprecatedFunctions, false);
    }
    f_context->setFormat(format);
    if (!f_context->create()) {
        f_context.reset();
        return;
    }
    MakeCurrent();
}

QtGlContext::~QtGlContext() {
    DoneCurrent();
}

bool QtGlContext::IsValid() const {
    return f_context != nullptr && f_context->isValid();
}

bool QtGlContext::MakeCurrent() {
    if (!IsValid() || f_surface == nullptr) {
        return false;
    }
    // A context already made current is not made current again until DoneCurrent clears the flag.
    if (!f_isCurrent) {
        f_isCurrent = f_context->makeCurrent(f_surface);
    }
    return f_isCurrent;
}

void QtGlContext::DoneCurrent() {
    if (f_isCurrent && IsValid()) {
        f_context->doneCurrent();
    }
    f_isCurrent = false;
}

void QtGlContext::SwapBuffers() {
    if (!MakeCurrent()) {
        return;
    }
    f_context->swapBuffers(f_surface);
}
