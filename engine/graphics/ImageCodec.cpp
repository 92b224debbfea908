#include "engine/graphics/ImageCodec.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace engine {
namespace {

struct PngWriteState {
    std::vector<uint8_t>* out;
};

void PngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
    state->out->insert(state->out->end(), data, data + length);
}
void PngFlush(png_structp) {}

struct PngReadState {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void PngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* state = static_cast<PngReadState*>(png_get_io_ptr(png));
    if (state->pos + length > state->size) png_error(png, "truncated PNG data");
    std::memcpy(out, state->data + state->pos, length);
    state->pos += length;
}

void PngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error) *error = message;
    png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}

bool DecodePNG(const uint8_t* data, size_t size, DecodedImage& out, std::string& error) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, PngError, PngWarning);
    if (!png) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    PngReadState state{data, size, 0};
    std::vector<uint8_t> rgba;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (error.empty()) error = "bad PNG data";
        return false;
    }
    png_set_read_fn(png, &state, PngRead);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info);
    png_uint_32 h = png_get_image_height(png, info);
    int colorType = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) png_error(png, "unsupported PNG size");
    if (depth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    rgba.resize(static_cast<size_t>(w) * h * 4);
    rows.resize(h);
    // Bottom row first in memory: point the file's first row at the last texture row.
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = rgba.data() + static_cast<size_t>(h - 1 - y) * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.hasAlpha = alpha;
    out.pixels.resize(static_cast<size_t>(w) * h);
    std::memcpy(out.pixels.data(), rgba.data(), rgba.size());
    return true;
}

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JpegQuiet(j_common_ptr) {}

void JpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

bool DecodeJPEG(const uint8_t* data, size_t size, DecodedImage& out, std::string& error) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    err.mgr.output_message = JpegQuiet;  // warnings such as a short file are not worth stderr
    err.message[0] = 0;
    std::vector<uint8_t> rgb;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        error = err.message[0] ? err.message : "bad JPEG data";
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    int w = static_cast<int>(cinfo.output_width), h = static_cast<int>(cinfo.output_height);
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || cinfo.output_components != 3) {
        jpeg_destroy_decompress(&cinfo);
        error = "unsupported JPEG";
        return false;
    }
    rgb.resize(static_cast<size_t>(w) * 3);
    out.width = w;
    out.height = h;
    out.hasAlpha = false;
    out.pixels.resize(static_cast<size_t>(w) * h);
    while (cinfo.output_scanline < cinfo.output_height) {
        int fileRow = static_cast<int>(cinfo.output_scanline);
        JSAMPROW row = rgb.data();
        jpeg_read_scanlines(&cinfo, &row, 1);
        Color32* dst = out.pixels.data() + static_cast<size_t>(h - 1 - fileRow) * w;
        for (int x = 0; x < w; ++x) dst[x] = Color32(rgb[x * 3], rgb[x * 3 + 1], rgb[x * 3 + 2], 255);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

std::vector<uint8_t> ImageCodec::EncodePNG(const Color32* pixels, int width, int height, int channels) {
    std::vector<uint8_t> out;
    if (width <= 0 || height <= 0) return out;
    std::string error;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, PngError, PngWarning);
    if (!png) return out;
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> row(static_cast<size_t>(width) * channels);
    PngWriteState state{&out};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return out;
    }
    png_set_write_fn(png, &state, PngWrite, PngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Four times faster than the defaults for nearly the same size on painted surfaces.
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    for (int y = height - 1; y >= 0; --y) {
        const Color32* src = pixels + static_cast<size_t>(y) * width;
        if (channels == 4) {
            std::memcpy(row.data(), src, row.size());
        } else {
            for (int x = 0; x < width; ++x) {
                row[x * 3] = src[x].r;
                row[x * 3 + 1] = src[x].g;
                row[x * 3 + 2] = src[x].b;
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool ImageCodec::Decode(const uint8_t* data, size_t size, DecodedImage& out, std::string& error) {
    static const uint8_t pngSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(data, pngSig, 8) == 0) return DecodePNG(data, size, out, error);
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return DecodeJPEG(data, size, out, error);
    error = "not a PNG or JPEG image";
    return false;
}

}  // namespace engine
