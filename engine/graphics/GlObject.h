#pragma once

#include <utility>

namespace engine {

// A GL object's name, as GLuint is: headers speak of names without pulling in the GL API, which
// only the graphics sources and the backends include.
using GlName = unsigned int;

// Which GL context is current. Objects remember the generation they were made in and only
// delete their name while that context lives, so tearing down a test context first is safe.
struct GlContext {
    static unsigned generation();
    static bool alive();
    static void Begin();  // a context became current
    static void End();    // it is being destroyed
};

// One GL name with its deleter: move-only, deleted with the object.
template <void (*Delete)(GlName)>
class GlObject {
  public:
    GlObject() = default;
    explicit GlObject(GlName id) : id_(id), generation_(GlContext::generation()) {}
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

    GlName id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    // Made in the context that is current now (names of a destroyed context mean nothing).
    bool valid() const {
        return id_ != 0 && GlContext::alive() && generation_ == GlContext::generation();
    }
    void Reset() {
        if (id_ && GlContext::alive() && generation_ == GlContext::generation()) Delete(id_);
        id_ = 0;
    }

  private:
    GlName id_ = 0;
    unsigned generation_ = 0;
};

namespace gldelete {
void Buffer(GlName id);
void VertexArray(GlName id);
void Texture(GlName id);
void Framebuffer(GlName id);
void Renderbuffer(GlName id);
void Program(GlName id);
void Shader(GlName id);
}  // namespace gldelete

using GlBuffer = GlObject<gldelete::Buffer>;
using GlVertexArray = GlObject<gldelete::VertexArray>;
using GlTexture = GlObject<gldelete::Texture>;
using GlFramebuffer = GlObject<gldelete::Framebuffer>;
using GlRenderbuffer = GlObject<gldelete::Renderbuffer>;
using GlProgram = GlObject<gldelete::Program>;
using GlShader = GlObject<gldelete::Shader>;

GlName GenBuffer();
GlName GenVertexArray();
GlName GenTexture();
GlName GenFramebuffer();
GlName GenRenderbuffer();

}  // namespace engine
