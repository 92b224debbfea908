#pragma once

#include <functional>

namespace engine {

// Process-wide state that tests reset between cases. Register from code that certainly runs
// (a constructor or first use), not from a static initialiser in a library object file, which
// the linker may drop.
void RegisterStaticReset(const void* key, std::function<void()> reset);
// Destroys every object, resets time, the scene manager and every registered static state.
void ResetStatics();

}  // namespace engine
