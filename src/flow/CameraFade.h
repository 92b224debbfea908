#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/gui/UISprite.h"

namespace tiko {

// Fades a GUI sprite in or out, optionally loading a scene when done.
class CameraFade : public engine::Behaviour {
  public:
    engine::Ref<engine::UISprite> fadePlane;
    bool done = false;

    void Start() override;
    void FadeIn();
    void FadeOut(const std::string& sceneToLoad, bool inactivateWhenDone);
    // Called at each step with the sprite's new alpha; for subclasses.
    virtual void OnFade(float factor);

  private:
    engine::Routine Fade(float target, bool inactivateWhenDone, std::string sceneToLoad);
};

}  // namespace tiko
