#pragma once

#include <memory>
#include <string>

#include "engine/graphics/RenderTexture.h"

namespace tiko {

// A copy of a body part's stamp surface, taken before a stamp is pressed on, so that the stamp
// can still be moved: the surface is put back from the copy and the stamp pressed again. One
// copy of the full surface size (head, body) and one of the small size (arms, legs).
class StampSurfaceSnapshots {
  public:
    std::shared_ptr<engine::RenderTexture> previousStampTexture;
    std::shared_ptr<engine::RenderTexture> previousStampTextureSmall;

    // The "_Current" stamp surface of a body part's material, or null.
    static std::shared_ptr<engine::RenderTexture> SurfaceOf(const std::string& bodyPart);

    // Both copies, sized after the head's and the left leg's surfaces.
    void Create();
    void Save(const std::string& bodyPart);
    void Restore(const std::string& bodyPart);
    // Both copies to transparent black.
    void Clear();
    // Both copies given back to the device and dropped.
    void Release();

  private:
    // The copy whose width matches the surface.
    engine::RenderTexture* SnapshotFor(const engine::RenderTexture* surface) const;
};

}  // namespace tiko
