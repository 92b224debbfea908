#pragma once

#include <memory>

#include "engine/gui/UIWidget.h"

namespace engine {
class Material;
class Texture2D;
}  // namespace engine

namespace tiko {

// A picture of its own, not of an atlas (a friend's portrait), drawn like a sprite: it fills the
// unit square around the pivot, its size is the object's scale, and clipping panels cut it.
// Without a picture it draws nothing.
class PortraitImage : public engine::UIWidget {
  public:
    const std::shared_ptr<engine::Texture2D>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<engine::Texture2D> texture);

    engine::Bounds LocalBounds() const override;

  protected:
    void Fill(std::vector<engine::Vector3>& vertices, std::vector<engine::Vector2>& uvs) override;
    std::shared_ptr<engine::Material> DrawMaterial() const override;
    bool ContentChanged() const override { return built_ != texture_.get(); }
    void ContentBuilt() override { built_ = texture_.get(); }

  private:
    std::shared_ptr<engine::Texture2D> texture_;
    std::shared_ptr<engine::Material> material_;
    const engine::Texture2D* built_ = nullptr;
};

}  // namespace tiko
