/*
 * Runs the box's arrivals and departures as a state machine that Update polls each frame. SlideIn
 * and SlideOut set the state and start the clip named by the static currAnim; Update sees that
 * clip stop and moves on to OnScreen, to OffScreen, or straight into another SlideIn. Start has to
 * come first, since it finds the materials and records the shaders that hiding the outside
 * replaces. Both directions share the camera's home and stand-back positions: PlanFraming writes
 * them, the Follow methods blend between them, and the camera must be home again before the next
 * plan.
 */
#include "src/animation/AnimateBox.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Shader.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/animation/CharacterAnimation.h"

namespace tiko {

ENGINE_MESSAGE_TABLE(AnimateBox, engine::Behaviour, {"SlideIn", &AnimateBox::SlideIn},
                     {"SlideOut", &AnimateBox::SlideOut}, {"EnableInput", &AnimateBox::EnableInput},
                     {"DisableInput", &AnimateBox::DisableInput},
                     {"SetBoxOutsideColor", &AnimateBox::SetBoxOutsideColor},
                     {"ShowOutsideOfBoxImmediately", &AnimateBox::ShowOutsideOfBoxImmediately})

namespace {

constexpr const char* kLaunchCountKey = "launchCount";
constexpr const char* kOpeningClip = "Box_Intro_WaveFinger";
constexpr const char* kHiddenShaderName = "Hidden/BoxOutsideHidden";
constexpr const char* kLightColor = "_LightColor";
// The first editor starts let the child in early; the buttons are then not the box's to show.
constexpr int kEarlyInputLaunches = 2;
constexpr float kEarlyInputDelay = 2.5f;
constexpr float kSlideInDelay = 0.1f;
// The intro clips open the door from the first time to the second; the camera comes home then.
constexpr float kDoorOpens = 1.05f;
constexpr float kDoorOpen = 1.95f;
// The closed box with some room round it (its door and walls stand a little past its inside).
constexpr float kFramingRoom = 1.25f;

// Takes the first material whose name contains the part, so a longer name still matches. The
// result is the renderer's shared material: changing its shader changes everything drawn with it.
// A missing box or no match gives null.
std::shared_ptr<engine::Material> FindMaterial(engine::GameObject* box, const std::string& part) {
    if (!box) return nullptr;
    for (engine::Renderer* r : box->GetComponentsInChildren<engine::Renderer>(true))
        for (const auto& m : r->sharedMaterials())
            if (m && m->name.find(part) != std::string::npos) return m;
    return nullptr;
}

}  // namespace

// currAnim is static and outlives any one box, so a reset is registered to put the opening clip
// back. The header's initial value repeats the text of kOpeningClip and has to stay equal to it.
AnimateBox::AnimateBox() {
    engine::RegisterStaticReset(&currAnim, [] { currAnim = kOpeningClip; });
}

engine::Shader* AnimateBox::HiddenShader() {
    // Every vertex lands outside the view, so nothing is rasterised at all.
    return engine::Shader::RegisterOnce(kHiddenShaderName,
                                        "void main() { gl_Position = vec4(2.0, 2.0, 2.0, 1.0); }\n",
                                        "void main() { discard; }\n");
}

void AnimateBox::Awake() {
    box = engine::GameObject::Find("box");
    if (engine::Camera* cam = engine::Camera::main()) inputManager = cam->gameObject();

    launchCount = engine::PlayerPrefs::GetInt(kLaunchCountKey, 0);
    engine::PlayerPrefs::SetInt(kLaunchCountKey, launchCount + 1);
    // launchCount is the count before this start, so 0, 1 and 2 pass and the fourth start, reading
    // 3, does not. Clearing buttonsAreHidden makes Update skip its own message that shows the
    // buttons.
    if (launchCount <= kEarlyInputLaunches) {
        buttonsAreHidden = false;
        Invoke("EnableInput", kEarlyInputDelay);
    }
}

void AnimateBox::Start() {
    animState = BoxAnimationState::OffScreen;
    outsideBoxColor = engine::Color::white();

    if (!box) box = engine::GameObject::Find("box");
    boxOutsideColour = FindMaterial(box.get(), "boxOutsideColour");
    boxOutsideWhite = FindMaterial(box.get(), "boxOutsideWhite");
    doorLogo = FindMaterial(box.get(), "doorLogo");
    // The shaders are recorded before the first swap; taken later, this could record the hidden
    // shader and the outside would not come back.
    if (boxOutsideColour)
        boxOutsideColourShader = boxOutsideColour->shader();
    else
        engine::Log::Error("ERROR!! Couldn't find boxOutsideColour material");
    if (boxOutsideWhite)
        boxOutsideWhiteShader = boxOutsideWhite->shader();
    else
        engine::Log::Error("ERROR!! Couldn't find boxOutsideWhite material");
    if (doorLogo)
        doorLogoShader = doorLogo->shader();
    else
        engine::Log::Error("ERROR!! Couldn't find doorLogo material");

    userInteraction = engine::GameObject::Find("UI");
    if (engine::GameObject* character = engine::GameObject::Find("Character"))
        charAnim = character->GetComponent<CharacterAnimation>();
    if (!inputManager)
        if (engine::Camera* cam = engine::Camera::main()) inputManager = cam->gameObject();

    // The box starts closed and out of view: its opening clip wound back to its start and posed
    // there at once (played backwards from rest it would start at its end, the box open and
    // the character standing in view until the box slides in).
    if (engine::Animation* a = BoxAnimation()) {
        if (engine::AnimationState* s = a->GetState(kOpeningClip)) {
            s->speed = -1.0f;
            a->Play(kOpeningClip);
            s->time = 0.0f;
            a->Sample();
        }
    }
    Invoke("SlideIn", kSlideInDelay);
}

engine::Animation* AnimateBox::BoxAnimation() const {
    return GetComponent<engine::Animation>();
}

// False also when there is no Animation, so Update takes a missing one as finished instead of
// waiting for it.
bool AnimateBox::BoxClipPlaying() const {
    engine::Animation* a = BoxAnimation();
    return a && a->IsPlaying(currAnim);
}

// Speed goes back to 1 because Start leaves the opening clip at -1. An unknown clip changes
// nothing.
void AnimateBox::PlayFromStart(const std::string& clip) {
    engine::Animation* a = BoxAnimation();
    engine::AnimationState* s = a ? a->GetState(clip) : nullptr;
    if (!s) return;
    s->time = 0.0f;
    s->speed = 1.0f;
    a->Play(clip);
}

void AnimateBox::SendToUI(const char* message, const engine::MessageArg& arg, bool required) {
    if (!userInteraction) return;
    userInteraction->SendMessage(message, arg,
                                 required ? engine::SendMessageOptions::RequireReceiver
                                          : engine::SendMessageOptions::DontRequireReceiver);
}

void AnimateBox::SlideIn() {
    animState = BoxAnimationState::SlidingIn;
    ShowOutsideOfBoxImmediately(true);
    // Comes before currAnim is read below, so a clip name changed during this call is the one that
    // plays.
    if (charAnim) charAnim->PlayIntroAnimation();
    engine::Animation* a = BoxAnimation();
    if (!a || !a->HasClip(currAnim)) {
        engine::Log::Error(currAnim + " doesn't exist");
        return;
    }
    PlayFromStart(currAnim);
    FrameArrival();
}

// Moves the camera at once instead of waiting for the next Update. A true plan implies a main
// camera, so the pointer is not tested again.
void AnimateBox::FrameArrival() {
    framingArrival_ = PlanFraming();
    if (framingArrival_) engine::Camera::main()->transform()->SetPosition(cameraBack_);
}

// Works out where the camera must stand to see the whole resting box, and returns whether it has
// to move. The camera's present position becomes home, so it must not be called while the camera
// is away. cameraBack_ is written only when the result is true. The sums use world axes and expect
// a view along positive z.
bool AnimateBox::PlanFraming() {
    engine::Camera* camera = engine::Camera::main();
    engine::GameObject* inside = box.get();
    auto* filter = inside ? inside->GetComponent<engine::MeshFilter>() : nullptr;
    engine::Transform* slide = inside ? inside->transform()->parent() : nullptr;
    if (!camera || !filter || !filter->sharedMesh() || !slide || !slide->parent()) return false;
    // The box where it comes to rest: its slide at its parent's origin.
    const engine::Bounds b = filter->sharedMesh()->bounds();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    engine::Vector3 lo{kInf, kInf, kInf}, hi{-kInf, -kInf, -kInf};
    // Bits 0, 1 and 2 of i choose max or min for x, y and z: i = 5 is max x, min y, max z.
    for (int i = 0; i < 8; ++i) {
        const engine::Vector3 corner{(i & 1) ? b.max().x : b.min().x,
                                     (i & 2) ? b.max().y : b.min().y,
                                     (i & 4) ? b.max().z : b.min().z};
        // Going into the slide's space and out through its parent's leaves out the slide's current
        // offset, so the clip's progress along the slide does not affect the plan.
        const engine::Vector3 inSlide =
            slide->InverseTransformPoint(inside->transform()->TransformPoint(corner));
        const engine::Vector3 p = slide->parent()->TransformPoint(inSlide);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const float tanHalf = std::tan(0.5f * camera->fieldOfView() * 0.017453292f);
    const float halfWidth = 0.5f * (hi.x - lo.x) * kFramingRoom;
    const float halfHeight = 0.5f * (hi.y - lo.y) * kFramingRoom;
    const engine::Vector3 centre{0.5f * (lo.x + hi.x), 0.5f * (lo.y + hi.y), lo.z};
    cameraHome_ = camera->transform()->position();
    // Does the view from home hold the box's front, room included?
    const float ahead = centre.z - cameraHome_.z;
    if (ahead > 0 &&
        std::fabs(centre.x - cameraHome_.x) + halfWidth <= ahead * tanHalf * camera->aspect() &&
        std::fabs(centre.y - cameraHome_.y) + halfHeight <= ahead * tanHalf)
        return false;
    // The larger distance fits both ways. A face 2 by 2 gives halves of 1.25; with a field of view
    // of 60 degrees tanHalf is about 0.577, so the height needs 2.17 and, at aspect 0.5, the width
    // needs 4.33, which wins.
    const float distance = std::max(halfHeight / tanHalf, halfWidth / (tanHalf * camera->aspect()));
    cameraBack_ = {centre.x, centre.y, centre.z - distance};
    return true;
}

void AnimateBox::FollowArrivalFraming() {
    engine::Camera* camera = engine::Camera::main();
    if (!framingArrival_ || !camera) return;
    engine::Animation* a = BoxAnimation();
    engine::AnimationState* s = a ? a->GetState(currAnim) : nullptr;
    // Once the clip has gone past the door's opening (or stopped), the camera is home.
    float k = 1.0f;
    if (s && a->IsPlaying(currAnim))
        k = std::clamp((s->time - kDoorOpens) / (kDoorOpen - kDoorOpens), 0.0f, 1.0f);
    // The cosine starts and ends the move gently: at 1.275 s k is 0.25 and eased about 0.15; at
    // 1.5 s both are 0.5.
    const float eased = 0.5f - 0.5f * std::cos(k * 3.14159265f);
    camera->transform()->SetPosition(cameraBack_ + (cameraHome_ - cameraBack_) * eased);
    if (k >= 1.0f) framingArrival_ = false;
}

void AnimateBox::FollowDepartureFraming() {
    engine::Camera* camera = engine::Camera::main();
    engine::Transform* door = box ? box->transform()->Find("door") : nullptr;
    if (!framingDeparture_ || !camera || !door) return;
    // The farewell clips shut the door at their own times: the camera follows the door, and
    // stands back once it is shut (past shut, as it bounces, counts as shut).
    const float angle = engine::Quat::Angle(door->localRotation(), engine::Quat::identity);
    // A door at 90 degrees or more gives 0 (camera home), 45 gives 0.5, and 0 gives 1 (fully
    // back).
    const float shut = std::clamp(1.0f - angle / 90.0f, 0.0f, 1.0f);
    const float eased = 0.5f - 0.5f * std::cos(shut * 3.14159265f);
    camera->transform()->SetPosition(cameraHome_ + (cameraBack_ - cameraHome_) * eased);
}

// Does nothing when the departure was not framed, so a view that already held the box is left
// alone.
void AnimateBox::EndDepartureFraming() {
    if (!framingDeparture_) return;
    framingDeparture_ = false;
    if (engine::Camera* camera = engine::Camera::main())
        camera->transform()->SetPosition(cameraHome_);
}

void AnimateBox::SlideOut(bool shouldSlideInAgain) {
    // Leaving before the door has opened: the camera goes home at once.
    if (framingArrival_) {
        // Has to precede PlanFraming below, which would otherwise record this in-between position
        // as home.
        if (engine::Camera* camera = engine::Camera::main())
            camera->transform()->SetPosition(cameraHome_);
        framingArrival_ = false;
    }
    shouldSlideIn = shouldSlideInAgain;
    ShowOutsideOfBoxImmediately(true);
    if (charAnim) charAnim->PlayOutroAnimation();
    PlayFromStart(currAnim);
    framingDeparture_ = PlanFraming();
    animState = BoxAnimationState::SlidingOut;
    buttonsAreHidden = true;
    SendToUI("HideAllButtons", true);
}

// Measures whatever currAnim names at the moment of the call; 0 when there is no Animation or no
// such clip.
float AnimateBox::AnimationLength() const {
    engine::Animation* a = BoxAnimation();
    engine::AnimationState* s = a ? a->GetState(currAnim) : nullptr;
    return s ? s->length() : 0.0f;
}

void AnimateBox::Update() {
    // Runs before the end-of-arrival test, so on the frame the clip stops the camera is still put
    // home; once the state is OnScreen this is not called.
    if (animState == BoxAnimationState::SlidingIn) FollowArrivalFraming();
    bool showButtonsNow = false;
    if (animState == BoxAnimationState::SlidingIn && buttonsAreHidden) {
        engine::Animation* a = BoxAnimation();
        engine::AnimationState* s = a ? a->GetState(currAnim) : nullptr;
        // A 6-second clip shows the buttons after 3.5 s; one shorter than 2.5 s shows them on its
        // first playing frame, as the limit is then negative.
        if (s && a->IsPlaying(currAnim) && s->time > s->length() - kButtonsBeforeArrivalEnds) {
            SendToUI("HideAllButtons", false);
            buttonsAreHidden = false;
            showButtonsNow = true;
        }
    }
    if (!showButtonsNow && animState == BoxAnimationState::SlidingIn && !BoxClipPlaying()) {
        ShowOutsideOfBoxImmediately(false);
        animState = BoxAnimationState::OnScreen;
        if (charAnim) charAnim->isFrozen = false;
        SendToUI("LoadDelayedAtlases");
        EnableInput();
    }
    if (animState == BoxAnimationState::SlidingOut) FollowDepartureFraming();
    if (animState == BoxAnimationState::SlidingOut && !BoxClipPlaying()) {
        // The camera goes home before SlideIn below, which plans anew and takes the camera's
        // position as home.
        EndDepartureFraming();
        if (shouldSlideIn) {
            ShowOutsideOfBoxImmediately(true);
            animState = BoxAnimationState::SlidingIn;
            // The character is cleared by whichever component on "UI" can clear it.
            SendToUI("Clear", {}, false);
            SendToUI("SwitchToRandomBoxTexture");
            SlideIn();
        } else {
            animState = BoxAnimationState::OffScreen;
            DisableInput();
        }
    }
}

// The colour is kept even without a material, and showing the outside applies it again.
void AnimateBox::SetBoxOutsideColor(const engine::Color& newColor) {
    outsideBoxColor = newColor;
    if (boxOutsideColour) boxOutsideColour->SetColor(kLightColor, newColor);
}

// Swaps shaders on the same material objects, leaving the renderers untouched. Materials that
// Start did not find are skipped.
void AnimateBox::ShowOutsideOfBoxImmediately(bool show) {
    if (show) {
        if (boxOutsideColour) {
            boxOutsideColour->SetShader(boxOutsideColourShader);
            boxOutsideColour->SetColor(kLightColor, outsideBoxColor);
        }
        if (boxOutsideWhite) boxOutsideWhite->SetShader(boxOutsideWhiteShader);
        if (doorLogo) doorLogo->SetShader(doorLogoShader);
    } else {
        engine::Shader* hidden = HiddenShader();
        for (const auto& m : {boxOutsideColour, boxOutsideWhite, doorLogo})
            if (m) m->SetShader(hidden);
    }
}

// The wait takes no notice of animState: when the delay ends, show is applied whatever the box is
// doing by then.
engine::Routine AnimateBox::ShowOutsideOfBox(bool show, float delay) {
    co_await engine::WaitForSeconds(delay);
    ShowOutsideOfBoxImmediately(show);
}

// Input is handled on the main camera's object; if neither Awake nor Start found one, nothing is
// sent.
void AnimateBox::EnableInput() {
    if (inputManager) inputManager->SendMessage("EnableInput");
}

void AnimateBox::DisableInput() {
    if (inputManager) inputManager->SendMessage("DisableInput");
}

}  // namespace tiko
