#include "src/scenes/ColourControls.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIAtlas.h"
#include "engine/gui/UISprite.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/Resources.h"
#include "src/colour/ColorPicker.h"
#include "src/colour/ColorPickerArmPositioning.h"
#include "src/colour/ColorPickerMain.h"
#include "src/colour/ColorPickerScrollView.h"
#include "src/colour/ColorSelectWheelArm.h"
#include "src/colour/ColorSelectWheelButton.h"
#include "src/colour/ColorSelectWheelMain.h"
#include "src/colour/ColourNames.h"
#include "src/scenes/GuiLayout.h"
#include "src/shared/Layers.h"

namespace tiko {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Colour buttons: taps and long presses find them.
constexpr int kTappableItemLayer = Layers::kTappableMenuItems;

// ---- The colours: a row of neutrals, then round the rainbow, each light, full and deep ----
// Arm 15's full colour is the stamps' start colour, so the wheel opens on the colour they show.
const std::array<Color, ColourControls::kArms> kHues{{
    {0.60f, 0.60f, 0.62f, 1}, {0.55f, 0.36f, 0.20f, 1}, {0.96f, 0.74f, 0.56f, 1},
    {0.97f, 0.55f, 0.72f, 1}, {0.91f, 0.29f, 0.50f, 1}, {0.90f, 0.20f, 0.20f, 1},
    {0.97f, 0.50f, 0.15f, 1}, {0.99f, 0.72f, 0.12f, 1}, {0.99f, 0.89f, 0.20f, 1},
    {0.66f, 0.83f, 0.20f, 1}, {0.30f, 0.72f, 0.32f, 1}, {0.10f, 0.60f, 0.44f, 1},
    {0.10f, 0.55f, 0.60f, 1}, {0.20f, 0.75f, 0.78f, 1}, {0.30f, 0.80f, 0.95f, 1},
    {0.33f, 0.60f, 0.99f, 1}, {0.20f, 0.33f, 0.85f, 1}, {0.36f, 0.27f, 0.75f, 1},
    {0.60f, 0.34f, 0.82f, 1}, {0.80f, 0.30f, 0.72f, 1},
}};
constexpr float kLightMix = 0.45f;   // towards white
constexpr float kDeepShade = 0.68f;  // of the full colour

// ---- The picker's strip, GUI units ----
// 80 % of an arm picture's width is one step along the strip.
const Vector2 kPickerArm{287.5f, 330.0f};
// Arm 0's middle in the tray: with the controller's clip and the picker's centring, the strip's
// ends meet the screen's edges on a 16:9 phone and the selected arm stands in the middle.
constexpr float kPickerFirstArmX = -97.0f;
constexpr float kPickerButtonStep = 100.0f;
constexpr float kPickerDisc = 96.0f;
constexpr float kPickerShadow = 112.0f;
// The check mark lands in the middle of this box.
const Vector3 kPickerButtonBox{110, 100, 1};
// On screens where the buttons would be smaller than a small finger, each button grows (with
// its check mark) and the arm grows with them, up to what the strip's step leaves between arms.
constexpr float kPickerMaxGrowth = 2.0f;
// The check mark pops in to a scale of 280; its picture is this big at that scale.
constexpr float kCheckMarkScale = 280.0f;
const Vector2 kCheckMark{74, 70};

// ---- The wheel ----
constexpr float kWheelY = -400.0f;
// In front of the trays, so a finger on an arm finds the arm.
constexpr float kWheelZ = -20.0f;
constexpr float kWheelPivot = 200.0f;
const Vector2 kWheelArm{210, 400};
// The arm's catcher starts past the pivot button.
constexpr float kWheelArmCatcherStart = 100.0f;
constexpr float kWheelArmCatcherWidth = 130.0f;
struct WheelButtonPlace {
    float radius, size;
};
// WheelButton_1 outermost.
constexpr std::array<WheelButtonPlace, 3> kWheelButtons{{{345, 104}, {255, 92}, {165, 80}}};
// The whole wheel grows on screens where its smallest button would be smaller than a small
// finger (its buttons stay apart as it grows), to at most this.
constexpr float kWheelSmallestButton = 80.0f;
constexpr float kWheelMaxGrowth = 2.2f;
constexpr int kWheelDepth = 10;  // later arms draw in front
constexpr int kWheelPivotDepth = 60;

std::shared_ptr<engine::AudioClip> Sound(const std::string& name) {
    return engine::Resources::Load<engine::AudioClip>("Sounds/" + name);
}

std::vector<std::shared_ptr<engine::AudioClip>> Sounds(const std::string& stem, int count) {
    std::vector<std::shared_ptr<engine::AudioClip>> list;
    for (int i = 1; i <= count; ++i) list.push_back(Sound(stem + "_" + std::to_string(i)));
    return list;
}

GameObject* CheckMark(const char* name, Transform* parent,
                      const std::shared_ptr<engine::UIAtlas>& atlas) {
    GameObject* mark = GuiLayout::Node(name, parent, {0, 0, -2});
    mark->transform()->SetLocalScale({0, 0, 1});
    GuiLayout::Sprite("Mark", mark->transform(), atlas, name, {0, 0, 0},
                      {kCheckMark.x / kCheckMarkScale, kCheckMark.y / kCheckMarkScale}, 8);
    return mark;
}

}  // namespace

Color ColourControls::ButtonColour(int arm, int button) {
    if (arm == 0) {
        // White, grey and black.
        if (button == 1) return Color::white();
        if (button == 3) return Color(0, 0, 0, 1);
    }
    const Color base = kHues[static_cast<size_t>(arm)];
    if (button == 1) return Color::Lerp(base, Color::white(), kLightMix);
    if (button == 3) return Color(base.r * kDeepShade, base.g * kDeepShade, base.b * kDeepShade, 1);
    return base;
}

void ColourControls::BuildColorPicker(Transform* menuPanel, Transform* tray,
                                      const std::shared_ptr<engine::UIAtlas>& atlas) {
    // The arms measure their places from the screen's left edge.
    GameObject* arms = GuiLayout::Node("ColorArms", tray,
                                       {kPickerFirstArmX + 0.5f * GuiLayout::ScreenWidth(), 0, 0});
    const float grow =
        std::clamp(GuiLayout::MinTouchTarget() / kPickerButtonStep, 1.0f, kPickerMaxGrowth);
    const float step = kPickerButtonStep * grow;
    // A grown arm grows upwards: its lowest button stays clear of the tabs below it.
    const float lift = step - kPickerButtonStep;
    const Vector2 armSize{kPickerArm.x, kPickerArm.y + 2.0f * lift};
    for (int j = 0; j < kArms; ++j) {
        GameObject* arm = GuiLayout::Node(ColourNames::PickerArm(j), arms->transform(), {0, 0, -5});
        GuiLayout::Sprite("Background", arm->transform(), atlas, "ColorPickerArm", {0, lift, 0},
                          armSize, 4);
        for (int i = 1; i <= 3; ++i) {
            GameObject* button = GuiLayout::Node(ColourNames::PickerButton(i), arm->transform(),
                                                 {0, lift + step * static_cast<float>(2 - i), -1},
                                                 kTappableItemLayer);
            button->transform()->SetLocalScale({grow, grow, 1});
            GuiLayout::Sprite("Shadow", button->transform(), atlas, "ColorShadow", {3, -5, 0},
                              {kPickerShadow, kPickerShadow}, 5);
            GuiLayout::Sprite("Background", button->transform(), atlas, "ColorButton", {0, 0, 0},
                              {kPickerDisc, kPickerDisc}, 6)
                ->SetColor(ButtonColour(j, i));
            button->AddComponent<engine::BoxCollider>()->SetSize(kPickerButtonBox);
            button->AddComponent<ColorPicker>();
        }
        arm->AddComponent<ColorPickerArmPositioning>();
    }

    // Parked by the picker, one per button row.
    for (int i = 1; i <= ColorPickerMain::kShadowCount; ++i)
        GuiLayout::Sprite("ColorShadow_" + std::to_string(i), menuPanel, atlas, "ColorShadow",
                          {0, 0, 0}, {kPickerShadow, kPickerShadow}, 5);
    CheckMark("Check_Black", menuPanel, atlas);
    CheckMark("Check_White", menuPanel, atlas);

    GameObject* panel = menuPanel->gameObject();
    panel->AddComponent<ColorPickerScrollView>()->swipeClips = Sounds("Swipe", 3);
    panel->AddComponent<ColorPickerMain>();
}

void ColourControls::BuildColorWheel(Transform* ui, const std::shared_ptr<engine::UIAtlas>& atlas) {
    const float grow =
        std::clamp(GuiLayout::MinTouchTarget() / kWheelSmallestButton, 1.0f, kWheelMaxGrowth);
    const float x = -0.5f * GuiLayout::ScreenWidth() + GuiLayout::SafeInsetLeft() +
                    (0.5f * kWheelPivot + 10.0f) * grow;
    // Grown, it stands higher, so that its arms reach no lower than before: the menu's tabs
    // below stay free.
    const float y = kWheelY + (grow - 1.0f) * kWheelArm.y;
    GameObject* panel = GuiLayout::Node("Panel_ColorWheel", ui, {x, y, kWheelZ});
    panel->transform()->SetLocalScale({grow, grow, 1});
    GuiLayout::Button("WheelPivotButton", panel->transform(), {0, 0, 0}, atlas, "WheelPivot",
                      kWheelPivot, "TappedOnColorSelectWheel", "UIButton", kWheelPivotDepth);
    GameObject* arms = GuiLayout::Node("WheelArms", panel->transform(), {0, 0, 0});
    for (int j = 0; j < kArms; ++j) {
        // Folded, every arm lies behind the pivot, off the screen's edge.
        GameObject* pivot =
            GuiLayout::Node("WheelPivot_" + std::to_string(j), arms->transform(), {0, 0, 0});
        pivot->transform()->SetLocalEulerAngles({0, 0, ColorSelectWheelMain::kFoldedAngle});
        GameObject* arm = GuiLayout::Node(ColourNames::WheelArm(j), pivot->transform(), {0, 0, 0});
        const int depth = kWheelDepth + 2 * j;
        GuiLayout::Sprite("Background", arm->transform(), atlas, "WheelArm", {0, 0, 0}, kWheelArm,
                          depth, engine::UIPivot::Bottom);
        auto* catcher = arm->AddComponent<engine::BoxCollider>();
        catcher->SetCenter({0, 0.5f * (kWheelArm.y + kWheelArmCatcherStart), 0});
        catcher->SetSize({kWheelArmCatcherWidth, kWheelArm.y - kWheelArmCatcherStart, 1});
        for (int i = 1; i <= 3; ++i) {
            const WheelButtonPlace& place = kWheelButtons[static_cast<size_t>(i - 1)];
            GameObject* button = GuiLayout::Node(ColourNames::WheelButton(i), arm->transform(),
                                                 {0, place.radius, -1}, kTappableItemLayer);
            GuiLayout::Sprite("Background", button->transform(), atlas, "WheelButton", {0, 0, 0},
                              {place.size, place.size}, depth + 1)
                ->SetColor(ButtonColour(j, i));
            button->AddComponent<engine::BoxCollider>()->SetSize({place.size, place.size, 1});
            button->AddComponent<ColorSelectWheelButton>();
        }
        arm->AddComponent<ColorSelectWheelArm>();
    }
    auto* wheel = panel->AddComponent<ColorSelectWheelMain>();
    wheel->openClip = Sound("WheelOpen");
    wheel->closeClip = Sound("WheelClose");
    wheel->palettebRotateClips = Sounds("WheelTick", 3);
}

}  // namespace tiko
