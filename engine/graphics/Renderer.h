#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix.h"

namespace engine {

class Camera;
class Material;

// What a renderer needs to draw itself for one camera.
struct DrawContext {
    const Camera* camera = nullptr;
    Matrix4x4 view{1.0f};
    Matrix4x4 projection{1.0f};
    float lightDirection[4] = {0, -1, 0, 0};
    float lightColor[4] = {0, 0, 0, 1};
    float ambient[4] = {1, 1, 1, 1};
};

// Something cameras draw, with its materials. Subclasses draw geometry; cameras draw every
// active, enabled renderer whose layer is in their culling mask, sorted by render queue.
class Renderer : public Behaviour {
  public:
    ~Renderer() override;

    // Shared materials are used as they are; material() gives this renderer its own copy of
    // the first the first time it is asked (changing it then changes only this renderer).
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    Material* material();
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    std::vector<Material*> materials();

    // World-space bounds of what it draws.
    virtual Bounds bounds() const = 0;
    // Draws with every material in turn (the pass of each is set by the caller).
    virtual void DrawGeometry(const DrawContext& context, Material& material) = 0;
    virtual bool HasGeometry() const = 0;

    // Within one render queue, lower orders draw first, before distance.
    int sortingOrder = 0;

    // Every renderer that exists, in creation order.
    static const std::vector<Renderer*>& All();
    int creationOrder() const { return creationOrder_; }

  protected:
    Renderer();

  private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> instanced_;
    int creationOrder_ = 0;
};

}  // namespace engine
