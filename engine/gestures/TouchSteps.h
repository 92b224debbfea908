#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/math/Vector.h"

namespace engine {

// A screen point as a script gives it: [x, y] in pixels, an object's name, or
// {"object": NAME, "offset": [dx, dy]}. An object's point is the centre of its collider (or, with
// none, its position) as seen by the camera whose culling mask holds the object's layer; with
// several such cameras, the one drawn last.
struct ScriptPoint {
    Vector2 pixels{0, 0};
    std::string object;  // empty for a plain point
    Vector2 offset{0, 0};

    // Throws ScriptError with what is wrong.
    static ScriptPoint Parse(const nlohmann::json& value, const std::string& what);
    // Throws ScriptError when the object is missing or no camera sees it.
    Vector2 Resolve() const;
};

// Registers the script steps tap, drag, press, pinch, twist, swipe2 and key. Each feeds the
// scripted input over as many frames as its gesture takes and is done once every finger is up.
void RegisterTouchScriptSteps();

}  // namespace engine
