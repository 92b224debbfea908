#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

class RenderTexture;

// A rectangle of a render texture read into memory and written back, without a draw: for
// keeping the part of a surface that is about to change. Rows run from the bottom, as
// everywhere; `pixels` holds width x height texels, row after row. The rectangle must lie
// inside the texture; reading waits for the drawing into it that is still under way.
class RenderTextureRegion {
  public:
    static bool Read(RenderTexture& texture, const RectInt& rect, Color32* pixels);
    static bool Write(RenderTexture& texture, const RectInt& rect, const Color32* pixels);
    // The rectangle cut to the texture; empty (zero width or height) when nothing is left.
    static RectInt Clip(const RenderTexture& texture, const RectInt& rect);
};

}  // namespace engine
