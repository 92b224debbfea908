#pragma once

#include "src/editor/TFScrollView.h"

namespace tiko {

// The face-part tray: scrolls as every tray does.
class FaceStampScrollView : public TFScrollView {};

}  // namespace tiko
