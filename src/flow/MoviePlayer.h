#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace tiko {

// Starts the game proper from the intro scene: installs the crash-report context, picks the
// intro movie for the screen, and after a moment opens the start menu while the host plays it.
// Our engine gathers no usage statistics and sends no performance reports of its own, so there
// is no operation here that switches them off: nothing would be left to switch.
class MoviePlayer : public engine::Behaviour {
  public:
    // The clip the host is asked to play, once chosen.
    std::string movieClip;

    // "IntroMovie.mp4" above 1200 pixels of screen height, "IntroMovie_mid.mp4" above 400 and on
    // every device whose model contains "Amazon", else "IntroMovie_low.mp4".
    static std::string ChooseClip(int screenHeight, const std::string& deviceModel);

    void Start() override;

  private:
    engine::Routine PlayIntro();
};

}  // namespace tiko
