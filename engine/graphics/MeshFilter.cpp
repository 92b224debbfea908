/*
 * Gives a filter its own mesh on demand; once copied, sharedMesh() returns that copy too.
 */
#include "engine/graphics/MeshFilter.h"

namespace engine {

Mesh* MeshFilter::mesh() {
    if (!mesh_) {
        mesh_ = std::make_shared<Mesh>();
    } else if (!owned_) {
        auto copy = std::make_shared<Mesh>(*mesh_);
        copy->name = mesh_->name + " Instance";
        mesh_ = std::move(copy);
    }
    owned_ = true;
    return mesh_.get();
}

}  // namespace engine
