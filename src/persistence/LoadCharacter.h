#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace tiko {

// Brings the saved character back when the editor opens: the face parts from the key-value
// store, and each body part's paint texture and stamp surface from the documents folder.
// Pictures are read and decoded on worker threads and put on the surfaces over the next frames;
// a file that is not a picture, is cut short or is larger than the surface is refused with one
// log line, and the body part keeps its blank surface until the next save replaces the file.
class LoadCharacter : public engine::Behaviour {
  public:
    void Start() override;
    void LoadFaceParts();
    void LoadTextures(const std::string& part);
    engine::Routine LoadStampsTexture(std::string part);
    engine::Routine LoadPaintTexture(std::string part);
};

}  // namespace tiko
