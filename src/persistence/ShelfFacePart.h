#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/Collider.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace tiko {

// A face part on a shelf character: a picture of the face-part sheet (animated for the kinds
// that blink and talk) laid on the rig's head as a small card touching the surface where a ray
// along the world's forward axis meets it. The shelf's characters are small on screen and never
// touched, so a card tangent to the head stands for a mesh fitted to it.
class ShelfFacePart : public engine::Behaviour {
  public:
    bool flipX = false;
    float decalScale = 0.0f;  // world width of the picture's whole cell
    float meshOffset = 0.001f;
    engine::Ref<engine::Camera> selectedCamera;
    engine::Ref<engine::Collider> currentCollider;
    int currentLayer = 0;

    // An object named `name` ("Eye_7"), tagged with its kind, showing its cell of the sheet at
    // the sheet's world size (untrimmed width / 6000). Null, logged, for a name the sheet lacks.
    static engine::GameObject* Create(const std::string& name, engine::Transform* parent = nullptr);

    // Lays the card on the head from where it stands now; false when the ray misses the head.
    bool CreateMesh();

  private:
    void ApplySize();
};

}  // namespace tiko
