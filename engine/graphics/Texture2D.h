#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/Texture.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

// ARGB32 and RGBA32 hold the same four channels; the names are kept because callers ask for
// both. RGB24 has no alpha: its texels read back with alpha 1.
enum class TextureFormat { RGB24, RGBA32, ARGB32 };

// A 2D texture with its pixels on the CPU (rows from the bottom). Changes reach the GPU with
// Apply; the GPU copy is made when first drawn, so textures work without a GL context too. A
// picture loaded from a file keeps its pixels on the GPU only, once uploaded; reading or changing
// them on the CPU fetches them back first.
class Texture2D : public Texture {
  public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32,
              bool mipChain = true);
    ~Texture2D() override;

    static std::shared_ptr<Texture2D> Create(int width, int height,
                                             TextureFormat format = TextureFormat::RGBA32,
                                             bool mipChain = true) {
        return std::make_shared<Texture2D>(width, height, format, mipChain);
    }
    // A copy of pixels and settings (not of the GPU texture).
    std::shared_ptr<Texture2D> Clone() const;

    TextureFormat format() const { return format_; }
    bool isReadable() const { return readable_; }
    int mipmapCount() const;

    // Coordinates outside the texture clamp or repeat as the wrap mode says.
    Color GetPixel(int x, int y) const;
    Color GetPixelBilinear(float u, float v) const;
    std::vector<Color> GetPixels() const;
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    std::vector<Color32> GetPixels32() const;
    // Hands the CPU pixels over, leaving none: for a copy read back only to be given away.
    std::vector<Color32> TakePixels32() {
        FetchPixels();
        return std::move(pixels_);
    }
    // The texels themselves, row by row from the bottom.
    const std::vector<Color32>& pixels32() const {
        FetchPixels();
        return pixels_;
    }

    void SetPixel(int x, int y, const Color& color);
    void SetPixels(const std::vector<Color>& colors);
    void SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors);
    void SetPixels32(const std::vector<Color32>& colors);
    void SetPixels32(int x, int y, int blockWidth, int blockHeight, const Color32* colors);
    void SetPixels32(int x, int y, int blockWidth, int blockHeight,
                     const std::vector<Color32>& colors);
    // Every texel to one colour.
    void Fill(const Color32& color);

    // Sends the changes to the GPU (at once when a context is current, else when first drawn).
    // makeNoLongerReadable frees the CPU copy; reading afterwards is an error.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    // New size and format; the content becomes undefined (transparent black here).
    bool Reinitialize(int width, int height, TextureFormat format, bool mipChain);
    bool Reinitialize(int width, int height) {
        return Reinitialize(width, height, format_, mipChain_);
    }

    // PNG of the texture at its size, with alpha unless the format has none. Empty when the
    // texture is not readable.
    std::vector<uint8_t> EncodeToPNG() const;
    // Replaces size and content from PNG or JPEG bytes and uploads them. The format becomes
    // RGB24 for pictures without alpha and four-channel otherwise. False (texture unchanged)
    // on bad data.
    bool LoadImage(const std::vector<uint8_t>& data, bool markNonReadable = false);
    bool LoadImage(const uint8_t* data, size_t size, bool markNonReadable = false);
    // The same within tighter limits than the decoder's defaults (a surface of a known size).
    bool LoadImage(const uint8_t* data, size_t size, const ImageLimits& limits,
                   bool markNonReadable = false);

    // Copies a rectangle of the active render target (or the screen) into the pixels at
    // (destX, destY). Call Apply to see it on the GPU.
    void ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps = true);

    bool Bind(int unit) override;
    GlName glTexture() const { return tex_.id(); }

  private:
    bool CheckReadable(const char* what) const;
    // Decodes a PNG a band of rows at a time into a new GPU texture (no mip chain), taken
    // only when every row arrived.
    ImageCodec::Bands LoadInBands(const uint8_t* data, size_t size, const ImageLimits& limits,
                                  std::string& error);
    // Brings back pixels kept on the GPU only.
    void FetchPixels() const;
    void MarkRows(int y0, int y1);
    void Upload(int unit);

    TextureFormat format_;
    bool mipChain_;
    bool readable_ = true;
    mutable std::vector<Color32> pixels_;
    mutable bool pixelsOnGpuOnly_ = false;
    GlTexture tex_;
    unsigned gpuWidth_ = 0, gpuHeight_ = 0;
    bool gpuHasMips_ = false;
    bool gpuImmutable_ = false;  // made with texture storage: its size is fixed
    bool uploadPending_ = true;
    bool mipsPending_ = true;
    int dirtyRow0_ = 0, dirtyRow1_ = 0;  // rows to send, [row0, row1)
    bool dropAfterUpload_ = false;
};

}  // namespace engine
