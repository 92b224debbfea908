#pragma once

#include <string>
#include <vector>

namespace tiko::content {

// The names of every animation clip the game plays, as files in assets/animations
// (<name>.anim.json, baked to the resource "Animations/<name>").
class ClipCatalogue {
  public:
    // Clips of the character rigs ("friends_rig", "friends_rig_low_N"): the pose sets, the
    // freeze poses and the spins.
    static const std::vector<std::string>& BodyClips();
    // Clips of "root_box": "Box_" + each arrival and farewell clip.
    static const std::vector<std::string>& BoxClips();
    // The arrival and farewell clips of the character, in the order of the box clips.
    static const std::vector<std::string>& IntroClips();
    static const std::vector<std::string>& EndingClips();
    // Start menu: the camera's slide and idle, the menu controls' entrance (their default clip)
    // and the play button's pulse (its default clip).
    static const std::vector<std::string>& MenuClips();
    static const std::string& MenuControlsClip();
    static const std::string& PlayButtonClip();
    // Every clip above.
    static std::vector<std::string> AllClips();
};

}  // namespace tiko::content
