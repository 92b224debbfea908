#pragma once

namespace tiko {

// The start-menu scene "MenuScene": three low-detail characters standing on a wooden shelf in
// front of a patterned wall, seen by the main camera (which carries the menu, the presets, the
// shelf dresser, the pose-set catalogue and the white fade plane), and the menu's controls seen
// by the GUI camera: the title at the top, the pulsing play button at the bottom and a hidden
// corner control that redresses the shelf. Laid out for the screen it is built on.
class StartMenuScene {
  public:
    static constexpr const char* kSceneName = "MenuScene";
    // Metres between the characters on the shelf.
    static constexpr float kCharacterSpacing = 0.3f;

    static void Build();
};

// Registers "MenuScene" with the scene manager; safe to call more than once.
void RegisterStartMenuScene();

}  // namespace tiko
