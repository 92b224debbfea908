#pragma once

#include <string_view>

namespace engine {

// The shader GUI widgets draw with, registered on first use: the texture times the vertex
// colour, cut away outside the clip rectangle. The second texture channel carries each vertex's
// place in the clip rectangle (0..1 inside), so one shared material serves every panel.
class GuiShaders {
  public:
    static std::string_view Clipped();
};

}  // namespace engine
