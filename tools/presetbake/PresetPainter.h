#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "tools/presetbake/PresetRecipe.h"

namespace engine {
class Material;
class Texture2D;
}  // namespace engine

namespace presetbake {

// What a bake did.
struct BakeReport {
    int images = 0;
    int stampsPressed = 0;
    int stampsMissed = 0;             // their spot on the part could not be found or pressed
    std::vector<std::string> missed;  // which, for the message
};

// Paints the preset characters' body-part images with the game's own painting code, on the
// editor's own character: bands with the brush's rows (a stroke from one height to another),
// stamps with the stamp tool's projection and pressing. Needs a graphics device and the baked
// resources (stamp pictures, "Materials/StampPaintMaterial").
class PresetPainter {
  public:
    PresetPainter();

    // The paint texture ("_MainTex") of a part: `width` x `height`, rows are bands round the part.
    std::shared_ptr<engine::Texture2D> Paint(const std::string& partName, const PartRecipe& part,
                                             int width, int height) const;
    // The stamp surface ("_Current") of a part, `size` texels square, read back from the
    // surface the stamps were pressed into.
    // `where` names the preset in the report of stamps that could not be pressed.
    std::shared_ptr<engine::Texture2D> Stamps(const std::string& partName, const PartRecipe& part,
                                              int size, BakeReport& report,
                                              const std::string& where = "") const;

  private:
    bool Press(engine::GameObject* part, const Stamp& stamp) const;

    engine::GameObject* character_ = nullptr;
    std::shared_ptr<engine::Material> stampMaterial_;
};

}  // namespace presetbake
