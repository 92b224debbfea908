#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace assetbake {

struct BakeOptions {
    bool force = false;  // bake everything, ignoring the manifest
    int threads = 0;     // 0: as many as the machine has, at most 8
};

// Reads assets/bake.json and turns the sources it names into <outDir>/Resources/...: textures
// from SVG, atlases and sprite sheets with their rectangles, copies of texts, materials, fonts
// and animation clips, and the sounds. A manifest of source hashes in outDir lets an unchanged
// output be skipped.
class Baker {
  public:
    Baker(std::filesystem::path assetsDir, std::filesystem::path outDir, BakeOptions options);

    // Returns false when any source fails; every failure is written to log as "<file>: <reason>".
    // Outputs baked before the failure are kept and recorded.
    bool Run(std::ostream& log);

    // How many outputs the last Run baked (0 when everything was up to date).
    int bakedCount() const { return baked_; }

  private:
    std::filesystem::path assetsDir_, outDir_;
    BakeOptions options_;
    int baked_ = 0;
};

// Runs fn(0) ... fn(n - 1) on up to `threads` threads.
void ParallelFor(int n, int threads, const std::function<void(int)>& fn);

int DefaultThreads();

// Orders "Stamp2" before "Stamp10".
bool NaturalLess(const std::string& a, const std::string& b);

}  // namespace assetbake
