/*
 * Turns a pull or long press on a tray button into the start of a stamp's drag and keeps the
 * button's icon hidden until that stamp is let go. Both ways in meet in Take, which readies the
 * editor's current stamp before starting its drag. After that the link is the stamp's three
 * gesture flags: GestureEnded clears them and lets the stamp settle, and Update polls them to
 * bring the icon back.
 */
#include "src/paint/StampDrag.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/gui/UISprite.h"
#include "engine/tween/Tweens.h"
#include "src/colour/ColorSelectWheelMain.h"
#include "src/paint/StampPaint.h"

namespace tiko {

using engine::Vector3;

void StampDrag::Start() {
    TrayButton::Start();
    stampsToFlip = {
        "StampButton_3",  "StampButton_4",  "StampButton_5",  "StampButton_7",  "StampButton_8",
        "StampButton_9",  "StampButton_10", "StampButton_46", "StampButton_11", "StampButton_14",
        "StampButton_16", "StampButton_18", "StampButton_19", "StampButton_20", "StampButton_28",
        "StampButton_34", "StampButton_39", "StampButton_43", "StampButton_52", "StampButton_53",
        "StampButton_21", "StampButton_30", "StampButton_45", "StampButton_6",  "StampButton_1",
        "StampButton_12", "StampButton_13", "StampButton_15", "StampButton_17", "StampButton_22",
        "StampButton_23", "StampButton_24", "StampButton_42", "StampButton_44", "StampButton_54",
        "StampButton_58", "StampButton_79"};
}

// Null without an editor link, without a current stamp, or when that object has no StampPaint.
StampPaint* StampDrag::CurrentStamp() const {
    engine::GameObject* current = userInteraction ? userInteraction->CurrentStamp() : nullptr;
    return current ? current->GetComponent<StampPaint>() : nullptr;
}

StampPaintBase* StampDrag::Held() const {
    return CurrentStamp();
}

void StampDrag::SetIconAlpha(float alpha) {
    std::string icon = gameObject()->name();
    if (size_t at = icon.find("Button"); at != std::string::npos) icon.replace(at, 6, "Image");
    if (engine::Transform* t = transform()->Find(icon))
        if (auto* sprite = t->gameObject()->GetComponent<engine::UISprite>())
            sprite->SetAlpha(alpha);
}

// With no stamp to take it, nothing is hidden or flipped, so the button stays as it was.
void StampDrag::Take(engine::Vector2 position, const TFLongPressEvent* press) {
    StampPaint* stamp = CurrentStamp();
    if (!stamp) return;
    stamp->SetStampColor(userInteraction->StampColor());
    stamp->flipX = Mirrored();
    SetIconAlpha(0);
    iconIsHidden = true;
    const std::string& name = gameObject()->name();
    const size_t underscore = name.find('_');
    // "StampButton_12" gives "Stamp12"; a name without an underscore is appended whole.
    const std::string stampName =
        "Stamp" + (underscore == std::string::npos ? name : name.substr(underscore + 1));
    stamp->DragStarted(stampName, position);
    if (press) stamp->LongPress(*press);
    if (Flips()) {
        Vector3 s = transform()->localScale();
        transform()->SetLocalScale({-s.x, s.y, s.z});
    }
    GrowIntoView(stamp->transform());
}

void StampDrag::DragStarted(const TFDragEvent& e) {
    Take(e.gesture.position, nullptr);
}

void StampDrag::LongPress(const TFLongPressEvent& e) {
    if (ColorSelectWheelMain::isOpen) {
        ColorSelectWheelMain::Close();
        if (userInteraction) userInteraction->PlaySound(EditorLink::Sound::PaletteClose);
    }
    Take(e.gesture.position, &e);
}

void StampDrag::GestureEnded() {
    if (!userInteraction) {
        engine::Log::Error("User interaction is null");
        return;
    }
    if (!userInteraction->CurrentStamp()) {
        engine::Log::Error("Current stamp is null");
        return;
    }
    StampPaint* stamp = CurrentStamp();
    if (!stamp) {
        engine::Log::Error("Gameobject is null");
        return;
    }
    // The flags must be cleared before EndGesture, which returns at once while one of them is set.
    userInteraction->DisablePreviousStamp();
    stamp->isDragging = stamp->isScaling = stamp->isRotating = false;
    stamp->EndGesture();
}

void StampDrag::Update() {
    if (!iconIsHidden) return;
    StampPaint* stamp = CurrentStamp();
    // A missing stamp counts as let go, so the icon cannot stay hidden for want of one.
    if (stamp && (stamp->isDragging || stamp->isRotating || stamp->isScaling)) return;
    iconIsHidden = false;
    SetIconAlpha(1);
    // The scale is read with its sign, so a flipped button stays flipped: x = -1 drops to -0.01
    // and grows back to -1.
    const Vector3 full = transform()->localScale();
    transform()->SetLocalScale({full.x * 0.01f, full.y * 0.01f, 1});
    engine::Tweens::Scale(transform(), full, kPopSeconds)->SetEase(engine::Ease::InOutSine);
}

}  // namespace tiko
