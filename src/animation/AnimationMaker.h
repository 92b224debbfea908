#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/sprites/AnimatedSprite.h"
#include "src/animation/Expressions.h"

namespace tiko {

// An authoring aid for the pose-set catalogue: a body clip, timed eye and mouth expressions and a
// sound, previewed on the character ("friends_rig" and the face parts found by tag), and saved as
// source statements to paste into the catalogue.
class AnimationMaker : public engine::Behaviour {
  public:
    std::string anim3D;
    std::vector<Expressions> faceExprEyes, faceExprMouth;
    std::vector<float> anim2dTimeEyes, anim2dTimeMouth;
    std::shared_ptr<engine::AudioClip> sound;
    float soundDelay = 0.0f;
    int selAnim = 0;

    bool play = false;
    float timer = 0.0f;
    engine::Ref<engine::Animation> anim;
    std::vector<bool> hasPlayedEyes, hasPlayedMouth;
    bool hasPlayedSound = false;
    std::vector<std::string> anim2DEyes, anim2DMouth;
    std::vector<engine::Ref<engine::AnimatedSprite>> eyes, eyebrows, mouths;

    // Relative paths land in the working folder, where the author runs the tool.
    std::string savePath = "AnimSave.txt";

    void Start() override;
    void Update() override;

    void PlayAnim();
    void StopAnim();
    // Appends the whole set as one piece, so a crash leaves the file with every earlier record
    // whole and this one either whole or absent.
    bool Save();
    bool AddString(const std::string& appendString);

    // The statements Save appends.
    std::string RecordText() const;

  private:
    void CollectSprites();
};

}  // namespace tiko
