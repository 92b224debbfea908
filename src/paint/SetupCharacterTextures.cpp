/*
 * Gives each of six body parts a square stamp surface, cleared to transparent and bound to its
 * material as _Current. The lookups at the end find a part by object name and read back either
 * that surface or the paint texture, which sits on the same material as _MainTex.
 */
#include "src/paint/SetupCharacterTextures.h"

#include "engine/core/Log.h"
#include "engine/graphics/GL.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/SystemInfo.h"
#include "src/paint/PaintTables.h"

namespace tiko {
namespace {

engine::Material* MaterialOf(engine::GameObject* part) {
    if (!part) return nullptr;
    auto* renderer = part->GetComponent<engine::Renderer>();
    return renderer ? renderer->sharedMaterial().get() : nullptr;
}

}  // namespace

void SetupCharacterTextures::CreateRenderTextures() {
    const bool lowMemory = PaintTables::IsLowMemory(engine::SystemInfo::graphicsMemorySize(),
                                                    engine::SystemInfo::systemMemorySize());
    // The head and body get twice the width of the limbs; on a low-memory device both sizes are
    // halved.
    smallTexWidth = lowMemory ? 512 : 1024;
    largeTexWidth = lowMemory ? 1024 : 2048;
    struct Slot {
        engine::Ref<engine::GameObject>* part;
        std::shared_ptr<engine::RenderTexture>* rt;
        int width;
    };
    // The rows point at the members themselves, so the loop stores each surface directly in rt1 to
    // rt6.
    const Slot slots[] = {
        {&head, &rt1, largeTexWidth},     {&body, &rt2, largeTexWidth},
        {&leftArm, &rt3, smallTexWidth},  {&rightArm, &rt4, smallTexWidth},
        {&leftFoot, &rt5, smallTexWidth}, {&rightFoot, &rt6, smallTexWidth},
    };
    for (const Slot& slot : slots) {
        *slot.rt = CreateRenderTexture(slot.width);
        // A part without a material is logged and the loop goes on, so the other parts still get
        // their surfaces.
        if (engine::Material* material = MaterialOf(slot.part->get()))
            material->SetTexture("_Current", *slot.rt);
        else
            engine::Log::Error("SetupCharacterTextures: a body part has no material");
    }
}

std::shared_ptr<engine::RenderTexture> SetupCharacterTextures::CreateRenderTexture(int width) {
    auto rt = engine::RenderTexture::New(width, width, 0, engine::RenderTextureFormat::ARGB32);
    // If creation fails the object is returned uncleared, not as null.
    if (!rt->Create()) return rt;
    engine::RenderTexture* previous = engine::RenderTexture::active();
    engine::RenderTexture::SetActive(rt.get());
    // Clears colour only, as the surface is made with no depth bits. Zero alpha means no stamp has
    // been laid there yet.
    engine::GL::Clear(false, true, engine::Color(0, 0, 0, 0));
    // Restores the earlier target, or later drawing would land in this surface.
    engine::RenderTexture::SetActive(previous);
    return rt;
}

std::shared_ptr<engine::Texture2D> SetupCharacterTextures::PaintTextureOf(
    const std::string& bodyPart) {
    // Null when the object, its renderer or its material is missing, so callers must check the
    // result.
    engine::Material* material = MaterialOf(engine::GameObject::Find(bodyPart));
    return material ? material->GetTexture<engine::Texture2D>("_MainTex") : nullptr;
}

std::shared_ptr<engine::RenderTexture> SetupCharacterTextures::StampSurfaceOf(
    const std::string& bodyPart) {
    engine::Material* material = MaterialOf(engine::GameObject::Find(bodyPart));
    return material ? material->GetTexture<engine::RenderTexture>("_Current") : nullptr;
}

}  // namespace tiko
