/*
 * Sets up the objects and components behind stamps and face parts in two steps. BuildStamps
 * registers the shaders and templates and creates the hidden stamp objects; EquipTrays later finds
 * the finished trays by name and gives each matching button its drag component.
 */
#include "src/scenes/DecalTools.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "src/paint/FacePartPrefabs.h"
#include "src/paint/FaceStampDrag.h"
#include "src/paint/FaceStamps.h"
#include "src/paint/PaintShaders.h"
#include "src/paint/PaintTables.h"
#include "src/paint/StampDrag.h"
#include "src/paint/StampPaint.h"

namespace tiko {

using engine::GameObject;

void DecalTools::BuildStamps() {
    PaintShaders::Register();
    FacePartPrefabs::Register();
    GameObject::Create("FaceStamps")->AddComponent<FaceStamps>();
    for (const char* name : {"Stamp1", "Stamp2"}) {
        GameObject* stamp = GameObject::Create(name);
        stamp->SetLayer(PaintTables::kDecalInAirLayer);
        stamp->AddComponent<engine::MeshFilter>();
        // Each stamp gets a material of its own, so a colour set on one does not reach the other.
        auto material = engine::Material::New("Custom/DraggingStampShader");
        material->name = name;
        material->SetColor("_Color", engine::Color(1, 1, 1, 1));
        auto* renderer = stamp->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(material);
        renderer->SetEnabled(false);
        stamp->AddComponent<engine::BoxCollider>()->SetSize({0.06f, 0.06f, 0.05f});
        stamp->AddComponent<StampPaint>();
    }
}

// A tray that cannot be found is skipped silently, so this has to run after the trays are filled;
// the prefix test matches only at the start of a name, as in StampButton_12.
void DecalTools::EquipTrays() {
    if (GameObject* tray = GameObject::Find("Panel_DraggableStamps"))
        for (engine::Transform* button : tray->transform()->children())
            if (button->gameObject()->name().rfind("StampButton_", 0) == 0)
                button->gameObject()->AddComponent<StampDrag>();
    if (GameObject* tray = GameObject::Find("Panel_DraggableFaceStamps"))
        for (engine::Transform* button : tray->transform()->children())
            if (FacePartPrefabs::IsFacePartName(button->gameObject()->name()))
                button->gameObject()->AddComponent<FaceStampDrag>();
}

}  // namespace tiko
