/*
 * Runs one photo from the tap to the dismissed frame, in turns with PhotoFrame. Clicked blocks the
 * button and starts the frame's flash; the flash calls back into TakePicture while the screen is
 * white and into StartFrameAnimation once it is dimmed. FrameAnimation then slides the frame in,
 * hands the picture to the album and waits for the static PhotoFrame::isDone before it unblocks
 * the button. The picture travels in `texture2`, which is shared with the frame's material until
 * both let go of it.
 */
#include "src/photo/PhotoButton.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/math/Rect.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/photo/PhotoFrame.h"
#include "src/photo/ScreenShotCamera.h"
#include "src/photo/Screenshot.h"

namespace tiko {

using engine::GameObject;

ENGINE_MESSAGE_TABLE(PhotoButton, engine::Behaviour, {"Clicked", &PhotoButton::Clicked},
                     {"DisableTemporarily", &PhotoButton::DisableTemporarily})

namespace {

// Out of view below the screen and in front of the rest of the GUI.
const engine::Vector3 kFrameParked{0, -1000, -500};
constexpr float kFrameAnimationDelay = 0.01f;

}  // namespace

void PhotoButton::Start() {
    // The pixels are read once and kept, so a photo needs no further load. If the logotype is
    // missing, the size stays 0 and BlendLogotype leaves the picture as it is.
    if (auto logo = engine::Resources::Load<engine::Texture2D>(kLogotypeResource)) {
        std::shared_ptr<engine::Texture2D> copy = logo->Clone();
        logoColors = copy->GetPixels();
        logoWidth = copy->width();
        logoHeight = copy->height();
    } else {
        engine::Log::Error(std::string("PhotoButton: no logotype at ") + kLogotypeResource);
    }
    if (!photoFrame) photoFrame = GameObject::Find("Photo");
    if (photoFrame) photoFrame->SetActive(false);
    FindCamera();
}

void PhotoButton::FindCamera() {
    // Fills only the references that are still empty, so the ones set in the scene win. Callers
    // repeat the search right before use, in case the camera was not there at Start.
    if (screenShotCamera && screenshot) return;
    if (GameObject* camera = GameObject::Find("ScreenShotCamera")) {
        if (!screenShotCamera) screenShotCamera = camera->GetComponent<ScreenShotCamera>();
        if (!screenshot) screenshot = camera->GetComponent<Screenshot>();
    }
}

void PhotoButton::SetColliderEnabled(bool on) {
    for (auto* c : gameObject()->GetComponents<engine::Collider>()) c->SetEnabled(on);
}

void PhotoButton::Clicked() {
    if (disableTime > 0.0f) return;
    if (!photoFrame) {
        engine::Log::Error("PhotoButton: no \"Photo\" to show the picture in");
        return;
    }
    // Activating the frame runs its OnEnable, which stops both slides. It can then be parked out
    // of view and stays there until FrameAnimation starts moveIn.
    photoFrame->SetActive(true);
    SetColliderEnabled(false);
    photoFrame->transform()->SetLocalPosition(kFrameParked);
    frame = photoFrame->GetComponent<PhotoFrame>();
    if (frame) frame->Flash(this);
    isTakingScreenshot = true;
}

void PhotoButton::TakePicture() {
    FindCamera();
    std::shared_ptr<engine::RenderTexture> shot =
        screenShotCamera ? screenShotCamera->ReturnScreenshot() : nullptr;
    // Dropped before the check, so a failed shot does not leave the previous photo behind as the
    // current one.
    texture2.reset();
    if (!shot) {
        engine::Log::Error("PhotoButton: the picture could not be taken");
        return;
    }
    texture2 = engine::Texture2D::Create(shot->width(), shot->height(),
                                         engine::TextureFormat::RGB24, false);
    texture2->name = "Photo";
    engine::RenderTexture* previous = engine::RenderTexture::active();
    // ReadPixels reads from the active render target, so the shot takes that place for the read
    // and the previous target is put back afterwards.
    engine::RenderTexture::SetActive(shot.get());
    texture2->ReadPixels(
        engine::Rect(0, 0, static_cast<float>(shot->width()), static_cast<float>(shot->height())),
        0, 0, false);
    engine::RenderTexture::SetActive(previous);
    // Comes between ReadPixels and Apply, so that the one upload already contains the logotype.
    BlendLogotype(*texture2, logoColors, logoWidth, logoHeight);
    texture2->Apply(false);
    if (frame) frame->ShowPicture(texture2);
    shot->Release();
}

void PhotoButton::BlendLogotype(engine::Texture2D& picture, const std::vector<engine::Color>& logo,
                                int width, int height) {
    if (width <= 0 || height <= 0 || logo.size() < static_cast<size_t>(width) * height) return;
    // With a picture 1024 wide and a logotype 200 wide, left is 1024 - 200 - 28 = 796.
    const int left = picture.width() - width - kLogoRightMargin;
    const int bottom = kLogoBottomMargin;
    // Only the part that lies on the picture.
    const int i0 = std::max(0, -left), i1 = std::min(width, picture.width() - left);
    const int j0 = std::max(0, -bottom), j1 = std::min(height, picture.height() - bottom);
    if (i0 >= i1 || j0 >= j1) return;
    // A logotype 200 wide on a picture 100 wide gives left = -128, i0 = 128 and i1 = 200, so 72
    // columns remain, starting at picture column 0.
    const int w = i1 - i0, h = j1 - j0;
    std::vector<engine::Color> block = picture.GetPixels(left + i0, bottom + j0, w, h);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const engine::Color& l = logo[static_cast<size_t>(j + j0) * width + (i + i0)];
            engine::Color& p = block[static_cast<size_t>(j) * w + i];
            const float a = l.a;
            // Weighted by the logotype's alpha: at 0.25, a logotype value of 1 over a picture
            // value of 0.2 gives 0.25 + 0.15 = 0.4.
            p = engine::Color(l.r * a + p.r * (1 - a), l.g * a + p.g * (1 - a),
                              l.b * a + p.b * (1 - a), l.a * a + p.a * (1 - a));
        }
    }
    picture.SetPixels(left + i0, bottom + j0, w, h, block);
}

void PhotoButton::StartFrameAnimation() {
    StartCoroutine(FrameAnimation());
}

engine::Routine PhotoButton::FrameAnimation() {
    co_await engine::WaitForSeconds(kFrameAnimationDelay);
    if (PhotoFrame* f = frame.get()) {
        if (f->moveIn) f->moveIn->Reset();
        if (f->moveOut) f->moveOut->Reset();
        if (f->moveIn) f->moveIn->SetEnabled(true);
    }
    // Has to be cleared before disablePress is lifted below. Left true from the last photo, it
    // would end the final wait at once and make FadeOutComplete return early.
    PhotoFrame::isDone = false;
    co_await engine::WaitUntil(
        [this] { return !frame || !frame->moveIn || !frame->moveIn->enabled(); });
    if (engine::PlayerPrefs::GetInt(kAlbumSetting, 1) > 0) {
        FindCamera();
        if (screenshot)
            screenshot->SaveScreenshot(texture2);
        else
            engine::Log::Error("PhotoButton: no album writer on \"ScreenShotCamera\"");
    }
    if (frame) frame->disablePress = false;
    co_await engine::WaitUntil([] { return PhotoFrame::isDone; });
    frame.reset();
    SetColliderEnabled(true);
    isTakingScreenshot = false;
    // The frame has shown it and the album has its copy.
    texture2.reset();
    engine::Resources::UnloadUnusedAssets();
}

void PhotoButton::DisableTemporarily() {
    disableTime = kDisableSeconds;
    SetColliderEnabled(false);
    // Stops an earlier countdown. Two running together would both subtract the frame time and use
    // up the 2.5 seconds in half the time.
    StopAllCoroutines();
    StartCoroutine(CountDownDisable());
}

engine::Routine PhotoButton::CountDownDisable() {
    while (disableTime > 0.0f) {
        co_await engine::NextFrame();
        disableTime -= engine::Time::deltaTime;
    }
    SetColliderEnabled(true);
}

}  // namespace tiko
