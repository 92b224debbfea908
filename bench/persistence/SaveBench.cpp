// What saving a body part costs: encoding its 2048 x 2048 stamp surface as PNG, with our encoder
// and with libpng on the same pixels (single-threaded at level 1, and at its defaults for size).
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/backends/headless/HeadlessGl.h"
#include "engine/graphics/FastPng.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "src/paint/SetupCharacterTextures.h"

using engine::Color32;

namespace {

constexpr int kSize = 2048;

// A stamp surface as a child leaves it: transparent, with a handful of the game's stamps pressed
// on at different places and sizes, tinted as the colour wheel would.
const std::vector<Color32>& StampSurface() {
    static const std::vector<Color32> surface = [] {
        std::vector<Color32> s(static_cast<size_t>(kSize) * kSize, Color32(0, 0, 0, 0));
        struct Placed {
            int stamp, x, y, scale;
            Color32 tint;
        };
        const Placed placed[] = {
            {12, 300, 1500, 1, {255, 80, 80, 255}},    {3, 1100, 1350, 2, {80, 200, 255, 255}},
            {27, 700, 600, 1, {255, 220, 40, 255}},    {41, 1500, 400, 1, {120, 255, 120, 255}},
            {55, 1800, 1700, 1, {200, 120, 255, 255}}, {8, 100, 200, 1, {255, 255, 255, 255}}};
        for (const Placed& p : placed) {
            std::ifstream in(std::string(TIKO_BINARY_DIR) +
                                 "/assets/Resources/Textures/Stamps/Stamp" +
                                 std::to_string(p.stamp) + ".png",
                             std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
            engine::DecodedImage image;
            std::string error;
            if (!engine::ImageCodec::Decode(bytes.data(), bytes.size(), image, error)) continue;
            for (int y = 0; y < image.height * p.scale; ++y)
                for (int x = 0; x < image.width * p.scale; ++x) {
                    const int tx = p.x + x, ty = p.y + y;
                    if (tx >= kSize || ty >= kSize) continue;
                    Color32 c =
                        image.pixels[static_cast<size_t>(y / p.scale) * image.width + x / p.scale];
                    if (c.a == 0) continue;
                    c.r = static_cast<uint8_t>(c.r * p.tint.r / 255);
                    c.g = static_cast<uint8_t>(c.g * p.tint.g / 255);
                    c.b = static_cast<uint8_t>(c.b * p.tint.b / 255);
                    s[static_cast<size_t>(ty) * kSize + tx] = c;
                }
        }
        return s;
    }();
    return surface;
}

void WriteToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// libpng as a caller would set it up: level and strategy, and a filter or libpng's own choice.
std::vector<uint8_t> Libpng(const std::vector<Color32>& pixels, int level, int strategy,
                            int filters) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, WriteToVector, nullptr);
    png_set_IHDR(png, info, kSize, kSize, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (level >= 0) png_set_compression_level(png, level);
    if (strategy >= 0) png_set_compression_strategy(png, strategy);
    if (filters >= 0) png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    png_write_info(png, info);
    for (int y = kSize - 1; y >= 0; --y)
        png_write_row(
            png, reinterpret_cast<png_const_bytep>(pixels.data() + static_cast<size_t>(y) * kSize));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

void Report(benchmark::State& state, size_t bytes) {
    state.counters["KiB"] = static_cast<double>(bytes) / 1024.0;
}

void BM_StampSurface_Ours(benchmark::State& state) {
    const auto& s = StampSurface();
    size_t bytes = 0;
    for (auto _ : state)
        bytes = engine::FastPng::Encode(s.data(), kSize, kSize, 4, static_cast<int>(state.range(0)))
                    .size();
    Report(state, bytes);
}
BENCHMARK(BM_StampSurface_Ours)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_StampSurface_LibpngLevel1(benchmark::State& state) {
    const auto& s = StampSurface();
    size_t bytes = 0;
    for (auto _ : state) bytes = Libpng(s, 1, -1, -1).size();
    Report(state, bytes);
}
BENCHMARK(BM_StampSurface_LibpngLevel1)->Unit(benchmark::kMillisecond);

void BM_StampSurface_LibpngLevel1RleSub(benchmark::State& state) {
    const auto& s = StampSurface();
    size_t bytes = 0;
    for (auto _ : state) bytes = Libpng(s, 1, Z_RLE, PNG_FILTER_SUB).size();
    Report(state, bytes);
}
BENCHMARK(BM_StampSurface_LibpngLevel1RleSub)->Unit(benchmark::kMillisecond);

void BM_StampSurface_LibpngDefaults(benchmark::State& state) {
    const auto& s = StampSurface();
    size_t bytes = 0;
    for (auto _ : state) bytes = Libpng(s, -1, -1, -1).size();
    Report(state, bytes);
}
BENCHMARK(BM_StampSurface_LibpngDefaults)->Unit(benchmark::kMillisecond);

}  // namespace
