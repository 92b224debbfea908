#include "src/colour/ColorSelectWheelMain.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/graphics/Camera.h"
#include "engine/gui/UISprite.h"
#include "engine/math/Mathf.h"
#include "src/colour/ColorSelectWheelArm.h"
#include "src/colour/ColourNames.h"

namespace tiko {

using engine::GameObject;
using Phase = engine::ContinuousGesturePhase;

namespace {

// A finger's vertical pixels per frame turn the wheel this many degrees.
constexpr float kDragToSpeed = 0.3f;
// Slower than this the wheel stops.
constexpr float kStopSpeed = 0.3f;
// A tick every this many degrees turned.
constexpr float kDegreesPerTick = 10.0f;
constexpr float kLowestTickPitch = 0.8f;
// The arm that is out when the wheel first opens, and its selected button.
constexpr int kStartArm = 15;
constexpr int kStartButton = 2;
// Opening puts the selected arm this far round from the window's start.
constexpr float kOpenOffset = 420.0f;

engine::AudioSource* MainCameraSource() {
    engine::Camera* cam = engine::Camera::main();
    return cam ? cam->GetComponent<engine::AudioSource>() : nullptr;
}

void PlayOnMainCamera(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return;
    if (engine::AudioSource* source = MainCameraSource()) source->PlayOneShot(clip);
}

}  // namespace

ColorSelectWheelMain::ColorSelectWheelMain() {
    engine::RegisterStaticReset(&rotation, &ColorSelectWheelMain::ResetStatics);
}

void ColorSelectWheelMain::ResetStatics() {
    rotateSpeed = 0.0f;
    rotation = 180.0f;
    isRotating = isOpening = isClosing = isOpen = false;
    armsDone = 0;
    selectedArm = 0;
    userInteraction.reset();
    palettebOpenClip.reset();
    palettebCloseClip.reset();
    closeAfterOpening_ = false;
}

void ColorSelectWheelMain::Start() {
    myTrans = transform();
    userInteraction = EditorLink::Find();
    if (GameObject* pitch = GameObject::Find("PitchEffectAudioSource"))
        audioSource = pitch->GetComponent<engine::AudioSource>();

    // The wheel of a new scene is folded, whatever the one before was doing when it went.
    isOpen = isOpening = isClosing = isRotating = false;
    closeAfterOpening_ = false;
    armsDone = 0;
    rotateSpeed = 0.0f;

    if (GameObject* arm = GameObject::Find(ColourNames::WheelArm(kStartArm)))
        if (engine::Transform* button =
                arm->transform()->Find(ColourNames::WheelButton(kStartButton)))
            SelectColor(button->gameObject());

    // The colours show a shade darker than they are; the controller brightens a chosen one back.
    if (userInteraction) {
        const engine::Color modifier = userInteraction->ColorModifier();
        for (auto* sprite : gameObject()->GetComponentsInChildren<engine::UISprite>(true))
            if (sprite->gameObject()->name().find("Background") != std::string::npos)
                sprite->SetColor(sprite->color() + modifier);
    }
    palettebOpenClip = openClip;
    palettebCloseClip = closeClip;
}

void ColorSelectWheelMain::SelectColor(GameObject* selection) {
    if (!selection) return;
    engine::Transform* background = selection->transform()->Find("Background");
    auto* sprite =
        background ? background->gameObject()->GetComponent<engine::UISprite>() : nullptr;
    if (sprite && userInteraction) userInteraction->SetColorFromPaletteB(sprite->color());
    if (engine::Transform* arm = selection->transform()->parent())
        selectedArm = ColourNames::NumberPart(arm->gameObject()->name(), 2, selectedArm);
}

void ColorSelectWheelMain::Open() {
    if (isOpening || isClosing || isOpen) return;
    isOpening = true;
    isOpen = true;
    PlayOnMainCamera(palettebOpenClip);
    rotation = static_cast<float>(selectedArm) * kArmDegrees - kOpenOffset;
    if (rotation < 0.0f) rotation += kCircumference;
}

void ColorSelectWheelMain::Close() {
    if (isClosing) return;
    if (isOpening) {
        // Still unfolding: the arms finish that first, then fold straight back.
        if (isOpen) closeAfterOpening_ = true;
        isOpen = false;
        return;
    }
    if (!isOpen) return;
    isClosing = true;
    isOpen = false;
    PlayOnMainCamera(palettebCloseClip);
}

void ColorSelectWheelMain::ArmDone() {
    if (++armsDone < kArmCount) return;
    isOpening = false;
    isClosing = false;
    armsDone = 0;
    if (closeAfterOpening_) {
        closeAfterOpening_ = false;
        isOpen = true;
        Close();
    }
}

void ColorSelectWheelMain::Spin(const TFDragEvent& dragEvent) {
    // Only an open wheel turns; its folded arms lie out of reach.
    if (!isOpen || isOpening || isClosing) return;
    const engine::DragGesture& g = dragEvent.gesture;
    // A finger that lifts without moving in its last frame leaves the wheel running on.
    if (g.phase == Phase::Ended && g.deltaMove.y == 0.0f) return;
    rotateSpeed = g.deltaMove.y * kDragToSpeed;
}

void ColorSelectWheelMain::Update() {
    if (isOpening || isClosing) {
        rotateSpeed = 0.0f;
        isRotating = false;
        return;
    }
    isRotating = rotateSpeed != 0.0f;
    if (rotateSpeed == 0.0f) return;

    const float speed = std::fabs(rotateSpeed);
    soundTime -= speed;
    if (soundTime <= 0.0f) {
        PlayRotateSound();
        soundTime = kDegreesPerTick;
    }
    if (speed > kStopSpeed) {
        rotation = engine::Mathf::Repeat(rotation - rotateSpeed, kCircumference);
        rotateSpeed += rotateSpeed * slowForce * -0.5f;
    } else {
        rotateSpeed = 0.0f;
    }
}

void ColorSelectWheelMain::PlayRotateSound() {
    if (!audioSource || palettebRotateClips.empty()) return;
    audioSource->volume = 1.0f;
    audioSource->pitch = std::max(kLowestTickPitch, 1.0f - 1.0f / std::fabs(rotateSpeed));
    const auto& clip = palettebRotateClips[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(palettebRotateClips.size())))];
    if (clip) audioSource->PlayOneShot(clip);
}

void ColorSelectWheelMain::OnDisable() {
    if (!isOpening && !isClosing) return;
    const bool foldAfter = closeAfterOpening_;
    for (auto* arm : gameObject()->GetComponentsInChildren<ColorSelectWheelArm>(true)) {
        if (isOpening && !foldAfter)
            arm->FinishOpening(true);
        else
            arm->FinishClosing(true);
    }
    isOpen = isOpening && !foldAfter;
    isOpening = isClosing = false;
    closeAfterOpening_ = false;
    armsDone = 0;
    rotateSpeed = 0.0f;
}

}  // namespace tiko
