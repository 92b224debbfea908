/*
 * Holds a picture as a CPU copy in pixels_ and a GL texture in tex_, and keeps the two in step.
 * Pixel access goes through CheckReadable, which fetches texels that are only on the GPU; writes
 * then mark the changed rows and set uploadPending_. Apply, or else the next Bind, sends them
 * through Upload, which also builds mip levels and sets the sampler. LoadImage fills the texture
 * from an encoded picture, in bands straight to GL where it can. readable_, dropAfterUpload_ and
 * pixelsOnGpuOnly_ tell where the texels are and who may touch them.
 */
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

namespace {
#ifdef TIKO_GLES
constexpr bool kGles = true;
#else
constexpr bool kGles = false;
#endif
}  // namespace

static_assert(sizeof(Color32) == 4, "texels are sent to GL as RGBA bytes");

namespace {
// Maps any coordinate into 0..size-1. With size 4, -1 becomes 0 under Clamp and 3 under Repeat.
// Mirror runs over a period of 8, where 4 becomes 3 and -1, taken as 7, becomes 0. size must be at
// least 1.
int WrapCoord(int c, int size, TextureWrapMode mode) {
    switch (mode) {
        case TextureWrapMode::Clamp:
            return std::clamp(c, 0, size - 1);
        case TextureWrapMode::Repeat: {
            int m = c % size;
            // The remainder of a negative number is negative in C++, hence the shift: -1 % 4 is
            // -1, and adding 4 gives 3.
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
uint8_t ToByte(float f) {
    // Rounds to the nearest step after clamping: 0.5 gives 127.5 and so 128, and 1.7 gives 255.
    return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
}
Color32 ToColor32(const Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}
}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : format_(format), mipChain_(mipChain) {
    // A size below 1 is logged but still gives a usable 1-texel side, so pixels_ is never empty
    // here and wrapping never divides by zero.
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
    // Texels that are only on the GPU must come back first, or the clone would get an empty pixel
    // array.
    if (readable_) FetchPixels();
    copy->pixels_ = pixels_;
    copy->readable_ = readable_;
    copy->filter_ = filter_;
    copy->wrap_ = wrap_;
    copy->aniso_ = aniso_;
    return copy;
}

int Texture2D::mipmapCount() const {
    if (!mipChain_) return 1;
    // Halves the longer side down to 1 and counts the levels: 256 x 64 gives 9. UploadMipLevels
    // must make just as many, since the storage is allocated with this count.
    int n = 1, s = std::max(width_, height_);
    while (s > 1) s >>= 1, ++n;
    return n;
}

// The gate in front of every CPU access to pixels_. Besides the check it brings GPU-only texels
// back, so after a true result pixels_ can be indexed. `what` only names the caller in the log.
bool Texture2D::CheckReadable(const char* what) const {
    if (readable_) {
        FetchPixels();
        return true;
    }
    Log::Error(std::string("Texture '") + name + "' is not readable (" + what + ")");
    return false;
}

void Texture2D::FetchPixels() const {
    if (!pixelsOnGpuOnly_) return;
    // From here on the CPU copy counts as the current one, even when the read below cannot be
    // done; the black fill is what callers see then.
    pixelsOnGpuOnly_ = false;
    pixels_.assign(static_cast<size_t>(width_) * height_, Color32(0, 0, 0, 255));
    if (!tex_.valid()) {
        Log::Error("Texture '" + name + "': its pixels went with the graphics device");
        return;
    }
    // The active unit and the binding of unit 0 are put back at the end, so a read in the middle
    // of drawing does not change what is sampled.
    GLint active = 0, bound = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, tex_.id());
#ifndef TIKO_GLES
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
#endif
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glActiveTexture(static_cast<GLenum>(active));
}

// Rows y0 up to but not including y1. With no upload pending the old range is spent and a new one
// starts, so callers must call this before they set uploadPending_. Otherwise the ranges join:
// 2..3 and 7..8 become 2..8, rows in between included.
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
    // Reads outside the texture follow the wrap mode, unlike SetPixel, which ignores such
    // coordinates.
    x = WrapCoord(x, width_, wrap_);
    y = WrapCoord(y, height_, wrap_);
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (!CheckReadable("GetPixelBilinear")) return Color(1, 0, 1, 1);
    // Texel centres lie at half positions, hence the 0.5. With width 4, u = 0.5 gives fx = 1.5: an
    // even mix of texels 1 and 2. u = 0 gives -0.5, so texel -1 takes part and the wrap mode
    // decides which one that is.
    float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    auto at = [&](int x, int y) -> Color {
        return pixels_[static_cast<size_t>(WrapCoord(y, height_, wrap_)) * width_ +
                       WrapCoord(x, width_, wrap_)];
    };
    Color a = Color::LerpUnclamped(at(x0, y0), at(x0 + 1, y0), tx);
    Color b = Color::LerpUnclamped(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
    return Color::LerpUnclamped(a, b, ty);
}

std::vector<Color> Texture2D::GetPixels() const {
    return GetPixels(0, 0, width_, height_);
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int w, int h) const {
    // An unreadable texture and a block outside it both give an empty vector, and so does a block
    // of zero size, but without a log line.
    if (!CheckReadable("GetPixels")) return {};
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width_ || y + h > height_) {
        Log::Error("Texture2D.GetPixels: the block is outside the texture");
        return {};
    }
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(w) * h);
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col)
            out.push_back(pixels_[static_cast<size_t>(row) * width_ + col]);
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
    // RGB24 texels are kept with alpha 255 in the CPU copy, whatever the caller passes; the other
    // writing methods do the same.
    if (format_ == TextureFormat::RGB24) c.a = 255;
    pixels_[static_cast<size_t>(y) * width_ + x] = c;
    MarkRows(y, y + 1);
    uploadPending_ = true;
}

void Texture2D::SetPixels(const std::vector<Color>& colors) {
    SetPixels(0, 0, width_, height_, colors);
}

void Texture2D::SetPixels(int x, int y, int w, int h, const std::vector<Color>& colors) {
    if (!CheckReadable("SetPixels")) return;
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width_ || y + h > height_) {
        Log::Error("Texture2D.SetPixels: the block is outside the texture");
        return;
    }
    // More colours than needed are accepted and the rest ignored; too few would read past the end
    // of the vector.
    if (colors.size() < static_cast<size_t>(w) * h) {
        Log::Error("Texture2D.SetPixels: too few colours for the block");
        return;
    }
    bool opaque = format_ == TextureFormat::RGB24;
    for (int row = 0; row < h; ++row) {
        // The block's rows lie w apart in the source and width_ apart in the texture, so both
        // pointers are worked out anew for each row.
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

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    SetPixels32(0, 0, width_, height_, colors);
}

void Texture2D::SetPixels32(int x, int y, int w, int h, const std::vector<Color32>& colors) {
    // Negative sizes count as 0 here, since as size_t they would turn into huge numbers. The
    // pointer overload then rejects them as outside the texture.
    if (colors.size() < static_cast<size_t>(std::max(w, 0)) * std::max(h, 0)) {
        Log::Error("Texture2D.SetPixels32: too few colours for the block");
        return;
    }
    SetPixels32(x, y, w, h, colors.data());
}

// `colors` must hold w x h texels, row after row; with a bare pointer that cannot be checked here.
void Texture2D::SetPixels32(int x, int y, int w, int h, const Color32* colors) {
    if (!CheckReadable("SetPixels32")) return;
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width_ || y + h > height_) {
        Log::Error("Texture2D.SetPixels32: the block is outside the texture");
        return;
    }
    for (int row = 0; row < h; ++row)
        std::memcpy(pixels_.data() + static_cast<size_t>(y + row) * width_ + x,
                    colors + static_cast<size_t>(row) * w,
                    static_cast<size_t>(w) * sizeof(Color32));
    if (format_ == TextureFormat::RGB24)
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col)
                pixels_[static_cast<size_t>(row) * width_ + col].a = 255;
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
    // dropAfterUpload_ set means an earlier Apply gave up readability but its texels still wait to
    // be sent, so there is something to upload after all.
    if (!readable_ && !dropAfterUpload_) {
        Log::Error("Texture '" + name + "' is not readable; Apply has nothing to send");
        return;
    }
    if (pixelsOnGpuOnly_) {
        // Nothing changed since the pixels went to the GPU (a change fetches them back first).
        if (makeNoLongerReadable) readable_ = false, pixelsOnGpuOnly_ = false;
        return;
    }
    uploadPending_ = true;
    // Without this, lower levels keep their old content, except when Upload has to allocate the
    // texture and so needs to fill them anyway.
    if (updateMipmaps) mipsPending_ = true;
    if (makeNoLongerReadable) {
        readable_ = false;
        // The CPU copy cannot go yet: Upload still reads it, perhaps only at a later Bind if there
        // is no context now.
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

namespace {

// Mip levels are made here: llvmpipe's glGenerateMipmap draws every level and costs
// milliseconds even for a 256 x 256 stamp picture (a hitch the first time a stamp is taken), and
// for the 4096 x 2048 face-part sheet it holds tens of megabytes while it works; averaging 2 x 2
// texels costs a tenth of the time. Without texture storage, where each level given reallocates
// the chain, only up to this size.
constexpr size_t kCpuMipTexels = size_t{1024} * 1024;

// Storage for every level at once (GL 4.2 or ARB_texture_storage).
bool HasTextureStorage() {
#ifdef TIKO_GLES
    static const bool has = true;  // core in GLES 3.0
#else
    // Asked once and remembered. The version query needs a current context, so the first call has
    // to come after the GlContext::alive() check that the callers make. 42 stands for GL 4.2.
    static const bool has =
        epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
#endif
    return has;
}

// Levels 1 and below of the texture bound to GL_TEXTURE_2D, each the 2 x 2 average of the one
// above (the last row or column repeated where a side is odd); into storage made beforehand when
// `immutable`.
void UploadMipLevels(const Color32* base, int width, int height, bool rgb, bool immutable) {
    std::vector<Color32> above, level;
    const Color32* src = base;
    // Each side halves, stopping at 1, until both are 1: 8 x 2 gives 4 x 1, 2 x 1 and 1 x 1 as
    // levels 1 to 3.
    for (int n = 1; width > 1 || height > 1; ++n) {
        const int w = std::max(1, width / 2), h = std::max(1, height / 2);
        level.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            const Color32* r0 = src + static_cast<size_t>(std::min(2 * y, height - 1)) * width;
            // The limit matters once a side is down to 1: for a level 4 wide and 1 high, r1 is row
            // 0 again, so that row is averaged with itself.
            const Color32* r1 = src + static_cast<size_t>(std::min(2 * y + 1, height - 1)) * width;
            Color32* out = level.data() + static_cast<size_t>(y) * w;
            for (int x = 0; x < w; ++x) {
                const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
                const Color32 a = r0[x0], b = r0[x1], c = r1[x0], d = r1[x1];
                // Adding 2 before the shift rounds to the nearest value: 10, 10, 11 and 11 add up
                // to 42, and 44 >> 2 gives 11. The sum is done in int, so four bytes cannot
                // overflow.
                out[x] = Color32(static_cast<uint8_t>((a.r + b.r + c.r + d.r + 2) >> 2),
                                 static_cast<uint8_t>((a.g + b.g + c.g + d.g + 2) >> 2),
                                 static_cast<uint8_t>((a.b + b.b + c.b + d.b + 2) >> 2),
                                 static_cast<uint8_t>((a.a + b.a + c.a + d.a + 2) >> 2));
            }
        }
        // Fixed storage can be filled but not specified again, which is why the two kinds of
        // texture need different calls.
        if (immutable)
            glTexSubImage2D(GL_TEXTURE_2D, n, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        else
            glTexImage2D(GL_TEXTURE_2D, n, rgb ? GL_RGB8 : GL_RGBA8, w, h, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, level.data());
        // The new level becomes the source of the next one. Swapping keeps src off the buffer that
        // the next round overwrites, and reuses both allocations.
        above.swap(level);
        src = above.data();
        width = w;
        height = h;
    }
}

}  // namespace

void Texture2D::Upload(int unit) {
    if (!GlContext::alive()) return;
    if (!tex_.valid())
        tex_ = GlTexture(GenTexture()), gpuWidth_ = gpuHeight_ = 0, gpuImmutable_ = false;
    // Compared with the size last sent. Reinitialize and LoadImage set the GPU size to 0 to force
    // a full upload even when the dimensions stay the same.
    bool fresh = static_cast<int>(gpuWidth_) != width_ || static_cast<int>(gpuHeight_) != height_;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, tex_.id());
    // Rows of 4-byte texels are always a multiple of 4 long, so GL expects no padding between
    // them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const bool storage = HasTextureStorage();
    if (fresh && storage) {
        // Storage is fixed once made: a new size takes a new texture.
        if (gpuImmutable_) {
            tex_ = GlTexture(GenTexture());
            glBindTexture(GL_TEXTURE_2D, tex_.id());
            // Filter and wrap belong to the GL texture object, so the new one needs them set
            // again.
            samplerDirty_ = true;
        }
        glTexStorage2D(GL_TEXTURE_2D, mipmapCount(),
                       format_ == TextureFormat::RGB24 ? GL_RGB8 : GL_RGBA8, width_, height_);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels_.data());
        gpuImmutable_ = true;
        gpuWidth_ = static_cast<unsigned>(width_);
        gpuHeight_ = static_cast<unsigned>(height_);
        // The lower levels have just been allocated without content, so they must be made even if
        // Apply was told not to update them.
        mipsPending_ = true;
    } else if (fresh) {
        glTexImage2D(GL_TEXTURE_2D, 0, format_ == TextureFormat::RGB24 ? GL_RGB8 : GL_RGBA8, width_,
                     height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        gpuWidth_ = static_cast<unsigned>(width_);
        gpuHeight_ = static_cast<unsigned>(height_);
        mipsPending_ = true;
    } else if (dirtyRow1_ > dirtyRow0_) {
        // Sends whole rows only, which keeps the source contiguous: for dirty rows 10 to 12 of a
        // 256-wide texture, two rows starting at texel 2560.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyRow0_, width_, dirtyRow1_ - dirtyRow0_, GL_RGBA,
                        GL_UNSIGNED_BYTE,
                        pixels_.data() + static_cast<size_t>(dirtyRow0_) * width_);
    }
    if (mipChain_ && mipsPending_) {
        // With fixed storage the levels are averaged here at any size. Without it only up to 1024
        // x 1024 texels; a 2048 x 1024 texture then goes to glGenerateMipmap.
        if ((gpuImmutable_ || static_cast<size_t>(width_) * height_ <= kCpuMipTexels) &&
            !pixels_.empty())
            UploadMipLevels(pixels_.data(), width_, height_, format_ == TextureFormat::RGB24,
                            gpuImmutable_);
        else
            glGenerateMipmap(GL_TEXTURE_2D);
        gpuHasMips_ = true;
        // The minifying filter depends on whether there are mip levels, so it has to be chosen
        // again now.
        samplerDirty_ = true;
    }
    mipsPending_ = false;
    uploadPending_ = false;
    dirtyRow0_ = dirtyRow1_ = 0;
    if (samplerDirty_) ApplySampler(gpuHasMips_);
    // Comes last because both the texel upload and the mip levels read pixels_.
    if (dropAfterUpload_) {
        pixels_.clear();
        pixels_.shrink_to_fit();
        dropAfterUpload_ = false;
    }
}

bool Texture2D::Bind(int unit) {
    if (!GlContext::alive()) return false;
    // True when there is no GL texture or its size is not the current one, as after Reinitialize.
    bool stale = !tex_.valid() || static_cast<int>(gpuWidth_) != width_ ||
                 static_cast<int>(gpuHeight_) != height_;
    if (uploadPending_ || stale) {
        // The CPU copy is the truth: a texture never applied still shows its pixels.
        if (readable_ || dropAfterUpload_) {
            // Lets go of the old texture, so that Upload makes a new one and sends every row.
            if (stale) tex_ = GlTexture();
            Upload(unit);
            return true;
        }
        // No CPU copy may be used to build the texture again, so there is nothing to bind.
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
    // Reinitializing also makes a texture readable again that had given up its CPU copy.
    readable_ = true;
    dropAfterUpload_ = false;
    pixelsOnGpuOnly_ = false;
    pixels_.assign(static_cast<size_t>(width_) * height_,
                   format == TextureFormat::RGB24 ? Color32(0, 0, 0, 255) : Color32(0, 0, 0, 0));
    gpuHasMips_ = false;
    // The format or the number of levels may differ even at the same size; 0 makes Upload allocate
    // anew in any case.
    gpuWidth_ = gpuHeight_ = 0;
    MarkRows(0, height_);
    uploadPending_ = true;
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    if (!CheckReadable("EncodeToPNG")) return {};
    // RGB24 is written without an alpha channel.
    return ImageCodec::EncodePNG(pixels_.data(), width_, height_,
                                 format_ == TextureFormat::RGB24 ? 3 : 4);
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& data, bool markNonReadable) {
    return LoadImage(data.data(), data.size(), markNonReadable);
}

bool Texture2D::LoadImage(const uint8_t* data, size_t size, bool markNonReadable) {
    return LoadImage(data, size, ImageLimits{}, markNonReadable);
}

namespace {
// Rows a band of a picture loaded straight to the GPU: half a megabyte of a 2048-wide picture.
constexpr int kBandRows = 64;
}  // namespace

// Decodes into a new GL texture, kBandRows rows at a time. Needs a live context and a texture
// without a mip chain, both checked by LoadImage. The members change only when the result is
// Decoded.
ImageCodec::Bands Texture2D::LoadInBands(const uint8_t* data, size_t size,
                                         const ImageLimits& limits, std::string& error) {
    GlTexture fresh;
    int w = 0, h = 0;
    bool alpha = true;
    const bool storage = HasTextureStorage();
    GLint active = 0, bound = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    // Allocates the texture once the size is known. It must run before the first band, which
    // relies on w and on this binding.
    auto header = [&](int width, int height, bool hasAlpha) {
        w = width;
        h = height;
        alpha = hasAlpha;
        fresh = GlTexture(GenTexture());
        glBindTexture(GL_TEXTURE_2D, fresh.id());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        const GLenum internal = hasAlpha ? GL_RGBA8 : GL_RGB8;
        if (storage)
            glTexStorage2D(GL_TEXTURE_2D, 1, internal, width, height);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), width, height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, nullptr);
        return true;
    };
    auto band = [&](int y, int rows, const Color32* texels) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, w, rows, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        return true;
    };
    const ImageCodec::Bands result =
        ImageCodec::DecodeInBands(data, size, kBandRows, header, band, error, limits);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glActiveTexture(static_cast<GLenum>(active));
    // Until every row is there the texture keeps what it had; the new one goes with `fresh`.
    if (result != ImageCodec::Bands::Decoded) return result;
    tex_ = std::move(fresh);
    width_ = w;
    height_ = h;
    // The picture decides on alpha: an opaque one becomes RGB24. With alpha, ARGB32 stays as it
    // was and any other format becomes RGBA32.
    format_ = !alpha                             ? TextureFormat::RGB24
              : format_ == TextureFormat::ARGB32 ? TextureFormat::ARGB32
                                                 : TextureFormat::RGBA32;
    pixels_.clear();
    pixels_.shrink_to_fit();
    // Still readable to callers: the first access fetches the texels through CheckReadable.
    pixelsOnGpuOnly_ = true;
    readable_ = true;
    gpuWidth_ = static_cast<unsigned>(w);
    gpuHeight_ = static_cast<unsigned>(h);
    // Tells Upload that a later change of size needs a new texture object.
    gpuImmutable_ = storage;
    gpuHasMips_ = false;
    uploadPending_ = mipsPending_ = dropAfterUpload_ = false;
    dirtyRow0_ = dirtyRow1_ = 0;
    // The new texture object has GL's default filter and wrap; the next Bind sets this texture's
    // own.
    samplerDirty_ = true;
    return result;
}

bool Texture2D::LoadImage(const uint8_t* data, size_t size, const ImageLimits& limits,
                          bool markNonReadable) {
    std::string error;
    // A picture without a mip chain (the GUI's atlases) goes to the GPU a band at a time: never
    // a whole copy in memory beside the GPU's. GLES keeps its CPU copy anyway (see below).
    if (!kGles && !mipChain_ && data && GlContext::alive()) {
        const ImageCodec::Bands bands = LoadInBands(data, size, limits, error);
        if (bands == ImageCodec::Bands::Decoded) {
            if (markNonReadable) readable_ = false, pixelsOnGpuOnly_ = false;
            return true;
        }
        // Failed ends the load. Any other result falls through to decoding the whole picture
        // below, with the error text cleared for it.
        if (bands == ImageCodec::Bands::Failed) {
            Log::Error("Texture2D.LoadImage: " + error);
            return false;
        }
        error.clear();
    }
    DecodedImage image;
    if (!data || !ImageCodec::Decode(data, size, image, error, limits)) {
        Log::Error("Texture2D.LoadImage: " + (error.empty() ? std::string("no data") : error));
        return false;
    }
    TextureFormat f = !image.hasAlpha                    ? TextureFormat::RGB24
                      : format_ == TextureFormat::ARGB32 ? TextureFormat::ARGB32
                                                         : TextureFormat::RGBA32;
    // Nothing was changed up to here, so a picture that does not decode leaves the texture as it
    // was.
    width_ = image.width;
    height_ = image.height;
    format_ = f;
    pixels_ = std::move(image.pixels);
    pixelsOnGpuOnly_ = false;
    readable_ = true;
    // Forces a full upload even if the new picture has the size of the old one.
    gpuWidth_ = gpuHeight_ = 0;
    gpuHasMips_ = false;
    MarkRows(0, height_);
    uploadPending_ = true;
    // Uploads at once if there is a context. If not, uploadPending_ stays set, the CPU copy is
    // kept by the test below, and the next Bind sends it.
    Apply(true, markNonReadable);
    // A picture from a file is rarely read on the CPU: once it is on the GPU its CPU copy goes,
    // and the few readers fetch it back from there.
    // GLES cannot read a texture back directly, so there the copy stays.
    if (readable_ && !uploadPending_ && tex_.valid() && !kGles) {
        pixels_.clear();
        pixels_.shrink_to_fit();
        pixelsOnGpuOnly_ = true;
    }
    return true;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps) {
    // Also fetches GPU-only texels first, so that those around the rectangle survive when the rows
    // are sent back.
    if (!CheckReadable("ReadPixels")) return;
    // glReadPixels reads from the framebuffer that is bound, so the active target has to be bound
    // first.
    if (!GraphicsDevice::BindActiveTarget()) {
        Log::Error("Texture2D.ReadPixels: no graphics device");
        return;
    }
    int targetW = 0, targetH = 0;
    GraphicsDevice::ActiveTargetSize(targetW, targetH);
    // The corner is rounded down and the size to the nearest integer: x = 2.7 with width 9.6 reads
    // 10 columns from column 2.
    int sx = static_cast<int>(std::floor(source.x)), sy = static_cast<int>(std::floor(source.y));
    int w = static_cast<int>(std::lround(source.width)),
        h = static_cast<int>(std::lround(source.height));
    // Clip to the target and to this texture, keeping source and destination aligned.
    if (sx < 0) w += sx, destX -= sx, sx = 0;
    // A cut at the low edge moves both sides alike. In x, a source at -3 with width 10 and destX 0
    // becomes source 0, width 7 and destX 3.
    if (sy < 0) h += sy, destY -= sy, sy = 0;
    if (destX < 0) w += destX, sx -= destX, destX = 0;
    if (destY < 0) h += destY, sy -= destY, destY = 0;
    // Cuts the high edges, which works only now that the offsets are no longer negative.
    w = std::min({w, targetW - sx, width_ - destX});
    h = std::min({h, targetH - sy, height_ - destY});
    if (w <= 0 || h <= 0) {
        Log::Error(
            "Texture2D.ReadPixels: the rectangle is outside the render target or the texture");
        return;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Full rows lie one after another in pixels_, so GL can write them without a row length.
    if (w == width_ && destX == 0) {
        glReadPixels(sx, sy, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels_.data() + static_cast<size_t>(destY) * width_);
    } else {
        // Makes GL step a whole texture row between the rows it writes, leaving the texels on
        // either side alone. It is set back to 0 afterwards because it would apply to later reads
        // as well.
        glPixelStorei(GL_PACK_ROW_LENGTH, width_);
        glReadPixels(sx, sy, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels_.data() + static_cast<size_t>(destY) * width_ + destX);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    }
    // The target's alpha came along with the read; RGB24 texels must have 255.
    if (format_ == TextureFormat::RGB24)
        for (int row = destY; row < destY + h; ++row)
            for (int col = destX; col < destX + w; ++col)
                pixels_[static_cast<size_t>(row) * width_ + col].a = 255;
    MarkRows(destY, destY + h);
    uploadPending_ = true;
    // If not asked for, the lower levels keep their old content when the rows are uploaded at the
    // next Apply or Bind.
    if (recalculateMipMaps) mipsPending_ = true;
}

}  // namespace engine
