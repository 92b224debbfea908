#include "engine/graphics/PixelReadback.h"

#include <cstring>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Statics.h"
#include "engine/graphics/GlApi.h"
#include "engine/graphics/GlObject.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTexture.h"

namespace engine {

namespace {

struct Buffer {
    GlBuffer name;
    size_t bytes = 0;
};

struct Pending {
    std::shared_ptr<Buffer> buffer;
    GLsync fence = nullptr;
    int width = 0, height = 0;
    PixelReadback::Done done;
};

struct State {
    std::vector<std::shared_ptr<Buffer>> free;
    std::deque<Pending> pending;
    // Buffers whose last holder let go, possibly on a worker: unmapped on the main thread.
    std::mutex releasedMutex;
    std::vector<std::shared_ptr<Buffer>> released;
    bool hooked = false;
};

State& S() {
    static State s;
    return s;
}

size_t BytesOf(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

std::shared_ptr<Buffer> MakeBuffer(size_t bytes) {
    auto b = std::make_shared<Buffer>();
    b->name = GlBuffer(GenBuffer());
    b->bytes = bytes;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, b->name.id());
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_READ);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return b;
}

// A free buffer of exactly this size (surfaces come in two sizes), or a new one.
std::shared_ptr<Buffer> TakeBuffer(State& s, size_t bytes) {
    std::erase_if(s.free, [](const auto& b) { return !b->name.valid(); });
    for (auto it = s.free.begin(); it != s.free.end(); ++it)
        if ((*it)->bytes == bytes) {
            auto b = std::move(*it);
            s.free.erase(it);
            return b;
        }
    return MakeBuffer(bytes);
}

void Unmap(State& s) {
    std::vector<std::shared_ptr<Buffer>> released;
    {
        std::lock_guard lock(s.releasedMutex);
        released.swap(s.released);
    }
    for (auto& b : released) {
        if (!b->name.valid()) continue;
#ifndef TIKO_GLES
        glBindBuffer(GL_PIXEL_PACK_BUFFER, b->name.id());
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
#endif
        s.free.push_back(std::move(b));
    }
}

// Maps the finished buffer and gives it to the callback; the mapping lives as long as the
// pixels are held.
void HandOver(State& s, Pending& p) {
    glDeleteSync(p.fence);
    p.fence = nullptr;
#ifdef TIKO_GLES
    // Never pending there: Start reads the texels at once.
    void* mapped = nullptr;
#else
    glBindBuffer(GL_PIXEL_PACK_BUFFER, p.buffer->name.id());
    void* mapped = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0,
                                    static_cast<GLsizeiptr>(p.buffer->bytes), GL_MAP_READ_BIT);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
#endif
    if (!mapped) {
        Log::Error("PixelReadback: the driver would not map the read-back buffer");
        s.free.push_back(std::move(p.buffer));
        return;
    }
    auto* pixels =
        new PixelReadback::Pixels{static_cast<const Color32*>(mapped), p.width, p.height};
    std::shared_ptr<const PixelReadback::Pixels> held(
        pixels, [&s, buffer = std::move(p.buffer)](const PixelReadback::Pixels* px) mutable {
            delete px;
            std::lock_guard lock(s.releasedMutex);
            s.released.push_back(std::move(buffer));
        });
    if (p.done) p.done(std::move(held));
}

// Hands over the finished read-backs from the oldest on; `wait` waits for each.
void Drain(State& s, bool wait) {
    while (!s.pending.empty()) {
        Pending& p = s.pending.front();
        if (!GlContext::alive() || !p.buffer->name.valid()) {
            s.pending.pop_front();  // the context went away with the pixels
            continue;
        }
        const GLuint64 timeout = wait ? GLuint64{10'000'000'000} : 0;
        const GLenum r = glClientWaitSync(p.fence, wait ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, timeout);
        if (r != GL_ALREADY_SIGNALED && r != GL_CONDITION_SATISFIED) {
            if (!wait) return;
            Log::Error("PixelReadback: the read-back did not finish");
        }
        Pending done = std::move(p);
        s.pending.pop_front();
        HandOver(s, done);
    }
}

void Hook(State& s) {
    if (s.hooked) return;
    s.hooked = true;
    PlayerLoop::AddHook(FramePhase::AfterFrame, [] { PixelReadback::Poll(); });
    RegisterStaticReset(&s, [] {
        PixelReadback::FinishAll();
        State& st = S();
        Unmap(st);
        st.free.clear();
    });
}

}  // namespace

bool PixelReadback::Start(RenderTexture* target, Done done) {
    State& s = S();
    if (!target || !GlContext::alive()) {
        Log::Error("PixelReadback: no graphics device");
        return false;
    }
    Hook(s);
    RenderTexture* previous = RenderTexture::active();
    RenderTexture::SetActive(target);
    if (!GraphicsDevice::BindActiveTarget()) {
        RenderTexture::SetActive(previous);
        Log::Error("PixelReadback: the surface cannot be read");
        return false;
    }
#ifdef TIKO_GLES
    // WebGL maps no buffer for reading: the texels are read into memory at once.
    {
        const int width = target->width(), height = target->height();
        auto copy = std::make_shared<std::vector<Color32>>(static_cast<size_t>(width) * height);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, copy->data());
        RenderTexture::SetActive(previous);
        std::shared_ptr<const Pixels> pixels(new Pixels{copy->data(), width, height},
                                             [copy](const Pixels* px) { delete px; });
        if (done) done(std::move(pixels));
        return true;
    }
#endif
    Pending p;
    p.width = target->width();
    p.height = target->height();
    p.buffer = TakeBuffer(s, BytesOf(p.width, p.height));
    p.done = std::move(done);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, p.buffer->name.id());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    p.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    RenderTexture::SetActive(previous);
    s.pending.push_back(std::move(p));
    return true;
}

void PixelReadback::Poll() {
    State& s = S();
    if (!GlContext::alive()) return;
    Unmap(s);
    Drain(s, false);
}

void PixelReadback::FinishAll() {
    State& s = S();
    if (!GlContext::alive()) {
        s.pending.clear();
        return;
    }
    Drain(s, true);
    Unmap(s);
}

int PixelReadback::pending() {
    return static_cast<int>(S().pending.size());
}

void PixelReadback::Prepare(int width, int height, int count) {
    State& s = S();
    if (!GlContext::alive() || width <= 0 || height <= 0) return;
    Hook(s);
    const size_t bytes = BytesOf(width, height);
    int have = 0;
    for (const auto& b : s.free) have += b->bytes == bytes && b->name.valid() ? 1 : 0;
    for (; have < count; ++have) {
        auto b = MakeBuffer(bytes);
        // Touch every page now, at load, rather than in the frame of the first save.
#ifndef TIKO_GLES
        glBindBuffer(GL_PIXEL_PACK_BUFFER, b->name.id());
        if (void* m = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                                       GL_MAP_WRITE_BIT)) {
            std::memset(m, 0, bytes);
            glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
        }
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
#endif
        s.free.push_back(std::move(b));
    }
}

void PixelReadback::ReleaseUnused() {
    State& s = S();
    Unmap(s);
    s.free.clear();
}

}  // namespace engine
