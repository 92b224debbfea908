#pragma once

#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Texture2D;
}

namespace tiko {

// Writes photos to the album: encodes the picture as PNG on a worker thread (from a copy of its
// pixels, so the frame goes on and the picture may change or go) and hands the bytes to the
// camera-roll bridge on the main thread when they are ready, in the order the photos were taken.
// Sits on "ScreenShotCamera", which is never switched off.
class Screenshot : public engine::Behaviour {
  public:
    static constexpr const char* kAlbumName = "Vumo Tiko";

    void SaveScreenshot(const std::shared_ptr<engine::Texture2D>& texture);
    // Pictures still being encoded.
    size_t pending() const { return encoding_.size(); }

    void Update() override;
    // A photo being encoded when the scene or the program ends still goes to the album.
    void OnApplicationQuit() override;
    void OnDestroy() override;

  private:
    void HandOverFinished(bool wait);
    static void HandOver(std::vector<uint8_t> png);

    std::deque<std::future<std::vector<uint8_t>>> encoding_;
};

}  // namespace tiko
