/*
 * Holds one texture and supplies the quad and material that draw it. SetTexture swaps the picture,
 * and comparing its pointer with the one last built shows when the content has changed.
 */
#include "src/menu/PortraitImage.h"

#include "engine/graphics/Material.h"
#include "engine/graphics/Texture2D.h"
#include "engine/gui/GuiShaders.h"

namespace tiko {

void PortraitImage::SetTexture(std::shared_ptr<engine::Texture2D> texture) {
    texture_ = std::move(texture);
    if (!texture_) {
        material_.reset();
        return;
    }
    if (!material_) {
        // Made for the first picture and reused for later ones, until the picture is cleared.
        material_ = engine::Material::New(engine::GuiShaders::Clipped());
        material_->name = "Portrait";
    }
    material_->SetMainTexture(texture_);
}

engine::Bounds PortraitImage::LocalBounds() const {
    const engine::Vector2 o = PivotOffset(1, 1);
    return engine::Bounds({o.x, o.y, 0}, {1, 1, 0});
}

std::shared_ptr<engine::Material> PortraitImage::DrawMaterial() const {
    return texture_ ? material_ : nullptr;
}

void PortraitImage::Fill(std::vector<engine::Vector3>& vertices,
                         std::vector<engine::Vector2>& uvs) {
    if (!texture_) return;
    const engine::Vector2 o = PivotOffset(1, 1);
    const float x0 = o.x - 0.5f, x1 = o.x + 0.5f, y0 = o.y - 0.5f, y1 = o.y + 0.5f;
    // Corners and texture coordinates must keep the same order; with a zero offset x runs from
    // -0.5 to 0.5.
    vertices.insert(vertices.end(), {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
    uvs.insert(uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
}

}  // namespace tiko
