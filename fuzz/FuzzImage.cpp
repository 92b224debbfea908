// Pictures from outside (saved surfaces, photos, downloaded tiles): any bytes decode to a
// picture within the limits or give an error, and a decoded picture encodes and decodes back
// to the same pixels.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/graphics/ImageCodec.h"

using engine::DecodedImage;
using engine::ImageCodec;
using engine::ImageLimits;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Tight limits keep each run fast; the decoder's checks are the same at any size.
    const ImageLimits limits{1024, 1024, size_t{4} << 20};
    // The banded decoder: every band lies inside the picture its header gave, and a picture
    // it decodes whole is the one Decode gives.
    int bandWidth = 0, bandHeight = 0, nextTop = 0;
    std::vector<engine::Color32> banded;
    std::string bandError;
    const ImageCodec::Bands bands = ImageCodec::DecodeInBands(
        data, size, 7,
        [&](int w, int h, bool) {
            if (w <= 0 || h <= 0 || w > limits.maxWidth || h > limits.maxHeight) std::abort();
            bandWidth = w, bandHeight = h, nextTop = h;
            banded.assign(static_cast<size_t>(w) * h, engine::Color32(0, 0, 0, 0));
            return true;
        },
        [&](int y, int rows, const engine::Color32* texels) {
            if (rows <= 0 || y < 0 || y + rows != nextTop) std::abort();
            nextTop = y;
            std::copy(texels, texels + static_cast<size_t>(rows) * bandWidth,
                      banded.begin() + static_cast<std::ptrdiff_t>(y) * bandWidth);
            return true;
        },
        bandError, limits);
    if (bands == ImageCodec::Bands::Failed && bandError.empty()) std::abort();
    if (bands == ImageCodec::Bands::Decoded && nextTop != 0) std::abort();

    DecodedImage image;
    std::string error;
    if (!ImageCodec::Decode(data, size, image, error, limits)) {
        if (error.empty() || !image.pixels.empty()) std::abort();
        return 0;
    }
    if (image.width <= 0 || image.height <= 0 || image.width > limits.maxWidth ||
        image.height > limits.maxHeight ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height)
        std::abort();
    if (bands == ImageCodec::Bands::Decoded &&
        (bandWidth != image.width || bandHeight != image.height || banded != image.pixels))
        std::abort();
    if (image.pixels.size() <= 4096) {
        auto png = ImageCodec::EncodePNG(image.pixels.data(), image.width, image.height, 4);
        DecodedImage back;
        if (!ImageCodec::Decode(png.data(), png.size(), back, error) || back.pixels != image.pixels)
            std::abort();
    }
    return 0;
}
