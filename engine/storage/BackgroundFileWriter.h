#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Writes files off the main thread: each file's bytes are made on a worker (several at once, so
// encoding large pictures overlaps), and the files are then written atomically (AtomicFile) one
// after the other in the order they were submitted, so what a crash leaves behind is always a
// prefix of what was asked, each file old or new but whole. Failures are logged on the main
// thread after the frame.
class BackgroundFileWriter {
  public:
    // `produce` runs on a worker thread with only what it captured; an empty result means it
    // could not make the file, which is then left as it was.
    using Producer = std::function<std::vector<uint8_t>()>;
    // Runs on the worker once the file is written (true) or given up (false), before the next
    // file in the order is written.
    using Written = std::function<void(bool ok)>;

    static void Submit(std::string path, Producer produce, Written written = {});
    // Blocks until every file submitted so far is on the disk (leaving a scene, quitting).
    static void WaitIdle();
    static int pending();
    // Writes the failures noted by the workers to the log (also done after every frame).
    static void LogFailures();
};

}  // namespace engine
