#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "src/persistence/FacePartRecords.h"

namespace tiko {

// Brings the current friend (FriendGallery) back when the editor opens: its face parts at once,
// and each body part's paint texture and stamp surface from its folder. Pictures are read and
// decoded on a worker, first all of them to see that each is whole, then one by one, each put on
// (a band a frame) before the next is decoded: one picture's pixels are held at a time.
// A friend with a file that is not a picture (or not a face-part file), is cut short or is
// larger than its surface opens blank, with one log line, and its files are set aside under new
// names (FriendGallery::SetAsideDamaged), so that nothing the child saves next overwrites them
// and no half of the old friend comes back with the new one. A new friend opens blank.
class LoadCharacter : public engine::Behaviour {
  public:
    void Start() override;
    void LoadFaceParts(const std::vector<FacePartRecord>& records);
    // Brings friend `id` onto the character again, as Start does for the current one.
    void Load(const std::string& id);
    // A friend asked for is still coming back (or being refused).
    bool IsLoading() const { return loadsFinished_ < loadsStarted_; }

  private:
    engine::Routine LoadFriend(std::string id);
    engine::Routine Restore(std::string id);
    // Takes off the face parts this loader put on.
    void UnloadFaceParts();

    std::vector<engine::Ref<engine::GameObject>> restored_;
    int loadsStarted_ = 0, loadsFinished_ = 0;
};

}  // namespace tiko
