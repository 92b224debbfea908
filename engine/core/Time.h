#pragma once

namespace engine {

// Frame clock. Game time runs at timeScale; real time does not. Headless runs drive both from a
// fixed frame time, so every run of a script is the same.
struct Time {
    static inline float deltaTime = 0.0f;
    static inline float unscaledDeltaTime = 0.0f;
    static inline float time = 0.0f;
    static inline double timeAsDouble = 0.0;
    static inline float unscaledTime = 0.0f;
    static inline float fixedDeltaTime = 0.02f;
    static inline float fixedTime = 0.0f;
    static inline float timeScale = 1.0f;
    static inline double realtimeSinceStartup = 0.0;
    static inline int frameCount = 0;
    static inline bool inFixedTimeStep = false;

    static void Reset();
};

}  // namespace engine
