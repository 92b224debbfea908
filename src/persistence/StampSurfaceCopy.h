#pragma once

#include <vector>

#include "engine/math/Color.h"

namespace engine {
class RenderTexture;
}

namespace tiko {

// The stamp surface's texels, rows from the bottom: the one copy the main thread makes of it
// when a body part is saved.
std::vector<engine::Color32> ReadStampSurface(engine::RenderTexture* surface);

}  // namespace tiko
