#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace tiko {

// One preset character of the start-menu shelf: the face parts in the shape the character store
// writes them, and the id that names the preset's body-part images among the resources
// ("Textures/Characters/Char<id>_<part>_paint" and "_stamps").
struct StartCharactersClass {
    int id = 0;
    int numParts = 0;
    std::vector<std::string> partNames;    // "Eye_7": kind and number
    std::vector<engine::Vector3> partPos;  // relative to the rig's head joint
    std::vector<bool> partFlipX;
};

}  // namespace tiko
