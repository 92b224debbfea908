#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace tiko {

// A face part lying on the head as undo keeps it: where it hangs and the mesh it was fitted
// with, so that it comes back exactly where it was without being fitted anew (the character
// may have been turned since).
struct PlacedFacePart {
    // The object it was kept from; a part brought back anew is another object of the same name.
    engine::Ref<engine::GameObject> object;
    std::string name;
    engine::Ref<engine::Transform> parent;
    engine::Vector3 localPosition{0, 0, 0};
    engine::Quaternion localRotation = engine::Quat::identity;
    bool flipX = false;
    std::vector<engine::Vector3> vertices, normals;
    std::vector<engine::Vector2> uv, actualUV;
    // The picture sheet and material it was drawn from, held so that unloading unused assets
    // (a part dropping off the head does it) cannot make bringing it back load them anew.
    std::vector<std::shared_ptr<const void>> assets;

    // Same name, place and orientation: the rest follows from them.
    bool SamePlace(const PlacedFacePart& o) const {
        return name == o.name && parent == o.parent && localPosition == o.localPosition &&
               localRotation == o.localRotation && flipX == o.flipX;
    }
};

}  // namespace tiko
