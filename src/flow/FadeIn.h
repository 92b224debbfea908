#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace tiko {

// The white plane in front of the camera that hides scene changes: it fades out when a scene
// begins and in (to white) before the game leaves, turning the music down as it whitens.
class FadeIn : public engine::Behaviour {
  public:
    float alpha = 1.0f;
    bool shouldFadeOut = false;
    bool shouldFadeIn = false;
    engine::Ref<engine::AudioSource> musicSource;

    void FadeOutFromWhite();
    void FadeToWhite();

    void Start() override;
    void Update() override;

  private:
    void ApplyAlpha();
    void SetRendererEnabled(bool on);
};

}  // namespace tiko
