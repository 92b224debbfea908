#pragma once

#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"

namespace engine {

class Animation;

// One clip's playback on an Animation: where it is, how fast, how strongly it counts. The
// fields are the game's to read and write; the player picks them up every frame.
class AnimationState {
  public:
    float time = 0.0f;   // seconds; keeps counting past the end for looping clips
    float speed = 1.0f;  // negative plays backwards (a stopped clip then starts at its end)
    float weight = 0.0f;
    WrapMode wrapMode = WrapMode::Default;  // Default: the clip's own
    int layer = 0;
    bool enabled = false;  // playing

    const std::string& name() const { return name_; }
    const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
    float length() const { return clip_ ? clip_->length : 0.0f; }
    float normalizedTime() const { return length() > 0.0f ? time / length() : 0.0f; }
    void SetNormalizedTime(float t) { time = t * length(); }
    WrapMode effectiveWrapMode() const;

  private:
    friend class Animation;
    std::string name_;
    std::shared_ptr<AnimationClip> clip_;
    float fadeTarget_ = 0.0f;
    float fadeSpeed_ = 0.0f;  // weight per second; 0 = not fading
    bool stopWhenFaded_ = false;
    int startedFrame_ = -1;
    bool reachedEnd_ = false;  // ended, or finished a cycle, in the last step
    float eventCursor_ = 0.0f;
    bool eventCursorFresh_ = true;
};

}  // namespace engine
