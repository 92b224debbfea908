#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationCurve.h"

namespace engine {

// What happens when a clip's time runs past its end (or, played backwards, its start).
enum class WrapMode {
    Default,       // a state's "use the clip's own mode"
    Once,          // stop at the end; the last pose stays
    Loop,          // start again from the beginning
    PingPong,      // run back and forth
    ClampForever,  // hold the last pose and keep playing
};

// Keyframed local pose of one transform of the rig, by its path below the animated object.
struct TransformCurves {
    std::string path;  // "" is the animated object itself; "RIG/BIND/spine1_JNT" a descendant
    AnimationCurve position[3];
    AnimationCurve rotation[3];  // local Euler degrees, applied z, x, y like every rotation
    AnimationCurve scale[3];
    bool hasPosition = false;
    bool hasRotation = false;
    bool hasScale = false;
};

struct FloatCurve {
    std::string name;
    AnimationCurve curve;
};

// A message sent to the animated object when playback passes a time.
struct AnimationEvent {
    enum class Parameter { None, String, Float, Int };
    float time = 0.0f;
    std::string functionName;
    Parameter parameter = Parameter::None;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

// A body-animation clip. The file format (Animations/<name>.anim.json under the Resources
// folder) is JSON:
//
//   {
//     "name": "PoseHeadStart",          optional; the file name without ".anim.json"
//     "length": 1.2,                    optional; the time of the last key of any curve
//     "wrapMode": "once",               once | loop | pingpong | clamp; default once
//     "frameRate": 30,                  optional, for tools
//     "interpolation": "smooth",        default of every curve: smooth | linear | step
//     "transforms": [
//       {"path": "RIG/BIND/spine1_JNT", path below the animated object; "" is itself
//        "position": [[0, 0, 0.1, 0], [0.5, 0, 0.12, 0]],   [time, x, y, z] local position
//        "rotation": [[0, 0, 0, 0], [0.5, 10, 0, -5]],      [time, x, y, z] local Euler degrees
//        "scale":    [[0, 1, 1, 1]],                        [time, x, y, z] local scale
//        "interpolation": "linear"}     optional, for this transform's curves
//     ],
//     "floats": [{"name": "Glow", "keys": [[0, 0], [0.2, 1]], "interpolation": "step"}],
//     "events": [{"time": 0.5, "function": "StartAnimComplete"},
//                {"time": 0.7, "function": "Say", "string": "hi"}]   or "float": 1 or "int": 2
//   }
//
// Keys are in seconds and sorted by the loader. Euler angles are interpolated per axis, so write
// them continuously (350 to 370, not 350 to 10) when a joint turns across 360.
class AnimationClip {
  public:
    std::string name;
    float length = 0.0f;
    WrapMode wrapMode = WrapMode::Once;
    float frameRate = 30.0f;
    std::vector<TransformCurves> transforms;
    std::vector<FloatCurve> floats;
    std::vector<AnimationEvent> events;  // sorted by time

    // The curves of a path, made if missing.
    TransformCurves& CurvesFor(std::string_view path);
    FloatCurve& FloatCurveFor(std::string_view name);
    void AddEvent(AnimationEvent e);
    // length = the last key's time over every curve and event.
    void RecalculateLength();

    // Parses the format above. On failure returns null and, if given, the reason in error.
    static std::shared_ptr<AnimationClip> FromJson(std::string_view text,
                                                   std::string_view fallbackName,
                                                   std::string* error = nullptr);
    std::string ToJson() const;
    // Reads a file; failures are logged with the file's path.
    static std::shared_ptr<AnimationClip> LoadFile(const std::string& path);
    // "Animations/PoseHeadStart":
    // <Application::dataPath>/Resources/Animations/PoseHeadStart.anim.json. Loaded clips are shared
    // while anything holds them.
    static std::shared_ptr<AnimationClip> Load(std::string_view resourcePath);
    static std::string ResourceFilePath(std::string_view resourcePath);
};

}  // namespace engine
