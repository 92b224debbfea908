// The editor controller's side of painting: the paint surfaces at the editor's start, the
// brush's colour, and taps that reach the brush.
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "src/editor/UserInteraction.h"
#include "src/paint/LinePaint.h"
#include "src/paint/SetupCharacterTextures.h"

namespace tiko {

void UserInteraction::CreatePaintSurfaces() {
    engine::GameObject* character = engine::GameObject::Find("Character");
    if (auto* surfaces = character ? character->GetComponent<SetupCharacterTextures>() : nullptr)
        surfaces->CreateRenderTextures();
}

void UserInteraction::SetColorFromPaletteA(const engine::Color& c) {
    const engine::Color32 brush = c - colorModifier;
    for (auto& collider : bodyColliders)
        if (collider)
            if (auto* paint = collider->GetComponent<LinePaint>()) paint->color = brush;
}

void UserInteraction::TapBrush(const TFTapEvent& touchEvent) {
    if (engine::GameObject* item = touchEvent.item.get())
        if (auto* paint = item->GetComponent<LinePaint>()) paint->Tap(touchEvent);
}

}  // namespace tiko
