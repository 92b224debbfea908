#pragma once

#include "src/editor/TFScrollView.h"

namespace tiko {

// The colour picker's tray: scrolls as every tray does.
class ColorPickerScrollView : public TFScrollView {};

}  // namespace tiko
