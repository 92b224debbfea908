/*
 * Fades a full-colour sprite by running a coroutine that steps its alpha each frame. Both public
 * fades switch the sprite's object on first and do nothing without a sprite; the coroutine then
 * sets the done flag, may hide the sprite, and loads a scene last.
 */
#include "src/flow/CameraFade.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace tiko {

void CameraFade::Start() {
    FadeIn();
}

void CameraFade::FadeIn() {
    if (!fadePlane) return;
    fadePlane->gameObject()->SetActive(true);
    StartCoroutine(Fade(0.0f, true, ""));
}

void CameraFade::FadeOut(const std::string& sceneToLoad, bool inactivateWhenDone) {
    if (!fadePlane) return;
    done = false;
    fadePlane->gameObject()->SetActive(true);
    StartCoroutine(Fade(1.0f, inactivateWhenDone, sceneToLoad));
}

void CameraFade::OnFade(float) {}

// The scene name is taken by value because the coroutine resumes after its caller has returned.
// The fade starts from the opposite alpha, 1 - target, whatever the sprite showed before.
engine::Routine CameraFade::Fade(float target, bool inactivateWhenDone, std::string sceneToLoad) {
    co_await engine::EndOfFrame();
    if (!fadePlane) co_return;
    engine::Color c(1, 1, 1, 1.0f - target);
    fadePlane->SetColor(c);
    while (fadePlane && fadePlane->alpha() != target) {
        co_await engine::EndOfFrame();
        if (!fadePlane) co_return;
        // MoveTowards stops exactly at the target, which lets the loop test for equality. At 5 per
        // second a full fade takes about 0.2 seconds.
        c.a = engine::Mathf::MoveTowards(c.a, target, 5.0f * engine::Time::deltaTime);
        OnFade(c.a);
        fadePlane->SetColor(c);
    }
    done = true;
    if (inactivateWhenDone && fadePlane) fadePlane->gameObject()->SetActive(false);
    if (!sceneToLoad.empty()) engine::SceneManager::LoadScene(sceneToLoad);
}

}  // namespace tiko
