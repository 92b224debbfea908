#pragma once

#include "src/shared/TFScrollView.h"

namespace tiko {

// The colour picker's scrolling: the strip of colours scrolls like every tray, nothing added.
class ColorPickerScrollView : public TFScrollView {};

}  // namespace tiko
