#pragma once

#include "engine/core/Behaviour.h"

namespace tiko {

// The empty scene on the way from the start menu: the menu's assets are gone by the time it
// starts the loading scene.
class EmptySceneBeforeLoader : public engine::Behaviour {
  public:
    void Start() override;
};

}  // namespace tiko
