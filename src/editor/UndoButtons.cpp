#include "src/editor/UndoButtons.h"

#include <any>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/graphics/Camera.h"
#include "src/paint/UndoHistory.h"
#include "src/shared/Game.h"

namespace tiko {

ENGINE_MESSAGE_TABLE(UndoButtons, engine::Behaviour, {"Undo", &UndoButtons::Undo},
                     {"Redo", &UndoButtons::Redo})

void UndoButtons::Start() {
    if (engine::GameObject* back = engine::GameObject::Find("Button_Back")) {
        back_ = back->GetComponent<engine::UIPanel>();
        backCollider_ = back->GetComponent<engine::Collider>();
    }
    for (auto [face, button] : {std::pair{&undo_, undoButton.get()}, {&redo_, redoButton.get()}}) {
        if (!button) continue;
        face->panel = button->GetComponent<engine::UIPanel>();
        face->collider = button->GetComponent<engine::Collider>();
    }
    LateUpdate();
}

// Written only when it changes: most frames nothing does.
void UndoButtons::Face::Show(float a, bool taps) {
    if (a != alpha && panel) panel->SetAlpha(a);
    if ((taps != takesTaps || alpha < 0) && collider) collider->SetEnabled(taps);
    alpha = a;
    takesTaps = taps;
}

void UndoButtons::LateUpdate() {
    const UndoHistory* history = UndoHistory::Current();
    const bool zoomed = Game::gameState != GameState::EditCharacter;
    const float shown = zoomed && back_ ? back_->alpha() : 0.0f;
    const bool live = zoomed && backCollider_ && backCollider_->enabled();
    const bool canUndo = history && history->CanUndo();
    const bool redoShown = history && history->UndoneThisVisit();
    const bool canRedo = history && history->CanRedo();
    undo_.Show(shown * (canUndo ? 1.0f : kFadedAlpha), live);
    redo_.Show(redoShown ? shown * (canRedo ? 1.0f : kFadedAlpha) : 0.0f, live && redoShown);
}

void UndoButtons::Play(const std::shared_ptr<engine::AudioClip>& clip) {
    engine::Camera* camera = engine::Camera::main();
    auto* source = camera ? camera->GetComponent<engine::AudioSource>() : nullptr;
    if (source && clip) source->PlayOneShot(clip);
}

void UndoButtons::Undo(engine::GameObject*) {
    UndoHistory* history = UndoHistory::Current();
    if (!history || !history->Undo()) return;
    Play(undoClip);
    LateUpdate();
}

void UndoButtons::Redo(engine::GameObject*) {
    UndoHistory* history = UndoHistory::Current();
    if (!history || !history->Redo()) return;
    Play(redoClip);
    LateUpdate();
}

}  // namespace tiko
