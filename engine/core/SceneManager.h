#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

struct Scene {
    int handle = 0;
    std::string name;
    bool IsValid() const { return handle != 0; }
    std::vector<GameObject*> GetRootGameObjects() const;
};

// Progress of an asynchronous scene load.
struct AsyncOperation {
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
};

// Scenes are built by named builder functions. A load replaces every object except those marked
// DontDestroyOnLoad.
class SceneManager {
  public:
    using Builder = std::function<void()>;

    static void RegisterScene(const std::string& name, Builder builder);
    static bool HasScene(std::string_view name);
    static std::vector<std::string> SceneNames();

    // Replaces the scene at the end of the current frame.
    static void LoadScene(const std::string& name);
    // Builds the scene over the following frames; progress reaches 0.9 when it is ready and 1
    // once it is active.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Replaces the scene at once (start-up and tests, outside a frame).
    static bool LoadSceneNow(const std::string& name);

    static Scene GetActiveScene();
    static void DontDestroyOnLoad(GameObject* object);
    // The handle of the scene that keeps DontDestroyOnLoad objects.
    static int PersistentSceneHandle();

    // Called after a scene has been built and its objects woken.
    static int AddSceneLoadedListener(std::function<void(const Scene&)> listener);
    static void RemoveSceneLoadedListener(int id);

    // Runs the pending load, if any (called by the frame loop after deferred destruction).
    static void ProcessPendingLoad();
    static void Reset();
};

}  // namespace engine
