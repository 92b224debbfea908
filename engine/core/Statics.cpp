/*
 * Returns process-wide state to its starting point: the world, scenes, clock and random seed
 * first, then each registered reset.
 */
#include "engine/core/Statics.h"

#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {
std::vector<std::pair<const void*, std::function<void()>>>& Resets() {
    static std::vector<std::pair<const void*, std::function<void()>>> resets;
    return resets;
}
}  // namespace

void RegisterStaticReset(const void* key, std::function<void()> reset) {
    // A known key gets its function replaced, so registering from a constructor doesn't pile up
    // entries.
    for (auto& [k, fn] : Resets())
        if (k == key) {
            fn = std::move(reset);
            return;
        }
    Resets().emplace_back(key, std::move(reset));
}

void ResetStatics() {
    World::Get().DestroyAll();
    SceneManager::Reset();
    Time::Reset();
    // The same draws in every test, whatever ran before it in the process.
    Random::InitState(Random::kDefaultSeed);
    // Copied, so a reset may itself register another without disturbing the loop.
    auto resets = Resets();
    for (auto& [k, fn] : resets) fn();
}

}  // namespace engine
