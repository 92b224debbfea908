#pragma once

namespace engine {

// Registers the loaders of the engine's asset types with Resources:
//   Texture2D      .png .jpg .jpeg
//   Material       .material.json  {"shader", "renderQueue", "textures", "colors", "floats"}
//   TextAsset      .txt .json .bytes
//   AudioClip      .wav
//   SpriteSheet    .atlas.json (with its picture)
//   UIAtlas        .atlas.json
//   AnimationClip  .anim.json
//   UIFont         .ttf .otf
// Safe to call more than once.
void RegisterEngineLoaders();

}  // namespace engine
