// The choreographies that go with every state change: buttons fade, the bottom bar drops, the
// body part's button panel, the backdrop and the tool menu's paper slide in from below, sounds
// play at fixed moments, and input stays off until the movement is over.
#include <memory>

#include "engine/core/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "src/colour/ColorSelectWheelMain.h"
#include "src/editor/UserInteraction.h"
#include "src/shared/Game.h"

namespace tiko {

using engine::Ease;
using engine::GameObject;
using engine::Ref;

namespace {

// Slide-in and slide-out timings, seconds from the start of a choreography.
constexpr float kButtonBackFadeSeconds = 0.4f;
// Also the back button's fade-out time in TweenToEditCharacterState, so changing it affects both.
constexpr float kEditButtonsFadeSeconds = 0.2f;
constexpr float kBottomBarSeconds = 0.4f;
constexpr float kBottomBarDownY = PanelHeights::kBottomBarDown;
constexpr float kBottomBarUpY = PanelHeights::kBottomBarUp;
constexpr float kColorWheelSeconds = 0.3f;
constexpr float kColorWheelParkedOffset = 200.0f;
// The colour wheel opens by itself on the first visits to the stamp menu, then waits for a tap.
constexpr int kColorWheelSelfOpenings = 3;

}  // namespace

// ---- Building blocks: each waits, then acts once ----

engine::Routine UserInteraction::TweenLocalY(float delay, Ref<GameObject> obj, float duration,
                                             Ease easeType, float yPos) {
    // The coroutine ends as soon as the tween has started, not when the object arrives. Callers
    // that need the arrival must add the duration themselves, as the fixed times in the
    // choreographies do.
    co_await engine::WaitForSeconds(delay);
    // Checked after the wait, since the object can be destroyed meanwhile; an empty Ref from a
    // table lookup also ends here.
    if (!obj) co_return;
    engine::Tweens::LocalMoveY(obj->transform(), yPos, duration)->SetEase(easeType);
}

engine::Routine UserInteraction::TweenButtons(float delay, Ref<GameObject> obj, float duration,
                                              Ease easeType, float yPos) {
    co_await TweenLocalY(delay, obj, duration, easeType, yPos);
}

engine::Routine UserInteraction::TweenBackdrop(float delay, Ref<GameObject> obj, float duration,
                                               Ease easeType, float yPos) {
    co_await TweenLocalY(delay, obj, duration, easeType, yPos);
}

engine::Routine UserInteraction::TweenPaper(float delay, Ref<GameObject> obj, float duration,
                                            Ease easeType, float yPos) {
    co_await TweenLocalY(delay, obj, duration, easeType, yPos);
}

engine::Routine UserInteraction::TweenButtonBack(float delay) {
    co_await engine::WaitForSeconds(delay);
    TweenBackButtonAlpha(1.0f, kButtonBackFadeSeconds);
}

// The target is both the buttons' final alpha and the direction: exactly 0 drops the bottom bar
// with the papers-out sound, and any other value raises it with the papers-in sound.
engine::Routine UserInteraction::TweenEditCharacter(float delay, float target) {
    co_await engine::WaitForSeconds(delay);
    TweenEditCharacterButtonsAlpha(target, kEditButtonsFadeSeconds);
    PlayClip(target != 0.0f ? toolsPapersInClip : toolsPapersOutClip);
    if (panelEditCharBottom) {
        float y = target == 0.0f ? kBottomBarDownY : kBottomBarUpY;
        engine::Tweens::LocalMove(panelEditCharBottom->transform(), {0.0f, y, 0.0f},
                                  kBottomBarSeconds)
            ->SetEase(Ease::OutBack);
    }
}

// The clip is taken by value, so the coroutine shares ownership and the sound stays alive through
// the wait.
engine::Routine UserInteraction::PlayDelayedAudio(std::shared_ptr<engine::AudioClip> clip,
                                                  float delay) {
    co_await engine::WaitForSeconds(delay);
    PlayClip(clip);
}

engine::Routine UserInteraction::EnableInput(float delay) {
    co_await engine::WaitForSeconds(delay);
    SetInputEnabled(true);
}

// Input and button colliders switch together right after the delay, before the fade begins. When
// showing, buttons therefore accept taps while they are still fading in.
engine::Routine UserInteraction::HideAllButtons(bool hide, float delay) {
    co_await engine::WaitForSeconds(delay);
    SetInputEnabled(!hide);
    SetButtonCollidersEnabled(!hide);
    StartCoroutine(TweenEditCharacter(0.0f, hide ? 0.0f : 1.0f));
}

void UserInteraction::HideAllButtonsMessage(bool hide) {
    StartCoroutine(HideAllButtons(hide, 0.0f));
}

// Enables the back button's collider rather than the edit buttons', which stay off while zoomed
// in; TweenToEditCharacterStateComplete does the reverse.
engine::Routine UserInteraction::TweenFromEditCharacterStateComplete(float delay) {
    co_await engine::WaitForSeconds(delay);
    SetBackButtonColliderEnabled(true);
    SetInputEnabled(true);
}

engine::Routine UserInteraction::TweenToEditCharacterStateComplete(float delay) {
    co_await engine::WaitForSeconds(delay);
    SetButtonCollidersEnabled(true);
    SetInputEnabled(true);
}

engine::Routine UserInteraction::TweenPaperInOutComplete(float delay) {
    co_await engine::WaitForSeconds(delay);
}

void UserInteraction::TweenEditCharacterButtons(float delay, float target) {
    StartCoroutine(TweenEditCharacter(delay, target));
}

// ---- Choreographies ----

void UserInteraction::TweenFromEditCharacterState() {
    // Game must already hold the new state and menu, because the panels are looked up now, when
    // the coroutines are created, and not after their delays. A state missing from a table gets an
    // empty entry, which TweenLocalY skips.
    SetInputEnabled(false);
    SetButtonCollidersEnabled(false);
    StartCoroutine(TweenEditCharacter(0.01f, 0.0f));
    StartCoroutine(PlayDelayedAudio(toolsBGInClip, 0.35f));
    StartCoroutine(TweenButtons(0.4f, zoomPanelsDictionary[Game::gameState], 0.3f, Ease::OutBack,
                                static_cast<float>(BUTTONPANEL_Y_POSITION_IN)));
    StartCoroutine(TweenBackdrop(0.55f, panelBackDrop, 0.5f, Ease::OutBack,
                                 static_cast<float>(BACKDROP_Y_POSITION_IN)));
    StartCoroutine(PlayDelayedAudio(toolsPapersInClip, 0.6f));
    // The last panel to move: it starts at 0.8 s and lands at 1.2 s, just before input returns at
    // 1.3 s. The back button, fading from 1.0 s, reaches full alpha at 1.4 s.
    StartCoroutine(TweenPaper(0.8f, menuPanelsDictionary[Game::menuState], 0.4f, Ease::OutBack,
                              static_cast<float>(MENUPANEL_Y_POSITION_IN)));
    StartCoroutine(TweenButtonBack(1.0f));
    StartCoroutine(TweenFromEditCharacterStateComplete(1.3f));
}

void UserInteraction::TweenToEditCharacterState() {
    // The back button is shut off first, so a second tap cannot start the return again while the
    // panels leave.
    SetBackButtonColliderEnabled(false);
    SetInputEnabled(false);
    TweenBackButtonAlpha(0.0f, kEditButtonsFadeSeconds);
    // Game has moved on by now, so the leaving panels come from previousMenu and previousState,
    // which must still name what was on screen. The paper goes first, from 0 to 0.3 s; the button
    // panel follows from 0.2 to 0.4 s and the backdrop from 0.2 to 0.5 s.
    StartCoroutine(TweenPaper(0.0f, menuPanelsDictionary[previousMenu], 0.3f, Ease::InExpo,
                              static_cast<float>(MENUPANEL_Y_POSITION_OUT)));
    StartCoroutine(TweenButtons(0.2f, zoomPanelsDictionary[previousState], 0.2f, Ease::InExpo,
                                static_cast<float>(BUTTONPANEL_Y_POSITION_OUT)));
    StartCoroutine(PlayDelayedAudio(toolsButtonsOutClip, 0.2f));
    StartCoroutine(TweenBackdrop(0.2f, panelBackDrop, 0.3f, Ease::InExpo,
                                 static_cast<float>(BACKDROP_Y_POSITION_OUT)));
    StartCoroutine(PlayDelayedAudio(toolsBGOutClip, 0.2f));
    // Starts once the backdrop is down at 0.5 s. Input returns at 0.6 s, while the buttons fade
    // until 0.7 s and the bottom bar rises until 0.9 s.
    StartCoroutine(TweenEditCharacter(0.5f, 1.0f));
    StartCoroutine(TweenToEditCharacterStateComplete(0.6f));
}

void UserInteraction::TweenButtonsInOut(Ref<GameObject> panel) {
    SetInputEnabled(false);
    // The outgoing panel is found through Game::gameState, unlike in TweenPaperInOut, so this has
    // to run before the new state is stored there; otherwise the incoming panel would be sent out.
    StartCoroutine(TweenButtons(0.0f, zoomPanelsDictionary[Game::gameState], 0.3f, Ease::InExpo,
                                static_cast<float>(BUTTONPANEL_Y_POSITION_OUT)));
    StartCoroutine(PlayDelayedAudio(toolsButtonsOutClip, 0.0f));
    // Begins exactly when the old panel is gone at 0.3 s and lands at 0.7 s, leaving 0.05 s before
    // input returns.
    StartCoroutine(TweenButtons(0.3f, panel, 0.4f, Ease::OutBack,
                                static_cast<float>(BUTTONPANEL_Y_POSITION_IN)));
    StartCoroutine(PlayDelayedAudio(toolsButtonsInClip, 0.3f));
    StartCoroutine(EnableInput(0.75f));
}

void UserInteraction::TweenPaperInOut(Ref<GameObject> panel) {
    SetInputEnabled(false);
    // The outgoing paper is found through previousMenu, so that must be set before the call. It
    // leaves within 0.2 s, the new one lands at 0.5 s, and input follows at 0.51 s.
    StartCoroutine(TweenPaper(0.0f, menuPanelsDictionary[previousMenu], 0.2f, Ease::InExpo,
                              static_cast<float>(MENUPANEL_Y_POSITION_OUT)));
    StartCoroutine(PlayDelayedAudio(toolsPapersInClip, 0.1f));
    StartCoroutine(
        TweenPaper(0.2f, panel, 0.3f, Ease::OutBack, static_cast<float>(MENUPANEL_Y_POSITION_IN)));
    StartCoroutine(EnableInput(0.51f));
}

void UserInteraction::BringPaintMenu() {
    // Changing the menu first is harmless to the slide, since TweenPaperInOut takes the old paper
    // from previousMenu and the new one from its argument.
    Game::menuState = MenuState::Paint;
    TweenPaperInOut(panelColorPicker);
}

// ---- The colour wheel beside the stamp menu ----

void UserInteraction::ShowColorWheel() {
    if (panelColorWheel)
        engine::Tweens::LocalMoveX(panelColorWheel->transform(), colorWheelOrgPosX,
                                   kColorWheelSeconds)
            ->SetEase(Ease::OutBack);
    SetWheelButtonColliderEnabled(true);
    // The count is kept in PlayerPrefs, so it carries over between runs.
    stampMenuVisitCount = engine::PlayerPrefs::GetInt("stampMenuVisitCount", 0);
    // Stored counts 0, 1 and 2 open the wheel and are saved as 1, 2 and 3; from 3 on it stays
    // folded and nothing more is written. The member keeps the value read, not the raised one.
    if (stampMenuVisitCount >= 0 && stampMenuVisitCount < kColorWheelSelfOpenings) {
        engine::PlayerPrefs::SetInt("stampMenuVisitCount", stampMenuVisitCount + 1);
        ColorSelectWheelMain::Open();
        PlayClip(palettebOpenClip);
    }
}

// Parks the wheel 200 units towards negative x from its home: with a home of 50 it ends at -150.
// ShowColorWheel moves to the absolute home position, so repeated calls of either do not add up.
void UserInteraction::HideColorWheel() {
    if (panelColorWheel)
        engine::Tweens::LocalMoveX(panelColorWheel->transform(),
                                   colorWheelOrgPosX - kColorWheelParkedOffset, kColorWheelSeconds)
            ->SetEase(Ease::InBack);
}

void UserInteraction::HideColorWheelInvoked() {
    HideColorWheel();
}

}  // namespace tiko
