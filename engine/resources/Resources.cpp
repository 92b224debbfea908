/*
 * Keeps the loaders, the loaded assets and the prefab factories in one state object made on first
 * use. A load checks the path, finds the loader by type, tries the cache, and only then looks for
 * a file and runs the loader; the typed templates of the header reach this through type-erased
 * pointers. Prefabs are separate: they are found by exact name or by prefix, and each Instantiate
 * calls the factory anew, with no caching.
 */
#include "engine/resources/Resources.h"

#include <filesystem>
#include <map>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/Statics.h"
#include "engine/resources/AssetStream.h"

namespace engine {
namespace {

struct LoaderEntry {
    std::vector<std::string> extensions;
    std::function<std::shared_ptr<void>(const std::string&, const std::string&)> load;
    bool callWhenMissing = false;
};

struct CacheKey {
    std::type_index type;
    std::string path;
    bool operator<(const CacheKey& o) const {
        return type != o.type ? type < o.type : path < o.path;
    }
};

struct State {
    std::unordered_map<std::type_index, LoaderEntry> loaders;
    std::map<CacheKey, std::shared_ptr<void>> cache;
    std::map<std::string, Resources::PrefabFactory, std::less<>> prefabs;
    std::map<std::string, Resources::PrefabFactory, std::less<>> families;
    bool resetRegistered = false;
};

State& S() {
    static State s;
    if (!s.resetRegistered) {
        s.resetRegistered = true;
        // Tests start without loaded assets; loaders and prefabs stay, like scene builders.
        RegisterStaticReset(&s.cache, [] { S().cache.clear(); });
    }
    return s;
}

}  // namespace

void Resources::RegisterErased(std::type_index type, std::vector<std::string> extensions,
                               ErasedLoader loader, bool callWhenMissing) {
    // A second registration for a type replaces the first. Assets already in the cache stay there
    // and are still returned.
    S().loaders[type] = {std::move(extensions), std::move(loader), callWhenMissing};
}

bool Resources::HasLoader(std::type_index type) {
    return S().loaders.count(type) > 0;
}

std::string Resources::Folder() {
    return Application::dataPath + "/Resources";
}

bool Resources::IsSafePath(std::string_view path) {
    return ResourcePath::IsSafe(path);
}

std::string Resources::FindFile(std::string_view path, const std::vector<std::string>& extensions) {
    for (const auto& ext : extensions)
        if (std::string file = ResourcePath::Resolve(Folder(), path, ext); !file.empty())
            return file;
    return "";
}

// Only successes are cached. A failed path is tried again on the next call, which is how a file
// that was still streaming in gets picked up later.
std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view path) {
    State& s = S();
    if (!IsSafePath(path)) {
        Log::Error(Format("Resources: refused the path \"{}\"", path));
        return nullptr;
    }
    auto loader = s.loaders.find(type);
    if (loader == s.loaders.end()) {
        Log::Error(Format("Resources: no loader for the type of \"{}\" ({})", path, type.name()));
        return nullptr;
    }
    CacheKey key{type, std::string(path)};
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;

    std::string file = FindFile(path, loader->second.extensions);
    // A file still being streamed in is quietly absent until it arrives.
    const bool coming = file.empty() && AssetStream::IsComing(path, loader->second.extensions);
    if (file.empty() && !loader->second.callWhenMissing) {
        if (!coming) Log::Warning(Format("Resources: there is no resource \"{}\"", path));
        return nullptr;
    }
    // A loader may load other resources (a material its textures): no iterator is held here.
    auto asset = loader->second.load(file, key.path);
    // Reached with an empty file name only for loaders registered with callWhenMissing. If such a
    // loader does return an asset, it is cached like any other, though no file was there.
    if (!asset && file.empty()) {
        if (!coming) Log::Warning(Format("Resources: there is no resource \"{}\"", path));
        return nullptr;
    }
    if (!asset) {
        Log::Warning(Format("Resources: \"{}\" could not be loaded from {}", path, file));
        return nullptr;
    }
    s.cache[key] = asset;
    return asset;
}

void Resources::UnloadErased(const void* asset) {
    if (!asset) return;
    // Compares the object and not the path, so an asset cached under several keys loses all of
    // them.
    std::erase_if(S().cache, [asset](const auto& entry) { return entry.second.get() == asset; });
}

int Resources::UnloadUnusedAssets() {
    State& s = S();
    int dropped = 0;
    // Dropping one asset can leave others it held unused: repeat until nothing changes.
    while (true) {
        int before = dropped;
        for (auto it = s.cache.begin(); it != s.cache.end();) {
            // A count of 1 means the cache is the sole owner. Take a material and its texture,
            // both otherwise unused, with the texture visited first: the first pass keeps the
            // texture (count 2) and drops the material, the second drops the texture, the third
            // drops nothing and ends the loop. The result is 2.
            if (it->second.use_count() == 1) {
                it = s.cache.erase(it);
                ++dropped;
            } else {
                ++it;
            }
        }
        if (dropped == before) break;
    }
    return dropped;
}

int Resources::LoadedCount() {
    return static_cast<int>(S().cache.size());
}

void Resources::RegisterPrefab(std::string path, PrefabFactory factory) {
    S().prefabs[std::move(path)] = std::move(factory);
}

void Resources::RegisterPrefabFamily(std::string prefix, PrefabFactory factory) {
    S().families[std::move(prefix)] = std::move(factory);
}

namespace {
// For "Prefabs/Eye_7" with the families "Prefabs/" (8 characters) and "Prefabs/Eye_" (12), the
// second wins. A path equal to a prefix doesn't match it; something must follow. The pointer leads
// into the map, so it holds only until that entry is replaced or cleared.
const Resources::PrefabFactory* FindPrefab(std::string_view path) {
    State& s = S();
    if (auto it = s.prefabs.find(path); it != s.prefabs.end()) return &it->second;
    const Resources::PrefabFactory* best = nullptr;
    size_t bestLength = 0;
    for (const auto& [prefix, factory] : s.families)
        if (path.size() > prefix.size() && path.substr(0, prefix.size()) == prefix &&
            prefix.size() >= bestLength) {
            best = &factory;
            bestLength = prefix.size();
        }
    return best;
}
}  // namespace

bool Resources::HasPrefab(std::string_view path) {
    return FindPrefab(path) != nullptr;
}

GameObject* Resources::Instantiate(std::string_view path, Transform* parent) {
    const PrefabFactory* factory = FindPrefab(path);
    if (!factory) {
        Log::Warning(Format("Resources: there is no prefab \"{}\"", path));
        return nullptr;
    }
    // Copied: a factory may register further prefabs.
    PrefabFactory make = *factory;
    // The factory gets the full path, so one that serves a family can tell from the rest of the
    // name which member to make.
    GameObject* go = make(std::string(path));
    if (!go) {
        Log::Warning(Format("Resources: the prefab \"{}\" made nothing", path));
        return nullptr;
    }
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

// Loaders and cached assets are not touched.
void Resources::ClearPrefabs() {
    S().prefabs.clear();
    S().families.clear();
}

}  // namespace engine
