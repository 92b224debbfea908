/*
 * Turns a touch on a tray button into a new face part and relays the rest of the gesture to it. A
 * drag or a long press first calls Take, which creates and sets up the part; the event is
 * forwarded only if that worked. The end of the gesture is passed on before the reference is
 * dropped.
 */
#include "src/paint/FaceStampDrag.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/gui/UISprite.h"
#include "engine/resources/Resources.h"
#include "src/paint/FaceStampPaint.h"

namespace tiko {

using engine::Vector3;

const std::vector<std::string>& FaceStampDrag::FlippableParts() {
    static const std::vector<std::string> names = {
        "Eye_3",     "Eye_5",     "Eye_6",      "Eye_7",      "Eye_8",     "Eye_9",     "Eye_10",
        "Eyebrow_1", "Eyebrow_2", "Eyebrow_3",  "Eyebrow_4",  "Eyebrow_5", "Eyebrow_6", "Eyebrow_7",
        "Eyebrow_8", "Eyebrow_9", "Eyebrow_10", "Eyebrow_11", "Eyebrow_12"};
    return names;
}

bool FaceStampDrag::MirrorsWhenTapped(const std::string& partName) {
    const auto& names = FlippableParts();
    return std::find(names.begin(), names.end(), partName) != names.end();
}

void FaceStampDrag::Awake() {
    TrayButton::Awake();
    faceStampsToFlip = FlippableParts();
}

StampPaintBase* FaceStampDrag::Held() const {
    return faceStamp.get();
}

// On failure faceStamp is emptied, so later events can't reach a part from an earlier touch.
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
    // The exact name matters later: the limit check and MirrorsWhenTapped both look the part up by
    // it.
    part->SetName(name);
    faceStamp = paint;
    if (userInteraction) userInteraction->PlaySound(EditorLink::Sound::FacePartTake);
    paint->Setup();
    paint->flipX = Mirrored();
    GrowIntoView(part->transform());
    if (engine::Transform* bg = transform()->Find("Background"))
        if (auto* sprite = bg->gameObject()->GetComponent<engine::UISprite>()) sprite->SetAlpha(0);
    // Negating x swaps left and right: a scale of 1 becomes -1, and -1 becomes 1.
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

void FaceStampDrag::GestureEnded() {
    if (faceStamp) faceStamp->GestureEnded();
    faceStamp.reset();
    engine::Resources::UnloadUnusedAssets();
}

}  // namespace tiko
