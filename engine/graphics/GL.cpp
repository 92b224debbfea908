/*
 * Immediate-mode drawing on top of buffered OpenGL. Begin opens a batch, the attribute calls
 * change a current vertex, Vertex3 appends a copy of it, and End uploads the batch and draws it
 * with the current Shader. All of this goes through one shared ImmState without locking, which
 * also holds the matrices and their stack. The matrices are read only in End, so a change between
 * Begin and End affects the whole batch.
 */
#include "engine/graphics/GL.h"

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/graphics/GlApi.h"
#include "engine/graphics/GlObject.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Shader.h"

namespace engine {
namespace {

// Uploaded to the vertex buffer as it lies: 14 floats, 56 bytes per vertex. EnsureBuffers
// describes this layout to GL, so a changed field needs its attrib call changed too.
struct ImmVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float uv2[2];
    float color[4];
};

struct ImmState {
    Matrix4x4 modelview{1.0f};
    Matrix4x4 projection{1.0f};
    // Each entry pairs modelview with projection, so one pop restores both.
    std::vector<std::pair<Matrix4x4, Matrix4x4>> stack;
    bool begun = false;
    int mode = GL::TRIANGLES;
    // Carries over from one batch to the next: a colour set once stays until it is changed or
    // Reset runs.
    ImmVertex current{{0, 0, 0}, {0, 0, -1}, {0, 0}, {0, 0}, {1, 1, 1, 1}};
    std::vector<ImmVertex> vertices;
    // Holds quads expanded to triangles; kept between draws so its capacity is reused.
    std::vector<ImmVertex> scratch;
    GlVertexArray vao;
    GlBuffer vbo;
};

ImmState& S() {
    static ImmState s;
    return s;
}

void EnsureBuffers() {
    ImmState& s = S();
    // The vertex array doubles as the "already created" flag, and creation waits for the first
    // real draw.
    if (s.vao.valid()) return;
    s.vao = GlVertexArray(GenVertexArray());
    s.vbo = GlBuffer(GenBuffer());
    glBindVertexArray(s.vao.id());
    // glVertexAttribPointer records the buffer bound at the time of the call, so the buffer must
    // be bound before the attributes are set up.
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo.id());
    auto attrib = [](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(ImmVertex),
                              reinterpret_cast<const void*>(offset));
    };
    attrib(0, 3, offsetof(ImmVertex, position));
    attrib(1, 3, offsetof(ImmVertex, normal));
    attrib(2, 2, offsetof(ImmVertex, uv));
    attrib(3, 2, offsetof(ImmVertex, uv2));
    attrib(4, 4, offsetof(ImmVertex, color));
    glBindVertexArray(0);
}

}  // namespace

void GL::PushMatrix() {
    S().stack.emplace_back(S().modelview, S().projection);
}

void GL::PopMatrix() {
    ImmState& s = S();
    if (s.stack.empty()) {
        Log::Error("GL.PopMatrix: the matrix stack is empty");
        return;
    }
    s.modelview = s.stack.back().first;
    s.projection = s.stack.back().second;
    s.stack.pop_back();
}

void GL::LoadPixelMatrix() {
    int w = 0, h = 0;
    GraphicsDevice::ActiveTargetSize(w, h);
    LoadPixelMatrix(0, static_cast<float>(w), 0, static_cast<float>(h));
}

// Replaces the modelview as well as the projection, so any MultMatrix must come after it.
void GL::LoadPixelMatrix(float left, float right, float bottom, float top) {
    S().modelview = Matrix4x4(1.0f);
    S().projection = glm::ortho(left, right, bottom, top, -1.0f, 100.0f);
}

void GL::LoadOrtho() {
    LoadPixelMatrix(0, 1, 0, 1);
}
void GL::LoadIdentity() {
    S().modelview = Matrix4x4(1.0f);
}
void GL::LoadProjectionMatrix(const Matrix4x4& m) {
    S().projection = m;
}
void GL::MultMatrix(const Matrix4x4& m) {
    // Multiplies on the right, so the newest matrix is applied to a vertex first.
    S().modelview = S().modelview * m;
}
Matrix4x4 GL::modelview() {
    return S().modelview;
}
void GL::SetModelview(const Matrix4x4& m) {
    S().modelview = m;
}
Matrix4x4 GL::projection() {
    return S().projection;
}

void GL::Begin(int mode) {
    ImmState& s = S();
    if (s.begun) Log::Error("GL.Begin: already begun; the earlier vertices are dropped");
    if (mode != LINES && mode != TRIANGLES && mode != TRIANGLE_STRIP && mode != QUADS) {
        Log::Error("GL.Begin: unknown mode " + std::to_string(mode));
        mode = TRIANGLES;
    }
    s.begun = true;
    s.mode = mode;
    s.vertices.clear();
}

void GL::TexCoord2(float x, float y) {
    S().current.uv[0] = x;
    S().current.uv[1] = y;
}

void GL::MultiTexCoord2(int channel, float x, float y) {
    // Every channel other than 0 lands in uv2.
    float* uv = channel == 0 ? S().current.uv : S().current.uv2;
    uv[0] = x;
    uv[1] = y;
}

void GL::Color(const engine::Color& c) {
    float* col = S().current.color;
    col[0] = c.r, col[1] = c.g, col[2] = c.b, col[3] = c.a;
}

void GL::Normal(const Vector3& n) {
    float* d = S().current.normal;
    d[0] = n.x, d[1] = n.y, d[2] = n.z;
}

void GL::Vertex3(float x, float y, float z) {
    ImmState& s = S();
    if (!s.begun) {
        Log::Error("GL.Vertex outside Begin/End");
        return;
    }
    ImmVertex v = s.current;
    v.position[0] = x, v.position[1] = y, v.position[2] = z;
    s.vertices.push_back(v);
}

void GL::End() {
    ImmState& s = S();
    if (!s.begun) {
        Log::Error("GL.End without Begin");
        return;
    }
    // Cleared before the checks below, so a batch that cannot be drawn is still closed and the
    // next Begin reports no error.
    s.begun = false;
    Shader* shader = Shader::current();
    if (!shader) {
        Log::Error("GL.End: no material pass is set");
        return;
    }
    if (!GlContext::alive() || !GraphicsDevice::BindActiveTarget()) return;
    const std::vector<ImmVertex>* data = &s.vertices;
    GLenum prim = GL_TRIANGLES;
    size_t count = s.vertices.size();
    if (s.mode == QUADS) {
        // Each quad a, b, c, d becomes a, b, c and a, c, d.
        s.scratch.clear();
        // An incomplete last quad is dropped: 6 vertices make one quad, hence 6 triangle vertices.
        for (size_t i = 0; i + 3 < count; i += 4)
            for (size_t k : {0, 1, 2, 0, 2, 3}) s.scratch.push_back(s.vertices[i + k]);
        data = &s.scratch;
        count = s.scratch.size();
    } else if (s.mode == LINES) {
        prim = GL_LINES;
        // Drops a vertex without a partner, so 5 vertices draw two lines.
        count -= count % 2;
    } else if (s.mode == TRIANGLE_STRIP) {
        prim = GL_TRIANGLE_STRIP;
    } else {
        // Drops the vertices of an unfinished triangle: 8 become 6.
        count -= count % 3;
    }
    if (count == 0) return;
    EnsureBuffers();
    if (!shader->Use()) return;
    shader->SetMatrices(Matrix4x4(1.0f), s.modelview, s.projection);
    glBindVertexArray(s.vao.id());
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo.id());
    // Sizes the buffer afresh for each draw, so a batch has no fixed vertex limit.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(ImmVertex)), data->data(),
                 GL_STREAM_DRAW);
    glDrawArrays(prim, 0, static_cast<GLsizei>(count));
    glBindVertexArray(0);
}

void GL::Clear(bool clearDepth, bool clearColor, const engine::Color& c, float depth) {
    if (!GlContext::alive() || !GraphicsDevice::BindActiveTarget()) {
        Log::Error("GL.Clear: no graphics device");
        return;
    }
    GLbitfield bits = 0;
    if (clearColor) {
        // glClear obeys the write masks, so a mask left off by earlier drawing would block the
        // clear. The masks stay on afterwards.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(c.r, c.g, c.b, c.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (clearDepth) {
        glDepthMask(GL_TRUE);
        glClearDepth(depth);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (!bits) return;
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    int w = 0, h = 0;
    GraphicsDevice::ActiveTargetSize(w, h);
    // glClear ignores the viewport, so the scissor box confines it. On an 800 by 600 target, a
    // viewport of 0, 0, 400, 600 clears only the left half.
    bool partial = vp[0] != 0 || vp[1] != 0 || vp[2] != w || vp[3] != h;
    if (partial) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(vp[0], vp[1], vp[2], vp[3]);
    }
    glClear(bits);
    // Leaves the scissor test off after a partial clear, whatever its state was before.
    if (partial) glDisable(GL_SCISSOR_TEST);
}

void GL::Viewport(const Rect& r) {
    if (!GlContext::alive()) return;
    glViewport(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.width),
               static_cast<GLsizei>(r.height));
}

void GL::Flush() {
    if (GlContext::alive()) glFlush();
}

// Restores the starting state but keeps the vertex array and buffer for later draws. The current
// vertex must match the initial value in ImmState.
void GL::Reset() {
    ImmState& s = S();
    s.begun = false;
    s.vertices.clear();
    s.stack.clear();
    s.modelview = Matrix4x4(1.0f);
    s.projection = Matrix4x4(1.0f);
    s.current = ImmVertex{{0, 0, 0}, {0, 0, -1}, {0, 0}, {0, 0}, {1, 1, 1, 1}};
}

}  // namespace engine
