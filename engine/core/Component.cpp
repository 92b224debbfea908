/*
 * Forwards a component's queries and messages to the game object holding it, so none of these
 * calls may run before gameObject_ is set.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->CompareTag(t);
}

void Component::SendMessage(std::string_view message, const MessageArg& arg,
                            SendMessageOptions options) const {
    gameObject_->SendMessage(message, arg, options);
}

// The root of the table chain: empty and without a base, so a lookup that reaches it ends in null.
const MessageTable& Component::StaticMessageTable() {
    static const MessageTable table(nullptr, {});
    return table;
}

}  // namespace engine
