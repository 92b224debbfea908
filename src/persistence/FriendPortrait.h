#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace tiko {

// The friend's picture in the menu: whenever the character is saved, the photo's camera renders
// it once more, small and without the logotype (it sees no GUI), and the picture is encoded and
// written off the frame thread beside the friend's other files. Sits on "Character", beside the
// store.
class FriendPortrait : public engine::Behaviour {
  public:
    static constexpr int kPortraitSize = 256;
    // Closer than the photo: the character fills the card, its dish below it.
    static constexpr float kZoom = 1.3f;

    // At the end of the next frame, once the surfaces hold what was just saved.
    void Take(const std::string& folder);
    // Once the box has brought the character in: for a friend that has no portrait yet (one
    // moved from an earlier version, or whose portrait was set aside).
    void TakeOnceArrived(const std::string& folder);

  private:
    engine::Routine TakeAtEndOfFrame(std::string folder);
    engine::Routine WaitForArrival(std::string folder);
};

}  // namespace tiko
