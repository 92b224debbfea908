/*
 * Base of whatever is attached to a game object: it keeps a pointer back to its owner and answers
 * name, tag, lookup and message calls through it. The owner sets that pointer after construction,
 * so a derived constructor can't use those calls yet.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Messages.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

// Something attached to a game object. Owned by its object.
class Component : public Object {
  public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Defined with GameObject (included at the end of Behaviour.h and Transform.h).
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    void SendMessage(std::string_view message, const MessageArg& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver) const;

    static const MessageTable& StaticMessageTable();
    // Virtual, so a message sent through a Component pointer reaches the derived class's handlers.
    virtual const MessageTable& GetMessageTable() const { return StaticMessageTable(); }

  protected:
    Component() = default;

  private:
    friend class GameObject;
    friend struct World;
    // Not owning: the object holds the component through a unique_ptr.
    GameObject* gameObject_ = nullptr;
};

}  // namespace engine
