#include "engine/graphics/PngFileWriter.h"

#include <memory>
#include <utility>

#include "engine/graphics/FastPng.h"
#include "engine/graphics/PngStepEncoder.h"
#include "engine/storage/BackgroundFileWriter.h"

namespace engine {
namespace {

#ifndef TIKO_NO_THREADS
// Threads one encoding may use; 0 is every hardware thread. A build whose threads come from a
// fixed pool made in advance (TIKO_ENCODE_THREADS) keeps each encoding to a few.
#ifdef TIKO_ENCODE_THREADS
constexpr int kEncodeThreads = TIKO_ENCODE_THREADS;
#else
constexpr int kEncodeThreads = 0;
#endif
#endif

}  // namespace

void PngFileWriter::Submit(std::string path, std::vector<Color32> pixels, int width, int height,
                           int channels) {
#ifdef TIKO_NO_THREADS
    auto encoder = std::make_shared<PngStepEncoder>(std::move(pixels), width, height, channels);
    BackgroundFileWriter::SubmitSteps(
        std::move(path), [encoder](std::vector<uint8_t>& out) { return encoder->Step(out); });
#else
    BackgroundFileWriter::Submit(
        std::move(path), [pixels = std::move(pixels), width, height, channels] {
            return FastPng::Encode(pixels.data(), width, height, channels, kEncodeThreads);
        });
#endif
}

void PngFileWriter::Submit(std::string path, std::shared_ptr<const PixelReadback::Pixels> pixels,
                           int channels) {
#ifdef TIKO_NO_THREADS
    const size_t count = static_cast<size_t>(pixels->width) * static_cast<size_t>(pixels->height);
    Submit(std::move(path), std::vector<Color32>(pixels->data, pixels->data + count), pixels->width,
           pixels->height, channels);
#else
    BackgroundFileWriter::Submit(std::move(path), [pixels = std::move(pixels), channels] {
        // Held by nobody else, the read-back's memory takes the filtered rows: no copy of a
        // 16 MiB surface while it is encoded.
        // (Once filtered there, the texels are gone: no second try from them.)
        const size_t filtered =
            (static_cast<size_t>(pixels->width) * 4 + 1) * static_cast<size_t>(pixels->height);
        if (channels == 4 && pixels.use_count() == 1 && pixels->capacity >= filtered)
            return FastPng::EncodeInPlace(reinterpret_cast<uint8_t*>(pixels->data),
                                          pixels->capacity, pixels->width, pixels->height);
        return FastPng::Encode(pixels->data, pixels->width, pixels->height, channels,
                               kEncodeThreads);
    });
#endif
}

bool PngFileWriter::SubmitReadback(std::string path, RenderTexture* target, int channels) {
    return PixelReadback::Start(
        target, [path = std::move(path), channels](std::shared_ptr<const PixelReadback::Pixels> p) {
            Submit(path, std::move(p), channels);
        });
}

}  // namespace engine
