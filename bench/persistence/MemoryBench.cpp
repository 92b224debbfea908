// Peak resident memory (VmHWM, as wait4 reports the child's largest resident set) of the game on
// a phone going menu -> editor -> paint -> stamp -> save, in the normal mode and in the
// low-memory mode (--memory 399,300). The real program, headless, llvmpipe's libraries included.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The game plays these steps in order. The brush drag and the stamp drag both end on the head, so
// there is something to save, and the final quit lets the waiting parent go on.
const char* kScript = R"([
  {"wait": 5.0}, {"tap": "PlayButton"}, {"wait": 12.0},
  {"tap": "HeadCollider"}, {"wait": 2.0},
  {"drag": {"from": {"object": "HeadCollider", "offset": [0, -120]},
            "to": {"object": "HeadCollider", "offset": [0, 140]}, "seconds": 0.3}},
  {"wait": 0.5},
  {"tap": "Button_Stamps"}, {"wait": 1.5},
  {"tap": "WheelPivotButton"}, {"wait": 1.0},
  {"drag": {"from": "StampButton_3", "to": {"object": "HeadCollider", "offset": [40, 60]},
            "seconds": 1.0}},
  {"wait": 1.0},
  {"key": "Back"}, {"wait": 2.0},
  {"quit": true}
])";

void BM_PeakMemoryMenuToSave(benchmark::State& state) {
    const bool lowMemory = state.range(0) != 0;
    const std::string dir = std::string(TIKO_BINARY_DIR) + "/bench-memory";
    for (auto _ : state) {
        // Starting from an empty folder matters: a Head_stamps.png left by an earlier run would
        // satisfy the check for a saved head below.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir + "/data");
        std::ofstream(dir + "/script.json") << kScript;
        const std::string data = dir + "/data", script = dir + "/script.json";
        pid_t child = ::fork();
        if (child == 0) {
            // Redirected in the child only, so the game's output stays out of the benchmark's
            // report.
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            if (lowMemory)
                ::execl(TIKO_EXE, "tiko", "--headless", "--screen", "1080x1920", "--memory",
                        "399,300", "--data-dir", data.c_str(), "--script", script.c_str(),
                        static_cast<char*>(nullptr));
            else
                ::execl(TIKO_EXE, "tiko", "--headless", "--screen", "1080x1920", "--data-dir",
                        data.c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        // wait4 fills this for the one child it reaps, so the normal run's peak cannot carry over
        // into the low-memory run's.
        rusage usage{};
        ::wait4(child, &status, 0, &usage);
        // A child killed by a signal fails the first test, and a failed execl arrives as exit code
        // 127.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not finish the run");
            break;
        }
        // Saved into the new friend's folder.
        bool savedHead = false;
        // Iterating a folder that does not exist would throw, so a run that saved nothing falls
        // through to the error below.
        if (std::filesystem::is_directory(data + "/Friends"))
            for (const auto& friendFolder : std::filesystem::directory_iterator(data + "/Friends"))
                savedHead |= std::filesystem::exists(friendFolder.path() / "Head_stamps.png");
        if (!savedHead) {
            state.SkipWithError("the run saved no head");
            break;
        }
        // Linux gives ru_maxrss in KiB, so 409600 becomes 400 MiB.
        state.counters["VmHWM_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
}
// One iteration is one whole run, with about 26 seconds of scripted waits and drags.
BENCHMARK(BM_PeakMemoryMenuToSave)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("low_memory")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
