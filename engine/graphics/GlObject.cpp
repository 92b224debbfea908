/*
 * Keeps the record of the current context and makes the GL calls that create and delete names.
 * Begin starts a new generation and End marks the context dead; GlObject checks both before it
 * calls a deleter here. The Gen functions return bare names, which the caller must wrap to have
 * them deleted.
 */
#include "engine/graphics/GlObject.h"

#include <type_traits>

#include "engine/graphics/GlApi.h"

namespace engine {

static_assert(std::is_same_v<GlName, GLuint>, "GlName stands for GLuint");

namespace gldelete {
void Buffer(GlName id) {
    glDeleteBuffers(1, &id);
}
void VertexArray(GlName id) {
    glDeleteVertexArrays(1, &id);
}
void Texture(GlName id) {
    glDeleteTextures(1, &id);
}
void Framebuffer(GlName id) {
    glDeleteFramebuffers(1, &id);
}
void Renderbuffer(GlName id) {
    glDeleteRenderbuffers(1, &id);
}
void Program(GlName id) {
    glDeleteProgram(id);
}
void Shader(GlName id) {
    glDeleteShader(id);
}
}  // namespace gldelete
namespace {
// The first Begin makes this 1, so an object stamped before any context existed does not match
// that context.
unsigned g_generation = 0;
bool g_alive = false;
}  // namespace

unsigned GlContext::generation() {
    return g_generation;
}
bool GlContext::alive() {
    return g_alive;
}
void GlContext::Begin() {
    ++g_generation;
    g_alive = true;
}
void GlContext::End() {
    // The generation stays as it is: objects reset after this forget their names without a GL
    // call.
    g_alive = false;
}

GLuint GenBuffer() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    return id;
}
GLuint GenVertexArray() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return id;
}
GLuint GenTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return id;
}
GLuint GenFramebuffer() {
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    return id;
}
GLuint GenRenderbuffer() {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    return id;
}

}  // namespace engine
