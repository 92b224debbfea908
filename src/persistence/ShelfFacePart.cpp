#include "src/persistence/ShelfFacePart.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/sprites/AnimatedSprite.h"
#include "engine/sprites/SpriteSheet.h"

namespace tiko {

namespace {

constexpr const char* kSheet = "Textures/FaceParts/FacePartSheet";
// Face-part pictures are drawn at 6000 pixels to the world unit.
constexpr float kPixelsPerUnit = 6000.0f;
// The centre ray starts this far in front of the part, whatever its depth in the head.
constexpr float kRayBack = 0.2f;
constexpr float kRayLength = 0.5f;

std::string KindOf(const std::string& name) {
    const size_t underscore = name.find('_');
    return underscore == std::string::npos ? std::string() : name.substr(0, underscore);
}

}  // namespace

engine::GameObject* ShelfFacePart::Create(const std::string& name, engine::Transform* parent) {
    const std::string kind = KindOf(name);
    if (kind != "Eye" && kind != "Eyebrow" && kind != "Mouth" && kind != "Nose") {
        engine::Log::Error("Shelf: \"" + name + "\" is not a face part");
        return nullptr;
    }
    std::shared_ptr<engine::SpriteSheet> sheet = engine::SpriteSheet::Load(kSheet);
    if (!sheet || !sheet->GetSprite(name)) {
        engine::Log::Error("Shelf: the face-part sheet has no picture \"" + name + "\"");
        return nullptr;
    }
    engine::GameObject* g = engine::GameObject::Create(name, parent);
    g->SetTag(kind);
    auto* sprite = g->AddComponent<engine::AnimatedSprite>();
    sprite->SetSheet(sheet);
    sprite->SetSprite(name);
    auto* part = g->AddComponent<ShelfFacePart>();
    const engine::SpriteDefinition* cell = sheet->GetSprite(name);
    const float pixels = cell->untrimmedBounds.size().x / sheet->unitsPerPixel;
    part->decalScale = pixels / kPixelsPerUnit;
    part->ApplySize();
    return g;
}

void ShelfFacePart::ApplySize() {
    auto* sprite = GetComponent<engine::Sprite>();
    if (!sprite || !sprite->CurrentSprite() || !sprite->sheet()) return;
    const float cellWidth = sprite->CurrentSprite()->untrimmedBounds.size().x;
    if (cellWidth <= 0) return;
    const float s = decalScale / cellWidth;
    sprite->SetScale({s, s, 1});
    sprite->SetFlipX(flipX);
}

bool ShelfFacePart::CreateMesh() {
    ApplySize();
    if (!currentCollider) return false;
    const engine::Vector3 forward = engine::Vec3::forward;
    const engine::Vector3 from = transform()->position() - forward * kRayBack;
    engine::RaycastHit hit;
    if (!currentCollider->Raycast(engine::Ray(from, forward), hit, kRayLength)) return false;
    transform()->SetPosition(hit.point + hit.normal * meshOffset);
    // The card's back faces into the head; its up stays the world's up as far as the surface
    // allows, so pictures stand upright on the face.
    transform()->SetRotation(engine::Quat::LookRotation(-hit.normal, engine::Vec3::up));
    return true;
}

}  // namespace tiko
