#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// Encodes a PNG a band of rows at a time, for a program without threads that must keep its
// frames short: each Step deflates the next rows (SUB filter, zlib level 1 with run-length
// matching, as the fast encoder's content bands) and the last one hands over the file.
class PngStepEncoder {
  public:
    // Pixels with rows from the bottom (as textures keep them); channels 3 drops alpha.
    PngStepEncoder(std::vector<Color32> pixels, int width, int height, int channels,
                   int rowsPerStep = 16);
    ~PngStepEncoder();
    PngStepEncoder(PngStepEncoder&&) noexcept;
    PngStepEncoder& operator=(PngStepEncoder&&) noexcept;

    // Encodes the next band; true once the file is complete and in `out` (empty on a failure).
    bool Step(std::vector<uint8_t>& out);

  private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace engine
