#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/graphics/Mesh.h"

namespace engine {

// The mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
  public:
    std::shared_ptr<Mesh> sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        owned_ = false;
    }
    // This object's own mesh: a copy of the shared one made on first use (or a new empty
    // mesh), so changing it leaves other users of the shared mesh alone.
    Mesh* mesh();
    void SetMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        owned_ = true;
    }

  private:
    std::shared_ptr<Mesh> mesh_;
    bool owned_ = false;
};

}  // namespace engine
