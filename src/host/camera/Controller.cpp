/*
 * Runs saves, loads and access requests one at a time per kind. A request stores its callback,
 * raises its busy flag and then goes out through the native object; the answer comes back through
 * that object's events, which lower the flag and run the callback once. GetNative makes the
 * subscriptions, so each request calls it before anything is sent. A request that finds its flag
 * already up is answered on the spot and leaves the stored callback alone.
 */
#include "src/host/camera/Controller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/graphics/Texture2D.h"
#include "engine/storage/File.h"
#include "src/host/camera/Native.h"

namespace vumo::camera {

using engine::GameObject;

namespace {

engine::Ref<Controller>& TheInstance() {
    static engine::Ref<Controller> instance;
    return instance;
}

}  // namespace

Controller* Controller::ExistingInstance() {
    return TheInstance().get();
}

Controller* Controller::Instance() {
    if (Controller* existing = ExistingInstance()) return existing;
    GameObject* root = GameObject::Create(kObjectName);
    auto* controller = root->AddComponent<Controller>();
    // Stored before the native child is made, so a call to Instance from then on finds this
    // controller instead of building a second one.
    TheInstance() = controller;
    // The native object has to sit below this one, because GetNative searches the children for it.
    GameObject::Create(Native::kObjectName, root->transform())->AddComponent<Native>();
    engine::SceneManager::DontDestroyOnLoad(root);
    return controller;
}

Native* Controller::GetNative() {
    if (!m_Native) m_Native = GetComponentInChildren<Native>(true);
    Native* native = m_Native.get();
    // Subscribes once per native object; without this test every request would add handlers again.
    // The ids are kept in the order save, load, access, which OnDestroy relies on.
    if (native && subscribedTo_ != native) {
        subscribedTo_ = native;
        subscriptions_ = {
            native->OnSaveResponse.Subscribe([this](SaveState s) { OnDidSaveToCameraRoll(s); }),
            native->OnLoadResponse.Subscribe(
                [this](LoadState s, const std::string& uri) { OnDidLoadFromCameraRoll(s, uri); }),
            native->OnCameraRollSaveAccessResponse.Subscribe(
                [this](AccessState s) { OnCameraRollSaveAccess(s); }),
        };
    }
    return native;
}

void Controller::OnDestroy() {
    // The handlers capture this controller, so they must be gone before it is. Each event numbers
    // its subscribers from 1 on its own, so the three ids may well be equal and each must go back
    // to its own event.
    Native* native = subscribedTo_.get();
    if (!native || subscriptions_.size() != 3) return;
    native->OnSaveResponse.Unsubscribe(subscriptions_[0]);
    native->OnLoadResponse.Unsubscribe(subscriptions_[1]);
    native->OnCameraRollSaveAccessResponse.Unsubscribe(subscriptions_[2]);
}

void Controller::TrySaveToCameraRoll(const std::string& albumName, std::vector<uint8_t> pngData,
                                     SaveCallback callback) {
    if (isSaving) {
        if (callback) callback(SaveState::Busy);
        return;
    }
    Native* native = GetNative();
    if (!native) {
        engine::Log::Error("Camera roll: no native object under \"VumoCamera\"");
        if (callback) callback(SaveState::Failed);
        return;
    }
    // The callback and the flag are set before the host call, because an answer that arrives while
    // the flag is down is dropped.
    onDidSaveToCameraRoll = std::move(callback);
    isSaving = true;
    try {
        native->SaveImageToCameraRoll(pngData, albumName);
    } catch (...) {
        // The host never took the request, so no answer will come to free the bridge.
        isSaving = false;
        throw;
    }
}

void Controller::TryLoadFromCameraRoll(LoadCallback callback) {
    if (isLoading) {
        if (callback) callback(LoadState::Busy, nullptr);
        return;
    }
    Native* native = GetNative();
    if (!native) {
        engine::Log::Error("Camera roll: no native object under \"VumoCamera\"");
        if (callback) callback(LoadState::Failed, nullptr);
        return;
    }
    onDidLoadFromCameraRoll = std::move(callback);
    isLoading = true;
    try {
        native->OpenPhotoLibrary();
    } catch (...) {
        // As with a save, the caller learns of the failure from the exception; the stored callback
        // is not run, and the next load replaces it.
        isLoading = false;
        throw;
    }
}

void Controller::RequestCameraRollSaveAccess(AccessCallback callback) {
    if (isRequestingSaveAccess) {
        if (callback) callback(AccessState::Authorized);
        return;
    }
    onCameraRollSaveAccess = std::move(callback);
    isRequestingSaveAccess = true;
    // The host is not asked: Authorized goes through the event straight back to
    // OnCameraRollSaveAccess, so the callback runs before this method returns.
    if (Native* native = GetNative())
        native->OnCameraRollSaveAccessResponse.Raise(AccessState::Authorized);
    else
        OnCameraRollSaveAccess(AccessState::Authorized);
}

void Controller::GoToSystemSettings() {
    if (Native* native = GetNative()) native->GoToSettings();
}

void Controller::OnDidSaveToCameraRoll(SaveState state) {
    // An answer with no save pending, such as a second answer to the same save, is ignored.
    if (!isSaving) return;
    isSaving = false;
    // The callback is moved out and the flag is already down before it runs, so it may start
    // another save without getting Busy or losing the new callback.
    SaveCallback callback = std::move(onDidSaveToCameraRoll);
    onDidSaveToCameraRoll = nullptr;
    if (callback) callback(state);
}

void Controller::OnDidLoadFromCameraRoll(LoadState state, const std::string& uri) {
    if (!isLoading) return;
    std::shared_ptr<engine::Texture2D> image;
    if (state == LoadState::Success) {
        std::vector<uint8_t> bytes;
        std::string error;
        // The uri is used as a file path. The tests run in order and stop at the first failure, so
        // the error text is filled in only by a failed read.
        if (uri.empty() || !engine::File::Exists(uri) ||
            !engine::File::ReadAllBytes(uri, bytes, &error)) {
            engine::Log::Warning("Camera roll: the picked picture '" + uri + "' cannot be read " +
                                 error);
            state = LoadState::Failed;
        } else {
            image = engine::Texture2D::Create(2, 2, engine::TextureFormat::RGBA32, false);
            if (!image->LoadImage(bytes)) {
                engine::Log::Warning("Camera roll: the picked picture '" + uri +
                                     "' is not a PNG or JPEG picture");
                // Dropped so that a Failed answer comes with a null image, never with an undecoded
                // texture.
                image.reset();
                state = LoadState::Failed;
            }
        }
    }
    isLoading = false;
    LoadCallback callback = std::move(onDidLoadFromCameraRoll);
    onDidLoadFromCameraRoll = nullptr;
    if (callback) callback(state, std::move(image));
}

void Controller::OnCameraRollSaveAccess(AccessState state) {
    if (!isRequestingSaveAccess) return;
    isRequestingSaveAccess = false;
    AccessCallback callback = std::move(onCameraRollSaveAccess);
    onCameraRollSaveAccess = nullptr;
    if (callback) callback(state);
}

}  // namespace vumo::camera
