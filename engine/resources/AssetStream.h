#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Assets that come after the game has started: a browser gets what the start menu needs first
// and the rest while the menu shows. The backend names the files still coming (relative to the
// resources folder, "Sounds/MusicLoop.wav") and says when they are all in. Until then a missing
// file that is on its way is expected: Resources gives null for it without a warning (a sound
// that is not there yet is skipped), and whoever needs everything waits for AllArrived().
// Without a backend that streams nothing is coming and everything has arrived.
class AssetStream {
  public:
    static void Expect(std::vector<std::string> files);
    // Everything is in: runs and forgets the handlers given to WhenArrived, in order.
    static void Arrived();
    static bool AllArrived();
    // Whether `resourcePath` with one of the extensions names a file still coming.
    static bool IsComing(std::string_view resourcePath, const std::vector<std::string>& extensions);
    // Runs `handler` once everything is in (at once when it is). A scene built before then
    // uses it to pick up what it went without.
    static void WhenArrived(std::function<void()> handler);
};

}  // namespace engine
