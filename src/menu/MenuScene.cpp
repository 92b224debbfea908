#include "src/menu/MenuScene.h"

#include <algorithm>
#include <exception>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/SystemInfo.h"
#include "engine/gui/UIButtonScale.h"
#include "engine/gui/UIPanel.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "src/flow/FadeIn.h"
#include "src/host/Facade.h"
#include "src/menu/FriendsRow.h"
#include "src/shared/Game.h"
#include "src/shared/TFButtonMessage.h"

namespace tiko {

using engine::GameObject;

ENGINE_MESSAGE_TABLE(MenuScene, engine::Behaviour, {"ButtonPlay", &MenuScene::ButtonPlay},
                     {"ButtonPlayPress", &MenuScene::ButtonPlayPress},
                     {"ButtonPlayOff", &MenuScene::ButtonPlayOff},
                     {"ShowVumoNews", &MenuScene::ShowVumoNews},
                     {"HideVumoNews", &MenuScene::HideVumoNews},
                     {"StartPlayButtonAnim", &MenuScene::StartPlayButtonAnim},
                     {"MusicSettingChanged", &MenuScene::MusicSettingChanged})

namespace {

constexpr float kNewsDelay = 4.0f;
constexpr float kPlayButtonAnimDelay = 1.0f;
// The white fade takes one second and must be complete a little before the scene goes.
constexpr float kFadeLead = 1.1f;
constexpr float kPanOutX = -1.8f;
constexpr float kButtonShrinkTime = 0.7f;
constexpr float kButtonTurnStep = 0.2f;

void ResetMenuStatics() {
    Game::activeScene = "Menu";
    MenuScene::MusicSettingChangeCallback.clear();
    MenuScene::SoundSettingChangeCallback.clear();
}

void Remove(std::vector<SettingChangeHandler>& list, int id) {
    std::erase_if(list, [id](const SettingChangeHandler& h) { return h.id == id; });
}

// The host's failures are logged; the menu carries on without its tiles.
template <class Call>
void CallHost(Call call) {
    try {
        call();
    } catch (const std::exception& e) {
        engine::Log::Exception(e);
    }
}

engine::Animation* AnimationOf(const char* objectName) {
    GameObject* g = GameObject::Find(objectName);
    return g ? g->GetComponent<engine::Animation>() : nullptr;
}

}  // namespace

void MenuScene::Awake() {
    engine::RegisterStaticReset(&Game::activeScene, ResetMenuStatics);
    if (GameObject* music = GameObject::Find("Music"))
        music_ = music->GetComponent<engine::AudioSource>();
    MusicSettingChanged();

    if (GameObject* background = GameObject::Find("background")) bgTrans = background->transform();
    if (engine::Camera* camera = engine::Camera::main()) camTrans = camera->transform();
    if (GameObject* anchor = GameObject::Find("Anchor")) {
        menuControls_ = anchor;
        guiAnim = anchor->GetComponent<engine::Animation>();
    }
    playButtonAnim = AnimationOf("PlayButtonBackground");

    Game::activeScene = "Menu";

    if (guiPanelAtlas) {
        auto menuAtlas = engine::Resources::Load<engine::UIAtlas>("Textures/GUI/GUI_StartMenu");
        guiPanelAtlas->SetReplacement(menuAtlas);
    }
}

void MenuScene::Start() {
    engine::Resources::UnloadUnusedAssets();
    if (menuControls_) menuControls_->SetActive(false);
    if (auto* own = GetComponent<engine::Animation>()) own->Play("cameraStartSlideDown");
    StartCoroutine(ShowVumoNewsAfterDelay(kNewsDelay));
    if (engine::SystemInfo::antiAliasing() <= 1) shouldPlayCameraIdleAnim = false;

    static int nextHandlerId = 0;
    musicHandlerId_ = ++nextHandlerId;
    engine::Ref<MenuScene> self(this);
    MusicSettingChangeCallback.push_back({musicHandlerId_, [self] {
                                              if (self) self->MusicSettingChanged();
                                          }});
}

void MenuScene::ShowMenuControls() {
    if (!menuControls_) return;
    menuControls_->SetActive(true);
    if (guiAnim) guiAnim->Play();
    Invoke("StartPlayButtonAnim", kPlayButtonAnimDelay);
}

void MenuScene::Update() {
    // Back while the grown-ups' lock is open is the lock's: it closes the lock, not the game.
    // Back on the question whether to remove a friend keeps the friend, as its keep button does.
    if (engine::Input::GetKeyDown(engine::KeyCode::Back) &&
        !vumo::orvix::Facade::IsParentalLockVisible()) {
        if (friendsRow && !friendsRow->askingAbout().empty())
            friendsRow->RemoveCancelled(nullptr);
        else
            engine::Application::Quit();
    }

    if (playPressed) {
        // The backdrop travels with the camera, so only the shelf slides away.
        if (bgTrans && camTrans)
            bgTrans->SetPosition(bgOrgPos + (camTrans->position() - cameraOrgPos));
        return;
    }
    auto* own = GetComponent<engine::Animation>();
    if (own && own->isPlaying()) return;
    if (shouldPlayCameraIdleAnim) {
        ShowMenuControls();
        if (own) own->Play("cameraStartIdle");
    } else if (menuControls_ && !menuControls_->activeSelf()) {
        ShowMenuControls();
    }
}

void MenuScene::LateUpdate() {
    // The wall travels with the camera, so only the shelf slides away. Followed after the
    // frame's tweens, or the wall would trail the camera by a frame.
    if (playPressed && bgTrans && camTrans)
        bgTrans->SetPosition(bgOrgPos + (camTrans->position() - cameraOrgPos));
}

void MenuScene::StartPlayButtonAnim() {
    if (playButtonAnim) playButtonAnim->Play();
}

void MenuScene::MusicSettingChanged() {
    if (!music_) return;
    music_->volume = engine::PlayerPrefs::GetInt("music_enabled", 1) == 1 ? 1.0f : 0.0f;
    if (music_->volume > 0.0f && !music_->isPlaying()) music_->Play();
}

void MenuScene::ButtonPlay(GameObject* button) {
    if (!button) return;
    playPressed = true;
    if (music_) music_->PlayOneShot(buttonClip);

    if (playButtonAnim) playButtonAnim->Stop();
    // The nearest object from the button up that takes the touches loses its collider and its
    // press scaling, so the button can't be pressed again and its scale is free for the spin.
    for (engine::Transform* t = button->transform(); t; t = t->parent()) {
        auto* collider = t->gameObject()->GetComponent<engine::Collider>();
        if (!collider) continue;
        if (auto* press = t->gameObject()->GetComponent<engine::UIButtonScale>())
            engine::DestroyImmediate(press);
        engine::DestroyImmediate(collider);
        break;
    }

    if (bgTrans) bgOrgPos = bgTrans->position();
    if (camTrans) cameraOrgPos = camTrans->position();
    if (auto* own = GetComponent<engine::Animation>()) own->Stop();
    engine::Log::Info("button play");

    using engine::Ease;
    using engine::Tweens;
    engine::Transform* b = button->transform();
    Tweens::Scale(b, engine::Vector3(0, 0, 1), kButtonShrinkTime)->SetEase(Ease::InOutSine);
    auto spin = Tweens::CreateSequence();
    for (float angle : {190.0f, 20.0f, 210.0f, 40.0f}) {
        auto turn =
            Tweens::LocalRotate(b, {0, 0, angle}, kButtonTurnStep, engine::RotateMode::Euler);
        turn->SetEase(Ease::Linear);
        spin->Append(turn);
    }
    if (camTrans) Tweens::MoveX(camTrans.get(), kPanOutX, panOutTime)->SetEase(Ease::InCubic);

    if (GameObject* play = GameObject::Find("PlayButton"))
        if (auto* sender = play->GetComponent<TFButtonMessage>()) sender->SetEnabled(false);
    for (const char* name : {"AndroidSettingsButton", "ForParentsButton"})
        if (GameObject* g = GameObject::Find(name)) g->SetActive(false);
    // The host draws its tiles over the game, white fade included: they go as the menu goes.
    HideVumoNews();

    StartCoroutine(LoadScene());
    StartCoroutine(FadeToWhite());
}

engine::Routine MenuScene::LoadScene() {
    co_await engine::WaitForSeconds(panOutTime);
    if (guiPanelAtlas) guiPanelAtlas->SetReplacement(nullptr);
    engine::Resources::UnloadUnusedAssets();
    engine::SceneManager::LoadScene("EmptySceneBeforeLoader");
}

engine::Routine MenuScene::FadeToWhite() {
    co_await engine::WaitForSeconds(std::max(0.0f, panOutTime - kFadeLead));
    GameObject* white = GameObject::Find("WhitePlane");
    engine::Ref<FadeIn> fade = white ? white->GetComponent<FadeIn>() : nullptr;
    if (!fade) co_return;
    fade->FadeToWhite();
    // The menu's controls are drawn after the scene, over the white plane: they fade with it.
    engine::Ref<engine::UIPanel> controls =
        menuControls_ ? menuControls_->GetComponent<engine::UIPanel>() : nullptr;
    while (fade && controls && fade->alpha < 1.0f) {
        controls->SetAlpha(1.0f - fade->alpha);
        co_await engine::NextFrame();
    }
    if (controls) controls->SetAlpha(0.0f);
}

engine::Routine MenuScene::ShowVumoNewsAfterDelay(float delay) {
    co_await engine::WaitForSeconds(delay);
    // Not once play has been pressed: the menu is on its way out.
    if (!playPressed) ShowVumoNews();
}

void MenuScene::ShowVumoNews() {
    CallHost([] { vumo::orvix::Facade::ShowGUI(true, false); });
}

void MenuScene::HideVumoNews() {
    CallHost([] { vumo::orvix::Facade::HideGUI(true); });
}

void MenuScene::OnApplicationPause(bool paused) {
    if (paused) return;
    // Copies: a handler may change the lists.
    auto music = MusicSettingChangeCallback;
    for (auto& h : music)
        if (h.handler) h.handler();
    auto sound = SoundSettingChangeCallback;
    for (auto& h : sound)
        if (h.handler) h.handler();
    MusicSettingChanged();
}

void MenuScene::OnDestroy() {
    Remove(MusicSettingChangeCallback, musicHandlerId_);
    CallHost([] { vumo::orvix::Facade::HideGUI(false); });
}

}  // namespace tiko
