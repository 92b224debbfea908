/*
 * Gives each object its instance id and the liveness cell that weak handles read, and queues
 * destruction in World or, for DestroyImmediate, carries it out at once.
 */
#include "engine/core/Object.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

Object::Object()
    : liveness_(std::make_shared<detail::Liveness>()), instanceId_(World::Get().nextInstanceId++) {
    liveness_->object = this;
}

Object::~Object() {
    liveness_->object = nullptr;
}

void Destroy(Object* object, float delay) {
    if (!object || object->IsDestroyPending()) return;
    World& w = World::Get();
    // A delayed request leaves destroyPending_ false until it falls due.
    if (delay > 0.0f) {
        w.delayedDestroys.push_back({Ref<Object>(object), Time::timeAsDouble + delay});
        return;
    }
    object->destroyPending_ = true;
    w.pendingDestroys.emplace_back(object);
}

void DestroyImmediate(Object* object) {
    if (object) World::Get().DestroyNow(object);
}

}  // namespace engine
