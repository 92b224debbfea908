#include "src/persistence/FriendPortrait.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/graphics/PixelReadback.h"
#include "engine/graphics/PngFileWriter.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/storage/BackgroundFileWriter.h"
#include "engine/storage/File.h"
#include "src/animation/AnimateBox.h"
#include "src/persistence/FriendGallery.h"
#include "src/photo/ScreenShotCamera.h"

namespace tiko {

void FriendPortrait::Take(const std::string& folder) {
    if (folder.empty()) return;
    StartCoroutine(TakeAtEndOfFrame(folder));
}

void FriendPortrait::TakeOnceArrived(const std::string& folder) {
    if (folder.empty()) return;
    StartCoroutine(WaitForArrival(folder));
}

engine::Routine FriendPortrait::WaitForArrival(std::string folder) {
    co_await engine::WaitUntil([] {
        engine::GameObject* box = engine::GameObject::Find("root_box");
        auto* animateBox = box ? box->GetComponent<AnimateBox>() : nullptr;
        return animateBox && animateBox->animState == BoxAnimationState::OnScreen;
    });
    // A save since then has drawn one already.
    if (engine::File::Exists(engine::File::Combine(folder, FriendGallery::kPortraitFile)))
        co_return;
    co_await TakeAtEndOfFrame(folder);
}

engine::Routine FriendPortrait::TakeAtEndOfFrame(std::string folder) {
    // A frame after the save's own, so the stamp surfaces' copies and the portrait's render do
    // not fall in the same frame; the surfaces stay as saved, input being off while the view
    // zooms out.
    co_await engine::NextFrame();
    co_await engine::EndOfFrame();
    engine::GameObject* shot = engine::GameObject::Find("ScreenShotCamera");
    auto* camera = shot ? shot->GetComponent<ScreenShotCamera>() : nullptr;
    if (!camera) {
        engine::Log::Error("Couldn't draw the friend's portrait: there is no ScreenShotCamera");
        co_return;
    }
    auto picture = camera->ReturnPicture(kPortraitSize, kZoom);
    if (!picture) co_return;
    // Read back behind a fence, as the saves are; the buffer keeps the texels once queued.
    const std::string path = engine::File::Combine(folder, FriendGallery::kPortraitFile);
    if (!engine::PngFileWriter::SubmitReadback(path, picture.get(), 3))
        engine::Log::Error("Couldn't draw the friend's portrait: it cannot be read back");
    picture->Release();
}

}  // namespace tiko
