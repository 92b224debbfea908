#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace tiko {

// Writes the character being edited, one body part at a time, each time the editor leaves a
// zoom, into the folder of the friend being edited (FriendGallery): the face-part list of the
// head (with the snippet "Char_Faceparts.txt"), each part's paint texture and stamp surface as
// PNG files, and the friend's portrait. The main thread copies the small paint textures and
// starts the surfaces' read-backs; encoding and writing run on workers, and the files appear in
// the order they were asked for.
class SaveCharacter : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    // "Head", "Body", "ArmL", "ArmR" or "Legs" (both legs).
    void Save(const std::string& part);
    void SaveFaceParts();
    void SaveTextures(const std::string& part);
    void SavePaintTexture(const std::string& part);
    engine::Routine SaveStampsTexture(std::string part);

    void Start() override;
    // Leaving the editor and quitting wait for the files still being written.
    void OnDestroy() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;

  private:
    // Makes the read-back buffers while the editor loads, not in the first save's frame.
    engine::Routine PrepareReadbacks();
    void FinishWriting();
};

}  // namespace tiko
