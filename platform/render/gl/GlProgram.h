// GlProgram: a vertex and a fragment shader linked into one program, with its uniforms
// looked up by name.
#pragma once

#include <string>

namespace gw::gl {

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    /// Compiles and links; false with `error` naming `what` and the driver's log.
    bool Build(const char* what, const std::string& vertex, const std::string& fragment, std::string& error);
    unsigned id() const { return id_; }
    /// The uniform's location; -1 when the program has none of that name (setting it does nothing).
    int Uniform(const char* name) const;

private:
    unsigned id_ = 0;
};

}  // namespace gw::gl
