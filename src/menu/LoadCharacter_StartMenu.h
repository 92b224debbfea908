#pragma once

#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Renderer.h"
#include "src/animation/Animations3DClass.h"
#include "src/menu/StartCharactersClass.h"

namespace tiko {

// Dresses the three character rigs of the start-menu shelf ("friends_rig_low_1" to "_3"), each
// with a different preset drawn at random: its body-part images from the resources, its face
// parts on its head. From 24 to 31 December the Christmas presets are drawn instead. A hidden
// control redresses the shelf, walking through the presets. Also fills the bag of idle pose sets
// the shelf characters draw from.
class LoadCharacter_StartMenu : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    static constexpr int NUM_CHARACTERS = 3;

    // Idle pose sets not yet played on the shelf, and all of them for refilling.
    static inline PoseSetList idleAnimations;
    static inline PoseSetList orgIdleAnimations;

    int charId = 1;
    int randValue = 0;
    engine::Ref<engine::GameObject> currentChar;
    engine::Ref<engine::Renderer> partRenderer;
    StartCharactersClass character;
    bool secretButtonWasClicked = false;
    int showCaseCount = 0;
    float faceStampScale = 0.8f;
    // The preset each rig wears, by rig number - 1 (0 before it is dressed).
    std::array<int, NUM_CHARACTERS> dressed{};

    void Start() override;

    void LoadCharacter();
    void LoadTextures(const std::string& part);
    void UnloadTextures(const std::string& part);
    void LoadFaceParts();
    void UnloadFaceParts(const std::string& theTag);
    void HiddenButtonClicked();

    // Whether a day is one of the Christmas presets' days (24 to 31 December).
    static bool IsChristmas(int month, int day);

  private:
    void BuildIdleBag();
    void ChoosePresetList();
    engine::Renderer* PartRenderer(const std::string& part) const;
};

}  // namespace tiko
