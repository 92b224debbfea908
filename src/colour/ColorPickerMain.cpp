/*
 * Turns a picked button into the brush colour and keeps the strip, the check marks and the shadows
 * in step with it. The state is static, so callers need no picker instance, but Awake has to fill
 * the shadow and panel references before Start finds the marks, measures the clip centre and makes
 * the opening choice. SelectColor records the arm and the button, hands the colour to the
 * controller and passes a mark to FadeInCheckMark, which reads the button just recorded.
 * CenterSelectedColor uses the recorded arm, through CenterFor, to scroll the strip.
 */
#include "src/colour/ColorPickerMain.h"

#include <algorithm>
#include <string>

#include "engine/core/Statics.h"
#include "engine/graphics/Screen.h"
#include "engine/gui/UIDraggablePanel.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UISprite.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tweens.h"
#include "src/colour/ColourNames.h"

namespace tiko {

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr const char* kDraggableName = "Panel_DraggableColorPicker";
// The strip's start shows a little of the paper before the first arm.
constexpr float kClipMargin = 20.0f;
// One arm of the strip, in GUI units.
constexpr float kArmStep = 230.0f;
constexpr float kClipHeight = 2048.0f;
// The arm and button that are chosen when the editor opens.
constexpr int kStartArm = 6;
constexpr int kStartButton = 2;
// Colours darker than this (the sum of their channels) carry the white check mark.
constexpr float kDarkColourSum = 0.2f;
constexpr float kCheckMarkPopSeconds = 0.25f;
const Vector3 kCheckMarkScale{280, 280, 1};
const Vector3 kCheckMarkOffset{55, 50, 0};
constexpr float kDeselectSeconds = 0.5f;

// Looks the controller up again whenever the cached reference is empty. The result can be null, so
// callers test it before use.
EditorLink* Controller() {
    if (!ColorPickerMain::userInteractionScript)
        ColorPickerMain::userInteractionScript = EditorLink::Find();
    return ColorPickerMain::userInteractionScript.get();
}

// Gives null when the button, its "Background" child or the sprite on it is missing; SelectColor
// then falls back to white.
engine::UISprite* BackgroundOf(GameObject* button) {
    engine::Transform* background = button ? button->transform()->Find("Background") : nullptr;
    return background ? background->gameObject()->GetComponent<engine::UISprite>() : nullptr;
}

// The check marks are found among the picker's objects, wherever the last pop-in left them.
GameObject* FindMark(const char* name) {
    if (ColorPickerMain::myTrans)
        if (engine::Transform* t = ColorPickerMain::myTrans->Find(name)) return t->gameObject();
    return GameObject::Find(name);
}

}  // namespace

ColorPickerMain::ColorPickerMain() {
    engine::RegisterStaticReset(&selectedArm, &ColorPickerMain::ResetStatics);
}

// The statics outlive any one picker object, so each of them is put back to its initial value
// here. A static added to the class needs its line here too.
void ColorPickerMain::ResetStatics() {
    selectedColorObj.reset();
    selectedArm = 0;
    oldShadowId = 0;
    for (auto& shadow : colorShadow) shadow.reset();
    orgScale = {};
    myTrans.reset();
    userInteractionScript.reset();
    panelColorPicker.reset();
    checkMarkBlack.reset();
    checkMarkWhite.reset();
    orgClippingCenterX = 0.0f;
}

void ColorPickerMain::Awake() {
    myTrans = transform();
    for (int i = 0; i < kShadowCount; ++i) {
        GameObject* shadow = GameObject::Find("ColorShadow_" + std::to_string(i + 1));
        // Stored even when the search found nothing, so that a reference from an earlier scene
        // does not linger.
        colorShadow[static_cast<size_t>(i)] = shadow;
        if (!shadow) continue;
        orgScale[static_cast<size_t>(i)] = shadow->transform()->localScale();
        shadow->SetActive(false);
    }
    Controller();
    panelColorPicker = GameObject::Find("Panel_ColorPicker");
}

void ColorPickerMain::Start() {
    // The marks have to be found before the opening SelectColor below, which skips the check mark
    // without a word when its reference is null.
    checkMarkBlack = FindMark("Check_Black");
    checkMarkWhite = FindMark("Check_White");
    Controller();
    if (GameObject* draggable = GameObject::Find(kDraggableName))
        if (auto* panel = draggable->GetComponent<engine::UIPanel>())
            orgClippingCenterX = panel->clipCenter().x + kClipMargin;

    if (GameObject* arm = GameObject::Find(ColourNames::PickerArm(kStartArm)))
        if (engine::Transform* button =
                arm->transform()->Find(ColourNames::PickerButton(kStartButton)))
            SelectColor(button->gameObject());

    // The colours show a shade darker than they are; the controller brightens a chosen one back.
    if (EditorLink* ui = Controller()) {
        const engine::Color modifier = ui->ColorModifier();
        for (auto* sprite : gameObject()->GetComponentsInChildren<engine::UISprite>(true))
            if (sprite->gameObject()->name().find("Background") != std::string::npos)
                sprite->SetColor(sprite->color() + modifier);
    }
}

// Works from names and hierarchy alone: the parent's name gives the arm, the button's own name
// gives the shadow, and the "Background" sprite gives the colour. A null selection changes
// nothing.
void ColorPickerMain::SelectColor(GameObject* selection) {
    if (!selection) return;
    if (engine::Transform* arm = selection->transform()->parent())
        selectedArm = ColourNames::NumberPart(arm->gameObject()->name(), 1, selectedArm);

    engine::Color colour(1, 1, 1, 1);
    if (engine::UISprite* sprite = BackgroundOf(selection)) colour = sprite->color();
    if (EditorLink* ui = Controller()) ui->SetColorFromPaletteA(colour);

    // Has to run while oldShadowId still names the previous button's shadow; the index is
    // overwritten further down.
    if (GameObject* shadow = colorShadow[static_cast<size_t>(oldShadowId)].get()) {
        shadow->transform()->SetParent(myTrans.get());
        shadow->SetActive(false);
    }
    if (GameObject* previous = selectedColorObj.get())
        engine::Tweens::Scale(previous->transform(), Vector3(1, 1, 1), kDeselectSeconds)
            ->SetEase(engine::Ease::OutQuint);

    // Set before FadeInCheckMark runs, because that method takes the button to mark from here and
    // not from an argument.
    selectedColorObj = selection;
    // "ColorPickerButton_2" gives 2 and so index 1. A name without a number counts as button 1,
    // and the clamp keeps any other number inside the three-element arrays.
    oldShadowId =
        std::clamp(ColourNames::NumberPart(selection->name(), 1, 1) - 1, 0, kShadowCount - 1);
    if (GameObject* shadow = colorShadow[static_cast<size_t>(oldShadowId)].get())
        shadow->transform()->SetLocalScale(orgScale[static_cast<size_t>(oldShadowId)]);

    // Channels of 0.05 each add up to 0.15 and get the white mark; channels of 0.1 each add up to
    // 0.3 and get the black one.
    const bool dark = colour.r + colour.g + colour.b < kDarkColourSum;
    GameObject* mark = dark ? checkMarkWhite.get() : checkMarkBlack.get();
    // The same mark on the same button stays as it is.
    if (mark && mark->transform()->parent() != selection->transform()) FadeInCheckMark(mark);
}

// Both marks are first detached, shrunk and hidden, so a change from black to white never leaves
// two showing. With a null mark or no selected button it stops there.
void ColorPickerMain::FadeInCheckMark(GameObject* checkMark) {
    for (GameObject* mark : {checkMarkBlack.get(), checkMarkWhite.get()}) {
        if (!mark) continue;
        // A pop-in still running would go on writing the scale that is set to zero below.
        engine::Tweens::Kill(mark->transform());
        mark->transform()->SetParent(nullptr);
        mark->transform()->SetLocalScale(Vector3(0, 0, 0));
        mark->SetActive(false);
    }
    GameObject* button = selectedColorObj.get();
    if (!checkMark || !button) return;

    engine::Transform* t = checkMark->transform();
    t->SetParent(button->transform());
    // Starts from the button's world position and goes half the collider's size left and down,
    // which is its corner when the collider is centred on the button. The mark keeps its own
    // depth.
    Vector3 corner = button->transform()->position();
    if (auto* box = button->GetComponent<engine::BoxCollider>()) {
        const engine::Bounds b = box->bounds();
        corner.x -= b.extents.x;
        corner.y -= b.extents.y;
    }
    corner.z = t->position().z;
    t->SetPosition(corner);
    // The mark is the button's child by now, so this offset counts in the button's local units,
    // unlike the world-space corner above.
    t->SetLocalPosition(t->localPosition() + kCheckMarkOffset);
    checkMark->SetActive(true);
    engine::Tweens::Scale(t, kCheckMarkScale, kCheckMarkPopSeconds)->SetEase(engine::Ease::OutBack);
}

// Arms 3 to 16 get their own place on the strip plus a shift for the screen's shape. Arm 6 at a
// ratio of 1.5 gives 115 + 3 * 230 = 805 beyond orgClippingCenterX. For arms up to 2 the two terms
// cancel, leaving orgClippingCenterX itself.
float ColorPickerMain::CenterFor(int a, float ratio) {
    float base = 0.0f;
    if (ratio > 1.6f)
        base = kArmStep;
    else if (ratio > 1.4f && ratio < 1.6f)
        base = kArmStep / 2.0f;
    // The strip's first and last arms stay at the screen's edges.
    if (a <= 2) base = static_cast<float>(3 - a) * kArmStep;
    // The arm number cancels against the return line, so arms from 17 on share one centre: 13 *
    // 230 = 2990 plus twice the shift. At a ratio of 1.78 that is 2990 + 460 = 3450.
    if (a >= 17) {
        base = 2.0f * base + static_cast<float>(16 - a) * kArmStep;
        if (ratio < 1.4f) base += 56.0f;
    }
    return base + orgClippingCenterX + static_cast<float>(a - 3) * kArmStep;
}

// A hidden picker is switched on while the strip is looked up and moved, then hidden again, so the
// caller finds it as it was.
void ColorPickerMain::CenterSelectedColor() {
    GameObject* picker = panelColorPicker.get();
    const bool wasActive = picker && picker->activeSelf();
    if (picker && !wasActive) picker->SetActive(true);

    // The lower bound of 1 keeps a screen width of zero from dividing by zero.
    const float ratio = static_cast<float>(engine::Screen::height()) /
                        static_cast<float>(std::max(1, engine::Screen::width()));
    const float centre = CenterFor(selectedArm, ratio);
    if (GameObject* draggable = GameObject::Find(kDraggableName)) {
        if (auto* panel = draggable->GetComponent<engine::UIPanel>())
            panel->SetClipRect({centre, 0.0f}, {panel->clipSize().x, kClipHeight});
        engine::Transform* t = draggable->transform();
        const Vector3 p = t->localPosition();
        // The panel moves by the opposite of its clip centre, so the clip window stays where it is
        // on the screen while the arms slide beneath it. Changing one without the other would
        // shift the window itself.
        t->SetLocalPosition({-centre, p.y, p.z});
        // A glide or spring left over from the last visit would carry the strip off again.
        if (auto* drag = draggable->GetComponent<engine::UIDraggablePanel>()) {
            drag->momentum = Vector3(0, 0, 0);
            drag->StopSpring();
            drag->calculatedBounds = false;
        }
    }
    if (picker && !wasActive) picker->SetActive(false);
}

}  // namespace tiko
