#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "src/shared/EditorLink.h"
#include "src/shared/TFDragEvent.h"

namespace tiko {

// The colour wheel that gives the stamps their colour: a fan of 20 arms of three colour buttons
// each, beside the stamp menu, that unfolds from its pivot and spins under a finger. The wheel
// is 600 degrees round (20 arms of 30), so only part of it is ever out: the arms inside a
// 240-degree window fold away behind the pivot. Sits on "Panel_ColorWheel"; its arms and buttons
// (ColorSelectWheelArm, ColorSelectWheelButton) read the shared state below. Tapping a button
// sets the stamp colour through the editor controller.
class ColorSelectWheelMain : public engine::Behaviour {
  public:
    static constexpr int kArmCount = 20;
    static constexpr float kArmDegrees = 30.0f;
    static constexpr float kCircumference = kArmCount * kArmDegrees;  // 600
    static constexpr float kFoldedWindow = 240.0f;
    // Where a folded arm's pivot points: out of sight behind the pivot.
    static constexpr float kFoldedAngle = 90.0f;

    // ---- Shared by the one wheel of the process ----
    static inline float rotateSpeed = 0.0f;  // degrees per frame
    static inline float rotation = 180.0f;   // degrees, [0, 600)
    static inline bool isRotating = false;
    static inline bool isOpening = false;
    static inline bool isClosing = false;
    static inline bool isOpen = false;
    static inline int armsDone = 0;
    static inline int selectedArm = 0;
    static inline engine::Ref<EditorLink> userInteraction;
    static inline std::shared_ptr<engine::AudioClip> palettebOpenClip, palettebCloseClip;

    // ---- Set by the scene ----
    std::vector<std::shared_ptr<engine::AudioClip>> palettebRotateClips;
    std::shared_ptr<engine::AudioClip> closeClip, openClip;
    float slowForce = 0.12f;

    engine::Ref<engine::Transform> myTrans;
    float soundTime = 0.0f;
    engine::Ref<engine::AudioSource> audioSource;

    ColorSelectWheelMain();

    void Start() override;
    void Update() override;
    // Taken away in the middle of a fold, the arms could never finish: they finish at once.
    void OnDisable() override;

    // Unfolds the wheel with the selected colour's arm in view; ignored while it moves. Closing
    // while it still unfolds folds it right after.
    static void Open();
    static void Close();
    // The colour of a button's "Background" becomes the stamp colour.
    static void SelectColor(engine::GameObject* selection);
    // An arm has finished unfolding or folding.
    static void ArmDone();
    // A finger drags an arm or a button of the open wheel: the wheel spins with it.
    static void Spin(const TFDragEvent& dragEvent);

    // The shared state of a fresh process.
    static void ResetStatics();

  private:
    static inline bool closeAfterOpening_ = false;
    void PlayRotateSound();
};

}  // namespace tiko
