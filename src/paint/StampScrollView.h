#pragma once

#include "src/editor/TFScrollView.h"

namespace tiko {

// The stamp tray. Scrolls as every tray does and ignores long presses. (Closing the colour wheel
// when a scroll starts joins it with the wheel itself.)
class StampScrollView : public TFScrollView {};

}  // namespace tiko
