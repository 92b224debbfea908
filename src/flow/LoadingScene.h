#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace tiko {

// The loading scene between the start menu and the editor: after a moment it builds the scene
// the game is going to (the start menu when it comes from the editor, else the editor) over the
// following frames.
class LoadingScene : public engine::Behaviour {
  public:
    // Where the game goes from here, by the start menu's marker.
    static std::string Destination();

    void Awake() override;

  private:
    engine::Routine Load();
};

}  // namespace tiko
