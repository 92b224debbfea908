/*
 * Turns a texture's filter, wrap and anisotropy settings into GL sampler parameters. They go to
 * whatever is bound to GL_TEXTURE_2D on the active unit, so the caller must bind the texture
 * first.
 */
#include "engine/graphics/Texture.h"

#include "engine/graphics/GlApi.h"

namespace engine {

void Texture::ApplySampler(bool hasMipmaps) {
    GLint mag = filter_ == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // Without mip levels the minifying filter must not be a mipmap one, or GL treats the texture
    // as incomplete. Trilinear then acts like Bilinear.
    GLint min = mag;
    if (hasMipmaps) {
        switch (filter_) {
            case FilterMode::Point:
                min = GL_NEAREST_MIPMAP_NEAREST;
                break;
            case FilterMode::Bilinear:
                min = GL_LINEAR_MIPMAP_NEAREST;
                break;
            case FilterMode::Trilinear:
                min = GL_LINEAR_MIPMAP_LINEAR;
                break;
        }
    }
    GLint wrap = wrap_ == TextureWrapMode::Repeat  ? GL_REPEAT
                 : wrap_ == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE
                                                   : GL_MIRRORED_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (GlApi::HasExtension("GL_EXT_texture_filter_anisotropic") ||
        GlApi::HasExtension("GL_ARB_texture_filter_anisotropic")) {
        // Written even when it is 1, so that lowering the level later undoes a higher one set
        // before.
        float level = aniso_ > 1 && hasMipmaps ? static_cast<float>(aniso_) : 1.0f;
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, level);
    }
    samplerDirty_ = false;
}

}  // namespace engine
