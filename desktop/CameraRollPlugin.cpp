/*
 * Answers the game's camera roll calls by writing PNG photos into an album folder. Answer starts
 * each save on a worker and queues its future in saves_, which mutex_ guards. A hook on the input
 * phase runs Report each frame, which takes finished saves from the front of the queue, logs them
 * and sends the result to the game. Flush does the same but waits for the saves still running.
 * Calls with nothing to do on the desktop are only logged or ignored, except that opening the
 * photo library is answered as cancelled.
 */
#include "desktop/CameraRollPlugin.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/android/AndroidBridge.h"
#include "engine/core/Application.h"
#include "engine/core/Async.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/storage/AtomicFile.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;
using engine::Log;

constexpr const char* kAnswerObject = "VumoCameraNative";
constexpr const char* kSaveAnswer = "DidSaveImageToCameraRollCallback";
constexpr const char* kLoadAnswer = "DidLoadImageFromCameraRollCallback";
// More photos than this within one second means something else is wrong.
constexpr int kMaxNamesPerSecond = 1000;
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

}  // namespace

// The status goes into the JSON unescaped, so it must be a plain word without quotes or
// backslashes, like the two Report passes.
void CameraRollPlugin::AnswerSave(const char* status) {
    engine::AndroidBridge::SendToObject(kAnswerObject, kSaveAnswer,
                                        std::string(R"({"status":")") + status + R"("})");
}

// The hook captures this, so it must be removed before the object goes away, as the destructor
// does.
CameraRollPlugin::CameraRollPlugin() {
    // Before the bridge's messages go out, so an answer arrives in the frame it is reported.
    frameHook_ = engine::PlayerLoop::AddHook(
        engine::FramePhase::Input, [this] { Report(false); }, -60);
}

// The album name comes from the caller: it must name one folder inside the pictures folder.
bool CameraRollPlugin::IsSafeAlbumName(const std::string& album) {
    // "." and ".." would lead to the pictures folder itself or its parent.
    if (album.empty() || album.size() > 255 || album == "." || album == "..") return false;
    for (char c : album)
        if (c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20)
            return false;
    return true;
}

// Compares only the eight signature bytes; the picture is not decoded. Shorter input is turned
// down before the loop can read past its end.
bool CameraRollPlugin::IsPng(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < sizeof kPngSignature) return false;
    for (size_t i = 0; i < sizeof kPngSignature; ++i)
        if (bytes[i] != kPngSignature[i]) return false;
    return true;
}

// Called on the worker, hence localtime_r, which fills the caller's struct instead of a buffer
// shared between threads.
std::tm CameraRollPlugin::LocalNow() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

CameraRollPlugin::~CameraRollPlugin() {
    // Removed first, so that no frame calls Report on an object being destroyed.
    engine::PlayerLoop::RemoveHook(frameHook_);
    // Nobody is left to hear the answers, but the files are finished whole.
    std::lock_guard lock(mutex_);
    // Waiting with the mutex held cannot deadlock, because Save never takes it.
    for (auto& save : saves_) save.wait();
}

std::string CameraRollPlugin::PhotoName(const std::tm& local, int n) {
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d.%02d.%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    std::string name = stamp;
    if (n > 1) {
        // Appended, not " " + to_string: GCC 12 takes that for an overlapping copy (-Wrestrict).
        name += ' ';
        name += std::to_string(n);
    }
    return name + ".png";
}

engine::HostValue CameraRollPlugin::Answer(const engine::HostCall& call) {
    if (call.kind != engine::HostCall::Kind::Call) NoSuchMethod(call);
    if (call.name == "saveImageToCameraRoll") {
        const auto* png =
            call.args.size() == 3 ? std::get_if<std::vector<uint8_t>>(&call.args[1]) : nullptr;
        const std::string album = StringArg(call, 2);
        if (!png) throw engine::HostException("saveImageToCameraRoll takes the PNG's bytes second");
        std::lock_guard lock(mutex_);
        // picturesPath is read here, on the calling thread, and Save takes its parameters by
        // value, so the worker uses no state of this object.
        saves_.push_back(
            engine::Async(&CameraRollPlugin::Save, *png, album, engine::Application::picturesPath));
        // Returns before the file is written; success or failure follows later through Report.
        return {};
    }
    if (call.name == "openPhotoLibrary") {
        Log::Info(
            "Desktop camera roll: there is no photo library to pick from; answered Cancelled");
        engine::AndroidBridge::SendToObject(kAnswerObject, kLoadAnswer,
                                            R"({"status":"Cancelled","payload":""})");
        return {};
    }
    if (call.name == "goToSettings") {
        Log::Info("Desktop camera roll: the album needs no permission on the desktop");
        return {};
    }
    // Nothing of the album depends on whether the game runs.
    if (call.name == "onApplicationPause") return {};
    if (call.name == "copyAndScaleImage") {
        Log::Info("Desktop camera roll: pictures need no copying before scaling on the desktop");
        return {};
    }
    NoSuchMethod(call);
}

void CameraRollPlugin::Flush() {
    Report(true);
}

// Without wait, stops at the first save still running; with it, blocks until the queue is empty.
void CameraRollPlugin::Report(bool wait) {
    while (true) {
        Outcome outcome;
        {
            std::lock_guard lock(mutex_);
            if (saves_.empty()) return;
            // Only the front is looked at, so answers keep the order of the calls: a second save
            // that finishes early waits for the first.
            std::future<Outcome>& next = saves_.front();
            if (!wait && next.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                return;
            outcome = next.get();
            // Popped only after get, since next refers to the element inside the queue.
            saves_.pop_front();
        }
        // The lock is released by now, so whatever the log or the answer sets off may start
        // another save without locking the mutex twice.
        if (outcome.saved)
            Log::Info(outcome.line);
        else
            Log::Error(outcome.line);
        AnswerSave(outcome.saved ? "Success" : "Failed");
    }
}

// On the worker: the file only. Nothing here logs or sends, so listeners and the message queue
// hear of it on the main thread.
CameraRollPlugin::Outcome CameraRollPlugin::Save(std::vector<uint8_t> png, std::string album,
                                                 std::string picturesFolder) {
    // Without a pictures folder, "Pictures" is taken relative to the working directory.
    const fs::path root = picturesFolder.empty() ? fs::path("Pictures") : fs::path(picturesFolder);
    if (!IsSafeAlbumName(album))
        return {false, "Desktop camera roll: refused the album name \"" + album + "\""};
    if (!IsPng(png))
        return {false, "Desktop camera roll: the picture for \"" + album + "\" is not a PNG"};
    const fs::path folder = root / album;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        return {false, engine::Format("Desktop camera roll: couldn't make the album folder {}: {}",
                                      folder.string(), ec ? ec.message() : "not a folder")};
    }
    // Read once, so that every name tried below carries the same second and differs only in its
    // number.
    const std::tm now = LocalNow();
    for (int n = 1; n <= kMaxNamesPerSecond; ++n) {
        const fs::path path = folder / PhotoName(now, n);
        // Just a first look: another save may take the name before the write, which WriteNew then
        // reports through taken.
        if (fs::exists(path, ec)) continue;
        std::string error;
        bool taken = false;
        if (engine::AtomicFile::WriteNew(path.string(), png.data(), png.size(), &error, &taken)) {
            return {true, engine::Format("Desktop camera roll: saved {} ({} bytes)", path.string(),
                                         png.size())};
        }
        // A taken name moves on to the next number; other errors end the save at once, as a new
        // name would not cure them.
        if (taken) continue;
        return {false, "Desktop camera roll: couldn't save the photo: " + error};
    }
    return {false, "Desktop camera roll: no free photo name left in " + folder.string()};
}

}  // namespace desktop
