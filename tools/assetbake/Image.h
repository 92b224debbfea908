#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetbake {

// Straight-alpha RGBA, 8 bits a channel, rows from the top as in the PNG file.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}

    std::uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    const std::uint8_t* At(int x, int y) const {
        return &pixels[(static_cast<size_t>(y) * width + x) * 4];
    }
};

// Rectangle in image pixels, rows from the top.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The smallest rectangle holding every pixel with alpha above zero. A wholly transparent image
// keeps one pixel in its middle, so that a sprite never has an empty rectangle.
PixelRect OpaqueBounds(const Image& image);

Image Crop(const Image& image, const PixelRect& rect);

// Copies src into dst at (x, y) and repeats its outermost rows and columns `extrude` pixels
// outwards, so that filtering at a sprite's edge never reaches a neighbour.
void Blit(const Image& src, Image& dst, int x, int y, int extrude);

// Gives fully transparent pixels the colour of a visible neighbour (a few pixels deep), so that
// straight-alpha filtering does not pull dark fringes into the edges.
void BleedColour(Image& image, int passes);

// Writes an 8-bit RGBA PNG. Throws std::runtime_error with the reason on failure.
void WritePng(const Image& image, const std::filesystem::path& path);

// Reads any PNG as straight RGBA. Throws std::runtime_error with the reason on failure.
Image ReadPng(const std::filesystem::path& path);

}  // namespace assetbake
