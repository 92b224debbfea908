#pragma once

#include <functional>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector.h"

namespace engine {

class Object;

// Touches and keys as the current frame sees them. Backends queue raw events at any time; the
// frame's input step (Update, run in FramePhase::Input) applies them. A finger changes phase at
// most once a frame: a finger that goes down and up between two frames is seen down in one frame
// and up in the next, so a quick click is never lost.
class Input {
  public:
    static void Queue(const InputEvent& event);
    // Sees every raw event as it is queued; an event it answers true for never reaches the
    // game. A host's own views above the game take the touches that land on them this way.
    // Null removes it.
    static void SetEventFilter(std::function<bool(const InputEvent&)> filter);
    // The frame's input step: retires the fingers that ended last frame and applies the queue.
    static void Update();

    static int touchCount();
    static const Touch& GetTouch(int index);  // 0 .. touchCount() - 1, in the order they went down
    static const std::vector<Touch>& touches();
    // The touch of a finger id, or null.
    static const Touch* FindTouch(int fingerId);

    static bool GetKey(KeyCode key);      // held
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // went up this frame

    // While an object holds the touches they are its alone: gesture events reach only its own
    // listeners and the GUI's event handlers see no finger. A view over the game (the lock in
    // front of the grown-ups' pages) takes them so that nothing beneath it answers. They are
    // free again at the first frame with no finger on the screen after the holder lets go (or
    // is destroyed), so a touch that began under the view never ends on what lies beneath.
    static void CaptureTouches(Object* holder);
    static void ReleaseTouches(const Object* holder);
    // The holder, or null while the touches are free (also between a release and the last
    // finger's lift, when they belong to no one).
    static Object* touchHolder();
    static bool touchesCaptured();

    // Where finger 0 (the mouse on a desktop) was last seen.
    static Vector2 mousePosition();
    // Raw events waiting for a frame.
    static int pendingEventCount();

    // Forgets every touch, key and queued event.
    static void Reset();
};

}  // namespace engine
