/*
 * Builds face-part objects on demand from cells of a sprite sheet. Register ties the path prefix
 * of each kind to Make, which checks the name, finds the cell and assembles the object with its
 * renderer, sprite, collider and paint tool. The name is the key throughout: it selects the cell,
 * gives the tag and becomes the object's name.
 */
#include "src/paint/FacePartPrefabs.h"

#include <cctype>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SystemInfo.h"
#include "engine/graphics/Texture2D.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/Resources.h"
#include "engine/sprites/AnimatedSprite.h"
#include "engine/sprites/SpriteSheet.h"
#include "src/paint/FaceStampPaint.h"
#include "src/paint/PaintShaders.h"
#include "src/paint/PaintTables.h"
#include "src/shared/FacePartKinds.h"

namespace tiko {

namespace {
constexpr const char* kSheet = "Textures/FaceParts/FacePartSheet";
// Half the texels on a low-memory device, its sprites measuring as the full sheet's.
constexpr const char* kSmallSheet = "Textures/FaceParts/FacePartSheet_Small";

const char* SheetForDevice() {
    return PaintTables::IsLowMemory(engine::SystemInfo::graphicsMemorySize(),
                                    engine::SystemInfo::systemMemorySize())
               ? kSmallSheet
               : kSheet;
}
}  // namespace

// The underscore belongs to the prefix, so "Eyebrow_1" doesn't match the kind "Eye". "Eye_" and
// "Eye_7b" are refused, and `kind` is written only on success. The number's range is left to the
// sheet lookup in Make.
bool FacePartPrefabs::IsFacePartName(const std::string& name, std::string* kind) {
    for (const FacePartKinds::Kind& k : FacePartKinds::kAll) {
        const std::string prefix = std::string(k.name) + "_";
        if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) continue;
        for (size_t i = prefix.size(); i < name.size(); ++i)
            if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
        if (kind) *kind = k.name;
        return true;
    }
    return false;
}

engine::GameObject* FacePartPrefabs::Make(const std::string& name) {
    std::string kind;
    if (!IsFacePartName(name, &kind)) {
        engine::Log::Error("Not a face part: " + name);
        return nullptr;
    }
    auto sheet = engine::SpriteSheet::Load(SheetForDevice());
    const engine::SpriteDefinition* cell = sheet ? sheet->GetSprite(name) : nullptr;
    // Checked before the object is created, so a failure leaves nothing behind in the scene.
    if (!cell) {
        engine::Log::Error("No face-part picture " + name);
        return nullptr;
    }
    PaintShaders::Register();
    engine::GameObject* part = engine::GameObject::Create(name);
    part->SetTag(kind);
    part->SetLayer(PaintTables::kDecalInAirLayer);
    part->AddComponent<engine::MeshFilter>();
    // Copied because FaceStampPaint changes shader, cell rectangle and render queue per part; on
    // the shared asset those changes would reach the other parts.
    std::shared_ptr<engine::Material> material;
    if (auto asset = engine::Resources::Load<engine::Material>("Materials/FacePartSheet"))
        material = std::make_shared<engine::Material>(*asset);
    else
        material = engine::Material::New("Custom/FacePartShader");
    if (!material->GetTexture("_MainTex")) material->SetTexture("_MainTex", sheet->texture());
    part->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    auto* sprite = part->AddComponent<engine::AnimatedSprite>(false);
    sprite->SetSheet(sheet);
    sprite->SetSprite(name);
    // Texels to world units: a cell 300 texels wide gives a collider 0.05 wide.
    const engine::Vector3 size = cell->bounds.size() * (1.0f / kTexelsPerWorldUnit);
    // Deep enough to stand out of the head's tap target, so a finger on the face finds the part.
    part->AddComponent<engine::BoxCollider>()->SetSize({size.x, size.y, 0.05f});
    part->AddComponent<FaceStampPaint>();
    return part;
}

void FacePartPrefabs::Register() {
    for (const FacePartKinds::Kind& k : FacePartKinds::kAll)
        engine::Resources::RegisterPrefabFamily(
            "Prefabs/" + std::string(k.name) + "_", [](const std::string& path) {
                // "Prefabs/Eye_7" becomes "Eye_7", the name Make expects.
                return Make(path.substr(std::string("Prefabs/").size()));
            });
}

}  // namespace tiko
