#pragma once

namespace engine {

// The page's second pack of assets, which comes while the start menu shows: at start the files
// it brings are named to AssetStream as coming, unless the pack is in already (scripted runs
// wait for it); the page's loader says when it has written them.
class WebStream {
  public:
    static void Start();
};

}  // namespace engine
