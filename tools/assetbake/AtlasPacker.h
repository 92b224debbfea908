#pragma once

#include <optional>
#include <vector>

#include "tools/assetbake/Image.h"

namespace assetbake {

// Places rectangles in a texture with a skyline packer (each rectangle goes where its top edge
// ends lowest). Sizes are powers of two; the smallest area that holds everything wins.
class AtlasPacker {
  public:
    struct Result {
        int width = 0, height = 0;
        std::vector<PixelRect> places;  // one per input size, rows from the top
    };

    // `padding` pixels are kept free around every rectangle (and at the texture's border).
    // Returns nothing when the rectangles do not fit in maxSize x maxSize.
    static std::optional<Result> Pack(const std::vector<std::pair<int, int>>& sizes, int padding,
                                      int maxSize);

    // Packs into exactly width x height; nothing when they do not fit.
    static std::optional<Result> PackInto(const std::vector<std::pair<int, int>>& sizes,
                                          int padding, int width, int height);
};

}  // namespace assetbake
