/*
 * Runs the game's opening as one coroutine: crash context, choice of clip, a short wait, the host
 * calls, then the menu scene. A failing host is logged and does not stop the last step.
 */
#include "src/flow/MoviePlayer.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/SystemInfo.h"
#include "src/flow/LogHandler.h"
#include "src/host/Facade.h"

namespace tiko {

namespace {
constexpr float kStartDelay = 0.1f;
}  // namespace

std::string MoviePlayer::ChooseClip(int screenHeight, const std::string& deviceModel) {
    std::string clip = "IntroMovie_low.mp4";
    // The limits are exclusive: 1200 pixels gives the mid clip and 400 the low one.
    if (screenHeight > 1200)
        clip = "IntroMovie.mp4";
    else if (screenHeight > 400)
        clip = "IntroMovie_mid.mp4";
    // Comes last so that it overrides the choice by height, upwards as well as downwards.
    if (deviceModel.find("Amazon") != std::string::npos) clip = "IntroMovie_mid.mp4";
    return clip;
}

void MoviePlayer::Start() {
    StartCoroutine(PlayIntro());
}

engine::Routine MoviePlayer::PlayIntro() {
    // Installed before the host is called, so errors logged from here on are already forwarded.
    LogHandler::Init();
    movieClip = ChooseClip(engine::Screen::height(), engine::SystemInfo::deviceModel());
    co_await engine::WaitForSeconds(kStartDelay);
    try {
        vumo::orvix::Facade::OnApplicationStart();
        vumo::orvix::Facade::PlayIntroMovie(movieClip);
    } catch (const std::exception& e) {
        // Without the host the game still goes on to its menu.
        engine::Log::Exception(e);
    }
    engine::SceneManager::LoadScene("MenuScene");
}

}  // namespace tiko
