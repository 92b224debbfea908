#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"

namespace tiko {

// The editor controller's one-shot sounds, set by the scene: the colour wheel, the tool menus'
// backdrop, buttons and papers, taking and dropping face parts and stamps, the buttons, the
// character's tap and the camera.
struct EditorClips {
    std::shared_ptr<engine::AudioClip> palettebOpenClip, palettebCloseClip;
    std::shared_ptr<engine::AudioClip> toolsBGInClip, toolsBGOutClip, toolsButtonsInClip,
        toolsButtonsOutClip, toolsPapersInClip, toolsPapersOutClip;
    std::shared_ptr<engine::AudioClip> facepartTakeClip, facepartTake2Clip, facepartAwayClip,
        stampTakeClip, stickerJump;
    std::shared_ptr<engine::AudioClip> charTapClip, buttonUpClip, menuButtonClip,
        colorPickerButtonClip, cameraClip;
};

}  // namespace tiko
