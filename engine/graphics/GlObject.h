#pragma once

#include <epoxy/gl.h>

#include <utility>

namespace engine {

// Which GL context is current. Objects remember the generation they were made in and only
// delete their name while that context lives, so tearing down a test context first is safe.
struct GlContext {
    static unsigned generation();
    static bool alive();
    static void Begin();  // a context became current
    static void End();    // it is being destroyed
};

// One GL name with its deleter: move-only, deleted with the object.
template <void (*Delete)(GLuint)>
class GlObject {
public:
    GlObject() = default;
    explicit GlObject(GLuint id) : id_(id), generation_(GlContext::generation()) {}
    GlObject(GlObject&& o) noexcept : id_(std::exchange(o.id_, 0)), generation_(o.generation_) {}
    GlObject& operator=(GlObject&& o) noexcept {
        if (this != &o) {
            Reset();
            id_ = std::exchange(o.id_, 0);
            generation_ = o.generation_;
        }
        return *this;
    }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;
    ~GlObject() { Reset(); }

    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    // Made in the context that is current now (names of a destroyed context mean nothing).
    bool valid() const { return id_ != 0 && GlContext::alive() && generation_ == GlContext::generation(); }
    void Reset() {
        if (id_ && GlContext::alive() && generation_ == GlContext::generation()) Delete(id_);
        id_ = 0;
    }

private:
    GLuint id_ = 0;
    unsigned generation_ = 0;
};

namespace gldelete {
inline void Buffer(GLuint id) { glDeleteBuffers(1, &id); }
inline void VertexArray(GLuint id) { glDeleteVertexArrays(1, &id); }
inline void Texture(GLuint id) { glDeleteTextures(1, &id); }
inline void Framebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }
inline void Renderbuffer(GLuint id) { glDeleteRenderbuffers(1, &id); }
inline void Program(GLuint id) { glDeleteProgram(id); }
inline void Shader(GLuint id) { glDeleteShader(id); }
}  // namespace gldelete

using GlBuffer = GlObject<gldelete::Buffer>;
using GlVertexArray = GlObject<gldelete::VertexArray>;
using GlTexture = GlObject<gldelete::Texture>;
using GlFramebuffer = GlObject<gldelete::Framebuffer>;
using GlRenderbuffer = GlObject<gldelete::Renderbuffer>;
using GlProgram = GlObject<gldelete::Program>;
using GlShader = GlObject<gldelete::Shader>;

GLuint GenBuffer();
GLuint GenVertexArray();
GLuint GenTexture();
GLuint GenFramebuffer();
GLuint GenRenderbuffer();

}  // namespace engine
