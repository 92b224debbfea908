#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/Easing.h"
#include "engine/tween/RotationTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTween.h"

namespace engine {

class Transform;

enum class RotateMode {
    Shortest,  // the shortest turn to the end rotation
    Euler,     // the Euler angles run linearly from the current ones (190 degrees is not -170)
};

// The tween library: factories for tweens of transforms and values, and the running set.
// Tweens advance once a frame after the delayed calls, on game time scaled by timeScale (or
// real time, see Tween::SetUpdate). A tween made during a frame starts in that frame and first
// moves in the next one. The library starts itself on first use; Clear(true) returns it to that
// state.
class Tweens {
  public:
    // Settings, restored by Init and Clear(true).
    static inline Ease defaultEase = Ease::OutQuad;
    static inline float timeScale = 1.0f;

    // Transforms: world and local positions, single axes, rotations, scales.
    static std::shared_ptr<ValueTween<Vector3>> Move(Transform* t, const Vector3& to,
                                                     float duration);
    static std::shared_ptr<ValueTween<float>> MoveX(Transform* t, float to, float duration);
    static std::shared_ptr<ValueTween<float>> MoveY(Transform* t, float to, float duration);
    static std::shared_ptr<ValueTween<float>> MoveZ(Transform* t, float to, float duration);
    static std::shared_ptr<ValueTween<Vector3>> LocalMove(Transform* t, const Vector3& to,
                                                          float duration);
    static std::shared_ptr<ValueTween<float>> LocalMoveX(Transform* t, float to, float duration);
    static std::shared_ptr<ValueTween<float>> LocalMoveY(Transform* t, float to, float duration);
    static std::shared_ptr<ValueTween<float>> LocalMoveZ(Transform* t, float to, float duration);
    // Euler degrees. Shortest mode returns a RotationTween, Euler mode a Vector3 tween.
    static TweenPtr Rotate(Transform* t, const Vector3& eulers, float duration,
                           RotateMode mode = RotateMode::Shortest);
    static TweenPtr LocalRotate(Transform* t, const Vector3& eulers, float duration,
                                RotateMode mode = RotateMode::Shortest);
    static std::shared_ptr<RotationTween> RotateQuaternion(Transform* t, const Quaternion& to,
                                                           float duration);
    static std::shared_ptr<RotationTween> LocalRotateQuaternion(Transform* t, const Quaternion& to,
                                                                float duration);
    static std::shared_ptr<ValueTween<Vector3>> Scale(Transform* t, const Vector3& to,
                                                      float duration);
    static std::shared_ptr<ValueTween<Vector3>> Scale(Transform* t, float to, float duration);

    // Any value through a getter and a setter (floats, vectors, colours, alphas). Give it the
    // owning object with SetTarget so that it ends when that object goes.
    template <class T>
    static std::shared_ptr<ValueTween<T>> To(std::function<T()> getter,
                                             std::function<void(const T&)> setter, const T& to,
                                             float duration) {
        auto tw =
            std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), to, duration);
        Register(tw);
        return tw;
    }
    static std::shared_ptr<ValueTween<float>> Float(std::function<float()> getter,
                                                    std::function<void(const float&)> setter,
                                                    float to, float duration) {
        return To<float>(std::move(getter), std::move(setter), to, duration);
    }
    static std::shared_ptr<ValueTween<Color>> ColorTo(std::function<Color()> getter,
                                                      std::function<void(const Color&)> setter,
                                                      const Color& to, float duration) {
        return To<Color>(std::move(getter), std::move(setter), to, duration);
    }
    // Only the alpha of a colour.
    static std::shared_ptr<ValueTween<float>> Fade(std::function<Color()> getter,
                                                   std::function<void(const Color&)> setter,
                                                   float alpha, float duration);

    static SequencePtr CreateSequence();
    // Calls fn after delay seconds (a tween with nothing to move).
    static TweenPtr DelayedCall(float delay, std::function<void()> fn);

    // Kill tweens; complete = true jumps them to their end first. Return how many.
    static int Kill(const Object* target, bool complete = false);
    static int KillById(std::string_view id, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);
    static int PlayingCount();
    static int ActiveCount();
    static std::vector<TweenPtr> TweensOf(const Object* target);

    // Starts the library with its default settings (also done on first use).
    static void Init();
    // Kills every tween without callbacks. destroy = true also resets the settings and unhooks
    // the library from the frame, so that the next use initialises it anew.
    static void Clear(bool destroy = false);
    static bool IsInitialized();

    // One step of every running tween; the frame hook calls it.
    static void Update(float deltaTime, float unscaledDeltaTime);

  private:
    friend class Tween;
    static void Register(const TweenPtr& tween);
};

}  // namespace engine
