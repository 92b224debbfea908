/*
 * Runs a photo from flash to dismissal by animating the colour of one material. Flash freezes the
 * character and starts FlashRoutine, which blends to white, has the button take the picture,
 * blends to a dim black and then has the button bring the frame in. ReturnToGame fades that colour
 * away while the frame slides out, and FadeOutComplete unfreezes the character and deactivates the
 * frame. The blends share timer and timerDuration, so two of them must not run at once.
 */
#include "src/photo/PhotoFrame.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "src/animation/AnimControl.h"
#include "src/animation/CharacterAnimation.h"
#include "src/photo/PhotoButton.h"

namespace tiko {

using engine::Color;
using engine::GameObject;

ENGINE_MESSAGE_TABLE(PhotoFrame, engine::Behaviour, {"ReturnToGame", &PhotoFrame::ReturnToGame})

namespace {

constexpr float kFlashSeconds = 1.0f;
constexpr float kDimSeconds = 2.0f;
// A colour change ends when its alpha is this close to the target.
constexpr float kFadeReached = 0.01f;
const Color kClear{0, 0, 0, 0};

// Null when the object, its renderer or its material is missing; callers then skip their change.
// It is the shared material, so FadeColor reads back what SetFadeColor wrote.
engine::Material* MaterialOf(const engine::Ref<GameObject>& object) {
    if (!object) return nullptr;
    auto* renderer = object->GetComponent<engine::Renderer>();
    return renderer ? renderer->sharedMaterial().get() : nullptr;
}

}  // namespace

PhotoFrame::PhotoFrame() {
    // isDone is static and outlives this frame, so a reset to false is registered for it.
    engine::RegisterStaticReset(&PhotoFrame::isDone, [] { PhotoFrame::isDone = false; });
}

AnimControl* PhotoFrame::GetAnimControl() {
    // Looked up on first use and kept; while nothing is found, each call searches again.
    if (!animControl)
        if (GameObject* character = GameObject::Find("Character"))
            animControl = character->GetComponent<AnimControl>();
    return animControl.get();
}

EditorLink* PhotoFrame::GetUserInteraction() {
    if (!userInteraction) userInteraction = EditorLink::Find();
    return userInteraction.get();
}

void PhotoFrame::OnEnable() {
    // Both slides wait until they are switched on; ReturnToGame also takes an enabled one to mean
    // that the frame is moving.
    if (moveIn) moveIn->SetEnabled(false);
    if (moveOut) moveOut->SetEnabled(false);
}

void PhotoFrame::OnDisable() {
    // Taken off first, so the material no longer holds the picture when unused assets are
    // unloaded.
    if (engine::Material* m = MaterialOf(photoPlane)) m->SetMainTexture(nullptr);
    engine::Resources::UnloadUnusedAssets();
}

Color PhotoFrame::FadeColor() const {
    engine::Material* m = MaterialOf(fadePlane);
    return m ? m->color() : kClear;
}

void PhotoFrame::SetFadeColor(const Color& c) {
    if (engine::Material* m = MaterialOf(fadePlane)) m->SetColor(c);
}

void PhotoFrame::ShowPicture(std::shared_ptr<engine::Texture2D> picture) {
    engine::Material* m = MaterialOf(photoPlane);
    if (!m) {
        engine::Log::Error("PhotoFrame: the photo plane has no material");
        return;
    }
    m->SetMainTexture(nullptr);
    m->SetMainTexture(std::move(picture));
}

// ---- The character holds still for the photo ----

void PhotoFrame::SetCurrentClipSpeed(float speed) {
    // Speed 0 holds the clip at its present pose without stopping it, so setting 1 again carries
    // on from there.
    AnimControl* face = GetAnimControl();
    if (!face || !face->anim) return;
    if (engine::AnimationState* state = face->anim->GetState(face->GetCurrent3DAnimation()))
        state->speed = speed;
}

void PhotoFrame::PauseCharacter() {
    SetCurrentClipSpeed(0.0f);
    if (AnimControl* face = GetAnimControl())
        if (auto* life = face->GetComponent<CharacterAnimation>()) life->isFrozen = true;
}

void PhotoFrame::ResumeCharacter() {
    SetCurrentClipSpeed(1.0f);
    if (AnimControl* face = GetAnimControl())
        if (auto* life = face->GetComponent<CharacterAnimation>()) life->isFrozen = false;
}

// ---- Flash and dimming ----

void PhotoFrame::Flash(PhotoButton* button) {
    disablePress = true;
    PauseCharacter();
    if (fadePlane) fadePlane->SetActive(true);
    SetFadeColor(Color::white());
    if (EditorLink* ui = GetUserInteraction()) {
        ui->PlaySound(EditorLink::Sound::Camera);
        ui->TweenEditCharacterButtons(0.0f, 0.0f);
    }
    StartCoroutine(FlashRoutine(button));
}

engine::Routine PhotoFrame::FlashRoutine(engine::Ref<PhotoButton> button) {
    // Flash has just set opaque white. Without this return to alpha 0, BlendFadeTo would find its
    // target alpha already reached and end at once, with no visible rise to white.
    SetFadeColor({1, 1, 1, 0});
    PauseCharacter();
    co_await BlendFadeTo(Color::white(), kFlashSeconds);

    engine::Log::Info("Will take screenshot");
    const double started = engine::Time::realtimeSinceStartup;
    // The button is held by a Ref and tested after each wait, as it may be destroyed while the
    // routine is suspended.
    if (button) button->TakePicture();
    co_await engine::EndOfFrame();
    engine::Log::Info(engine::Format("Finished taking screenshot {} seconds later",
                                     engine::Time::realtimeSinceStartup - started));

    // The colour goes from white to black as the alpha falls. With the default 0.6 the blend ends
    // at an alpha of about 0.61, when some 2.5% of the white is left.
    co_await BlendFadeTo({0, 0, 0, targetFadeAlpha}, kDimSeconds);
    if (button) button->StartFrameAnimation();
}

// Each frame after rendering the colour moves towards the target by a share that grows from 0
// to all of it over `duration`: a soft start, then quickly there.
engine::Routine PhotoFrame::BlendFadeTo(Color target, float duration) {
    timer = 0.0f;
    timerDuration = duration;
    while (std::fabs(FadeColor().a - target.a) > kFadeReached) {
        co_await engine::EndOfFrame();
        // Only alpha decides when the loop ends, and that comes well before `duration`. At 60
        // frames a second the shares are 0, 1/60, 2/60 and so on, so a one-second blend from alpha
        // 0 to 1 gets within 0.01 after 23 frames, about 0.4 s.
        SetFadeColor(Color::Lerp(FadeColor(), target, std::clamp(timer, 0.0f, 1.0f)));
        if (timer < 1.0f) timer += engine::Time::deltaTime / timerDuration;
    }
}

// ---- Dismissing ----

void PhotoFrame::ReturnToGame() {
    if ((moveIn && moveIn->enabled()) || (moveOut && moveOut->enabled()) || disablePress) return;
    // Dismissed once: taps while it fades away change nothing.
    disablePress = true;
    // The callbacks run in later frames and hold a Ref instead of `this`, so they do nothing once
    // the frame is destroyed.
    engine::Ref<PhotoFrame> self(this);
    engine::Tweens::ColorTo([self] { return self ? self->FadeColor() : kClear; },
                            [self](const Color& c) {
                                if (self) self->SetFadeColor(c);
                            },
                            kClear, fadeSpeed)
        ->SetEase(engine::Ease::Linear)
        .OnComplete([self] {
            if (self) self->FadeOutComplete();
        })
        .SetTarget(this);
    if (moveOut) moveOut->SetEnabled(true);
}

void PhotoFrame::FadeOutComplete() {
    if (isDone) return;
    ResumeCharacter();
    if (EditorLink* ui = GetUserInteraction()) ui->TweenEditCharacterButtons(0.0f, 1.0f);
    if (fadePlane) fadePlane->SetActive(false);
    // Comes after the work on the character and the buttons, because deactivating the frame leads
    // to OnDisable, which drops the picture.
    gameObject()->SetActive(false);
    isDone = true;
}

}  // namespace tiko
