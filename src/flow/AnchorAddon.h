#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/gui/UIAnchor.h"

namespace tiko {

// Rescales a GUI anchor's horizontal offset by the screen's shape, so an offset authored for one
// aspect ratio lands in the same place on others.
class AnchorAddon : public engine::Behaviour {
  public:
    engine::Ref<engine::UIAnchor> thisAnchor;
    void Start() override;
};

}  // namespace tiko
