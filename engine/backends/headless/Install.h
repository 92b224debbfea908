#pragma once

namespace engine {

// Makes headless runs draw: the runtime's headless backend becomes the EGL one. Safe to call
// more than once.
void InstallHeadlessBackend();

}  // namespace engine
