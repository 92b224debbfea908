#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/gui/UIPanel.h"
#include "engine/tween/Easing.h"
#include "src/editor/EditorClips.h"
#include "src/shared/PanelHeights.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace tiko {

class EditorColliders;
class InputManager;

// The short choreographies that go with every change of the editor's state: the edit-character
// buttons fade, the bottom bar drops, the body part's button panel, the backdrop and the tool
// menu's paper slide in from below the screen, sounds play at fixed moments, and input stays off
// until the movement is over. Each step is a routine that waits, then acts once; the routines run
// on the editor controller and end with it.
class MenuChoreography {
  public:
    // What the choreographies move, fade and play: the controller's own, built once with it
    // (its fields of the same meaning refer into it).
    struct Stage {
        engine::Ref<InputManager> router;
        // One-shots play here.
        engine::Ref<engine::AudioSource> voice;
        engine::Ref<engine::GameObject> backdrop, bottomBar, buttonHome, buttonClean, colorWheel;
        engine::Ref<engine::UIPanel> buttonBack;
        // Panel heights in GUI units, the "In" places above the notch.
        int32_t menuIn = PanelHeights::kMenuPanelIn, menuOut = PanelHeights::kMenuPanelOut,
                buttonIn = PanelHeights::kButtonPanelIn, buttonOut = PanelHeights::kButtonPanelOut,
                backdropIn = PanelHeights::kBackdropIn, backdropOut = PanelHeights::kBackdropOut;
        // The colour wheel's local x when it shows.
        float colorWheelX = 0.0f;
        EditorClips clips;
    };

    MenuChoreography(engine::Behaviour& runner, EditorColliders& colliders)
        : runner_(runner), colliders_(colliders) {}

    // From the whole character into a body part: `zoomPanel` is the new state's buttons, `menu`
    // the open tool menu's paper.
    void FromEditCharacter(const Stage& s, engine::Ref<engine::GameObject> zoomPanel,
                           engine::Ref<engine::GameObject> menu);
    // Back to the whole character from the state and menu that were open.
    void ToEditCharacter(const Stage& s, engine::Ref<engine::GameObject> previousMenu,
                         engine::Ref<engine::GameObject> previousZoomPanel);
    // The button panels swap between the head and another body part.
    void ButtonsInOut(const Stage& s, engine::Ref<engine::GameObject> currentZoomPanel,
                      engine::Ref<engine::GameObject> panel);
    // The tool menus' papers swap.
    void PaperInOut(const Stage& s, engine::Ref<engine::GameObject> previousMenu,
                    engine::Ref<engine::GameObject> panel);

    // The home and clear buttons fade to `target` and the bottom bar moves with them.
    void TweenEditCharacterButtons(const Stage& s, float delay, float target);
    // Input, the edit-character buttons and their fade, all at once, after `delay`.
    engine::Routine HideAllButtons(bool hide, float delay, const Stage& s);

    // The colour wheel slides in beside the stamp menu, and on the first visits across runs
    // opens by itself. Returns the stored visit count it read.
    int ShowColorWheel(const Stage& s);
    void HideColorWheel(const Stage& s);

    static void SetInputEnabled(InputManager* router, bool on);

  private:
    engine::Routine TweenLocalY(float delay, engine::Ref<engine::GameObject> obj, float duration,
                                engine::Ease easeType, float yPos);
    engine::Routine TweenButtons(float delay, engine::Ref<engine::GameObject> obj, float duration,
                                 engine::Ease easeType, float yPos);
    engine::Routine TweenBackdrop(float delay, engine::Ref<engine::GameObject> obj, float duration,
                                  engine::Ease easeType, float yPos);
    engine::Routine TweenPaper(float delay, engine::Ref<engine::GameObject> obj, float duration,
                               engine::Ease easeType, float yPos);
    engine::Routine TweenButtonBack(float delay, engine::Ref<engine::UIPanel> buttonBack);
    engine::Routine TweenEditCharacter(float delay, float target, const Stage& s);
    engine::Routine PlayDelayedAudio(engine::Ref<engine::AudioSource> voice,
                                     std::shared_ptr<engine::AudioClip> clip, float delay);
    engine::Routine EnableInput(float delay, engine::Ref<InputManager> router);
    engine::Routine TweenFromEditCharacterStateComplete(float delay,
                                                        engine::Ref<InputManager> router);
    engine::Routine TweenToEditCharacterStateComplete(float delay,
                                                      engine::Ref<InputManager> router);

    static void PlayClip(const Stage& s, const std::shared_ptr<engine::AudioClip>& clip);
    static void TweenEditCharacterButtonsAlpha(const Stage& s, float alpha, float seconds);
    static void TweenBackButtonAlpha(const engine::Ref<engine::UIPanel>& buttonBack, float alpha,
                                     float seconds);

    engine::Behaviour& runner_;
    EditorColliders& colliders_;
};

}  // namespace tiko
