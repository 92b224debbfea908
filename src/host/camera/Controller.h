#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "src/host/camera/AccessState.h"
#include "src/host/camera/LoadState.h"
#include "src/host/camera/SaveState.h"

namespace engine {
class Texture2D;
}

namespace vumo::camera {

class Native;

// The camera-roll bridge: saves pictures to the device's album and picks one from it through the
// host. At most one save, one load and one access request is in flight; a second one is answered
// Busy (or Authorized, for access) and does not disturb the first. Lives on "VumoCamera", made on
// first use, for the rest of the process. Main thread only.
class Controller : public engine::Behaviour {
  public:
    static constexpr const char* kObjectName = "VumoCamera";

    using SaveCallback = std::function<void(SaveState)>;
    using LoadCallback = std::function<void(LoadState, std::shared_ptr<engine::Texture2D>)>;
    using AccessCallback = std::function<void(AccessState)>;

    // Looked up among this object's children on first use.
    engine::Ref<Native> m_Native;
    SaveCallback onDidSaveToCameraRoll;
    LoadCallback onDidLoadFromCameraRoll;
    AccessCallback onCameraRollSaveAccess;
    bool isSaving = false;
    bool isLoading = false;
    bool isRequestingSaveAccess = false;

    // The controller, made with its native object the first time it is asked for.
    static Controller* Instance();
    // The controller if one was made, without making one.
    static Controller* ExistingInstance();

    // Hands the PNG to the host for the album. A failing host call throws
    // engine::HostException; the bridge is then free for the next save.
    void TrySaveToCameraRoll(const std::string& albumName, std::vector<uint8_t> pngData,
                             SaveCallback callback = nullptr);
    void TryLoadFromCameraRoll(LoadCallback callback);
    AccessState CameraRollSaveAccess() const { return AccessState::Authorized; }
    void RequestCameraRollSaveAccess(AccessCallback callback);
    void GoToSystemSettings();

    // The native object's answers.
    void OnDidSaveToCameraRoll(SaveState state);
    void OnDidLoadFromCameraRoll(LoadState state, const std::string& uri);
    void OnCameraRollSaveAccess(AccessState state);

    void OnDestroy() override;

  private:
    Native* GetNative();

    std::vector<int> subscriptions_;
    engine::Ref<Native> subscribedTo_;
};

}  // namespace vumo::camera
