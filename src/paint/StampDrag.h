#pragma once

#include <string>
#include <vector>

#include "src/paint/TrayButton.h"

namespace tiko {

class StampPaint;

// A stamp button of the tray ("StampButton_12" with its icon "StampImage_12"): pulled up, it
// hands the stamp picture to the editor's current stamp and passes the rest of the touch on to
// it; its icon stays hidden while that stamp is in use.
class StampDrag : public TrayButton {
  public:
    std::vector<std::string> stampsToFlip;
    bool iconIsHidden = false;

    void Start() override;
    void Update() override;

    void DragStarted(const TFDragEvent& e) override;
    void LongPress(const TFLongPressEvent& e) override;
    void GestureEnded() override;

  protected:
    const std::vector<std::string>& FlipNames() const override { return stampsToFlip; }
    StampPaintBase* Held() const override;

  private:
    StampPaint* CurrentStamp() const;
    void Take(engine::Vector2 position, const TFLongPressEvent* press);
    void SetIconAlpha(float alpha);
};

}  // namespace tiko
