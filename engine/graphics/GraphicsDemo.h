#pragma once

#include <memory>

namespace engine {

class Texture2D;

// The scene "GraphicsDemo": a lit, textured, vertex-coloured cube turning in front of the
// main camera, beside a sphere, over a textured floor.
struct GraphicsDemo {
    static void Register();
    static void Build();
    // A checker picture with a coloured border (made in code, no asset needed).
    static std::shared_ptr<Texture2D> MakeCheckerTexture(int size);
};

}  // namespace engine
