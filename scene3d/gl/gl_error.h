#pragma once
// OpenGL error reporting: pending errors are drained, or turned into an
// exception "OpenGL error: <code>".

#include <string>

#include "foundation/errors.h"

// An error reported by OpenGL, or a program whose stage failed to build.
class EOpenGLError : public tv::Error {
public:
    using tv::Error::Error;
};

// Calls glGetError until it reports no error.
void ClearGLErrors();
// Reads one pending error; raises EOpenGLError "OpenGL error: <code>" when
// there is one, otherwise returns false.
bool CheckGLError();
