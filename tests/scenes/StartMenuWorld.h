#pragma once

#include <string>
#include <vector>

#include "desktop/InstallDesktopHost.h"
#include "engine/android/AndroidBridge.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/graphics/Camera.h"
#include "src/menu/LoadCharacter_StartMenu.h"
#include "src/menu/MenuScene.h"
#include "src/paint/FaceStampPaint.h"
#include "src/scenes/EditCharacterScene.h"
#include "src/scenes/FlowScenes.h"
#include "src/scenes/StartMenuScene.h"
#include "tests/support/TestWorld.h"

namespace scene_test {

// Every scene of the game on a simulated device, with the names of the scenes opened since.
struct GameWorld {
    explicit GameWorld(const tiko::test::Device& device = {}) : world(device) {
        // The program's own host: the intro and the menu talk to it through the host services.
        desktop::InstallDesktopHost();
        tiko::RegisterEditCharacterScene();
        tiko::RegisterStartMenuScene();
        tiko::RegisterFlowScenes();
        listener = engine::SceneManager::AddSceneLoadedListener(
            [this](const engine::Scene& scene) { scenes.push_back(scene.name); });
    }
    ~GameWorld() {
        engine::SceneManager::RemoveSceneLoadedListener(listener);
        engine::AndroidBridge::SetHost(nullptr);
    }

    bool Open(const std::string& scene) { return world.LoadScene(scene); }

    // Plays until the named scene is open (at most `limit` seconds); false if it never opens.
    bool PlayUntilScene(const std::string& name, float limit = 10.0f) {
        for (float t = 0; t < limit; t += world.frameTime()) {
            if (engine::SceneManager::GetActiveScene().name == name) return true;
            world.Frames(1);
        }
        return engine::SceneManager::GetActiveScene().name == name;
    }

    static tiko::MenuScene* Menu() {
        engine::Camera* cam = engine::Camera::main();
        return cam ? cam->GetComponent<tiko::MenuScene>() : nullptr;
    }
    static tiko::LoadCharacter_StartMenu* Shelf() {
        engine::Camera* cam = engine::Camera::main();
        return cam ? cam->GetComponent<tiko::LoadCharacter_StartMenu>() : nullptr;
    }
    static engine::GameObject* Rig(int number) {
        return engine::GameObject::Find("friends_rig_low_" + std::to_string(number));
    }
    // The face parts on a rig's head, in the order they were put on (each sits on the head's
    // mesh once it is fitted to it).
    static std::vector<engine::GameObject*> FaceParts(int number) {
        std::vector<engine::GameObject*> out;
        engine::GameObject* rig = Rig(number);
        if (!rig) return out;
        for (tiko::FaceStampPaint* part : rig->GetComponentsInChildren<tiko::FaceStampPaint>())
            if (!part->gameObject()->IsDestroyPending()) out.push_back(part->gameObject());
        return out;
    }

    tiko::test::TestWorld world;
    std::vector<std::string> scenes;
    int listener = 0;
};

}  // namespace scene_test
