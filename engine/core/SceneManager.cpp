/*
 * Keeps the registered scene builders and one slot for a pending load, and swaps scenes through
 * Build. LoadScene and LoadSceneAsync request a load by filling the slot; ProcessPendingLoad, run
 * near the end of a frame, empties it, while LoadSceneNow builds on the spot. Build destroys the
 * active scene's objects, runs the builder with waking held back, wakes what was built and then
 * tells the listeners. Objects moved to the persistent handle are passed over because destruction
 * goes by scene handle.
 */
#include "engine/core/SceneManager.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

constexpr int kPersistentScene = -1;

struct SceneState {
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    Scene active{1, ""};
    // Reset leaves this alone, so handles given to built scenes are not reused.
    int nextHandle = 2;
    std::string pending;
    bool hasPending = false;
    std::shared_ptr<AsyncOperation> pendingAsync;
    int asyncFramesWaited = 0;
    std::vector<std::pair<int, std::function<void(const Scene&)>>> loadedListeners;
    int nextListener = 1;
};

SceneState& State() {
    static SceneState state;
    return state;
}

bool Build(const std::string& name) {
    SceneState& s = State();
    auto it = s.builders.find(name);
    if (it == s.builders.end()) {
        Log::Error(Format(
            "Scene '{}' couldn't be loaded because it has not been added to the build settings",
            name));
        return false;
    }
    World& w = World::Get();
    w.DestroyScene(s.active.handle);
    s.active = Scene{s.nextHandle++, name};
    w.targetScene = s.active.handle;
    // While this is above zero WakeBehaviour queues behaviours instead of calling Awake on a
    // half-built scene.
    ++w.buildDepth;
    try {
        it->second();
    } catch (const std::exception& e) {
        // The failure is only logged: what the builder made so far is woken, listeners run and the
        // load counts as done.
        Log::Exception(e);
    }
    --w.buildDepth;
    w.targetScene = 0;
    w.FlushDeferredAwake();
    // Copied so a listener can add or remove listeners during the calls.
    auto listeners = s.loadedListeners;
    for (auto& [id, l] : listeners) l(s.active);
    return true;
}

}  // namespace

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : World::Get().objects)
        if (o->sceneHandle() == handle && !o->transform()->parent()) out.push_back(o.get());
    return out;
}

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    State().builders[name] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) {
    return State().builders.find(name) != State().builders.end();
}

std::vector<std::string> SceneManager::SceneNames() {
    std::vector<std::string> out;
    for (auto& [n, b] : State().builders) out.push_back(n);
    return out;
}

// The name is not checked here; an unknown one is logged by Build, which leaves the current scene
// in place. A later request replaces this one.
void SceneManager::LoadScene(const std::string& name) {
    State().pending = name;
    State().hasPending = true;
    State().pendingAsync.reset();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!HasScene(name)) {
        Log::Error(Format(
            "Scene '{}' couldn't be loaded because it has not been added to the build settings",
            name));
        // Nothing will process this operation, so it is marked done here, with progress still 0,
        // to keep callers from waiting on it.
        op->isDone = true;
        return op;
    }
    State().pending = name;
    State().hasPending = true;
    State().pendingAsync = op;
    State().asyncFramesWaited = 0;
    return op;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    State().hasPending = false;
    State().pendingAsync.reset();
    return Build(name);
}

void SceneManager::ProcessPendingLoad() {
    SceneState& s = State();
    if (!s.hasPending) return;
    if (auto op = s.pendingAsync) {
        // Loading "happens" over the frames after the request; activation waits for permission.
        ++s.asyncFramesWaited;
        // The first call after a request shows 0.5; the second shows 0.9 and, if activation is
        // allowed, builds at once. A request made in frame 10's Update gives 0.5 in frame 10 and
        // the scene in frame 11.
        if (s.asyncFramesWaited == 1) {
            op->progress = 0.5f;
            return;
        }
        op->progress = 0.9f;
        if (!op->allowSceneActivation) return;
        // Cleared before Build, so a load requested by the builder or a listener stays pending for
        // the next call.
        s.hasPending = false;
        s.pendingAsync.reset();
        Build(s.pending);
        op->progress = 1.0f;
        op->isDone = true;
        return;
    }
    s.hasPending = false;
    Build(s.pending);
}

Scene SceneManager::GetActiveScene() {
    return State().active;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Transform* root = object->transform()->root();
    if (root != object->transform()) {
        Log::Warning(
            "DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // Children are marked too: each object carries its own handle, and a child detached later
        // is judged by it.
        t->gameObject()->scene_ = kPersistentScene;
        for (Transform* c : t->children()) stack.push_back(c);
    }
}

int SceneManager::PersistentSceneHandle() {
    return kPersistentScene;
}

int SceneManager::AddSceneLoadedListener(std::function<void(const Scene&)> listener) {
    int id = State().nextListener++;
    State().loadedListeners.emplace_back(id, std::move(listener));
    return id;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    std::erase_if(State().loadedListeners, [id](auto& p) { return p.first == id; });
}

// Registered builders and the id counters survive.
void SceneManager::Reset() {
    SceneState& s = State();
    s.active = Scene{1, ""};
    s.hasPending = false;
    s.pending.clear();
    s.pendingAsync.reset();
    s.loadedListeners.clear();
}

}  // namespace engine
