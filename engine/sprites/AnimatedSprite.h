#pragma once

#include <functional>
#include <string_view>

#include "engine/sprites/Sprite.h"

namespace engine {

// A sprite that plays its sheet's clips by name, one frame after the other at the clip's frame
// rate (game time). A clip that plays once ends on its last frame and calls the completion
// callback, which stays set until cleared (set it to nullptr).
class AnimatedSprite : public Sprite {
  public:
    explicit AnimatedSprite(bool buildMesh = true) : Sprite(buildMesh) {}
    std::function<void(AnimatedSprite*, const SpriteClip*)> AnimationCompleted;
    // Played at start when set and playAutomatically is on.
    std::string defaultClip;
    bool playAutomatically = false;

    // False (logged) when the sheet has no such clip; the sprite keeps what it shows.
    bool Play(std::string_view clipName);
    bool Play(const SpriteClip* clip);
    // Restarts the current clip.
    bool Play();
    void Stop();
    void Pause() { paused_ = true; }
    void Resume() { paused_ = false; }

    bool isPlaying() const { return playing_ && !paused_; }
    bool IsPlaying(std::string_view clipName) const;
    bool Paused() const { return paused_; }
    const SpriteClip* CurrentClip() const;
    // The frame index within the current clip.
    int CurrentFrame() const { return frame_; }
    float ClipTime() const { return clipTime_; }
    bool HasClip(std::string_view clipName) const;

    void Start() override;
    void Update() override;

  private:
    void ShowFrame(int frame);

    int clipId_ = -1;
    float clipTime_ = 0.0f;
    int frame_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    int startedFrame_ = -1;
};

}  // namespace engine
