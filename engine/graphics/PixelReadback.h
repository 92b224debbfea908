#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "engine/math/Color.h"

namespace engine {

class RenderTexture;

// Reads a render target back without stalling the frame: the texels are copied into a
// pixel-buffer object in the GPU's own time, behind a fence, and handed over a frame or so
// later, still in the mapped buffer. Any thread may read them; when the last holder lets go
// the main thread unmaps the buffer and keeps it for the next read-backs, so a save neither
// allocates nor page-faults a fresh picture. Read-backs started in one frame share a buffer
// while it has room (both legs' surfaces go into the head's), so one buffer of the largest
// surface serves every save.
class PixelReadback {
  public:
    // Texels of a finished read-back, rows from the bottom, four bytes each. The memory is
    // `capacity` bytes, a byte more per row than the texels: their last holder may write over
    // it (the PNG encoder filters the rows where they lie).
    struct Pixels {
        Color32* data = nullptr;
        int width = 0;
        int height = 0;
        size_t capacity = 0;
    };
    using Done = std::function<void(std::shared_ptr<const Pixels>)>;

    // Starts reading the whole of `target`; `done` runs on the main thread once the pixels are
    // there, in the order the read-backs were started. False (with a log line, `done` never
    // called) without a graphics device.
    static bool Start(RenderTexture* target, Done done);
    // Hands over what has arrived and unmaps what nobody holds any more; runs after every frame.
    static void Poll();
    // Waits for every read-back started so far and hands it over (leaving a scene, quitting).
    static void FinishAll();
    // Read-backs started and not yet handed over.
    static int pending();
    // Makes room for `count` read-backs of this size in one frame before they are needed (room
    // already made for larger ones counts), so the first save finds it as warm as the tenth.
    static void Prepare(int width, int height, int count = 1);
    // Drops the buffers nobody uses (the editor is left).
    static void ReleaseUnused();
};

}  // namespace engine
