#pragma once

#include <memory>
#include <vector>

#include "engine/web/WebTransfer.h"

namespace engine {

// The thread that carries out every transfer (libcurl's multi interface for HTTP(S), plain
// reads for file://). Finished transfers wait in a queue until the main thread takes them.
class WebWorker {
  public:
    static void Submit(std::shared_ptr<WebTransfer> transfer);
    // Wakes the worker so it drops transfers marked abandoned.
    static void Wake();
    // Finished transfers since the last call, in the order they finished.
    static std::vector<std::shared_ptr<WebTransfer>> TakeFinished();
    // Abandons everything in flight and stops the thread (it starts again on the next Submit).
    static void Stop();
};

}  // namespace engine
