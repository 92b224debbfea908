#include "src/animation/RotationManager3D.h"

#include <cmath>

#include "engine/core/Statics.h"
#include "engine/math/Quaternion.h"
#include "src/animation/AnimControl.h"
#include "src/animation/CharacterAnimation.h"
#include "src/shared/Game.h"

namespace tiko {

ENGINE_MESSAGE_TABLE(RotationManager3D, engine::Behaviour, {"Drag", &RotationManager3D::Drag})

namespace {

constexpr float kFlickPixels = 100.0f;
constexpr float kMinDragPixels = 3.0f;
constexpr float kSpeedPerPixel = 0.2f;
constexpr float kRestSpeed = 0.5f;
constexpr float kWhirVolume = 0.5f;
constexpr float kLowestWhirPitch = 0.8f;
constexpr float kWhirEvery = 40.0f;  // in speed units

struct ArmLimits {
    GameState state;
    float low, high;  // yaws strictly between them would turn the arm out of view
};
constexpr ArmLimits kArmLimits[] = {
    {GameState::ZoomedInLeftArm, 140.0f, 290.0f},
    {GameState::ZoomedInRightArm, 60.0f, 240.0f},
};

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}

// The yaw, in the parent's space, that turns the character's forward to the world's back.
float FacingYaw(engine::Transform* character) {
    engine::Vector3 back = engine::Vector3(0, 0, -1);
    if (engine::Transform* parent = character->parent())
        back = engine::Quat::Inverse(parent->rotation()) * back;
    return Wrap360(glm::degrees(std::atan2(back.x, back.z)));
}

}  // namespace

RotationManager3D::RotationManager3D() {
    engine::RegisterStaticReset(&instance, [] { instance.reset(); });
}

void RotationManager3D::Start() {
    instance = this;
    character = engine::GameObject::Find("Character");
    if (character) {
        animControl = character->GetComponent<AnimControl>();
        charAnim = character->GetComponent<CharacterAnimation>();
    }
    if (engine::GameObject* pitch = engine::GameObject::Find("PitchEffectAudioSource"))
        audioSource = pitch->GetComponent<engine::AudioSource>();
}

void RotationManager3D::Drag(const TFDragEvent& touchEvent) {
    const engine::DragGesture& g = touchEvent.gesture;
    if (g.phase == engine::ContinuousGesturePhase::Started) {
        oldXPos = g.position.x;
    } else if (g.phase == engine::ContinuousGesturePhase::Updated) {
        deltaX = oldXPos - g.position.x;
        if (std::fabs(deltaX) > kFlickPixels && Game::gameState == GameState::EditCharacter &&
            charAnim && !(charAnim->anim && charAnim->anim->IsPlaying("Rotate1Loop")))
            charAnim->PlayStartRotation();
        if (std::fabs(deltaX) > kMinDragPixels) rotateSpeed = deltaX * kSpeedPerPixel;
        oldXPos = g.position.x;
    }
}

void RotationManager3D::Update() {
    if (rotateSpeed == 0.0f) return;
    bool wholeCharacter = Game::gameState == GameState::EditCharacter;

    if (wholeCharacter) {
        soundTime -= std::fabs(rotateSpeed);
        if (soundTime <= 0.0f) {
            if (engine::AudioSource* source = audioSource.get()) {
                source->volume = kWhirVolume;
                source->pitch = std::max(kLowestWhirPitch, 1.0f - 1.0f / std::fabs(rotateSpeed));
                PlayRandomOneShot(source, rotateClips);
            }
            soundTime = kWhirEvery;
        }
    }

    if (std::fabs(rotateSpeed) < kRestSpeed) rotateSpeed = 0.0f;
    if (rotateSpeed == 0.0f && charAnim && charAnim->isRotating) {
        if (wholeCharacter) charAnim->PlayRotationReaction();
        maxRotationSpeed = 0.0f;
    }
    if (rotateSpeed == 0.0f) return;
    maxRotationSpeed = std::max(maxRotationSpeed, std::fabs(rotateSpeed));

    if (CheckArmRotationLimits()) {
        if (character)
            character->transform()->Rotate(engine::Vec3::up, rotationMultiplier * rotateSpeed);
        // The signed speed is compared, so every turn to the negative side slows twice as hard.
        float damping = rotateSpeed < 1.0f ? 2.0f * slowForce : slowForce;
        rotateSpeed -= rotateSpeed * damping;
    } else {
        rotateSpeed = 0.0f;
    }
}

bool RotationManager3D::CheckArmRotationLimits() {
    if (!character) return true;
    engine::Transform* t = character->transform();
    // The limits are turns away from the resting pose, in which the character faces the camera
    // (its forward is the world's back). The scene turns "Character" half round under its mount
    // to stand that way, so its own yaw is measured from that pose, not from zero.
    const float facingYaw = FacingYaw(t);
    engine::Vector3 euler = t->localEulerAngles();
    float y = Wrap360(euler.y - facingYaw) + rotationMultiplier * rotateSpeed;
    for (const ArmLimits& limit : kArmLimits) {
        if (Game::gameState != limit.state) continue;
        if (y > limit.low && y < limit.high) {
            euler.y = Wrap360(facingYaw + (rotateSpeed > 0.0f ? limit.low : limit.high));
            t->SetLocalEulerAngles(euler);
            return false;
        }
    }
    return true;
}

}  // namespace tiko
