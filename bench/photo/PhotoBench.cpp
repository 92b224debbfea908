// The photo's work on the frame thread (blending the logotype, copying the pixels for the
// encoder) against the work it hands to a worker (the PNG).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/Texture2D.h"
#include "src/photo/PhotoButton.h"

namespace {

constexpr int kPicture = 1024;
constexpr int kLogoWidth = 320, kLogoHeight = 96;  // the baked logotype's size

// A picture with some detail, so that the PNG is not trivially small.
std::shared_ptr<engine::Texture2D> MakePicture() {
    // The texture is RGB24 with no alpha stored, which is why the encoder below is asked for 3
    // channels, although the pixels are handed over as four-part Color32 values.
    auto picture =
        engine::Texture2D::Create(kPicture, kPicture, engine::TextureFormat::RGB24, false);
    std::vector<engine::Color32> pixels(static_cast<size_t>(kPicture) * kPicture);
    // Red flips between 90 and 200 in diagonal bands 8 pixels wide, and green runs from 180 to
    // 219, so both stay within a byte. At x = 3, y = 5 the sum 8 gives band 1, so red is 90 and
    // green is 180 + 15 = 195.
    for (int y = 0; y < kPicture; ++y)
        for (int x = 0; x < kPicture; ++x)
            pixels[static_cast<size_t>(y) * kPicture + x] =
                engine::Color32(static_cast<uint8_t>((x + y) / 8 % 2 ? 90 : 200),
                                static_cast<uint8_t>(180 + (x * y) % 40), 210, 255);
    picture->SetPixels32(pixels);
    return picture;
}

std::vector<engine::Color> MakeLogo() {
    std::vector<engine::Color> logo(static_cast<size_t>(kLogoWidth) * kLogoHeight);
    // Alpha cycles through 0, 1/6 and so on up to 1, so the blend meets clear, partly covered and
    // opaque pixels alike. Pixel 3 gets 3 / 6 = 0.5.
    for (size_t i = 0; i < logo.size(); ++i)
        logo[i] = engine::Color(0.9f, 0.3f, 0.4f, (i % 7) / 6.0f);
    return logo;
}

void BM_BlendLogotype(benchmark::State& state) {
    auto picture = MakePicture();
    const std::vector<engine::Color> logo = MakeLogo();
    for (auto _ : state) {
        // Picture and logotype are built once before the loop, so only the blend is timed. The
        // same picture goes into each iteration.
        tiko::PhotoButton::BlendLogotype(*picture, logo, kLogoWidth, kLogoHeight);
        // Makes the compiler treat the pixel writes as observed, so it can't drop them.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BlendLogotype)->Unit(benchmark::kMillisecond);

void BM_CopyPixelsForTheEncoder(benchmark::State& state) {
    auto picture = MakePicture();
    for (auto _ : state) {
        // The vector is made and destroyed inside the loop, so the time includes allocating and
        // freeing it as well as the copy.
        std::vector<engine::Color32> copy = picture->pixels32();
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_CopyPixelsForTheEncoder)->Unit(benchmark::kMillisecond);

void BM_EncodePhotoPng(benchmark::State& state) {
    auto picture = MakePicture();
    // Declared outside the loop because each PNG dies with its iteration; the counter then reports
    // the size of the last one.
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> png =
            engine::ImageCodec::EncodePNG(picture->pixels32().data(), kPicture, kPicture, 3);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["KiB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_EncodePhotoPng)->Unit(benchmark::kMillisecond);

}  // namespace
