#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "src/shared/EditorLink.h"

namespace tiko {

// The paint menu's colour picker: a strip of 20 arms ("ColorArm_<n>") of three colour buttons
// each ("ColorPickerButton_<n>") that scrolls sideways. A tapped button's colour becomes the
// brush colour through the editor controller, and a check mark pops in on it: white on dark
// colours, black on light ones. Whenever the paint menu comes up the strip is scrolled so that
// the selected arm is in view. Sits on "Panel_ColorPicker".
class ColorPickerMain : public engine::Behaviour {
  public:
    static constexpr int kShadowCount = 3;

    // ---- Shared by the one picker of the process ----
    static inline engine::Ref<engine::GameObject> selectedColorObj;
    static inline int selectedArm = 0;
    static inline int oldShadowId = 0;
    static inline std::array<engine::Ref<engine::GameObject>, kShadowCount> colorShadow;
    static inline std::array<engine::Vector3, kShadowCount> orgScale{};
    static inline engine::Ref<engine::Transform> myTrans;
    static inline engine::Ref<EditorLink> userInteractionScript;
    static inline engine::Ref<engine::GameObject> panelColorPicker;
    static inline engine::Ref<engine::GameObject> checkMarkBlack, checkMarkWhite;
    // The strip's clip centre as the controller fitted it to the screen, plus a margin.
    static inline float orgClippingCenterX = 0.0f;

    ColorPickerMain();

    void Awake() override;
    void Start() override;

    static void SelectColor(engine::GameObject* selection);
    // Scrolls the strip so that the selected arm shows, by the screen's shape.
    static void CenterSelectedColor();
    // Pops the check mark in on the selected button.
    static void FadeInCheckMark(engine::GameObject* checkMark);

    // Where CenterSelectedColor puts the strip's clip centre for an arm on a screen of the given
    // height-to-width ratio.
    static float CenterFor(int arm, float screenRatio);

    static void ResetStatics();
};

}  // namespace tiko
