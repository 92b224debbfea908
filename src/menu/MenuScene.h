#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/gui/UIAtlas.h"
#include "engine/math/Vector.h"

namespace tiko {

class FriendsRow;

// One handler of a setting-change list, with the id that takes it out again.
struct SettingChangeHandler {
    int id = 0;
    std::function<void()> handler;
};

// The start menu: the camera slides down onto the three dressed characters of the shelf, the
// menu's controls pop in, the play button starts to pulse. Play spins the button away, pans the
// camera aside, fades to white and leaves for the editor through the empty and loading scenes.
// The Back key quits. Sits on the menu's main camera, whose animation holds the slide and idle
// clips.
class MenuScene : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    // Called when the application resumes.
    static inline std::vector<SettingChangeHandler> MusicSettingChangeCallback;
    static inline std::vector<SettingChangeHandler> SoundSettingChangeCallback;

    std::shared_ptr<engine::AudioClip> buttonClip;
    std::shared_ptr<engine::UIAtlas> guiPanelAtlas;
    engine::Ref<engine::Transform> bgTrans;
    engine::Ref<engine::Transform> camTrans;
    engine::Vector3 bgOrgPos{0, 0, 0};
    engine::Vector3 cameraOrgPos{0, 0, 0};
    engine::Ref<engine::Animation> guiAnim;
    engine::Ref<engine::Animation> playButtonAnim;
    bool playPressed = false;
    float panOutTime = 2.0f;
    bool shouldPlayCameraIdleAnim = true;
    // The row of friends, whose removal question Back closes before it quits.
    engine::Ref<FriendsRow> friendsRow;

    // Controls of the scene call these by name.
    void ButtonPlay(engine::GameObject* button);
    void ButtonPlayPress() {}
    void ButtonPlayOff() {}
    void ShowVumoNews();
    void HideVumoNews();
    void StartPlayButtonAnim();
    void MusicSettingChanged();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

  private:
    engine::Routine ShowVumoNewsAfterDelay(float delay);
    engine::Routine LoadScene();
    engine::Routine FadeToWhite();
    void ShowMenuControls();

    engine::Ref<engine::AudioSource> music_;
    engine::Ref<engine::GameObject> menuControls_;
    int musicHandlerId_ = 0;
};

}  // namespace tiko
