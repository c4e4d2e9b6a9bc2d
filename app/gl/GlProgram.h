#pragma once

#include <string>

#include "app/gl/Gl.h"

namespace Tarnvale::App {

/// A linked vertex + fragment shader program. Throws std::runtime_error with the GL log when a
/// stage does not compile or the program does not link.
class GlProgram {
public:
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { glUseProgram(_program); }
    /// The location of a uniform (-1 when the shader has none of that name).
    GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }
    GLuint Id() const { return _program; }

private:
    GLuint _program = 0;
};

} // namespace Tarnvale::App
