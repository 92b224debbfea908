#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// PNG for the large, mostly empty surfaces the game saves often. The file decodes with any PNG
// reader; no GL and no shared state, so it runs on a worker thread. Two ways to deflate:
//  - Libdeflate (the game's): rows SUB-filtered, the whole stream deflated by libdeflate on one
//    core, in under half of libpng level 1's time at libpng's default size.
//  - Zlib: runs of fully transparent rows as hand-made blocks of repeated zeros, the rows with
//    content filtered as libpng's default does and deflated by zlib in bands on several threads.
//    Kept as the yardstick the benchmark measures the first against.
struct FastPng {
    enum class Deflater { Libdeflate, Zlib };
    // Pixels with rows from the bottom (as textures keep them); channels 3 drops alpha, 4 keeps
    // it. threads (Zlib only) 0 uses every hardware thread.
    static std::vector<uint8_t> Encode(const Color32* pixels, int width, int height, int channels,
                                       int threads = 0, Deflater deflater = Deflater::Libdeflate);
    // The same file as Encode with Libdeflate and four channels, made without a copy: `buffer`
    // holds the pixels (rows from the bottom) and room for a byte more per row, `capacity`
    // bytes in all, and is filtered where it lies; its content is lost. Empty when the room is
    // missing.
    static std::vector<uint8_t> EncodeInPlace(uint8_t* buffer, size_t capacity, int width,
                                              int height);
};

}  // namespace engine
