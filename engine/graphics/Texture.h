#pragma once

#include <string>

#include "engine/graphics/GlObject.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror };

// What materials sample: a 2D texture or a render texture.
class Texture {
  public:
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::string name;

    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode() const { return filter_; }
    void SetFilterMode(FilterMode f) {
        filter_ = f;
        samplerDirty_ = true;
    }
    TextureWrapMode wrapMode() const { return wrap_; }
    void SetWrapMode(TextureWrapMode w) {
        wrap_ = w;
        samplerDirty_ = true;
    }
    int anisoLevel() const { return aniso_; }
    void SetAnisoLevel(int level) {
        aniso_ = level;
        samplerDirty_ = true;
    }

    // Binds it to a texture unit for drawing, uploading what changed first. False when there
    // is nothing to bind (no context, or a render texture that cannot be made).
    virtual bool Bind(int unit) = 0;

  protected:
    Texture() = default;
    // Sets filter and wrap on the texture bound to GL_TEXTURE_2D.
    void ApplySampler(bool hasMipmaps);

    int width_ = 0;
    int height_ = 0;
    FilterMode filter_ = FilterMode::Bilinear;
    TextureWrapMode wrap_ = TextureWrapMode::Repeat;
    int aniso_ = 1;
    bool samplerDirty_ = true;
};

}  // namespace engine
