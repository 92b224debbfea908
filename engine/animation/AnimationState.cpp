/*
 * Picks the wrap mode in force: the state's own, then its clip's, then Once.
 */
#include "engine/animation/AnimationState.h"

namespace engine {

WrapMode AnimationState::effectiveWrapMode() const {
    if (wrapMode != WrapMode::Default) return wrapMode;
    if (clip_ && clip_->wrapMode != WrapMode::Default) return clip_->wrapMode;
    return WrapMode::Once;
}

}  // namespace engine
