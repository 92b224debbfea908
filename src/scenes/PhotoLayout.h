#pragma once

#include <memory>

namespace engine {
class Camera;
class Transform;
class UIAtlas;
}  // namespace engine

namespace tiko {

// The editor's photo: "ScreenShotCamera" (the square picture of the character), the full-screen
// fade plane that flashes and dims, "Photo" (the frame with the picture plane and its done
// button, parked below the screen), and the photo button's component on "Button_Photo".
class PhotoLayout {
  public:
    static constexpr float kFrameZ = -500.0f;  // in front of every other widget
    static constexpr int kFadeDepth = 40;      // drawn over every other widget

    // `ui` holds the GUI; `guiPanel` is the atlas with "PhotoFrame" and "Button_Done";
    // `mainCamera` is the camera whose view the photo repeats. Call after the GUI is built.
    static void Build(engine::Transform* ui, std::shared_ptr<engine::UIAtlas> guiPanel,
                      engine::Camera* mainCamera);
};

}  // namespace tiko
