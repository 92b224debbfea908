#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {
class GameObject;
class Transform;
class UIAtlas;
class UILabel;
class UIScreenOverlay;
struct InputEvent;
}  // namespace engine

namespace desktop {

// Draws the desktop host's views (HostViews) above the game on a layer of their own, and takes
// the touches that land on them, as the Android host's views do: a tap on a tile sends the
// tile's message, the panels' buttons close them or change settings, and while a panel covers
// the game every touch and key is the panel's (Escape closes it, any tap or key skips a title
// card). The settings screen also lists the usage events kept on the machine and deletes
// them. Each view is an object named as a player would call it ("SettingsTile", "ParentsTile",
// "PromoTile", "WebViewCloseButton", "SettingsCloseButton", "Setting_<key>", ...), so scripts
// can tap it by name.
class HostOverlay : public engine::Behaviour {
  public:
    static constexpr int kLayer = 31;
    static constexpr float kCameraDepth = 200.0f;
    static constexpr const char* kAtlas = "Textures/Host/HostAtlas";

    // The overlay, made when missing once a graphics device is ready; null before that.
    static HostOverlay* Ensure();
    static HostOverlay* Instance();

    // The screen rectangle of a button now shown, by its object's name.
    std::optional<engine::Rect> ButtonRect(const std::string& name) const;
    bool modal() const { return modal_; }

    void LateUpdate() override;
    void OnDestroy() override;

  private:
    struct Button {
        std::string name;
        engine::Rect rect;
        std::function<void()> action;
    };

    static bool Filter(const engine::InputEvent& event);
    bool HandleEvent(const engine::InputEvent& event);
    const Button* ButtonAt(float x, float y) const;
    void Rebuild();
    void BuildTiles();
    void BuildWebView();
    void BuildMovie();
    void BuildSettings();
    void BuildAnalyticsRow(const engine::Rect& row, int font, engine::Transform* parent);
    void BuildAnalyticsList(engine::Transform* parent);
    void BuildDeleteQuestion(engine::Transform* parent);
    engine::GameObject* Group(const std::string& name);
    engine::UILabel* Label(const std::string& name, const std::string& text, float x, float y,
                           int size, const engine::Color& color, int depth,
                           engine::Transform* parent, float maxWidth = 0);
    void AddButton(const std::string& name, const engine::Rect& rect, std::function<void()> action,
                   const std::string& sprite, int depth, engine::Transform* parent);
    // A box with a text on it that acts as a button.
    void TextButton(const std::string& name, const std::string& text, const engine::Rect& rect,
                    const engine::Color& fill, std::function<void()> action, int depth,
                    engine::Transform* parent);
    // A plain box with an ink border.
    void Box(const std::string& name, const engine::Rect& rect, const engine::Color& fill,
             int depth, engine::Transform* parent, float border);

    engine::Ref<engine::UIScreenOverlay> overlay_;
    engine::Ref<engine::GameObject> content_;
    std::shared_ptr<engine::UIAtlas> atlas_;
    std::vector<Button> buttons_;
    bool modal_ = false;
    unsigned builtVersion_ = 0;
    int builtWidth_ = 0, builtHeight_ = 0;
    float unit_ = 1;  // the screen's short side over 1080
};

}  // namespace desktop
