/*
 * Registers a prefab whose object installs the input hooks when it wakes and then destroys itself.
 */
#include "src/host/GesturesInitializer.h"

#include "engine/core/GameObject.h"
#include "engine/gestures/Install.h"
#include "engine/resources/Resources.h"
#include "src/host/Controller.h"

namespace vumo::orvix {

void GesturesInitializer::RegisterPrefab() {
    // Makes repeated calls harmless: the first registration stays.
    if (engine::Resources::HasPrefab(Controller::kGesturesInitializer)) return;
    engine::Resources::RegisterPrefab(Controller::kGesturesInitializer, [](const std::string&) {
        engine::GameObject* go = engine::GameObject::Create("AK Finger Gestures Initializer");
        go->AddComponent<GesturesInitializer>();
        return go;
    });
}

void GesturesInitializer::Awake() {
    engine::InstallInputHooks();
    // The object's work ends with Awake, so nothing of it needs to stay in the scene.
    engine::Destroy(gameObject());
}

}  // namespace vumo::orvix
