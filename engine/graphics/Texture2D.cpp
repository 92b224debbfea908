#include "engine/graphics/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/graphics/GlApi.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/RenderTexture.h"

namespace engine {

static_assert(sizeof(Color32) == 4, "texels are sent to GL as RGBA bytes");

namespace {
int WrapCoord(int c, int size, TextureWrapMode mode) {
    switch (mode) {
        case TextureWrapMode::Clamp: return std::clamp(c, 0, size - 1);
        case TextureWrapMode::Repeat: {
            int m = c % size;
            return m < 0 ? m + size : m;
        }
        case TextureWrapMode::Mirror: {
            int period = size * 2;
            int m = c % period;
            if (m < 0) m += period;
            return m < size ? m : period - 1 - m;
        }
    }
    return 0;
}
uint8_t ToByte(float f) { return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); }
Color32 ToColor32(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : format_(format), mipChain_(mipChain) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    if (width < 1 || height < 1) Log::Error("Texture2D: size must be at least 1 x 1");
    pixels_.assign(static_cast<size_t>(width_) * height_,
                   format == TextureFormat::RGB24 ? Color32(0, 0, 0, 255) : Color32(0, 0, 0, 0));
    dirtyRow1_ = height_;
}

Texture2D::~Texture2D() = default;

std::shared_ptr<Texture2D> Texture2D::Clone() const {
    auto copy = std::make_shared<Texture2D>(width_, height_, format_, mipChain_);
    copy->name = name;
    copy->pixels_ = pixels_;
    copy->readable_ = readable_;
    copy->filter_ = filter_;
    copy->wrap_ = wrap_;
    copy->aniso_ = aniso_;
    return copy;
}

int Texture2D::mipmapCount() const {
    if (!mipChain_) return 1;
    int n = 1, s = std::max(width_, height_);
    while (s > 1) s >>= 1, ++n;
    return n;
}

bool Texture2D::CheckReadable(const char* what) const {
    if (readable_) return true;
    Log::Error(std::string("Texture '") + name + "' is not readable (" + what + ")");
    return false;
}

void Texture2D::MarkRows(int y0, int y1) {
    if (!uploadPending_) {
        dirtyRow0_ = y0;
        dirtyRow1_ = y1;
    } else {
        dirtyRow0_ = std::min(dirtyRow0_, y0);
        dirtyRow1_ = std::max(dirtyRow1_, y1);
    }
}

Color Texture2D::GetPixel(int x, int y) const {
    if (!CheckReadable("GetPixel")) return Color(1, 0, 1, 1);
    x = WrapCoord(x, width_, wrap_);
    y = WrapCoord(y, height_, wrap_);
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (!CheckReadable("GetPixelBilinear")) return Color(1, 0, 1, 1);
    float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    auto at = [&](int x, int y) -> Color {
        return pixels_[static_cast<size_t>(WrapCoord(y, height_, wrap_)) * width_ + WrapCoord(x, width_, wrap_)];
    };
    Color a = Color::LerpUnclamped(at(x0, y0), at(x0 + 1, y0), tx);
    Color b = Color::LerpUnclamped(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
    return Color::LerpUnclamped(a, b, ty);
}

std::vector<Color> Texture2D::GetPixels() const { return GetPixels(0, 0, width_, height_); }

std::vector<Color> Texture2D::GetPixels(int x, int y, int w, int h) const {
    if (!CheckReadable("GetPixels")) return {};
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width_ || y + h > height_) {
        Log::Error("Texture2D.GetPixels: the block is outside the texture");
        return {};
    }
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(w) * h);
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col) out.push_back(pixels_[static_cast<size_t>(row) * width_ + col]);
    return out;
}

std::vector<Color32> Texture2D::GetPixels32() const {
    if (!CheckReadable("GetPixels32")) return {};
    return pixels_;
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    if (!CheckReadable("SetPixel")) return;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Color32 c = ToColor32(color);
    if (format_ == TextureFormat::RGB24) c.a = 255;
    pixels_[static_cast<size_t>(y) * width_ + x] = c;
    MarkRows(y, y + 1);
    uploadPending_ = true;
}

void Texture2D::SetPixels(const std::vector<Color>& colors) { SetPixels(0, 0, width_, height_, colors); }

void Texture2D::SetPixels(int x, int y, int w, int h, const std::vector<Color>& colors) {
    if (!CheckReadable("SetPixels")) return;
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width_ || y + h > height_) {
        Log::Error("Texture2D.SetPixels: the block is outside the texture");
        return;
    }
    if (colors.size() < static_cast<size_t>(w) * h) {
        Log::Error("Texture2D.SetPixels: too few colours for the block");
        return;
    }
    bool opaque = format_ == TextureFormat::RGB24;
    for (int row = 0; row < h; ++row) {
        Color32* dst = pixels_.data() + static_cast<size_t>(y + row) * width_ + x;
        const Color* src = colors.data() + static_cast<size_t>(row) * w;
        for (int col = 0; col < w; ++col) {
            dst[col] = ToColor32(src[col]);
            if (opaque) dst[col].a = 255;
        }
    }
    MarkRows(y, y + h);
    uploadPending_ = true;
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) { SetPixels32(0, 0, width_, height_, colors); }

void Texture2D::SetPixels32(int x, int y, int w, int h, const std::vector<Color32>& colors) {
    if (colors.size() < static_cast<size_t>(std::max(w, 0)) * std::max(h, 0)) {
        Log::Error("Texture2D.SetPixels32: too few colours for the block");
        return;
    }
    SetPixels32(x, y, w, h, colors.data());
}

void Texture2D::SetPixels32(int x, int y, int w, int h, const Color32* colors) {
    if (!CheckReadable("SetPixels32")) return;
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width_ || y + h > height_) {
        Log::Error("Texture2D.SetPixels32: the block is outside the texture");
        return;
    }
    for (int row = 0; row < h; ++row)
        std::memcpy(pixels_.data() + static_cast<size_t>(y + row) * width_ + x,
                    colors + static_cast<size_t>(row) * w, static_cast<size_t>(w) * sizeof(Color32));
    if (format_ == TextureFormat::RGB24)
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col) pixels_[static_cast<size_t>(row) * width_ + col].a = 255;
    MarkRows(y, y + h);
    uploadPending_ = true;
}

void Texture2D::Fill(const Color32& color) {
    if (!CheckReadable("Fill")) return;
    Color32 c = color;
    if (format_ == TextureFormat::RGB24) c.a = 255;
    std::fill(pixels_.begin(), pixels_.end(), c);
    MarkRows(0, height_);
    uploadPending_ = true;
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
    if (!readable_ && !dropAfterUpload_) {
        Log::Error("Texture '" + name + "' is not readable; Apply has nothing to send");
        return;
    }
    uploadPending_ = true;
    if (updateMipmaps) mipsPending_ = true;
    if (makeNoLongerReadable) {
        readable_ = false;
        dropAfterUpload_ = true;
    }
    if (GlContext::alive()) {
        // Keep whatever a pass bound on unit 0: immediate-mode drawing may follow.
        GLint active = 0, bound = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        Upload(0);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
        glActiveTexture(static_cast<GLenum>(active));
    }
}

void Texture2D::Upload(int unit) {
    if (!GlContext::alive()) return;
    if (!tex_.valid()) tex_ = GlTexture(GenTexture()), gpuWidth_ = gpuHeight_ = 0;
    bool fresh = static_cast<int>(gpuWidth_) != width_ || static_cast<int>(gpuHeight_) != height_;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, tex_.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (fresh) {
        glTexImage2D(GL_TEXTURE_2D, 0, format_ == TextureFormat::RGB24 ? GL_RGB8 : GL_RGBA8, width_, height_, 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        gpuWidth_ = static_cast<unsigned>(width_);
        gpuHeight_ = static_cast<unsigned>(height_);
        mipsPending_ = true;
    } else if (dirtyRow1_ > dirtyRow0_) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyRow0_, width_, dirtyRow1_ - dirtyRow0_, GL_RGBA,
                        GL_UNSIGNED_BYTE, pixels_.data() + static_cast<size_t>(dirtyRow0_) * width_);
    }
    if (mipChain_ && mipsPending_) {
        glGenerateMipmap(GL_TEXTURE_2D);
        gpuHasMips_ = true;
        samplerDirty_ = true;
    }
    mipsPending_ = false;
    uploadPending_ = false;
    dirtyRow0_ = dirtyRow1_ = 0;
    if (samplerDirty_) ApplySampler(gpuHasMips_);
    if (dropAfterUpload_) {
        pixels_.clear();
        pixels_.shrink_to_fit();
        dropAfterUpload_ = false;
    }
}

bool Texture2D::Bind(int unit) {
    if (!GlContext::alive()) return false;
    bool stale = !tex_.valid() || static_cast<int>(gpuWidth_) != width_ || static_cast<int>(gpuHeight_) != height_;
    if (uploadPending_ || stale) {
        // The CPU copy is the truth: a texture never applied still shows its pixels.
        if (readable_ || dropAfterUpload_) {
            if (stale) tex_ = GlTexture();
            Upload(unit);
            return true;
        }
        if (stale) return false;
    }
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, tex_.id());
    if (samplerDirty_) ApplySampler(gpuHasMips_);
    return true;
}

bool Texture2D::Reinitialize(int width, int height, TextureFormat format, bool mipChain) {
    if (width < 1 || height < 1) {
        Log::Error("Texture2D.Reinitialize: size must be at least 1 x 1");
        return false;
    }
    width_ = width;
    height_ = height;
    format_ = format;
    mipChain_ = mipChain;
    readable_ = true;
    dropAfterUpload_ = false;
    pixels_.assign(static_cast<size_t>(width_) * height_,
                   format == TextureFormat::RGB24 ? Color32(0, 0, 0, 255) : Color32(0, 0, 0, 0));
    gpuHasMips_ = false;
    gpuWidth_ = gpuHeight_ = 0;
    MarkRows(0, height_);
    uploadPending_ = true;
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    if (!CheckReadable("EncodeToPNG")) return {};
    return ImageCodec::EncodePNG(pixels_.data(), width_, height_, format_ == TextureFormat::RGB24 ? 3 : 4);
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& data, bool markNonReadable) {
    return LoadImage(data.data(), data.size(), markNonReadable);
}

bool Texture2D::LoadImage(const uint8_t* data, size_t size, bool markNonReadable) {
    return LoadImage(data, size, ImageLimits{}, markNonReadable);
}

bool Texture2D::LoadImage(const uint8_t* data, size_t size, const ImageLimits& limits,
                          bool markNonReadable) {
    DecodedImage image;
    std::string error;
    if (!data || !ImageCodec::Decode(data, size, image, error, limits)) {
        Log::Error("Texture2D.LoadImage: " + (error.empty() ? std::string("no data") : error));
        return false;
    }
    TextureFormat f = !image.hasAlpha                     ? TextureFormat::RGB24
                      : format_ == TextureFormat::ARGB32 ? TextureFormat::ARGB32
                                                          : TextureFormat::RGBA32;
    width_ = image.width;
    height_ = image.height;
    format_ = f;
    pixels_ = std::move(image.pixels);
    readable_ = true;
    gpuWidth_ = gpuHeight_ = 0;
    gpuHasMips_ = false;
    MarkRows(0, height_);
    uploadPending_ = true;
    Apply(true, markNonReadable);
    return true;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps) {
    if (!CheckReadable("ReadPixels")) return;
    if (!GraphicsDevice::BindActiveTarget()) {
        Log::Error("Texture2D.ReadPixels: no graphics device");
        return;
    }
    int targetW = 0, targetH = 0;
    GraphicsDevice::ActiveTargetSize(targetW, targetH);
    int sx = static_cast<int>(std::floor(source.x)), sy = static_cast<int>(std::floor(source.y));
    int w = static_cast<int>(std::lround(source.width)), h = static_cast<int>(std::lround(source.height));
    // Clip to the target and to this texture, keeping source and destination aligned.
    if (sx < 0) w += sx, destX -= sx, sx = 0;
    if (sy < 0) h += sy, destY -= sy, sy = 0;
    if (destX < 0) w += destX, sx -= destX, destX = 0;
    if (destY < 0) h += destY, sy -= destY, destY = 0;
    w = std::min({w, targetW - sx, width_ - destX});
    h = std::min({h, targetH - sy, height_ - destY});
    if (w <= 0 || h <= 0) {
        Log::Error("Texture2D.ReadPixels: the rectangle is outside the render target or the texture");
        return;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    if (w == width_ && destX == 0) {
        glReadPixels(sx, sy, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data() + static_cast<size_t>(destY) * width_);
    } else {
        glPixelStorei(GL_PACK_ROW_LENGTH, width_);
        glReadPixels(sx, sy, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels_.data() + static_cast<size_t>(destY) * width_ + destX);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    }
    if (format_ == TextureFormat::RGB24)
        for (int row = destY; row < destY + h; ++row)
            for (int col = destX; col < destX + w; ++col) pixels_[static_cast<size_t>(row) * width_ + col].a = 255;
    MarkRows(destY, destY + h);
    uploadPending_ = true;
    if (recalculateMipMaps) mipsPending_ = true;
}

}  // namespace engine
