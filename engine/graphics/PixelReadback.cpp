#include "engine/graphics/PixelReadback.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <tuple>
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

// One pixel-buffer object; read-backs started in the same frame share it, each in its own
// region, while it has room: both legs' surfaces fit in the buffer of a 2048 x 2048 one.
struct Buffer {
    GlBuffer name;
    size_t bytes = 0;
    size_t filled = 0;       // bytes given to regions since it was last free
    int regionsPending = 0;  // regions read into it and not yet handed over
    int holders = 0;         // regions handed over and still held
    uint8_t* mapped = nullptr;
};

struct Pending {
    std::shared_ptr<Buffer> buffer;
    size_t offset = 0;
    GLsync fence = nullptr;
    int width = 0, height = 0;
    PixelReadback::Done done;
};

struct State {
    std::vector<std::shared_ptr<Buffer>> free;
    // Buffers taking regions: not mapped yet, so another read-back may still go in.
    std::vector<std::shared_ptr<Buffer>> open;
    std::deque<Pending> pending;
    // Buffers whose last holder let go, possibly on a worker: unmapped on the main thread. The
    // mutex also guards every buffer's regionsPending and holders.
    std::mutex releasedMutex;
    std::vector<std::shared_ptr<Buffer>> released;
    bool hooked = false;
};

State& S() {
    static State s;
    return s;
}

// A read-back's share of a buffer: its texels and a byte more per row (see Pixels).
size_t BytesOf(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4 +
           static_cast<size_t>(height);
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

// Room for `bytes` in a buffer still taking regions, else in the smallest free buffer that holds
// them, else in a new one of exactly that size. Returns the buffer and the region's offset.
std::pair<std::shared_ptr<Buffer>, size_t> TakeRegion(State& s, size_t bytes) {
    std::erase_if(s.free, [](const auto& b) { return !b->name.valid(); });
    std::erase_if(s.open, [](const auto& b) { return !b->name.valid(); });
    std::lock_guard lock(s.releasedMutex);
    for (auto& b : s.open)
        if (b->bytes - b->filled >= bytes) {
            const size_t offset = b->filled;
            b->filled += bytes;
            ++b->regionsPending;
            return {b, offset};
        }
    auto best = s.free.end();
    for (auto it = s.free.begin(); it != s.free.end(); ++it)
        if ((*it)->bytes >= bytes && (best == s.free.end() || (*it)->bytes < (*best)->bytes))
            best = it;
    std::shared_ptr<Buffer> b;
    if (best != s.free.end()) {
        b = std::move(*best);
        s.free.erase(best);
    } else {
        b = MakeBuffer(bytes);
    }
    b->filled = bytes;
    b->regionsPending = 1;
    s.open.push_back(b);
    return {b, 0};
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
        b->mapped = nullptr;
        b->filled = 0;
        s.free.push_back(std::move(b));
    }
}

bool Signaled(GLsync fence, bool wait) {
    const GLuint64 timeout = wait ? GLuint64{10'000'000'000} : 0;
    const GLenum r = glClientWaitSync(fence, wait ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, timeout);
    if (r == GL_ALREADY_SIGNALED || r == GL_CONDITION_SATISFIED) return true;
    if (wait) Log::Error("PixelReadback: the read-back did not finish");
    return wait;
}

// Maps the finished buffer, once every region read into it is there (mapping waits for all of
// them), and gives the region to the callback; the mapping lives as long as any region is held.
void HandOver(State& s, Pending& p) {
    glDeleteSync(p.fence);
    p.fence = nullptr;
    Buffer& b = *p.buffer;
    if (!b.mapped) {
        std::erase(s.open, p.buffer);
#ifndef TIKO_GLES
        // Never pending there: Start reads the texels at once.
        glBindBuffer(GL_PIXEL_PACK_BUFFER, b.name.id());
        b.mapped = static_cast<uint8_t*>(glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0,
                                                          static_cast<GLsizeiptr>(b.bytes),
                                                          GL_MAP_READ_BIT | GL_MAP_WRITE_BIT));
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
#endif
    }
    if (!b.mapped) {
        Log::Error("PixelReadback: the driver would not map the read-back buffer");
        std::lock_guard lock(s.releasedMutex);
        if (--b.regionsPending == 0 && b.holders == 0) s.released.push_back(std::move(p.buffer));
        return;
    }
    {
        std::lock_guard lock(s.releasedMutex);
        --b.regionsPending;
        ++b.holders;
    }
    auto* pixels = new PixelReadback::Pixels{reinterpret_cast<Color32*>(b.mapped + p.offset),
                                             p.width, p.height, BytesOf(p.width, p.height)};
    std::shared_ptr<const PixelReadback::Pixels> held(
        pixels, [&s, buffer = std::move(p.buffer)](const PixelReadback::Pixels* px) mutable {
            delete px;
            std::lock_guard lock(s.releasedMutex);
            if (--buffer->holders == 0 && buffer->regionsPending == 0)
                s.released.push_back(std::move(buffer));
        });
    if (p.done) p.done(std::move(held));
}

// Hands over the finished read-backs from the oldest on; `wait` waits for each. A region whose
// buffer is not mapped yet goes only when every region of that buffer has arrived.
void Drain(State& s, bool wait) {
    while (!s.pending.empty()) {
        Pending& p = s.pending.front();
        if (!GlContext::alive() || !p.buffer->name.valid()) {
            s.pending.pop_front();  // the context went away with the pixels
            continue;
        }
        if (!p.buffer->mapped)
            for (const Pending& other : s.pending)
                if (other.buffer == p.buffer && other.fence && !Signaled(other.fence, wait)) return;
        if (p.buffer->mapped && !Signaled(p.fence, wait)) return;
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
        st.open.clear();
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
        // With the byte more per row, in whole texels.
        auto copy = std::make_shared<std::vector<Color32>>((BytesOf(width, height) + 3) / 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, copy->data());
        RenderTexture::SetActive(previous);
        std::shared_ptr<const Pixels> pixels(
            new Pixels{copy->data(), width, height, copy->size() * sizeof(Color32)},
            [copy](const Pixels* px) { delete px; });
        if (done) done(std::move(pixels));
        return true;
    }
#endif
    Pending p;
    p.width = target->width();
    p.height = target->height();
    std::tie(p.buffer, p.offset) = TakeRegion(s, BytesOf(p.width, p.height));
    p.done = std::move(done);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, p.buffer->name.id());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE,
                 reinterpret_cast<void*>(static_cast<uintptr_t>(p.offset)));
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
    // Regions of this size the free buffers hold, as read-backs of one frame share them.
    size_t have = 0;
    for (const auto& b : s.free) have += b->name.valid() ? b->bytes / bytes : 0;
    if (have < static_cast<size_t>(count)) {
        const size_t need = bytes * (static_cast<size_t>(count) - have);
        auto b = MakeBuffer(need);
        // Touch every page now, at load, rather than in the frame of the first save.
#ifndef TIKO_GLES
        glBindBuffer(GL_PIXEL_PACK_BUFFER, b->name.id());
        if (void* m = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(need),
                                       GL_MAP_WRITE_BIT)) {
            std::memset(m, 0, need);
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
