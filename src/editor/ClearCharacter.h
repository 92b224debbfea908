#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Renderer.h"

namespace tiko {

// The clear button: the box leaves, and while it is away the character is wiped (white paint,
// empty stamp surfaces, no face parts); then the box brings the blank character back. The friend
// that left keeps its files in the gallery; the blank one is a new friend. With the gallery full
// the button only shakes its head, since the blank friend could not be kept.
class ClearCharacter : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    std::vector<engine::Ref<engine::Renderer>> parts;

    void Start() override;
    void DoTheDeed();
    void Clear();

  private:
    void ShakeNo();
};

}  // namespace tiko
