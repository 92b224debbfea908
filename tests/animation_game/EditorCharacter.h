#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Material.h"
#include "src/animation/AnimControl.h"
#include "src/animation/AnimateBox.h"
#include "src/animation/Animation3D.h"
#include "src/animation/CharacterAnimation.h"
#include "src/animation/RotationManager3D.h"
#include "src/colour/ChangeBackgroundPattern.h"
#include "tests/support/SceneFixture.h"

namespace tiko::testing {

// Sits beside the editor controller on "UI" and the gesture router on the main camera and notes
// every message the box sends them, with the game time.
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

struct SceneOptions {
    // The face parts of the saved character the editor opens with: an eye and an eyebrow, a
    // mouth, and always a nose.
    bool withEyes = true;
    bool withMouth = true;
    // Editor starts before this one.
    int earlierLaunches = 3;
    // The box's and the character's arrival wound on, for tests whose subject is not the box.
    bool arrived = true;
    // Box clips taken out of the box's animation before it starts.
    std::vector<std::string> missingBoxClips;
};

// The character's components in the real editor scene, opened on a phone with a saved character
// whose face parts the options name. The pose sets are silent, so that a test hears only the
// sounds it gives them.
class EditorCharacter : public test::SceneFixture {
  protected:
    void Load(const SceneOptions& options = {});
    // Every error the world logged is a failure, but those a test provokes and checks with
    // ExpectLoggedError.
    void TearDown() override;
    void ExpectLoggedError(const std::string& text);

    // The test world's frame.
    static constexpr float kDt = 1.0f / 60.0f;
    void Step(int frames = 1) { world().Frames(frames); }
    void StepSeconds(float seconds) { world().Seconds(seconds); }

    bool Logged(const std::string& text) { return world().Logged(text); }
    int LogCount(const std::string& text) { return world().LogCount(text); }
    std::vector<std::string>& logs() { return world().logLines(); }

    std::string ShownClip(const std::string& facePart) const;
    // A short beep of `seconds`.
    static std::shared_ptr<engine::AudioClip> Sound(const std::string& name, float seconds = 0.1f);
    static engine::AudioSource* SourceOn(const std::string& object);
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

  private:
    bool opened_ = false;
    std::vector<std::string> expectedErrors_;
};

}  // namespace tiko::testing
