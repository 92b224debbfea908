#pragma once

#include "src/shared/TFScrollView.h"

namespace tiko {

// The face-part tray's scrolling: a tray that scrolls like every other, nothing added.
class FaceStampScrollView : public TFScrollView {};

}  // namespace tiko
