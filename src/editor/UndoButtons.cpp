#include "src/editor/UndoButtons.h"

#include <any>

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
    LateUpdate();
}

void UndoButtons::Show(engine::GameObject* button, float alpha, bool takesTaps) {
    if (!button) return;
    if (auto* panel = button->GetComponent<engine::UIPanel>()) panel->SetAlpha(alpha);
    if (auto* collider = button->GetComponent<engine::Collider>())
        if (collider->enabled() != takesTaps) collider->SetEnabled(takesTaps);
}

void UndoButtons::LateUpdate() {
    const UndoHistory* history = UndoHistory::Current();
    const bool zoomed = Game::gameState != GameState::EditCharacter;
    const float shown = zoomed && back_ ? back_->alpha() : 0.0f;
    const bool live = zoomed && backCollider_ && backCollider_->enabled();
    const bool canUndo = history && history->CanUndo();
    const bool redoShown = history && history->UndoneThisVisit();
    const bool canRedo = history && history->CanRedo();
    Show(undoButton.get(), shown * (canUndo ? 1.0f : kFadedAlpha), live);
    Show(redoButton.get(), redoShown ? shown * (canRedo ? 1.0f : kFadedAlpha) : 0.0f,
         live && redoShown);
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
