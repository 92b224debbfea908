/*
 * Plays the editor's timed transitions as sets of small coroutines, all started together on the
 * runner. Each one counts its own delay from that shared start and then launches one tween, sound
 * or switch, so the order on screen comes from the delay numbers alone and no step waits for
 * another to land. The four panel transitions turn input off first and leave a last routine to
 * turn it on again. Routines that take the Stage by reference read it after their wait, so the
 * Stage must outlive them; the others carry their own copies of the handles.
 */
#include "src/editor/MenuChoreography.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/gui/UISprite.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "src/colour/ColorSelectWheelMain.h"
#include "src/editor/EditorColliders.h"
#include "src/editor/InputManager.h"
#include "src/shared/PanelHeights.h"

namespace tiko {

using engine::Ease;
using engine::GameObject;
using engine::Ref;

namespace {

constexpr float kButtonBackFadeSeconds = 0.4f;
constexpr float kEditButtonsFadeSeconds = 0.2f;
constexpr float kBottomBarSeconds = 0.4f;
constexpr float kBottomBarDownY = PanelHeights::kBottomBarDown;
constexpr float kBottomBarUpY = PanelHeights::kBottomBarUp;
constexpr float kColorWheelSeconds = 0.3f;
// Measured at wheel scale 1; HideColorWheel multiplies it for a larger wheel.
constexpr float kColorWheelParkedOffset = 200.0f;
// The colour wheel opens by itself on the first visits to the stamp menu, then waits for a tap.
constexpr int kColorWheelSelfOpenings = 3;

float Y(int32_t height) {
    return static_cast<float>(height);
}

}  // namespace

// A null router is ignored, so the routines can pass on whatever their handle holds after the
// wait.
void MenuChoreography::SetInputEnabled(InputManager* router, bool on) {
    if (!router) return;
    if (on)
        router->EnableInput();
    else
        router->DisableInput();
}

// With no clip or no voice the step is silent, and the timing of the other steps stays the same.
void MenuChoreography::PlayClip(const Stage& s, const std::shared_ptr<engine::AudioClip>& clip) {
    if (clip && s.voice) s.voice->PlayOneShot(clip);
}

void MenuChoreography::TweenEditCharacterButtonsAlpha(const Stage& s, float alpha, float seconds) {
    for (auto* button : {s.buttonHome.get(), s.buttonClean.get()}) {
        if (!button) continue;
        for (auto* sprite : button->GetComponentsInChildren<engine::UISprite>(true)) {
            // The tween's callbacks run long after this loop, so they hold a Ref and test it on
            // each call; a raw pointer would dangle if the sprite were destroyed in mid-fade.
            Ref<engine::UISprite> r(sprite);
            engine::Tweens::Float([r] { return r ? r->alpha() : 0.0f; },
                                  [r](const float& a) {
                                      if (r) r->SetAlpha(a);
                                  },
                                  alpha, seconds)
                ->SetEase(Ease::Linear)
                .SetTarget(sprite);
        }
    }
}

void MenuChoreography::TweenBackButtonAlpha(const Ref<engine::UIPanel>& buttonBack, float alpha,
                                            float seconds) {
    if (!buttonBack) return;
    Ref<engine::UIPanel> panel = buttonBack;
    engine::Tweens::Float([panel] { return panel ? panel->alpha() : 0.0f; },
                          [panel](const float& a) {
                              if (panel) panel->SetAlpha(a);
                          },
                          alpha, seconds)
        ->SetEase(Ease::Linear)
        .SetTarget(panel.get());
}

// ---- Building blocks: each waits, then acts once ----

engine::Routine MenuChoreography::TweenLocalY(float delay, Ref<GameObject> obj, float duration,
                                              Ease easeType, float yPos) {
    co_await engine::WaitForSeconds(delay);
    // Tested after the wait, not before, because the object may disappear during the delay.
    if (!obj) co_return;
    // The routine ends as soon as the tween is started, so awaiting it tells that the move has
    // begun, not that it has arrived.
    engine::Tweens::LocalMoveY(obj->transform(), yPos, duration)->SetEase(easeType);
}

engine::Routine MenuChoreography::TweenButtons(float delay, Ref<GameObject> obj, float duration,
                                               Ease easeType, float yPos) {
    co_await TweenLocalY(delay, obj, duration, easeType, yPos);
}

engine::Routine MenuChoreography::TweenBackdrop(float delay, Ref<GameObject> obj, float duration,
                                                Ease easeType, float yPos) {
    co_await TweenLocalY(delay, obj, duration, easeType, yPos);
}

engine::Routine MenuChoreography::TweenPaper(float delay, Ref<GameObject> obj, float duration,
                                             Ease easeType, float yPos) {
    co_await TweenLocalY(delay, obj, duration, easeType, yPos);
}

engine::Routine MenuChoreography::TweenButtonBack(float delay, Ref<engine::UIPanel> buttonBack) {
    co_await engine::WaitForSeconds(delay);
    TweenBackButtonAlpha(buttonBack, 1.0f, kButtonBackFadeSeconds);
}

// Zero for `target` means leaving: the buttons fade out, the out clip plays and the bar goes down.
// Any other value fades to that alpha, plays the in clip and raises the bar.
engine::Routine MenuChoreography::TweenEditCharacter(float delay, float target, const Stage& s) {
    co_await engine::WaitForSeconds(delay);
    TweenEditCharacterButtonsAlpha(s, target, kEditButtonsFadeSeconds);
    PlayClip(s, target != 0.0f ? s.clips.toolsPapersInClip : s.clips.toolsPapersOutClip);
    if (s.bottomBar) {
        float y = target == 0.0f ? kBottomBarDownY : kBottomBarUpY;
        // The whole local position is tweened, so x and z are drawn to 0 along with the height.
        engine::Tweens::LocalMove(s.bottomBar->transform(), {0.0f, y, 0.0f}, kBottomBarSeconds)
            ->SetEase(Ease::OutBack);
    }
}

// Voice and clip come by value because the caller has long returned when the wait ends; the shared
// pointer keeps the clip alive until then.
engine::Routine MenuChoreography::PlayDelayedAudio(Ref<engine::AudioSource> voice,
                                                   std::shared_ptr<engine::AudioClip> clip,
                                                   float delay) {
    co_await engine::WaitForSeconds(delay);
    if (clip && voice) voice->PlayOneShot(clip);
}

engine::Routine MenuChoreography::EnableInput(float delay, Ref<InputManager> router) {
    co_await engine::WaitForSeconds(delay);
    SetInputEnabled(router.get(), true);
}

// Input and the edit buttons' colliders switch in the same step after `delay`. The fade is started
// as a separate routine with no delay of its own, so this one ends without waiting for it.
engine::Routine MenuChoreography::HideAllButtons(bool hide, float delay, const Stage& s) {
    co_await engine::WaitForSeconds(delay);
    SetInputEnabled(s.router.get(), !hide);
    colliders_.SetEditButtonsEnabled(!hide);
    runner_.StartCoroutine(TweenEditCharacter(0.0f, hide ? 0.0f : 1.0f, s));
}

engine::Routine MenuChoreography::TweenFromEditCharacterStateComplete(float delay,
                                                                      Ref<InputManager> router) {
    co_await engine::WaitForSeconds(delay);
    // Counterpart of ToEditCharacter, which turns this collider off before anything moves.
    colliders_.SetBackButtonEnabled(true);
    SetInputEnabled(router.get(), true);
}

engine::Routine MenuChoreography::TweenToEditCharacterStateComplete(float delay,
                                                                    Ref<InputManager> router) {
    co_await engine::WaitForSeconds(delay);
    // Counterpart of FromEditCharacter, which turns these colliders off at its start.
    colliders_.SetEditButtonsEnabled(true);
    SetInputEnabled(router.get(), true);
}

void MenuChoreography::TweenEditCharacterButtons(const Stage& s, float delay, float target) {
    runner_.StartCoroutine(TweenEditCharacter(delay, target, s));
}

// ---- Choreographies ----

void MenuChoreography::FromEditCharacter(const Stage& s, Ref<GameObject> zoomPanel,
                                         Ref<GameObject> menu) {
    // Delay plus duration gives each landing: buttons 0.4 + 0.3 = 0.7 s, backdrop 0.55 + 0.5 =
    // 1.05 s, paper 0.8 + 0.4 = 1.2 s. Input returns at 1.3 s, after the paper has settled but
    // while the back button is still fading in until 1.4 s. Lengthening a step means moving the
    // final delay too.
    SetInputEnabled(s.router.get(), false);
    colliders_.SetEditButtonsEnabled(false);
    runner_.StartCoroutine(TweenEditCharacter(0.01f, 0.0f, s));
    runner_.StartCoroutine(PlayDelayedAudio(s.voice, s.clips.toolsBGInClip, 0.35f));
    runner_.StartCoroutine(TweenButtons(0.4f, zoomPanel, 0.3f, Ease::OutBack, Y(s.buttonIn)));
    runner_.StartCoroutine(TweenBackdrop(0.55f, s.backdrop, 0.5f, Ease::OutBack, Y(s.backdropIn)));
    runner_.StartCoroutine(PlayDelayedAudio(s.voice, s.clips.toolsPapersInClip, 0.6f));
    runner_.StartCoroutine(TweenPaper(0.8f, menu, 0.4f, Ease::OutBack, Y(s.menuIn)));
    runner_.StartCoroutine(TweenButtonBack(1.0f, s.buttonBack));
    runner_.StartCoroutine(TweenFromEditCharacterStateComplete(1.3f, s.router));
}

void MenuChoreography::ToEditCharacter(const Stage& s, Ref<GameObject> previousMenu,
                                       Ref<GameObject> previousZoomPanel) {
    // The back button stops reacting at once, before its fade. The paper is gone at 0.3 s, the
    // buttons at 0.4 s and the backdrop at 0.5 s, which is when the edit buttons begin to return.
    // Input comes back at 0.6 s, halfway through their 0.2 s fade and before the bottom bar lands
    // at 0.9 s.
    colliders_.SetBackButtonEnabled(false);
    SetInputEnabled(s.router.get(), false);
    TweenBackButtonAlpha(s.buttonBack, 0.0f, kEditButtonsFadeSeconds);
    runner_.StartCoroutine(TweenPaper(0.0f, previousMenu, 0.3f, Ease::InExpo, Y(s.menuOut)));
    runner_.StartCoroutine(
        TweenButtons(0.2f, previousZoomPanel, 0.2f, Ease::InExpo, Y(s.buttonOut)));
    runner_.StartCoroutine(PlayDelayedAudio(s.voice, s.clips.toolsButtonsOutClip, 0.2f));
    runner_.StartCoroutine(TweenBackdrop(0.2f, s.backdrop, 0.3f, Ease::InExpo, Y(s.backdropOut)));
    runner_.StartCoroutine(PlayDelayedAudio(s.voice, s.clips.toolsBGOutClip, 0.2f));
    runner_.StartCoroutine(TweenEditCharacter(0.5f, 1.0f, s));
    runner_.StartCoroutine(TweenToEditCharacterStateComplete(0.6f, s.router));
}

void MenuChoreography::ButtonsInOut(const Stage& s, Ref<GameObject> currentZoomPanel,
                                    Ref<GameObject> panel) {
    // The new panel starts at 0.3 s, exactly when the old one has left, and lands at 0.7 s; input
    // follows at 0.75 s. The two delays of 0.3 must change together with the first duration.
    SetInputEnabled(s.router.get(), false);
    runner_.StartCoroutine(
        TweenButtons(0.0f, currentZoomPanel, 0.3f, Ease::InExpo, Y(s.buttonOut)));
    runner_.StartCoroutine(PlayDelayedAudio(s.voice, s.clips.toolsButtonsOutClip, 0.0f));
    runner_.StartCoroutine(TweenButtons(0.3f, panel, 0.4f, Ease::OutBack, Y(s.buttonIn)));
    runner_.StartCoroutine(PlayDelayedAudio(s.voice, s.clips.toolsButtonsInClip, 0.3f));
    runner_.StartCoroutine(EnableInput(0.75f, s.router));
}

void MenuChoreography::PaperInOut(const Stage& s, Ref<GameObject> previousMenu,
                                  Ref<GameObject> panel) {
    // The old paper leaves by 0.2 s, the new one lands at 0.5 s, and input returns just after it
    // at 0.51 s.
    SetInputEnabled(s.router.get(), false);
    runner_.StartCoroutine(TweenPaper(0.0f, previousMenu, 0.2f, Ease::InExpo, Y(s.menuOut)));
    runner_.StartCoroutine(PlayDelayedAudio(s.voice, s.clips.toolsPapersInClip, 0.1f));
    runner_.StartCoroutine(TweenPaper(0.2f, panel, 0.3f, Ease::OutBack, Y(s.menuIn)));
    runner_.StartCoroutine(EnableInput(0.51f, s.router));
}

// ---- The colour wheel beside the stamp menu ----

int MenuChoreography::ShowColorWheel(const Stage& s) {
    // Without a wheel object only the slide is skipped; the button and the visit count are still
    // handled.
    if (s.colorWheel)
        engine::Tweens::LocalMoveX(s.colorWheel->transform(), s.colorWheelX, kColorWheelSeconds)
            ->SetEase(Ease::OutBack);
    colliders_.SetWheelButtonEnabled(true);
    const int visits = engine::PlayerPrefs::GetInt("stampMenuVisitCount", 0);
    // Stored counts 0, 1 and 2 open the wheel and become 1, 2 and 3. From 3 on nothing is written,
    // so the count stops there; a negative value neither opens the wheel nor counts up.
    if (visits >= 0 && visits < kColorWheelSelfOpenings) {
        engine::PlayerPrefs::SetInt("stampMenuVisitCount", visits + 1);
        ColorSelectWheelMain::Open();
        PlayClip(s, s.clips.palettebOpenClip);
    }
    // This is the count before the increment, so the first visit returns 0.
    return visits;
}

void MenuChoreography::HideColorWheel(const Stage& s) {
    if (!s.colorWheel) return;
    // A wheel grown for small fingers parks as far away in its own measure.
    engine::Transform* wheel = s.colorWheel->transform();
    // At scale 1.5 the wheel parks 300 units left of its shown place; at 0.8 the lower limit of 1
    // keeps the distance at 200.
    const float offset = kColorWheelParkedOffset * std::max(1.0f, wheel->localScale().x);
    engine::Tweens::LocalMoveX(wheel, s.colorWheelX - offset, kColorWheelSeconds)
        ->SetEase(Ease::InBack);
}

}  // namespace tiko
