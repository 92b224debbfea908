#include "engine/graphics/ImageCodec.h"

#include <libdeflate.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace engine {
namespace {

// libpng and libjpeg report errors by longjmp, which skips C++ destructors and makes locals
// changed after setjmp unreliable. So the functions that call setjmp hold only plain C data,
// and the pixels grow in a vector owned by the caller through a function that cannot throw.

struct DecodeInput {
    const uint8_t* data;
    size_t size;
    size_t pos;
    char message[200];
};

void SetMessage(DecodeInput* in, const char* text) {
    std::snprintf(in->message, sizeof in->message, "%s", text);
}

// Room for `count` pixels, growing by doubling up to `total` so that a file cut short never
// costs the whole picture's memory.
bool Grow(std::vector<Color32>* pixels, size_t count, size_t total) noexcept {
    try {
        if (pixels->capacity() < count)
            pixels->reserve(std::min(total, std::max(count, pixels->capacity() * 2)));
        pixels->resize(count);
        return true;
    } catch (...) {
        return false;
    }
}

// Files keep their first row at the top, textures at the bottom.
void FlipRows(std::vector<Color32>* pixels, size_t width, size_t height) {
    Color32* p = pixels->data();
    for (size_t y = 0; y < height / 2; ++y)
        std::swap_ranges(p + y * width, p + (y + 1) * width, p + (height - 1 - y) * width);
}

bool WithinLimits(size_t w, size_t h, const ImageLimits& limits, DecodeInput* in,
                  const char* kind) {
    if (w == 0 || h == 0) {
        std::snprintf(in->message, sizeof in->message, "the %s has no pixels", kind);
        return false;
    }
    if (w > static_cast<size_t>(std::max(limits.maxWidth, 0)) ||
        h > static_cast<size_t>(std::max(limits.maxHeight, 0)) ||
        w * h > limits.maxDecodedBytes / 4) {
        std::snprintf(in->message, sizeof in->message,
                      "the %s is %zu x %zu, larger than the %d x %d and %zu bytes allowed", kind, w,
                      h, limits.maxWidth, limits.maxHeight, limits.maxDecodedBytes);
        return false;
    }
    return true;
}

void PngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* in = static_cast<DecodeInput*>(png_get_io_ptr(png));
    if (length > in->size - in->pos) png_error(png, "truncated PNG data");
    std::memcpy(out, in->data + in->pos, length);
    in->pos += length;
}

void PngError(png_structp png, png_const_charp message) {
    if (auto* in = static_cast<DecodeInput*>(png_get_error_ptr(png))) SetMessage(in, message);
    png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}

// The largest ancillary chunk (text, colour profile) worth holding in memory.
constexpr png_alloc_size_t kPngChunkLimit = 8u << 20;

uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// ---- The direct path: 8-bit RGB and RGBA, not interlaced ----
//
// What the game writes and most of what it ships. The whole zlib stream is inflated at once by
// libdeflate into a buffer sized from the header (zlib's inflater copies repeats byte by byte, so
// long runs of transparent texels cost three times more than anything else) and the rows are
// unfiltered in place. Everything else (palettes, grey, 16 bits, interlacing, colour keys) goes
// to libpng.

enum class Direct { Decoded, Failed, NotForMe };

uint8_t PaethPredict(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Undoes one row's filter in place; `prev` is the row above, unfiltered (zeros for the first).
bool Unfilter(int type, uint8_t* row, const uint8_t* prev, size_t bytes, size_t bpp) {
    switch (type) {
        case 0:
            return true;
        case 1:
            if (bpp == 4) {
                // Two texels at once, bytes added without carries between them: the second texel
                // gets the first added first, then both get the texel to their left.
                auto add = [](uint64_t a, uint64_t b) {
                    constexpr uint64_t kLow = 0x7F7F7F7F7F7F7F7Full, kHigh = ~kLow;
                    return ((a & kLow) + (b & kLow)) ^ ((a ^ b) & kHigh);
                };
                uint64_t left = 0;  // the texel to the left, in both halves
                size_t i = 0;
                for (; i + 8 <= bytes; i += 8) {
                    uint64_t v;
                    std::memcpy(&v, row + i, 8);
                    v = add(add(v, v << 32), left);
                    std::memcpy(row + i, &v, 8);
                    left = (v >> 32) | (v & 0xFFFFFFFF00000000ull);
                }
                // A row of one texel has none to its left.
                for (i = std::max(i, bpp); i < bytes; ++i)
                    row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
                return true;
            }
            for (size_t i = bpp; i < bytes; ++i)
                row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
            return true;
        case 2: {
            // Eight lanes at once, added without carries between them.
            size_t i = 0;
            for (; i + 8 <= bytes; i += 8) {
                uint64_t v, p;
                std::memcpy(&v, row + i, 8);
                std::memcpy(&p, prev + i, 8);
                constexpr uint64_t kLow = 0x7F7F7F7F7F7F7F7Full, kHigh = ~kLow;
                v = ((v & kLow) + (p & kLow)) ^ ((v ^ p) & kHigh);
                std::memcpy(row + i, &v, 8);
            }
            for (; i < bytes; ++i) row[i] = static_cast<uint8_t>(row[i] + prev[i]);
            return true;
        }
        case 3:
            for (size_t i = 0; i < bpp; ++i) row[i] = static_cast<uint8_t>(row[i] + (prev[i] >> 1));
            for (size_t i = bpp; i < bytes; ++i)
                row[i] = static_cast<uint8_t>(row[i] + ((row[i - bpp] + prev[i]) >> 1));
            return true;
        case 4:
            for (size_t i = 0; i < bpp; ++i) row[i] = static_cast<uint8_t>(row[i] + prev[i]);
            for (size_t i = bpp; i < bytes; ++i)
                row[i] = static_cast<uint8_t>(row[i] +
                                              PaethPredict(row[i - bpp], prev[i], prev[i - bpp]));
            return true;
        default:
            return false;
    }
}

struct InflaterDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// The chunks the direct path reads: the size, the colour type and the image data, checked.
struct DirectChunks {
    uint32_t w = 0, h = 0;
    int colorType = -1;
    std::vector<std::pair<const uint8_t*, size_t>> idat;
};

Direct ParseDirectChunks(DecodeInput* in, const ImageLimits* limits, DirectChunks* c) {
    const uint8_t* d = in->data;
    const size_t size = in->size;
    size_t pos = 8;
    uint32_t& w = c->w;
    uint32_t& h = c->h;
    int& colorType = c->colorType;
    auto& idat = c->idat;
    bool ended = false;
    while (!ended) {
        if (size - pos < 12) {
            SetMessage(in, "truncated PNG data");
            return Direct::Failed;
        }
        const uint32_t length = BigEndian32(d + pos);
        const uint8_t* type = d + pos + 4;
        if (length > 0x7FFFFFFFu || size - pos - 12 < length) {
            SetMessage(in, "truncated PNG data");
            return Direct::Failed;
        }
        const uint8_t* body = type + 4;
        if (static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), type, length + 4)) !=
            BigEndian32(body + length))
            return Direct::NotForMe;  // libpng says what is wrong with it
        const bool first = pos == 8;
        pos += 12 + static_cast<size_t>(length);
        if (first != (std::memcmp(type, "IHDR", 4) == 0)) return Direct::NotForMe;
        if (first) {
            if (length != 13) return Direct::NotForMe;
            w = BigEndian32(body);
            h = BigEndian32(body + 4);
            if (!WithinLimits(w, h, *limits, in, "PNG")) return Direct::Failed;
            colorType = body[9];
            if (body[8] != 8 || (colorType != 2 && colorType != 6) || body[10] != 0 ||
                body[11] != 0 || body[12] != 0)
                return Direct::NotForMe;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            idat.emplace_back(body, length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        } else if (std::memcmp(type, "tRNS", 4) == 0 || !(type[0] & 0x20)) {
            return Direct::NotForMe;  // a colour key, or a critical chunk of its own kind
        }
    }
    return idat.empty() ? Direct::NotForMe : Direct::Decoded;
}

Direct DecodePNGDirect(DecodeInput* in, const ImageLimits* limits, DecodedImage* out) noexcept {
    try {
        DirectChunks chunks;
        if (Direct r = ParseDirectChunks(in, limits, &chunks); r != Direct::Decoded) return r;
        const uint32_t w = chunks.w, h = chunks.h;
        const int colorType = chunks.colorType;
        const auto& idat = chunks.idat;
        const size_t bpp = colorType == 6 ? 4 : 3;
        const size_t rowBytes = static_cast<size_t>(w) * bpp, stride = rowBytes + 1;
        const size_t filteredSize = stride * h, total = static_cast<size_t>(w) * h;
        // RGBA rows unfilter into the very buffer they were inflated into, each moving one
        // filter byte per row towards the start: the pixels need room for h bytes more.
        std::vector<Color32>& pixels = out->pixels;
        std::vector<uint8_t> separate;
        uint8_t* filtered;
        if (bpp == 4) {
            pixels.resize(total + (h + 3) / 4);
            filtered = reinterpret_cast<uint8_t*>(pixels.data());
        } else {
            separate.resize(filteredSize);
            pixels.resize(total);
            filtered = separate.data();
        }
        std::vector<uint8_t> joined;
        const uint8_t* stream = idat[0].first;
        size_t streamSize = idat[0].second;
        if (idat.size() > 1) {
            for (auto& [p, n] : idat) joined.insert(joined.end(), p, p + n);
            stream = joined.data();
            streamSize = joined.size();
        }
        std::unique_ptr<libdeflate_decompressor, InflaterDeleter> inflater(
            libdeflate_alloc_decompressor());
        if (!inflater) {
            SetMessage(in, "out of memory");
            return Direct::Failed;
        }
        size_t produced = 0;
        const libdeflate_result r = libdeflate_zlib_decompress(inflater.get(), stream, streamSize,
                                                               filtered, filteredSize, &produced);
        if (r == LIBDEFLATE_INSUFFICIENT_SPACE) return Direct::NotForMe;  // more data than rows
        if (r != LIBDEFLATE_SUCCESS || produced != filteredSize) {
            SetMessage(in, r == LIBDEFLATE_SUCCESS || r == LIBDEFLATE_SHORT_OUTPUT
                               ? "not enough image data"
                               : "bad PNG data");
            return Direct::Failed;
        }
        uint8_t* dst = reinterpret_cast<uint8_t*>(pixels.data());
        const std::vector<uint8_t> zeros(rowBytes, 0);
        const uint8_t* prev = zeros.data();
        for (size_t y = 0; y < h; ++y) {
            uint8_t* row = filtered + y * stride;
            const int type = row[0];
            if (bpp == 4) {
                uint8_t* target = dst + y * rowBytes;
                std::memmove(target, row + 1, rowBytes);
                if (!Unfilter(type, target, prev, rowBytes, bpp)) {
                    SetMessage(in, "bad adaptive filter value");
                    return Direct::Failed;
                }
                prev = target;
            } else {
                if (!Unfilter(type, row + 1, prev, rowBytes, bpp)) {
                    SetMessage(in, "bad adaptive filter value");
                    return Direct::Failed;
                }
                prev = row + 1;
                Color32* target = pixels.data() + y * w;
                for (size_t x = 0; x < w; ++x)
                    target[x] = Color32(row[1 + 3 * x], row[2 + 3 * x], row[3 + 3 * x], 255);
            }
        }
        pixels.resize(total);
        FlipRows(&pixels, w, h);
        out->width = static_cast<int>(w);
        out->height = static_cast<int>(h);
        out->hasAlpha = colorType == 6;
        return Direct::Decoded;
    } catch (...) {
        SetMessage(in, "out of memory");
        return Direct::Failed;
    }
}

bool DecodePNG(DecodeInput* in, const ImageLimits* limits, DecodedImage* out) {
    // The header chunk comes first and says the size: refuse a picture beyond the limits before
    // libpng reads any further.
    if (in->size >= 24 && std::memcmp(in->data + 12, "IHDR", 4) == 0 &&
        !WithinLimits(BigEndian32(in->data + 16), BigEndian32(in->data + 20), *limits, in, "PNG"))
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, in, PngError, PngWarning);
    if (!png) {
        SetMessage(in, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (!in->message[0]) SetMessage(in, "bad PNG data");
        return false;
    }
    png_set_read_fn(png, in, PngRead);
    png_set_chunk_malloc_max(png, kPngChunkLimit);
    // Text, colour profiles and the like are never used, and libpng reads a text chunk whole
    // into memory, whatever size its header claims: skip them all (tRNS is kept).
    static const png_byte kIgnored[] =
        "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0"
        "pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0tEXt\0tIME\0zTXt";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kIgnored, 17);
    png_read_info(png, info);
    const size_t w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (!WithinLimits(w, h, *limits, in, "PNG")) png_longjmp(png, 1);
    const int colorType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    out->hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    if (depth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != w * 4) png_error(png, "unexpected PNG row layout");
    const size_t total = w * h;
    if (passes > 1) {
        // Every pass visits every row: the whole picture is needed from the start.
        if (!Grow(&out->pixels, total, total)) png_error(png, "out of memory");
        for (int pass = 0; pass < passes; ++pass)
            for (size_t y = 0; y < h; ++y)
                png_read_row(png, reinterpret_cast<png_bytep>(out->pixels.data() + y * w), nullptr);
    } else {
        for (size_t y = 0; y < h; ++y) {
            if (!Grow(&out->pixels, (y + 1) * w, total)) png_error(png, "out of memory");
            png_read_row(png, reinterpret_cast<png_bytep>(out->pixels.data() + y * w), nullptr);
        }
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    FlipRows(&out->pixels, w, h);
    out->width = static_cast<int>(w);
    out->height = static_cast<int>(h);
    return true;
}

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    DecodeInput* in;
};

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    SetMessage(err->in, text);
    std::longjmp(err->jump, 1);
}

// Warnings stay quiet, except the one for data that ends early: libjpeg would fill the rest
// of the picture with grey and call it a success.
void JpegMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) JpegErrorExit(cinfo);
}

// A progressive file can hold thousands of scans, each a pass over the whole picture.
constexpr int kMaxJpegScans = 200;

void JpegProgress(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) return;
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxJpegScans) {
        auto* err = reinterpret_cast<JpegError*>(cinfo->err);
        SetMessage(err->in, "the JPEG has too many scans");
        std::longjmp(err->jump, 1);
    }
}

bool DecodeJPEG(DecodeInput* in, const ImageLimits* limits, DecodedImage* out) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    jpeg_progress_mgr progress;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    err.mgr.emit_message = JpegMessage;
    err.in = in;
    progress.progress_monitor = JpegProgress;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        if (!in->message[0]) SetMessage(in, "bad JPEG data");
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;
    // libjpeg's own buffers (a progressive file keeps every coefficient) stay within the limit.
    cinfo.mem->max_memory_to_use =
        static_cast<long>(std::min<size_t>(limits->maxDecodedBytes, LONG_MAX / 4) * 2 + (16 << 20));
    jpeg_mem_src(&cinfo, in->data, static_cast<unsigned long>(in->size));
    jpeg_read_header(&cinfo, TRUE);
    if (!WithinLimits(cinfo.image_width, cinfo.image_height, *limits, in, "JPEG"))
        std::longjmp(err.jump, 1);
    cinfo.out_color_space = JCS_EXT_RGBA;  // alpha 255, the layout of Color32
    jpeg_start_decompress(&cinfo);
    const size_t w = cinfo.output_width, h = cinfo.output_height;
    if (!WithinLimits(w, h, *limits, in, "JPEG") || cinfo.output_components != 4) {
        if (!in->message[0]) SetMessage(in, "unsupported JPEG");
        std::longjmp(err.jump, 1);
    }
    const size_t total = w * h;
    while (cinfo.output_scanline < cinfo.output_height) {
        const size_t y = cinfo.output_scanline;
        if (!Grow(&out->pixels, (y + 1) * w, total)) {
            SetMessage(in, "out of memory");
            std::longjmp(err.jump, 1);
        }
        JSAMPROW row = reinterpret_cast<JSAMPROW>(out->pixels.data() + y * w);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    FlipRows(&out->pixels, w, h);
    out->width = static_cast<int>(w);
    out->height = static_cast<int>(h);
    out->hasAlpha = false;
    return true;
}

struct EncodeOutput {
    std::vector<uint8_t>* bytes;
    char message[200];
};

bool Append(std::vector<uint8_t>* bytes, const uint8_t* data, size_t length) noexcept {
    try {
        bytes->insert(bytes->end(), data, data + length);
        return true;
    } catch (...) {
        return false;
    }
}

void PngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<EncodeOutput*>(png_get_io_ptr(png));
    if (!Append(sink->bytes, data, length)) png_error(png, "out of memory");
}
void PngFlush(png_structp) {}

void PngEncodeError(png_structp png, png_const_charp message) {
    if (auto* sink = static_cast<EncodeOutput*>(png_get_error_ptr(png)))
        std::snprintf(sink->message, sizeof sink->message, "%s", message);
    png_longjmp(png, 1);
}

bool EncodePNGInto(const Color32* pixels, int width, int height, int channels, uint8_t* row,
                   EncodeOutput* sink) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, sink, PngEncodeError, PngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, sink, PngWrite, PngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Four times faster than the defaults for nearly the same size on painted surfaces.
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    const size_t rowBytes = static_cast<size_t>(width) * channels;
    for (int y = height - 1; y >= 0; --y) {
        const Color32* src = pixels + static_cast<size_t>(y) * width;
        if (channels == 4) {
            std::memcpy(row, src, rowBytes);
        } else {
            for (int x = 0; x < width; ++x) {
                row[x * 3] = src[x].r;
                row[x * 3 + 1] = src[x].g;
                row[x * 3 + 2] = src[x].b;
            }
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<uint8_t> ImageCodec::EncodePNG(const Color32* pixels, int width, int height,
                                           int channels) {
    std::vector<uint8_t> out;
    if (!pixels || width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return out;
    std::vector<uint8_t> row(static_cast<size_t>(width) * channels);
    EncodeOutput sink{&out, {}};
    if (!EncodePNGInto(pixels, width, height, channels, row.data(), &sink)) out.clear();
    return out;
}

bool ImageCodec::Decode(const uint8_t* data, size_t size, DecodedImage& out, std::string& error,
                        const ImageLimits& limits) {
    static const uint8_t pngSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out = DecodedImage{};
    DecodeInput in{data, size, 0, {}};
    bool ok = false;
    if (data && size >= 8 && std::memcmp(data, pngSig, 8) == 0) {
        const Direct direct = DecodePNGDirect(&in, &limits, &out);
        if (direct == Direct::NotForMe) {
            out = DecodedImage{};
            in.message[0] = 0;
            ok = DecodePNG(&in, &limits, &out);
        } else {
            ok = direct == Direct::Decoded;
        }
    } else if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        ok = DecodeJPEG(&in, &limits, &out);
    } else {
        SetMessage(&in, "not a PNG or JPEG image");
    }
    if (!ok) {
        out = DecodedImage{};
        error = in.message;
    }
    return ok;
}

ImageCodec::Bands ImageCodec::DecodeInBands(const uint8_t* data, size_t size, int bandRows,
                                            const std::function<bool(int, int, bool)>& header,
                                            const BandSink& band, std::string& error,
                                            const ImageLimits& limits) {
    static const uint8_t pngSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!data || size < 8 || std::memcmp(data, pngSig, 8) != 0 || bandRows < 1)
        return Bands::NotForMe;
    DecodeInput in{data, size, 0, {}};
    try {
        DirectChunks chunks;
        const Direct parsed = ParseDirectChunks(&in, &limits, &chunks);
        if (parsed != Direct::Decoded) {
            error = in.message;
            return parsed == Direct::Failed ? Bands::Failed : Bands::NotForMe;
        }
        const int w = static_cast<int>(chunks.w), h = static_cast<int>(chunks.h);
        const size_t bpp = chunks.colorType == 6 ? 4 : 3;
        const size_t rowBytes = static_cast<size_t>(w) * bpp;
        if (!header(w, h, chunks.colorType == 6)) return Bands::NotForMe;
        z_stream z{};
        if (inflateInit(&z) != Z_OK) {
            error = "out of memory";
            return Bands::Failed;
        }
        std::unique_ptr<z_stream, int (*)(z_stream*)> ender(&z, inflateEnd);
        // One row at a time out of the stream: its filter byte, then the row; the row above
        // kept unfiltered for the next.
        std::vector<uint8_t> row(rowBytes + 1), prev(rowBytes, 0);
        const int rows = std::min(bandRows, h);
        std::vector<Color32> texels(static_cast<size_t>(rows) * w);
        size_t chunk = 0;
        int inBand = 0, done = 0;
        for (int y = 0; y < h; ++y) {
            z.next_out = row.data();
            z.avail_out = static_cast<uInt>(row.size());
            while (z.avail_out > 0) {
                if (z.avail_in == 0 && chunk < chunks.idat.size()) {
                    z.next_in = const_cast<Bytef*>(chunks.idat[chunk].first);
                    z.avail_in = static_cast<uInt>(chunks.idat[chunk].second);
                    ++chunk;
                }
                const int r = inflate(&z, Z_NO_FLUSH);
                if (r == Z_STREAM_END && z.avail_out > 0) {
                    error = "not enough image data";
                    return Bands::Failed;
                }
                if (r != Z_OK && r != Z_STREAM_END &&
                    !(r == Z_BUF_ERROR && z.avail_in == 0 && chunk < chunks.idat.size())) {
                    error = r == Z_BUF_ERROR ? "not enough image data" : "bad PNG data";
                    return Bands::Failed;
                }
            }
            if (!Unfilter(row[0], row.data() + 1, prev.data(), rowBytes, bpp)) {
                error = "bad adaptive filter value";
                return Bands::Failed;
            }
            std::memcpy(prev.data(), row.data() + 1, rowBytes);
            // File rows come top first; the band holds them bottom first.
            const int bandHeight = std::min(rows, h - (y - inBand));
            Color32* out = texels.data() + static_cast<size_t>(bandHeight - 1 - inBand) * w;
            const uint8_t* src = row.data() + 1;
            if (bpp == 4)
                std::memcpy(out, src, rowBytes);
            else
                for (int x = 0; x < w; ++x)
                    out[x] = Color32(src[3 * x], src[3 * x + 1], src[3 * x + 2], 255);
            if (++inBand == bandHeight) {
                done += bandHeight;
                if (!band(h - done, bandHeight, texels.data())) return Bands::Failed;
                inBand = 0;
            }
        }
        // The stream's own check at its end, past the last row.
        for (uint8_t spare = 0;;) {
            z.next_out = &spare;
            z.avail_out = 1;
            if (z.avail_in == 0 && chunk < chunks.idat.size()) {
                z.next_in = const_cast<Bytef*>(chunks.idat[chunk].first);
                z.avail_in = static_cast<uInt>(chunks.idat[chunk].second);
                ++chunk;
            }
            const int r = inflate(&z, Z_NO_FLUSH);
            if (r == Z_STREAM_END) break;
            if (r == Z_DATA_ERROR) {
                error = "bad PNG data";
                return Bands::Failed;
            }
            if (r != Z_OK || z.avail_out == 0) break;  // cut short or more data: rows are whole
        }
        return Bands::Decoded;
    } catch (...) {
        error = "out of memory";
        return Bands::Failed;
    }
}

}  // namespace engine
