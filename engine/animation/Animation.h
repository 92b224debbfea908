#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationState.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

enum class PlayMode { StopSameLayer, StopAll };
enum class QueueMode { CompleteOthers, PlayNow };

// Plays clips by name on this object and the transforms below it. Every frame, after the
// tweens and before LateUpdate, the playing states advance by game time times their speed, the
// queued clips start when their turn comes, and the pose is the weighted blend of the playing
// states (a weight below 1 in total keeps the rest of the pose the transform already had).
// Events fire after the pose is set.
class Animation : public Behaviour {
  public:
    Animation();
    ~Animation() override;

    // The clip played by Play() with no name, and at start when playAutomatically is set.
    std::shared_ptr<AnimationClip> clip;
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;  // given to states made from now on

    // Adds a clip under a name (the clip's own name when empty); replaces a clip of that name.
    void AddClip(std::shared_ptr<AnimationClip> clip, std::string name = {});
    // Loads "Animations/<name>" and adds it; false (logged) when it can't be loaded.
    bool AddClipFromResources(std::string_view name);
    void RemoveClip(std::string_view name);
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    std::shared_ptr<AnimationClip> GetClip(std::string_view name) const;
    bool HasClip(std::string_view name) const { return GetState(name) != nullptr; }
    // The state of a clip, or null when there is no clip of that name.
    AnimationState* GetState(std::string_view name) const;
    AnimationState* operator[](std::string_view name) const { return GetState(name); }
    std::vector<AnimationState*> states() const;

    // Each returns false (with a warning) when there is no such clip; nothing changes then.
    bool Play(PlayMode mode = PlayMode::StopSameLayer);
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    bool CrossFade(std::string_view name, float fadeLength = 0.3f,
                   PlayMode mode = PlayMode::StopSameLayer);
    // Null (with a warning) when there is no such clip.
    AnimationState* PlayQueued(std::string_view name, QueueMode queue = QueueMode::CompleteOthers,
                               PlayMode mode = PlayMode::StopSameLayer);
    AnimationState* CrossFadeQueued(std::string_view name, float fadeLength = 0.3f,
                                    QueueMode queue = QueueMode::CompleteOthers,
                                    PlayMode mode = PlayMode::StopSameLayer);
    // Fades a clip's weight to `target` (starting it if needed) without touching the others.
    bool Blend(std::string_view name, float targetWeight = 1.0f, float fadeLength = 0.3f);
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);

    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;
    int QueuedCount() const { return static_cast<int>(queue_.size()); }

    // Poses the rig at the states' current times now, without advancing them.
    void Sample();

    // The blended value of a named float curve after the last pose (0 when none played it).
    float GetFloat(std::string_view name) const;
    // Called with the curve's value after every pose in which a playing clip has that curve.
    void BindFloat(std::string name, std::function<void(float)> fn);

    // One step of every active Animation; the frame hook calls it.
    static void UpdateAll(float deltaTime);

    void Start() override;

  private:
    struct Queued {
        std::string name;
        float fade = 0.0f;
        PlayMode mode = PlayMode::StopSameLayer;
    };
    AnimationState* Find(std::string_view name) const;
    AnimationState* Missing(std::string_view name, const char* what) const;
    void StartState(AnimationState* s);
    void StopState(AnimationState* s);
    void StopOthers(AnimationState* keep, PlayMode mode, float fade);
    void Step(float deltaTime);
    void Advance(AnimationState* s, float dt);
    void RunQueue();
    // The events each playing state passed since its last step, in playing order; moves the
    // states' event cursors on.
    std::vector<std::pair<AnimationState*, AnimationEvent>> CollectDueEvents();
    // Blends the playing states into the bound transforms and float values.
    void ApplyPose();
    Transform* Bind(const std::string& path);

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::deque<Queued> queue_;
    std::map<std::string, Ref<Transform>, std::less<>> bindings_;
    std::map<std::string, float, std::less<>> floatValues_;
    std::map<std::string, std::function<void(float)>, std::less<>> floatBindings_;
};

}  // namespace engine
