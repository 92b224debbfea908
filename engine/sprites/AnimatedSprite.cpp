/*
 * Turns elapsed game time into a frame index of the current clip and hands that frame's sprite id
 * to the base class, which marks its quad for rebuilding. The Play overloads all end in the one
 * taking a clip, which resets the clock and shows frame 0 at once. Update then advances the clock
 * and picks the frame by the clip's wrap mode.
 */
#include "engine/sprites/AnimatedSprite.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

bool AnimatedSprite::Play(std::string_view clipName) {
    const SpriteClip* clip = sheet() ? sheet()->GetClip(clipName) : nullptr;
    if (!clip) {
        Log::Warning(
            Format("Animated sprite on {}: no clip \"{}\"", gameObject()->name(), clipName));
        return false;
    }
    return Play(clip);
}

bool AnimatedSprite::Play(const SpriteClip* clip) {
    if (!clip || clip->frames.empty()) return false;
    // Only the id is kept; CurrentClip looks it up in the present sheet each time, so no pointer
    // is left over when the sheet changes.
    clipId_ = clip->id;
    clipTime_ = 0.0f;
    playing_ = true;
    paused_ = false;
    startedFrame_ = Time::frameCount;
    // No real frame is -1, so ShowFrame(0) passes its equality test even if frame 0 was already
    // showing.
    frame_ = -1;
    ShowFrame(0);
    return true;
}

bool AnimatedSprite::Play() {
    const SpriteClip* clip = CurrentClip();
    return clip ? Play(clip) : false;
}

void AnimatedSprite::Stop() {
    // The clip id stays, so Play() can restart the clip; Resume alone can't, since it only clears
    // the pause.
    playing_ = false;
}

bool AnimatedSprite::IsPlaying(std::string_view clipName) const {
    const SpriteClip* clip = CurrentClip();
    return isPlaying() && clip && clip->name == clipName;
}

const SpriteClip* AnimatedSprite::CurrentClip() const {
    return sheet() ? sheet()->GetClip(clipId_) : nullptr;
}

bool AnimatedSprite::HasClip(std::string_view clipName) const {
    return sheet() && sheet()->GetClip(clipName);
}

void AnimatedSprite::Start() {
    if (playAutomatically && !defaultClip.empty()) Play(defaultClip);
}

void AnimatedSprite::ShowFrame(int frame) {
    const SpriteClip* clip = CurrentClip();
    if (!clip || frame == frame_) return;
    frame_ = frame;
    SetSprite(clip->frames[frame]);
}

void AnimatedSprite::Update() {
    if (!playing_ || paused_) return;
    const SpriteClip* clip = CurrentClip();
    if (!clip) {
        // The sheet was removed or replaced by one without this clip id.
        playing_ = false;
        return;
    }
    // In the frame that started the clip, deltaTime covers time before the start and isn't
    // counted.
    if (startedFrame_ != Time::frameCount) clipTime_ += Time::deltaTime;
    int count = static_cast<int>(clip->frames.size());
    // A hair of slack, so that a frame due exactly now is not a frame late.
    int step = static_cast<int>(std::floor(clipTime_ * clip->fps + 1e-4f));
    switch (clip->wrap) {
        case SpriteClipWrap::Loop:
            ShowFrame(step % count);
            break;
        case SpriteClipWrap::PingPong: {
            // Four frames give a period of 6 and show 0 1 2 3 2 1, so the end frames aren't
            // doubled. One frame would give 0, which can't be a divisor, hence the 1.
            int period = count > 1 ? 2 * count - 2 : 1;
            int k = step % period;
            ShowFrame(k < count ? k : period - k);
            break;
        }
        case SpriteClipWrap::Once:
            if (step < count) {
                ShowFrame(step);
            } else {
                // The last frame has had its full time: the clip is done.
                ShowFrame(count - 1);
                // Cleared before the callback, so a clip started there keeps playing.
                playing_ = false;
                if (AnimationCompleted) {
                    // Calls a copy, so the callback may clear or replace AnimationCompleted while
                    // it runs.
                    auto fn = AnimationCompleted;
                    fn(this, clip);
                }
            }
            break;
    }
}

}  // namespace engine
