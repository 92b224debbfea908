/*
 * Passes the touches on a tray button to the decal that Held gives, and plays the button's own hop
 * when it is tapped. Drag, pinch, twist and drag end do nothing while Held gives null. The
 * button's facing is kept in the sign of its own x scale, which Tap sets and Mirrored reads.
 */
#include "src/paint/TrayButton.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "src/paint/StampPaintBase.h"

namespace tiko {

using engine::Vector3;

ENGINE_MESSAGE_TABLE(TrayButton, Behaviour, {"DragStarted", &TrayButton::DragStarted},
                     {"LongPress", &TrayButton::LongPress}, {"Drag", &TrayButton::Drag},
                     {"Pinch", &TrayButton::Pinch}, {"Twist", &TrayButton::Twist},
                     {"DragEnded", &TrayButton::DragEnded},
                     {"GestureEnded", &TrayButton::GestureEnded}, {"Tap", &TrayButton::Tap})

namespace {
constexpr float kGrowFrom = 0.7f;
constexpr float kHopScale = 1.3f;
}  // namespace

void TrayButton::FindUserInteraction() {
    userInteraction = EditorLink::Find();
}

void TrayButton::Awake() {
    FindUserInteraction();
}

void TrayButton::Start() {
    // The tray is built before the controller joins "UI".
    if (!userInteraction) FindUserInteraction();
}

bool TrayButton::Flips() const {
    const std::vector<std::string>& names = FlipNames();
    return std::find(names.begin(), names.end(), gameObject()->name()) != names.end();
}

bool TrayButton::Mirrored() const {
    // True at exactly -1, the value Tap's second tween ends on; with the hop at -1.3 the button
    // does not count as mirrored.
    return transform()->localScale().x == -1.0f;
}

void TrayButton::GrowIntoView(engine::Transform* decal) {
    // The full size has to be read before the shrink, as it is the tween's target.
    const Vector3 full = decal->localScale();
    decal->SetLocalScale({full.x * kGrowFrom, full.y * kGrowFrom, full.z});
    engine::Tweens::Scale(decal, full, kPopSeconds)->SetEase(engine::Ease::InOutSine);
}

void TrayButton::Drag(const TFDragEvent& e) {
    if (StampPaintBase* decal = Held()) decal->Drag(e);
}

void TrayButton::Pinch(const TFPinchEvent& e) {
    if (StampPaintBase* decal = Held()) decal->Pinch(e);
}

void TrayButton::Twist(const TFTwistEvent& e) {
    if (StampPaintBase* decal = Held()) decal->Twist(e);
}

void TrayButton::DragEnded() {
    if (StampPaintBase* decal = Held()) decal->DragEnded();
}

void TrayButton::Tap(const TFTapEvent&) {
    if (userInteraction) userInteraction->PlaySound(EditorLink::Sound::StickerJump);
    // A button from the flip list at x scale 1 gets x = -1, so it goes to -1.3 and settles at -1;
    // at -1 it gets 1 and turns back. Others end at 1.
    const float x = transform()->localScale().x > 0 && Flips() ? -1.0f : 1.0f;
    auto sequence = engine::Tweens::CreateSequence();
    auto up = engine::Tweens::Scale(transform(), Vector3(kHopScale * x, kHopScale, kHopScale),
                                    kPopSeconds);
    up->SetEase(engine::Ease::Linear);
    auto down = engine::Tweens::Scale(transform(), Vector3(x, 1, 1), kPopSeconds);
    down->SetEase(engine::Ease::Linear);
    sequence->Append(up).Append(down);
}

}  // namespace tiko
