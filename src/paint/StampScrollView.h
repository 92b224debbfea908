#pragma once

#include "src/shared/TFScrollView.h"

namespace tiko {

// The stamp tray. Scrolls as every tray does, ignores long presses, and a scroll that starts
// while the colour wheel is open closes the wheel first.
class StampScrollView : public TFScrollView {
    ENGINE_MESSAGES()
  public:
    void Drag(const TFDragEvent& dragEvent);
};

}  // namespace tiko
