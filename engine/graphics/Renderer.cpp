/*
 * Keeps the list of live renderers and the material slots each one draws with. A renderer enters
 * the list in its constructor and leaves it in its destructor. Materials start out shared;
 * material() and materials() swap a shared one for a private copy on first request, and instanced_
 * remembers which slots have had that done.
 */
#include "engine/graphics/Renderer.h"

#include <algorithm>

#include "engine/graphics/Material.h"

namespace engine {
namespace {
std::vector<Renderer*>& Registry() {
    // Never destroyed: renderers still in the scene at exit take themselves off it after the
    // statics made later than the scene are gone.
    static auto* all = new std::vector<Renderer*>;
    return *all;
}
int g_created = 0;
}  // namespace

Renderer::Renderer() : creationOrder_(++g_created) {
    Registry().push_back(this);
}

Renderer::~Renderer() {
    auto& all = Registry();
    // The erase keeps the others in order, so All() stays sorted by creationOrder_.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Renderer*>& Renderer::All() {
    return Registry();
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        // instanced_ runs parallel to materials_: both must grow together, since materials()
        // indexes them with the same i.
        instanced_.push_back(false);
    } else {
        materials_[0] = std::move(material);
        // The new material is shared again, so the next material() call copies it instead of
        // changing it for other users.
        instanced_[0] = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    instanced_.assign(materials_.size(), false);
}

Material* Renderer::material() {
    if (materials_.empty()) {
        materials_.push_back(std::make_shared<Material>("Standard"));
        instanced_.push_back(true);
    }
    if (!instanced_[0]) {
        if (materials_[0]) {
            auto copy = std::make_shared<Material>(*materials_[0]);
            copy->name = materials_[0]->name + " (Instance)";
            materials_[0] = std::move(copy);
        } else {
            materials_[0] = std::make_shared<Material>("Standard");
        }
        instanced_[0] = true;
    }
    return materials_[0].get();
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    for (size_t i = 0; i < materials_.size(); ++i) {
        // An empty slot is left alone and comes out as a null pointer, so positions in the result
        // match the slots.
        if (!instanced_[i] && materials_[i]) {
            auto copy = std::make_shared<Material>(*materials_[i]);
            copy->name = materials_[i]->name + " (Instance)";
            materials_[i] = std::move(copy);
            instanced_[i] = true;
        }
        out.push_back(materials_[i].get());
    }
    return out;
}

}  // namespace engine
