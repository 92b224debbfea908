#pragma once

namespace engine {

// Pieces of the shaders the engine brings, for a game's own shaders to build on.
class BuiltinShaders {
  public:
    // The vertex stage of "Unlit/Texture": gives the fragment stage v_uv (UV channel 1, tiled
    // and offset by _MainTex_ST) and v_color (the vertex colour).
    static const char* TexturedVertex();
};

}  // namespace engine
