#pragma once

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/graphics/Screen.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UISprite.h"
#include "engine/math/Rect.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/colour/ColourNames.h"
#include "src/editor/UserInteraction.h"
#include "src/shared/Game.h"
#include "tests/support/EditorScene.h"
#include "tests/support/GuiTouches.h"

namespace colour_test {

using engine::GameObject;
using engine::Vector2;
using tiko::ColourNames;

inline tiko::UserInteraction* Controller() {
    GameObject* ui = GameObject::Find("UI");
    return ui ? ui->GetComponent<tiko::UserInteraction>() : nullptr;
}

inline GameObject* PickerButton(int arm, int button) {
    GameObject* a = GameObject::Find(ColourNames::PickerArm(arm));
    engine::Transform* b = a ? a->transform()->Find(ColourNames::PickerButton(button)) : nullptr;
    return b ? b->gameObject() : nullptr;
}

inline GameObject* WheelArm(int arm) {
    return GameObject::Find(ColourNames::WheelArm(arm));
}

inline GameObject* WheelButton(int arm, int button) {
    GameObject* a = WheelArm(arm);
    engine::Transform* b = a ? a->transform()->Find(ColourNames::WheelButton(button)) : nullptr;
    return b ? b->gameObject() : nullptr;
}

inline engine::Rect ScreenRect() {
    return {0, 0, static_cast<float>(engine::Screen::width()),
            static_cast<float>(engine::Screen::height())};
}

// Whether all of a rectangle lies on the screen.
inline bool OnScreen(const engine::Rect& r) {
    const engine::Rect s = ScreenRect();
    return r.xMin() >= s.xMin() - 0.5f && r.xMax() <= s.xMax() + 0.5f &&
           r.yMin() >= s.yMin() - 0.5f && r.yMax() <= s.yMax() + 0.5f;
}

// Drags the colour strip sideways, a little under half a screen at a time, until the button is
// whole on the screen.
// The density of the screen a stand-in of this shape is: a 5.5-inch phone, a 9.7-inch tablet
// upright, a 10-inch one lying. The controls grow on screens where a finger needs them larger,
// so the stand-in keeps the real screen's proportions of finger to picture.
inline float StandInDpi(int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float inches = h > w ? (h / w >= 1.45f ? 5.5f : 9.7f) : 10.0f;
    return std::sqrt(w * w + h * h) / inches;
}

inline bool ScrollUntilVisible(tiko::test::TestWorld& world, GameObject* button) {
    const float w = static_cast<float>(engine::Screen::width());
    for (int tries = 0; tries < 12; ++tries) {
        const engine::Rect r = tiko::test::GuiScreenRect(button);
        if (r.xMin() >= 0.02f * w && r.xMax() <= 0.98f * w) return true;
        // Slowly, so that the strip stops near where the finger leaves it.
        const float step = (r.center().x > 0.5f * w ? -0.4f : 0.4f) * w;
        const float y = tiko::test::GuiScreenPoint(button).y;
        world.Drag({0.5f * w - 0.5f * step, y}, {0.5f * w + 0.5f * step, y}, 0.6f);
        world.Seconds(0.7f);
    }
    return false;
}

// The editor on `device` with the character out, zoomed on the head in the paint menu. The
// colour wheel has opened by itself on `stampVisits` earlier visits to the stamp menu.
struct HeadInPaintMenu {
    explicit HeadInPaintMenu(const tiko::test::Device& device, int stampVisits = 3)
        : scene(device) {
        engine::PlayerPrefs::SetInt("stampMenuVisitCount", stampVisits);
        ready = scene.loaded && scene.SkipArrival();
        if (!ready) return;
        world().Tap(tiko::test::EditorScene::PointOnCollider("HeadCollider"));
        world().Seconds(1.5f);
        ready = tiko::Game::gameState == tiko::GameState::ZoomedInHead &&
                tiko::Game::menuState == tiko::MenuState::Paint;
    }
    tiko::test::TestWorld& world() { return scene.world; }

    // Taps a menu tab and waits for the papers to swap.
    void OpenMenu(const char* tab) {
        world().Tap(tab);
        world().Seconds(0.8f);
    }

    tiko::test::EditorScene scene;
    bool ready = false;
};

}  // namespace colour_test
