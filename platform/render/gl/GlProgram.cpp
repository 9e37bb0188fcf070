/*
 * Turns shader source text into a linked OpenGL program: Build compiles both stages through
 * Compile, links them and keeps just the program's id, which the destructor deletes. The OpenGL
 * context must be current for all of this, the destruction of a built program included.
 */
#include "platform/render/gl/GlProgram.h"

#include <epoxy/gl.h>

namespace gw::gl {
namespace {

// Gives 0 on failure with the shader object already deleted, so a caller cleans up only the
// shaders it got back.
unsigned Compile(GLenum kind, const std::string& source, const char* what, std::string& error) {
    const unsigned shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        // A longer log is cut to 2047 characters and its closing zero.
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("the ") + what + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                " shader does not compile: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* what, const std::string& vertex, const std::string& fragment, std::string& error) {
    const unsigned vs = Compile(GL_VERTEX_SHADER, vertex, what, error);
    // Skipped when the vertex shader failed, so that error keeps the first message.
    const unsigned fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, what, error) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Still attached, the shaders are only marked here; OpenGL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        error = std::string("the ") + what + " shaders do not link: " + log;
        // id_ stays set after a failed link, and the destructor deletes that program.
        return false;
    }
    return true;
}

int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

}  // namespace gw::gl
