#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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

// How large a picture a decoder may make. A file says how large it is before it holds any
// pixels, so a few bytes can ask for gigabytes: anything beyond these is refused before the
// pixels are made. The defaults take the largest baked picture with room to spare; a caller
// that knows what it expects (a body-part surface its own size) tightens them.
struct ImageLimits {
    int maxWidth = 8192;
    int maxHeight = 8192;
    size_t maxDecodedBytes = size_t{128} << 20;  // RGBA bytes of the picture

    static ImageLimits Exactly(int width, int height) {
        return {width, height, static_cast<size_t>(width) * static_cast<size_t>(height) * 4};
    }
};

// PNG and JPEG in memory. Files keep their first row at the top; these flip. No GL and no
// shared state: safe on a worker thread with a copy of the pixels (Texture2D::pixels32()).
struct ImageCodec {
    // channels 3 drops alpha, 4 keeps it. Fast settings: the surfaces are large and saved often.
    static std::vector<uint8_t> EncodePNG(const Color32* pixels, int width, int height,
                                          int channels);
    // Recognises the format by its signature. False with a reason on bad data, on a picture
    // beyond the limits and on a file that ends before its last row (a truncated JPEG is not
    // filled up with grey).
    static bool Decode(const uint8_t* data, size_t size, DecodedImage& out, std::string& error,
                       const ImageLimits& limits = {});

    // A PNG handed over a band of rows at a time as its stream is inflated, so that a picture
    // can go to the GPU without a whole copy in memory. `header(width, height, hasAlpha)` comes
    // first (false: NotForMe); then `band(firstRow, rows, texels)` for each band, rows counted
    // from the bottom, the band's texels bottom row first, bands from the top of the picture
    // down. Only what the fast path reads (8-bit RGB or RGBA, not interlaced, no colour key):
    // anything else is NotForMe, for Decode. Failed (with a reason) on bad data, when bands may
    // already have been handed over.
    enum class Bands { Decoded, Failed, NotForMe };
    using BandSink = std::function<bool(int firstRow, int rows, const Color32* texels)>;
    static Bands DecodeInBands(const uint8_t* data, size_t size, int bandRows,
                               const std::function<bool(int, int, bool)>& header,
                               const BandSink& band, std::string& error,
                               const ImageLimits& limits = {});
};

}  // namespace engine
