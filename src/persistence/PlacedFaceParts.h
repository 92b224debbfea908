#pragma once

#include <vector>

#include "src/persistence/FacePartRecords.h"

namespace tiko {

// The face parts on the head now, in the order they were placed.
std::vector<FacePartRecord> PlacedFacePartRecords();

}  // namespace tiko
