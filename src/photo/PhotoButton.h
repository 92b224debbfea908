#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class Texture2D;
}

namespace tiko {

class PhotoFrame;
class ScreenShotCamera;
class Screenshot;

// The photo button on "Button_Photo": starts the flash, takes the square picture with the
// logotype blended into its lower right corner, slides the frame in, stores the picture in the
// album unless the player switched that off, and stays blocked until the frame is dismissed.
class PhotoButton : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    static constexpr const char* kLogotypeResource = "Textures/ScreenshotLogotype";
    // Above 0: photos go to the album.
    static constexpr const char* kAlbumSetting = "save_snapshots_enabled";
    // The logotype's lower right corner lies this far from the picture's, in texels.
    static constexpr int kLogoRightMargin = 28;
    static constexpr int kLogoBottomMargin = 20;
    static constexpr float kDisableSeconds = 2.5f;

    // The logotype, row by row from the bottom.
    std::vector<engine::Color> logoColors;
    int logoWidth = 0;
    int logoHeight = 0;
    // The frame while a photo is shown.
    engine::Ref<PhotoFrame> frame;
    engine::Ref<engine::GameObject> photoFrame;
    // The last picture (RGB, no mipmaps).
    std::shared_ptr<engine::Texture2D> texture2;
    float disableTime = 0.0f;
    bool isTakingScreenshot = false;

    // Found on "ScreenShotCamera" unless the scene sets them.
    engine::Ref<ScreenShotCamera> screenShotCamera;
    engine::Ref<Screenshot> screenshot;

    void Start() override;

    void Clicked();
    void DisableTemporarily();
    // At the white of the flash.
    void TakePicture();
    // Once the screen is dimmed.
    void StartFrameAnimation();

    // Blends `logo` (width x height, rows from the bottom) into `picture` with its lower right
    // corner kLogoRightMargin and kLogoBottomMargin texels from the picture's.
    static void BlendLogotype(engine::Texture2D& picture, const std::vector<engine::Color>& logo,
                              int width, int height);

  private:
    engine::Routine FrameAnimation();
    engine::Routine CountDownDisable();
    void SetColliderEnabled(bool on);
    void FindCamera();
};

}  // namespace tiko
