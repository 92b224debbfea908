#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/gui/UIPanel.h"
#include "engine/physics/Collider.h"

namespace engine {
class AudioClip;
}

namespace tiko {

// The undo and redo buttons of a zoomed body part. They come and go with the back button (its
// alpha, its collider), so the menus' choreographies need not know them. Undo shows in every
// zoom; redo joins it once something was undone in this visit. Each fades while there is nothing
// to undo or redo, and still takes the tap then, so a tap on it never falls through to the
// empty space behind it (which would zoom out).
class UndoButtons : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    static constexpr float kFadedAlpha = 0.35f;

    engine::Ref<engine::GameObject> undoButton, redoButton;
    std::shared_ptr<engine::AudioClip> undoClip, redoClip;

    void Start() override;
    void LateUpdate() override;

    // From the buttons.
    void Undo(engine::GameObject* button);
    void Redo(engine::GameObject* button);

  private:
    struct Face {
        engine::Ref<engine::UIPanel> panel;
        engine::Ref<engine::Collider> collider;
        float alpha = -1;
        bool takesTaps = false;
        void Show(float a, bool taps);
    };
    void Play(const std::shared_ptr<engine::AudioClip>& clip);
    engine::Ref<engine::UIPanel> back_;
    engine::Ref<engine::Collider> backCollider_;
    Face undo_, redo_;
};

}  // namespace tiko
