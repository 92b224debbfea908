#pragma once

#include <memory>
#include <string>

namespace engine {

class Object;

namespace detail {
// Shared between an object and every weak handle to it; cleared when the object dies.
struct Liveness {
    Object* object = nullptr;
};
}  // namespace detail

// Base of scene objects and components: a name, an id and a liveness cell for weak handles.
class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& name() const = 0;
    int GetInstanceID() const { return instanceId_; }
    // True between Destroy() and the end of the frame that carries it out.
    bool IsDestroyPending() const { return destroyPending_; }

    const std::shared_ptr<detail::Liveness>& liveness() const { return liveness_; }

  private:
    friend class GameObject;
    friend class Component;
    friend struct World;
    friend void Destroy(Object* object, float delay);
    std::shared_ptr<detail::Liveness> liveness_;
    int instanceId_;
    bool destroyPending_ = false;
};

// Destroys a game object (with its children) or a component at the end of the frame, or after
// `delay` seconds of game time.
void Destroy(Object* object, float delay = 0.0f);
// Destroys it now. Use only outside a component's own callbacks or in tests.
void DestroyImmediate(Object* object);

}  // namespace engine
