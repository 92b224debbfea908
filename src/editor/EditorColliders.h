#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace tiko {

// The editor's collider sets: the body colliders the player taps and paints, the pose colliders
// of the zoomed part, and the buttons whose colliders the choreographies switch so that a
// button cannot be pressed while it slides.
class EditorColliders {
  public:
    // The colliders of the objects tagged "BodyColliders" and "BodyPart"; the colour wheel's
    // pivot button.
    void Collect(engine::Ref<engine::GameObject> wheelButton);

    const std::vector<engine::Ref<engine::Collider>>& bodyColliders() const {
        return bodyColliders_;
    }

    void EnableBodyColliders();
    // Every body collider on, then those whose names contain `part` (all for "All") off.
    void DisableBodyCollider(const std::string& part);
    void DisablePoseColliders();
    // Every pose collider off, then those whose names contain `part` (all for "All") on.
    void EnablePoseCollider(const std::string& part);

    // The photo, clear, pattern and home buttons of the whole-character view.
    static void SetEditButtonsEnabled(bool on);
    static void SetBackButtonEnabled(bool on);
    void SetWheelButtonEnabled(bool on);

  private:
    std::vector<engine::Ref<engine::Collider>> bodyColliders_;
    std::vector<engine::Ref<engine::Collider>> bodyPoseColliders_;
    engine::Ref<engine::GameObject> wheelButton_;
};

}  // namespace tiko
