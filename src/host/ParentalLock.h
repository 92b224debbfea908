#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/gestures/GestureEvents.h"
#include "engine/math/Rect.h"
#include "src/host/DisplayMetricsUtil.h"

namespace engine {
class Texture2D;
class UIFont;
class UIScreenOverlay;
}  // namespace engine

namespace vumo::orvix {

// The lock's card in three sizes, picked by the screen's density and size.
enum class ParentalLockSize : int32_t { Small = 0, Medium = 1, Large = 2 };

// The gate in front of the host's settings screen and the for-parents page: the screen dims,
// a localised title and a prompt name one of four directions, and only a two-finger swipe that
// way passes. Any finished touch ends the attempt: the lock closes once the last finger is up
// and tells its caller. The back key closes it too. Only one lock is ever on screen.
class ParentalLock : public engine::Behaviour {
  public:
    static constexpr const char* kPrefab = "ParentalLock";
    static constexpr const char* kLocalization = "localization";
    // The lock's own drawing layer.
    static constexpr int kLayer = 30;

    // From Show until the lock object is gone.
    static inline bool visible = false;

    std::shared_ptr<engine::UIFont> titleFont, messageFont;
    int fontPadding = 0;
    std::shared_ptr<engine::Texture2D> background;
    ResolutionType resolution = ResolutionType::mdpi;
    bool guiActive = true;
    std::function<void(bool success)> OnComplete;
    engine::SwipeDirection direction = engine::SwipeDirection::Right;
    bool result = false;
    std::map<std::string, std::string> language;
    float startTime = 0;
    int fingersDown = 0;

    // Opens a lock unless one is on screen; `completion` hears whether it passed.
    static void Show(std::function<void(bool success)> completion);
    // Registers the "ParentalLock" prefab; safe to call more than once.
    static void RegisterPrefab();

    static ParentalLockSize SizeOf(ResolutionType resolution, int width, int height);
    struct SizeValues {
        const char* suffix;
        float contentScale;
        int titleFontSize;
        int messageFontSize;
    };
    static SizeValues ValuesOf(ParentalLockSize size);
    ParentalLockSize size() const { return size_; }
    // The prompt as shown, marks included.
    std::string PromptText() const;
    // Where the title and the prompt were drawn, in pixels from the screen's lower-left.
    engine::Rect titleBounds() const { return titleBounds_; }
    engine::Rect promptBounds() const { return promptBounds_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnSwipe(const engine::SwipeGesture& swipe);
    void OnFingerDown(const engine::FingerDownEvent& down);
    void OnFingerUp(const engine::FingerUpEvent& up);
    void StartClosing();
    engine::Routine Closing();
    void LoadLanguage();
    void BuildGui();

    ParentalLockSize size_ = ParentalLockSize::Small;
    engine::Ref<engine::UIScreenOverlay> gui_;
    engine::Ref<engine::GameObject> content_;
    int swipeListener_ = 0, downListener_ = 0, upListener_ = 0;
    bool closing_ = false;
    engine::Rect titleBounds_, promptBounds_;
};

}  // namespace vumo::orvix
