#pragma once

#include "engine/core/Behaviour.h"

namespace tiko {

// The empty scene on the way back from the editor: frees what the editor left behind before the
// loading scene builds the start menu.
class EmptySceneBeforeMenu : public engine::Behaviour {
  public:
    void Start() override;
};

}  // namespace tiko
