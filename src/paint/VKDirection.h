#pragma once

namespace tiko {

// Which side of a body part's UV seam one pressing pass draws: LeftToRight draws what lies left
// of the seam and pins the rest to the surface's right edge, RightToLeft the other way round.
enum class VKDirection { LeftToRight = 0, RightToLeft = 1 };

// The grid corner a pressing pass walks from.
enum class VKStartingPoint { TopLeft = 0, BottomLeft = 1, TopRight = 2, BottomRight = 3 };

}  // namespace tiko
