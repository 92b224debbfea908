/*
 * Makes the Java calls of the camera plug-in and turns its JSON answers into events. Outgoing
 * calls get the plug-in instance from Bridge, which creates and caches it, and those that need an
 * activity look it up afresh. Answers come in later as named messages, are parsed by Read and
 * raised as a state. A status that cannot be understood is raised as a refusal or failure, so that
 * a waiting request still ends.
 */
#include "src/host/camera/Native.h"

#include "engine/android/AndroidBridge.h"
#include "engine/android/HostException.h"
#include "engine/android/JavaClass.h"
#include "engine/core/Log.h"
#include "src/host/camera/NativeResponse.h"

namespace vumo::camera {

using engine::JavaClass;
using engine::JavaObject;
using engine::Log;

// Incoming messages are matched to methods by these strings, so they must stay equal to the names
// the host sends.
ENGINE_MESSAGE_TABLE(
    Native, engine::Behaviour,
    {"DidSaveImageToCameraRollCallback", &Native::DidSaveImageToCameraRollCallback},
    {"DidLoadImageFromCameraRollCallback", &Native::DidLoadImageFromCameraRollCallback},
    {"DidRequestCameraRollSaveAccessCallback", &Native::DidRequestCameraRollSaveAccessCallback},
    {"AndroidDidPrepareImageForScalingCallback", &Native::AndroidDidPrepareImageForScalingCallback})

namespace {

// The activity is taken for one call and released after it.
JavaObject CurrentActivity(const JavaClass& player) {
    return player.GetStatic<JavaObject>("currentActivity");
}

// Only logs a bad answer and still returns it; the callers then find no state in it and choose
// their own fallback.
NativeResponse Read(const std::string& json, const char* what) {
    NativeResponse r = NativeResponse::Parse(json);
    if (!r.error.empty())
        Log::Warning(
            engine::Format("Camera roll: unreadable {} answer '{}': {}", what, json, r.error));
    return r;
}

}  // namespace

const JavaObject& Native::Bridge() {
    if (vumoCameraNativeBridge) return vumoCameraNativeBridge;
    // Declared in this order so that the handles go back application first, host class last,
    // whichever call fails.
    JavaClass hostClass(kHostClass);
    JavaClass player(engine::AndroidBridge::kPlayerClass);
    JavaObject activity = CurrentActivity(player);
    JavaObject application = activity.Call<JavaObject>("getApplication");
    vumoCameraNativeBridge = hostClass.CallStatic<JavaObject>("getInstance", application);
    // A null instance leaves the cached handle empty, so the next call tries to create it again.
    if (!vumoCameraNativeBridge)
        throw engine::HostException(std::string(kHostClass) + ".getInstance answered null");
    return vumoCameraNativeBridge;
}

void Native::SaveImageToCameraRoll(const std::vector<uint8_t>& pngData,
                                   const std::string& albumName) {
    const JavaObject& bridge = Bridge();
    JavaClass player(engine::AndroidBridge::kPlayerClass);
    // Looked up for each call because Android can replace the activity while the cached plug-in
    // instance lives on.
    JavaObject activity = CurrentActivity(player);
    bridge.Call("saveImageToCameraRoll", activity, pngData, albumName);
}

void Native::OpenPhotoLibrary() {
    const JavaObject& bridge = Bridge();
    JavaClass player(engine::AndroidBridge::kPlayerClass);
    JavaObject activity = CurrentActivity(player);
    bridge.Call("openPhotoLibrary", activity);
}

void Native::GoToSettings() {
    Bridge().Call("goToSettings");
}

void Native::OnApplicationPause(bool paused) {
    // A pause before the first camera call has nobody to tell, and does not create the plug-in
    // instance just for that.
    if (!vumoCameraNativeBridge) return;
    try {
        vumoCameraNativeBridge.Call("onApplicationPause", paused);
    } catch (const engine::HostException& e) {
        // Logged and not passed on, since the pause comes from the engine and not from a caller
        // waiting for a result.
        Log::Exception(e);
    }
}

void Native::DidSaveImageToCameraRollCallback(const std::string& json) {
    if (!OnSaveResponse.HasSubscribers()) return;
    NativeResponse r = Read(json, "save");
    // Read has already warned about unreadable text, so the warning below is for a readable but
    // unknown status: "Done" is logged and raised as Failed.
    std::optional<SaveState> state = r.saveState();
    // An answer that cannot be read still ends the save, or the bridge would stay busy.
    if (!state && r.error.empty())
        Log::Warning("Camera roll: unknown save status '" + r.status + "'");
    OnSaveResponse.Raise(state.value_or(SaveState::Failed));
}

void Native::DidLoadImageFromCameraRollCallback(const std::string& json) {
    if (!OnLoadResponse.HasSubscribers()) return;
    NativeResponse r = Read(json, "load");
    std::optional<LoadState> state = r.loadState();
    if (!state && r.error.empty())
        Log::Warning("Camera roll: unknown load status '" + r.status + "'");
    // The payload goes along whatever the state is; the controller reads it as the picture's path
    // only on Success.
    OnLoadResponse.Raise(state.value_or(LoadState::Failed), r.payload);
}

void Native::DidRequestCameraRollSaveAccessCallback(const std::string& json) {
    NativeResponse r = Read(json, "access");
    std::optional<AccessState> state = r.accessState();
    if (!state && r.error.empty())
        Log::Warning("Camera roll: unknown access status '" + r.status + "'");
    // An unclear answer counts as Denied, so that it never passes for a permission.
    OnCameraRollSaveAccessResponse.Raise(state.value_or(AccessState::Denied));
}

// A step between the pick and its result: the payload goes back to the host to be copied and
// scaled. No event is raised here, so a pending load stays open until the load answer comes.
void Native::AndroidDidPrepareImageForScalingCallback(const std::string& json) {
    NativeResponse r = Read(json, "prepare for scaling");
    try {
        const JavaObject& bridge = Bridge();
        JavaClass player(engine::AndroidBridge::kPlayerClass);
        JavaObject activity = CurrentActivity(player);
        bridge.Call("copyAndScaleImage", activity, r.payload);
    } catch (const engine::HostException& e) {
        Log::Exception(e);
    }
}

}  // namespace vumo::camera
