#pragma once

#include <memory>
#include <string>
#include <vector>

#include "src/animation/Expressions.h"
#include "src/animation/SoundList.h"

namespace tiko {

// A pose set: one body clip of the rig, a timeline of eye and mouth expressions and a sound.
struct Animations3DClass {
    std::string anim3D;
    SoundListPtr audioClips;
    float audioClipDelay = 0.0f;
    std::vector<Expressions> faceExprEyes;
    std::vector<float> exprTimeEyes;
    std::vector<Expressions> faceExprMouth;
    std::vector<float> exprTimeMouth;
    // Shared with the catalogue component that built the set, so the scene's sounds show through.
    SoundListPtr sound;
    float soundDelay = 0.0f;
    bool isVoiceSound = true;
    float fadeTime = 0.2f;
};

using PoseSet = std::shared_ptr<const Animations3DClass>;
using PoseSetList = std::vector<PoseSet>;

}  // namespace tiko
