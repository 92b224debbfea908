#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// Assets by resource path ("Textures/Stamps/Stamp12") from Application::dataPath +
// "/Resources", and prefabs by name from factories the game registers.
//
// Each asset type has one loader, registered with the file extensions it reads; a path names
// the first of those files that exists. Loaded assets are shared: loading the same path again
// gives the same object until it is unloaded. Paths that leave the resources folder are refused.
// A missing resource gives null and a log line.
class Resources {
  public:
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::string& filePath,
                                                    const std::string& resourcePath)>;
    using PrefabFactory = std::function<GameObject*(const std::string& path)>;

    // With `callWhenMissing`, the loader is also asked when no file exists, with an empty file
    // name: an asset whose file may arrive later (the web streams sounds in after the first
    // frame) can fill itself in. A loader that then gives null is a missing resource, as usual.
    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions, Loader<T> loader,
                               bool callWhenMissing = false) {
        RegisterErased(
            typeid(T), std::move(extensions),
            [loader = std::move(loader)](const std::string& file, const std::string& path) {
                return std::static_pointer_cast<void>(loader(file, path));
            },
            callWhenMissing);
    }
    static bool HasLoader(std::type_index type);

    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
    }

    // Drops the shared copy of an asset: the next Load reads the file again. Holders keep theirs.
    template <class T>
    static void UnloadAsset(const std::shared_ptr<T>& asset) {
        UnloadErased(static_cast<const void*>(asset.get()));
    }
    // Drops every loaded asset that nothing but the resources hold any more, including those
    // only held by other such assets (a material's textures). Returns how many were dropped.
    static int UnloadUnusedAssets();
    static int LoadedCount();

    // The resources folder, and the file a path names with one of the extensions ("" when there
    // is none or the path is refused).
    static std::string Folder();
    static std::string FindFile(std::string_view path, const std::vector<std::string>& extensions);
    // Whether a resource path stays inside the resources folder (no "..", not absolute). Files
    // are also refused when a link takes them out of the folder.
    static bool IsSafePath(std::string_view path);

    // Prefabs: a factory for one path ("Prefabs/Eye_7"), or for every path under a prefix
    // ("Prefabs/Eye_"); an exact path wins over a prefix, a longer prefix over a shorter one.
    static void RegisterPrefab(std::string path, PrefabFactory factory);
    static void RegisterPrefabFamily(std::string prefix, PrefabFactory factory);
    static bool HasPrefab(std::string_view path);
    // A new object from the prefab, under `parent` if given. Null, logged, when there is none.
    static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
    static void ClearPrefabs();

  private:
    using ErasedLoader =
        std::function<std::shared_ptr<void>(const std::string&, const std::string&)>;
    static void RegisterErased(std::type_index type, std::vector<std::string> extensions,
                               ErasedLoader loader, bool callWhenMissing);
    static std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path);
    static void UnloadErased(const void* asset);
};

}  // namespace engine
