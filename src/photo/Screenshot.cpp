/*
 * Carries a photo from request to camera roll through a queue of futures. SaveScreenshot starts
 * the PNG encoding and appends its future. Update polls the front of the queue without blocking,
 * while quit and destroy drain the queue and wait. Failures go to the log, since SaveScreenshot
 * returns nothing to its caller.
 */
#include "src/photo/Screenshot.h"

#include <chrono>

#include "engine/android/HostException.h"
#include "engine/core/Async.h"
#include "engine/core/Log.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/Texture2D.h"
#include "src/host/camera/Controller.h"

namespace tiko {

void Screenshot::SaveScreenshot(const std::shared_ptr<engine::Texture2D>& texture) {
    if (!texture) {
        engine::Log::Error("ERROR! Screenshot texture is null!");
        return;
    }
    if (!texture->isReadable()) {
        engine::Log::Error("ERROR! Screenshot texture is not readable!");
        return;
    }
    // The bridge is made now, on the main thread, so that it is there whenever the bytes are.
    vumo::camera::Controller::Instance();
    const int width = texture->width();
    const int height = texture->height();
    const int channels = texture->format() == engine::TextureFormat::RGB24 ? 3 : 4;
    encoding_.push_back(engine::Async([pixels = texture->pixels32(), width, height, channels] {
        return engine::ImageCodec::EncodePNG(pixels.data(), width, height, channels);
    }));
}

void Screenshot::Update() {
    HandOverFinished(false);
}

void Screenshot::OnApplicationQuit() {
    HandOverFinished(true);
}

void Screenshot::OnDestroy() {
    HandOverFinished(true);
}

void Screenshot::HandOverFinished(bool wait) {
    while (!encoding_.empty()) {
        auto& next = encoding_.front();
        // Only the front is polled: a later photo that finishes first stays queued behind it,
        // which keeps the order. The zero timeout means a frame doesn't stall here.
        if (!wait && next.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        // With wait set, get() blocks until the encoding is done. It may be called once per
        // future, so the entry is popped before the next round.
        std::vector<uint8_t> png = next.get();
        encoding_.pop_front();
        HandOver(std::move(png));
    }
}

void Screenshot::HandOver(std::vector<uint8_t> png) {
    if (png.empty()) {
        engine::Log::Error("ERROR! Screenshot could not be encoded as PNG");
        return;
    }
    vumo::camera::Controller* bridge = vumo::camera::Controller::ExistingInstance();
    if (!bridge) {
        engine::Log::Error("ERROR! No camera-roll bridge for the screenshot");
        return;
    }
    try {
        bridge->TrySaveToCameraRoll(kAlbumName, std::move(png));
    } catch (const engine::HostException& e) {
        engine::Log::Error(std::string("ERROR! Couldn't hand the screenshot to the camera roll: ") +
                           e.what());
    }
}

}  // namespace tiko
