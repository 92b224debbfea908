#pragma once

namespace tiko::content {

// The shaders of the character, its box and its dish, registered by name with the engine:
//  - "Custom/CharacterShader": the body parts. "_MainTex" (the paint texture) through texture
//    channel 2, "_Current" (the stamp surface, premultiplied alpha as stamps are rendered into
//    it) over it through channel 1, with a soft fixed light.
//  - "Custom/BoxShader": the inside of the box, "_MainTex" (a tiling pattern) through channel 1.
//  - "Custom/BoxScrollShader": the same while a new pattern "_SwitchTex" scrolls in from the top;
//    "_Scroll" runs from -0.3 (nothing of it shown) to 0.2 (all of it).
//  - "Custom/BoxOutsideShader": the outside of the box, flat "_LightColor" with cardboard shading.
//  - "Custom/BoxLogoShader": the logo on the box's door, "_MainTex" with alpha.
//  - "Custom/DishShader": the dish, lit in "_LightColor".
//  - "Custom/SoftShadowShader": the character's shadow, vertex colours blended over.
// Safe to call more than once.
void RegisterContentShaders();

}  // namespace tiko::content
