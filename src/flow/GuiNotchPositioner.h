#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Camera.h"
#include "engine/math/Vector.h"

namespace tiko {

// Measures how far the safe area (notch, rounded corners) is inset from the screen's edges, in
// pixels and in world units of the GUI camera.
class GuiNotchPositioner : public engine::Behaviour {
  public:
    enum class Mode : int32_t { Portrait = 0, Landscape = 1 };

    Mode mode = Mode::Portrait;
    engine::Ref<engine::Camera> guiCamera;
    engine::Vector3 offsetTopRight{0, 0, 0};
    engine::Vector3 offsetBottomLeft{0, 0, 0};
    engine::Vector3 screenMiddle{0, 0, 0};
    bool isInitialized = false;
    bool debug = true;
    float debugOffset = 1.0f;

    float GetNotchOffsetInPixels();
    float GetXOffset(const engine::Vector3& position);
    float GetYoffset(const engine::Vector3& position);
    float GetOffsetLeft();
    float GetOffsetRight();
    float GetOffsetTop();
    float GetOffsetBottom();
    float GetWidthSafeArePercentage();

  private:
    void Setup();
    engine::Vector3 ToWorld(float x, float y) const;
};

}  // namespace tiko
