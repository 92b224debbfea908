/*
 * Holds the pixel work on Image and its way to and from PNG files. OpaqueBounds finds the visible
 * part, Crop cuts a rectangle out, Blit places a picture in a larger one, and BleedColour fills in
 * colour under transparent pixels. They work on straight alpha and share no state. WritePng uses
 * libpng's row interface with its setjmp error handling, ReadPng the simplified one; both turn a
 * libpng failure into an exception.
 */
#include "tools/assetbake/Image.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace assetbake {

PixelRect OpaqueBounds(const Image& image) {
    // The bounds start inside out, so the first visible pixel sets all four, and a maxX still at
    // -1 means that none was found.
    int minX = image.width, minY = image.height, maxX = -1, maxY = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.At(x, y)[3] == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) return {image.width / 2, image.height / 2, 1, 1};
    // Both ends are inclusive, hence the + 1: columns 3 to 7 make a width of 5.
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// The rectangle must lie wholly inside the image, as nothing is clamped here. Rows are contiguous,
// so each is copied in one go.
Image Crop(const Image& image, const PixelRect& rect) {
    Image out(rect.width, rect.height);
    for (int y = 0; y < rect.height; ++y) {
        std::copy_n(image.At(rect.x, rect.y + y), static_cast<size_t>(rect.width) * 4,
                    out.At(0, y));
    }
    return out;
}

// Overwrites dst, alpha included, without blending, and drops what falls outside it. The clamps
// need src to have at least one pixel each way.
void Blit(const Image& src, Image& dst, int x, int y, int extrude) {
    for (int dy = -extrude; dy < src.height + extrude; ++dy) {
        int ty = y + dy;
        if (ty < 0 || ty >= dst.height) continue;
        int sy = std::clamp(dy, 0, src.height - 1);
        for (int dx = -extrude; dx < src.width + extrude; ++dx) {
            int tx = x + dx;
            if (tx < 0 || tx >= dst.width) continue;
            // With a width of 10 and extrude 2, dx runs from -2 to 11: -2 and -1 read column 0,
            // while 10 and 11 read column 9.
            int sx = std::clamp(dx, 0, src.width - 1);
            std::copy_n(src.At(sx, sy), 4, dst.At(tx, ty));
        }
    }
}

// Each pass grows the coloured area by one pixel in all eight directions. Alpha is left at 0, so
// the picture looks the same until it is filtered.
void BleedColour(Image& image, int passes) {
    const int w = image.width, h = image.height;
    // 0: transparent without colour yet, 1: has a colour to give.
    std::vector<std::uint8_t> done(static_cast<size_t>(w) * h);
    for (int i = 0; i < w * h; ++i) done[i] = image.pixels[static_cast<size_t>(i) * 4 + 3] > 0;
    std::vector<int> filled;
    for (int pass = 0; pass < passes; ++pass) {
        filled.clear();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (done[static_cast<size_t>(y) * w + x]) continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (int oy = -1; oy <= 1; ++oy) {
                    for (int ox = -1; ox <= 1; ++ox) {
                        int nx = x + ox, ny = y + oy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        if (!done[static_cast<size_t>(ny) * w + nx]) continue;
                        const std::uint8_t* p = image.At(nx, ny);
                        r += p[0];
                        g += p[1];
                        b += p[2];
                        ++n;
                    }
                }
                if (n == 0) continue;
                std::uint8_t* p = image.At(x, y);
                // The plain mean of the neighbours that have colour, rounded down: reds of 100,
                // 200 and 201 give 501 / 3 = 167.
                p[0] = static_cast<std::uint8_t>(r / n);
                p[1] = static_cast<std::uint8_t>(g / n);
                p[2] = static_cast<std::uint8_t>(b / n);
                filled.push_back(y * w + x);
            }
        }
        if (filled.empty()) break;
        // Marked after the whole pass, so pixels filled in this pass do not feed each other and
        // the scan order does not matter. Without this, colour would run right across the image in
        // one pass.
        for (int i : filled) done[i] = 1;
    }
}

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

void WritePng(const Image& image, const std::filesystem::path& path) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) throw std::runtime_error("cannot write " + path.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("libpng: out of memory");
    }
    // libpng reports errors by jumping back to this point, so it must be set before the first call
    // that writes. The file is opened before it and is closed by its owner when the exception
    // leaves.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed writing " + path.string());
    }
    png_init_io(png, file.get());
    // Fast settings: nearly the default size at a fraction of the time.
    png_set_compression_level(png, 6);
    png_set_compression_strategy(png, Z_RLE);
    // Sub stores each pixel as the difference from the one to its left, which turns flat areas
    // into runs of zeros that the run-length strategy packs well.
    png_set_filter(png, 0, PNG_FILTER_SUB);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, const_cast<png_bytep>(image.At(0, y)));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

Image ReadPng(const std::filesystem::path& path) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) {
        throw std::runtime_error(path.string() + ": " + img.message);
    }
    // The format must be chosen between the two read calls: the first gives the size, the second
    // converts to this layout. A row stride of 0 means tightly packed rows, just as Image keeps
    // them.
    img.format = PNG_FORMAT_RGBA;
    Image out(static_cast<int>(img.width), static_cast<int>(img.height));
    if (!png_image_finish_read(&img, nullptr, out.pixels.data(), 0, nullptr)) {
        std::string reason = img.message;
        png_image_free(&img);
        throw std::runtime_error(path.string() + ": " + reason);
    }
    return out;
}

}  // namespace assetbake
