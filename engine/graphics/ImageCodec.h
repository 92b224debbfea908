#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// A decoded picture, rows from the bottom as textures keep them.
struct DecodedImage {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::vector<Color32> pixels;
};

// PNG and JPEG in memory. Files keep their first row at the top; these flip. No GL and no
// shared state: safe on a worker thread with a copy of the pixels (Texture2D::pixels32()).
struct ImageCodec {
    // channels 3 drops alpha, 4 keeps it. Fast settings: the surfaces are large and saved often.
    static std::vector<uint8_t> EncodePNG(const Color32* pixels, int width, int height, int channels);
    // Recognises the format by its signature. False with a reason on bad data.
    static bool Decode(const uint8_t* data, size_t size, DecodedImage& out, std::string& error);
};

}  // namespace engine
