#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Material.h"
#include "engine/sprites/AnimatedSprite.h"
#include "src/animation/AnimControl.h"
#include "src/animation/AnimateBox.h"
#include "src/animation/Animation3D.h"
#include "src/animation/CharacterAnimation.h"
#include "src/animation/RotationManager3D.h"
#include "src/colour/ChangeBackgroundPattern.h"
#include "tests/support/CleanEngine.h"

namespace tiko::testing {

// Stands in for the editor controller on "UI" and the gesture router on the main camera: notes
// every message the character's components send them, with the game time.
class MessageRecorder : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    struct Call {
        std::string name;
        float time;
    };
    std::vector<Call> calls;

    void HideAllButtons(bool hide);
    void LoadDelayedAtlases();
    void Clear();
    void EnableInput();
    void DisableInput();

    int Count(const std::string& name) const;
    // Time of the first such call, or -1.
    float FirstTime(const std::string& name) const;
};

// The pattern button: a tap scrolls the next pattern in.
class PatternButton : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    void Tap();
};

struct SceneOptions {
    bool withBox = true;
    bool withEyes = true;
    bool withMouth = true;
    // Box clips left out of the box's animation.
    std::vector<std::string> missingBoxClips;
};

// The editor's character scene in small: "Character" with its rig ("friends_rig", every clip the
// catalogue names), six body-part meshes and face parts with expression clips; "root_box" with
// the box clips and materials; the dish; "UI" and the main camera with recorders; the pattern
// button. Frames are stepped headless at 60 per second.
class CharacterScene : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr float kBodyClipLength = 1.0f;
    static constexpr float kBoxClipLength = 4.0f;

    void SetUp() override;
    void TearDown() override;
    void Load(const SceneOptions& options = {});

    void Step(int frames = 1);
    void StepSeconds(float seconds);
    // Plays a finger drag through the gesture recogniser; a stand-in router hands it to the turner.
    void Drag(engine::Vector2 from, engine::Vector2 to, float seconds);

    bool Logged(const std::string& text) const { return engine_->Logged(text); }
    int LogCount(const std::string& text) const { return engine_->LogCount(text); }
    std::vector<std::string>& logs() { return engine_->lines(); }

    std::string ShownClip(const std::string& facePart) const;
    // A short beep of `seconds`.
    static std::shared_ptr<engine::AudioClip> Sound(const std::string& name, float seconds = 0.1f);
    engine::AudioSource* SourceOn(const std::string& object) const;
    static void SetLaunchCount(int launches);
    static int LaunchCount();

    engine::GameObject* character = nullptr;
    engine::GameObject* rig = nullptr;
    engine::GameObject* root = nullptr;
    engine::GameObject* dish = nullptr;
    CharacterAnimation* charAnim = nullptr;
    AnimControl* animControl = nullptr;
    AnimateBox* animateBox = nullptr;
    RotationManager3D* turner = nullptr;
    ChangeBackgroundPattern* pattern = nullptr;
    MessageRecorder* ui = nullptr;
    MessageRecorder* router = nullptr;
    std::shared_ptr<engine::Material> boxInside, outsideColour, outsideWhite, logo, dishMaterial;

    std::string dataDir;

  private:
    void Build(const SceneOptions& options);
    std::optional<test::CleanEngine> engine_;
    std::set<std::string> bodyClips_;
    std::vector<int> dragListeners_;
};

}  // namespace tiko::testing
