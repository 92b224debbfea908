#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

namespace tiko {

// The camera that takes the photo, on "ScreenShotCamera": switched off except for the one render
// of each picture, which goes into a square texture of its own rather than to the screen. The
// picture is rendered at twice its size and scaled down, so its edges come out smooth.
class ScreenShotCamera : public engine::Behaviour {
  public:
    static constexpr int kPictureSize = 1024;
    static constexpr int kDepthBits = 32;
    static constexpr int kSupersampling = 2;

    // The camera on this object unless the scene sets one.
    engine::Ref<engine::Camera> screenshotCamera;

    void Start() override;
    // Renders one picture of kPictureSize squared texels; null without a camera or a device.
    std::shared_ptr<engine::RenderTexture> ReturnScreenshot();
    // The same picture at another size, seen `zoom` times closer and rendered `supersampling`
    // times as large (a friend's portrait in the menu, which wants the character more than its
    // dish, and costs the frame less).
    std::shared_ptr<engine::RenderTexture> ReturnPicture(int size, float zoom = 1.0f,
                                                         int supersampling = kSupersampling);

  private:
    engine::Camera* GetCamera();
};

}  // namespace tiko
