/*
 * Turns animation clips into JSON text and back, and loads them from resource files so that
 * callers asking for the same path share one clip. Load checks the path, looks in a cache of weak
 * pointers and otherwise goes through LoadFile to FromJson, which builds the curves, the events
 * and then the length. The parsing helpers report bad input by throwing, and FromJson turns those
 * exceptions into a null result with a message, so a half-built clip is dropped. ToJson writes the
 * same layout, sampling curves at their key times.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ResourcePath.h"
#include "engine/json/Json.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonNumber.h"
#include "engine/storage/File.h"

namespace engine {
namespace {

using nlohmann::json;

// Carries a message from the helpers up to FromJson, which catches it by this type. It does not
// derive from std::exception, so a new caller of the helpers needs its own handler.
struct ParseError {
    std::string message;
};

// A null entry takes the fallback, so a curve uses its own setting, then the clip's, then smooth.
// `where` only feeds the error text.
CurveInterpolation ParseInterpolation(const json& j, CurveInterpolation fallback,
                                      const std::string& where) {
    if (j.is_null()) return fallback;
    if (!j.is_string()) throw ParseError{where + ": \"interpolation\" must be a text"};
    std::string s = j.get<std::string>();
    if (s == "smooth") return CurveInterpolation::Smooth;
    if (s == "linear") return CurveInterpolation::Linear;
    if (s == "step") return CurveInterpolation::Step;
    throw ParseError{where + ": unknown interpolation \"" + s + "\" (smooth, linear or step)"};
}

std::string_view InterpolationName(CurveInterpolation i) {
    switch (i) {
        case CurveInterpolation::Linear:
            return "linear";
        case CurveInterpolation::Step:
            return "step";
        case CurveInterpolation::Smooth:
            return "smooth";
    }
    // Reached only by a value outside the enumerators.
    return "smooth";
}

// A clip read from JSON never carries Default, which is a state's way of deferring to its clip; a
// null entry means Once.
WrapMode ParseWrapMode(const json& j) {
    if (j.is_null()) return WrapMode::Once;
    if (!j.is_string()) throw ParseError{"\"wrapMode\" must be a text"};
    std::string s = j.get<std::string>();
    if (s == "once") return WrapMode::Once;
    if (s == "loop") return WrapMode::Loop;
    if (s == "pingpong") return WrapMode::PingPong;
    if (s == "clamp") return WrapMode::ClampForever;
    throw ParseError{"unknown wrapMode \"" + s + "\" (once, loop, pingpong or clamp)"};
}

std::string_view WrapModeName(WrapMode m) {
    switch (m) {
        case WrapMode::Loop:
            return "loop";
        case WrapMode::PingPong:
            return "pingpong";
        case WrapMode::ClampForever:
            return "clamp";
        // Once and Default share this name, so a clip set to Default reads back as Once.
        default:
            return "once";
    }
}

// Tells a wrong type from a number that has no float value, so that the message names the actual
// problem.
float Number(const json& j, const std::string& where) {
    if (!j.is_number()) throw ParseError{where + " must be a number"};
    auto f = JsonNumber::Float(j);
    if (!f) throw ParseError{where + " is out of range"};
    return *f;
}

// [[t, v0, v1, ...], ...] into `count` curves.
void ParseKeys(const json& j, AnimationCurve* curves, int count, CurveInterpolation interp,
               const std::string& where) {
    if (!j.is_array() || j.empty()) throw ParseError{where + " must be a non-empty array of keys"};
    // One key list per axis, which limits `count` to 3. The curves are written only after every
    // key has parsed, so a bad key throws before any of them changes.
    std::vector<Keyframe> keys[3];
    for (size_t k = 0; k < j.size(); ++k) {
        const json& key = j[k];
        std::string at = where + " key " + std::to_string(k);
        if (!key.is_array() || key.size() != static_cast<size_t>(count) + 1)
            throw ParseError{at + " must be [time" + (count == 1 ? ", value]" : ", x, y, z]")};
        float t = Number(key[0], at + " time");
        if (t < 0.0f) throw ParseError{at + " has a negative time"};
        // The key [0.5, 10, 0, -5] gives 10 to the first curve, 0 to the second and -5 to the
        // third, all at time 0.5. The zero tangents are placeholders until SmoothTangents runs.
        for (int c = 0; c < count; ++c)
            keys[c].push_back({t, Number(key[c + 1], at + " value"), 0.0f, 0.0f});
    }
    for (int c = 0; c < count; ++c) {
        // Assigning a new curve drops earlier keys, so a repeated channel ends with the last keys
        // given. The tangents come last because SetKeys sorts, and each slope depends on the
        // neighbours in sorted order.
        curves[c] = AnimationCurve(interp);
        curves[c].SetKeys(std::move(keys[c]));
        curves[c].SmoothTangents();
    }
}

// Takes the key times from the first curve and samples the others there. ParseKeys gives all axes
// the same times, so sampling returns the stored values as long as no two keys share a time.
// Tangents are left out, since ParseKeys works them out again.
json KeysToJson(const AnimationCurve* curves, int count) {
    json out = json::array();
    const auto& base = curves[0].keys();
    for (size_t k = 0; k < base.size(); ++k) {
        json key = json::array({base[k].time});
        for (int c = 0; c < count; ++c) key.push_back(curves[c].Evaluate(base[k].time));
        out.push_back(key);
    }
    return out;
}

// Weak pointers let a clip die with its last user. Its entry then stays, expired, until Load
// writes a new pointer over it.
std::map<std::string, std::weak_ptr<AnimationClip>>& Cache() {
    static std::map<std::string, std::weak_ptr<AnimationClip>> cache;
    return cache;
}

}  // namespace

// The path must match exactly. The returned reference is good only until the next path is added,
// because push_back may move the vector's elements.
TransformCurves& AnimationClip::CurvesFor(std::string_view path) {
    for (auto& t : transforms)
        if (t.path == path) return t;
    transforms.push_back({});
    transforms.back().path = std::string(path);
    return transforms.back();
}

// A new entry starts with an empty smooth curve. The reference has the same limited life as the
// one from CurvesFor.
FloatCurve& AnimationClip::FloatCurveFor(std::string_view curveName) {
    for (auto& f : floats)
        if (f.name == curveName) return f;
    floats.push_back({std::string(curveName), {}});
    return floats.back();
}

void AnimationClip::AddEvent(AnimationEvent e) {
    // upper_bound lands after events of equal time, so they stay in the order they were added: a
    // second event at 0.5 goes behind the first.
    auto it = std::upper_bound(events.begin(), events.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events.insert(it, std::move(e));
}

void AnimationClip::RecalculateLength() {
    // A curve without keys reports 0 as well, so unused channels need no check and an empty clip
    // gets length 0. With curves ending at 1.0 and 0.8 and an event at 1.2, the result is 1.2.
    float len = 0.0f;
    for (auto& t : transforms)
        for (int c = 0; c < 3; ++c) {
            len = std::max(
                {len, t.position[c].length(), t.rotation[c].length(), t.scale[c].length()});
        }
    for (auto& f : floats) len = std::max(len, f.curve.length());
    for (auto& e : events) len = std::max(len, e.time);
    length = len;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(std::string_view text,
                                                       std::string_view fallbackName,
                                                       std::string* error) {
    auto clip = std::make_shared<AnimationClip>();
    try {
        json j = Json::ParsePlain(text);
        if (!j.is_object()) throw ParseError{"a clip must be a JSON object"};
        clip->name = j.contains("name") ? j["name"].get<std::string>() : std::string(fallbackName);
        // The null default makes a missing entry look like an explicit null, which the parser
        // treats as not set.
        clip->wrapMode = ParseWrapMode(j.value("wrapMode", json()));
        clip->frameRate = j.contains("frameRate") ? Number(j["frameRate"], "\"frameRate\"") : 30.0f;
        // Has to be read before the transforms and floats, which use it as their fallback.
        CurveInterpolation defaultInterp = ParseInterpolation(j.value("interpolation", json()),
                                                              CurveInterpolation::Smooth, "clip");

        if (j.contains("transforms")) {
            const json& ts = j["transforms"];
            if (!ts.is_array()) throw ParseError{"\"transforms\" must be an array"};
            for (size_t i = 0; i < ts.size(); ++i) {
                const json& t = ts[i];
                if (!t.is_object())
                    throw ParseError{"transform " + std::to_string(i) + " must be an object"};
                std::string path = t.value("path", std::string());
                std::string where = "transform \"" + path + "\"";
                CurveInterpolation interp =
                    ParseInterpolation(t.value("interpolation", json()), defaultInterp, where);
                // A path listed twice lands in the same entry, so a second item can add a scale to
                // an earlier position, or replace that position.
                TransformCurves& tc = clip->CurvesFor(path);
                bool any = false;
                if (t.contains("position")) {
                    ParseKeys(t["position"], tc.position, 3, interp, where + " position");
                    tc.hasPosition = any = true;
                }
                if (t.contains("rotation")) {
                    ParseKeys(t["rotation"], tc.rotation, 3, interp, where + " rotation");
                    tc.hasRotation = any = true;
                }
                if (t.contains("scale")) {
                    ParseKeys(t["scale"], tc.scale, 3, interp, where + " scale");
                    tc.hasScale = any = true;
                }
                // `any` covers this item alone, so an item without channels is refused even when
                // an earlier one gave the same path some curves.
                if (!any) throw ParseError{where + " has no position, rotation or scale"};
            }
        }
        if (j.contains("floats")) {
            const json& fs = j["floats"];
            if (!fs.is_array()) throw ParseError{"\"floats\" must be an array"};
            for (const json& f : fs) {
                if (!f.is_object() || !f.contains("name") || !f["name"].is_string())
                    throw ParseError{"every float curve needs a \"name\""};
                std::string n = f["name"].get<std::string>();
                std::string where = "float curve \"" + n + "\"";
                CurveInterpolation interp =
                    ParseInterpolation(f.value("interpolation", json()), defaultInterp, where);
                // Missing keys arrive as null, which ParseKeys refuses because it is not an array.
                // With a count of 1, each key is [time, value].
                ParseKeys(f.value("keys", json()), &clip->FloatCurveFor(n).curve, 1, interp, where);
            }
        }
        if (j.contains("events")) {
            const json& es = j["events"];
            if (!es.is_array()) throw ParseError{"\"events\" must be an array"};
            for (const json& e : es) {
                if (!e.is_object() || !e.contains("function") || !e["function"].is_string())
                    throw ParseError{"every event needs a \"function\""};
                AnimationEvent ev;
                ev.functionName = e["function"].get<std::string>();
                // The time is required: a missing one is null, and Number throws.
                ev.time = Number(e.value("time", json()), "event \"" + ev.functionName + "\" time");
                // An event carries one parameter at most; when several are given, string wins over
                // float and float over int.
                if (e.contains("string")) {
                    ev.parameter = AnimationEvent::Parameter::String;
                    ev.stringParameter = e["string"].get<std::string>();
                } else if (e.contains("float")) {
                    ev.parameter = AnimationEvent::Parameter::Float;
                    ev.floatParameter = Number(e["float"], "event float");
                } else if (e.contains("int")) {
                    ev.parameter = AnimationEvent::Parameter::Int;
                    auto n = JsonNumber::Integer<int>(e["int"]);
                    if (!n)
                        throw ParseError{"event \"" + ev.functionName +
                                         "\" int must be a whole number"};
                    ev.intParameter = *n;
                }
                // AddEvent puts the event in its place by time, so the JSON may list events in any
                // order.
                clip->AddEvent(std::move(ev));
            }
        }
        // Runs first so that a given "length" can replace the result. The given one may differ
        // from the last key's time: keys ending at 0.5 with a length of 1.2 hold their last value
        // for the remaining 0.7 seconds.
        clip->RecalculateLength();
        if (j.contains("length")) {
            float len = Number(j["length"], "\"length\"");
            if (len < 0.0f) throw ParseError{"\"length\" must not be negative"};
            clip->length = len;
        }
    } catch (const ParseError& e) {
        if (error) *error = e.message;
        return nullptr;
    } catch (const JsonError& e) {
        if (error) *error = e.what();
        return nullptr;
    } catch (const json::exception& e) {
        // Comes from get or value meeting the wrong type, for instance a number as "name" or
        // "path".
        if (error) *error = e.what();
        return nullptr;
    }
    return clip;
}

std::string AnimationClip::ToJson() const {
    json j;
    j["name"] = name;
    // Always written, so a length set by hand survives a reload, where it replaces the
    // recalculated one.
    j["length"] = length;
    j["wrapMode"] = WrapModeName(wrapMode);
    j["frameRate"] = frameRate;
    json ts = json::array();
    for (auto& t : transforms) {
        json o;
        o["path"] = t.path;
        // The format has one interpolation per transform, so the first channel present supplies
        // it, in the order position, rotation, scale.
        const AnimationCurve* any = t.hasPosition   ? t.position
                                    : t.hasRotation ? t.rotation
                                                    : t.scale;
        o["interpolation"] = InterpolationName(any[0].interpolation());
        if (t.hasPosition) o["position"] = KeysToJson(t.position, 3);
        if (t.hasRotation) o["rotation"] = KeysToJson(t.rotation, 3);
        if (t.hasScale) o["scale"] = KeysToJson(t.scale, 3);
        ts.push_back(o);
    }
    j["transforms"] = ts;
    json fs = json::array();
    for (auto& f : floats)
        fs.push_back({{"name", f.name},
                      {"interpolation", InterpolationName(f.curve.interpolation())},
                      {"keys", KeysToJson(&f.curve, 1)}});
    j["floats"] = fs;
    json es = json::array();
    for (auto& e : events) {
        json o{{"time", e.time}, {"function", e.functionName}};
        // With Parameter::None no extra entry is written, and FromJson reads that back as None.
        if (e.parameter == AnimationEvent::Parameter::String) o["string"] = e.stringParameter;
        if (e.parameter == AnimationEvent::Parameter::Float) o["float"] = e.floatParameter;
        if (e.parameter == AnimationEvent::Parameter::Int) o["int"] = e.intParameter;
        es.push_back(o);
    }
    j["events"] = es;
    return j.dump(2);
}

std::shared_ptr<AnimationClip> AnimationClip::LoadFile(const std::string& path) {
    std::string text, error;
    if (!File::ReadAllText(path, text, &error)) {
        Log::Error("Couldn't open animation clip " + error);
        return nullptr;
    }
    // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path counts
    // as the file name. "Animations/Wave.anim.json" ends up as "Wave", which names the clip only
    // when the JSON has no name.
    std::string fileName = path.substr(path.find_last_of('/') + 1);
    if (auto dot = fileName.find(".anim.json"); dot != std::string::npos) fileName.resize(dot);
    auto clip = FromJson(text, fileName, &error);
    if (!clip) Log::Error("Bad animation clip " + path + ": " + error);
    return clip;
}

std::string AnimationClip::ResourceFilePath(std::string_view resourcePath) {
    return Application::dataPath + "/Resources/" + std::string(resourcePath) + ".anim.json";
}

std::shared_ptr<AnimationClip> AnimationClip::Load(std::string_view resourcePath) {
    std::string file = ResourceFilePath(resourcePath);
    // Both path checks come before the cache lookup and the read, so a path that fails either is
    // logged and goes no further.
    if (!ResourcePath::IsSafe(resourcePath)) {
        Log::Error("Refused the animation clip path \"" + std::string(resourcePath) + "\"");
        return nullptr;
    }
    if (ResourcePath::Resolve(Application::dataPath + "/Resources", resourcePath, ".anim.json")
            .empty()) {
        Log::Error("Couldn't open animation clip " + file);
        return nullptr;
    }
    auto& cache = Cache();
    // lock gives null once the last holder has let go, and the file is then read again. A hit
    // returns the shared clip itself, so a change made through one holder is seen by the others.
    if (auto it = cache.find(file); it != cache.end())
        if (auto clip = it->second.lock()) return clip;
    auto clip = LoadFile(file);
    // A failed load is not stored, so the next call tries the file again.
    if (clip) cache[file] = clip;
    return clip;
}

}  // namespace engine
