#pragma once

namespace engine {

// The documents folder lives in the browser's IndexedDB: the page loads it before the game
// starts, and after every frame in which a file write was completed the folder is written back
// in one IndexedDB transaction, so a closed tab keeps the files as they were before or after.
// Pictures the game stores are offered to the player as downloads.
class WebStorage {
  public:
    static void Install();
    // True when every write asked for is in IndexedDB.
    static bool Settled();
};

}  // namespace engine
