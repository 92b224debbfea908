#pragma once

#include <string>

namespace tiko {

// A float as the game's source statements write it: the shortest text that reads back as the same
// float ("0.5", "1", "-0.024"), as the platform prints floats. Used by the authoring snippets.
std::string FloatText(float value);

}  // namespace tiko
