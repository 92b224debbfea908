/*
 * Sets every field of the frame clock back to the default in its declaration.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::Reset() {
    deltaTime = unscaledDeltaTime = time = unscaledTime = fixedTime = 0.0f;
    timeAsDouble = realtimeSinceStartup = 0.0;
    fixedDeltaTime = 0.02f;
    timeScale = 1.0f;
    frameCount = 0;
    inFixedTimeStep = false;
}

}  // namespace engine
