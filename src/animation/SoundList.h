#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tiko {

// Sounds by resource name ("Sounds/Giggle_1"), as the scene fills them in.
using SoundList = std::vector<std::string>;
using SoundListPtr = std::shared_ptr<SoundList>;

}  // namespace tiko
