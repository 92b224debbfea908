#pragma once

#include <ctime>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "desktop/DesktopPlugin.h"

namespace desktop {

// The desktop's camera plug-in: "saveImageToCameraRoll" puts the PNG into the album folder
// <pictures folder>/<album> under a name made of the date and time, never over an earlier
// picture, written whole or not at all, and answers "VumoCameraNative" with the JSON the Android
// plug-in sends. Writing happens on a worker thread, so a slow disk never holds up a frame. A
// full disk, an unwritable folder, a bad album name or bytes that are not a PNG are logged and
// answered {"status":"Failed"}. There is no photo library to pick from on the desktop: a pick is
// answered as cancelled.
class CameraRollPlugin : public DesktopPlugin {
  public:
    static constexpr const char* kClassName = "com.vumokesh.vumocamera.VumoCameraNativeBridge";

    CameraRollPlugin() = default;
    // Waits for the saves still being written.
    ~CameraRollPlugin() override;
    CameraRollPlugin(const CameraRollPlugin&) = delete;
    CameraRollPlugin& operator=(const CameraRollPlugin&) = delete;

    engine::HostValue Answer(const engine::HostCall& call) override;

    // Waits until every save handed over so far is on the disk and answered.
    void Flush();

    // The file name of a photo taken at `local` time: "2026-12-24 15.04.05.png", and for the
    // n-th photo of the same second "2026-12-24 15.04.05 n.png".
    static std::string PhotoName(const std::tm& local, int n);

  private:
    void Save(std::vector<uint8_t> png, std::string album, std::string picturesFolder);

    std::mutex mutex_;
    std::vector<std::future<void>> saves_;
};

}  // namespace desktop
