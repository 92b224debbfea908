/*
 * Drives a plane's opacity from a small state machine: two flags choose the direction, and each
 * update moves alpha by the frame time, so a full fade lasts about a second. The fade-out begins
 * at start; the opposite fade waits for a call and also lowers the music.
 */
#include "src/flow/FadeIn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"
#include "engine/storage/PlayerPrefs.h"

namespace tiko {

using engine::GameObject;

void FadeIn::Start() {
    if (GameObject* music = GameObject::Find("Music"))
        musicSource = music->GetComponent<engine::AudioSource>();
    FadeOutFromWhite();
}

void FadeIn::SetRendererEnabled(bool on) {
    if (auto* r = GetComponent<engine::Renderer>()) r->SetEnabled(on);
}

void FadeIn::ApplyAlpha() {
    if (auto* r = GetComponent<engine::Renderer>())
        if (engine::Material* m = r->material())
            m->SetColor("_Color", engine::Color(1, 1, 1, alpha));
}

void FadeIn::FadeOutFromWhite() {
    SetRendererEnabled(true);
    shouldFadeOut = true;
    shouldFadeIn = false;
    alpha = 1.0f;
    ApplyAlpha();
}

// Clears the other flag because Update tests shouldFadeOut first. A fade-out still under way is
// cut short, and alpha restarts at 0.
void FadeIn::FadeToWhite() {
    SetRendererEnabled(true);
    shouldFadeIn = true;
    shouldFadeOut = false;
    alpha = 0.0f;
    ApplyAlpha();
}

void FadeIn::Update() {
    if (shouldFadeOut) {
        if (alpha > 0.0f) {
            alpha -= engine::Time::deltaTime;
            ApplyAlpha();
        }
        if (alpha <= 0.0f) {
            alpha = 0.0f;
            shouldFadeOut = false;
            // An invisible plane need not be drawn; both fade starters switch the renderer on
            // again.
            SetRendererEnabled(false);
        }
    } else if (shouldFadeIn) {
        if (alpha < 1.0f) {
            alpha += engine::Time::deltaTime;
            ApplyAlpha();
            // A missing setting counts as enabled. Volume mirrors the plane: at alpha 0.25 it is
            // 0.75.
            if (engine::PlayerPrefs::GetInt("music_enabled", 1) == 1 && musicSource)
                musicSource->volume = 1.0f - alpha;
        }
        if (alpha >= 1.0f) {
            // The plane stays white and drawn until the scene goes.
            alpha = 1.0f;
            shouldFadeIn = false;
            ApplyAlpha();
        }
    }
}

}  // namespace tiko
