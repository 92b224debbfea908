/*
 * Turns the JSON values of touch and key script steps into frames of scripted input. The work
 * falls into two stages. When a step is created, the function registered under its name checks the
 * fields and parses the points, so a malformed value throws ScriptError before the gesture starts.
 * On its first tick the step looks up its objects in the scene, builds the frames and appends them
 * to ScriptedInput. That input is shared by the whole program, and the step counts as done when it
 * is no longer busy.
 */
#include "engine/gestures/TouchSteps.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/gestures/GestureScript.h"
#include "engine/graphics/Camera.h"
#include "engine/input/ScriptedInput.h"
#include "engine/json/JsonNumber.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/ScriptRunner.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Two numbers that fit a float.
bool IsPair(const json& v) {
    // The array and size tests must come before the indexing. [10, 20] passes, while [10, 20, 0]
    // fails on its size.
    return v.is_array() && v.size() == 2 && JsonNumber::Float(v[0]) && JsonNumber::Float(v[1]);
}

// Call only after IsPair has accepted the value, because both conversions are dereferenced without
// a check.
Vector2 Pair(const json& v) {
    return {*JsonNumber::Float(v[0]), *JsonNumber::Float(v[1])};
}

// An object value with only the fields named; a misspelt field would otherwise be ignored.
void CheckFields(const json& v, const std::string& step,
                 std::initializer_list<const char*> allowed) {
    if (!v.is_object()) throw ScriptError(Format("\"{}\" needs an object", step));
    for (auto it = v.begin(); it != v.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (!known) throw ScriptError(Format("\"{}\" has no field \"{}\"", step, it.key()));
    }
}

const json& Required(const json& v, const char* field, const std::string& step) {
    auto it = v.find(field);
    if (it == v.end()) throw ScriptError(Format("\"{}\" needs \"{}\"", step, field));
    return *it;
}

// The fallback is returned as it is, without the positive test, and is unused when the field is
// required. For "drag", leaving out "seconds" gives 0.5, but writing 0 throws.
float Number(const json& v, const char* field, const std::string& step, float fallback,
             bool required, bool positive) {
    auto it = v.find(field);
    if (it == v.end()) {
        if (required) throw ScriptError(Format("\"{}\" needs \"{}\"", step, field));
        return fallback;
    }
    if (!it->is_number())
        throw ScriptError(Format("\"{}\" of \"{}\" must be a number", field, step));
    // A valid JSON number can still be too large for a float, such as 1e300, so the conversion has
    // its own error.
    auto x = JsonNumber::Float(*it);
    if (!x) throw ScriptError(Format("\"{}\" of \"{}\" must be a finite number", field, step));
    // Written as a negation so that a NaN would be refused too.
    if (positive && !(*x > 0))
        throw ScriptError(Format("\"{}\" of \"{}\" must be above 0", field, step));
    return *x;
}

Camera* CameraSeeing(int layer) {
    Camera* found = nullptr;
    // Later matches overwrite earlier ones. With a mask of 32 and layer 5, 32 >> 5 is 1, so the
    // bit is set. The mask is made unsigned because "every layer" is stored as -1.
    for (Camera* c : Camera::allCameras())  // depth order: the last one is drawn on top
        if ((static_cast<unsigned>(c->cullingMask()) >> layer) & 1u) found = c;
    return found;
}

// A step that resolves its points when it begins, hands the frames to the scripted input and
// is done once they have all been played.
class GestureStep : public ScriptStep {
  public:
    using Build = std::function<GestureScript::Frames(float frameTime)>;
    explicit GestureStep(Build build) : build_(std::move(build)) {}
    // The first tick only queues the frames, and later ticks wait for them to be played. started_
    // is set before the build runs, so a build that throws because an object is missing is not
    // tried again by a further tick.
    bool Tick(ScriptContext&) override {
        if (!started_) {
            started_ = true;
            ScriptedInput::Append(build_(Runtime::FrameTime()));
            return false;
        }
        return !ScriptedInput::busy();
    }

  private:
    // Holds copies of the parsed values, since the JSON they came from is only borrowed while the
    // step is created.
    Build build_;
    bool started_ = false;
};

std::unique_ptr<ScriptStep> Step(GestureStep::Build build) {
    return std::make_unique<GestureStep>(std::move(build));
}

}  // namespace

// Tries a pixel pair, then a name, then the object form. Only the pair leaves the object name
// empty, which is how Resolve tells the cases apart. The second argument is the prefix for error
// messages.
ScriptPoint ScriptPoint::Parse(const json& v, const std::string& what) {
    ScriptPoint p;
    if (IsPair(v)) {
        p.pixels = Pair(v);
        return p;
    }
    if (v.is_string()) {
        p.object = v.get<std::string>();
        // An empty name would make Resolve take the point for a plain one and quietly return pixel
        // (0, 0).
        if (p.object.empty()) throw ScriptError(Format("{}: an object name cannot be empty", what));
        return p;
    }
    if (v.is_object() && v.contains("object")) {
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it.key() != "object" && it.key() != "offset")
                throw ScriptError(Format("{}: a point has no field \"{}\"", what, it.key()));
        const json& name = v["object"];
        if (!name.is_string() || name.get<std::string>().empty())
            throw ScriptError(Format("{}: \"object\" needs an object name", what));
        p.object = name.get<std::string>();
        if (v.contains("offset")) {
            if (!IsPair(v["offset"]))
                throw ScriptError(Format("{}: \"offset\" needs [dx, dy]", what));
            p.offset = Pair(v["offset"]);
        }
        return p;
    }
    throw ScriptError(Format(
        "{}: a point is [x, y], an object name or {\"object\": NAME, \"offset\": [dx, dy]}", what));
}

// Runs when the gesture begins, so an object that has moved since the script was loaded is hit
// where it is now. A centre seen at (400, 300) with offset [10, -5] gives (410, 295).
Vector2 ScriptPoint::Resolve() const {
    if (object.empty()) return pixels;
    GameObject* go = GameObject::Find(object);
    if (!go) throw ScriptError(Format("there is no active object \"{}\"", object));
    Vector3 centre = go->transform()->position();
    // The object's own collider wins over a child's, and the transform position stays as the last
    // resort.
    if (auto* c = go->GetComponent<Collider>())
        centre = c->bounds().center;
    else if (auto* child = go->GetComponentInChildren<Collider>())
        centre = child->bounds().center;
    Camera* camera = CameraSeeing(go->layer());
    if (!camera)
        throw ScriptError(Format("no camera sees layer {} of \"{}\"", go->layer(), object));
    Vector3 s = camera->WorldToScreenPoint(centre);
    // A point behind the camera still projects to some x and y, so without this test the gesture
    // would land at a plausible but wrong place.
    if (!(s.z > 0))
        throw ScriptError(Format("\"{}\" is behind the camera \"{}\"", object, camera->name()));
    return Vector2(s.x, s.y) + offset;
}

void RegisterTouchScriptSteps() {
    ScriptRunner::RegisterStep("tap", [](const json& v) {
        ScriptPoint at = ScriptPoint::Parse(v, "\"tap\"");
        // The point is the whole value of the step, so there are no fields to check. The frame
        // time is ignored because the gesture has no duration to spread over frames.
        return Step([at](float) { return GestureScript::Tap(at.Resolve()); });
    });
    ScriptRunner::RegisterStep("press", [](const json& v) {
        CheckFields(v, "press", {"at", "seconds"});
        ScriptPoint at = ScriptPoint::Parse(Required(v, "at", "press"), "\"at\" of \"press\"");
        float seconds = Number(v, "seconds", "press", 1.0f, false, true);
        return Step(
            [at, seconds](float dt) { return GestureScript::Press(at.Resolve(), seconds, dt); });
    });
    ScriptRunner::RegisterStep("drag", [](const json& v) {
        CheckFields(v, "drag", {"from", "to", "seconds"});
        ScriptPoint from = ScriptPoint::Parse(Required(v, "from", "drag"), "\"from\" of \"drag\"");
        ScriptPoint to = ScriptPoint::Parse(Required(v, "to", "drag"), "\"to\" of \"drag\"");
        float seconds = Number(v, "seconds", "drag", 0.5f, false, true);
        return Step([from, to, seconds](float dt) {
            return GestureScript::Drag(from.Resolve(), to.Resolve(), seconds, dt);
        });
    });
    ScriptRunner::RegisterStep("pinch", [](const json& v) {
        CheckFields(v, "pinch", {"at", "delta"});
        ScriptPoint at = ScriptPoint::Parse(Required(v, "at", "pinch"), "\"at\" of \"pinch\"");
        // The value is required, so the fallback of 0 is never used. Negative numbers are let
        // through, as the sign carries meaning here.
        float delta = Number(v, "delta", "pinch", 0, true, false);
        return Step([at, delta](float) { return GestureScript::Pinch(at.Resolve(), delta); });
    });
    ScriptRunner::RegisterStep("twist", [](const json& v) {
        CheckFields(v, "twist", {"at", "degrees"});
        ScriptPoint at = ScriptPoint::Parse(Required(v, "at", "twist"), "\"at\" of \"twist\"");
        float degrees = Number(v, "degrees", "twist", 0, true, false);
        return Step([at, degrees](float) { return GestureScript::Twist(at.Resolve(), degrees); });
    });
    ScriptRunner::RegisterStep("swipe2", [](const json& v) {
        CheckFields(v, "swipe2", {"from", "direction", "distance", "seconds"});
        ScriptPoint from =
            ScriptPoint::Parse(Required(v, "from", "swipe2"), "\"from\" of \"swipe2\"");
        const json& d = Required(v, "direction", "swipe2");
        // A value that is not a string becomes None, so it shares the error below with a name that
        // yields None.
        SwipeDirection direction = d.is_string()
                                       ? GestureScript::DirectionFromName(d.get<std::string>())
                                       : SwipeDirection::None;
        if (direction == SwipeDirection::None)
            throw ScriptError(
                "\"direction\" of \"swipe2\" is \"up\", \"down\", \"left\" or \"right\"");
        float distance = Number(v, "distance", "swipe2", 300.0f, false, true);
        float seconds = Number(v, "seconds", "swipe2", 0.25f, false, true);
        // Swipe2 takes the frame time before distance and seconds, unlike Press and Drag, which
        // take it last. All three are floats, so a swapped order would still compile.
        return Step([from, direction, distance, seconds](float dt) {
            return GestureScript::Swipe2(from.Resolve(), direction, dt, distance, seconds);
        });
    });
    ScriptRunner::RegisterStep("key", [](const json& v) {
        // A value of the wrong type and a name that maps to None both end in the same error.
        KeyCode key = v.is_string() ? KeyCodeFromName(v.get<std::string>()) : KeyCode::None;
        if (key == KeyCode::None) throw ScriptError("\"key\" needs a key name such as \"Back\"");
        return Step([key](float) { return GestureScript::Key(key); });
    });
}

}  // namespace engine
