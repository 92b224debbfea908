#pragma once

#include "engine/json/Json.h"

namespace vumo::orvix {

// The host services as a state dump shows them: the controller's state, the tiles it asked
// for, an open web view or video, the parental lock and the master volume.
class HostStateDump {
  public:
    static engine::JsonValue Build();
};

}  // namespace vumo::orvix
