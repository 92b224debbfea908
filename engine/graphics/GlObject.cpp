#include "engine/graphics/GlObject.h"

namespace engine {
namespace {
unsigned g_generation = 0;
bool g_alive = false;
}  // namespace

unsigned GlContext::generation() { return g_generation; }
bool GlContext::alive() { return g_alive; }
void GlContext::Begin() {
    ++g_generation;
    g_alive = true;
}
void GlContext::End() { g_alive = false; }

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
