#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace tiko {

// The face-part templates "Prefabs/Eye_1" ... "Prefabs/Nose_11", made from the face-part sheet
// (its half-size variant on a low-memory device):
// each an object named after its part and tagged with its kind, with its cell as an animated
// sprite (the face animation plays its expressions), a material of its own from
// "Materials/FacePartSheet", a collider the size of its picture and the face-part tool.
class FacePartPrefabs {
  public:
    static constexpr float kTexelsPerWorldUnit = 6000.0f;
    // Registers the four families with the resources. Safe to call more than once.
    static void Register();
    // A face-part name as the game writes it: a kind, "_" and a number.
    static bool IsFacePartName(const std::string& name, std::string* kind = nullptr);
    static engine::GameObject* Make(const std::string& name);
};

}  // namespace tiko
