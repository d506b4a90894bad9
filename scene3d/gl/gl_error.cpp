#include "scene3d/gl/gl_error.h"

#include <epoxy/gl.h>

void ClearGLErrors() {
    // Bounded: a lost context may report GL_CONTEXT_LOST forever.
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

bool CheckGLError() {
    const GLenum code = glGetError();
    if (code != GL_NO_ERROR) {
        throw EOpenGLError("OpenGL error: " + std::to_string(code));
    }
    return false;
}
