// Pictures from outside (saved surfaces, photos, downloaded tiles): any bytes decode to a
// picture within the limits or give an error, and a decoded picture encodes and decodes back
// to the same pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/graphics/ImageCodec.h"

using engine::DecodedImage;
using engine::ImageCodec;
using engine::ImageLimits;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Tight limits keep each run fast; the decoder's checks are the same at any size.
    const ImageLimits limits{1024, 1024, size_t{4} << 20};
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
    if (image.pixels.size() <= 4096) {
        auto png = ImageCodec::EncodePNG(image.pixels.data(), image.width, image.height, 4);
        DecodedImage back;
        if (!ImageCodec::Decode(png.data(), png.size(), back, error) || back.pixels != image.pixels)
            std::abort();
    }
    return 0;
}
