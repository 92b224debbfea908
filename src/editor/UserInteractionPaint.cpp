// The editor controller's side of painting: the paint surfaces at the editor's start, the
// brush's colour, and taps that reach the brush.
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "src/editor/UserInteraction.h"
#include "src/paint/LinePaint.h"
#include "src/paint/SetupCharacterTextures.h"
#include "src/paint/StampPaint.h"

namespace tiko {

// Does nothing when the scene has no object called "Character" or that object carries no
// SetupCharacterTextures.
void UserInteraction::CreatePaintSurfaces() {
    engine::GameObject* character = engine::GameObject::Find("Character");
    if (auto* surfaces = character ? character->GetComponent<SetupCharacterTextures>() : nullptr)
        surfaces->CreateRenderTextures();
}

// Subtracting the negative modifier raises each channel: a red of 0.50 becomes 0.53, while alpha
// keeps its value because the modifier's alpha is 0.
void UserInteraction::SetColorFromPaletteA(const engine::Color& c) {
    const engine::Color32 brush = c - colorModifier;
    for (auto& collider : bodyColliders)
        if (collider)
            if (auto* paint = collider->GetComponent<LinePaint>()) paint->color = brush;
}

// Only the brush on the tapped object receives the event; a tap without an object, or on one
// without LinePaint, is dropped.
void UserInteraction::TapBrush(const TFTapEvent& touchEvent) {
    if (engine::GameObject* item = touchEvent.item.get())
        if (auto* paint = item->GetComponent<LinePaint>()) paint->Tap(touchEvent);
}

// Both stamps are coloured, not just the current one, so the colour survives when they take turns.
void UserInteraction::SetStampColors(const engine::Color& c) {
    for (auto* stamp : {stamp1.get(), stamp2.get()})
        if (auto* paint = stamp ? stamp->GetComponent<StampPaint>() : nullptr)
            paint->SetStampColor(c);
}

void UserInteraction::DisablePreviousStamp() {
    auto* current = currentStamp ? currentStamp->GetComponent<StampPaint>() : nullptr;
    if (!current || !current->currentCollider) return;
    // Whichever stamp is not current is the other one, so this must run while currentStamp still
    // names the stamp lying on the body.
    engine::GameObject* other = currentStamp.get() == stamp1.get() ? stamp2.get() : stamp1.get();
    if (auto* paint = other ? other->GetComponent<StampPaint>() : nullptr) paint->Disable();
}

}  // namespace tiko
