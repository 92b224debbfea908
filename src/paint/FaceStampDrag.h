#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "src/shared/TFDragEvent.h"
#include "src/shared/TFLongPressEvent.h"
#include "src/shared/TFPinchEvent.h"
#include "src/shared/TFTapEvent.h"
#include "src/shared/TFTwistEvent.h"

namespace tiko {

class FaceStampPaint;
class UserInteraction;

// A face-part button of the tray ("Eye_3", tagged "MenuEye"): pulled up, it makes the face part
// (unless its kind is at its limit) and passes the rest of the touch on to it; tapped, it hops,
// and some buttons turn to their mirror image, which the next part takes.
class FaceStampDrag : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    engine::Ref<FaceStampPaint> faceStamp;
    engine::Ref<UserInteraction> userInteraction;
    std::vector<std::string> faceStampsToFlip;

    void Awake() override;
    void Start() override;

    void DragStarted(const TFDragEvent& e);
    void LongPress(const TFLongPressEvent& e);
    void Drag(const TFDragEvent& e);
    void Pinch(const TFPinchEvent& e);
    void Twist(const TFTwistEvent& e);
    void DragEnded();
    void GestureEnded();
    void Tap(const TFTapEvent& e);

    bool Flips() const;

  private:
    bool Take();
};

}  // namespace tiko
