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

class StampPaint;
class UserInteraction;

// A stamp button of the tray ("StampButton_12" with its icon "StampImage_12"): pulled up, it
// hands the stamp picture to the editor's current stamp and passes the rest of the touch on to
// it; tapped, it hops, and some buttons turn to their mirror image, which the next stamp takes.
class StampDrag : public engine::Behaviour {
    ENGINE_MESSAGES()
  public:
    engine::Ref<UserInteraction> userInteraction;
    std::vector<std::string> stampsToFlip;
    bool iconIsHidden = false;

    void Awake() override;
    void Start() override;
    void Update() override;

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
    StampPaint* CurrentStamp() const;
    void Take(engine::Vector2 position, const TFLongPressEvent* press);
    void SetIconAlpha(float alpha);
};

}  // namespace tiko
