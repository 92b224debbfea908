#pragma once

namespace tiko {

// The editor scene "EditCharacter_Velin": the character in its open box on the dish, seen by
// the main camera (the gesture router, the turner, the white fade plane), and the GUI seen by
// "Camera": the edit-character buttons, the zoom panels with their menu tabs, the backdrop, the
// three tool papers with their trays and the colour wheel, all on "UI" with the editor
// controller. Laid out for the screen the scene is built on (phones, tablets, either way up).
class EditCharacterScene {
  public:
    static constexpr const char* kSceneName = "EditCharacter_Velin";

    // Builds every object of the scene (SceneManager calls it).
    static void Build();
};

// Registers "EditCharacter_Velin" with the scene manager; for app/main.cpp. Safe to call more
// than once.
void RegisterEditCharacterScene();

}  // namespace tiko
