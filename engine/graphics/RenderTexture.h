#pragma once

#include <memory>

#include "engine/graphics/Texture.h"
#include "engine/math/Color.h"

namespace engine {

enum class RenderTextureFormat { ARGB32, Default };

// A texture that cameras and immediate-mode drawing render into: a GL texture with a
// framebuffer and an optional depth buffer. The GPU side is made by Create (or on first use)
// and freed by Release; the object itself stays valid.
class RenderTexture : public Texture {
  public:
    // depth: 0 (none), 16, 24 or 32 bits.
    RenderTexture(int width, int height, int depth = 24,
                  RenderTextureFormat format = RenderTextureFormat::ARGB32);
    ~RenderTexture() override;

    static std::shared_ptr<RenderTexture> New(
        int width, int height, int depth = 24,
        RenderTextureFormat format = RenderTextureFormat::ARGB32) {
        return std::make_shared<RenderTexture>(width, height, depth, format);
    }

    int depth() const { return depth_; }
    RenderTextureFormat format() const { return format_; }
    // Size changes take effect at the next Create; only while released.
    void SetSize(int width, int height);

    // Makes the GPU side. The new content is undefined until cleared or drawn. False (with a
    // log line) without a graphics device or when the driver refuses the size.
    bool Create();
    bool IsCreated() const;
    void Release();
    // Tells the driver the content need not be kept (it may then be anything).
    void DiscardContents();
    // Replaces the rows [y, y + rows) with texels of the full width, rows from the bottom: a
    // saved surface goes back a band at a time, with no texture or blit in between. False (with
    // a log line) when the rows are outside or the surface cannot be made.
    bool UploadRows(int y, int rows, const Color32* texels);

    // The render target for drawing and read-back; null means the screen. Setting a target
    // that is not created creates it and sets the viewport to the whole target.
    static RenderTexture* active();
    static void SetActive(RenderTexture* target);

    bool Bind(int unit) override;
    GlName glTexture() const { return color_.id(); }
    GlName glFramebuffer() const { return fbo_.id(); }

  private:
    int depth_;
    RenderTextureFormat format_;
    GlTexture color_;
    GlRenderbuffer depthBuffer_;
    GlFramebuffer fbo_;
};

}  // namespace engine
