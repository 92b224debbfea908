#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/android/JavaObject.h"
#include "engine/core/Behaviour.h"
#include "src/host/camera/AccessState.h"
#include "src/host/camera/Event.h"
#include "src/host/camera/LoadState.h"
#include "src/host/camera/SaveState.h"

namespace vumo::camera {

// The host side of the camera-roll bridge, on the object "VumoCameraNative": makes the calls
// into the host's camera plug-in and turns the host's JSON answers, which arrive as messages to
// this object, into events. Host calls throw engine::HostException when they fail.
class Native : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    static constexpr const char* kObjectName = "VumoCameraNative";
    static constexpr const char* kHostClass = "com.vumokesh.vumocamera.VumoCameraNativeBridge";

    Event<SaveState> OnSaveResponse;
    Event<LoadState, std::string> OnLoadResponse;
    Event<AccessState> OnCameraRollSaveAccessResponse;

    // The plug-in's instance, made on first use.
    engine::JavaObject vumoCameraNativeBridge;

    void SaveImageToCameraRoll(const std::vector<uint8_t>& pngData, const std::string& albumName);
    void OpenPhotoLibrary();
    void GoToSettings();
    void OnApplicationPause(bool paused) override;

    // The host's answers.
    void DidSaveImageToCameraRollCallback(const std::string& json);
    void DidLoadImageFromCameraRollCallback(const std::string& json);
    void DidRequestCameraRollSaveAccessCallback(const std::string& json);
    void AndroidDidPrepareImageForScalingCallback(const std::string& json);

  private:
    const engine::JavaObject& Bridge();
};

}  // namespace vumo::camera
