/*
 * Creates scene objects, keeps their cached active flags in step with the hierarchy, and handles
 * messages and searches. Create hands each object to the World's list, which the searches scan in
 * order, while the object owns its components. A switch by SetActive first refreshes the flags of
 * the whole subtree and only then wakes or puts to sleep the behaviours, so their callbacks see
 * the new state.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

// The returned pointer doesn't own the object; the World's list does.
GameObject* GameObject::Create(std::string name, Transform* parent) {
    World& w = World::Get();
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    go->scene_ = w.targetScene ? w.targetScene : SceneManager::GetActiveScene().handle;
    // The transform is wired by hand instead of through Attach, which makes it the first
    // component. It must be in place before SetParent is called on it.
    auto t = std::unique_ptr<Transform>(new Transform());
    t->gameObject_ = go;
    go->transform_ = t.get();
    go->components_.push_back(std::move(t));
    w.objects.push_back(std::move(owned));
    if (parent) go->transform_->SetParent(parent, false);
    return go;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error(
            Format("A game object can only be in one layer. The layer needs to be in the range "
                   "[0...31], not {}",
                   layer));
        return;
    }
    layer_ = layer;
}

// Works from the top down: the parent's flag must already be right, and this object's flag is
// stored before its children read it. A root depends on its own flag alone.
void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_->parent();
    const bool now = active_ && (!parent || parent->gameObject()->activeInHierarchy_);
    // Below an object whose flag stays, every flag stays.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (Transform* child : transform_->children()) child->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    bool wasActive = activeInHierarchy();
    active_ = active;
    RefreshActiveInHierarchy();
    bool nowActive = activeInHierarchy();
    // Under an inactive parent only active_ changes, and no behaviour is woken or put to sleep.
    if (wasActive != nowActive) PropagateActivation(nowActive);
}

void GameObject::PropagateActivation(bool nowActive) {
    World& w = World::Get();
    // Components added during these callbacks are woken by Attach, so iterate by index.
    for (size_t i = 0; i < components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(components_[i].get());
        if (!b) continue;
        if (nowActive)
            w.WakeBehaviour(b);
        else
            w.SleepBehaviour(b);
        // The nested SetActive has already passed the opposite state down, so going on would apply
        // an outdated one to the rest.
        if (activeInHierarchy() != nowActive) return;  // a callback switched it back
    }
    // A copy, since callbacks may change the list of children. A child switched off itself was
    // inactive before and stays so, hence its branch is skipped.
    std::vector<Transform*> children = transform_->children();
    for (Transform* c : children)
        if (c->gameObject()->active_) c->gameObject()->PropagateActivation(nowActive);
}

// The owner pointer and the list entry come before waking, because callbacks may look up the
// object or its components. On an inactive object the behaviour is only registered;
// PropagateActivation wakes it later.
void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        World& w = World::Get();
        w.Register(b);
        if (activeInHierarchy()) w.WakeBehaviour(b);
    }
}

bool GameObject::SendMessage(std::string_view message, const MessageArg& arg,
                             SendMessageOptions options) {
    bool received = false;
    if (activeInHierarchy()) {
        Ref<GameObject> self(this);
        // Indexing copes with a handler that adds components, which would invalidate iterators;
        // the new ones get the message too.
        for (size_t i = 0; i < components_.size() && self; ++i) {
            Component* c = components_[i].get();
            const MessageEntry* e = c->GetMessageTable().Find(message);
            if (!e) continue;
            // Set before the call, so an argument that doesn't fit logs its own error but not the
            // one about a missing receiver.
            received = true;
            if (!e->invoke(c, arg))
                Log::Error(
                    Format("Failed to call function {} of class {}: the argument does not fit its "
                           "parameter",
                           message, typeid(*c).name()));
        }
    }
    if (!received && options == SendMessageOptions::RequireReceiver)
        Log::Error(Format("SendMessage {} has no receiver!", message));
    return received;
}

void GameObject::BroadcastMessage(std::string_view message, const MessageArg& arg,
                                  SendMessageOptions options) {
    // Receivers are gathered before anything is sent, so handlers that change the hierarchy don't
    // disturb the walk. An object switched off by an earlier handler is still in the list, but
    // SendMessage then delivers nothing to it.
    std::vector<GameObject*> all;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (!g->activeInHierarchy()) continue;
        all.push_back(g);
        auto& ch = g->transform_->children();
        // Pushed in reverse so that the first child is popped first: with children A and B, the
        // order is this object, A, everything below A, then B.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    bool any = false;
    // Single objects stay silent about a missing receiver; it is reported once for the whole
    // broadcast.
    for (GameObject* g : all)
        any |= g->SendMessage(message, arg, SendMessageOptions::DontRequireReceiver);
    if (!any && options == SendMessageOptions::RequireReceiver)
        Log::Error(Format("BroadcastMessage {} has no receiver!", message));
}

GameObject* GameObject::Find(std::string_view name) {
    World& w = World::Get();
    if (name.find('/') != std::string_view::npos) {
        // "/Root/Arm/Hand" gives first "Root" and rest "Arm/Hand", and only objects without a
        // parent qualify. Without the leading slash, the first name may match at any depth.
        bool fromRoot = name.front() == '/';
        if (fromRoot) name.remove_prefix(1);
        size_t slash = name.find('/');
        std::string_view first = name.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? "" : name.substr(slash + 1);
        for (auto& o : w.objects) {
            GameObject* g = o.get();
            if (g->IsDestroyPending() || g->name_ != first) continue;
            if (fromRoot && g->transform_->parent()) continue;
            Transform* t = rest.empty() ? g->transform_ : g->transform_->Find(rest);
            // A miss moves on to the next object with the same first name, so duplicates are all
            // tried.
            if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
        return nullptr;
    }
    for (auto& o : w.objects)
        if (o->name_ == name && !o->IsDestroyPending() && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (auto& o : World::Get().objects)
        if (o->tag_ == tag && !o->IsDestroyPending() && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto& o : World::Get().objects)
        if (o->tag_ == tag && !o->IsDestroyPending() && o->activeInHierarchy())
            out.push_back(o.get());
    return out;
}

}  // namespace engine
