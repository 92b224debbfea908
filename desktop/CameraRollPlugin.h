#pragma once

#include <ctime>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "desktop/DesktopPlugin.h"

namespace desktop {

// The desktop's camera plug-in: "saveImageToCameraRoll" puts the PNG into the album folder
// <pictures folder>/<album> under a name made of the date and time, never over an earlier
// picture, written whole or not at all, and answers "VumoCameraNative" with the JSON the Android
// plug-in sends. The file is written on a worker thread, so a slow disk never holds up a frame;
// what came of it is logged and answered on the main thread, at the start of the frame after it
// is on the disk. A full disk, an unwritable folder, a bad album name or bytes that are not a PNG
// are logged as errors and answered {"status":"Failed"}. There is no photo library to pick from
// on the desktop: a pick is answered as cancelled.
class CameraRollPlugin : public DesktopPlugin {
  public:
    static constexpr const char* kClassName = "com.vumokesh.vumocamera.VumoCameraNativeBridge";

    CameraRollPlugin();
    // Waits for the saves still being written and answers them.
    ~CameraRollPlugin() override;
    CameraRollPlugin(const CameraRollPlugin&) = delete;
    CameraRollPlugin& operator=(const CameraRollPlugin&) = delete;

    engine::HostValue Answer(const engine::HostCall& call) override;

    // Waits until every save handed over so far is on the disk, then logs and answers them.
    void Flush();

    // An album name that names one folder inside the pictures folder.
    static bool IsSafeAlbumName(const std::string& album);
    static bool IsPng(const std::vector<uint8_t>& bytes);
    static std::tm LocalNow();

    // The file name of a photo taken at `local` time: "2026-12-24 15.04.05.png", and for the
    // n-th photo of the same second "2026-12-24 15.04.05 n.png".
    static std::string PhotoName(const std::tm& local, int n);

    // What one save came to.
    struct Outcome {
        bool saved = false;
        std::string line;  // for the log: the file written, or why nothing was
    };

  protected:
    // Answers "VumoCameraNative" as the Android plug-in does: {"status":"Success"} and so on.
    static void AnswerSave(const char* status);

  private:
    static Outcome Save(std::vector<uint8_t> png, std::string album, std::string picturesFolder);
    // Logs and answers the saves that are done, oldest first; waits for them with `wait`.
    void Report(bool wait);

    std::mutex mutex_;
    std::deque<std::future<Outcome>> saves_;
    int frameHook_ = 0;
};

}  // namespace desktop
