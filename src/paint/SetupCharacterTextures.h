#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"

namespace tiko {

// On "Character": owns the six stamp surfaces of the body parts. Every body part's material
// holds two surfaces, and every tool, the saving and the loading reach them only through it:
//  - "_MainTex", the paint texture: CPU-readable and writable, mapped through UV channel 2
//    (texture rows are bands around the part), written by the brush;
//  - "_Current", the stamp surface: a square render texture, transparent black where nothing
//    was stamped, mapped through UV channel 1, where stamps are rendered in texel space.
class SetupCharacterTextures : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> head, body, leftArm, rightArm, leftFoot, rightFoot;
    int32_t smallTexWidth = 0;
    int32_t largeTexWidth = 0;
    // Head, body, left arm, right arm, left leg, right leg.
    std::shared_ptr<engine::RenderTexture> rt1, rt2, rt3, rt4, rt5, rt6;

    // Chooses the widths from the device's memory (a low-memory device gets half), creates the
    // six surfaces cleared to transparent black and gives each to its body part's material.
    void CreateRenderTextures();
    // One square surface of the given width, 32-bit colour, no depth, cleared to (0, 0, 0, 0).
    // Without a graphics device it exists but is not created (logged).
    static std::shared_ptr<engine::RenderTexture> CreateRenderTexture(int width);

    // The two surfaces of a body part found by name ("Head"), or null.
    static std::shared_ptr<engine::Texture2D> PaintTextureOf(const std::string& bodyPart);
    static std::shared_ptr<engine::RenderTexture> StampSurfaceOf(const std::string& bodyPart);
};

}  // namespace tiko
