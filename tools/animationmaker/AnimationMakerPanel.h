#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "src/animation/AnimationMaker.h"

namespace tiko::dev {

// The author's debug panel over the AnimationMaker on the same object: the clip, the eye and
// mouth steps with their times, the sound and its delay, and play, stop and save. Every widget
// acts through the operations below, which the script's "maker" step calls too.
class AnimationMakerPanel : public engine::Behaviour {
  public:
    enum class Track { Eyes, Mouth };

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool SelectClip(const std::string& name);
    void AddStep(Track track, Expressions expression, float time);
    bool SetStep(Track track, size_t index, Expressions expression, float time);
    bool RemoveStep(Track track, size_t index);
    void ClearSteps(Track track);
    // "" chooses no sound.
    bool SelectSound(const std::string& name);
    void SetSoundDelay(float seconds);
    void Play();
    void Stop();
    bool Save();

    // Applies one script value such as {"clip": "PoseHeadStart", "eyes": [["BLINK", 0.2]],
    // "do": "play"}; throws std::invalid_argument with a message when it is wrong.
    void Apply(const nlohmann::json& value);

    AnimationMaker* maker() const { return maker_.get(); }
    const std::vector<std::string>& clipNames() const { return clips_; }
    const std::vector<std::string>& soundNames() const { return sounds_; }
    // The centre of a button as last drawn, in screen pixels from the bottom left; false when
    // the panel has not drawn it.
    bool ButtonCenter(const std::string& label, engine::Vector2& center) const;
    const std::string& status() const { return status_; }

  private:
    void Draw();
    void DrawTrack(Track track);
    bool Button(const std::string& label);

    engine::Ref<AnimationMaker> maker_;
    std::vector<std::string> clips_, sounds_;
    std::map<std::string, engine::Vector2> buttons_;
    std::string status_;
    int window_ = 0;
};

// Parses "HAPPY" (or "Happy_1") into an expression; false when it names none.
bool ParseExpression(const std::string& text, Expressions& out);

}  // namespace tiko::dev
