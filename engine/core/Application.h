#pragma once

#include <functional>
#include <string>

namespace engine {

// How the device reaches the internet, as far as the platform can tell.
enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

// Process-wide facts and requests of the running program.
struct Application {
    static inline std::string persistentDataPath;   // the documents folder
    static inline std::string picturesPath;         // where albums are made
    static inline std::string dataPath;             // the baked assets folder
    static inline std::string streamingAssetsPath;  // files shipped as they are
    // The package name.
    static inline std::string identifier = "com.vumokesh.vumotiko";
    static inline std::string version = "1.0.0";
    static inline std::string platform = "Linux";
    static inline std::string systemLanguage = "English";
    static inline int targetFrameRate = 60;
    static inline bool isPlaying = false;
    static inline bool isFocused = true;
    static inline NetworkReachability internetReachability = NetworkReachability::NotReachable;

    static void Quit();
    static bool IsQuitRequested();
    static void ClearQuitRequest();
    // Tell every active behaviour that the application pauses or resumes / is about to quit.
    static void SendPause(bool paused);
    // Engine services that are not behaviours (the settings store) hear pauses here, after
    // every behaviour has.
    static int AddPauseListener(std::function<void(bool paused)> listener);
    static void RemovePauseListener(int id);
    static void SendQuit();
};

}  // namespace engine
