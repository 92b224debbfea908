/*
 * Hands photos to the browser and reports later how each one ended. Answer checks a save request
 * and queues the number that GivePicture returns; Poll, hooked into the Input phase, asks for the
 * outcomes and sends the answers. Requests refused by a check are answered at once, ahead of
 * photos still queued.
 */
#include "desktop/web/WebCameraRollPlugin.h"

#include <algorithm>

#include "engine/backends/web/WebPage.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"

namespace desktop {

WebCameraRollPlugin::WebCameraRollPlugin() {
    // The hook captures this, so the destructor has to remove it before the object is gone.
    hook_ = engine::PlayerLoop::AddHook(
        engine::FramePhase::Input, [this] { Poll(); }, -60);
}

WebCameraRollPlugin::~WebCameraRollPlugin() {
    engine::PlayerLoop::RemoveHook(hook_);
}

std::string WebCameraRollPlugin::NextName() {
    const std::tm now = LocalNow();
    const std::string first = PhotoName(now, 1);
    // lastStamp_ holds the unnumbered form of the name even when a numbered one is returned. A
    // third photo within one second therefore still matches it, and gets PhotoName(now, 3).
    sameSecond_ = first == lastStamp_ ? sameSecond_ + 1 : 1;
    lastStamp_ = first;
    return sameSecond_ == 1 ? first : PhotoName(now, sameSecond_);
}

engine::HostValue WebCameraRollPlugin::Answer(const engine::HostCall& call) {
    if (call.kind != engine::HostCall::Kind::Call || call.name != "saveImageToCameraRoll")
        return CameraRollPlugin::Answer(call);
    // A wrong argument count or type leaves this null and throws, while a bad album name or
    // picture data is answered with "Failed".
    const auto* png =
        call.args.size() == 3 ? std::get_if<std::vector<uint8_t>>(&call.args[1]) : nullptr;
    const std::string album = StringArg(call, 2);
    if (!png) throw engine::HostException("saveImageToCameraRoll takes the PNG's bytes second");
    if (!IsSafeAlbumName(album)) {
        engine::Log::Error("Web camera roll: refused the album name \"" + album + "\"");
        AnswerSave("Failed");
    } else if (!IsPng(*png)) {
        engine::Log::Error("Web camera roll: the picture for \"" + album + "\" is not a PNG");
        AnswerSave("Failed");
    } else {
        given_.push_back(engine::WebPage::GivePicture(*png, NextName()));
    }
    return {};
}

void WebCameraRollPlugin::Poll() {
    // Oldest first, so the answers keep the order of the photos.
    while (!given_.empty()) {
        std::string detail;
        const engine::WebPage::PictureOutcome outcome =
            engine::WebPage::PictureResult(given_.front(), detail);
        // A pending picture at the front also holds back finished ones behind it until a later
        // frame.
        if (outcome == engine::WebPage::PictureOutcome::Pending) return;
        given_.erase(given_.begin());
        const bool kept = outcome != engine::WebPage::PictureOutcome::NotKept;
        engine::Log::Info("Web camera roll: " + detail);
        AnswerSave(kept ? "Success" : "Failed");
    }
}

}  // namespace desktop
