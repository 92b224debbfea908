#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/PixelReadback.h"
#include "engine/math/Color.h"

namespace engine {

// Saves a picture as a PNG file through the background writer: encoded on a worker thread
// where there are threads, in slices between frames where there are none.
class PngFileWriter {
  public:
    // Pixels with rows from the bottom; channels 3 drops alpha.
    static void Submit(std::string path, std::vector<Color32> pixels, int width, int height,
                       int channels = 4);
    // The same for a finished read-back, encoded straight from its buffer where there are
    // threads.
    static void Submit(std::string path, std::shared_ptr<const PixelReadback::Pixels> pixels,
                       int channels = 4);
    // Reads `target` back behind a fence and saves it once the texels are there; false (nothing
    // queued) when it cannot be read back.
    static bool SubmitReadback(std::string path, RenderTexture* target, int channels = 4);
};

}  // namespace engine
