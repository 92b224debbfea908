/*
 * Builds the undo and redo buttons and the panel object that receives their taps. The button size
 * is settled first, from the screen's dpi and the given corner size, and the inset and both
 * offsets follow from it. Each button sends the name of its operation to the panel, where
 * UndoHistory and UndoButtons sit side by side.
 */
#include "src/scenes/UndoLayout.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Screen.h"
#include "engine/gui/UIPanel.h"
#include "engine/resources/Resources.h"
#include "src/editor/UndoButtons.h"
#include "src/paint/UndoHistory.h"
#include "src/scenes/GuiLayout.h"
#include "src/shared/TFButtonMessage.h"

namespace tiko {

namespace {
constexpr float kMillimetresPerInch = 25.4f;
constexpr float kGap = 30.0f;  // GUI units between the two buttons
constexpr int kDepth = 5;
}  // namespace

float UndoLayout::MinButtonGui() {
    // Millimetres become pixels, then GUI units: at 254 dpi 9.5 mm is 95 pixels, which on a screen
    // 1024 pixels high, with 2048 GUI units to the height, makes 190. Without a height the pixel
    // count is returned unscaled.
    const float pixels = kMinButtonMillimetres / kMillimetresPerInch * engine::Screen::dpi();
    const int h = engine::Screen::height();
    return h > 0 ? pixels * GuiLayout::kScreenHeight / static_cast<float>(h) : pixels;
}

void UndoLayout::Build(engine::Transform* ui, std::shared_ptr<engine::UIAtlas> guiPanel,
                       float cornerButton, float cornerInset) {
    using Side = engine::UIAnchor::Side;
    const float size = std::max(cornerButton, MinButtonGui());
    // The corner keeps the buttons' edges as far from the screen's edges as the other corner
    // buttons keep theirs.
    const float inset = cornerInset + 0.5f * (size - cornerButton);
    engine::GameObject* panel = GuiLayout::Node("Panel_Undo", ui, {0, 0, 0});
    panel->AddComponent<UndoHistory>();
    auto* buttons = panel->AddComponent<UndoButtons>();
    auto button = [&](const char* name, const char* function, float offset) {
        engine::GameObject* b = GuiLayout::Button(name, panel->transform(), {0, 0, 0}, guiPanel,
                                                  name, size, function, "NonDraggable", kDepth);
        // Both buttons start out invisible.
        b->AddComponent<engine::UIPanel>()->SetAlpha(0.0f);
        // Set here so that the tap goes to this panel and not to "UI", the fallback for an empty
        // target.
        b->GetComponent<TFButtonMessage>()->target = panel;
        GuiLayout::Anchor(b, Side::TopRight, {offset, inset});
        return b;
    };
    buttons->redoButton = button("Button_Redo", "Redo", inset);
    // One full size plus the gap between centres leaves kGap between the edges.
    buttons->undoButton = button("Button_Undo", "Undo", inset + size + kGap);
    buttons->undoClip = engine::Resources::Load<engine::AudioClip>("Sounds/Undo");
    buttons->redoClip = engine::Resources::Load<engine::AudioClip>("Sounds/Redo");
}

}  // namespace tiko
