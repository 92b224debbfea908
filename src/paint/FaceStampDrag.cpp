#include "src/paint/FaceStampDrag.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/gui/UISprite.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "src/editor/UserInteraction.h"
#include "src/paint/FaceStampPaint.h"

namespace tiko {

using engine::Vector3;

ENGINE_MESSAGE_TABLE(FaceStampDrag, Behaviour, {"DragStarted", &FaceStampDrag::DragStarted},
                     {"LongPress", &FaceStampDrag::LongPress}, {"Drag", &FaceStampDrag::Drag},
                     {"Pinch", &FaceStampDrag::Pinch}, {"Twist", &FaceStampDrag::Twist},
                     {"DragEnded", &FaceStampDrag::DragEnded},
                     {"GestureEnded", &FaceStampDrag::GestureEnded}, {"Tap", &FaceStampDrag::Tap})

namespace {
constexpr float kPopSeconds = 0.15f;
}

void FaceStampDrag::Awake() {
    if (engine::GameObject* ui = engine::GameObject::Find("UI"))
        userInteraction = ui->GetComponent<UserInteraction>();
    faceStampsToFlip = {"Eye_3",     "Eye_5",      "Eye_6",      "Eye_7",     "Eye_8",
                        "Eye_9",     "Eye_10",     "Eyebrow_1",  "Eyebrow_2", "Eyebrow_3",
                        "Eyebrow_4", "Eyebrow_5",  "Eyebrow_6",  "Eyebrow_7", "Eyebrow_8",
                        "Eyebrow_9", "Eyebrow_10", "Eyebrow_11", "Eyebrow_12"};
}

void FaceStampDrag::Start() {
    // The tray is built before the controller joins "UI".
    if (!userInteraction)
        if (engine::GameObject* ui = engine::GameObject::Find("UI"))
            userInteraction = ui->GetComponent<UserInteraction>();
}

bool FaceStampDrag::Flips() const {
    return std::find(faceStampsToFlip.begin(), faceStampsToFlip.end(), gameObject()->name()) !=
           faceStampsToFlip.end();
}

bool FaceStampDrag::Take() {
    const std::string& name = gameObject()->name();
    if (userInteraction && userInteraction->CheckMaxFaceparts(name)) {
        faceStamp.reset();
        return false;
    }
    engine::GameObject* part = engine::Resources::Instantiate("Prefabs/" + name);
    FaceStampPaint* paint = part ? part->GetComponent<FaceStampPaint>() : nullptr;
    if (!paint) {
        faceStamp.reset();
        return false;
    }
    part->SetName(name);
    faceStamp = paint;
    if (userInteraction) userInteraction->PlayClip(userInteraction->facepartTakeClip);
    paint->Setup();
    paint->flipX = transform()->localScale().x == -1.0f;
    engine::Transform* t = part->transform();
    const Vector3 full = t->localScale();
    t->SetLocalScale({full.x * 0.7f, full.y * 0.7f, full.z});
    engine::Tweens::Scale(t, full, kPopSeconds)->SetEase(engine::Ease::InOutSine);
    if (engine::Transform* bg = transform()->Find("Background"))
        if (auto* sprite = bg->gameObject()->GetComponent<engine::UISprite>()) sprite->SetAlpha(0);
    if (Flips()) {
        const Vector3 s = transform()->localScale();
        transform()->SetLocalScale({-s.x, 1, 1});
    }
    return true;
}

void FaceStampDrag::DragStarted(const TFDragEvent& e) {
    if (Take()) faceStamp->DragStarted(e.gesture.position);
}

void FaceStampDrag::LongPress(const TFLongPressEvent& e) {
    if (Take()) faceStamp->LongPress(e);
}

void FaceStampDrag::Drag(const TFDragEvent& e) {
    if (faceStamp) faceStamp->Drag(e);
}
void FaceStampDrag::Pinch(const TFPinchEvent& e) {
    if (faceStamp) faceStamp->Pinch(e);
}
void FaceStampDrag::Twist(const TFTwistEvent& e) {
    if (faceStamp) faceStamp->Twist(e);
}
void FaceStampDrag::DragEnded() {
    if (faceStamp) faceStamp->DragEnded();
}

void FaceStampDrag::GestureEnded() {
    if (faceStamp) faceStamp->GestureEnded();
    faceStamp.reset();
    engine::Resources::UnloadUnusedAssets();
}

void FaceStampDrag::Tap(const TFTapEvent&) {
    if (userInteraction) userInteraction->PlayClip(userInteraction->stickerJump);
    const float x = transform()->localScale().x > 0 && Flips() ? -1.0f : 1.0f;
    auto sequence = engine::Tweens::CreateSequence();
    auto up = engine::Tweens::Scale(transform(), Vector3(1.3f * x, 1.3f, 1.3f), kPopSeconds);
    up->SetEase(engine::Ease::Linear);
    auto down = engine::Tweens::Scale(transform(), Vector3(x, 1, 1), kPopSeconds);
    down->SetEase(engine::Ease::Linear);
    sequence->Append(up).Append(down);
}

}  // namespace tiko
