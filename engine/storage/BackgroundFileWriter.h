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
// thread after the frame. A build without threads (TIKO_NO_THREADS) makes the bytes on the main
// thread after each frame instead, a few milliseconds' worth of steps at a time, in the same
// order and with the same atomic writes.
class BackgroundFileWriter {
  public:
    // `produce` runs on a worker thread with only what it captured; an empty result means it
    // could not make the file, which is then left as it was.
    using Producer = std::function<std::vector<uint8_t>()>;

    // A producer in steps: each call does a slice of the work and returns true once `out`
    // holds the whole file (or is left empty when it could not be made).
    using Steps = std::function<bool(std::vector<uint8_t>& out)>;

    static void Submit(std::string path, Producer produce);
    static void SubmitSteps(std::string path, Steps steps);
    // Blocks until every file submitted so far is on the disk (leaving a scene, quitting).
    static void WaitIdle();
    static int pending();
    // Writes the failures noted by the workers to the log (also done after every frame).
    static void LogFailures();
    // Without threads: the longest time one frame spent making and writing files, in
    // milliseconds (WaitIdle aside), since the last reset; 0 where workers do the work.
    static double longestSliceMs(bool reset = false);
};

}  // namespace engine
