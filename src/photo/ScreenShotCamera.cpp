/*
 * Renders the scene through one camera into a texture made for each call and hands it to the
 * caller. ReturnPicture borrows the camera: it changes the target and field of view, renders once,
 * then restores the field of view, clears the target and leaves the camera disabled.
 * ReturnScreenshot is the same at the standard size.
 */
#include "src/photo/ScreenShotCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RenderTexture.h"

namespace tiko {

namespace {
constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;
}  // namespace

engine::Camera* ScreenShotCamera::GetCamera() {
    if (!screenshotCamera) screenshotCamera = GetComponent<engine::Camera>();
    return screenshotCamera.get();
}

void ScreenShotCamera::Start() {
    if (engine::Camera* camera = GetCamera()) camera->SetEnabled(false);
    // There is no anti-aliasing pass on this camera to take off: the picture gets its smooth
    // edges from being rendered large and scaled down.
    engine::Log::Info("Disable anti-aliasing on screenshot");
}

std::shared_ptr<engine::RenderTexture> ScreenShotCamera::ReturnScreenshot() {
    return ReturnPicture(kPictureSize);
}

std::shared_ptr<engine::RenderTexture> ScreenShotCamera::ReturnPicture(int size, float zoom,
                                                                       int supersampling) {
    engine::Camera* camera = GetCamera();
    if (!camera) {
        engine::Log::Error("ScreenShotCamera: no camera to take the picture with");
        return nullptr;
    }
    // Zero or a negative factor counts as 1, which renders at the final size and skips the scaling
    // below.
    supersampling = std::max(1, supersampling);
    auto large = engine::RenderTexture::New(size * supersampling, size * supersampling, kDepthBits,
                                            engine::RenderTextureFormat::ARGB32);
    const float fov = camera->fieldOfView();
    if (zoom > 0.0f && zoom != 1.0f) {
        // The visible extent grows with the tangent of the half angle, so the tangent is divided,
        // not the angle. For 60 degrees and zoom 2, 0.577 becomes 0.289, giving about 32.2
        // degrees.
        const float halfTan = std::tan(0.5f * fov * kRadiansPerDegree) / zoom;
        camera->SetFieldOfView(2.0f * std::atan(halfTan) / kRadiansPerDegree);
    }
    camera->SetTargetTexture(large);
    camera->SetEnabled(true);
    camera->Render();
    camera->SetEnabled(false);
    camera->SetTargetTexture(nullptr);
    // Put back before any return below; otherwise each zoomed picture would narrow the view for
    // the next one.
    camera->SetFieldOfView(fov);
    if (!large->IsCreated()) return nullptr;
    if (supersampling == 1) return large;

    // Bilinear sampling halfway between texels averages each square of four.
    auto target =
        engine::RenderTexture::New(size, size, kDepthBits, engine::RenderTextureFormat::ARGB32);
    engine::RenderTexture* previous = engine::RenderTexture::active();
    engine::Graphics::Blit(large.get(), target.get());
    engine::RenderTexture::SetActive(previous);
    // Frees the large texture's memory now; at 2048 x 2048 its colour alone takes 16 MB.
    large->Release();
    return target->IsCreated() ? target : nullptr;
}

}  // namespace tiko
