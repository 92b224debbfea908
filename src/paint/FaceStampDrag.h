#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "src/paint/TrayButton.h"

namespace tiko {

class FaceStampPaint;

// A face-part button of the tray ("Eye_3", tagged "MenuEye"): pulled up, it makes the face part
// (unless its kind is at its limit) and passes the rest of the touch on to it.
class FaceStampDrag : public TrayButton {
  public:
    engine::Ref<FaceStampPaint> faceStamp;
    std::vector<std::string> faceStampsToFlip;

    void Awake() override;
    // The parts whose button turns to its mirror image when tapped; a part of these on the head
    // mirrors when tapped too.
    static const std::vector<std::string>& FlippableParts();
    static bool MirrorsWhenTapped(const std::string& partName);

    void DragStarted(const TFDragEvent& e) override;
    void LongPress(const TFLongPressEvent& e) override;
    void GestureEnded() override;

  protected:
    const std::vector<std::string>& FlipNames() const override { return faceStampsToFlip; }
    StampPaintBase* Held() const override;

  private:
    bool Take();
};

}  // namespace tiko
