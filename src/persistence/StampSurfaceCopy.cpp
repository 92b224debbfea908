#include "src/persistence/StampSurfaceCopy.h"

#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/math/Rect.h"

namespace tiko {

std::vector<engine::Color32> ReadStampSurface(engine::RenderTexture* surface) {
    const int w = surface->width(), h = surface->height();
    engine::RenderTexture* previous = engine::RenderTexture::active();
    engine::RenderTexture::SetActive(surface);
    // Read straight into the copy handed on; uploading it again would only cost time.
    engine::Texture2D copy(w, h, engine::TextureFormat::ARGB32, false);
    copy.ReadPixels(engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), 0, 0, false);
    engine::RenderTexture::SetActive(previous);
    return copy.TakePixels32();
}

}  // namespace tiko
