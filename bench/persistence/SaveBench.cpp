// What saving and loading a body part's pictures cost: encoding a 2048 x 2048 stamp surface and a
// painted 2048 x 2048 picture as PNG, with our encoder and with libpng on the same pixels (level 1
// single-threaded, and its defaults for size), and decoding each file as the game loads it.
// BM_CodecRatios measures them all in interleaved rounds on one core and prints the ratios.
#include <benchmark/benchmark.h>
#include <png.h>
#include <time.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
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

// Side of the square surface in pixels. Pixel (x, y) sits at y * kSize + x, and at four bytes each
// the whole surface takes 16 MiB.
constexpr int kSize = 2048;

// A stamp surface as a child leaves it: transparent, with a handful of the game's stamps pressed
// on at different places and sizes, tinted as the colour wheel would.
const std::vector<Color32>& StampSurface() {
    // Built on the first call and kept for the rest of the program. The benchmarks call this
    // before their loops, so decoding the stamps is not timed and every encoder gets the same
    // pixels.
    static const std::vector<Color32> surface = [] {
        std::vector<Color32> s(static_cast<size_t>(kSize) * kSize, Color32(0, 0, 0, 0));
        struct Placed {
            int stamp, x, y, scale;
            Color32 tint;
        };
        // Order matters: where two stamps overlap, the later one replaces the earlier one's
        // pixels.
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
            // A stamp that cannot be decoded is left out and the rest are still placed, so sizes
            // and times compare only between runs that found the same images.
            if (!engine::ImageCodec::Decode(bytes.data(), bytes.size(), image, error)) continue;
            // Enlarges by repeating pixels: at scale 2, target column 5 reads source column 2, so
            // each source pixel fills a 2 x 2 block.
            for (int y = 0; y < image.height * p.scale; ++y)
                for (int x = 0; x < image.width * p.scale; ++x) {
                    const int tx = p.x + x, ty = p.y + y;
                    // Clips at the far edges. The near edges need no test because every placement
                    // starts at zero or above.
                    if (tx >= kSize || ty >= kSize) continue;
                    Color32 c =
                        image.pixels[static_cast<size_t>(y / p.scale) * image.width + x / p.scale];
                    // Skipping empty pixels keeps a stamp's transparent border from erasing what
                    // lies under it. Partly transparent pixels replace, they do not blend.
                    if (c.a == 0) continue;
                    // The product is computed as int, so it cannot overflow a byte: 200 tinted by
                    // 80 gives 16000 / 255 = 62. A tint of 255 changes nothing, and alpha is kept
                    // as it was.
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

std::vector<uint8_t> ReadAsset(const std::string& path) {
    std::ifstream in(std::string(TIKO_BINARY_DIR) + "/assets/Resources/" + path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A painted picture of the same size: the GUI panel sheet, painted artwork with soft edges,
// gradients and flat areas, alpha included.
const std::vector<Color32>& PaintedPicture() {
    static const std::vector<Color32> picture = [] {
        std::vector<uint8_t> bytes = ReadAsset("Textures/GUI/GUI_Panel.png");
        engine::DecodedImage image;
        std::string error;
        if (!engine::ImageCodec::Decode(bytes.data(), bytes.size(), image, error) ||
            image.width != kSize || image.height != kSize)
            return std::vector<Color32>(static_cast<size_t>(kSize) * kSize, Color32(0, 0, 0, 0));
        return image.pixels;
    }();
    return picture;
}

// libpng calls this repeatedly with successive pieces of the file; the io pointer is the vector
// given to png_set_write_fn.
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
    // libpng reports an error by jumping back to here. Both structs are then freed and the result
    // is empty, which Report would show as 0 KiB.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, WriteToVector, nullptr);
    png_set_IHDR(png, info, kSize, kSize, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A negative value leaves libpng's own setting alone. Zero cannot serve for that, since it is
    // a real level, strategy and filter value. All three must be set before the header is written.
    if (level >= 0) png_set_compression_level(png, level);
    if (strategy >= 0) png_set_compression_strategy(png, strategy);
    if (filters >= 0) png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    png_write_info(png, info);
    // PNG stores the top row first, so the buffer is written from its last row, 2047, down to row
    // 0, which turns a bottom-up surface the right way up.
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
    for (auto _ : state) bytes = engine::FastPng::Encode(s.data(), kSize, kSize, 4).size();
    Report(state, bytes);
}
BENCHMARK(BM_StampSurface_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef TIKO_FASTPNG_DEFLATERS
// The banded zlib deflater on so many threads (0: every hardware thread).
void BM_StampSurface_OursZlib(benchmark::State& state) {
    const auto& s = StampSurface();
    size_t bytes = 0;
    for (auto _ : state)
        bytes = engine::FastPng::Encode(s.data(), kSize, kSize, 4, static_cast<int>(state.range(0)),
                                        engine::FastPng::Deflater::Zlib)
                    .size();
    Report(state, bytes);
}
BENCHMARK(BM_StampSurface_OursZlib)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#endif

void BM_StampSurface_LibpngLevel1(benchmark::State& state) {
    const auto& s = StampSurface();
    size_t bytes = 0;
    for (auto _ : state) bytes = Libpng(s, 1, -1, -1).size();
    Report(state, bytes);
}
BENCHMARK(BM_StampSurface_LibpngLevel1)->Unit(benchmark::kMillisecond);

// The Sub filter stores each byte's difference from the pixel to its left, so a flat stretch of
// colour becomes zeros, and Z_RLE matches only such runs of one repeated byte.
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

namespace {

// CPU time of the whole process (encoders with threads of their own included), whatever else the
// machine is doing; nothing else in this program runs meanwhile.
template <class F>
double ThreadCpuMs(F&& f) {
    timespec a{}, b{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &a);
    f();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &b);
    return (b.tv_sec - a.tv_sec) * 1e3 + (b.tv_nsec - a.tv_nsec) / 1e6;
}

struct Encoder {
    const char* name;
    std::vector<uint8_t> (*encode)(const std::vector<Color32>&);
};

const Encoder kEncoders[] = {
    {"ours",
     [](const std::vector<Color32>& p) {
         return engine::FastPng::Encode(p.data(), kSize, kSize, 4, 1);
     }},
#ifdef TIKO_FASTPNG_DEFLATERS
    {"ours_zlib",
     [](const std::vector<Color32>& p) {
         return engine::FastPng::Encode(p.data(), kSize, kSize, 4, 1,
                                        engine::FastPng::Deflater::Zlib);
     }},
    {"ours_libdeflate",
     [](const std::vector<Color32>& p) {
         return engine::FastPng::Encode(p.data(), kSize, kSize, 4, 1,
                                        engine::FastPng::Deflater::Libdeflate);
     }},
#endif
    // As the game encodes a read-back surface, in its own buffer; the copy into that buffer
    // (which the read-back itself makes in the game) is counted here too.
    {"ours_in_place",
     [](const std::vector<Color32>& p) {
         std::vector<uint8_t> buffer(p.size() * 4 + kSize);
         std::memcpy(buffer.data(), p.data(), p.size() * 4);
         return engine::FastPng::EncodeInPlace(buffer.data(), buffer.size(), kSize, kSize);
     }},
    {"libpng_level1", [](const std::vector<Color32>& p) { return Libpng(p, 1, -1, -1); }},
    {"libpng_default", [](const std::vector<Color32>& p) { return Libpng(p, -1, -1, -1); }},
};

// Every encoder on both pictures, one core, interleaved rounds (the least of each): encoding CPU
// time against libpng level 1, size against libpng's defaults, and the decoding of each file by
// the game's decoder against that of libpng level 1's file.
void BM_CodecRatios(benchmark::State& state) {
    constexpr int kRounds = 7;
    struct Picture {
        const char* name;
        const std::vector<Color32>* pixels;
    };
    const Picture pictures[] = {{"stamp_surface", &StampSurface()}, {"painted", &PaintedPicture()}};
    constexpr size_t kCount = std::size(kEncoders);
    for (auto _ : state) {
        for (const Picture& pic : pictures) {
            double encodeMs[kCount], decodeMs[kCount];
            size_t bytes[kCount];
            std::vector<uint8_t> files[kCount];
            bool exact[kCount];
            std::fill(std::begin(encodeMs), std::end(encodeMs), 1e30);
            std::fill(std::begin(decodeMs), std::end(decodeMs), 1e30);
            for (int round = 0; round < kRounds; ++round)
                for (size_t e = 0; e < kCount; ++e) {
                    encodeMs[e] =
                        std::min(encodeMs[e],
                                 ThreadCpuMs([&] { files[e] = kEncoders[e].encode(*pic.pixels); }));
                    bytes[e] = files[e].size();
                    engine::DecodedImage image;
                    std::string error;
                    decodeMs[e] = std::min(decodeMs[e], ThreadCpuMs([&] {
                                               engine::ImageCodec::Decode(
                                                   files[e].data(), files[e].size(), image, error);
                                           }));
                    exact[e] = image.pixels == *pic.pixels;
                }
            const size_t level1 = kCount - 2, defaults = kCount - 1;
            std::printf("%-14s %-16s %9s %9s %9s %9s %9s %6s\n", pic.name, "encoder", "enc ms",
                        "xL1 cpu", "KiB", "xdef size", "dec ms", "xL1 dec");
            for (size_t e = 0; e < kCount; ++e) {
                std::printf("%-14s %-16s %9.2f %9.3f %9.1f %9.3f %9.2f %6.3f%s\n", pic.name,
                            kEncoders[e].name, encodeMs[e], encodeMs[e] / encodeMs[level1],
                            bytes[e] / 1024.0, static_cast<double>(bytes[e]) / bytes[defaults],
                            decodeMs[e], decodeMs[e] / decodeMs[level1],
                            exact[e] ? "" : "  NOT EXACT");
                const std::string key = std::string(pic.name) + "_" + kEncoders[e].name;
                state.counters[key + "_xL1_cpu"] = encodeMs[e] / encodeMs[level1];
                state.counters[key + "_xdefault_size"] =
                    static_cast<double>(bytes[e]) / bytes[defaults];
                state.counters[key + "_xL1_decode"] = decodeMs[e] / decodeMs[level1];
            }
        }
    }
}
BENCHMARK(BM_CodecRatios)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
