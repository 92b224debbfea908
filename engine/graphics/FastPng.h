#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// PNG for the large, mostly empty surfaces the game saves often. Runs of fully transparent rows
// cost next to nothing: they are written as hand-made deflate blocks of repeated zeros instead of
// being searched byte by byte. The rows with content are filtered the way libpng's default does
// and deflated in bands on several threads into one valid zlib stream. The file decodes with any
// PNG reader; no GL and no shared state, so it runs on a worker thread.
struct FastPng {
    // Pixels with rows from the bottom (as textures keep them); channels 3 drops alpha, 4 keeps
    // it. threads 0 uses every hardware thread.
    static std::vector<uint8_t> Encode(const Color32* pixels, int width, int height, int channels,
                                       int threads = 0);
};

}  // namespace engine
