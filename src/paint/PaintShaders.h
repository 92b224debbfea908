#pragma once

namespace tiko {

// The shaders of the decals: the one that renders a stamp into a body part's stamp surface
// ("Custom/StampPaintShader", pass 0 of "Materials/StampPaintMaterial"), and those that show a
// decal's own mesh on a body part or in the air, face parts included. Safe to call more than once.
class PaintShaders {
  public:
    static void Register();
};

}  // namespace tiko
