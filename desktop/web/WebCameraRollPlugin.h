#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "desktop/CameraRollPlugin.h"

namespace desktop {

// The camera plug-in in a browser: a photo is handed to the browser's share sheet where it can
// share files (on a tablet, "Save image" puts it in the photo album), else downloaded into the
// download folder, under the name a desktop album would give it ("2026-12-24 15.04.05.png").
// The answer goes back once the browser has taken it: "Success" when it was downloaded or
// shared, "Failed" when it was refused or the share sheet was closed without keeping it. The
// rest is the desktop plug-in's.
class WebCameraRollPlugin : public CameraRollPlugin {
  public:
    WebCameraRollPlugin();
    ~WebCameraRollPlugin() override;
    engine::HostValue Answer(const engine::HostCall& call) override;

  private:
    // Answers the pictures the browser is done with.
    void Poll();
    // The next name for a photo taken now; no two in one run are the same.
    std::string NextName();

    std::vector<int> given_;
    std::string lastStamp_;
    int sameSecond_ = 0;
    int hook_ = 0;
};

}  // namespace desktop
