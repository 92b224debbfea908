#pragma once

#include <string>
#include <string_view>

namespace tiko {

// How many face parts of each kind the head takes: four eyes and eyebrows and two noses and
// mouths, half as many on a low-memory device. A kind that is full dims its menu buttons, so the
// player sees why the next one cannot be taken; a kind with room again brings them back.
class FacePartLimits {
  public:
    // "Eyebrow_2" -> "Eyebrow" (before "Eye", which it contains), "Eye_7" -> "Eye", "Nose_1",
    // "Mouth_3"; "" for any other name.
    static std::string KindOf(std::string_view partName);
    static int MaximumOf(std::string_view kind, bool lowMemory);

    // Whether the kind of `partName` is full; its menu buttons follow.
    bool Check(const std::string& partName);
    // Every kind in turn; the result is the last kind's.
    bool CheckAll();

    // The result of the last check.
    bool facepartCheckReturnValue = false;
};

}  // namespace tiko
